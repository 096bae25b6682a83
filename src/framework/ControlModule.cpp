#include "framework/ControlModule.h"

#include "framework/Window.h"

extern "C" IMAGE_DOS_HEADER __ImageBase; // placed by the linker at the start of this module

int COleControlModule::ExitInstance()
{
    CWnd::UnregisterWindowClass();
    return 0;
}

HINSTANCE GetModuleInstance()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring GetModulePath()
{
    wchar_t path[MAX_PATH];
    return {path, GetModuleFileNameW(GetModuleInstance(), path, MAX_PATH)};
}

std::wstring LoadResourceText(UINT id)
{
    // A size of 0 asks for a pointer into the resource itself.
    const wchar_t* text = L"";
    const int length = LoadStringW(GetModuleInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return {text, static_cast<std::size_t>(length)};
}

com_ptr<ITypeLib> LoadModuleTypeLib()
{
    com_ptr<ITypeLib> library;
    LoadTypeLibEx(GetModulePath().c_str(), REGKIND_NONE, library.GetAddressOf());
    return library;
}

bool RegisterModuleTypeLib()
{
    const com_ptr<ITypeLib> library = LoadModuleTypeLib();
    return library && SUCCEEDED(RegisterTypeLib(library.Get(), GetModulePath().data(), nullptr));
}

bool UnregisterModuleTypeLib()
{
    const com_ptr<ITypeLib> library = LoadModuleTypeLib();
    TLIBATTR* about = nullptr;
    if (!library || FAILED(library->GetLibAttr(&about)))
        return false;
    const scope_exit release([&] { library->ReleaseTLibAttr(about); });

    unique_bstr registeredPath;
    if (FAILED(QueryPathOfRegTypeLib(about->guid, about->wMajorVerNum, about->wMinorVerNum, about->lcid,
                                     registeredPath.put())))
        return true; // nothing to undo
    return SUCCEEDED(UnRegisterTypeLib(about->guid, about->wMajorVerNum, about->wMinorVerNum, about->lcid,
                                       about->syskind));
}
