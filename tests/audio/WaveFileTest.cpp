/*
 * Checks what CWaveFile reports about a file and how peak file names are derived. One object can
 * be initialised again without a close in between, and closing it releases the file.
 */
#include "audio/WaveFile.h"

#include "support/Signals.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveFile, DescribesItsFileUntilItIsClosed)
{
    const TempFolder folder;
    WriteWav(folder / "a.wav", Noise(16000));
    CWaveFile file;
    ASSERT_EQ(file.InitializeFile(folder / "a.wav", kWavFile, nullptr), kOk);
    EXPECT_EQ(std::tuple(file.GetSampleRate(), file.GetBits(), file.GetNumberOfChannels()),
              std::tuple(16000, 16, 1));
    EXPECT_EQ(file.GetFileLengthInSeconds(), 1.0f);

    ASSERT_EQ(file.InitializeFile(folder / "a.wav", kHeaderlessFile, nullptr), kOk);
    // Read as headerless, the 44 header bytes count as data: 32000 + 44. Without a format there is
    // no rate to give a length in seconds.
    EXPECT_EQ(file.GetTotalFileLength(), 32044);
    EXPECT_EQ(file.GetFileLengthInSeconds(), 0);
    file.CloseWavFile();
    EXPECT_TRUE(DeleteFileA((folder / "a.wav").c_str()));
}

TEST(WaveFile, PeakFileLiesBesideTheSourceAndIsNeverTheSource)
{
    // The last three characters of the file name give way to pkf, without reaching into the
    // folder. For x.PKF that would name the source itself, as Windows ignores case, so .pkf is
    // appended instead.
    const std::pair<const char*, const char*> cases[] = {{"c:\\a\\x.wav", "c:\\a\\x.pkf"},
                                                         {"x.wave", "x.wpkf"},
                                                         {"x.PKF", "x.PKF.pkf"},
                                                         {"c:\\a\\b", "c:\\a\\pkf"}};
    for (const auto& [source, name] : cases)
        EXPECT_EQ(PeakFileNameOf(source), name);
}

} // namespace
