// The kinds of input that the front end reads, and how a file's name tells them.
#pragma once

#include <string_view>

namespace mp3dec {

enum class audio_kind { unknown, raw, wav, aiff, layer1, layer2, layer3, any_layer, ogg };

constexpr bool is_mpeg(audio_kind kind)
{
    return kind >= audio_kind::layer1 && kind <= audio_kind::any_layer;
}

audio_kind kind_from_extension(std::string_view path);

/// Orders like strcmp, with the letters A to Z taken as lower case whatever the host's locale is.
int text_compare_nocase(std::string_view a, std::string_view b);

} // namespace mp3dec
