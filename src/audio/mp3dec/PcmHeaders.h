// Reads the headers of WAV and AIFF input, and writes a WAV header.
#pragma once

#include "audio/mp3dec/AudioInput.h"

namespace mp3dec {

enum class header_result { corrupt = -1, unsupported = 0, accepted = 1 };

/// Tells the library what the input holds. False when no input can be like that.
bool set_input_format(lame_t gfp, int channels, int sample_rate, unsigned long samples);

/// Reads the header that the stream begins with, up to the first sample: WAV, AIFF or unknown.
audio_kind detect_pcm_header(lame_t gfp, std::FILE* stream, pcm_state& pcm);

/// These two start after the first four bytes, "RIFF" and "FORM".
header_result read_wav_header(lame_t gfp, std::FILE* stream, pcm_state& pcm);
header_result read_aiff_header(lame_t gfp, std::FILE* stream, pcm_state& pcm);

/// Writes the 44 bytes that go before `data_bytes` of PCM samples: 0 or -1.
int write_wav_header(std::FILE* stream, unsigned data_bytes, unsigned rate, unsigned channels, unsigned bits);

/// A chunk's four-letter name as io_read_be32() reads it.
constexpr int chunk_id(const char (&name)[5])
{
    return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3];
}

/// The bytes that a chunk's content takes up in the file, where every chunk starts at an even offset.
constexpr std::int64_t padded_size(std::uint32_t size)
{
    return std::int64_t{size} + size % 2;
}

} // namespace mp3dec
