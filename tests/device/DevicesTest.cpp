// What holds for all three devices alike.
#include "audio/BlockManager.h"
#include "device/AutoGainControl.h"
#include "device/DeviceFixture.h"
#include "device/MicSelector.h"
#include "device/MyWavOut.h"
#include "device/Volume.h"
#include "util/ResultCodes.h"

namespace {

struct Devices {
    Devices(Owner& owner, const CBlockManager& store)
    {
        owner.Attach(player);
        owner.Attach(stream);
        owner.Attach(recorder);
        player.SetBlockPtr(&store);
    }

    bool Play() { return player.PlayData(0, 0, &kMono16, CMyWavOut::kRecordBuffers) == kOk; }
    bool Stream()
    {
        return stream.Play(&kMono16, TRUE, 5, 640) && stream.AppendData(Bytes(9999).data(), 9999) == kOk;
    }
    bool Record() { return recorder.Record(&kMono16, nullptr); }

    CMyWavOut player;
    CRealTimeWaveOut stream;
    CWaveIn recorder;
};

/// Handle values are reused lowest first, so the highest of a batch of new ones moves with every leak.
DWORD_PTR HandleMark()
{
    std::vector<unique_kernel_handle> batch;
    while (batch.size() < 200)
        batch.emplace_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    return reinterpret_cast<DWORD_PTR>(batch.back().get()) / 4;
}

TEST(Devices, QuickRoundsNeitherHangNorLeak)
{
    CBlockManager store;
    store.AddBufferToVector(Bytes(64000));
    DWORD_PTR handles = 0;
    for (int round = 0; round < 300; ++round) {
        if (round == 30)
            handles = HandleMark();
        Owner owner;
        owner.blockBytes = 64;
        const int kind = round % 3;
        {
            Devices devices(owner, store);
            // A device left open would soon use up the system's few.
            ASSERT_TRUE(kind == 0   ? devices.Play()
                        : kind == 1 ? devices.Stream()
                                    : devices.Record())
                << round;
            Sleep(round % 7);
            for (int toggles = round % 5; toggles > 0; --toggles)
                ASSERT_TRUE(devices.player.Pause() && devices.stream.Pause());
            if (round % 2 == 0) {
                ASSERT_TRUE(devices.player.Stop() && devices.stream.Stop());
                devices.recorder.StopRecording();
            }
        }
        ASSERT_EQ(owner.ends, kind == 0);
    }
    EXPECT_LT(HandleMark(), handles + 20);
}

TEST(Devices, DestructionWaitsForACallbackInFlight)
{
    CBlockManager store;
    store.AddBufferToVector(Bytes(64000));
    for (const auto start : {&Devices::Play, &Devices::Stream, &Devices::Record}) {
        Owner owner;
        std::atomic<int> returned = 0;
        owner.onBlock = [&] {
            Sleep(returned == 0 ? 200 : 0);
            ++returned;
        };
        {
            Devices devices(owner, store);
            ASSERT_TRUE((devices.*start)());
            ASSERT_TRUE(owner.WaitForBlocks(1));
        }
        EXPECT_EQ(returned, owner.blocks);
    }
}

TEST(Devices, WithoutASoundCardEverythingFailsCleanly)
{
    if (!WithoutSoundCard())
        return;
    ASSERT_EQ(waveOutGetNumDevs() + waveInGetNumDevs() + mixerGetNumDevs(), 0u);

    Owner owner;
    CBlockManager store;
    store.AddBufferToVector(Bytes(1600));
    {
        Devices devices(owner, store);
        EXPECT_EQ(devices.player.GetWaveOutMixerId(16000, 16, 2), kNoMixer);
        EXPECT_EQ(devices.stream.GetWaveOutMixerId(), kNoMixer);
        EXPECT_EQ(devices.recorder.GetWaveInMixerId(16000, 16, 2), kNoMixer);
        EXPECT_FALSE(devices.Play() || devices.Stream() || devices.Record());
        EXPECT_EQ(devices.stream.AppendSample(1), kOk);
        EXPECT_EQ(devices.stream.FinishAppend(), kOk);
        EXPECT_TRUE(devices.player.Pause() && devices.stream.Pause());
        EXPECT_TRUE(devices.player.IsStop() && devices.stream.IsStop());
    }
    EXPECT_EQ(owner.ends + owner.blocks, 0);

    SetCurVolume(1, kNoMixer);
    EXPECT_EQ(GetCurVolume(kNoMixer), 0xFFFFFFFF);
    EXPECT_EQ(GetCurRecVolume(kNoMixer), 0u);
    CAutoGainControl gain;
    gain.AGCEnabled = TRUE;
    gain.AddFrameEnergy(80, 1000, kNoMixer);
    EXPECT_EQ(gain.GetMicBoost(kNoMixer), kNoMicBoost);
    MicSelector selector;
    EXPECT_TRUE(selector.amdInitialize());
    EXPECT_FALSE(selector.amdGetMicSelectControl() || selector.amdSetMicSelectValue(1));
}

TEST(DevicesLoopback, TheVolumesWorkOnTheRealMixer)
{
    const UINT speakers = CWaveOut().GetWaveOutMixerId(16000, 16, 2);
    const UINT microphone = CWaveIn().GetWaveInMixerId(16000, 16, 2);
    CAutoGainControl gain;
    const scope_exit restore([&, out = GetCurVolume(speakers), in = gain.GetCurRecVolume(microphone)] {
        SetCurVolume(out, speakers);
        gain.SetCurRecVolume(in, microphone);
    });

    SetCurVolume(30000, speakers);
    gain.SetCurRecVolume(20000, microphone);
    EXPECT_NEAR(GetCurVolume(speakers), 30000, 1);
    EXPECT_NEAR(gain.GetCurRecVolume(microphone), 20000, 1);
    EXPECT_EQ(gain.GetMicBoost(microphone), kNoMicBoost);
}

} // namespace
