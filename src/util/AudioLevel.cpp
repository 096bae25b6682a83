/*
 * Rates the loudness of a PCM block by the variance of its samples, on a logarithmic scale. Both
 * sample widths go through Measure, which is handed a function that fetches sample i; 8-bit
 * samples are widened there, so they share the 16-bit scale and threshold.
 */
#include "util/AudioLevel.h"

#include "log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float LevelOfVariance(float variance)
{
    // The added constant keeps the logarithm finite when the variance is 0.
    return 10 * std::log10(static_cast<float>(variance + 500000.0));
}

template <class SampleAt>
float Measure(long samples, SampleAt sampleAt, int threshold, int* count)
{
    if (samples <= 0)
        return LevelOfVariance(0);
    // The mean must be known before the second pass. Subtracting it removes a constant offset: a
    // block of nothing but 100s has variance 0. The threshold is compared with the raw sample,
    // offset included.
    float sum = 0;
    for (long i = 0; i < samples; ++i)
        sum += sampleAt(i);
    const float mean = sum / samples;

    float squares = 0;
    unsigned reached = 0;
    for (long i = 0; i < samples; ++i) {
        const int sample = sampleAt(i);
        squares += (sample - mean) * (sample - mean);
        reached += std::abs(sample) >= threshold;
    }
    // Added, not assigned, so a caller can total several blocks but has to set the start value
    // itself.
    if (count)
        *count += reached;
    return LevelOfVariance(squares / samples);
}

} // namespace

bool ConvertUnsigned8To16(const std::uint8_t* src, long count, short* dst)
{
    if (!src || !dst)
        return false;
    std::transform(src, src + std::max(count, 0L), dst, WidenSample);
    return true;
}

float CalcAudioEnergy(const void* data, long length, int bits, int threshold, int* count)
{
    // Tested before the pointer, so an empty block with null data still gets the level of silence,
    // not 0.
    if (length == 0) {
        LOG_ERROR("CalcAudioEnergy:length == 0");
        return LevelOfVariance(0);
    }
    if (!data) {
        LOG_INFO("CalcAudioEnergy 输入数据为空\n");
        return 0;
    }

    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto narrowAt = [bytes](long i) { return WidenSample(bytes[i]); };
    const auto wideAt = [bytes](long i) {
        short sample; // a host's block may start at an odd address
        std::memcpy(&sample, bytes + i * sizeof sample, sizeof sample);
        return sample;
    };
    if (bits == 8)
        return Measure(length, narrowAt, threshold, count);
    // An odd last byte is left out: 5 bytes make 2 samples.
    return bits == 16 ? Measure(length / 2, wideAt, threshold, count) : 0;
}

float CalcAudioLevel(const void* data, long length, int bits)
{
    return CalcAudioEnergy(data, length, bits, 0, nullptr);
}
