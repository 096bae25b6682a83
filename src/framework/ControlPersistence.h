// Saves a control's properties into its container's stream, memory block or property bag, and loads them
// again.
#pragma once

#include "framework/Com.h"

#include <cstdint>
#include <span>
#include <vector>

class COleControl;
class CPropExchange;

/// Streams and memory blocks hold the same binary form, which is also what a storage keeps in its stream.
class CControlPersistence
    : public CComPart<COleControl, IPersistStreamInit, IPersistStream, IPersistMemory, IPersistPropertyBag> {
public:
    using CComPart::CComPart;

    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP InitNew() override;
    STDMETHODIMP IsDirty() override;

    // IPersistStreamInit and IPersistStream
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    // IPersistMemory
    STDMETHODIMP Load(void* memory, ULONG size) override;
    STDMETHODIMP Save(void* memory, BOOL clearDirty, ULONG size) override;
    STDMETHODIMP GetSizeMax(ULONG* size) override;

    // IPersistPropertyBag
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog*) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override;

    /// The binary form of the properties as they are now.
    std::vector<std::uint8_t> SavedBytes();

private:
    HRESULT LoadBytes(std::span<const std::uint8_t> bytes);
    HRESULT LoadFrom(CPropExchange&& exchange);
    HRESULT SaveTo(CPropExchange&& exchange, bool bClearDirty);
};
