/*
 * Prints the status lines of a decode and of an encode, each drawn over the last one by a carriage
 * return. For an encode, update_encode_progress decides whether a new line is due, and
 * print_time_status then brings the CPU and real clocks up to date before it shows them. All that
 * must last between calls is kept in the caller's progress_state. Time is added up from the
 * previous reading, so skipped updates lose none of it.
 */
#include "audio/mp3dec/Progress.h"

#include "audio/mp3dec/Console.h"
#include "util/Saturate.h"

#include <algorithm>

namespace mp3dec {
namespace {

constexpr int kIntensityBit = 1;
constexpr int kMidSideBit = 2;

// Frame 0 restarts the elapsed time, so the state can serve another file. A clock that steps back
// adds nothing: readings of 10.0, 10.5, 10.2 and 10.7 add 0.5, 0 and 0.5.
void advance(time_estimate& time, double reading, lame_t gfp)
{
    const int frame = lame_get_frameNum(gfp);
    time.elapsed = frame == 0 ? 0 : time.elapsed + std::max(reading - time.last_reading, 0.0);
    time.last_reading = reading;
    estimate_time(time, frame, lame_get_totalframes(gfp), lame_get_framesize(gfp),
                  lame_get_out_samplerate(gfp));
}

void print_time(double seconds, char separator)
{
    console_text("%s", format_time_text(saturate<unsigned long>(seconds), separator).c_str());
}

void print_encode_progress(progress_state& progress, lame_t gfp, const front_end_options& options)
{
    histogram_lines_up(progress.histogram);
    print_time_status(progress, gfp);
    if (options.show_histogram)
        print_histogram(progress.histogram, gfp);
    console_flush_out();
}

bool is_update_due(const progress_state& progress, int frame, float interval)
{
    // Both branches accept frame 0, on which advance relies to restart its clocks.
    if (interval <= 0)
        return frame % 100 == 0;
    return frame == 0 || frame == 9 || real_seconds() - progress.last_update > interval;
}

} // namespace

void print_decode_progress(progress_state& progress, const mp3data_struct& info)
{
    console_text("\rFrame#%6i/%-6i %3i kbps", info.framenum, info.totalframes, info.bitrate);
    const int current = info.mode == JOINT_STEREO ? info.mode_ext : 0;
    // The extension is remembered as 0 for other modes, so a later joint stereo frame is not
    // compared with a stale value.
    const int previous = std::exchange(progress.shown_mode_extension, current);
    // A carriage return erases nothing, so blanks cover the text that a joint stereo frame may
    // have left.
    if (info.mode != JOINT_STEREO) {
        console_text("         ");
        return;
    }
    // The first choice marks a switch of mid/side coding since the frame shown before: extension 2
    // after 0 gives LMSR, and another 2 gives MS.
    const char* coding = (current ^ previous) & kMidSideBit ? "LMSR"
                         : current & kMidSideBit            ? " MS "
                                                            : "L  R";
    console_text("  %s  %c", coding, current & kIntensityBit ? 'I' : ' ');
}

void finish_decode_progress()
{
    console_text("\n");
}

void update_encode_progress(progress_state& progress, lame_t gfp, const front_end_options& options)
{
    if (options.quiet_level > 0 ||
        !is_update_due(progress, lame_get_frameNum(gfp), options.progress_interval))
        return;
    progress.last_update = real_seconds();
    print_encode_progress(progress, gfp, options);
}

void finish_encode_progress(progress_state& progress, lame_t gfp, const front_end_options& options)
{
    if (options.quiet_level > 0)
        return;
    print_encode_progress(progress, gfp, options);
    console_text("\n");
}

void print_time_status(progress_state& progress, lame_t gfp)
{
    const int frame = lame_get_frameNum(gfp);
    const int total = lame_get_totalframes(gfp);
    advance(progress.cpu, cpu_seconds(), gfp);
    advance(progress.real, real_seconds(), gfp);
    // The frame number can still be 0 on later calls, so the flag keeps the header from being
    // printed again.
    if (frame == 0 && !std::exchange(progress.header_shown, true)) {
        console_text("\r    Frame          |  CPU time/estim | REAL time/estim | play/CPU |    ETA \n"
                     "     0/       ( 0%%)|    0:00/     :  |    0:00/     :  |         x|     :  \r");
    }

    // An unknown total of 0 shows as 100 percent. Otherwise the value is rounded: 5 of 8 frames is
    // 62.5 and shows as 63.
    const int percent = frame < total ? saturate<int>(frame * 100.0 / total + 0.5) : 100;
    console_text("\r%6i/%-6i", frame, total);
    console_text(percent < 100 ? " (%2d%%)|" : "(%3.3d%%)|", percent);
    for (const time_estimate& time : {progress.cpu, progress.real}) {
        print_time(time.elapsed, '/');
        print_time(time.total, '|');
    }
    console_text(progress.cpu.speed <= 1 ? "%9.4fx|" : "%#9.5gx|", progress.cpu.speed);
    // This can be negative when more frames are done than were expected; print_time saturates it
    // before the conversion to unsigned.
    print_time(progress.real.total - progress.real.elapsed, ' ');
}

// With 500 of 1000 frames done in 2 seconds, the total is 4 seconds. At 1152 samples a frame and
// 48000 Hz the speed is 576000 / 96000 = 6. Both products are formed in double, so long files do
// not overflow an int.
void estimate_time(time_estimate& time, int frames_done, int total_frames, int frame_size, int sample_rate)
{
    const bool known = frames_done > 0 && time.elapsed > 0 && sample_rate > 0;
    time.total = known ? time.elapsed * total_frames / frames_done : 0;
    time.speed = known ? static_cast<double>(frames_done) * frame_size / (time.elapsed * sample_rate) : 0;
}

// The three layouts have equal width, which keeps the columns in place: 65 gives "    1:05", 3725
// gives " 1:02:05" and 360000 gives "   100 h".
std::string format_time_text(unsigned long seconds, char separator)
{
    const unsigned long hours = seconds / 3600;
    const unsigned minute = seconds / 60 % 60;
    const unsigned second = seconds % 60;
    char text[32];
    if (hours == 0)
        std::snprintf(text, sizeof text, "   %2u:%02u%c", minute, second, separator);
    else if (hours < 100)
        std::snprintf(text, sizeof text, "%2lu:%02u:%02u%c", hours, minute, second, separator);
    else
        std::snprintf(text, sizeof text, "%6lu h%c", hours, separator);
    return text;
}

} // namespace mp3dec
