/*
 * Encodes a known sound with ffmpeg, converts it to WAV and compares the result with what mpg123
 * decodes from the same file. The reference is the left channel alone, because the WAV is mono.
 * The scratch folder is the current directory during a test, so plain names and the converter's
 * temp.pcm land there. The conversions share one converter, so a good conversion after a failed or
 * stopped one shows that it is still usable.
 */
#include "audio/Mp3ToWavConverter.h"

#include "support/Child.h"
#include "support/Shell.h"
#include "support/Signals.h"
#include "support/Wait.h"
#include "util/WideText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr double kSameSound = 60; // decibels; two decoders differ only in rounding

class Mp3ToWavConverter : public testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentDirectoryA(folder.Path().c_str());
        // Left and right differ, so taking the wrong channel or mixing both fails the comparison.
        WriteWav("source.wav", Interleave(Noise(22050, 1, 8000), Sine(22050, 440, 44100)), 44100, 2);
    }
    // The current directory cannot be removed, so it is left before `folder` is destroyed.
    void TearDown() override { SetCurrentDirectoryA(BinFolder().c_str()); }

    /// Makes the file and, as its name with ".raw", the left channel that mpg123 finds in it.
    [[nodiscard]] bool Encode(const std::string& options, const std::string& name)
    {
        // The result covers both programs; ignoring a failure could compare against an old .raw
        // file of the same name.
        return Shell(folder, "ffmpeg -v error -y -i source.wav " + options + " " + name +
                                 " && mpg123 -q -0 -s " + name + " >" + name + ".raw");
    }

    static int Convert(const std::string& name, const std::string& wav = "out.wav")
    {
        return GetMp3ToWavConverter().ConvertToWav(ansi_to_wide(name).c_str(), ansi_to_wide(wav).c_str());
    }

    /// `skipped` samples at the start are the codec's delay, which mpg123 keeps when no tag states it.
    static void ExpectSoundOf(const std::string& name, int rate, int skipped = 0,
                              const std::string& wav = "out.wav")
    {
        const Samples expected = Slice(ToSamples(ReadBytes(name + ".raw")), skipped, SIZE_MAX);
        const Samples actual = ReadWav(wav);
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_GT(SignalToNoise(expected, actual), kSameSound);
        // The whole file is rebuilt from the samples just read and compared byte by byte, which
        // leaves only the header to differ.
        EXPECT_TRUE(ReadBytes(wav) == WavBytes(actual, rate)) << "the header is wrong";
    }

    void ExpectRatesDecode(std::initializer_list<int> rates)
    {
        // The number is what to drop from mpg123's output. With -write_xing 0 it keeps 1105
        // samples of delay, which the converter leaves out by itself.
        const std::pair<std::string, int> kinds[] = {
            {"-ac 1 -b:a 32k", 0},
            {"-ac 2 -q:a 4 -metadata title=Tagged -write_id3v1 1", 0},
            {"-ac 2 -b:a 64k -write_xing 0 -id3v2_version 0", 1105},
            {"-ac 1 -q:a 7 -write_xing 0", 1105},
        };
        for (const int rate : rates) {
            for (const auto& [options, skipped] : kinds) {
                SCOPED_TRACE(options + " at " + std::to_string(rate));
                ASSERT_TRUE(Encode(options + " -ar " + std::to_string(rate), "a.mp3"));
                ASSERT_EQ(Convert("a.mp3"), 0);
                ExpectSoundOf("a.mp3", rate, skipped);
            }
        }
    }

    TempFolder folder;
};

TEST_F(Mp3ToWavConverter, DecodesTheFullRates)
{
    // These are the MPEG-1 rates; halving them gives those of MPEG-2 and quartering them those of
    // MPEG-2.5, which the next two tests cover.
    ExpectRatesDecode({32000, 44100, 48000});
}

TEST_F(Mp3ToWavConverter, DecodesTheHalfRates)
{
    ExpectRatesDecode({16000, 22050, 24000});
}

TEST_F(Mp3ToWavConverter, DecodesTheQuarterRates)
{
    ExpectRatesDecode({8000, 11025, 12000});
}

TEST_F(Mp3ToWavConverter, DecodesLayerTwo)
{
    const std::pair<std::string, int> kinds[] = {
        {"-b:a 128k", 44100},
        {"-b:a 128k", 24000},
        {"-ac 1 -b:a 384k", 32000}, // the standard forbids these two, but encoders write them
        {"-ac 2 -b:a 56k", 48000},
    };
    for (const auto& [options, rate] : kinds) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(Encode(options + " -ar " + std::to_string(rate), "a.mp2"));
        ASSERT_EQ(Convert("a.mp2"), 0);
        ExpectSoundOf("a.mp2", rate, 241);
    }
}

TEST_F(Mp3ToWavConverter, WritesMoreThanItsBufferHolds)
{
    // 524289 samples are 1,048,578 bytes, two more than 1 MiB; the size comparison notices if the
    // last one gets lost.
    WriteWav("source.wav", Sine(524288 + 1, 440));
    ASSERT_TRUE(Encode("-b:a 24k", "long.mp3"));
    ASSERT_EQ(Convert("long.mp3"), 0);
    ExpectSoundOf("long.mp3", 16000);
}

