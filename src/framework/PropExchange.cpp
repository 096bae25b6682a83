#include "framework/PropExchange.h"

#include "framework/DispatchArgument.h"

#include <cstring>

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

void CPropExchange::ExchangeVersion(long version)
{
    if (SUCCEEDED(m_hResult))
        m_hResult = TransferVersion(version);
}

// Where properties go by name, the version is one of them.
HRESULT CPropExchange::TransferVersion(long version)
{
    long stored = version;
    return Transfer(L"_Version", VT_I4, stored, version);
}

HRESULT CResetPropExchange::Transfer(const wchar_t*, VARTYPE, long& value, long fallback)
{
    value = fallback;
    return S_OK;
}

HRESULT CSavePropExchange::Transfer(const wchar_t*, VARTYPE type, long& value, long)
{
    const long stored = Normalize(type, value);
    const auto* first = reinterpret_cast<const std::uint8_t*>(&stored);
    m_Bytes.insert(m_Bytes.end(), first, first + sizeof stored);
    return S_OK;
}

bool CLoadPropExchange::Take(long& stored)
{
    if (m_Bytes.size() < sizeof stored)
        return false;
    std::memcpy(&stored, m_Bytes.data(), sizeof stored);
    m_Bytes = m_Bytes.subspan(sizeof stored);
    return true;
}

HRESULT CLoadPropExchange::Transfer(const wchar_t*, VARTYPE type, long& value, long fallback)
{
    long stored = fallback;
    ++(Take(stored) ? m_nStored : m_nMissing);
    if (m_bApply)
        value = Normalize(type, stored);
    return S_OK;
}

// Without a version nothing says where the properties lie, and another version may place them elsewhere.
HRESULT CLoadPropExchange::TransferVersion(long version)
{
    long stored = 0;
    if (!Take(stored)) {
        LOG_WARN("CLoadPropExchange::TransferVersion() | %u bytes hold no version",
                 static_cast<unsigned>(m_Bytes.size()));
        return STG_E_READFAULT;
    }
    if (stored != version) {
        LOG_WARN("CLoadPropExchange::TransferVersion() | version 0X%lx is not 0X%lx", stored, version);
        return STG_E_OLDFORMAT;
    }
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
