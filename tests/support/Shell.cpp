/*
 * Runs a command in the Unix shell through functions that Wine adds to its own DLLs. They are
 * looked up at run time, so this works only under Wine.
 */
#include "support/Shell.h"

#include <windows.h>

namespace {

template <class Function>
Function* WineFunction(const char* module, const char* name)
{
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name)));
}

std::string UnixPath(const std::string& path)
{
    const std::wstring wide(path.begin(), path.end());
    char* name = WineFunction<char*(const wchar_t*)>("kernel32", "wine_get_unix_file_name")(wide.c_str());
    const std::string result = name;
    // Wine allocates the name on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

} // namespace

bool Shell(const TempFolder& folder, const std::string& command)
{
    // If the folder cannot be entered, the script ends with that failure before the command runs.
    const std::string script = "exec </dev/null; cd '" + UnixPath(folder.Path()) + "' || exit; " + command;
    const char* arguments[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    const auto spawn =
        WineFunction<LONG WINAPI(const char* const*, int wait)>("ntdll", "__wine_unix_spawnvp");
    return spawn(arguments, true) == 0;
}
