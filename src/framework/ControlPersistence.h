// Saves a control's properties into its container's stream or property bag, and loads them again.
#pragma once

#include "framework/Com.h"

class COleControl;
class CPropExchange;

class CControlPersistence : public CComPart<COleControl, IPersistStreamInit, IPersistPropertyBag> {
public:
    using CComPart::CComPart;

    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP InitNew() override;

    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog*) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override;

private:
    HRESULT LoadFrom(CPropExchange&& exchange);
    HRESULT SaveTo(CPropExchange&& exchange, bool bClearDirty);
};
