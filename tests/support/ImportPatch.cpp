#include "support/ImportPatch.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

template <class T>
T* At(HMODULE module, DWORD offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

DWORD_PTR* FindImport(HMODULE module, const char* name)
{
    const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name; ++library) {
        // The names are read from the original table, because the loader overwrites the other one
        // with addresses. Both run in parallel, so the index of the name is that of the slot.
        const auto* names = At<DWORD>(module, library->OriginalFirstThunk);
        for (int i = 0; names[i]; ++i) {
            if (!IMAGE_SNAP_BY_ORDINAL(names[i]) &&
                std::strcmp(At<char>(module, names[i] + offsetof(IMAGE_IMPORT_BY_NAME, Name)), name) == 0)
                return At<DWORD_PTR>(module, library->FirstThunk) + i;
        }
    }
    return nullptr;
}

} // namespace

void ImportPatch::Install(const char* name, DWORD_PTR standIn, HMODULE module)
{
    m_slot = FindImport(module ? module : GetModuleHandleA(nullptr), name);
    m_other = standIn;
    Exchange();
}

void ImportPatch::Exchange()
{
    DWORD protection = 0;
    // The slot may lie in read-only memory, so its protection is lifted for the swap and then
    // restored.
    if (!m_slot || !VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection))
        return;
    std::swap(*m_slot, m_other);
    VirtualProtect(m_slot, sizeof *m_slot, protection, &protection);
}
