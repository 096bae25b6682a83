// Cuts a stream into whole MPEG frames, leaving out tags, junk and a cut-off last frame.
#pragma once

#include "audio/mp3dec/MpegHeader.h"

#include <cstdio>
#include <vector>

namespace mp3dec {

/// Whether `bytes` begin with an album-ID header.
bool check_album_id(byte_span bytes);

class mpeg_frame_reader {
public:
    /// `first_layer` is the layer that the first frame must have, or 0 for any.
    mpeg_frame_reader(std::FILE* stream, int first_layer) : m_stream(stream), m_first_layer(first_layer) {}

    /// The next frame, valid until the next call; none at the end of the stream.
    std::optional<mpeg_frame> next();

private:
    byte_span look_ahead();
    void skip(std::size_t count);
    bool skip_tag();
    int accepted_size(byte_span bytes, const mpeg_header& header, bool after_gap) const;

    std::FILE* m_stream;
    int m_first_layer;
    std::vector<std::uint8_t> m_window;
    std::size_t m_position = 0; // in m_window
    bool m_drained = false;     // m_window holds all that is left
    std::optional<mpeg_header> m_previous;
    int m_previous_size = 0; // without padding
};

} // namespace mp3dec
