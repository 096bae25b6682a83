/*
 * Turns the word or number given to --preset into settings on a LAME encoder. apply_preset tries
 * the VBR qualities, then the fixed top preset, then the bit rates, and the first match decides.
 * The encoder is changed only after the name and its rate have been accepted.
 */
#include "audio/mp3dec/Presets.h"

#include "audio/mp3dec/HelpTexts.h"
#include "audio/mp3dec/Options.h"
#include "util/Numbers.h"

#include <utility>

namespace mp3dec {
namespace {

struct bitrate_preset {
    std::string_view name;
    int kbps;
    bool mono = false;
};

constexpr bitrate_preset kAliases[] = {
    {"phone", 16, true}, {"phon+", 24, true}, {"lw", 24, true}, {"mw-eu", 24, true}, {"sw", 24, true},
    {"mw-us", 40, true}, {"voice", 56, true}, {"fm", 112},      {"radio", 112},      {"tape", 112},
    {"hifi", 160},       {"cd", 192},         {"studio", 256},
};

// On LAME's VBR scale a lower number means better quality, with 0 the best.
constexpr std::pair<std::string_view, int> kVbrQualities[] = {{"medium", 4}, {"standard", 2}, {"extreme", 0}};

bitrate_preset find_bitrate_preset(std::string_view name)
{
    for (const bitrate_preset& alias : kAliases) {
        if (alias.name == name)
            return alias;
    }
    // A name that is neither an alias nor a number gets 0, which apply_preset takes as no match.
    return {name, scan_int(name).value_or(0)};
}

int apply_bitrate_preset(const bitrate_preset& preset, lame_t gfp, bool cbr, const char* program)
{
    if (preset.kbps < ABR_8 || preset.kbps > ABR_320) {
        error_text("Error: The bitrate specified is out of the valid range for this preset\n\n"
                   "When using this mode you must enter a value between \"32\" and \"320\"\n\n"
                   "For further information try: \"%s --preset help\"\n",
                   program);
        return kBadOptions;
    }
    lame_set_preset(gfp, preset.kbps);
    // LAME's bit rate presets select ABR, so constant bit rate must be set after the preset or it
    // would be undone.
    if (cbr)
        lame_set_VBR(gfp, vbr_off);
    if (preset.mono)
        lame_set_mode(gfp, MONO);
    return kParsed;
}

} // namespace

int apply_preset(std::string_view name, lame_t gfp, bool fast, bool cbr, const char* program)
{
    if (name == "help" && !fast && !cbr) {
        print_preset_help();
        return kBadOptions;
    }
    for (const auto& [quality_name, quality] : kVbrQualities) {
        if (quality_name == name) {
            lame_set_VBR_q(gfp, quality);
            lame_set_VBR(gfp, fast ? vbr_mtrh : vbr_rh);
            return kParsed;
        }
    }
    if (name == "insane" && !fast) {
        lame_set_preset(gfp, INSANE);
        return kParsed;
    }
    // A rate of 0 falls through to the general error, while 5 goes on and gets the range message.
    // Bit rates cannot be combined with `fast`.
    if (const bitrate_preset preset = find_bitrate_preset(name); preset.kbps > 0 && !fast)
        return apply_bitrate_preset(preset, gfp, cbr, program);

    error_text("Error: You did not enter a valid profile and/or options with --preset\n");
    return kBadOptions;
}

} // namespace mp3dec
