/*
 * Loads the codec library and compares what it makes with ffmpeg, sox and mpg123. Input goes both
 * to the codec in memory and to a file in the scratch folder, from which Decoded lets the other
 * program make its version. Decoders must match sample for sample, while MP3 and resampled sound
 * need only reach a signal-to-noise ratio. Buffers that are too small and bad arguments must give
 * the matching result code.
 */
#include "codec/Pelmoxa.h"

#include "audio/CodecLibrary.h"
#include "support/GuardedBuffer.h"
#include "support/Shell.h"
#include "support/Signals.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct Pelmoxa : testing::Test {
    // A failed ASSERT here also keeps the test body from running, so the tests can use codec
    // without checking it.
    void SetUp() override
    {
        LoadCodecLibrary(BinFolder() + "pelmoxa.dll");
        codec = g_pCodecLibrary->Codec();
        ASSERT_NE(codec, nullptr);
    }

    /// What a command that ends in its output's name makes.
    Samples Decoded(const std::string& command)
    {
        // The old output is removed first, so that a command that fails cannot pass off the
        // previous result as its own.
        EXPECT_TRUE(Shell(folder, "rm -f out.s16; " + command + " out.s16")) << command;
        return ToSamples(ReadBytes(folder / "out.s16"));
    }

    TempFolder folder;
    IPelmoxa* codec = nullptr;
};

TEST_F(Pelmoxa, DecodesEveryG711CodeAsFfmpegDoes)
{
    Bytes codes(256);
    std::iota(codes.begin(), codes.end(), 0);
    WriteBytes(folder / "in", codes);
    for (const auto& [law, decode] : {std::pair("alaw", &IPelmoxa::PelmoxaDecodeALaw),
                                      std::pair("mulaw", &IPelmoxa::PelmoxaDecodeMuLaw)}) {
        Bytes pcm(5 * 256);
        // Each code becomes one 16-bit sample, so 256 codes need 512 bytes and 511 is one too few.
        // The same variable takes the capacity in and brings the length written back, hence the
        // new value before the second call.
        long bytes = 511;
        EXPECT_EQ((codec->*decode)(codes.data(), 256, pcm.data(), &bytes), kBufferTooSmall);
        bytes = pcm.size();
        ASSERT_EQ((codec->*decode)(codes.data(), 256, pcm.data(), &bytes), kOk);
        pcm.resize(bytes);
        EXPECT_EQ(ToSamples(pcm), Decoded(std::string("ffmpeg -v error -f ") + law + " -i in -f s16le"));
    }
}

TEST_F(Pelmoxa, DecodesAdpcmAsSoxDoes)
{
    WriteWav(folder / "in.wav", Sine(4000, 300, 8000), 8000);
    ASSERT_TRUE(Shell(folder, "sox in.wav in.vox"));
    // Noise taken for codes drives the decoder into all its limits.
    Bytes codes = ToBytes(Join({ToSamples(ReadBytes(folder / "in.vox")), Noise(1000)}));
    // Replaces the file sox made, so that sox decodes the very same codes as the codec, noise
    // included.
    WriteBytes(folder / "in.vox", codes);
    const Samples expected = Decoded("sox -V1 -r 8000 in.vox");

    // Growth is the number of output bytes offered for each input byte. A byte holds two codes and
    // each becomes a 16-bit sample, so 4 is just enough and 3 is too small.
    const struct {
        long from, to, growth, result;
    } cases[] = {{21, 8, 6, kOk},          {22, 3, 4, kOk},         {22, 3, 3, kBufferTooSmall},
                 {21, 3, 6, kBadArgument}, {7, 3, 6, kBadArgument}, {22, 0, 6, kBadArgument}};
    for (const auto& [from, to, growth, result] : cases) {
        Bytes pcm(codes.size() * growth);
        const PelmoxaAudioData input{codes.data(), std::ssize(codes), from};
        PelmoxaAudioData output{pcm.data(), std::ssize(pcm), to};
        ASSERT_EQ(codec->PelmoxaConvAudioFormat(&input, &output), result) << from << " to " << to;
        // The length went in as the buffer's capacity and now tells how much of it was filled.
        pcm.resize(output.length);
        if (result == kOk) {
            EXPECT_EQ(ToSamples(pcm), expected);
        }
    }
}

TEST_F(Pelmoxa, EncodesMp3ThatOthersPlay)
{
    constexpr int kCodecDelay = 1105;
    // The first two counts are shorter than one MP3 frame, and the last spans many.
    for (const long count : {1, 100, 20000}) {
        const Samples sound = Sine(count, 440);
        // The buffer is exactly as large as PelmoxaMp3BufferSize says, so the encoder has to
        // manage with that.
        const GuardedBuffer mp3(PelmoxaMp3BufferSize(count));
        const int bytes = codec->PelmoxaEncodeMp3(sound.data(), count, mp3.data<std::uint8_t>());
        // The stream takes about a quarter byte per sample plus some overhead: 20000 samples must
        // give between 5000 and 6000 bytes.
        ASSERT_GT(bytes, count / 4);
        ASSERT_LT(bytes, count / 4 + 1000);
        WriteBytes(folder / "a.mp3", {mp3.data<std::uint8_t>(), static_cast<std::size_t>(bytes)});

        for (const char* player : {"ffmpeg -v error -i a.mp3 -f s16le", "mpg123 -q -s a.mp3 >"}) {
            // Drops the delay of encoder and decoder. The length check then shows that the last
            // samples were flushed out and not left in the encoder.
            const Samples heard = Slice(Decoded(player), kCodecDelay, kCodecDelay + count);
            ASSERT_EQ(std::ssize(heard), count) << player;
            if (count >= 100) {
                EXPECT_GT(SignalToNoise(sound, heard), 15) << player << count;
            }
        }
    }
}

TEST_F(Pelmoxa, ResamplingFillsTheWholeOutput)
{
    for (const int rate : {8000, 44100}) {
        Samples sound = Sine(rate / 2, 440, rate);
        const PcmBufferDesc input{sound.data(), std::ssize(sound), rate};
        // Half a second makes 8000 samples at 16000 Hz. Asking for 7000 cuts the sound short, and
        // asking for 8100 leaves 100 samples that must be silence.
        for (const long count : {7000, 8100}) {
            const GuardedBuffer target(count * sizeof(short));
            // Filled with a value other than 0, so that samples the resampler leaves untouched do
            // not look like silence.
            std::fill_n(target.data<short>(), count, 77);
            PcmBufferDesc output{target.data<short>(), count, 16000};
            ASSERT_EQ(codec->PelmoxaResample(&input, &output, 0, 1), kOk);
            const Samples made(output.data, output.data + count);
            EXPECT_GT(SignalToNoise(Join({Sine(8000, 440), Samples(100)}), made), 45) << rate;
            EXPECT_EQ(made.back() == 0, count > 8000);
        }
    }

    Samples sound(10, 77);
    Samples made(10, 77);
    const PcmBufferDesc input{sound.data(), 10, 0};
    PcmBufferDesc output{made.data(), 10, 16000};
    EXPECT_EQ(codec->PelmoxaResample(&input, &output, 0, 1), kFailed);
    // A rate of 0 fails the call, yet the output is cleared instead of keeping its 77s.
    EXPECT_EQ(made, Samples(10));
}

} // namespace
