#include "log/LogFiles.h"

#include "log/LogPath.h"
#include "log/LogTime.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

bool log_is_folder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int log_create_folder_tree(const std::string& path, bool fail_if_exists, bool several_levels)
{
    if (log_is_folder(path))
        return fail_if_exists ? -1 : 0;
    std::vector<std::string> prefixes;
    if (log_path_prefixes(path, prefixes) != 0 || (!several_levels && prefixes.size() >= 2))
        return -1;

    // Start below the deepest folder there is: the server of a network path is no folder and cannot be made.
    const auto missing = std::find_if(prefixes.rbegin(), prefixes.rend(), log_is_folder).base();
    for (auto folder = missing; folder != prefixes.end(); ++folder) {
        if (CreateDirectoryA(folder->c_str(), nullptr))
            continue;
        const DWORD error = GetLastError();
        if (!log_is_folder(*folder)) // another process may have been quicker
            return error;
    }
    return 0;
}

int log_list_files(const std::string& folder, const std::string& pattern, std::vector<std::string>& list,
                   bool recursive)
{
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + '/' + pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return ENOENT;
    const std::unique_ptr<void, decltype(&FindClose)> owner(search, FindClose);
    do {
        const std::string name = entry.cFileName;
        std::string path = folder + '/' + name;
        log_normalize_path(path, '/');
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            list.push_back(path);
        else if (recursive && name != "." && name != ".." && log_list_files(path, pattern, list, true) != 0)
            break;
    } while (FindNextFileA(search, &entry));
    return 0;
}

std::int64_t log_modification_time(const char* path)
{
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    const FILETIME& time = data.ftLastWriteTime;
    const std::int64_t ticks = std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
    return ticks / kTicksPerSecond - kSecondsFrom1601To1970;
}

std::string log_get_file_time(const char* path, const char* format)
{
    const std::int64_t time = log_modification_time(path);
    Log_Time_Buffer buffer;
    return time == 0 ? "" : log_format_time(buffer, time, format ? format : "%Y-%m-%d %H:%M:%S");
}

std::string log_get_version_string(const char* path, const char* name)
{
    const std::string file = path ? path : log_get_module_file_name(nullptr);
    std::vector<char> resource(GetFileVersionInfoSizeA(file.c_str(), nullptr));
    if (resource.empty() || !GetFileVersionInfoA(file.c_str(), 0, resource.size(), resource.data()))
        return {};

    void* table = nullptr;
    UINT table_bytes = 0;
    if (!VerQueryValueA(resource.data(), "\\VarFileInfo\\Translation", &table, &table_bytes))
        return {};

    std::string result;
    const auto* pair = static_cast<const WORD*>(table); // language, code page
    for (UINT left = table_bytes / (2 * sizeof(WORD)); left > 0; --left, pair += 2) {
        char key[128];
        std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", pair[0], pair[1], name);
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueA(resource.data(), key, &value, &length) && length > 0)
            result.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
    }
    return result;
}

std::string log_get_file_version(const char* path)
{
    return log_get_version_string(path, "FileVersion");
}
