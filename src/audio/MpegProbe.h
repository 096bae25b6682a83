// Recognises MPEG audio by its frame headers, behind any ID3 tag.
#pragma once

#include "audio/WavHeader.h"

#include <array>
#include <cstdint>
#include <cstdio>

/// The results are kOk, whether or not a tag was found, kCannotOpen and kReadFailed.
struct id3_tag_info {
    std::array<std::uint8_t, 128> v1_buf{}; // the file's last bytes
    bool flg_have_v1 = false;
    std::array<std::uint8_t, 10> v2_head{};
    std::uint32_t v2_size = 0; // without the header
    bool flg_have_v2 = false;

    void reset() { *this = {}; }

    /// Looks for a header at the stream's position.
    long probe_id3v2(std::FILE* stream, bool& found);
    /// Looks for a trailer at the file's end.
    long probe_id3v1(std::FILE* stream, bool& found);
    /// Looks for a header, else for a trailer, and leaves the position as it was.
    long probe_id3_tags(std::FILE* stream, bool& found);
    long probe_file(const char* path, bool& found);
    long skip_id3v2(std::FILE* stream);
};

/// True when a frame header stands at the file's start or right behind its tag; `format` is then what the
/// frame decodes to, with a rate of 0 for the reserved one. The stream is left behind the header.
bool get_mp3_wave_format(std::FILE* stream, WAVEFORMATEX& format);

// A sample of -1 passes for a header, and a true one may follow padding, so one header alone settles little.

/// True when there is any sign of MPEG audio: a header or an ID3v2 tag at the start, or a frame further on.
bool may_be_mpeg_audio(std::FILE* stream);
/// True when the file begins with a run of Layer II or III frames, which samples do not do by chance.
bool is_surely_mpeg_audio(std::FILE* stream);
