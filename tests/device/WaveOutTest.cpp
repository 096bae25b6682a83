#include "device/WaveOut.h"

#include "device/DeviceFixture.h"

namespace {

struct SilentPlayer : CWaveOut {
    ~SilentPlayer() override { Stop(); }

    void Fill(char*, DWORD&, BOOL& bFinished) override { bFinished = --blocksLeft <= 0; }
    BOOL OnPlay() override { return agrees; }

    int blocksLeft = INT_MAX;
    BOOL agrees = TRUE;
};

struct WaveOut : testing::Test {
    WaveOut() { owner.Attach(player); }

    BOOL Play(BOOL atOnce = TRUE) { return player.Play(&kMono16, atOnce, 4, 640); }

    Owner owner;
    SilentPlayer player;
};

MMRESULT WINAPI RefuseReset(HWAVEOUT)
{
    return MMSYSERR_NODRIVER;
}

TEST_F(WaveOut, CanStartPausedAndStaysOpenAfterItsEnd)
{
    player.blocksLeft = 6;
    ASSERT_TRUE(Play(FALSE));
    EXPECT_TRUE(Play());
    EXPECT_TRUE(player.IsPause());
    EXPECT_EQ(player.blocksLeft, 2);

    EXPECT_TRUE(player.Pause());
    ASSERT_TRUE(owner.WaitForEnds(1));
    EXPECT_EQ(owner.blocks, 6);
    EXPECT_TRUE(player.IsPlay());
    DWORD position = 0;
    EXPECT_TRUE(player.GetCurPos(&position));
    EXPECT_GE(position, 6 * 640u);

    player.SetVolume(50);
    DWORD volume = 0;
    waveOutGetVolume(player.GetWaveOutDevice(), &volume);
    player.SetVolume(100);
    EXPECT_NEAR(LOWORD(volume), 127 * 257, 1);

    EXPECT_TRUE(player.Stop());
    EXPECT_TRUE(player.IsStop());
    EXPECT_FALSE(player.GetCurPos(&position));
    EXPECT_EQ(owner.ends, 1);
}

TEST_F(WaveOut, AFailedStartLeavesItStoppedWithoutACallback)
{
    for (const int blocks : {0, -1, 101})
        EXPECT_FALSE(player.Play(&kMono16, TRUE, blocks, 640)) << blocks;
    player.agrees = FALSE;
    EXPECT_FALSE(Play());
    player.agrees = TRUE;
    const ImportPatch broken("waveOutWrite", RefuseWrite);
    EXPECT_FALSE(Play());

    std::string text;
    EXPECT_TRUE(player.ReportErr(text));
    EXPECT_EQ(text, "no device driver present ");
    EXPECT_TRUE(player.IsStop());
    EXPECT_EQ(player.GetWaveOutDevice(), nullptr);
    player.Stop();
    EXPECT_EQ(owner.ends + owner.blocks, 0);
}

TEST_F(WaveOut, AWriteThatFailsEndsThePlayback)
{
    ASSERT_TRUE(Play());
    const ImportPatch broken("waveOutWrite", RefuseWrite);
    ASSERT_TRUE(owner.WaitForEnds(1));
    player.Stop();
    EXPECT_EQ(owner.ends, 1);
}

TEST_F(WaveOut, AStuckDeviceIsGivenUp)
{
    ASSERT_TRUE(Play(FALSE));
    {
        const ImportPatch stuck("waveOutReset", RefuseReset);
        EXPECT_FALSE(player.Stop());
    }
    EXPECT_EQ(owner.ends, 1);

    player.blocksLeft = 2;
    ASSERT_TRUE(Play());
    ASSERT_TRUE(owner.WaitForEnds(2));
    EXPECT_EQ(owner.blocks, 2);
}

TEST_F(WaveOut, TheEndCallbackCanRepeatUntilAStop)
{
    player.blocksLeft = 1;
    owner.onEnd = [this] {
        player.Stop();
        player.blocksLeft = owner.ends < 3 ? 1 : INT_MAX;
        Play();
    };
    ASSERT_TRUE(Play());
    ASSERT_TRUE(owner.WaitForEnds(3));
    player.Stop();
    EXPECT_EQ(owner.ends, 4);
    EXPECT_TRUE(player.IsStop());
}

} // namespace
