/*
 * Makes test signals, converts them between samples, bytes and WAV files, and measures how close
 * two of them are. Samples are 16-bit, and stereo is held as alternating left and right.
 */
#include "support/Signals.h"

#include "audio/WavHeader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>

Samples Sine(int count, double hertz, int rate, int amplitude)
{
    Samples samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<short>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate));
    return samples;
}

Samples Noise(int count, unsigned seed, int amplitude)
{
    std::mt19937 random(seed);
    Samples samples(count);
    for (short& sample : samples) {
        // Magnitudes run from 1 to `amplitude`, so noise has no zero that could pass for silence.
        // The amplitude must be above 0, and the same seed gives the same samples.
        const int magnitude = 1 + random() % amplitude;
        sample = static_cast<short>(random() % 2 ? magnitude : -magnitude);
    }
    return samples;
}

Samples Slice(const Samples& samples, std::size_t begin, std::size_t end)
{
    // The end is limited first and the beginning then to it. Of 5 samples, 3 to 9 gives the last
    // two, and 7 to 9 gives none.
    end = std::min(end, samples.size());
    return {samples.begin() + std::min(begin, end), samples.begin() + end};
}

Samples Join(std::initializer_list<Samples> pieces)
{
    Samples joined;
    for (const Samples& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

Samples Interleave(const Samples& left, const Samples& right)
{
    Samples frames;
    // The left channel sets the length, so the right one must be at least as long.
    for (std::size_t i = 0; i < left.size(); ++i)
        frames.insert(frames.end(), {left[i], right[i]});
    return frames;
}

Bytes ToBytes(const Samples& samples)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(samples.data());
    return {first, first + samples.size() * sizeof(short)};
}

Samples ToSamples(std::span<const std::uint8_t> bytes)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    Samples samples(bytes.size() / sizeof(short));
    std::copy_n(bytes.data(), samples.size() * sizeof(short),
                reinterpret_cast<std::uint8_t*>(samples.data()));
    return samples;
}

Bytes WavBytes(const Samples& samples, int rate, int channels)
{
    WavHeader header = MakeWavHeader(PcmFormat(rate, 16, channels));
    header.SetDataSize(samples.size() * sizeof(short));
    // The header is viewed as samples so that it can be joined to the sound, which needs its size
    // to be even.
    const auto words = std::bit_cast<std::array<short, sizeof header / sizeof(short)>>(header);
    return ToBytes(Join({Samples(words.begin(), words.end()), samples}));
}

void WriteWav(const std::string& path, const Samples& samples, int rate, int channels)
{
    WriteBytes(path, WavBytes(samples, rate, channels));
}

Samples ReadWav(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    // Skips a header of fixed size; a shorter file gives no samples.
    return ToSamples(std::span(bytes).subspan(std::min(bytes.size(), sizeof(WavHeader))));
}

double SignalToNoise(const Samples& expected, const Samples& actual)
{
    double signal = 0;
    // Not zero, so that equal signals give a very high ratio instead of a division by zero.
    // Expected {100} and actual {90} give 10000 / 100, or 20 dB. Only the common length is
    // compared, so callers must check the sizes themselves.
    double noise = 1e-9;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        signal += std::pow(expected[i], 2);
        noise += std::pow(expected[i] - actual[i], 2);
    }
    return 10 * std::log10(signal / noise);
}
