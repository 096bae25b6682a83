// The state of one run of the front end, and the steps that work on it.
#pragma once

#include "audio/mp3dec/AudioInput.h"
#include "audio/mp3dec/FrontEnd.h"
#include "audio/mp3dec/Progress.h"

namespace mp3dec {

inline constexpr int kRunCompleted = 0;
inline constexpr int kRunFailed = 1;
inline constexpr int kUnusableFiles = -1;

/// Whoever called lame_main().
struct decode_client {
    LameDecodeCallback decode_callback = nullptr;
    void* decode_user = nullptr;
    int decode_sleep_ms = 0;
    const std::atomic<int>* decode_stop_flag = nullptr;

    void send(void* data, int n) const
    {
        if (decode_callback)
            decode_callback(data, n, decode_user);
    }
};

using unique_library_context = unique_handle<lame_t, lame_close>;

struct front_end_run {
    decode_client client;
    unique_library_context context;
    front_end_options options;
    std::string in_path; // the two files being worked on
    std::string out_path;
    audio_input input;
    run_stream output; // may be null in a decode that writes nothing to it
    progress_state progress;

    lame_t gfp() const { return context.get(); }
};

bool open_decode_files(front_end_run& run, const std::string& in_path, const std::string& out_path);

/// The name of the MP3 file for one of the nogap inputs: in `folder` or, when that is empty, beside the
/// input.
std::string make_nogap_output_name(const std::string& in_path, const std::string& folder);

/// `skip`, when it is not 0, replaces the encoder delay. kRunCompleted, kRunFailed, or kUnusableFiles for an
/// MPEG input whose layer is not settled.
int decode_to_callback(front_end_run& run, int skip);

/// With `nogap` the sound goes on in another file. kRunCompleted or kRunFailed.
int encode_to_file(front_end_run& run, bool nogap);
/// Writes the tag frame at the output's position: its bytes, 0 without one, or -1.
int write_lame_tag_frame(front_end_run& run);
void init_histogram_for_file(front_end_run& run);

} // namespace mp3dec
