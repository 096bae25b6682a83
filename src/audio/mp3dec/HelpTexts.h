// The texts that say what the front end can do; the long ones are empty, since nobody could read them.
#pragma once

#include "audio/mp3dec/Console.h"

namespace mp3dec {

inline void print_usage() {}
inline void print_version() {}
inline void print_licence() {}
inline void print_help() {}
inline void print_long_help() {}
inline void print_preset_help() {}

inline void refuse_ogg()
{
    error_text("sorry, vorbis support in LAME is deprecated.\n");
}

inline void print_bitrates()
{
    error_text("\n");
    console_flush_errors();
}

} // namespace mp3dec
