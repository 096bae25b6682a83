#include "framework/ControlPersistence.h"

#include "framework/OleControl.h"

#include <algorithm>

STDMETHODIMP CControlPersistence::GetClassID(CLSID* classId)
{
    return com_answer(classId, m_Owner.GetClassID());
}

STDMETHODIMP CControlPersistence::InitNew()
{
    return Guarded("IPersist::InitNew()", [&] {
        m_Owner.m_bInitialized = false;
        m_Owner.EnsureInitialized();
        return S_OK;
    });
}

STDMETHODIMP CControlPersistence::IsDirty()
{
    return m_Owner.m_bModified ? S_OK : S_FALSE;
}

// A container may keep more after the properties, so no more is read than they can take.
STDMETHODIMP CControlPersistence::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    return Guarded("IPersistStream::Load()", [&] {
        std::vector<std::uint8_t> bytes(SavedBytes().size());
        ULONG nRead = 0;
        while (nRead < bytes.size()) {
            const ULONG wanted = bytes.size() - nRead;
            ULONG done = 0;
            if (const HRESULT result = stream->Read(bytes.data() + nRead, wanted, &done); FAILED(result)) {
                LOG_ERROR("IPersistStream::Load() | the stream cannot be read:0X%lx, nothing is loaded",
                          result);
                return result;
            }
            if (done == 0)
                break;
            nRead += std::min(done, wanted);
        }
        bytes.resize(nRead);
        return LoadBytes(bytes);
    });
}

STDMETHODIMP CControlPersistence::Save(IStream* stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    return Guarded("IPersistStream::Save()", [&] {
        const std::vector<std::uint8_t> bytes = SavedBytes();
        ULONG done = 0;
        HRESULT result = stream->Write(bytes.data(), bytes.size(), &done);
        if (SUCCEEDED(result) && done != bytes.size())
            result = STG_E_WRITEFAULT;
        if (FAILED(result)) {
            LOG_ERROR("IPersistStream::Save() | %lu of %u bytes written:0X%lx", done,
                      static_cast<unsigned>(bytes.size()), result);
            return result;
        }
        if (clearDirty)
            m_Owner.m_bModified = false;
        return S_OK;
    });
}

STDMETHODIMP CControlPersistence::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    return Guarded("IPersistStream::GetSizeMax()",
                   [&] { return com_answer(size, ULARGE_INTEGER{.QuadPart = SavedBytes().size()}); });
}

STDMETHODIMP CControlPersistence::Load(void* memory, ULONG size)
{
    if (!memory)
        return E_POINTER;
    return Guarded("IPersistMemory::Load()", [&] {
        return LoadBytes({static_cast<const std::uint8_t*>(memory), size});
    });
}

STDMETHODIMP CControlPersistence::Save(void* memory, BOOL clearDirty, ULONG size)
{
    if (!memory)
        return E_POINTER;
    return Guarded("IPersistMemory::Save()", [&] {
        const std::vector<std::uint8_t> bytes = SavedBytes();
        if (size < bytes.size()) {
            LOG_ERROR("IPersistMemory::Save() | a block of %lu bytes cannot take %u, nothing is written",
                      size, static_cast<unsigned>(bytes.size()));
            return STG_E_MEDIUMFULL;
        }
        std::ranges::copy(bytes, static_cast<std::uint8_t*>(memory));
        if (clearDirty)
            m_Owner.m_bModified = false;
        return S_OK;
    });
}

STDMETHODIMP CControlPersistence::GetSizeMax(ULONG* size)
{
    if (!size)
        return E_POINTER;
    return Guarded("IPersistMemory::GetSizeMax()",
                   [&] { return com_answer(size, static_cast<ULONG>(SavedBytes().size())); });
}

STDMETHODIMP CControlPersistence::Load(IPropertyBag* bag, IErrorLog*)
{
    return bag ? LoadFrom(CBagPropExchange(*bag, true)) : E_POINTER;
}

STDMETHODIMP CControlPersistence::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    return bag ? SaveTo(CBagPropExchange(*bag, false), clearDirty) : E_POINTER;
}

std::vector<std::uint8_t> CControlPersistence::SavedBytes()
{
    m_Owner.EnsureInitialized();
    CSavePropExchange exchange;
    m_Owner.DoPropExchange(exchange);
    return exchange.Bytes();
}

// Bytes that are not a property set change nothing. Bytes that end early still give the host its form: the
// properties they hold, and the defaults for the rest.
HRESULT CControlPersistence::LoadBytes(std::span<const std::uint8_t> bytes)
{
    m_Owner.EnsureInitialized();
    CLoadPropExchange check(bytes, false);
    m_Owner.DoPropExchange(check);
    if (FAILED(check.GetResult())) {
        LOG_ERROR("IPersist::Load() | %u bytes are not properties of this control:0X%lx, nothing is loaded",
                  static_cast<unsigned>(bytes.size()), check.GetResult());
        return check.GetResult();
    }
    if (check.GetMissingCount() > 0)
        LOG_WARN("IPersist::Load() | %u bytes hold %d properties, the other %d get their defaults",
                 static_cast<unsigned>(bytes.size()), check.GetStoredCount(), check.GetMissingCount());

    CLoadPropExchange apply(bytes, true);
    m_Owner.DoPropExchange(apply);
    m_Owner.m_bModified = false;
    m_Owner.m_View.NotifyViewChange();
    return S_OK;
}

// A bag that lacks a property, or holds one that does not convert, leaves the others to load.
HRESULT CControlPersistence::LoadFrom(CPropExchange&& exchange)
{
    return Guarded("IPersistPropertyBag::Load()", [&] {
        m_Owner.EnsureInitialized();
        m_Owner.DoPropExchange(exchange);
        if (FAILED(exchange.GetResult()))
            LOG_WARN("IPersistPropertyBag::Load() | stored properties are incomplete:0X%lx",
                     exchange.GetResult());
        m_Owner.m_bModified = false;
        m_Owner.m_View.NotifyViewChange();
        return S_OK;
    });
}

HRESULT CControlPersistence::SaveTo(CPropExchange&& exchange, bool bClearDirty)
{
    return Guarded("IPersistPropertyBag::Save()", [&] {
        m_Owner.EnsureInitialized();
        m_Owner.DoPropExchange(exchange);
        if (bClearDirty && SUCCEEDED(exchange.GetResult()))
            m_Owner.m_bModified = false;
        return exchange.GetResult();
    });
}
