// MPEG audio as the input of a run, one frame to a block.
#pragma once

#include "audio/mp3dec/AudioInput.h"

namespace mp3dec {

/// Finds the first frame of sound and fills the input's kind, tag and `mp3_input_info`: 0, or -1 without one.
int open_mp3_input(audio_input& input);

/// Decodes the next frame and describes it in `mp3_input_info`: its samples per channel, or -1 at the end.
int read_mp3_frame(audio_input& input, pcm16_block& block);

/// The samples per channel of the next frame; 0 at the end, -1 when the channels or the rate have changed.
int read_mp3_samples(lame_t gfp, audio_input& input, pcm16_block& block);

} // namespace mp3dec
