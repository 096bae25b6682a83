/*
 * Runs a whole encode or decode from a command line, with a callback for the client. The steps
 * share one front_end_run: create the library context, parse the arguments into it, open the
 * files, fix the encoder parameters, and then do the work. A step that ends the run early answers
 * with a result, which lame_main returns at once. Gapless encoding opens its later files in the
 * work step, one after another on the same context.
 */
#include "audio/mp3dec/FrontEnd.h"

#include "audio/mp3dec/HelpTexts.h"
#include "audio/mp3dec/Run.h"
#include "util/WideText.h"

namespace mp3dec {
namespace {

constexpr int kMostArguments = 100;
constexpr std::size_t kMostNogapFiles = 2;

/// What a step answers with: the result when the run ends there, none when it goes on.
using early_result = std::optional<int>;

early_result create_context(front_end_run& run)
{
    run.context.reset(lame_init());
    if (!run.context) {
        error_text("fatal error during initialization\n");
        return kRunFailed;
    }
    // The hooks are set before any option is parsed, so that messages the library gives during
    // parsing go to them too.
    lame_set_errorf(run.gfp(), discard_library_text);
    lame_set_debugf(run.gfp(), discard_library_text);
    lame_set_msgf(run.gfp(), discard_library_text);
    return std::nullopt;
}

early_result read_arguments(front_end_run& run, int argc, const wchar_t* const* argv, run_paths& paths)
{
    // argv[0] is the program's name, so a count of 1 means no arguments. A count of 100 is still
    // accepted.
    if (argc <= 1 || argc > kMostArguments) {
        print_usage();
        return kRunFailed;
    }
    std::vector<std::string> arguments;
    for (const wchar_t* argument : std::span(argv, argc))
        arguments.push_back(wide_to_ansi(argument ? argument : L""));

    paths.nogap_capacity = kMostNogapFiles;
    // The parser can end the run without an error; kNothingToDo then counts as a completed run.
    if (const int result = parse_front_end_args(run.gfp(), arguments, run.options, paths))
        return result == kNothingToDo ? kRunCompleted : kRunFailed;
    // A negative interval means that no option set one.
    if (run.options.progress_interval < 0)
        run.options.progress_interval = kDefaultProgressInterval;
    if (run.options.quiet_level > 0)
        run.options.show_histogram = false;
    return std::nullopt;
}

bool open_nogap_files(front_end_run& run, const run_paths& paths, std::size_t index)
{
    const std::string& in_path = paths.nogap[index];
    return open_decode_files(run, in_path, make_nogap_output_name(in_path, paths.output));
}

early_result open_files_and_library(front_end_run& run, const run_paths& paths)
{
    // The files open before lame_init_params, because opening the input gives the context the
    // channels and rate on which the parameters depend. Of gapless files only the first is opened
    // here.
    if (!(paths.nogap.empty() ? open_decode_files(run, paths.input, paths.output)
                              : open_nogap_files(run, paths, 0)))
        return kUnusableFiles;

    // Left on, this would make lame_init_params put an ID3v2 tag into the stream, so it has to be
    // off before that call.
    lame_set_write_id3tag_automatic(run.gfp(), 0);
    const int result = lame_init_params(run.gfp());
    if (result >= 0)
        return std::nullopt;
    if (result == -1)
        print_bitrates();
    error_text("fatal error during initialization\n");
    return result;
}

int encode_nogap_files(front_end_run& run, const run_paths& paths)
{
    const int count = paths.nogap.size();
    for (int index = 0; index < count; ++index) {
        // The first file was opened and its bitstream started during setup. Later files only start
        // a new bitstream, so the encoder keeps its parameters and state across the join.
        if (index > 0) {
            if (!open_nogap_files(run, paths, index))
                return kUnusableFiles;
            lame_init_bitstream(run.gfp());
        }
        init_histogram_for_file(run);
        lame_set_nogap_total(run.gfp(), count);
        lame_set_nogap_currentindex(run.gfp(), index);
        // The flag is true while another file follows: two files give true, then false. The first
        // failure ends the series.
        if (const int result = encode_to_file(run, index < count - 1))
            return result;
    }
    return kRunCompleted;
}

int work(front_end_run& run, const run_paths& paths)
{
    if (lame_get_decode_only(run.gfp()))
        return decode_to_callback(run, run.options.decode_delay_given ? run.options.decode_delay : 0);
    if (!paths.nogap.empty())
        return encode_nogap_files(run, paths);
    init_histogram_for_file(run);
    return encode_to_file(run, false);
}

} // namespace
} // namespace mp3dec

int lame_main(int argc, const wchar_t* const* argv, LameDecodeCallback callback, void* user, int sleepMs,
              const std::atomic<int>* stopFlag)
{
    using namespace mp3dec;
    console_begin();
    // The guard covers each return below, and as it is declared before `run`, it acts after the
    // run has been destroyed.
    const scope_exit end_console(console_end);

    front_end_run run;
    run.client = {callback, user, sleepMs, stopFlag};
    run_paths paths;
    if (const early_result result = create_context(run))
        return *result;
    if (const early_result result = read_arguments(run, argc, argv, paths))
        return *result;
    if (const early_result result = open_files_and_library(run, paths))
        return *result;

    const int result = work(run, paths);
    // The output, the input and the context are released before the end is announced, so the
    // client hears kDecodeEnd when the run no longer holds them. The message is sent whatever
    // `work` returned, but the early returns above do not reach it.
    run.output.reset();
    close_input_file(run.input);
    run.context.reset();
    run.client.send(nullptr, kDecodeEnd);
    return result;
}
