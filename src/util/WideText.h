// Conversions between the ANSI code page and wide text, whatever the C run time's locale is.
#pragma once

#include "util/Handle.h"

#include <cstdlib>
#include <string>
#include <string_view>

/// `count`, when given, receives the length of the result.
std::wstring ansi_to_wide(std::string_view text, std::size_t* count = nullptr);
/// A character that the code page lacks becomes '?', never a look-alike that could name another file.
std::string wide_to_ansi(std::wstring_view text, std::size_t* count = nullptr);

/// A text from the C run time's allocator; null when there was no memory.
template <class Char>
using unique_c_text = unique_handle<Char*, std::free>;

unique_c_text<wchar_t> ansi_to_wide_dup(std::string_view text);
unique_c_text<char> wide_to_ansi_dup(std::wstring_view text);
