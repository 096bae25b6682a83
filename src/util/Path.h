// Folders and paths in the form the control keeps them: backslashes, and a closing one after a folder.
#pragma once

#include "log/LogPath.h"

#include <string>
#include <string_view>

namespace sp {

/// Turns every run of slashes and backslashes into one `sep`, but for the two that begin a network path, and
/// closes an existing folder with `sep`. The new length, not counting two leading backslashes.
std::size_t normalize_path_in_place(std::string& path, char sep = '\\');
/// The first 259 characters of `path`, normalised.
std::string normalize_path(std::string_view path, char sep = '\\');
/// normalize_path with backslashes, and a closing one whether or not the folder exists. Empty stays empty.
std::string normalize_folder(std::string_view path);
/// Normalised, with its closing separator; empty when the path holds no separator.
std::string get_folder_of_path(std::string_view path, char sep = '\\');
/// LOG_OWN_MODULE means the module that holds this code, null the host program.
std::string get_module_folder(HMODULE module);
/// The folder above the folder of `path`; for an empty path or ".", above the host program's folder.
std::string get_parent_folder(std::string_view path);
/// Creates what is missing of `path`: 0, -1 when the flags forbid it or the path is empty, or a system error.
int create_folder_tree(const std::string& path, bool fail_if_exists = false, bool recursive = true);

} // namespace sp
