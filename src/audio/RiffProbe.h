// The chunk walk that recognises a WAV file and finds its format and samples.
#pragma once

#include "audio/WavHeader.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// Signed values in either byte order. A byte beyond the file's end counts as 255.
long read_le16(std::FILE* stream);
long read_le32(std::FILE* stream);
long read_be16(std::FILE* stream);
long read_be32(std::FILE* stream);

struct riff_wave_layout {
    /// As the file states it, unchecked; but an extensible format has the tag of its subformat, and a
    /// companded one 8 bits. All zero when no "fmt " chunk was found.
    WAVEFORMATEX format{};
    /// 0 when no "data" chunk was found.
    std::int64_t data_offset = 0;
    /// Never beyond the file's end, which is also where a stated size of 0 leads.
    std::int64_t data_bytes = 0;
    /// The file is a WavHeader and its data and nothing else, as the store needs it.
    bool canonical = false;
};

/// A-law or mu-law.
bool IsCompanded(const WAVEFORMATEX& format);

/// Walks at most 20 chunks from the stream's position, without reading the data. Nothing when the stream is
/// null, is not RIFF/WAVE or has a format chunk that is too short.
std::optional<riff_wave_layout> probe_riff_wave(std::FILE* stream);

/// The same walk, which also reads the data, in 16-bit units, if there is any. Throws when it does not fit
/// in memory.
bool read_riff_wave(std::FILE* stream, std::vector<short>& samples);
/// As read_riff_wave, for a stream that stands just past "RIFF".
bool read_wave_data(std::FILE* stream, std::vector<short>& samples);
