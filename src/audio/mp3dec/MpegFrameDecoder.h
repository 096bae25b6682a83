// The library's MPEG decoder, driven so that each whole frame gives exactly one block of samples.
#pragma once

#include "audio/mp3dec/Layer3Guard.h"
#include "util/Handle.h"

#include <lame.h>

#include <vector>

namespace mp3dec {

/// What a LAME or Xing tag says about its stream.
struct encoder_tag {
    int frames = 0;   // 0 when unknown
    int delay = -1;   // samples that the encoder put before the sound; -1 when unknown
    int padding = -1; // and after it
};

/// The library makes no promise about threads: use one decoder at a time.
class mpeg_frame_decoder {
public:
    /// Fills `block` with the frame's samples. A damaged frame gives silence, so the rest keeps its time.
    void decode(const mpeg_frame& frame, pcm16_block& block);

    /// Reads a frame for which is_tag_frame() holds.
    encoder_tag read_tag(const mpeg_frame& frame);

private:
    void restart();
    bool lead_in(const mpeg_frame& frame, pcm16_block& block);
    bool try_decode(const mpeg_frame& frame, pcm16_block& block);
    int feed(std::span<std::uint8_t> bytes, pcm16_block& block);

    unique_handle<hip_t, hip_decode_exit> m_decoder;
    std::optional<mpeg_header> m_stream; // a header of the stream that the library is in step with
    layer3_guard m_guard;
    encoder_tag m_tag;
    std::vector<std::uint8_t> m_frame;
};

} // namespace mp3dec
