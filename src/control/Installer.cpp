#include "control/Installer.h"

#include "framework/ObjectFactory.h"
#include "util/File.h"
#include "util/FileMgr.h"
#include "util/Path.h"
#include "util/Version.h"
#include "util/WideText.h"

#include <shellapi.h>

#include <utility>

namespace {

std::string SystemFolder(UINT(WINAPI* query)(LPSTR, UINT))
{
    char path[MAX_PATH] = "";
    query(path, MAX_PATH);
    return sp::normalize_path(path);
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    const unique_stream file(std::fopen(path.c_str(), "w"));
    return file && std::fputs(text.c_str(), file.get()) >= 0 && std::fflush(file.get()) == 0;
}

auto ParseVersion(const std::string& text)
{
    std::pair<std::uint32_t, std::uint32_t> version;
    sp::parse_version(text, version.first, version.second);
    return version;
}

bool IsUpToDate(const std::string& registered, const std::string& current)
{
    if (registered.empty())
        return false;
    LOG_INFO("::DllRegisterServer() | InprocServer32 register path : %s", registered.c_str());
    if (!IsFile(registered))
        return false;
    const std::string oldVersion = sp::get_product_version(registered.c_str());
    const std::string newVersion = sp::get_product_version(current.c_str());
    LOG_INFO("::DllRegisterServer() | old_ver_str:%s, new_ver_str:%s ", oldVersion.c_str(),
             newVersion.c_str());
    return ParseVersion(oldVersion) >= ParseVersion(newVersion);
}

bool Copy(const std::string& source, const std::string& target)
{
    if (IsSameFile(source, target) || CopyFileA(source.c_str(), target.c_str(), FALSE))
        return true;
    LOG_ERROR("::DllRegisterServer() | CopyFileA(%s,%s) error", source.c_str(), target.c_str());
    return false;
}

bool CopyFiles(const std::string& current, const std::string& target)
{
    const std::string from = sp::get_folder_of_path(current);
    const std::string to = sp::get_folder_of_path(target);
    if (sp::create_folder_tree(to) != 0) {
        LOG_ERROR("::DllRegisterServerReal() | create path error : \"%s\"", to.c_str());
        return false;
    }
    // The module goes last: once it is there, a second try finds nothing left to install.
    if (!Copy(from + "pelmoxa.dll", to + "pelmoxa.dll") || !Copy(current, target))
        return false;
    Copy(from + "Tessaron.ini", to + "Tessaron.ini"); // the control works without it
    return true;
}

bool RunRegistration(const std::string& target)
{
    // By its full path, or a program of that name in the current folder would run in its place.
    const std::string program = SystemFolder(GetSystemDirectoryA) + "Rundll32.exe";
    const std::string parameters = '"' + target + "\",DllRegisterServerReal";
    SHELLEXECUTEINFOA start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = "open";
    start.lpFile = program.c_str();
    start.lpParameters = parameters.c_str();
    start.nShow = SW_HIDE;
    if (!ShellExecuteExA(&start)) {
        LOG_ERROR("::DllRegisterServer() | ShellExecuteExA return error:%d[0X%x(defined by Windows API)]",
                  log_address(start.hInstApp), log_address(start.hInstApp));
        return false;
    }

    const unique_kernel_handle process(start.hProcess);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.get(), &exitCode))
        LOG_ERROR("::DllRegisterServer() | GetExitCodeProcess return false");
    if (exitCode != 0)
        LOG_ERROR("::DllRegisterServer() | dwExitCode : %lu", exitCode);
    return exitCode == 0;
}

// Rundll32 ends with 0 whatever the function answered.
bool IsRegisteredAs(const COleObjectFactory& factory, const std::string& target)
{
    if (IsSameFile(wide_to_ansi(factory.GetRegisteredServer()), target))
        return true;
    LOG_ERROR("::DllRegisterServer() | the classes of \"%s\" were not registered", target.c_str());
    return false;
}

bool WriteUnregisterBatch(const std::string& batch, const std::string& target)
{
    const std::string folder = sp::get_folder_of_path(target);
    if (WriteTextFile(batch, "Rundll32.exe \"" + target + "\",DllUnregisterServerReal\ndel \"" + folder +
                                 "*.*\" /q \nrmdir \"" + folder + "\" /q"))
        return true;
    LOG_ERROR("::DllRegisterServer() | open file error : %s", batch.c_str());
    return false;
}

} // namespace

bool InstallModule(const COleObjectFactory& controlFactory)
{
    const std::string current = log_get_module_file_name(LOG_OWN_MODULE);
    const std::string batch = sp::get_folder_of_path(current) + "TessaronRealUnregister.bat";
    if (!IsFile(batch))
        WriteTextFile(batch, "rem Rundll32.exe \"ocx_path\",DllUnregisterServerReal\n");

    const bool upToDate = IsUpToDate(wide_to_ansi(controlFactory.GetRegisteredServer()), current);
    const std::string folder = sp::get_parent_folder(SystemFolder(GetWindowsDirectoryA)) +
                               "Program Files\\Common Files\\Orvanta\\Tessaron";
    LOG_INFO("::DllRegisterServer() | des_ocx_path: %s ", folder.c_str());
    if (upToDate)
        return true;

    LOG_INFO("::DllRegisterServer() | try to real register for this module : %s.", current.c_str());
    const std::string target = folder + "\\Tessaron.ocx";
    if (!CopyFiles(current, target) || !RunRegistration(target) || !IsRegisteredAs(controlFactory, target) ||
        !WriteUnregisterBatch(batch, target))
        return false;
    LOG_INFO(
        "::DllRegisterServer() | register success form this module: cur_ocx_path:\"%s\". des_ocx_path:\"%s\"",
        current.c_str(), target.c_str());
    return true;
}
