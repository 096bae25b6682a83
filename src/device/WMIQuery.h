// Asks Windows Management Instrumentation for objects and collects one property of each.
#pragma once

#include "framework/Com.h"

#include <wbemidl.h>

#include <functional>
#include <string>
#include <vector>

/// Good for one Initialize(), Query() and enumeration on one thread. The end of the enumeration, or any
/// failure, releases everything, after which it can start over.
class CWMIQuery {
public:
    CWMIQuery() = default;
    CWMIQuery(const CWMIQuery&) = delete;
    ~CWMIQuery() { Release(); }

    HRESULT Initialize();
    /// S_FALSE without a successful Initialize().
    HRESULT Query(const wchar_t* text);
    /// These append the property of each object. S_FALSE at the end, and at a value of another type.
    HRESULT EnumStringInfo(const wchar_t* name, std::vector<std::string>& values);
    HRESULT EnumInt32Info(const wchar_t* name, std::vector<int>& values);

private:
    HRESULT Connect();
    HRESULT Enumerate(const wchar_t* name, const std::function<bool(const VARIANT&)>& take);
    void Release();

    bool m_bComInitialized = false;
    com_ptr<IWbemLocator> m_pLocator;
    com_ptr<IWbemServices> m_pServices;
    com_ptr<IEnumWbemClassObject> m_pEnumerator;
    com_ptr<IWbemClassObject> m_pObject;
};
