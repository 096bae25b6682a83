// Splitting, trimming and code-page conversion of 8-bit text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

/// A C text that may be null, which reads as empty.
template <class Char>
std::basic_string_view<Char> log_view(const Char* text)
{
    return text ? text : std::basic_string_view<Char>();
}

/// True when `text` starts with a byte that has its high bit set and another byte follows.
bool log_starts_double_byte(std::string_view text);

/// The stretches between separators, empty ones too; none for an empty text. With `quotes`, a separator
/// between a pair of ' or " does not split. With `double_byte`, two-byte characters are stepped over whole.
std::vector<std::string_view> log_split(std::string_view text, std::string_view separators, bool quotes,
                                        bool double_byte = false);
/// Appends the items of `text`, of at most 399 characters each. `skip_empty` implies `trim`.
void log_split_list(std::string_view text, std::vector<std::string>& list, std::string_view separators,
                    bool trim, bool skip_empty, bool quotes);

/// Removes control characters and `ch` from both ends, with `double_byte` the two-byte blank too. The new
/// length.
std::size_t log_trim(std::string& text, char ch, bool double_byte = false);
/// Changes ASCII letters only.
void log_to_lower(std::string& text);

std::wstring log_decode(std::string_view text, unsigned code_page);
/// A character that the code page lacks becomes '?', never a look-alike that could name another file.
std::string log_encode(std::wstring_view text, unsigned code_page);

/// These two use the code page of the C run time's locale, or the ANSI one while no locale is set.
std::wstring log_to_wide(std::string_view text);
std::string log_to_ansi(std::wstring_view text);

/// Writes wide text whole: as UTF-16 into a binary stream, and through log_to_ansi into a text stream. The
/// run time's own wide output stops at the first character that its locale lacks, and the "C" locale lacks
/// all above U+00FF. Answers as fputs() does.
int log_put_wide(std::FILE* stream, const wchar_t* text, bool binary);
