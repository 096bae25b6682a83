// Reads PCM samples of 8 to 32 bits, in either byte order, into the high bits of 32-bit values.
#pragma once

#include "audio/mp3dec/AudioInput.h"

namespace mp3dec {

constexpr unsigned min_unsigned(unsigned a, unsigned b)
{
    return a < b ? a : b;
}

/// The number of values read, or -1 on a read error or for a layout that cannot be read.
int read_pcm_samples(std::FILE* stream, const pcm_state& pcm, std::span<int> values);

/// The number of values read. `other_order` means big-endian, and for single bytes unsigned.
int unpack_pcm_samples(std::FILE* stream, std::span<int> values, int bytes_per_sample, bool other_order);

} // namespace mp3dec
