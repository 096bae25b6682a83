/*
 * Recognises WAV or AIFF by the first four bytes and hands the rest of the header to the matching
 * reader. Both readers pass what they found through set_input_format(), which refuses impossible
 * values and tells the library the rest.
 */
#include "audio/mp3dec/PcmHeaders.h"

#include "audio/mp3dec/Console.h"

namespace mp3dec {

bool set_input_format(lame_t gfp, int channels, int sample_rate, unsigned long samples)
{
    // Zero and negative values are refused before the library is asked. If only the rate fails,
    // the channels are already set.
    if (channels < 1 || lame_set_num_channels(gfp, channels) != 0) {
        error_text("Unsupported number of channels: %u\n", channels);
        return false;
    }
    if (sample_rate < 1 || lame_set_in_samplerate(gfp, sample_rate) != 0) {
        error_text("Unsupported sample rate: %d\n", sample_rate);
        return false;
    }
    lame_set_num_samples(gfp, samples);
    return true;
}

audio_kind detect_pcm_header(lame_t gfp, std::FILE* stream, pcm_state& pcm)
{
    const int id = io_read_be32(stream);
    const bool wav = id == chunk_id("RIFF");
    if (!wav && id != chunk_id("FORM")) {
        console_text("Warning: unsupported audio format\n");
        return audio_kind::unknown;
    }

    const header_result result = wav ? read_wav_header(gfp, stream, pcm) : read_aiff_header(gfp, stream, pcm);
    // Only a corrupt header is reported here, because the readers print their own message before
    // they return unsupported.
    if (result == header_result::corrupt)
        console_text("Warning: corrupt or unsupported %s format\n", wav ? "WAVE" : "AIFF");
    if (result != header_result::accepted)
        return audio_kind::unknown;
    pcm.count_carefully = true;
    return wav ? audio_kind::wav : audio_kind::aiff;
}

} // namespace mp3dec
