/*
 * Formats the messages that surround an encode, taking what it reports from the library's context
 * and the front end's options. One group describes the settings before encoding; the other gives
 * gain and clipping, which are known only once the samples have gone through. Nothing here changes
 * the encoder's settings.
 */
#include "audio/mp3dec/EncodeReport.h"

#include "audio/mp3dec/Console.h"
#include "audio/mp3dec/PortableIo.h"

#include <algorithm>
#include <cmath>

namespace mp3dec {
namespace {

constexpr const char* kModeNames[] = {"stereo", "joint stereo", "dual channel", "single channel"};
constexpr double kLargestStorableGain = 51; // decibels

const char* mode_name(lame_t gfp)
{
    // Modes beyond MONO, such as the library's NOT_SET, are cut back to MONO so that the index
    // stays inside the table.
    const int mode = std::min<int>(lame_get_mode(gfp), MONO);
    return mode == JOINT_STEREO && lame_get_force_ms(gfp) ? "forced mid/side" : kModeNames[mode];
}

void print_bitrate_info(lame_t gfp)
{
    const double ratio = lame_get_compression_ratio(gfp);
    const int quality = lame_get_quality(gfp);
    switch (lame_get_VBR(gfp)) {
    case vbr_off:
        console_text("(%gx) %3d kbps qval=%i\n", ratio, lame_get_brate(gfp), quality);
        break;
    case vbr_abr:
        console_text("(%gx) average %d kbps qval=%i\n", ratio, lame_get_VBR_mean_bitrate_kbps(gfp), quality);
        break;
    case vbr_rh:
        console_text("VBR(q=%g) qval=%i\n", lame_get_VBR_quality(gfp), quality);
        break;
    default:
        console_text("VBR(q=%g)\n", lame_get_VBR_quality(gfp));
    }
}

void print_clipping_advice(lame_t gfp)
{
    // The library counts in tenths of a decibel, and a positive value means clipping: 25 asks for
    // 2.5 dB less, while -12 reports a peak 1.2 dB below full scale.
    const double excess = lame_get_noclipGainChange(gfp) / 10.0;
    if (excess <= 0) {
        report_text("The sound does not clip; its peak is %.1f dB below full scale.\n", -excess);
        return;
    }
    report_text("The sound clips; lower it by %.1f dB.\n", excess);
    // The library gives a scale of 0 or less when it has none to recommend, and then no option is
    // suggested.
    if (const double scale = lame_get_noclipScale(gfp); scale > 0)
        report_text("--scale %.2f does that.\n", scale);
}

} // namespace

void print_encoding_info(lame_t gfp, const front_end_options& options, const std::string& in_path,
                         const std::string& out_path)
{
    console_text("Encoding %s%s to %s\n", in_path == kStandardStream ? "<stdin>" : in_path.c_str(),
                 in_path.size() + out_path.size() > 60 ? "\n" : "",
                 out_path == kStandardStream ? "<stdout>" : out_path.c_str());
    const int rate = lame_get_out_samplerate(gfp);
    console_text("Encoding as %g kHz ", rate / 1000.0);
    // The output rate settles the MPEG version: 44100 Hz prints MPEG-1, 22050 Hz MPEG-2 and 11025
    // Hz MPEG-2.5.
    console_text("%s MPEG-%u%s Layer III ", mode_name(gfp), rate >= 32000 ? 1u : 2u,
                 rate < 16000 ? ".5" : "");
    print_bitrate_info(gfp);
    if (options.quiet_level < -9)
        lame_print_internals(gfp);
}

void print_lame_tag_note(lame_t gfp)
{
    if (lame_get_bWriteVbrTag(gfp))
        console_text("The LAME-tag frame is up to date.\n");
}

void print_gain_report(lame_t gfp, const front_end_options& options)
{
    if (lame_get_findReplayGain(gfp)) {
        // This gain is in tenths as well, so -64 prints as -6.4 dB. The test below takes the
        // absolute value, since a cut can exceed the limit just as a boost can.
        const double gain = lame_get_RadioGain(gfp) / 10.0;
        report_text("ReplayGain: %+.1f dB\n", gain);
        if (std::abs(gain) > kLargestStorableGain)
            error_text("Warning: the tag cannot hold a gain beyond %g dB.\n", kLargestStorableGain);
    }
    // The peak is found by decoding the output while encoding, so without that there is no figure
    // to advise on.
    if (options.report_clipping && lame_get_decode_on_the_fly(gfp))
        print_clipping_advice(gfp);
}

} // namespace mp3dec
