#include "device/WaveIn.h"

#include "device/DeviceFixture.h"
#include "support/Shell.h"

namespace {

struct WaveIn : testing::Test {
    WaveIn() { owner.Attach(recorder); }

    BOOL Record(const WAVEFORMATEX& format = kMono16) { return recorder.Record(&format, &mixerId); }

    UINT mixerId = kNoMixer;
    Owner owner;
    CWaveIn recorder;
};

using WaveInLoopback = WaveIn;

TEST_F(WaveInLoopback, RecordsBothChannelsSampleForSample)
{
    const Samples left = Noise(24000, 1), right = Noise(24000, 2);
    ASSERT_TRUE(Record());
    ASSERT_TRUE(owner.WaitForBlocks(1));
    Speak(left, right);
    ASSERT_TRUE(owner.WaitForBlocks(owner.blocks + 15));
    recorder.StopRecording();

    EXPECT_TRUE(SameSound(Trimmed(Channel(ToSamples(owner.bytes), 0)), left));
    EXPECT_TRUE(SameSound(Trimmed(Channel(ToSamples(owner.bytes), 1)), right));
    EXPECT_NE(mixerId, kNoMixer);
    EXPECT_EQ(mixerId, recorder.GetWaveInMixerId(16000, 16, 2));
}

TEST_F(WaveIn, ABufferHoldsOneBlockPerChannelAtEitherWidth)
{
    for (const auto& [format, blockBytes] :
         {std::pair{PcmFormat(22050, 16), 2204}, {PcmFormat(8000, 8), 401}}) {
        owner.blockBytes = blockBytes;
        owner.blocks = 0;
        owner.bytes.clear();
        ASSERT_TRUE(Record(format));
        ASSERT_TRUE(owner.WaitForBlocks(2));
        recorder.StopRecording();
        EXPECT_EQ(std::ssize(owner.bytes), owner.blocks * blockBytes * 2);
    }
}

TEST_F(WaveIn, AStopHandsOnTheBuffersThatWereFull)
{
    // The recorder's thread is kept busy while the device fills buffers, and then stops at once.
    ASSERT_TRUE(Record());
    int before = 0;
    MMTIME time{TIME_BYTES, {}};
    recorder.Invoke([&] {
        before = owner.blocks;
        const DWORD wanted = (before + 8) * 3200;
        for (; time.u.cb < wanted; Sleep(10))
            waveInGetPosition(recorder.GetWaveInHandle(), &time, sizeof time);
        recorder.StopRecording();
    });
    EXPECT_GE(owner.blocks, before + 7);
    EXPECT_EQ(recorder.GetWaveInHandle(), nullptr);
}

TEST_F(WaveIn, RefusesWhatCannotBeRecorded)
{
    for (const long blockBytes : {0L, 1L, -1600L, LONG_MAX}) {
        owner.blockBytes = blockBytes;
        EXPECT_FALSE(Record()) << blockBytes;
    }
    owner.blockBytes = 1600;
    for (const auto& unusable :
         {PcmFormat(0, 16), PcmFormat(384001, 16), PcmFormat(16000, 0), PcmFormat(16000, 12)})
        EXPECT_FALSE(Record(unusable));
    recorder.m_DeviceId = 77;
    recorder.m_bDeviceIdInActive = true;
    EXPECT_FALSE(Record());
    EXPECT_EQ(recorder.GetWaveInHandle(), nullptr);

    // The slowest and the fastest rate that get as far as the device.
    recorder.m_DeviceId = 0;
    owner.blockBytes = 32000 * 60;
    Record(PcmFormat(384000, 16));
    Record(PcmFormat(100, 16));
    EXPECT_TRUE(Record());
    recorder.StopRecording();
    EXPECT_EQ(owner.blocks, 0) << "a buffer that is not full is dropped";
}

TEST_F(WaveIn, WritesAHeaderIntoANewFileOrOverAnOldOne)
{
    const TempFolder folder;
    const std::string path = folder / "take.wav";
    EXPECT_FALSE(recorder.WriteWaveFileHeader(path.c_str(), &kMono16, 0, FALSE));

    const Samples sound = Noise(100);
    WriteBytes(path, ToBytes(Join({Samples(23), sound})));
    ASSERT_TRUE(recorder.WriteWaveFileHeader(path.c_str(), &kMono16, 200, FALSE));
    ASSERT_TRUE(Shell(folder, "sox take.wav take.raw"));
    EXPECT_EQ(ToSamples(ReadBytes(folder / "take.raw")), sound);
    EXPECT_EQ(ReadBytes(path)[4], 246 - 8);

    ASSERT_TRUE(recorder.WriteWaveFileHeader(path.c_str(), &kMono16, 0, TRUE));
    EXPECT_EQ(ReadBytes(path).size(), 46u);
}

} // namespace
