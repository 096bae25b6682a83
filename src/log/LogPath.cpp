/*
 * Takes paths apart and puts them together as ANSI text. The walks start at the front and step
 * over two-byte characters, and the other functions find their separators through them. Folder and
 * file name are cut from a normalised copy at the last separator, where npos + 1 wraps to 0 and so
 * gives an empty folder and a whole file name. The module functions build on these to place a
 * relative path beside a program or DLL.
 */
#include "log/LogPath.h"

// The linker puts this symbol at the start of the module's image, and that address is the module's
// handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kNetworkPrefix = "\\\\";

/// The length of the two backslashes or of the "X:\" that a path begins with.
std::size_t root_length(std::string_view path)
{
    if (path.size() <= 2)
        return 0;
    if (path.starts_with(kNetworkPrefix))
        return kNetworkPrefix.size();
    return path[1] == ':' ? 3 : 0;
}

} // namespace

std::size_t log_find_separator(std::string_view path, std::size_t from)
{
    for (std::size_t at = from; at < path.size(); ++at) {
        if (path[at] == '/' || path[at] == '\\')
            return at;
        // The second byte may have the value of a backslash, so it is skipped unseen. For the same
        // reason `from` must not point into the middle of a character.
        if (IsDBCSLeadByte(path[at]))
            ++at;
    }
    return kNone;
}

std::size_t log_last_separator(std::string_view path)
{
    std::size_t last = kNone;
    for (std::size_t at = log_find_separator(path); at != kNone; at = log_find_separator(path, at + 1))
        last = at;
    return last;
}

bool log_ends_with_separator(std::string_view path)
{
    // For an empty path size() - 1 wraps to npos, which equals "not found", so emptiness is tested
    // first.
    return !path.empty() && log_last_separator(path) == path.size() - 1;
}

std::size_t log_normalize_path(std::string& path, char separator)
{
    const std::size_t start = path.starts_with(kNetworkPrefix) ? kNetworkPrefix.size() : 0;
    // Each run shrinks to one character: "a//b\c" becomes "a/b/c". For a run at the end,
    // find_first_not_of() gives npos and replace() stops at the end of the text.
    for (auto at = log_find_separator(path, start); at != kNone; at = log_find_separator(path, at + 1))
        path.replace(at, path.find_first_not_of("/\\", at) - at, 1, separator);
    return path.size();
}

bool log_is_absolute_path(std::string_view path)
{
    return path.starts_with('/') || path.starts_with(kNetworkPrefix) || path.find(':') != kNone;
}

std::string log_get_folder_of_path(std::string path, char separator)
{
    log_normalize_path(path, separator);
    return path.substr(0, log_last_separator(path) + 1);
}

std::string log_get_file_name(std::string path, char separator)
{
    log_normalize_path(path, separator);
    return path.substr(log_last_separator(path) + 1);
}

std::optional<std::string> log_path_join(std::string folder, std::string relative, char separator)
{
    if (folder.size() + relative.size() > kMaxPathLength)
        return std::nullopt;
    log_normalize_path(folder, separator);
    log_normalize_path(relative, separator);
    // The folder brings its own separator, so "logs/" and "/app.log" join to "logs/app.log". With
    // an empty folder the leading one stays, as it marks the root.
    if (!folder.empty() && relative.starts_with(separator))
        relative.erase(0, 1);
    return folder + relative;
}

int log_path_prefixes(std::string_view path, std::vector<std::string>& list)
{
    if (path.empty())
        return -1;
    // Starting behind the root keeps "C:" from being listed as a folder: "C:\logs\app.log" starts
    // at 3 and yields "C:\logs", then the whole path.
    std::size_t from = root_length(path);
    do {
        const std::string_view prefix = path.substr(0, log_find_separator(path, from));
        // A path that begins with a single slash gives an empty first prefix, which is passed
        // over.
        if (!prefix.empty())
            list.emplace_back(prefix);
        from = prefix.size() + 1;
    } while (from < path.size());
    return 0;
}

std::string log_get_module_file_name(HMODULE module)
{
    if (module == LOG_OWN_MODULE)
        module = reinterpret_cast<HMODULE>(&__ImageBase);
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // GetModuleFileNameA returns the full buffer size for a path it had to cut, and 0 when it
    // fails; both give an empty name.
    return std::string(path, length < MAX_PATH ? length : 0);
}

std::string log_get_module_folder(HMODULE module)
{
    return log_get_folder_of_path(log_get_module_file_name(module), '/');
}

std::string log_path_in_module_folder(const std::string& path, HMODULE module)
{
    if (log_is_absolute_path(path))
        return path;
    return log_path_join(log_get_module_folder(module), path, '/').value_or(path);
}
