// Sends a module's calls of a system function to a stand-in, for what Wine's devices cannot show.
#pragma once

#include <windows.h>

/// Holds until its destruction. The module is the test program itself, or a DLL that stays loaded as long.
class ImportPatch {
public:
    template <class Function>
    ImportPatch(const char* name, Function* standIn, HMODULE module = nullptr)
    {
        Install(name, reinterpret_cast<DWORD_PTR>(standIn), module);
    }
    ImportPatch(const ImportPatch&) = delete;
    ~ImportPatch() { Exchange(); }

private:
    void Install(const char* name, DWORD_PTR standIn, HMODULE module);
    void Exchange();

    DWORD_PTR* m_slot = nullptr; // null when the module does not import the function
    DWORD_PTR m_other = 0;       // the function that is not in the slot
};
