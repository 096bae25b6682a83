// What the file system knows: folders, listings, modification times and version resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool log_is_folder(const std::string& path);
/// Creates what is missing of `path`: 0, -1 when the flags forbid it or the path is empty, or a system error.
int log_create_folder_tree(const std::string& path, bool fail_if_exists, bool several_levels);
/// Appends the full paths, with '/' separators, of the files that match; with `recursive` also those in
/// folders that match. 0, or the C run time's error number when nothing matches.
int log_list_files(const std::string& folder, const std::string& pattern, std::vector<std::string>& list,
                   bool recursive);

/// Calendar seconds; 0 when the file cannot be examined.
std::int64_t log_modification_time(const char* path);
/// Empty when the file cannot be examined.
std::string log_get_file_time(const char* path, const char* format = nullptr);

/// A string of a file's version resource, in the last language that has it; empty when there is none. A null
/// path means the host program.
std::string log_get_version_string(const char* path, const char* name);
std::string log_get_file_version(const char* path);
