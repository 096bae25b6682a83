#include "device/MyWavOut.h"

#include "audio/BlockManager.h"
#include "device/DeviceFixture.h"
#include "util/AudioLevel.h"
#include "util/ResultCodes.h"

namespace {

using Ranges = std::vector<Owner::Range>;

struct MyWavOut : testing::Test {
    MyWavOut()
    {
        owner.Attach(player);
        player.SetBlockPtr(&store);
    }

    void Load(const Samples& samples)
    {
        WriteWav(folder / "sound.wav", samples);
        ASSERT_EQ(store.LoadWavFile(folder / "sound.wav", kWavFile, kMono16, nullptr), kOk);
    }

    void AddRecorded(const Bytes& bytes)
    {
        for (auto block = bytes.begin(); block != bytes.end(); block += owner.blockBytes)
            ASSERT_EQ(store.AddBufferToVector({block, block + owner.blockBytes}), kOk);
    }

    long Play(long start, long end, int mode = CMyWavOut::kWaveData)
    {
        return player.PlayData(start, end, &format, mode);
    }

    /// Stops as soon as the end is reported, as the control does.
    void PlayThrough(long start, long end, int mode = CMyWavOut::kWaveData)
    {
        owner.played.clear();
        owner.ends = 0;
        owner.onEnd = [this] { player.StopData(); };
        ASSERT_EQ(Play(start, end, mode), kOk);
        ASSERT_TRUE(owner.WaitForEnds(1));
        player.StopData();
        EXPECT_EQ(owner.ends, 1);
    }

    long PlayedEnd() const { return owner.played.back().first + owner.played.back().second; }

    WAVEFORMATEX format = kMono16;
    TempFolder folder;
    CBlockManager store;
    Owner owner;
    CMyWavOut player;
};

using MyWavOutLoopback = MyWavOut;

TEST_F(MyWavOutLoopback, PlaysTheFileToItsLastSampleWithoutAGap)
{
    const Samples sound = Noise(12400);
    Load(sound);
    owner.blockBytes = 800;
    EXPECT_TRUE(SameSound(HeardAtBest([this] { PlayThrough(0, 0); }), sound));
    EXPECT_EQ(owner.played.size(), 31u);
    EXPECT_EQ(owner.level, CalcAudioLevel(&sound[12000], 800, 16));
}

TEST_F(MyWavOutLoopback, APauseLosesAndRepeatsNothing)
{
    const Samples sound = Noise(16000);
    Load(sound);
    Listener listener;
    owner.onBlock = [this] {
        if (owner.blocks == 4)
            player.Pause();
    };
    ASSERT_EQ(Play(0, 0), kOk);
    ASSERT_TRUE(WaitUntil([&] { return player.IsPause(); }));
    listener.Heard();
    EXPECT_EQ(owner.ends, 0);

    EXPECT_TRUE(player.Pause());
    ASSERT_TRUE(owner.WaitForEnds(1));
    EXPECT_TRUE(SameSound(listener.Heard(sound.size()), sound));
}

TEST_F(MyWavOut, RangesAreClampedAndEachEndsOnce)
{
    const struct {
        long start, end;
        Ranges played;
    } cases[] = {
        {100, 1000, {{100, 800}, {900, 100}}},
        {-50, 10, {{0, 10}}},
        {1500, LONG_MAX, {{1500, 500}}},
        {1999, 0, {{1999, 1}}},
        {700, 700, {}},
        {900, 300, {}},
        {5000, 0, {}},
        {LONG_MIN, -1, {}},
    };
    Load(Noise(2000));
    for (const auto& [start, end, played] : cases) {
        SCOPED_TRACE(start);
        PlayThrough(start, end);
        EXPECT_EQ(owner.played, played);
        EXPECT_EQ(player.IsRangeEmpty(), played.empty());
    }
}

TEST_F(MyWavOutLoopback, PlaysRecordedBuffersFromAndToAnySample)
{
    const Samples sound = Noise(8000);
    AddRecorded(ToBytes(sound));
    Listener listener;
    PlayThrough(333, 7001, CMyWavOut::kRecordBuffers);
    const Samples played = Slice(sound, 333, 7001);
    EXPECT_TRUE(SameSound(listener.Heard(played.size()), played));
}

TEST_F(MyWavOutLoopback, PositionsInEightBitRecordedBuffersCountTwoBytes)
{
    Bytes bytes;
    Samples widened;
    for (const short sample : Noise(4800)) {
        bytes.push_back(sample | 1); // never the silent 128
        widened.push_back((bytes.back() - 128) * 256);
    }
    AddRecorded(bytes);
    format.wBitsPerSample = 8; // the control leaves the block align at 2
    Listener listener;
    PlayThrough(100, 2001, CMyWavOut::kRecordBuffers);
    const Samples played = Slice(widened, 200, 4002);
    EXPECT_TRUE(SameSound(listener.Heard(played.size()), played));
    EXPECT_EQ(PlayedEnd(), 2001);
    EXPECT_EQ(owner.level, CalcAudioLevel(&bytes[3400], 602, 8));
}

TEST_F(MyWavOut, EndsEarlyWhenTheStoreShrinksOrCloses)
{
    owner.blockBytes = 320; // so 4000 samples are read ahead
    Load(Noise(160000));
    owner.onBlock = [this] {
        if (owner.played.size() == 1)
            store.DeleteWavData(5000, 155000);
    };
    PlayThrough(0, 0);
    EXPECT_EQ(PlayedEnd(), 5000);

    owner.onBlock = [this] { store.CloseWavFile(); };
    PlayThrough(0, 0);
    EXPECT_EQ(PlayedEnd(), 4000);
}

TEST_F(MyWavOut, ARestartEndsTheOldPlaybackFirstAndReportsNoUnplayedBlock)
{
    owner.blockBytes = 32000 * 60;
    Load(Noise(16000 * 200));
    ASSERT_EQ(Play(0, 0), kOk);
    ASSERT_EQ(Play(8, 0), kOk);
    EXPECT_EQ(owner.ends, 1);
    EXPECT_TRUE(player.IsPlay());
    EXPECT_EQ(player.StopData(), kOk);
    EXPECT_EQ(owner.ends, 2);
    EXPECT_EQ(owner.blocks, 0);
}

TEST_F(MyWavOut, AStartThatFailsSaysSoAndMakesNoCallback)
{
    Load(Noise(2000));
    for (const long blockBytes : {0L, 1L, -1600L, LONG_MAX}) {
        owner.blockBytes = blockBytes;
        EXPECT_EQ(Play(0, 0), kFailed) << blockBytes;
    }
    owner.blockBytes = 1600;
    for (const auto& unusable :
         {PcmFormat(0, 16), PcmFormat(~0u, 16), PcmFormat(16000, 0), PcmFormat(16000, 12)})
        EXPECT_EQ(player.PlayData(0, 0, &unusable, CMyWavOut::kWaveData), kFailed);

    player.m_DeviceId = 77;
    player.m_bDeviceIdInActive = true;
    EXPECT_EQ(Play(0, 0), kFailed);
    player.StopData();
    EXPECT_EQ(owner.ends + owner.blocks, 0);

    player.m_DeviceId = 0;
    PlayThrough(0, 0);

    // The slowest and the fastest rate that get as far as the device.
    for (const DWORD rate : {100, 384000}) {
        format = PcmFormat(rate, 16);
        PlayThrough(0, 8);
    }
}

} // namespace
