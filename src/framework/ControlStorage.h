// Keeps a control's properties in a stream of its container's storage, and follows the container's hold on
// that storage.
#pragma once

#include "framework/Com.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class COleControl;

class CControlStorage : public CComPart<COleControl, IPersistStorage> {
public:
    using CComPart::CComPart;

    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override;

private:
    /// What the container lets the control do with its storage.
    enum class State {
        kUninitialized, // no storage given yet
        kNormal,        // the control holds its storage
        kNoScribble,    // just saved: the container may be copying the storage
        kHandsOff,      // the container has taken the storage back and will give one again
    };

    /// Runs `start` for a control that has no storage yet, and keeps the storage when it succeeds.
    HRESULT TakeStorage(const char* where, IStorage* storage, const std::function<HRESULT()>& start);
    HRESULT Unexpected(const char* where) const;
    HRESULT LoadStream(IStorage& storage);

    State m_State = State::kUninitialized;
    com_ptr<IStorage> m_pStorage;
    /// What a save into another storage wrote, until the container says whether that one is the control's
    /// now.
    std::optional<std::vector<std::uint8_t>> m_SavedElsewhere;
};
