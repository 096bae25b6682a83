#include "framework/ControlStorage.h"

#include "framework/OleControl.h"

namespace {

constexpr wchar_t kStreamName[] = L"Properties";

constexpr const char* kStateNames[] = {"uninitialized", "normal", "no-scribble", "hands-off"};

} // namespace

STDMETHODIMP CControlStorage::GetClassID(CLSID* classId)
{
    return m_Owner.m_Persistence.GetClassID(classId);
}

STDMETHODIMP CControlStorage::IsDirty()
{
    return m_Owner.m_Persistence.IsDirty();
}

STDMETHODIMP CControlStorage::InitNew(IStorage* storage)
{
    return TakeStorage("IPersistStorage::InitNew()", storage,
                       [this] { return m_Owner.m_Persistence.InitNew(); });
}

STDMETHODIMP CControlStorage::Load(IStorage* storage)
{
    return TakeStorage("IPersistStorage::Load()", storage, [&] { return LoadStream(*storage); });
}

// The storage is the control's only once the properties it gives have been taken.
HRESULT CControlStorage::TakeStorage(const char* where, IStorage* storage,
                                     const std::function<HRESULT()>& start)
{
    if (!storage)
        return E_POINTER;
    if (m_State != State::kUninitialized)
        return CO_E_ALREADYINITIALIZED;
    return Guarded(where, [&] {
        const HRESULT result = start();
        if (SUCCEEDED(result)) {
            m_pStorage = storage;
            m_State = State::kNormal;
        }
        return result;
    });
}

// A container that never found the control dirty never had it save, so a storage without the stream is a
// control with its defaults.
HRESULT CControlStorage::LoadStream(IStorage& storage)
{
    com_ptr<IStream> stream;
    const HRESULT opened =
        storage.OpenStream(kStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.GetAddressOf());
    if (opened == STG_E_FILENOTFOUND) {
        LOG_INFO("IPersistStorage::Load() | the storage holds no properties, they get their defaults");
        const HRESULT result = m_Owner.m_Persistence.InitNew();
        m_Owner.m_bModified = false;
        return result;
    }
    if (FAILED(opened)) {
        LOG_ERROR("IPersistStorage::Load() | the properties cannot be opened:0X%lx, nothing is loaded",
                  opened);
        return opened;
    }
    return m_Owner.m_Persistence.Load(stream.Get());
}

STDMETHODIMP CControlStorage::Save(IStorage* storage, BOOL sameAsLoad)
{
    if (!storage)
        return E_POINTER;
    if (m_State == State::kUninitialized || m_State == State::kHandsOff)
        return Unexpected("IPersistStorage::Save()");
    return Guarded("IPersistStorage::Save()", [&] {
        // Whatever comes of it, the container ends the save with SaveCompleted.
        m_State = State::kNoScribble;
        m_SavedElsewhere.reset();
        com_ptr<IStream> stream;
        HRESULT result = storage->CreateStream(
            kStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.GetAddressOf());
        if (FAILED(result)) {
            LOG_ERROR("IPersistStorage::Save() | the properties cannot be created:0X%lx", result);
            return result;
        }
        result = m_Owner.m_Persistence.Save(stream.Get(), sameAsLoad);
        if (SUCCEEDED(result) && !sameAsLoad)
            m_SavedElsewhere = m_Owner.m_Persistence.SavedBytes();
        return result;
    });
}

STDMETHODIMP CControlStorage::SaveCompleted(IStorage* storage)
{
    if (m_State != State::kNoScribble && m_State != State::kHandsOff)
        return Unexpected("IPersistStorage::SaveCompleted()");
    if (!storage && m_State == State::kHandsOff) {
        LOG_ERROR("IPersistStorage::SaveCompleted() | the container took the storage and gives none back");
        return E_INVALIDARG;
    }
    return Guarded("IPersistStorage::SaveCompleted()", [&] {
        // A storage that holds what was just saved into it makes the control clean, unless it changed since.
        if (storage) {
            if (m_SavedElsewhere && *m_SavedElsewhere == m_Owner.m_Persistence.SavedBytes())
                m_Owner.m_bModified = false;
            m_pStorage = storage;
        }
        m_SavedElsewhere.reset();
        m_State = State::kNormal;
        return S_OK;
    });
}

// The container may now move or close the file, so the control keeps no part of it open.
STDMETHODIMP CControlStorage::HandsOffStorage()
{
    if (m_State == State::kUninitialized)
        return Unexpected("IPersistStorage::HandsOffStorage()");
    return Guarded("IPersistStorage::HandsOffStorage()", [&] {
        m_pStorage.Reset();
        m_State = State::kHandsOff;
        return S_OK;
    });
}

HRESULT CControlStorage::Unexpected(const char* where) const
{
    LOG_ERROR("%s | not while the storage is %s", where, kStateNames[static_cast<int>(m_State)]);
    return E_UNEXPECTED;
}
