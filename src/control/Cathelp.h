// Component categories, by which a browser learns that a control may be scripted and initialised.
#pragma once

#include <comcat.h>
#include <windows.h>

#include <string_view>

/// COM must be initialised on the calling thread.
HRESULT CreateComponentCategory(CATID category, std::wstring_view description);
HRESULT RegisterCLSIDInCategory(REFCLSID classId, CATID category);
HRESULT UnRegisterCLSIDInCategory(REFCLSID classId, CATID category);
