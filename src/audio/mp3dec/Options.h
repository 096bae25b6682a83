// The front end's own options, and the parser that fills them and the library's parameters from arguments.
#pragma once

#include "audio/mp3dec/AudioKind.h"

#include <lame.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mp3dec {

inline constexpr int kParsed = 0;
inline constexpr int kBadOptions = -1;
inline constexpr int kNothingToDo = -2; // only a text such as the version was asked for

inline constexpr std::size_t kLongestPath = 1024;
inline constexpr float kDefaultProgressInterval = 2;

struct front_end_options {
    int quiet_level = 0; // above 0 there is no progress, below 0 more detail
    bool show_histogram = true;
    int decode_delay = 0; // samples
    bool decode_delay_given = false;
    bool raw_output = false; // decoded samples go to the output file, not to the callback
    bool report_clipping = false;
    bool ignore_tag_errors = false;
    bool flush_each_write = false;
    float progress_interval = kDefaultProgressInterval; // seconds

    audio_kind input_kind = audio_kind::unknown;
    bool swap_input_bytes = false;
    int input_bits = 16;
    std::optional<bool> input_signed; // when not given, 8 bits are unsigned and all else is signed
    bool input_big_endian = false;
};

struct run_paths {
    std::string input;
    std::string output;             // with nogap inputs, the folder for their outputs
    std::vector<std::string> nogap; // inputs that are encoded as one gapless sequence
    std::size_t nogap_capacity = 0;
};

/// Reads `arguments`, of which the first names the program: kParsed, kBadOptions or kNothingToDo.
int parse_front_end_args(lame_t gfp, std::span<const std::string> arguments, front_end_options& options,
                         run_paths& paths);

/// The same for arguments that single blanks separate. Nogap inputs are not allowed.
int parse_options_string(lame_t gfp, const char* text, front_end_options& options, run_paths& paths);

/// The MPEG sample rate in hertz that a text in hertz or kilohertz means, or 0.
int resample_rate_from_text(std::string_view text);

} // namespace mp3dec
