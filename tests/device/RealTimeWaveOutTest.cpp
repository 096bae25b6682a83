#include "device/RealTimeWaveOut.h"

#include "device/DeviceFixture.h"
#include "util/AudioLevel.h"
#include "util/ResultCodes.h"

namespace {

struct RealTimeWaveOut : testing::Test {
    RealTimeWaveOut() { owner.Attach(player); }

    void Start(const WAVEFORMATEX& format = kMono16)
    {
        ASSERT_TRUE(player.Play(&format, TRUE, 5, 640));
        owner.bytes.clear();
        owner.ends = 0;
    }

    void Append(const Bytes& bytes, std::size_t piece = 1 << 20)
    {
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            ASSERT_EQ(player.AppendData(&bytes[at], std::min(piece, bytes.size() - at)), kOk);
    }

    void Finish()
    {
        EXPECT_EQ(player.FinishAppend(), kOk);
        ASSERT_TRUE(owner.WaitForEnds(1));
        player.FinishAppend();
        EXPECT_TRUE(player.Stop());
        EXPECT_EQ(owner.ends, 1);
    }

    Owner owner;
    CRealTimeWaveOut player;
};

using RealTimeWaveOutLoopback = RealTimeWaveOut;

TEST_F(RealTimeWaveOutLoopback, PlaysOddPiecesWithoutAGapAndHandsThemBack)
{
    const Samples sound = Noise(12123);
    Bytes bytes = ToBytes(sound);
    bytes.push_back(77);
    const Samples heard = HeardAtBest([&] {
        Start();
        Append(bytes, 1001);
        Finish();
    });
    EXPECT_TRUE(SameSound(heard, sound));
    EXPECT_TRUE(owner.bytes == bytes);
}

TEST_F(RealTimeWaveOutLoopback, GoesOnWholeAfterRunningDryAndAPause)
{
    const Samples sound = Noise(8000);
    Listener listener;
    Start();
    Append(ToBytes(Slice(sound, 0, 3200)));
    ASSERT_TRUE(owner.WaitForBlocks(10));
    EXPECT_EQ(owner.ends, 0);
    // The card plays the last few samples of a block after the device has reported it done, and when nothing
    // follows, it may keep up to 10 ms of them until something does: the pause then keeps them for after it.
    constexpr std::size_t kHeldBack = 160;
    const Samples before = Slice(sound, 0, 3200);
    const Samples heard = listener.Heard(before.size() - kHeldBack);
    EXPECT_TRUE(SameSound(heard, Slice(before, 0, heard.size())));

    EXPECT_TRUE(player.Pause());
    Append(ToBytes(Slice(sound, 3200, 8000)));
    const Samples paused = listener.Heard();
    EXPECT_LE(paused.size(), before.size()) << "nothing appended is heard during the pause";
    EXPECT_TRUE(SameSound(paused, Slice(before, 0, paused.size())));
    EXPECT_TRUE(player.Pause());
    Finish();
    EXPECT_TRUE(SameSound(listener.Heard(sound.size()), sound));
}

TEST_F(RealTimeWaveOutLoopback, TheGainIsHeardButNotHandedBack)
{
    const Samples sound = {-3, 20001, -32768, 32767};
    player.SetVolume(0.5f);
    Listener listener;
    Start();
    Append(ToBytes(sound));
    Finish();
    EXPECT_EQ(ToSamples(owner.bytes), sound);
    EXPECT_EQ(owner.level, CalcAudioLevel(sound.data(), 8, 16));

    Start(PcmFormat(16000, 8));
    Append({200, 125, 0});
    Finish();
    const Samples heard = {-1, 10000, -16384, 16383, 36 * 256, -256, -64 * 256};
    EXPECT_EQ(listener.Heard(heard.size()), heard);
}

TEST_F(RealTimeWaveOut, EveryFinishedStreamEndsOnce)
{
    for (const std::size_t size : {0, 1, 640, 3200}) {
        Start();
        Append(Bytes(size, 1));
        Finish();
        EXPECT_EQ(owner.bytes.size(), size);
    }

    // The writer has nothing left to write by the time it hears of the end.
    Start();
    const int before = owner.blocks;
    Append(Bytes(3200));
    ASSERT_TRUE(owner.WaitForBlocks(before + 5));
    Finish();

    Start();
    const ImportPatch broken("waveOutWrite", RefuseWrite);
    Append(Bytes(3200));
    ASSERT_TRUE(owner.WaitForEnds(1));
    Finish();
    EXPECT_TRUE(owner.bytes.empty());
}

TEST_F(RealTimeWaveOut, ARestartDropsWhatWasNotPlayed)
{
    Start();
    player.Pause();
    Append(Bytes(100000, 1));
    player.FinishAppend();
    ASSERT_TRUE(player.Play(&kMono16, TRUE, 5, 640));
    Append(Bytes(100, 2));
    Finish();
    EXPECT_EQ(owner.bytes, Bytes(100, 2));

    EXPECT_FALSE(player.Play(&kMono16, TRUE, 101, 640));
    EXPECT_FALSE(player.Play(&kMono16, TRUE, 5, 0));
    EXPECT_TRUE(player.IsStop());
}

} // namespace
