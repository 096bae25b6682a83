#include "util/WideText.h"

#include "log/LogText.h"

#include <cstring>

std::wstring ansi_to_wide(std::string_view text, std::size_t* count)
{
    std::wstring wide = log_decode(text, CP_ACP);
    if (count)
        *count = wide.size();
    return wide;
}

std::string wide_to_ansi(std::wstring_view text, std::size_t* count)
{
    std::string narrow = log_encode(text, CP_ACP);
    if (count)
        *count = narrow.size();
    return narrow;
}

unique_c_text<wchar_t> ansi_to_wide_dup(std::string_view text)
{
    return unique_c_text<wchar_t>(_wcsdup(ansi_to_wide(text).c_str()));
}

unique_c_text<char> wide_to_ansi_dup(std::wstring_view text)
{
    return unique_c_text<char>(_strdup(wide_to_ansi(text).c_str()));
}
