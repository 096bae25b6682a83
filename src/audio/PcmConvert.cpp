/*
 * Mixes, widens, resamples and scales PCM samples in buffers that the caller owns and sizes, and
 * fills them with silence. No state is kept between calls. ResampleWave receives its floats in
 * pieces through a callback, and both it and ConvertFloatToShort go through FloatToShort and end
 * with SilenceTail.
 */
#include "audio/PcmConvert.h"

#include "log/Log.h"
#include "util/AudioLevel.h"
#include "util/Resampler.h"
#include "util/ResultCodes.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

namespace {

template <class Sample>
long MixPairs(const void* src, void* dst, long bytes)
{
    const auto* pairs = static_cast<const Sample*>(src);
    auto* mono = static_cast<Sample*>(dst);
    // A negative size counts as 0, and a partial pair at the end is dropped: 7 bytes of 16-bit
    // stereo are 1 frame.
    const long frames = std::max(bytes, 0L) / (2 * sizeof(Sample));
    // Mixing in place works because slot i is written after pairs 2i and 2i+1 are read, and no
    // later pair lies before them.
    for (long i = 0; i < frames; ++i)
        mono[i] = static_cast<Sample>((pairs[2 * i] + pairs[2 * i + 1]) / 2);
    return frames;
}

void SilenceTail(short* samples, long length)
{
    // Never starts below 0: a length of 25 clears samples 15 to 24, one of 4 clears all four.
    for (long i = std::max(length, kSilentTailSamples) - kSilentTailSamples; i < length; ++i)
        samples[i] = 0;
}

} // namespace

long CreateSilence(void* pBuff, long lBuffSize, long lSampleWidth)
{
    LOG_DEBUG("::CreateSilence(pBuff:0X%x, lBuffSize:%ld, lSampleWidth:%ld) | ", log_address(pBuff),
              lBuffSize, lSampleWidth);
    if (lBuffSize > 0 && lSampleWidth == 8)
        std::memset(pBuff, 128, lBuffSize);
    else if (lBuffSize > 0 && lSampleWidth == 16)
        std::memset(pBuff, 0, lBuffSize / 2 * 2);
    return kOk;
}

long StereoToMono(const void* src, void* dst, long& count, long bits)
{
    if (bits != 8 && bits != 16)
        return kFailed;
    count = bits == 8 ? MixPairs<std::uint8_t>(src, dst, count) : MixPairs<short>(src, dst, count);
    return kOk;
}

long Convert8To16(const std::uint8_t* src, long count, short* dst)
{
    ConvertUnsigned8To16(src, count, dst);
    return kOk;
}

// Piece by piece, because floating-point copies of an hour of sound do not fit a 32-bit host.
long ResampleWave(const PcmBufferDesc& input, PcmBufferDesc& output, int converter, int channels)
{
    long made = 0;
    const auto store = [&](std::span<float> piece) {
        // `output.count` is still the capacity here. Once it is used up, further pieces are
        // dropped without an error.
        const long count = std::min<long>(piece.size(), output.count - made);
        for (long i = 0; i < count; ++i)
            output.data[made++] = FloatToShort(piece[i]);
    };
    CResampler resampler(input.rate, output.rate, converter, channels);
    if (const int error =
            resampler.Process({input.data, input.data + std::max(input.count, 0L)}, true, store))
        return error;
    output.count = made;
    SilenceTail(output.data, made);
    return kOk;
}

short FloatToShort(float& sample)
{
    if (std::abs(sample) > 10000.0f)
        sample = 0;
    // Must precede the conversion: 1.0 scaled by 2^31 no longer fits an int and would come out as
    // -32768. A sample of 0.5 becomes 16384.
    if (sample >= 1.0f)
        return INT16_MAX;
    // This conversion rounds to nearest, and gives the lowest integer for all that lies below it.
    return static_cast<short>(_mm_cvtss_si32(_mm_set_ss(sample * 0x1p31f)) >> 16);
}

void ConvertFloatToShort(float* input, short* output, long length)
{
    for (long i = 0; i + kSilentTailSamples < length; ++i)
        output[i] = FloatToShort(input[i]);
    SilenceTail(output, length);
}
