/*
 * Brings paths to one form and derives folders from them. The folder functions pass their input
 * through normalize_path first, so they can rely on single separators afterwards. Normalising
 * looks at the disk: the same path gains a closing separator only while it names an existing
 * folder.
 */
#include "util/Path.h"

#include "log/LogFiles.h"

namespace sp {

std::size_t normalize_path_in_place(std::string& path, char sep)
{
    const bool backslashes = path.starts_with("\\\\");
    // True for two leading separators of either kind, so "//server" counts as a network path too.
    const bool network = log_find_separator(path) == 0 && log_find_separator(path, 1) == 1;
    log_normalize_path(path, sep);
    // Slashes at the front are reduced to one separator like any other run, so the second is put
    // back to keep the path a network path.
    if (network && !backslashes)
        path.insert(0, 1, sep);
    if (!log_ends_with_separator(path) && log_is_folder(path))
        path += sep;
    return path.size() - (backslashes ? 2 : 0);
}

std::string normalize_path(std::string_view path, char sep)
{
    std::string copy(path.substr(0, kMaxPathLength));
    normalize_path_in_place(copy, sep);
    return copy;
}

std::string normalize_folder(std::string_view path)
{
    const std::string folder = normalize_path(path);
    return folder.empty() || log_ends_with_separator(folder) ? folder : folder + '\\';
}

std::string get_folder_of_path(std::string_view path, char sep)
{
    const std::string normal = normalize_path(path, sep);
    // Without a separator the search gives npos, and npos + 1 is 0, so the result is empty. An
    // existing folder already got its closing separator and is returned whole.
    return normal.substr(0, log_last_separator(normal) + 1);
}

std::string get_module_folder(HMODULE module)
{
    return get_folder_of_path(log_get_module_file_name(module));
}

std::string get_parent_folder(std::string_view path)
{
    const std::string folder =
        path.empty() || path == "." ? get_module_folder(nullptr) : get_folder_of_path(path);
    if (folder.empty())
        return std::string(path);
    // The closing separator is left out of the search, or it would be found again. "C:\a\b.txt"
    // has the folder "C:\a\", and the search in "C:\a" leads to "C:\". Nothing lies above "C:\",
    // so that comes back as it is.
    const std::size_t above = log_last_separator(std::string_view(folder).substr(0, folder.size() - 1));
    return above == folder.npos ? folder : folder.substr(0, above + 1);
}

int create_folder_tree(const std::string& path, bool fail_if_exists, bool recursive)
{
    return log_create_folder_tree(path, fail_if_exists, recursive);
}

} // namespace sp
