// The progress lines of a decode and of an encode.
#pragma once

#include "audio/mp3dec/Histogram.h"
#include "audio/mp3dec/Options.h"

namespace mp3dec {

/// What one clock says about an encode, in seconds.
struct time_estimate {
    double last_reading = 0;
    double elapsed = 0;
    double total = 0;
    double speed = 0; // seconds of sound for each second taken
};

struct progress_state {
    time_estimate cpu;
    time_estimate real;
    bool header_shown = false;
    double last_update = 0;
    int shown_mode_extension = 0;
    histogram_state histogram;
};

void print_decode_progress(progress_state& progress, const mp3data_struct& info);
void finish_decode_progress();

void update_encode_progress(progress_state& progress, lame_t gfp, const front_end_options& options);
void finish_encode_progress(progress_state& progress, lame_t gfp, const front_end_options& options);
void print_time_status(progress_state& progress, lame_t gfp);

/// Sets the total and the speed from the elapsed time; both are 0 until a frame is done and time has passed.
void estimate_time(time_estimate& time, int frames_done, int total_frames, int frame_size, int sample_rate);
/// Eight characters and the separator.
std::string format_time_text(unsigned long seconds, char separator);

} // namespace mp3dec
