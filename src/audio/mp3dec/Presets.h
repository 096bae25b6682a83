// Named sets of encoder parameters.
#pragma once

#include <lame.h>

#include <string_view>

namespace mp3dec {

/// `name` is a quality, an alias or an average bit rate in kbit/s: kParsed or kBadOptions.
int apply_preset(std::string_view name, lame_t gfp, bool fast, bool cbr, const char* program);

} // namespace mp3dec
