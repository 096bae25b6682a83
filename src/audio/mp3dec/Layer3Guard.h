// Checks the side information of Layer III frames, so that a damaged frame gives silence instead of noise.
#pragma once

#include "audio/mp3dec/MpegHeader.h"

namespace mp3dec {

/// Whether the frame carries a Xing or Info tag in place of sound.
bool is_tag_frame(const mpeg_frame& frame);

class layer3_guard {
public:
    /// Takes the next frame of the stream. One that cannot be decoded is made silent; its main data stays,
    /// because later frames may begin there. False when the frame is too short even for that.
    bool admit(const mpeg_header& header, std::span<std::uint8_t> frame);

    /// The main data seen so far does not lead up to the next frame.
    void forget_reservoir() { m_reservoir_bytes = 0; }

private:
    int m_reservoir_bytes = 0; // how far a frame may reach back into the ones before it
};

} // namespace mp3dec
