// The module: its start and end, its class factories and its exports.
#include "control/Cathelp.h"
#include "control/ExceptionPool.h"
#include "control/Installer.h"
#include "control/TessaronCtrl.h"
#include "control/TessaronPropPage.h"
#include "framework/ControlModule.h"
#include "log/LogProcess.h"

#include <objsafe.h>

namespace {

class CTessaronApp : public COleControlModule {
public:
    BOOL InitInstance() override
    {
        const BOOL bStarted = COleControlModule::InitInstance();
        Log_Cfg_T config(log_path_in_module_folder("zel.log", LOG_OWN_MODULE).c_str(),
                         "Tessaron OCX Logging");
        config.m_level = kLogAllBits;
        config.m_console_level = kLogAllBits;
        config.m_output = kLogToDebugger;
        config.m_locale = "skip"; // the C run time, and so its locale, may be the host's too
        log_init_from_ini("Tessaron.ini", "logger", &config, LOG_OWN_MODULE);
        LOG_DEBUG("CTessaronApp::InitInstance() | ");
        return bStarted;
    }

    int ExitInstance() override
    {
        LOG_DEBUG("CTessaronApp::ExitInstance() | ");
        log_uninit();
        return COleControlModule::ExitInstance();
    }
};

CTessaronApp theApp;
CTessaronCtrl::CTessaronCtrlFactory g_ControlFactory;
CTessaronPropPage::CTessaronPropPageFactory g_PropPageFactory;

/// An export's body, with COM initialised: Rundll32 does not do that.
template <class Body>
HRESULT WithCom(const char* where, Body body)
{
    const bool bInitialized = SUCCEEDED(CoInitialize(nullptr));
    const HRESULT result = com_guard(where, body);
    if (bInitialized)
        CoUninitialize();
    return result;
}

HRESULT MarkCategories()
{
    const auto check = [](HRESULT result, const char* failure) {
        if (FAILED(result))
            OutputDebugStringA(failure);
        return result;
    };
    check(CreateComponentCategory(CATID_SafeForScripting, L"Controls that are safely scriptable"),
          "Failed to create component category (scriptable)!\n");
    check(CreateComponentCategory(CATID_SafeForInitializing,
                                  L"Controls safely initializable from persistent data"),
          "Failed to create component category (persistence)!\n");
    check(RegisterCLSIDInCategory(CLSID_Tessaron, CATID_SafeForScripting),
          "Failed to register control as safe for scripting!\n");
    return check(RegisterCLSIDInCategory(CLSID_Tessaron, CATID_SafeForInitializing),
                 "Failed to register control as safe for initializing!\n");
}

HRESULT UnmarkCategories()
{
    UnRegisterCLSIDInCategory(CLSID_Tessaron, CATID_SafeForScripting);
    UnRegisterCLSIDInCategory(CLSID_Tessaron, CATID_SafeForInitializing);
    return S_OK;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    // The system's own threads come and go here too; a thread makes its exception state when it first calls
    // in, at a boundary that can refuse the call.
    if (reason == DLL_THREAD_ATTACH || reason == DLL_THREAD_DETACH)
        return TRUE;
    if (reason == DLL_PROCESS_ATTACH && !ReadyExceptionPool())
        return FALSE;
    return result_or<BOOL>(FALSE, "::DllMain()", [reason] {
        if (reason == DLL_PROCESS_DETACH)
            theApp.ExitInstance();
        return reason == DLL_PROCESS_ATTACH ? theApp.InitInstance() : TRUE;
    });
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out)
{
    return COleObjectFactory::GetClassObject(classId, iid, out);
}

STDAPI DllCanUnloadNow()
{
    return CModuleLock::IsLocked() ? S_FALSE : S_OK;
}

STDAPI DllRegisterServer()
{
    LOG_INFO("::DllRegisterServer() | ");
    return WithCom("::DllRegisterServer()",
                   [] { return InstallModule(g_ControlFactory) ? MarkCategories() : SELFREG_E_CLASS; });
}

// The classes and the installed copy stay; TessaronRealUnregister.bat removes them.
STDAPI DllUnregisterServer()
{
    LOG_DEBUG("::DllUnregisterServer() | ");
    return WithCom("::DllUnregisterServer()", UnmarkCategories);
}

STDAPI DllRegisterServerReal()
{
    LOG_DEBUG("::DllRegisterServerReal() | ");
    return WithCom("::DllRegisterServerReal()", [] {
        if (!RegisterModuleTypeLib())
            return SELFREG_E_TYPELIB;
        return COleObjectFactory::UpdateRegistryAll(true) ? S_OK : SELFREG_E_CLASS;
    });
}

STDAPI DllUnregisterServerReal()
{
    LOG_DEBUG("::DllUnregisterServerReal() | ");
    return WithCom("::DllUnregisterServerReal()", [] {
        if (!UnregisterModuleTypeLib())
            return SELFREG_E_TYPELIB;
        return COleObjectFactory::UpdateRegistryAll(false) ? UnmarkCategories() : SELFREG_E_CLASS;
    });
}
