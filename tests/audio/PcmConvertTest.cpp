/*
 * Compares the PCM helpers with results worked out by hand or, for resampling, with libsamplerate
 * converting the same sound in one call. Counts need care: StereoToMono takes bytes and returns
 * samples in the same variable, and ResampleWave takes the output's capacity in `count` and
 * replaces it with the number of samples made.
 */
#include "audio/PcmConvert.h"

#include "support/GuardedBuffer.h"
#include "support/Signals.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>
#include <samplerate.h>

namespace {

TEST(PcmConvert, MixesInPlaceAndMakesSilenceByWidth)
{
    Samples wide{1000, -1000, -3, -4, 32767, 32767, 9};
    long count = 14;
    EXPECT_EQ(StereoToMono(wide.data(), wide.data(), count, 24), kFailed);
    // 14 bytes are three whole pairs, and the lone 9 is ignored. -3 and -4 add up to -7, halved
    // towards zero to -3; the sum of two 32767 needs more than 16 bits.
    EXPECT_EQ(StereoToMono(wide.data(), wide.data(), count, 16), kOk);
    EXPECT_EQ(Slice(wide, 0, count), (Samples{0, -3, 32767}));

    Bytes narrow{100, 200, 1, 1, 1};
    count = 2;
    EXPECT_EQ(StereoToMono(narrow.data(), narrow.data(), count, 8), kOk);
    EXPECT_EQ(narrow[0], 150);

    CreateSilence(narrow.data(), 4, 8);
    // The length is in bytes and only whole 16-bit samples are cleared, so the third byte keeps
    // its 128. A width of 24 and a negative length change nothing.
    CreateSilence(narrow.data(), 3, 16);
    CreateSilence(narrow.data(), 5, 24);
    CreateSilence(narrow.data(), -2, 16);
    EXPECT_EQ(narrow, (Bytes{0, 0, 128, 128, 1}));
}

TEST(PcmConvert, FloatsAreScaledClippedAndEndInTenZeros)
{
    std::vector<float> input{0.5f, -0.5f, 1, 5000, -1, -5000, 20000, -1e-6f};
    input.resize(18, 0.5f);
    Samples output(18, 7);
    // Values are scaled by 32768 and rounded down, so -1e-6 becomes -1. While 5000 is clipped,
    // 20000 becomes 0, in the input as well.
    ConvertFloatToShort(input.data(), output.data(), 18);
    EXPECT_EQ(output, Join({{16384, -16384, 32767, 32767, -32768, -32768, 0, -1}, Samples(10)}));
    EXPECT_EQ(input[6], 0);

    // With fewer than ten samples the whole output becomes zero, and the sample behind it is not
    // touched.
    ConvertFloatToShort(input.data(), output.data(), 3);
    EXPECT_EQ(Slice(output, 0, 4), (Samples{0, 0, 0, 32767}));
}

Samples ResampledAtOnce(const Samples& samples, double ratio, long capacity)
{
    std::vector<float> in(samples.size());
    std::vector<float> out(capacity);
    src_short_to_float_array(samples.data(), in.data(), in.size());
    SRC_DATA data{in.data(), out.data(), std::ssize(in), capacity, 0, 0, 1, ratio};
    EXPECT_EQ(src_simple(&data, SRC_LINEAR, 1), 0);
    Samples result(data.output_frames_gen);
    ConvertFloatToShort(out.data(), result.data(), result.size());
    return result;
}

TEST(PcmConvert, ResamplingInPiecesEqualsResamplingAtOnce)
{
    const struct {
        long rate, count, capacity;
    } cases[] = {{8000, 4097, 20000},   {8000, 9000, 5000},  {11025, 8193, 20000},
                 {44100, 20000, 20000}, {48000, 8194, 9000}, {22050, 12289, 9000},
                 {100, 90, 20000},      {8000, 0, 10},       {400, 4097, 170000}};
    // 4097, 8193 and 12289 are one more than multiples of 4096. 9000 samples at 8000 Hz would give
    // 18000, so there the capacity of 5000 cuts the output short.
    for (const auto& [rate, count, capacity] : cases) {
        Samples sound = Noise(count);
        const GuardedBuffer target(capacity * sizeof(short));
        PcmBufferDesc output{target.data<short>(), capacity, 16000};
        ASSERT_EQ(ResampleWave({sound.data(), count, rate}, output, SRC_LINEAR, 1), kOk);

        const Samples expected = ResampledAtOnce(sound, 16000.0 / rate, capacity);
        ASSERT_EQ(output.count, std::ssize(expected)) << rate;
        for (long i = 0; i < output.count; ++i)
            ASSERT_NEAR(output.data[i], expected[i], 1) << rate << " Hz, sample " << i;
    }
}

TEST(PcmConvert, ResamplingRefusesImpossibleRatesAndConverters)
{
    Samples sound(100);
    Samples made(100);
    // From 1 to 16000 Hz is a ratio of 16000, far above the 256 that libsamplerate allows;
    // converter 9 does not exist.
    const int cases[][4] = {
        {0, 16000, 4, 1}, {0, 0, 4, 1}, {1, 16000, 4, 1}, {8000, 16000, 9, 1}, {8000, 16000, 4, 0}};
    for (const auto& [from, to, converter, channels] : cases) {
        PcmBufferDesc output{made.data(), 100, to};
        EXPECT_NE(ResampleWave({sound.data(), 100, from}, output, converter, channels), kOk);
        EXPECT_EQ(output.count, 100);
    }
}

} // namespace