TEST_F(Mp3ToWavConverter, FailsWhenNothingIsDecodedOrWritten)
{
    ASSERT_TRUE(Encode("", "a.mp3"));
    WriteBytes("other.dat", ReadBytes("a.mp3"));
    WriteBytes("noise.mp3", ToBytes(Noise(20000)));
    WriteText("empty.mp3", "");
    // other.dat holds good MPEG data, so it is the extension that gets it refused. The last name
    // is too long for a file system to accept.
    for (const std::string& name : {std::string("missing.mp3"),
                                    {"other.dat"},
                                    {"noise.mp3"},
                                    {"empty.mp3"},
                                    std::string(2000, 'x') + ".mp3"}) {
        EXPECT_EQ(Convert(name), -1) << name;
        EXPECT_TRUE(Exists("out.wav") && ReadBytes("out.wav").empty()) << name;
    }
    EXPECT_FALSE(Exists("temp.pcm"));

    EXPECT_EQ(Convert("a.mp3", "no folder\\out.wav"), -1);

    ASSERT_EQ(Convert("a.mp3"), 0);
    ExpectSoundOf("a.mp3", 44100);
}

TEST_F(Mp3ToWavConverter, FailsWhenTheDiskIsFull)
{
    // The parent runs this test again as a child, so that the limit does not hold for the whole
    // test run. Ignoring XFSZ turns the signal that would kill the child into a failed write.
    if (ChildRole().empty()) {
        // No file of the child can grow beyond 1 MiB.
        EXPECT_TRUE(Shell(folder, "trap '' XFSZ; ulimit -f 2048; " + ChildCommand("limited")));
        return;
    }
    // 12 s at 48000 Hz decode to 1,152,000 bytes, above the limit of 1,048,576, while the encoded
    // file takes only about 48,000.
    ASSERT_TRUE(Shell(folder, "ffmpeg -v error -f lavfi -i anullsrc=r=48000:cl=mono -t 12 -b:a 32k a.mp2"));
    EXPECT_EQ(Convert("a.mp2"), -1);
    EXPECT_FALSE(ReadBytes("out.wav").empty());
}

TEST_F(Mp3ToWavConverter, TakesAnyNameWithAnMpegExtension)
{
    ASSERT_TRUE(Encode("", "a.mp3"));
    // The content is the same layer III sound under each name, a.mp1 included, so the extension
    // admits a file but does not choose the decoder. Leading dashes must not be taken for options.
    for (const std::string name : {"--help.mp3", "-t.MP3", "caf\xE9 \x80.Mpg", "a.mp1"}) {
        EXPECT_TRUE(IsMpegFileName(name));
        WriteBytes(name, ReadBytes("a.mp3"));
        ASSERT_EQ(Convert(name, name + ".wav"), 0) << name;
        ExpectSoundOf("a.mp3", 44100, 0, name + ".wav");
    }
    for (const char* name : {"", "mp3", "a.mp4", "a.mp3.wav"})
        EXPECT_FALSE(IsMpegFileName(name)) << name;
}

TEST_F(Mp3ToWavConverter, NeitherNeedsNorHarmsTheScratchFile)
{
    ASSERT_TRUE(Encode("", "a.mp3"));
    EXPECT_EQ(Convert("a.mp3"), 0);
    EXPECT_TRUE(Exists("temp.pcm") && ReadBytes("temp.pcm").empty());

    WriteText("temp.pcm", "the user's own");
    EXPECT_EQ(Convert("a.mp3"), 0);
    EXPECT_EQ(ReadText("temp.pcm"), "the user's own");

    // A directory of that name makes it impossible to create the scratch file, which must not stop
    // the conversion.
    ASSERT_TRUE(DeleteFileA("temp.pcm") && CreateDirectoryA("temp.pcm", nullptr));
    EXPECT_EQ(Convert("a.mp3"), 0);
    ExpectSoundOf("a.mp3", 44100);
}

TEST_F(Mp3ToWavConverter, TwoThreadsTakeTurns)
{
    ASSERT_TRUE(Encode("", "a.mp3") && Encode("-ar 16000", "b.mp3"));
    const auto convert = [](const std::string& name, int rate) {
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(Convert(name, name + ".wav"), 0);
            ExpectSoundOf(name, rate, 0, name + ".wav");
        }
    };
    // Different rates make mixed-up state visible in the length or the header. The jthread joins
    // at the end of the test, before TearDown changes the directory.
    const std::jthread other(convert, "a.mp3", 44100);
    convert("b.mp3", 16000);
}

TEST_F(Mp3ToWavConverter, StopEndsAnAsynchronousDecodeWithTheEndMessage)
{
    struct Counts {
        std::atomic<int> samples = 0;
        std::atomic<int> ends = 0;
    } counts;
    const auto count = [](void*, int n, void* user) {
        static_cast<Counts*>(user)->samples += n == 2;
        static_cast<Counts*>(user)->ends += n == kDecodeEnd;
        return 0;
    };
    ASSERT_TRUE(Encode("", "a.mp3"));
    ASSERT_EQ(GetMp3ToWavConverter().ConvertAsync(L"a.mp3", count, nullptr, &counts, 500), 0);
    EXPECT_TRUE(WaitUntil([&] { return counts.samples > 0; }));
    // `counts` is on the stack and `ends` is read without waiting, so Stop may return only after
    // the end message has been delivered.
    EXPECT_EQ(GetMp3ToWavConverter().Stop(), 0);
    EXPECT_LT(counts.samples, 22050);
    EXPECT_EQ(counts.ends, 1);

    ASSERT_EQ(Convert("a.mp3"), 0);
    ExpectSoundOf("a.mp3", 44100);
}

} // namespace
