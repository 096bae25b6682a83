// Every option of the front end by name, and the state of one parse that the options work on.
#pragma once

#include "audio/mp3dec/Options.h"

namespace mp3dec {

enum class id3_mode { both, v1_only, v2_only };

struct parse_state {
    lame_t gfp;
    front_end_options& options;
    run_paths& paths;
    const char* program;
    std::span<const std::string> unread;
    std::string_view letters{}; // what is left of a group of short options

    bool has_input = false;
    bool nogap = false;
    bool nogap_tags = false;
    bool mono_convert = false;
    bool no_replay_gain = false;
    id3_mode tag_mode = id3_mode::both;

    /// The rest of the group of short options, else the next argument, else nothing.
    std::string take_value();
    /// These two give 0 for a value that is no number.
    int take_int();
    float take_float();
};

/// Takes the option's value, when it has one, and acts on it. Any result but kParsed ends the parse.
using option_handler = int (*)(parse_state& state);

/// Null for an unknown option.
option_handler find_long_option(std::string_view name);
option_handler find_short_option(char letter);

} // namespace mp3dec
