#include "audio/mp3dec/Run.h"

#include "audio/mp3dec/Console.h"

#include <algorithm>

namespace mp3dec {
namespace {

// By how many samples the decoder's filters delay the sound.
constexpr int kLayer3Latency = 529;
constexpr int kLayer1And2Latency = 241;

constexpr std::uint32_t kLargestWavData = 0xFFFFFFD0;

/// The decoded samples that are not part of the sound: those before `start`, and the encoder's padding.
struct trim {
    std::int64_t start = 0;
    std::int64_t padding_begin = 0;
    std::int64_t padding_end = 0;
};

trim trim_layer3(const front_end_run& run, std::int64_t skip)
{
    const encoder_tag& tag = run.input.tag;
    if (skip != 0)
        return {skip + kLayer3Latency};
    // Without a tag the usual delay is assumed. It is that of the files we save, which have none.
    if (tag.delay < 0 && tag.padding < 0)
        return {lame_get_encoder_delay(run.gfp()) + kLayer3Latency};

    // Frames may follow the tag's last one, when files were joined; without a count there is no known end.
    const std::int64_t end = std::int64_t{tag.frames} * run.input.mp3_input_info.framesize;
    return {tag.delay < 0 ? 0 : tag.delay + kLayer3Latency, end - std::max(tag.padding - kLayer3Latency, 0),
            end};
}

trim settle_trim(const front_end_run& run, std::int64_t skip)
{
    if (run.input.kind == audio_kind::layer3)
        return trim_layer3(run, skip);
    return {is_mpeg(run.input.kind) ? skip + kLayer1And2Latency : 0};
}

void settle_frame_count(front_end_run& run)
{
    mp3data_struct& info = run.input.mp3_input_info;
    if (!is_mpeg(run.input.kind)) {
        info.framesize = kBlockSamples;
        info.nsamp = lame_get_num_samples(run.gfp());
    }
    info.totalframes = info.nsamp / info.framesize;
}

void write_raw_samples(const front_end_run& run, const pcm16_block& block, int begin, int end)
{
    const auto write = run.options.swap_input_bytes ? io_write_bytes_reversed : io_write_bytes;
    const int channels = lame_get_num_channels(run.gfp());
    for (int index = begin; index < end; ++index) {
        for (int channel = 0; channel < channels; ++channel)
            write(run.output.get(), &block[channel][index], sizeof(short));
    }
    if (run.options.flush_each_write)
        std::fflush(run.output.get());
}

void deliver(const front_end_run& run, pcm16_block& block, int begin, int end)
{
    if (run.options.raw_output) {
        write_raw_samples(run, block, begin, end);
        return;
    }
    const decode_client client = run.client;
    for (int index = begin; index < end; ++index)
        client.send(&block[0][index], sizeof(short));
}

/// Delivers what is sound of the `count` samples that were decoded at `position`.
void deliver_trimmed(const front_end_run& run, const trim& cut, pcm16_block& block, std::int64_t position,
                     int count)
{
    const auto in_block = [&](std::int64_t at) {
        return static_cast<int>(std::clamp<std::int64_t>(at - position, 0, count));
    };
    const int first = in_block(cut.start);
    deliver(run, block, first, in_block(cut.padding_begin));
    deliver(run, block, std::max(first, in_block(cut.padding_end)), count);
}

bool should_go_on(const decode_client& client)
{
    if (client.decode_stop_flag && *client.decode_stop_flag)
        return false;
    if (client.decode_sleep_ms > 0)
        Sleep(client.decode_sleep_ms);
    return true;
}

/// The samples per channel that were decoded.
std::int64_t decode_blocks(front_end_run& run, const trim& cut)
{
    mp3data_struct& info = run.input.mp3_input_info;
    pcm16_block block;
    std::int64_t position = 0;
    for (int count; (count = read_pcm16_block(run.gfp(), run.input, block)) > 0;) {
        info.framenum += count / info.framesize;
        if (run.options.quiet_level <= 0)
            print_decode_progress(run.progress, info);
        deliver_trimmed(run, cut, block, position, count);
        position += count;
        if (!should_go_on(run.client))
            break;
    }
    return position;
}

bool has_stream_failed(const front_end_run& run)
{
    std::FILE* const output = run.output.get();
    return std::ferror(run.input.stream.get()) ||
           (run.options.raw_output && (std::fflush(output) != 0 || std::ferror(output)));
}

} // namespace

int decode_to_callback(front_end_run& run, int skip)
{
    // Decoding never resamples, so the input's rate is the true one, whatever the encoder would choose.
    LameFormatBlock format{16, lame_get_in_samplerate(run.gfp()), lame_get_num_channels(run.gfp())};
    const int channels = format.channels;
    console_text("Decoding %s (%d Hz, %d channels) to %s\n", run.in_path.c_str(), format.sampleRate, channels,
                 run.out_path.c_str());
    run.client.send(&format, kDecodeFormat);
    if (run.input.kind == audio_kind::any_layer) {
        error_text("Internal error.  Aborting.");
        return kUnusableFiles;
    }

    settle_frame_count(run);
    const std::int64_t length = decode_blocks(run, settle_trim(run, skip));
    if (length == 0)
        error_text("WAVE file contains 0 PCM samples\n");
    else if (length > kLargestWavData / (2 * channels))
        error_text("The sound is too long for a WAVE file\n");
    finish_decode_progress();
    return has_stream_failed(run) ? kRunFailed : kRunCompleted;
}

} // namespace mp3dec
