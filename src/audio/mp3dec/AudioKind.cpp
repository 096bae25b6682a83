/*
 * Tells the kind of an audio file from the end of its name, through a table of extensions and a
 * comparison that ignores the case of ASCII letters.
 */
#include "audio/mp3dec/AudioKind.h"

#include <utility>

namespace mp3dec {
namespace {

constexpr std::pair<std::string_view, audio_kind> kExtensions[] = {
    {".mpg", audio_kind::any_layer}, {".mp1", audio_kind::any_layer}, {".mp2", audio_kind::any_layer},
    {".mp3", audio_kind::any_layer}, {".wav", audio_kind::wav},       {".aif", audio_kind::aiff},
    {".raw", audio_kind::raw},       {".ogg", audio_kind::ogg},
};

int lower_case_at(std::string_view text, std::size_t index)
{
    // Past the end a text counts as 0, so a prefix sorts first: "ab" against "abc" gives 0 - 99.
    // The cast keeps bytes above 127 positive.
    const int letter = index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
}

} // namespace

audio_kind kind_from_extension(std::string_view path)
{
    for (const auto& [extension, kind] : kExtensions) {
        // The size test comes first, because a shorter path would make the unsigned subtraction
        // wrap.
        if (path.size() >= extension.size() &&
            text_compare_nocase(path.substr(path.size() - extension.size()), extension) == 0)
            return kind;
    }
    return audio_kind::unknown;
}

int text_compare_nocase(std::string_view a, std::string_view b)
{
    for (std::size_t index = 0; index < a.size() || index < b.size(); ++index) {
        if (const int difference = lower_case_at(a, index) - lower_case_at(b, index))
            return difference;
    }
    return 0;
}

} // namespace mp3dec
