/*
 * Opens PCM or MPEG audio, tells the encoder library its format and length, and then delivers it
 * block by block as 16-bit or 32-bit samples. Opening runs from the stream through the format to
 * the sample count, which is estimated from the file size if the headers gave none. The
 * audio_input carries the stream, the kind and the read position between calls, while channels,
 * rate and length live in the library's context. Reading relies on both, so a successful open must
 * come first.
 */
#include "audio/mp3dec/AudioInput.h"

#include "audio/mp3dec/HelpTexts.h"
#include "audio/mp3dec/MpegInput.h"
#include "audio/mp3dec/PcmHeaders.h"
#include "audio/mp3dec/PcmSamples.h"
#include "util/Saturate.h"

namespace mp3dec {
namespace {

run_stream open_stream(const std::string& path)
{
    if (path != kStandardStream)
        return run_stream(std::fopen(path.c_str(), "rb"));
    // Text mode would alter bytes of the audio on Windows, where line ends are translated.
    set_binary_mode(stdin);
    return run_stream(stdin);
}

bool read_mpeg_format(lame_t gfp, const std::string& path, audio_input& input)
{
    if (open_mp3_input(input) != 0) {
        error_text("Error reading headers in mp3 input file %s.\n", path.c_str());
        return false;
    }
    const mp3data_struct& info = input.mp3_input_info;
    return set_input_format(gfp, info.stereo, info.samplerate, info.nsamp);
}

bool read_format(lame_t gfp, const std::string& path, audio_input& input)
{
    if (is_mpeg(input.kind))
        return read_mpeg_format(gfp, path, input);
    if (input.kind == audio_kind::ogg) {
        refuse_ogg();
        return false;
    }
    // Raw input has no header to read, so the channels and rate already set in the context stay in
    // force.
    if (input.kind == audio_kind::raw)
        console_text("Assuming raw pcm input file%s", input.pcm.swap ? " : Forcing byte-swapping\n" : "\n");
    else
        input.kind = detect_pcm_header(gfp, input.stream.get(), input.pcm);
    return input.kind != audio_kind::unknown;
}

void estimate_sample_count(lame_t gfp, std::int64_t file_size, audio_input& input)
{
    // Without a known size the count stays at kUnknownSampleCount.
    if (file_size < 0)
        return;
    mp3data_struct& info = input.mp3_input_info;
    if (!is_mpeg(input.kind)) {
        lame_set_num_samples(gfp, saturate<unsigned long>(file_size / (2 * lame_get_num_channels(gfp))));
    } else if (info.bitrate > 0) {
        // The duration follows from the bitrate, in kilobits per second: 1000000 bytes at 128 kbps
        // last 62.5 seconds, which at 44100 Hz makes 2756250 samples.
        const double seconds = file_size * 8.0 / (info.bitrate * 1000.0);
        info.nsamp = saturate<unsigned long>(seconds * lame_get_in_samplerate(gfp));
        lame_set_num_samples(gfp, info.nsamp);
    }
}

int read_widened_mpeg_block(lame_t gfp, audio_input& input, int32_block& block)
{
    pcm16_block decoded;
    const int count = read_mp3_samples(gfp, input, decoded);
    const bool stereo = lame_get_num_channels(gfp) == 2;
    for (int index = 0; index < count; ++index) {
        // The 16 bits move to the top of the int, so full scale stays full scale: 1 becomes 65536.
        // With a count of 0 or -1 the loop does not run and the count is passed on.
        block[0][index] = decoded[0][index] << 16;
        block[1][index] = stereo ? decoded[1][index] << 16 : 0;
    }
    return count;
}

template <class Sample>
int read_pcm_block(lame_t gfp, audio_input& input, sample_block<Sample>& block)
{
    const int channels = lame_get_num_channels(gfp);
    const unsigned long total = lame_get_num_samples(gfp);
    unsigned wanted = min_unsigned(lame_get_framesize(gfp), kBlockSamples);
    // Stops at the end of the sound, so that chunks behind it are not played as samples. With a
    // total of 3000 and frames of 1152, the calls ask for 1152, 1152, 696 and then 0. A total of 0
    // sets no limit.
    if (input.pcm.count_carefully && total != 0)
        wanted = min_unsigned(wanted, total - input.pcm.samples_read);

    std::array<int, 2 * kBlockSamples> values;
    const int read = read_pcm_samples(input.stream.get(), input.pcm, {values.data(), wanted * channels});
    if (read < 0)
        return read;

    // The values use the full width of an int, and a narrower sample keeps the upper bits: the
    // shift is 0 for int and 16 for a 16-bit type.
    constexpr int kDroppedBits = 8 * (sizeof(int) - sizeof(Sample));
    // The values of both channels are interleaved, and the division drops an unpaired last one:
    // 2305 stereo values give 1152 samples per channel.
    const int count = read / channels;
    for (int index = 0; index < count; ++index) {
        block[0][index] = values[index * channels] >> kDroppedBits;
        block[1][index] = channels == 2 ? values[index * channels + 1] >> kDroppedBits : 0;
    }
    input.pcm.samples_read += count;
    return count;
}

} // namespace

bool open_input_file(lame_t gfp, const std::string& path, const front_end_options& options,
                     audio_input& input)
{
    input = {};
    input.kind = options.input_kind;
    // If the options say neither signed nor unsigned, 8-bit samples count as unsigned, but
    // unsigned_asked stays false to show that nobody demanded it.
    input.pcm = {.bits = options.input_bits,
                 .big_endian = options.input_big_endian,
                 .swap = options.swap_input_bytes,
                 .unsigned_8bit = options.input_signed != true,
                 .unsigned_asked = options.input_signed == false};
    return open_sound_file(gfp, path, input);
}

bool open_sound_file(lame_t gfp, const std::string& path, audio_input& input)
{
    // The marker is set before the headers are read. If it is still there afterwards, no header
    // gave a count and the file size has to serve, which standard input does not have.
    lame_set_num_samples(gfp, kUnknownSampleCount);
    input.stream = open_stream(path);
    if (!input.stream) {
        error_text("Could not find \"%s\".\n", path.c_str());
        return false;
    }
    if (!read_format(gfp, path, input)) {
        close_input_file(input);
        return false;
    }
    if (lame_get_num_samples(gfp) == kUnknownSampleCount && path != kStandardStream)
        estimate_sample_count(gfp, file_size_of(path), input);
    return true;
}

void close_input_file(audio_input& input)
{
    // The MPEG reader was built on the stream, so it goes before the stream is closed. Releasing
    // the stream first keeps its owner from closing it again, and a second call finds nothing to
    // do.
    input.mpeg.reset();
    if (input.stream && close_stream(input.stream.release()) != 0)
        error_text("Could not close audio input file\n");
}

int read_audio_block(lame_t gfp, audio_input& input, int32_block* wide, pcm16_block* narrow)
{
    // If both pointers are given, `wide` wins; if it is null, `narrow` must not be.
    if (is_mpeg(input.kind))
        return wide ? read_widened_mpeg_block(gfp, input, *wide) : read_mp3_samples(gfp, input, *narrow);
    return wide ? read_pcm_block(gfp, input, *wide) : read_pcm_block(gfp, input, *narrow);
}

} // namespace mp3dec
