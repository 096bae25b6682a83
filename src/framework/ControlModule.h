// The DLL that holds the controls: its start and end, its resources and its type library.
#pragma once

#include "framework/Com.h"

#include <string>

class COleControlModule {
public:
    virtual ~COleControlModule() = default;

    /// Both run under the system's loader lock.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
};

HINSTANCE GetModuleInstance();
std::wstring GetModulePath();
/// A text of the string table; empty when there is none.
std::wstring LoadResourceText(UINT id);

/// The embedded type library, registered or not; null when it cannot be loaded.
com_ptr<ITypeLib> LoadModuleTypeLib();
bool RegisterModuleTypeLib();
bool UnregisterModuleTypeLib();
