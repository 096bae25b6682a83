#include "device/WMIQuery.h"

#include "log/Log.h"
#include "util/Variant.h"
#include "util/WideText.h"

namespace {

// COM's security for the whole process is the host's to choose, once. So each proxy gets its own.
HRESULT AllowImpersonation(IUnknown* proxy)
{
    const HRESULT result =
        CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                          RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return result == E_NOINTERFACE ? S_OK : result; // an object in our own process needs none
}

} // namespace

HRESULT CWMIQuery::Initialize()
{
    LOG_DEBUG("CWMIQuery::Initialize() | ");
    Release();
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_bComInitialized = SUCCEEDED(result);
    // A thread that is already in the multithreaded apartment serves as well.
    if (m_bComInitialized || result == RPC_E_CHANGED_MODE)
        result = Connect();
    if (FAILED(result))
        Release();
    return result;
}

HRESULT CWMIQuery::Connect()
{
    HRESULT result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                      reinterpret_cast<void**>(m_pLocator.GetAddressOf()));
    if (FAILED(result))
        return result;
    const unique_bstr space(SysAllocString(L"ROOT\\CIMV2"));
    result = m_pLocator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                       m_pServices.GetAddressOf());
    return FAILED(result) ? result : AllowImpersonation(m_pServices.Get());
}

HRESULT CWMIQuery::Query(const wchar_t* text)
{
    LOG_DEBUG("CWMIQuery::Query() | ");
    if (!m_pServices)
        return S_FALSE;

    const unique_bstr language(SysAllocString(L"WQL"));
    const unique_bstr query(SysAllocString(text));
    const HRESULT result = m_pServices->ExecQuery(language.get(), query.get(),
                                                  WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                                  nullptr, m_pEnumerator.ReleaseAndGetAddressOf());
    if (FAILED(result))
        Release();
    else
        AllowImpersonation(m_pEnumerator.Get());
    return result;
}

HRESULT CWMIQuery::EnumStringInfo(const wchar_t* name, std::vector<std::string>& values)
{
    LOG_DEBUG("CWMIQuery::EnumStringInfo() | ");
    return Enumerate(name, [&](const VARIANT& value) {
        if (value.vt != VT_BSTR)
            return false;
        values.push_back(wide_to_ansi({value.bstrVal, SysStringLen(value.bstrVal)}));
        return true;
    });
}

HRESULT CWMIQuery::EnumInt32Info(const wchar_t* name, std::vector<int>& values)
{
    LOG_DEBUG("CWMIQuery::EnumInt32Info() | ");
    return Enumerate(name, [&](const VARIANT& value) {
        if (value.vt != VT_I4 && value.vt != VT_UI4)
            return false;
        values.push_back(value.lVal);
        return true;
    });
}

HRESULT CWMIQuery::Enumerate(const wchar_t* name, const std::function<bool(const VARIANT&)>& take)
{
    const scope_exit release([this] { Release(); });
    while (m_pEnumerator) {
        ULONG count = 0;
        const HRESULT result =
            m_pEnumerator->Next(WBEM_INFINITE, 1, m_pObject.ReleaseAndGetAddressOf(), &count);
        if (count == 0)
            return result;
        lw_variant value;
        if (FAILED(m_pObject->Get(name, 0, &value.get(), nullptr, nullptr)) || !take(value.get()))
            break;
    }
    return S_FALSE;
}

void CWMIQuery::Release()
{
    m_pObject.Reset();
    m_pEnumerator.Reset();
    m_pServices.Reset();
    m_pLocator.Reset();
    if (std::exchange(m_bComInitialized, false))
        CoUninitialize();
}
