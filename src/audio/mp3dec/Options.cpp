/*
 * Turns a list of arguments into front-end options, file paths and settings of the library. A
 * parse resets the old state, then takes arguments until none are left or one gives a nonzero
 * result, which is returned at once. Handlers pull their values from the same parse_state that the
 * loop reads, so a value is not seen again as an argument. Only after the last argument are paths,
 * input kind and library settled, in that order, because they combine options that may come in any
 * order, such as `--decode` after the input's name.
 */
#include "audio/mp3dec/Options.h"

#include "audio/mp3dec/HelpTexts.h"
#include "audio/mp3dec/OptionTable.h"
#include "audio/mp3dec/PortableIo.h"
#include "util/Numbers.h"
#include "util/Saturate.h"

#include <algorithm>

namespace mp3dec {
namespace {

// Counts the program's name as well, which leaves room for 124 arguments.
constexpr std::size_t kMostStringArguments = 125;
// In whole kilohertz these are 8, 11, 12, 16, 22, 24, 32, 44 and 48. They must all differ, as
// resample_rate_from_text() compares nothing finer.
constexpr int kMpegRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

int take_nogap_input(parse_state& state, const std::string& path)
{
    // A capacity of 0 refuses even the first such input.
    if (state.paths.nogap.size() >= state.paths.nogap_capacity) {
        error_text("Error: 'nogap option'.  Calling program does not allow nogap option, or\n"
                   "you have exceeded maximum number of input files for the nogap option\n");
        return kBadOptions;
    }
    state.paths.nogap.push_back(path);
    return kParsed;
}

int take_path(parse_state& state, const std::string& path)
{
    // The first path is the input and the second the output. A further one is excess, unless it
    // names the standard stream, which replaces the output.
    if (!state.has_input) {
        state.paths.input = path;
        state.has_input = true;
    } else if (state.paths.output.empty() || path == kStandardStream) {
        state.paths.output = path;
    } else {
        error_text("%s: excess arg %s\n", state.program, path.c_str());
        return kBadOptions;
    }
    return kParsed;
}

int take_long_option(parse_state& state, const std::string& name)
{
    if (const option_handler handler = find_long_option(name))
        return handler(state);
    error_text("%s: unrecognized option --%s\n", state.program, name.c_str());
    return kBadOptions;
}

int take_short_options(parse_state& state, std::string_view letters)
{
    for (state.letters = letters; !state.letters.empty();) {
        const char letter = state.letters.front();
        // The letter goes before its handler runs, so that take_value() finds only what follows
        // it. The letters are a view into the string held by take_argument(), which outlives this
        // loop.
        state.letters.remove_prefix(1);
        const option_handler handler = find_short_option(letter);
        if (!handler) {
            error_text("%s: unrecognized option -%c\n", state.program, letter);
            return kBadOptions;
        }
        if (const int result = handler(state))
            return result;
    }
    return kParsed;
}

int take_argument(parse_state& state)
{
    const std::string argument = state.take_value();
    // Tested before the dashes, so that this name is a path whatever it begins with.
    if (argument == kStandardStream)
        return take_path(state, argument);
    if (argument.starts_with("--"))
        return take_long_option(state, argument.substr(2));
    if (argument.starts_with('-'))
        return take_short_options(state, std::string_view(argument).substr(1));
    // `--nogap` works from where it stands: paths before it are still the input and the output.
    return state.nogap ? take_nogap_input(state, argument) : take_path(state, argument);
}

int settle_paths(parse_state& state)
{
    run_paths& paths = state.paths;
    if (!state.has_input && paths.nogap.empty())
        return kBadOptions;

    const bool from_stdin = paths.input == kStandardStream;
    if (from_stdin)
        state.options.quiet_level = std::max(state.options.quiet_level, 1);
    // The ending is added to the full name: in.wav gives in.wav.mp3, or in.mp3 gives in.mp3.wav
    // when decoding. Input from the standard stream passes its name on unchanged, so the output is
    // the standard stream too.
    if (paths.output.empty() && paths.nogap.empty())
        paths.output = paths.input + (from_stdin ? "" : lame_get_decode_only(state.gfp) ? ".wav" : ".mp3");

    // A path that was cut to fit would name another file.
    const auto too_long = [](const std::string& path) { return path.size() > kLongestPath; };
    // Comes after the output's name is made up, so that the ending counts: an input of 1022
    // characters fits, but its .mp3 output of 1026 does not.
    if (too_long(paths.input) || too_long(paths.output) || std::ranges::any_of(paths.nogap, too_long)) {
        error_text("%s: path too long\n", state.program);
        return kBadOptions;
    }
    return kParsed;
}

int settle_input_kind(parse_state& state)
{
    audio_kind& kind = state.options.input_kind;
    // A kind that was asked for wins over the extension. Of several nogap inputs the first decides
    // for all.
    if (kind == audio_kind::unknown)
        kind = kind_from_extension(state.paths.nogap.empty() ? state.paths.input : state.paths.nogap.front());
    if (kind != audio_kind::ogg)
        return kParsed;
    refuse_ogg();
    return kBadOptions;
}

int settle_library(const parse_state& state)
{
    const lame_t gfp = state.gfp;
    if (!state.no_replay_gain)
        lame_set_findReplayGain(gfp, 1);
    if (!state.paths.nogap.empty() && lame_get_bWriteVbrTag(gfp) && !state.nogap_tags) {
        console_text("Note: Disabling VBR Xing/Info tag since it interferes with --nogap\n");
        lame_set_bWriteVbrTag(gfp, 0);
    }
    // The tag at the start of the output is completed after encoding, which needs an output that
    // can go back.
    if (state.paths.output == kStandardStream)
        lame_set_bWriteVbrTag(gfp, 0);
    // `-a` mixes stereo input down to mono, so its input keeps 2 channels; mono mode without it
    // means 1. A WAV or AIFF header sets the count anew when it is read.
    lame_set_num_channels(gfp, !state.mono_convert && lame_get_mode(gfp) == MONO ? 1 : 2);

    if (lame_get_free_format(gfp) && (lame_get_brate(gfp) < 8 || lame_get_brate(gfp) > 640)) {
        error_text("For free format, specify a bitrate between 8 and 640 kbps\n");
        return kBadOptions;
    }
    return kParsed;
}

/// Starts a parse afresh. How the input is laid out, and how often to flush and report, carries over.
void reset_for_parse(front_end_options& options, run_paths& paths)
{
    // The right side is built in full before it is assigned, so the old values are still there to
    // read. Members not named return to their defaults.
    options = {.flush_each_write = options.flush_each_write,
               .progress_interval = options.progress_interval,
               .input_kind = options.input_kind,
               .swap_input_bytes = options.swap_input_bytes,
               .input_bits = options.input_bits,
               .input_signed = options.input_signed,
               .input_big_endian = options.input_big_endian};
    paths.input.clear();
    paths.output.clear();
    paths.nogap.clear();
}

} // namespace

std::string parse_state::take_value()
{
    // What is left of a group is used up whole, which also ends the loop in take_short_options().
    if (!letters.empty())
        return std::string(std::exchange(letters, {}));
    if (unread.empty())
        return {};
    // Moves the window on by one and returns the entry it began with. The test for an empty span
    // must come first, as subspan(1) is undefined there.
    return std::exchange(unread, unread.subspan(1)).front();
}

int parse_state::take_int()
{
    return scan_int(take_value()).value_or(0);
}

float parse_state::take_float()
{
    return scan_float(take_value()).value_or(0);
}

int parse_front_end_args(lame_t gfp, std::span<const std::string> arguments, front_end_options& options,
                         run_paths& paths)
{
    // Done before the count is tested, so that a call without arguments also clears the paths and
    // tags of the last parse.
    reset_for_parse(options, paths);
    id3tag_init(gfp);
    if (arguments.size() < 2)
        return kBadOptions;

    parse_state state{gfp, options, paths, arguments.front().c_str(), arguments.subspan(1)};
    while (!state.unread.empty()) {
        if (const int result = take_argument(state))
            return result;
    }
    if (settle_paths(state) != kParsed || settle_input_kind(state) != kParsed)
        return kBadOptions;
    return settle_library(state);
}

int parse_options_string(lame_t gfp, const char* text, front_end_options& options, run_paths& paths)
{
    if (!text || !*text)
        return kParsed;

    std::vector<std::string> arguments{"lhama", ""};
    for (const char letter : std::string_view(text)) {
        if (letter != ' ')
            arguments.back() += letter;
        else if (arguments.size() < kMostStringArguments)
            arguments.emplace_back();
        else
            break;
    }
    // The reset in parse_front_end_args() leaves this member alone, so the 0 holds for the whole
    // parse.
    paths.nogap_capacity = 0;
    return parse_front_end_args(gfp, arguments, options, paths);
}

int resample_rate_from_text(std::string_view text)
{
    const double value = scan_float(text).value_or(0);
    // Both 44.1 and 44100 come to 44.1 here and find 44100 by its 44. Text that is no number
    // counts as 0, which matches no rate.
    const double kilohertz = value >= 1000 ? value / 1000 : value;
    for (const int rate : kMpegRates) {
        if (rate / 1000 == saturate<int>(kilohertz))
            return rate;
    }
    error_text("Illegal resample frequency: %.3f kHz\n", kilohertz);
    return 0;
}

} // namespace mp3dec
