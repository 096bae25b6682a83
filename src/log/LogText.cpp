/*
 * Works on 8-bit text in which a character may take two bytes, and converts it to and from UTF-16.
 * Splitting returns views into the caller's text, which must outlive them; log_split_list() copies
 * them into strings, cut and trimmed. The conversions rest on log_decode() and log_encode(), and
 * the locale's code page is chosen in log_to_wide() and log_to_ansi(). Wide output to a text
 * stream takes that same way.
 */
#include "log/LogText.h"

#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cwchar>

bool log_starts_double_byte(std::string_view text)
{
    return text.size() >= 2 && (text[0] & 0x80) && text[1] != '\0';
}

std::vector<std::string_view> log_split(std::string_view text, std::string_view separators, bool quotes,
                                        bool double_byte)
{
    std::vector<std::string_view> items;
    std::size_t begin = 0;
    char open_quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (double_byte && log_starts_double_byte(text.substr(at))) {
            // The second byte is passed over before the other tests, so one that equals a quote or
            // separator has no effect.
            ++at;
        } else if (open_quote) {
            // Only the same kind of quote closes: a,'b,"c',d splits into a and 'b,"c' and d. The
            // quotes stay in the item.
            if (ch == open_quote)
                open_quote = 0;
        } else if (quotes && (ch == '\'' || ch == '"')) {
            open_quote = ch;
        } else if (separators.find(ch) != separators.npos) {
            items.push_back(text.substr(begin, at - begin));
            begin = at + 1;
        }
    }
    // The rest after the last separator is an item even when empty: "a,b," gives "a", "b" and "".
    if (!text.empty())
        items.push_back(text.substr(begin));
    return items;
}

void log_split_list(std::string_view text, std::vector<std::string>& list, std::string_view separators,
                    bool trim, bool skip_empty, bool quotes)
{
    constexpr std::size_t kMaxItem = 399;
    for (const std::string_view stretch : log_split(text, separators, quotes)) {
        // The cut comes before the trim, so blanks at the front use up part of the 399 characters.
        std::string item(stretch.substr(0, kMaxItem));
        if (trim || skip_empty)
            log_trim(item, ' ');
        if (!skip_empty || !item.empty())
            list.push_back(std::move(item));
    }
}

std::size_t log_trim(std::string& text, char ch, bool double_byte)
{
    // Only a walk from the front can tell where two-byte characters begin.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const bool pair = double_byte && log_starts_double_byte(rest);
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // pass for control characters.
        const bool blank =
            pair ? rest.starts_with("\xA1\xA1") : static_cast<unsigned char>(rest[0]) < ' ' || rest[0] == ch;
        const std::size_t at = text.size() - rest.size();
        rest.remove_prefix(pair ? 2 : 1);
        if (!blank) {
            begin = std::min(begin, at);
            end = text.size() - rest.size();
        }
    }
    // The tail goes first, because `end` is an offset into the uncut text. With nothing but blanks
    // `end` is still 0, and the first erase leaves the text empty.
    return text.erase(end).erase(0, begin).size();
}

void log_to_lower(std::string& text)
{
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch += 'a' - 'A';
    }
}

std::wstring log_decode(std::string_view text, unsigned code_page)
{
    std::wstring wide(text.size(), L'\0');
    // The buffer allows one UTF-16 unit per byte and is then cut to the count returned: a two-byte
    // character that becomes one unit leaves one spare. A failed call returns 0 and so gives an
    // empty text.
    wide.resize(MultiByteToWideChar(code_page, 0, text.data(), text.size(), wide.data(), wide.size()));
    return wide;
}

std::string log_encode(std::wstring_view text, unsigned code_page)
{
    // CP_ACP is resolved first, because the ANSI page may itself be UTF-8 and the choice of flags
    // below has to see that.
    if (code_page == CP_ACP)
        code_page = GetACP();
    const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; // UTF-8 refuses the flag
    const auto convert = [&](char* out, int size) {
        return WideCharToMultiByte(code_page, flags, text.data(), text.size(), out, size, nullptr, nullptr);
    };
    // The first call only measures; the second fills a buffer of exactly that size.
    std::string narrow(convert(nullptr, 0), '\0');
    convert(narrow.data(), narrow.size());
    return narrow;
}

std::wstring log_to_wide(std::string_view text)
{
    // The run time reports 0 for the "C" locale, and 0 is CP_ACP.
    return log_decode(text, ___lc_codepage_func());
}

std::string log_to_ansi(std::wstring_view text)
{
    return log_encode(text, ___lc_codepage_func());
}

int log_put_wide(std::FILE* stream, const wchar_t* text, bool binary)
{
    if (!binary)
        return std::fputs(log_to_ansi(text).c_str(), stream);
    const std::size_t length = std::wcslen(text);
    // fwrite() counts whole characters here, so a short write differs from the length and gives
    // EOF. An empty text counts as written.
    return std::fwrite(text, sizeof *text, length, stream) == length ? 0 : EOF;
}
