#include "framework/PropExchange.h"

#include "framework/DispatchArgument.h"

namespace {

long Normalize(VARTYPE type, long value)
{
    return type == VT_BOOL ? value != 0 : value;
}

template <class Parameter>
long ValueOr(VARIANT& stored, long fallback)
{
    CDispatchArgument<Parameter> value;
    return SUCCEEDED(value.Take(stored)) ? static_cast<long>(value.Get()) : fallback;
}

} // namespace

void CPropExchange::Exchange(const wchar_t* name, VARTYPE type, long& value, long fallback)
{
    if (SUCCEEDED(m_hResult))
        m_hResult = Transfer(name, type, value, fallback);
}

HRESULT CResetPropExchange::Transfer(const wchar_t*, VARTYPE, long& value, long fallback)
{
    value = fallback;
    return S_OK;
}

HRESULT CStreamPropExchange::Transfer(const wchar_t*, VARTYPE type, long& value, long)
{
    long stored = Normalize(type, value);
    ULONG done = 0;
    const HRESULT result = m_bLoading ? m_Stream.Read(&stored, sizeof stored, &done)
                                      : m_Stream.Write(&stored, sizeof stored, &done);
    if (FAILED(result))
        return result;
    if (done != sizeof stored)
        return m_bLoading ? STG_E_READFAULT : STG_E_WRITEFAULT;
    if (m_bLoading)
        value = Normalize(type, stored);
    return S_OK;
}

HRESULT CBagPropExchange::Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback)
{
    unique_variant stored;
    stored.vt = type;
    if (!m_bLoading) {
        if (type == VT_BOOL)
            stored.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        else
            stored.lVal = value;
        return m_Bag.Write(name, &stored);
    }

    // Not every bag converts to the type it is asked for.
    if (FAILED(m_Bag.Read(name, &stored, nullptr)))
        value = fallback;
    else
        value = type == VT_BOOL ? ValueOr<bool>(stored, fallback) : ValueOr<OLE_COLOR>(stored, fallback);
    return S_OK;
}

void PX_Color(CPropExchange& exchange, const wchar_t* name, OLE_COLOR& color, OLE_COLOR fallback)
{
    long value = static_cast<long>(color);
    exchange.Exchange(name, VT_I4, value, static_cast<long>(fallback));
    color = static_cast<OLE_COLOR>(value);
}

void PX_Bool(CPropExchange& exchange, const wchar_t* name, long& flag, bool fallback)
{
    exchange.Exchange(name, VT_BOOL, flag, fallback);
}
