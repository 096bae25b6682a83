// The level of a block of PCM samples, for the level display and the gain control.
#pragma once

#include <cstdint>

/// An unsigned 8-bit sample as a signed 16-bit one.
constexpr short WidenSample(std::uint8_t sample)
{
    return static_cast<short>((sample - 128) * 256);
}

/// Widens unsigned 8-bit samples. False, with nothing written, when a pointer is null.
bool ConvertUnsigned8To16(const std::uint8_t* src, long count, short* dst);

/// 10 * log10(variance + 500000) of `length` bytes of 8- or 16-bit samples: 56.99 for silence and for an
/// empty block, 90.31 at most; 0 for null data or another width. Adds to `*count` the number of samples whose
/// magnitude reaches `threshold`.
float CalcAudioEnergy(const void* data, long length, int bits, int threshold, int* count);
float CalcAudioLevel(const void* data, long length, int bits);
