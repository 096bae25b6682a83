// MP3 encoding through LAME.
#pragma once

#include <cstdint>
#include <span>

/// Encodes mono samples at kPelmoxaMp3Rate into a whole file: its length, or kFailed.
int EncodeMp3(std::span<const short> samples, std::span<std::uint8_t> mp3);
