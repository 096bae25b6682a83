/*
 * Turns a mono or stereo WAV file, 8-bit, 16-bit or companded, into a 16-bit mono one at the
 * wanted rate. CheckConvertible has to accept the layout before ConvertWav runs, which divides by
 * the frame size and uses the codec without asking again. Each chunk is decoded, mixed, widened
 * and resampled as far as its format needs it, then appended to the target. The header is written
 * first to take up its place, and again by Finish once the data size is known.
 */
#include "audio/WavConverter.h"

#include "audio/CodecLibrary.h"
#include "audio/PcmConvert.h"
#include "util/Resampler.h"

#include <mmreg.h>

namespace {

constexpr long kMaxRate = INT32_MAX / sizeof(short); // the byte rate has to fit a header too

/// From the channels and the width, since writers get the block align wrong.
long FrameBytes(const WAVEFORMATEX& format)
{
    // 16-bit stereo gives 4. No channels or no width gives 0, which must be ruled out before
    // dividing by it.
    return format.nChannels * format.wBitsPerSample / 8;
}

// The resampler's state and the byte count run on from chunk to chunk, so one object serves one
// file, with its chunks in order.
class CWavConverter {
public:
    CWavConverter(const WAVEFORMATEX& format, long rate, COutputFile& target)
        : m_format(format), m_rate(rate), m_target(target)
    {
        // One channel suffices, because the mix to mono comes before resampling.
        if (std::cmp_not_equal(format.nSamplesPerSec, rate))
            m_resampler.emplace(format.nSamplesPerSec, rate, SRC_LINEAR, 1);
    }

    long WriteHeader() { return m_target.WriteWavHeader(PcmFormat(m_rate, 16), m_nDataBytes); }

    /// Works in `chunk`, which holds whole frames.
    long Convert(std::span<std::uint8_t> chunk)
    {
        void* data = chunk.data();
        long bytes = chunk.size();
        long bits = m_format.wBitsPerSample;
        const long frames = bytes / FrameBytes(m_format);
        // One 16-bit sample for each byte, which is enough for stereo codes before they are mixed.
        if (bits == 8)
            m_wide.resize(chunk.size());

        // Decoding comes before the mix, since companded codes are not linear and their average is
        // not that of the sounds.
        if (IsCompanded(m_format)) {
            if (const long result = Decode(chunk); result != kOk)
                return result;
            data = m_wide.data();
            bytes *= sizeof(short);
            bits = 16;
        }
        // Mixes in place and turns `bytes` into a sample count; from here on `frames` is what
        // counts.
        if (m_format.nChannels == 2)
            StereoToMono(data, data, bytes, bits);
        // Decoded samples have 16 bits by now and skip this. 8-bit PCM was mixed within the chunk,
        // so its mono samples lie at the chunk's start.
        if (bits == 8) {
            Convert8To16(chunk.data(), frames, m_wide.data());
            data = m_wide.data();
        }
        const std::span samples(static_cast<const short*>(data), frames);
        return m_resampler ? Resample(samples, false) : Write(samples);
    }

    long Finish()
    {
        // An empty last call brings out what the resampler still holds.
        long result = m_resampler ? Resample({}, true) : kOk;
        if (result == kOk && m_resampler) {
            constexpr short kSilence[kSilentTailSamples] = {};
            // At most 20 bytes: with 100 bytes of data the silence starts 80 bytes into them, and
            // data shorter than 20 bytes is silenced whole.
            const long bytes = std::min<long>(m_nDataBytes, sizeof kSilence);
            result = m_target.Overwrite(sizeof(WavHeader) + m_nDataBytes - bytes, kSilence, bytes);
        }
        return result == kOk ? WriteHeader() : result;
    }

private:
    long Decode(std::span<const std::uint8_t> codes)
    {
        const auto decode = m_format.wFormatTag == WAVE_FORMAT_ALAW ? &IPelmoxa::PelmoxaDecodeALaw
                                                                    : &IPelmoxa::PelmoxaDecodeMuLaw;
        long capacity = m_wide.size() * sizeof(short);
        return (g_pCodecLibrary->Codec()->*decode)(codes.data(), codes.size(),
                                                   reinterpret_cast<std::uint8_t*>(m_wide.data()), &capacity);
    }

    long Resample(std::span<const short> samples, bool last)
    {
        long result = kOk;
        // The callback cannot stop the resampler, so after a failed write the remaining pieces are
        // discarded and the first error is kept.
        const auto flush = [&] {
            if (result == kOk)
                result = Write(m_resampled);
            m_resampled.clear();
        };
        const auto store = [&](std::span<float> piece) {
            m_resampled.resize(m_resampled.size() + piece.size());
            std::ranges::transform(piece, m_resampled.end() - piece.size(), FloatToShort);
            // A very low rate makes a chunk hundreds of times longer.
            if (m_resampled.size() * sizeof(short) >= kChunkBytes)
                flush();
        };
        if (m_resampler->Process(samples, last, store) != 0)
            return kFailed;
        // Writes the rest, so that nothing is carried over to the next chunk in this vector.
        flush();
        return result;
    }

    long Write(std::span<const short> samples)
    {
        m_nDataBytes += samples.size_bytes();
        return m_target.Write(samples.data(), samples.size_bytes());
    }

    const WAVEFORMATEX m_format;
    const long m_rate;
    COutputFile& m_target;
    std::optional<CResampler> m_resampler;
    std::vector<short> m_wide;
    std::vector<short> m_resampled;
    std::uint32_t m_nDataBytes = 0;
};

} // namespace

long CheckConvertible(const riff_wave_layout& layout, long rate)
{
    const WAVEFORMATEX& format = layout.format;
    if (format.nChannels > 2)
        return kTooManyChannels;

    const bool knownEncoding = format.wFormatTag == WAVE_FORMAT_PCM
                                   ? format.wBitsPerSample == 8 || format.wBitsPerSample == 16
                                   : IsCompanded(format);
    // The 64-bit parameter keeps a huge unsigned rate from the file positive, so that the upper
    // limit catches it.
    const auto usable = [](std::int64_t hertz) { return hertz > 0 && hertz <= kMaxRate; };
    // A file without a format chunk fails here too, as its zero tag is no known encoding. Past
    // this point the frame size is at least 1.
    if (!knownEncoding || format.nChannels == 0 || layout.data_offset == 0 ||
        !usable(format.nSamplesPerSec) || !usable(rate))
        return kFailed;

    const std::int64_t frames = layout.data_bytes / FrameBytes(format);
    // In floating point, because the product may exceed 64 bits. A million frames from 8000 to
    // 16000 Hz make 4,000,000 bytes.
    if (static_cast<double>(frames) * rate / format.nSamplesPerSec * sizeof(short) > kMaxDataBytes)
        return kFailed;
    // The codec is asked for last, and for companded input alone, so PCM converts without one.
    return IsCompanded(format) && !g_pCodecLibrary->Codec() ? kNoCodec : kOk;
}

long ConvertWav(CInputFile& source, long rate, COutputFile& target)
{
    // The source must have been recognised as a WAV file, as the layout is used without a test.
    const riff_wave_layout& layout = *source.Layout();
    CWavConverter converter(layout.format, rate, target);
    long result = converter.WriteHeader();
    if (result == kOk) {
        // Drops a partial frame at the end: 1003 bytes of 16-bit stereo are read as 1000.
        result = source.ReadData(layout.data_bytes - layout.data_bytes % FrameBytes(layout.format),
                                 [&](std::span<std::uint8_t> chunk) { return converter.Convert(chunk); });
    }
    return result == kOk ? converter.Finish() : result;
}
