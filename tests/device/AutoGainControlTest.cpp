#include "device/AutoGainControl.h"

#include "device/Volume.h"
#include "support/FakeMixer.h"

#include <gtest/gtest.h>

namespace {

struct AutoGainControl : testing::Test {
    void Feed(int blocks, float level)
    {
        while (blocks-- > 0)
            gain.AddFrameEnergy(level, 20, 0);
    }

    FakeMixer mixer;
    CAutoGainControl gain;
};

TEST_F(AutoGainControl, AdjustsOncePerAttackTimeOfSound)
{
    Feed(50, 72);
    gain.AGCEnabled = TRUE;
    Feed(5, 71);
    Feed(50, 57.9f);
    Feed(4, 73);
    EXPECT_EQ(mixer.MicVolume(), 30000u);
    Feed(1, 73);
    EXPECT_NEAR(mixer.MicVolume(), 28500, 1);

    mixer.MicVolume() = 30000;
    Feed(19, 66);
    EXPECT_EQ(mixer.MicVolume(), 31000u);
}

TEST_F(AutoGainControl, SilenceChangesNothingEvenWithoutAnAttackTime)
{
    gain.AGCEnabled = TRUE;
    gain.AGCAttackTime = 0;
    Feed(5, 57);
    EXPECT_EQ(mixer.MicVolume(), 30000u);
}

TEST_F(AutoGainControl, TheBoostTakesOverAtTheEndsOfTheVolume)
{
    const struct {
        DWORD volume, boost;
        float level, low;
        DWORD newVolume, newBoost;
    } cases[] = {
        {30000, 0, 68.5f, 68, 30000, 0},
        {64535, 0, 66, 68, 65535, 0},
        {64800, 0, 66, 68, 1000, 1},
        {64800, 1, 66, 68, 65535, 1},
        {64800, kNoMicBoost, 66, 68, 65535, kNoMicBoost},
        {1200, 1, 72, 68, 65525, 0},
        {1200, 0, 72, 68, 1000, 0},
        {1200, kNoMicBoost, 72, 68, 1000, kNoMicBoost},
        {30000, 0, 72, 74, 31000, 0}, // in an inverted band the lower edge counts
        {30000, 1, 72, 1e30f, 65535, 1},
    };
    gain.AGCEnabled = TRUE;
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        mixer.MicVolume() = row.volume;
        mixer.Boost() = row.boost;
        mixer.Microphone().controls[1].name = row.boost == kNoMicBoost ? L"Mute" : L"Mic Boost";
        gain.AGCLowLevel = row.low;
        Feed(10, row.level);
        EXPECT_EQ(mixer.MicVolume(), row.newVolume);
        EXPECT_EQ(gain.GetMicBoost(0), row.newBoost);
    }
}

TEST_F(AutoGainControl, TheBoostIsKnownByItsName)
{
    const std::pair<const wchar_t*, UINT> cases[] = {
        {L"microphone boost (+20dB)", 0}, {L"麦克风加强", 0},           {L"话筒增强", 0},
        {L"MicBoost", kNoMicBoost},       {L"Bass Boost", kNoMicBoost}, {L"麦克风", kNoMicBoost},
    };
    for (const auto& row : cases) {
        mixer.Microphone().controls[1].name = row.first;
        EXPECT_EQ(gain.GetMicBoost(0), row.second) << &row - cases;
    }

    auto& controls = mixer.Microphone().controls;
    controls[1].name = L"Mic Boost";
    controls.push_back(controls[1]);
    gain.SetMicBoost(1, 0);
    EXPECT_EQ(controls[1].values[0], 0u);
    EXPECT_EQ(controls[2].values[0], 1u);
}

TEST_F(AutoGainControl, OnlyItsVolumeHasAFloorAndFallsBackOnTheDestination)
{
    gain.SetCurRecVolume(500, 0);
    EXPECT_EQ(mixer.MicVolume(), 1000u);
    SetCurRecVolume(500, 0);
    EXPECT_EQ(mixer.MicVolume(), 500u);

    mixer.Microphone().controls.clear();
    gain.SetCurRecVolume(4000, 0);
    EXPECT_EQ(mixer.Recording().controls[0].values[0], 4000u);
    EXPECT_EQ(GetCurRecVolume(0), 0u);

    // Without a microphone the plain functions take the last source.
    mixer.Microphone().type = MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY;
    mixer.lines.back().controls[0].values = {1234};
    EXPECT_EQ(gain.GetCurRecVolume(0), 0u);
    EXPECT_EQ(GetCurRecVolume(0), 1234u);
}

} // namespace
