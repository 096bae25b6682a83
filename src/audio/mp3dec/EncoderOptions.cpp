/*
 * Turns the values of encoder options into calls on the library's context. Each handler receives
 * the parse state, takes its values from it, converts or checks them, and answers kParsed,
 * kBadOptions or the result of applying a preset. Frequencies may be typed in kilohertz or in
 * hertz, and the size of the number decides which is meant. Handlers act at once on the shared
 * context, so the order of options matters where one builds on another.
 */
#include "audio/mp3dec/EncoderOptions.h"

#include "audio/mp3dec/Console.h"
#include "audio/mp3dec/Presets.h"
#include "util/Saturate.h"

#include <algorithm>

namespace mp3dec {
namespace {

// Only the first letter of the value counts. Three letters lead to joint stereo, and 'f' also
// forces mid/side in take_mode.
constexpr std::pair<char, MPEG_mode> kModes[] = {{'s', STEREO},       {'j', JOINT_STEREO},
                                                 {'a', JOINT_STEREO}, {'f', JOINT_STEREO},
                                                 {'d', DUAL_CHANNEL}, {'m', MONO}};
constexpr std::pair<char, int> kEmphases[] = {{'n', 0}, {'5', 1}, {'c', 3}};
constexpr std::pair<std::string_view, int> kCpuExtensions[] = {
    {"mmx", MMX}, {"3dnow", AMD_3DNOW}, {"sse", SSE}};

constexpr int kFilterOff = -1;
constexpr int kSafeJointStereoBit = 2;

using int_setter = int (*)(lame_t, int);

/// The nearest whole number of hertz to `value`, which is in kilohertz or in hertz.
int to_hertz(double value, bool in_kilohertz)
{
    // Adding 0.5 before the fraction is cut makes up for floats just below a whole number: 11.025
    // as a float gives 11024.9996, which still becomes 11025.
    return saturate<int>(value * (in_kilohertz ? 1000 : 1) + 0.5);
}

int set_frequency(parse_state& state, const char* option, int_setter set, float value, int hertz)
{
    // The limits apply to the number as typed, not to the hertz made from it. A refused value
    // leaves the context unchanged.
    if (value < 0.001f || value > 50000) {
        error_text("Must specify %s with --%s freq, freq >= 0.001 kHz\n", option, option);
        return kBadOptions;
    }
    set(state.gfp, hertz);
    return kParsed;
}

int take_filter(parse_state& state, const char* option, int_setter set, float kilohertz_below)
{
    // A negative value switches the filter off. Otherwise numbers under `kilohertz_below` are
    // kilohertz: for the lowpass, with a limit of 50, both 16 and 16000 set 16000 Hz.
    const float value = state.take_float();
    if (value >= 0)
        return set_frequency(state, option, set, value, to_hertz(value, value < kilohertz_below));
    set(state.gfp, kFilterOff);
    return kParsed;
}

void add_tuning_bits(lame_t gfp, int bits)
{
    // The band tunings and the joint stereo bit share one word, so new bits are added with OR and
    // those of earlier options survive.
    lame_set_exp_nspsytune(gfp, lame_get_exp_nspsytune(gfp) | bits);
}

} // namespace

int take_input_rate(parse_state& state)
{
    const float value = state.take_float();
    // Up to 192 the number is taken as kilohertz: 44.1 gives 44100, and 8000 stays 8000. Zero and
    // negative numbers end below 1 Hz and are refused.
    const int hertz = to_hertz(value, value <= 192);
    if (hertz <= 0)
        return kBadOptions;
    lame_set_in_samplerate(state.gfp, hertz);
    return kParsed;
}

int take_output_rate(parse_state& state)
{
    lame_set_out_samplerate(state.gfp, resample_rate_from_text(state.take_value()));
    return kParsed;
}

int take_mode(parse_state& state)
{
    const std::string value = state.take_value();
    for (const auto& [letter, mode] : kModes) {
        // An empty value starts with no letter, so it ends in the error below.
        if (!value.starts_with(letter))
            continue;
        lame_set_mode(state.gfp, mode);
        if (letter == 'f')
            lame_set_force_ms(state.gfp, 1);
        return kParsed;
    }
    error_text("%s: -m mode must be s/d/j/f/m not %s\n", state.program, value.c_str());
    return kBadOptions;
}

int take_emphasis(parse_state& state)
{
    const std::string value = state.take_value();
    for (const auto& [letter, emphasis] : kEmphases) {
        if (value.starts_with(letter)) {
            lame_set_emphasis(state.gfp, emphasis);
            return kParsed;
        }
    }
    error_text("%s: -e emp must be n/5/c not %s\n", state.program, value.c_str());
    return kBadOptions;
}

int take_quality(parse_state& state)
{
    lame_set_quality(state.gfp, std::clamp(state.take_int(), 0, 9));
    return kParsed;
}

int take_bitrate(parse_state& state)
{
    lame_set_brate(state.gfp, state.take_int());
    // The bitrate also becomes the lower limit for VBR, so that one option serves both ways of
    // encoding. It is read back from the library rather than parsed twice.
    lame_set_VBR_min_bitrate_kbps(state.gfp, lame_get_brate(state.gfp));
    return kParsed;
}

int take_average_bitrate(parse_state& state)
{
    const std::int64_t value = state.take_int();
    // Numbers from 8000 on are bits per second, rounded to the nearest kilobit: 127600 gives 128.
    // Sixty-four bits leave room for the added 500 even at the largest int.
    const std::int64_t kbps = value >= 8000 ? (value + 500) / 1000 : value;
    lame_set_VBR(state.gfp, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(state.gfp, std::clamp<int>(saturate<int>(kbps), ABR_8, ABR_320));
    return kParsed;
}

int take_compression_ratio(parse_state& state)
{
    const float ratio = state.take_float();
    // A ratio under 1 would ask for output larger than the input.
    if (ratio < 1) {
        error_text("Must specify compression ratio >= 1.0\n");
        return kBadOptions;
    }
    lame_set_compression_ratio(state.gfp, ratio);
    return kParsed;
}

int take_vbr_quality(parse_state& state)
{
    lame_set_VBR_quality(state.gfp, state.take_float());
    return turn_vbr_on(state);
}

int turn_vbr_on(parse_state& state)
{
    // A variable mode chosen earlier, such as ABR, is kept; vbr_mtrh comes in only when VBR was
    // off.
    if (lame_get_VBR(state.gfp) == vbr_off)
        lame_set_VBR(state.gfp, vbr_mtrh);
    return kParsed;
}

int take_lowpass(parse_state& state)
{
    return take_filter(state, "lowpass", lame_set_lowpassfreq, 50);
}

int take_lowpass_width(parse_state& state)
{
    const float value = state.take_float();
    return set_frequency(state, "lowpass-width", lame_set_lowpasswidth, value, to_hertz(value, value < 16));
}

int take_highpass(parse_state& state)
{
    return take_filter(state, "highpass", lame_set_highpassfreq, 16);
}

int take_highpass_width(parse_state& state)
{
    const float value = state.take_float();
    return set_frequency(state, "highpass-width", lame_set_highpasswidth, value, saturate<int>(value));
}

int take_band_tuning(parse_state& state, int shift)
{
    // Six bits in two's complement hold -32 to 31, that is -8 to 7.75 in steps of a quarter. For
    // -1.5 the quarters are -6, and the mask turns them into 58 before the shift.
    const int quarters = std::clamp(saturate<int>(4 * state.take_float()), -32, 31);
    add_tuning_bits(state.gfp, (quarters & 63) << shift);
    return kParsed;
}

int use_safe_joint_stereo(parse_state& state)
{
    add_tuning_bits(state.gfp, kSafeJointStereoBit);
    return kParsed;
}

int take_temporal_masking(parse_state& state)
{
    lame_set_useTemporal(state.gfp, state.take_int() != 0);
    return kParsed;
}

int take_unused_cpu_extension(parse_state& state)
{
    const std::string value = state.take_value();
    for (const auto& [name, extension] : kCpuExtensions) {
        // The names must match exactly, in lower case. An unknown one changes nothing and still
        // counts as parsed.
        if (name == value)
            lame_set_asm_optimizations(state.gfp, extension, 0);
    }
    return kParsed;
}

int take_preset(parse_state& state)
{
    bool fast = false;
    bool cbr = false;
    std::string name = state.take_value();
    // The modifiers may come in either order before the name. For "fast cbr 192" both flags are
    // set and "192" is left as the name of the preset.
    for (; name == "fast" || name == "cbr"; name = state.take_value())
        (name == "fast" ? fast : cbr) = true;
    return apply_preset(name, state.gfp, fast, cbr, state.program);
}

int use_deprecated_preset(parse_state& state, const char* name)
{
    error_text("Warning: --%s is deprecated, use --preset %s instead!", name, name);
    return apply_preset(name, state.gfp, false, false, state.program);
}

} // namespace mp3dec
