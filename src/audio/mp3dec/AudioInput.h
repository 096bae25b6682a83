// The input of a run: opens a file of any kind, describes it to the library and delivers blocks of samples.
#pragma once

#include "audio/mp3dec/MpegFrameDecoder.h"
#include "audio/mp3dec/MpegFrameReader.h"
#include "audio/mp3dec/Options.h"
#include "audio/mp3dec/PortableIo.h"

namespace mp3dec {

inline constexpr unsigned long kUnknownSampleCount = 0xFFFFFFFF;

/// How PCM samples are stored, and how many of them were read.
struct pcm_state {
    int bits = 16;
    bool big_endian = false;
    bool swap = false; // reverses `big_endian`
    bool unsigned_8bit = true;
    bool unsigned_asked = false;
    bool count_carefully = false; // a header gave the sample count, and what follows the samples is no sound
    unsigned long samples_read = 0;
};

struct mpeg_state {
    mpeg_state(std::FILE* stream, int layer) : reader(stream, layer) {}

    mpeg_frame_reader reader;
    mpeg_frame_decoder decoder;
    std::optional<mpeg_frame> first_frame; // read to learn the format, and not decoded yet
};

struct audio_input {
    run_stream stream;
    audio_kind kind = audio_kind::unknown;
    mp3data_struct mp3_input_info{};
    encoder_tag tag;
    pcm_state pcm;
    std::optional<mpeg_state> mpeg; // until the end of an MPEG stream
};

/// Starts `input` afresh from the options and opens `path`, "-" being the standard input.
bool open_input_file(lame_t gfp, const std::string& path, const front_end_options& options,
                     audio_input& input);
/// Opens `path` as `input.kind`, settles that kind and tells the library the channels, rate and length.
bool open_sound_file(lame_t gfp, const std::string& path, audio_input& input);
void close_input_file(audio_input& input);

/// Fills the one block that is given: the samples per channel, 0 at the end, -1 on an error.
int read_audio_block(lame_t gfp, audio_input& input, int32_block* wide, pcm16_block* narrow);

inline int read_pcm16_block(lame_t gfp, audio_input& input, pcm16_block& block)
{
    return read_audio_block(gfp, input, nullptr, &block);
}

inline int read_int32_block(lame_t gfp, audio_input& input, int32_block& block)
{
    return read_audio_block(gfp, input, &block, nullptr);
}

} // namespace mp3dec
