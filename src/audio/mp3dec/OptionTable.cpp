/*
 * Maps each option's name, without its dashes, to a plain function that acts on a parse_state.
 * Many entries are built from small templates whose arguments name the member or library setter to
 * change and often the value too, so an entry carries no data of its own. A lookup only returns
 * the function. The caller runs it, and the function pulls its own value out of the state when it
 * needs one; a result other than kParsed ends the parse.
 */
#include "audio/mp3dec/OptionTable.h"

#include "audio/mp3dec/EncoderOptions.h"
#include "audio/mp3dec/HelpTexts.h"
#include "audio/mp3dec/TagOptions.h"
#include "util/Numbers.h"

#include <type_traits>

namespace mp3dec {
namespace {

using opt = front_end_options;

/// Stores `value` in a member of the options or of the parse, or hands it to a setter of the library.
template <class Target, class Value>
void assign(parse_state& state, Target target, Value value)
{
    // The branch is picked while compiling, from the type of `target` alone. A pointer to a member
    // can be invoked with a parse_state only when it belongs to that struct, which tells `nogap`
    // from `input_bits`; what is left must be a member of front_end_options.
    if constexpr (!std::is_member_pointer_v<Target>)
        target(state.gfp, value);
    else if constexpr (std::is_invocable_v<Target, parse_state&>)
        state.*target = value;
    else
        state.options.*target = value;
}

// Each pair of arguments makes a separate function with the signature of option_handler. The
// result is kParsed whatever a library setter returns.
template <auto target, auto value>
int set(parse_state& state)
{
    assign(state, target, value);
    return kParsed;
}

// Text that is no number is stored as 0, so `--bitwidth abc` sets input_bits to 0.
template <auto target>
int take_int(parse_state& state)
{
    assign(state, target, state.take_int());
    return kParsed;
}

template <auto target>
int take_float(parse_state& state)
{
    assign(state, target, state.take_float());
    return kParsed;
}

template <auto function>
int call(parse_state& state)
{
    function(state.gfp);
    return kParsed;
}

// Binds a second argument for handlers that several options share, since a handler is not told
// which name led to it: `-d` and `-k` both reach warn_obsolete() and differ only in the letter.
template <auto handler, auto argument>
int with(parse_state& state)
{
    return handler(state, argument);
}

template <option_handler... handlers>
int all(parse_state& state)
{
    // The fold runs the handlers from left to right and stops at the first nonzero result. That
    // result becomes kBadOptions, so a show<> in the list would lose its kNothingToDo.
    return (... || handlers(state)) ? kBadOptions : kParsed;
}

// The result is nonzero by default, which ends the parse once the text is printed: arguments after
// `--version` are not read.
template <auto print, int result = kNothingToDo>
int show(parse_state&)
{
    print();
    return result;
}

int ignore(parse_state&)
{
    return kParsed;
}

// The value has to be taken although nothing uses it; otherwise the 3 of `-X 3` would be read next
// as a path.
int ignore_value(parse_state& state)
{
    state.take_value();
    return kParsed;
}

int ignore_number(parse_state& state)
{
    // Takes the next argument only if it is a number, so in `--priority in.wav` the name stays
    // unread and becomes a path. A long option runs with no letters left over, so the argument
    // tested here is the one that take_value() returns.
    return !state.unread.empty() && scan_int(state.unread.front()) ? ignore_value(state) : kParsed;
}

int warn_obsolete(parse_state&, char letter)
{
    error_text("WARNING: -%c is obsolete.\n", letter);
    return kParsed;
}

// Fills the same slot as a second path would. Without nogap inputs, `--nogapout out a.wav b.wav`
// therefore makes b.wav an excess argument.
int take_nogap_folder(parse_state& state)
{
    state.paths.output = state.take_value();
    return kParsed;
}

// The whole text after the two dashes is compared, so a value must be the next argument and
// `--abr=128` matches nothing. The entries for phone and voice are lambdas without captures, which
// convert to option_handler; a string literal cannot be a template argument.
constexpr std::pair<std::string_view, option_handler> kLongOptions[] = {
    // Decoding and input
    {"decode", set<lame_set_decode_only, 1>},
    {"decode-mp3delay", all<take_int<&opt::decode_delay>, set<&opt::decode_delay_given, true>>},
    {"flush", set<&opt::flush_each_write, true>},
    {"mp1input", set<&opt::input_kind, audio_kind::layer1>},
    {"mp2input", set<&opt::input_kind, audio_kind::layer2>},
    {"mp3input", set<&opt::input_kind, audio_kind::layer3>},
    {"ogginput", show<refuse_ogg, kBadOptions>},
    {"bitwidth", take_int<&opt::input_bits>},
    {"signed", set<&opt::input_signed, true>},
    {"unsigned", set<&opt::input_signed, false>},
    {"little-endian", set<&opt::input_big_endian, false>},
    {"big-endian", set<&opt::input_big_endian, true>},
    {"nogap", set<&parse_state::nogap, true>},
    {"nogapout", take_nogap_folder},
    {"nogaptags", set<&parse_state::nogap_tags, true>},

    // Bit rate
    {"vbr-old", set<lame_set_VBR, vbr_rh>},
    {"vbr-new", set<lame_set_VBR, vbr_mtrh>},
    {"vbr-mtrh", set<lame_set_VBR, vbr_mtrh>},
    {"cbr", set<lame_set_VBR, vbr_off>},
    {"abr", take_average_bitrate},
    {"comp", take_compression_ratio},
    {"freeformat", set<lame_set_free_format, 1>},
    {"nores", set<lame_set_disable_reservoir, 1>},
    {"strictly-enforce-ISO", set<lame_set_strict_ISO, 1>},
    {"preset", take_preset},
    {"alt-preset", take_preset},
    {"r3mix", set<lame_set_preset, R3MIX>},
    {"phone", [](parse_state& state) { return use_deprecated_preset(state, "phone"); }},
    {"voice", [](parse_state& state) { return use_deprecated_preset(state, "voice"); }},

    // Level and filters
    {"resample", take_output_rate},
    {"scale", take_float<lame_set_scale>},
    {"scale-l", take_float<lame_set_scale_left>},
    {"scale-r", take_float<lame_set_scale_right>},
    {"replaygain-fast", set<lame_set_findReplayGain, 1>},
    {"replaygain-accurate", all<set<lame_set_findReplayGain, 1>, set<lame_set_decode_on_the_fly, 1>>},
    {"noreplaygain", all<set<lame_set_findReplayGain, 0>, set<&parse_state::no_replay_gain, true>>},
    {"clipdetect", all<set<&opt::report_clipping, true>, set<lame_set_decode_on_the_fly, 1>>},
    {"lowpass", take_lowpass},
    {"lowpass-width", take_lowpass_width},
    {"highpass", take_highpass},
    {"highpass-width", take_highpass_width},

    // Psychoacoustics
    {"notemp", set<lame_set_useTemporal, 0>},
    {"temporal-masking", take_temporal_masking},
    {"interch", take_float<lame_set_interChRatio>},
    {"athaa-sensitivity", take_float<lame_set_athaa_sensitivity>},
    {"nspsytune", ignore},
    {"nspsytune2", ignore},
    {"nssafejoint", use_safe_joint_stereo},
    {"nsmsfix", take_float<lame_set_msfix>},
    {"ns-bass", with<take_band_tuning, 2>},
    {"ns-alto", with<take_band_tuning, 8>},
    {"ns-treble", with<take_band_tuning, 14>},
    {"ns-sfb21", with<take_band_tuning, 20>},

    // Tags
    {"tt", with<take_tag_field, 't'>},
    {"ta", with<take_tag_field, 'a'>},
    {"tl", with<take_tag_field, 'l'>},
    {"ty", with<take_tag_field, 'y'>},
    {"tc", with<take_tag_field, 'c'>},
    {"tn", with<take_tag_field, 'n'>},
    {"tg", with<take_tag_field, 'g'>},
    {"tv", with<take_tag_field, 'v'>},
    {"ti", take_album_art},
    {"ignore-tag-errors", set<&opt::ignore_tag_errors, true>},
    {"add-id3v2", call<id3tag_add_v2>},
    {"id3v1-only", use_id3v1_only},
    {"id3v2-only", use_id3v2_only},
    {"space-id3v1", call<id3tag_space_v1>},
    {"pad-id3v2", call<id3tag_pad_v2>},
    {"pad-id3v2-size", take_tag_padding},
    {"genre-list", list_genres},

    // The run itself
    {"noasm", take_unused_cpu_extension},
    {"priority", ignore_number},
    {"quiet", set<&opt::quiet_level, 10>},
    {"silent", set<&opt::quiet_level, 10>},
    {"brief", set<&opt::quiet_level, -5>},
    {"verbose", set<&opt::quiet_level, -10>},
    {"nohist", set<&opt::show_histogram, false>},
    {"disptime", take_float<&opt::progress_interval>},
    {"version", show<print_version>},
    {"license", show<print_licence>},
    {"help", show<print_help>},
    {"usage", show<print_help>},
    {"longhelp", show<print_long_help>},
    {"?", show<print_long_help>},
};

// A handler that takes a value uses up the rest of its group: in `-hB128` the value of B is 128,
// in `-hB 128` it is the next argument. `-?` ends the parse with kBadOptions, while `--?` gives
// kNothingToDo.
constexpr std::pair<char, option_handler> kShortOptions[] = {
    {'?', show<print_long_help, kBadOptions>},
    {'B', take_int<lame_set_VBR_max_bitrate_kbps>},
    {'F', set<lame_set_VBR_hard_min, 1>},
    {'S', set<&opt::quiet_level, 10>},
    {'T',
     all<set<lame_set_bWriteVbrTag, 1>, set<&parse_state::nogap_tags, true>, set<&opt::raw_output, false>>},
    {'V', take_vbr_quality},
    {'X', ignore_value},
    {'Y', set<lame_set_experimentalY, 1>},
    {'Z', ignore_value},
    {'a', all<set<lame_set_mode, MONO>, set<&parse_state::mono_convert, true>>},
    {'b', take_bitrate},
    {'c', set<lame_set_copyright, 1>},
    {'d', with<warn_obsolete, 'd'>},
    {'e', take_emphasis},
    {'f', set<lame_set_quality, 7>},
    {'h', set<lame_set_quality, 2>},
    {'k', with<warn_obsolete, 'k'>},
    {'m', take_mode},
    {'o', set<lame_set_original, 0>},
    {'p', set<lame_set_error_protection, 1>},
    {'q', take_quality},
    {'r', set<&opt::input_kind, audio_kind::raw>},
    {'s', take_input_rate},
    {'t', all<set<lame_set_bWriteVbrTag, 0>, set<&opt::raw_output, true>>},
    {'v', turn_vbr_on},
    {'x', set<&opt::swap_input_bytes, true>},
};

} // namespace

option_handler find_long_option(std::string_view name)
{
    for (const auto& [option, handler] : kLongOptions) {
        // Long names match in any mix of upper and lower case.
        if (text_compare_nocase(option, name) == 0)
            return handler;
    }
    return nullptr;
}

option_handler find_short_option(char letter)
{
    for (const auto& [option, handler] : kShortOptions) {
        // Case counts here, as `-v` and `-V` have different handlers.
        if (option == letter)
            return handler;
    }
    return nullptr;
}

} // namespace mp3dec
