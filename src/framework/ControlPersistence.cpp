#include "framework/ControlPersistence.h"

#include "framework/OleControl.h"

namespace {

class CSizePropExchange : public CPropExchange {
public:
    ULONGLONG m_nBytes = 0;

private:
    HRESULT Transfer(const wchar_t*, VARTYPE, long& value, long) override
    {
        m_nBytes += sizeof value;
        return S_OK;
    }
};

} // namespace

STDMETHODIMP CControlPersistence::GetClassID(CLSID* classId)
{
    return com_answer(classId, m_Owner.GetClassID());
}

STDMETHODIMP CControlPersistence::InitNew()
{
    return Guarded("InitNew()", [&] {
        m_Owner.m_bInitialized = false;
        m_Owner.EnsureInitialized();
        return S_OK;
    });
}

STDMETHODIMP CControlPersistence::IsDirty()
{
    return m_Owner.m_bModified ? S_OK : S_FALSE;
}

STDMETHODIMP CControlPersistence::Load(IStream* stream)
{
    return stream ? LoadFrom(CStreamPropExchange(*stream, true)) : E_POINTER;
}

STDMETHODIMP CControlPersistence::Save(IStream* stream, BOOL clearDirty)
{
    return stream ? SaveTo(CStreamPropExchange(*stream, false), clearDirty) : E_POINTER;
}

STDMETHODIMP CControlPersistence::GetSizeMax(ULARGE_INTEGER* size)
{
    CSizePropExchange exchange;
    const HRESULT result = SaveTo(std::move(exchange), false);
    return FAILED(result) ? result : com_answer(size, ULARGE_INTEGER{.QuadPart = exchange.m_nBytes});
}

STDMETHODIMP CControlPersistence::Load(IPropertyBag* bag, IErrorLog*)
{
    return bag ? LoadFrom(CBagPropExchange(*bag, true)) : E_POINTER;
}

STDMETHODIMP CControlPersistence::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    return bag ? SaveTo(CBagPropExchange(*bag, false), clearDirty) : E_POINTER;
}

// Damaged data does not cost the host its form: the control keeps what could be read.
HRESULT CControlPersistence::LoadFrom(CPropExchange&& exchange)
{
    return Guarded("IPersist::Load()", [&] {
        m_Owner.EnsureInitialized();
        m_Owner.DoPropExchange(exchange);
        if (FAILED(exchange.GetResult()))
            LOG_WARN("IPersist::Load() | stored properties are incomplete:0X%lx", exchange.GetResult());
        m_Owner.m_bModified = false;
        m_Owner.m_View.NotifyViewChange();
        return S_OK;
    });
}

HRESULT CControlPersistence::SaveTo(CPropExchange&& exchange, bool bClearDirty)
{
    return Guarded("IPersist::Save()", [&] {
        m_Owner.EnsureInitialized();
        m_Owner.DoPropExchange(exchange);
        if (bClearDirty && SUCCEEDED(exchange.GetResult()))
            m_Owner.m_bModified = false;
        return exchange.GetResult();
    });
}
