// The handlers of the encoder options whose values need more than passing on to the library.
#pragma once

#include "audio/mp3dec/OptionTable.h"

namespace mp3dec {

int take_input_rate(parse_state& state);
int take_output_rate(parse_state& state);
int take_mode(parse_state& state);
int take_emphasis(parse_state& state);
int take_quality(parse_state& state);

int take_bitrate(parse_state& state);
int take_average_bitrate(parse_state& state);
int take_compression_ratio(parse_state& state);
int take_vbr_quality(parse_state& state);
int turn_vbr_on(parse_state& state);

int take_lowpass(parse_state& state);
int take_lowpass_width(parse_state& state);
int take_highpass(parse_state& state);
int take_highpass_width(parse_state& state);

/// Puts the value, in quarters, into the six bits from `shift` on of the psychoacoustic tuning word.
int take_band_tuning(parse_state& state, int shift);
int use_safe_joint_stereo(parse_state& state);
int take_temporal_masking(parse_state& state);
int take_unused_cpu_extension(parse_state& state);

int take_preset(parse_state& state);
int use_deprecated_preset(parse_state& state, const char* name);

} // namespace mp3dec
