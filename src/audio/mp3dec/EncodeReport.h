// The console lines before and after an encode.
#pragma once

#include "audio/mp3dec/Options.h"

namespace mp3dec {

void print_encoding_info(lame_t gfp, const front_end_options& options, const std::string& in_path,
                         const std::string& out_path);
void print_lame_tag_note(lame_t gfp);
/// The ReplayGain and, when clipping was looked for, advice against it.
void print_gain_report(lame_t gfp, const front_end_options& options);

} // namespace mp3dec
