/*
 * Compares the store's peaks, the highest and lowest sample of each 128, with a plain calculation,
 * and checks the file that keeps them beside the audio. Peaks follow the edited audio rather than
 * the file on disk. Saving ties them to a file time, and loading refuses them when that time or
 * the buffer does not fit. The store may replace or delete a peak file that it wrote itself, but
 * not one it found.
 */
#include "StoreFixture.h"

#include <algorithm>

namespace {

// The highest value comes first in each pair. A last group may be shorter: 1000 samples make eight
// groups and 16 values.
Samples PlainPeaks(const Samples& samples)
{
    Samples peaks;
    for (std::size_t i = 0; i < samples.size(); i += 128) {
        const auto [low, high] = std::ranges::minmax(Slice(samples, i, i + 128));
        peaks.insert(peaks.end(), {high, low});
    }
    return peaks;
}

struct BlockManagerPeaks : StoreFixture {
    Samples Rebuilt()
    {
        Samples peaks(PeakValueCount(store.GetWavDataLength()));
        // Starts at a value no result can have, so a count left unset is noticed.
        long count = -1;
        EXPECT_EQ(store.RebuildPeakFile(peaks, count), kOk);
        EXPECT_EQ(count, std::ssize(peaks));
        return peaks;
    }
};

TEST_F(BlockManagerPeaks, FollowTheEditsAcrossChunksAndBlocks)
{
    ASSERT_EQ(Load(Noise(300000)), kOk);
    const Samples inserted = Noise(333, 2, 32000);
    ASSERT_EQ(store.DeleteWavData(77, 1001), kOk);
    ASSERT_EQ(Insert(131000, inserted), kOk);
    // The edits leave 299332 samples, but the length rounds down to 299328 and the last four have
    // no part in the peaks.
    EXPECT_EQ(Rebuilt(), PlainPeaks(Slice(Audio(), 0, store.GetWavDataLength())));

    Samples peaks(8);
    long count = 2;
    // The third block is the inserted audio. Its 333 samples make three groups, whose six values
    // go after the two already counted.
    EXPECT_EQ(store.BuildBlockPeak(store.GetFilePosList(0)->Blocks()[2], peaks, count), kOk);
    EXPECT_EQ(peaks, Join({{0, 0}, PlainPeaks(inserted)}));
    EXPECT_EQ(count, 8);
    EXPECT_EQ(store.RebuildPeakFile(peaks, count), kBufferTooSmall);
}

TEST_F(BlockManagerPeaks, FullScaleEmptyAndEightBitAudio)
{
    const std::pair<Samples, Samples> cases[] = {
        {Samples(136, -32768), {-32767, -32768, -32765, -32768}},
        {Samples(136, 32767), {32767, 32767, 32767, 32765}},
        {{}, {}},
    };
    for (const auto& [samples, peaks] : cases) {
        ASSERT_EQ(Load(samples), kOk);
        EXPECT_EQ(Rebuilt(), peaks);
    }
    ASSERT_EQ(LoadHeaderless({128, 129, 0, 130, 128, 128, 128, 128}, 8), kOk);
    // Bytes are centred on 128 and widened: 130 becomes 2 * 256 = 512 and 0 becomes -32768.
    EXPECT_EQ(Rebuilt(), (Samples{512, -32768}));
}

TEST_F(BlockManagerPeaks, FileIsReadBackOnlyWhenCurrentAndFitting)
{
    ASSERT_EQ(Load(Noise(1000)), kOk);
    const Samples peaks = Rebuilt();
    Samples loaded(peaks.size() + 10);
    long count = 0;
    EXPECT_EQ(store.LoadPeakFile(loaded, count), kCannotOpen);

    FILETIME time = GetLastWriteTime(folder / "take.wav");
    ASSERT_EQ(store.SavePeakFile(peaks, time), kOk);
    // The peaks follow four 16-bit values, the size of a FILETIME.
    EXPECT_EQ(Slice(ToSamples(ReadBytes(folder / "take.pkf")), 4, 100), peaks);
    ASSERT_EQ(store.LoadPeakFile(loaded, count), kOk);
    EXPECT_EQ(Slice(loaded, 0, count), peaks);
    EXPECT_EQ(store.LoadPeakFile(std::span(loaded).first(peaks.size() - 1), count), kStalePeakFile);

    // One unit, 100 nanoseconds, away from the time of the audio file is enough to make the peaks
    // stale.
    ++time.dwLowDateTime;
    ASSERT_EQ(store.SavePeakFile(peaks, time), kOk);
    EXPECT_EQ(store.LoadPeakFile(loaded, count), kStalePeakFile);
}

TEST_F(BlockManagerPeaks, OnlyThePeakFileThatTheStoreWroteIsReplacedOrDeleted)
{
    const Samples peaks(16, 7);
    const FILETIME time{};
    ASSERT_EQ(Load(Noise(1000), "mine.wave"), kOk);
    WriteText(folder / "mine.wpkf", "the user's");
    // The file exists already and is not the store's, so neither saving nor closing may touch it.
    EXPECT_EQ(store.SavePeakFile(peaks, time), kCannotOpen);
    store.CloseWavFile();
    EXPECT_EQ(ReadText(folder / "mine.wpkf"), "the user's");

    // Saved under another name, the store's peaks move with the audio.
    ASSERT_EQ(Load(Noise(1000), "take.wave"), kOk);
    ASSERT_EQ(store.SavePeakFile(peaks, time), kOk);
    // The second save must replace the file that the first one wrote.
    ASSERT_EQ(store.SavePeakFile(peaks, time), kOk);
    EXPECT_TRUE(Exists(folder / "take.wpkf"));
    ASSERT_EQ(store.SaveWavFile(folder / "out.wav", peaks), kOk);
    EXPECT_FALSE(Exists(folder / "take.wpkf"));
    EXPECT_EQ(Slice(ToSamples(ReadBytes(folder / "out.pkf")), 4, 100), peaks);
    store.CloseWavFile();
    // Closing has deleted out.pkf, the store's own, and left the user's file.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"mine.wave", "mine.wpkf", "out.wav", "take.wave"}));
}

} // namespace
