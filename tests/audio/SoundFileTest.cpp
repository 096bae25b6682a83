/*
 * Writes a wave file in pieces for sox to read, reads another back in blocks, and checks openings
 * that fail. A CSoundFile opened with a format writes and one opened without reads; each refuses
 * the other direction.
 */
#include "audio/SoundFile.h"

#include "support/Shell.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundFile, WritesWhatSoxReads)
{
    const TempFolder folder;
    CSoundBase format;
    format.SetSamplesPerSecond(16000);
    format.SetNumberOfChannels(2);
    EXPECT_EQ(format.GetFormat()->nAvgBytesPerSec, 64000u);

    Samples samples = Noise(20000);
    {
        CSoundFile file(folder / "a+b.wav", format.GetFormat());
        CBuffer rest(&samples[100], 39800);
        EXPECT_TRUE(file.Write(samples.data(), 200));
        EXPECT_TRUE(file.Write(&rest));
        EXPECT_FALSE(file.Read(&rest));
        EXPECT_FALSE(file.CreateWaveFile());
    }
    // The format chunk has 18 bytes, which makes the header 12 + 26 + 8 = 46; sox then rewrites
    // the file with the plain 44.
    EXPECT_EQ(ReadBytes(folder / "a+b.wav").size(), 46u + 40000);
    ASSERT_TRUE(Shell(folder, "sox a+b.wav plain.wav"));
    EXPECT_EQ(ReadBytes(folder / "plain.wav"), WavBytes(samples, 16000, 2));
}

TEST(SoundFile, ReadsTheDataChunkAndNoFurther)
{
    const TempFolder folder;
    const Samples samples = Noise(1600);
    WriteWav(folder / "a.wav", samples, 11025);
    ASSERT_TRUE(Shell(folder, "printf 'LIST....' >>a.wav"));

    CSoundFile file(folder / "a.wav");
    ASSERT_EQ(file.GetMode(), CSoundFile::Mode::Read);
    EXPECT_EQ(file.GetSamplesPerSecond(), 11025);
    EXPECT_EQ(file.GetFormat()->cbSize, 0);
    EXPECT_FALSE(file.Write("ab", 2));
    Bytes read;
    // 3200 bytes arrive as three times 1000 and then 200: Read sets the buffer's size to what it
    // got, and returns false once the data chunk is used up.
    for (CBuffer buffer(1000); file.Read(&buffer);)
        read.insert(read.end(), buffer.Data(), buffer.Data() + buffer.Size());
    EXPECT_EQ(ToSamples(read), samples);
}

TEST(SoundFile, FailedOpenLeavesNoHandle)
{
    const TempFolder folder;
    EXPECT_FALSE(CSoundFile(folder / "missing.wav").IsOK());
    EXPECT_FALSE(CSoundFile(folder / "none\\a.wav", CSoundBase().GetFormat()).IsOK());
    for (const int length : {3, 12, 24, 36}) {
        Bytes cut = WavBytes(Noise(10));
        cut.resize(length);
        WriteBytes(folder / "a.wav", cut);
        const CSoundFile file(folder / "a.wav");
        EXPECT_FALSE(file.IsOK()) << length;
        // `file` is still alive here, so the failed constructor itself must have closed the
        // handle; the destructor would be too late.
        EXPECT_TRUE(DeleteFileA((folder / "a.wav").c_str()));
    }
}

} // namespace
