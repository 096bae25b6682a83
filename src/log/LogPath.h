// Paths as ANSI text, in which the second byte of a character may look like a backslash.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxPathLength = MAX_PATH - 1;

/// Stands for the module that holds this code, as a null handle stands for the host program.
#define LOG_OWN_MODULE reinterpret_cast<HMODULE>(-1)

/// The position of the first slash or backslash at or after `from`, which starts a character; else npos.
std::size_t log_find_separator(std::string_view path, std::size_t from = 0);
/// The position of the last slash or backslash, or npos.
std::size_t log_last_separator(std::string_view path);
bool log_ends_with_separator(std::string_view path);

/// Turns every run of slashes and backslashes into one `separator`, but for the two backslashes that begin a
/// network path. The new length.
std::size_t log_normalize_path(std::string& path, char separator);
bool log_is_absolute_path(std::string_view path);
/// Normalised, with its closing separator; empty when the path holds no separator.
std::string log_get_folder_of_path(std::string path, char separator);
std::string log_get_file_name(std::string path, char separator);
/// `folder` is empty or ends with a separator. Nothing when the two are too long for a path.
std::optional<std::string> log_path_join(std::string folder, std::string relative, char separator);
/// Appends each folder on the way to `path`, and the path: 0, or -1 for an empty path.
int log_path_prefixes(std::string_view path, std::vector<std::string>& list);

/// Empty when the path is too long.
std::string log_get_module_file_name(HMODULE module);
/// With '/' separators and a closing '/'.
std::string log_get_module_folder(HMODULE module);
/// A relative `path` placed in the module's folder. An absolute one, or one that does not fit, as it is.
std::string log_path_in_module_folder(const std::string& path, HMODULE module);
