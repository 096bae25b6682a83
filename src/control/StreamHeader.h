// Recognises the WAV header with which a host's stream may begin.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

/// 44 for a canonical header, 58 for one with a longer format and a "fact" chunk, else 0. Never more than
/// `data` holds.
inline std::size_t StreamHeaderLength(std::span<const std::uint8_t> data)
{
    const auto hasTag = [data](std::size_t at, std::string_view tag) {
        return at + tag.size() <= data.size() && std::ranges::equal(data.subspan(at, tag.size()), tag);
    };
    if (!hasTag(0, "RIFF") || !hasTag(8, "WAVE"))
        return 0;
    for (const std::size_t length : {44, 58}) {
        if (hasTag(length - 8, "data"))
            return std::min(length, data.size());
    }
    return 0;
}
