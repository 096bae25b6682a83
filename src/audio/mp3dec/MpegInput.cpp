/*
 * Feeds the frames of an MPEG file to the encoder as blocks of samples. open_mp3_input() reads
 * ahead to the first frame of sound, fills in the stream's description and keeps that frame, which
 * read_mp3_frame() hands out before it asks the reader for more. read_mp3_samples() adds the check
 * that the format still matches the encoder's settings.
 */
#include "audio/mp3dec/MpegInput.h"

#include "audio/mp3dec/Console.h"
#include "log/Log.h"
#include "util/Saturate.h"

#include <algorithm>

namespace mp3dec {
namespace {

// The position is the layer number, with 0 for any; both layer_of() and open_mp3_input() depend on
// this order.
constexpr std::array kKindOfLayer{audio_kind::any_layer, audio_kind::layer1, audio_kind::layer2,
                                  audio_kind::layer3};

int layer_of(audio_kind kind)
{
    return std::ranges::find(kKindOfLayer, kind) - kKindOfLayer.begin();
}

void describe(const mpeg_frame& frame, mp3data_struct& info)
{
    const mpeg_header& header = frame.header;
    // A 417-byte frame of 1152 samples at 44100 Hz measures 127.7, which rounds to 128.
    const double measured_kbps = frame.unpadded_size() * 0.008 * header.sample_rate / header.samples();
    info.header_parsed = 1;
    info.stereo = header.channels();
    info.samplerate = header.sample_rate;
    info.bitrate = header.free_format() ? saturate<int>(measured_kbps + 0.5) : header.kbps;
    info.mode = header.mode;
    info.mode_ext = header.mode_extension;
    info.framesize = header.samples();
}

int refuse_change(const char* what)
{
    error_text("Error: %s has changed in %s - not supported\n", what, "MP3 file");
    LOG_WARN("read_mp3_samples() | the %s changes; the rest of the file is not decoded", what);
    return -1;
}

} // namespace

int open_mp3_input(audio_input& input)
{
    mpeg_state& mpeg = input.mpeg.emplace(input.stream.get(), layer_of(input.kind));
    std::optional<mpeg_frame>& frame = mpeg.first_frame;
    frame = mpeg.reader.next();
    if (frame && is_tag_frame(*frame)) {
        // The tag has to be read before next() is called again, which ends the validity of the
        // frame's bytes.
        input.tag = mpeg.decoder.read_tag(*frame);
        frame = mpeg.reader.next();
    }
    if (!frame) {
        error_text("fail to sync...\n");
        return -1;
    }
    if (frame->header.free_format())
        console_text("Input file is freeformat.\n");

    input.kind = kKindOfLayer[frame->header.layer];
    mp3data_struct& info = input.mp3_input_info = {};
    describe(*frame, info);
    info.totalframes = input.tag.frames;
    info.nsamp = info.totalframes > 0
                     ? saturate<unsigned long>(std::int64_t{info.totalframes} * info.framesize)
                     : kUnknownSampleCount;
    return 0;
}

int read_mp3_frame(audio_input& input, pcm16_block& block)
{
    if (!input.mpeg)
        return -1;
    mpeg_state& mpeg = *input.mpeg;
    const auto frame = mpeg.first_frame ? std::exchange(mpeg.first_frame, std::nullopt) : mpeg.reader.next();
    if (!frame) {
        // Later calls then return -1 at once.
        input.mpeg.reset();
        return -1;
    }
    // Leaves `totalframes` and `nsamp` as open_mp3_input() set them.
    describe(*frame, input.mp3_input_info);
    mpeg.decoder.decode(*frame, block);
    return frame->header.samples();
}

// Returns the samples per channel, 0 with a silent block at the end, or -1 when the format
// changes; by then the refused frame is already decoded into `block`.
int read_mp3_samples(lame_t gfp, audio_input& input, pcm16_block& block)
{
    const int count = read_mp3_frame(input, block);
    if (count < 0) {
        block = {};
        return 0;
    }
    if (input.mp3_input_info.stereo != lame_get_num_channels(gfp))
        return refuse_change("number of channels");
    if (input.mp3_input_info.samplerate != lame_get_in_samplerate(gfp))
        return refuse_change("sample frequency");
    return count;
}

} // namespace mp3dec
