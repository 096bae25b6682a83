#include "control/Fixture.h"
#include "control/Rounds.h"
#include "support/Shell.h"

namespace {

constexpr DWORD kFamineMs = 1500;
constexpr long kRecordBlockSamples = 800;
constexpr std::size_t kStreamBlockSamples = 320;

class Famine : public testing::TestWithParam<Refusal> {
protected:
    /// Each of these is answered, with a failure or not; none may end the host or keep it.
    void CallThroughout(Control& player, Control& recorder, Control& streamer, Control& converter)
    {
        const Bytes piece = ToBytes(Noise(1600));
        for (const DWORD start = GetTickCount(); GetTickCount() - start < kFamineMs;) {
            converter.Try("OpenFile", folder / "song.mp3");
            streamer.Try("AppendPlayData", HostBytes(piece), static_cast<long>(piece.size()));
            for (Control* control : {&player, &recorder, &streamer, &converter}) {
                control->Try("CurrentStatus");
                control->Try("SetParam", "PlayVolThreshold", "0.9");
            }
            PumpMessages();
        }
    }

    TempFolder folder;
    TempFolder temp;
};
using FamineLoopback = Famine;

// Four controls, so that the player, the recorder, the stream and the decoder all run at once.
TEST_P(FamineLoopback, PlaybackRecordingStreamsAndDecodingRideItOutAndEndOnceMemoryIsBack)
{
    WriteWav(folder / "long.wav", Noise(16000 * 4));
    ASSERT_TRUE(Shell(folder, "ffmpeg -v error -i long.wav -ar 16000 -b:a 32k song.mp3"));

    RunRounds(1, [&](Dice&) {
        Control player(161, 80), recorder(161, 80), streamer(161, 80), converter(161, 80);
        for (Control* control : {&player, &recorder, &streamer, &converter})
            control->SetParam("TempPath", temp.Path());
        ASSERT_EQ(player("OpenFile", folder / "long.wav"), kOk);
        ASSERT_EQ(player("Play"), kOk);
        ASSERT_EQ(recorder("Recorder"), 1);
        ASSERT_EQ(streamer("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
        const Bytes stream = ToBytes(Noise(16000 * 2));
        ASSERT_EQ(streamer("AppendPlayData", HostBytes(stream), static_cast<long>(stream.size())), kOk);
        ASSERT_TRUE(WaitUntil([&] { return recorder.CountOf(kEventNewDataComing) >= 2; }));

        BeginStep("refuse allocations");
        RefuseAllocations(GetParam());
        CallThroughout(player, recorder, streamer, converter);
        RefuseAllocations(Refusal::None);
        BeginStep("memory is back");

        ASSERT_EQ(streamer("FinishAppendData"), kOk);
        ASSERT_TRUE(WaitUntil([&] { return streamer.CountOf(kEventEndPlay) >= 1; }));
        ASSERT_TRUE(WaitUntil([&] { return player.CountOf(kEventEndPlay) >= 1; }));
        ASSERT_EQ(recorder("StopRecord"), 1);
        PumpMessages();

        EXPECT_EQ(player.CountOf(kEventEndPlay), 1);
        EXPECT_EQ(streamer.CountOf(kEventEndPlay), 1);
        const long blocks = recorder.CountOf(kEventNewDataComing);
        EXPECT_EQ(static_cast<long>(recorder.Audio().size()), blocks * kRecordBlockSamples);
        for (Control* control : {&player, &recorder, &streamer, &converter})
            EXPECT_EQ((*control)("CurrentStatus"), kResting);
        EXPECT_EQ(converter("OpenFile", folder / "song.mp3"), kOk);
        EXPECT_EQ(player("Play"), kOk) << "the player is free again";
        EXPECT_TRUE(WaitUntil([&] { return player.CountOf(kEventEndPlay) >= 2; }));
    });
}

INSTANTIATE_TEST_SUITE_P(EveryOrSmall, FamineLoopback, testing::Values(Refusal::All, Refusal::Small),
                         [](const auto& test) { return test.param == Refusal::All ? "Every" : "Small"; });

class RecorderFamineLoopback : public ControlTest {
protected:
    /// A click on the wave places the cursor again. A refused Recorder has closed the file, so the click is
    /// on a pushed block, which shows as a finished take.
    void ExpectAClickToPlaceTheCursor()
    {
        Bytes block = ToBytes(Noise(800));
        ASSERT_EQ(control("SetBufferData", reinterpret_cast<char*>(block.data()), 1600L), kOk);
        control.Repaint();
        control.TakeEvents();
        control.Mouse(WM_LBUTTONDOWN, 101, 50, MK_LBUTTON);
        control.Mouse(WM_LBUTTONUP, 101, 50);
        EXPECT_EQ(control.CountOf(kEventChangeSelPos), 1) << "a click";
        control("Clean");
    }
};

// However far a Recorder got when memory ran out, it leaves no take behind that records nothing and keeps
// the view from the host, and the next Recorder records. It starts from an open file, which it closes on its
// way, and from rest; from rest the failures are counted on every thread, for the recorder's thread does part
// of the work.
TEST_F(RecorderFamineLoopback, ARecorderRefusedForMemoryLeavesTheControlAtRestAndTheNextOneRecords)
{
    const Samples sound = Noise(16000);
    RunRounds(1, [&](Dice&) {
        for (const bool bFromRest : {false, true}) {
            long refused = 0;
            for (long failing = 1;; ++failing) {
                const std::string step =
                    (bFromRest ? "any thread's allocation " : "allocation ") + std::to_string(failing);
                SCOPED_TRACE(step);
                BeginStep("Recorder, failing " + step);
                if (bFromRest)
                    control("Clean");
                else
                    Open(sound);
                unique_variant answer;
                FailAllocation(failing, bFromRest);
                const HRESULT result = control.Invoke(control.IdOf("Recorder"), DISPATCH_METHOD, {}, &answer);
                const bool bFailed = AllocationFailed();
                FailAllocation(0);
                const bool bStarted = result == S_OK && answer.vt == VT_I4 && answer.lVal == 1;
                if (!bFailed) {
                    EXPECT_TRUE(bStarted);
                    EXPECT_GT(refused, 0);
                    ASSERT_EQ(control("StopRecord"), 1);
                    break;
                }
                if (bStarted) {
                    EXPECT_EQ(control("CurrentStatus"), kRecording);
                } else {
                    ++refused;
                    EXPECT_EQ(control("CurrentStatus"), kResting);
                    ExpectAClickToPlaceTheCursor();
                    const long blocks = control.CountOf(kEventNewDataComing);
                    ASSERT_EQ(control("Recorder"), 1);
                    ASSERT_TRUE(WaitFor(kEventNewDataComing, blocks + 2));
                }
                ASSERT_EQ(control("StopRecord"), 1);
            }
        }
    });
}

/// Who takes the end of a take: the message loop, or a call that the host makes once the stream has played
/// out; or StopRecord, for a recording.
enum class EndTaker { MessageLoop, StopPlay, Play, StopRecord };

class EndFamineLoopback : public ControlTest, public testing::WithParamInterface<EndTaker> {
protected:
    bool IsStream() const { return GetParam() != EndTaker::StopRecord; }

    /// A stream of `sound` that has played out, with no message taken since, or a recording of a few blocks.
    void StartTake(const Samples& sound)
    {
        if (!IsStream()) {
            ASSERT_EQ(control("Recorder"), 1);
            ASSERT_TRUE(WaitFor(kEventNewDataComing, 2));
            return;
        }
        // So that a playback that Play starts is on until it is stopped, and shows in CurrentStatus.
        control.Put("IsRepeatPlay", 1);
        ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
        const Bytes bytes = ToBytes(sound);
        ASSERT_EQ(control("AppendPlayData", HostBytes(bytes), static_cast<long>(bytes.size())), kOk);
        ASSERT_EQ(control("FinishAppendData"), kOk);
        ASSERT_TRUE(PollUntil([&] { return control("CurrentStatus") == kResting; }));
    }

    /// A stream's take is its sound, its last block filled up; a recording's is as long as its blocks. A
    /// block that finds no memory on its way is lost, as it would be at any other time, and the take is the
    /// rest.
    void ExpectTake(const Samples& kept, const Samples& sound)
    {
        if (!IsStream()) {
            const long blocks = control.CountOf(kEventNewDataComing);
            EXPECT_EQ(kept.size() % kRecordBlockSamples, 0u);
            EXPECT_LE(std::abs(std::ssize(kept) / kRecordBlockSamples - blocks), 1) << blocks << " blocks";
            return;
        }
        const auto filled = [](Samples samples) {
            samples.resize((samples.size() + kRecordBlockSamples - 1) / kRecordBlockSamples *
                           kRecordBlockSamples);
            return samples;
        };
        bool bTake = kept == filled(sound);
        // The player's blocks and the take's.
        for (const std::size_t block : {kStreamBlockSamples, std::size_t{kRecordBlockSamples}}) {
            for (std::size_t start = 0; start < sound.size() && !bTake; start += block) {
                Samples rest = sound;
                rest.erase(rest.begin() + start, rest.begin() + std::min(start + block, rest.size()));
                bTake = kept == filled(rest);
            }
        }
        EXPECT_TRUE(bTake) << kept.size() << " samples kept";
    }

    /// Takes the end with the host's thread's allocation `failing` refused. True when that allocation came.
    bool TakeEndFailing(long failing)
    {
        const char* const calls[] = {nullptr, "StopPlay", "Play", "StopRecord"};
        const char* call = calls[static_cast<int>(GetParam())];
        const DISPID id = call ? control.IdOf(call) : DISPID_UNKNOWN;
        FailAllocation(failing);
        if (call) {
            unique_variant answer;
            control.Invoke(id, DISPATCH_METHOD, {}, &answer);
        } else {
            // Memory is back as soon as the allocation has been refused, for the rest of the end too.
            (void)WaitUntil([&] { return control.CountOf(kEventEndPlay) >= 1 || AllocationFailed(); });
        }
        const bool bFailed = AllocationFailed();
        FailAllocation(0);
        return bFailed;
    }
};

// Whichever allocation fails while a take ends, and whoever takes the end, the end completes once memory is
// back: the control at rest, one EndPlay for a stream that has played out, the take in its file or in the
// buffers for SaveFile to rescue, and the host's name still the next take's when nothing was written under
// it. The sweep goes on until the end makes no allocation that it has not refused once.
TEST_P(EndFamineLoopback, AnEndThatIsRefusedAnAllocationCompletesAllTheSame)
{
    RunRounds(1, [&](Dice&) {
        std::string file;
        for (long failing = 1;; ++failing) {
            const std::string step = "allocation " + std::to_string(failing);
            SCOPED_TRACE(step);
            BeginStep("the end, failing " + step);
            const Samples sound = Noise(1500, failing);
            if (file.empty()) {
                file = folder / ("take" + std::to_string(failing) + ".wav");
                control.SetParam("OriRecordFile", file);
            }
            control.TakeEvents();
            StartTake(sound);
            const bool bFailed = TakeEndFailing(failing);

            const bool bPlaying = GetParam() == EndTaker::Play && control("CurrentStatus") == kPlaying;
            if (bPlaying) {
                EXPECT_EQ(control("StopPlay"), kOk);
            }
            const long ends = IsStream() + bPlaying;
            EXPECT_TRUE(WaitUntil([&] { return control.CountOf(kEventEndPlay) >= ends; }));
            PumpMessages();
            EXPECT_EQ(control.CountOf(kEventEndPlay), ends) << "one for the stream, and one for a playback";
            EXPECT_EQ(control("CurrentStatus"), kResting);

            if (Exists(file)) {
                ExpectTake(ReadWav(file), sound);
                file.clear();
            } else {
                const std::string rescue = folder / "rescue.wav";
                EXPECT_EQ(control("SaveFile", rescue), kOk);
                ExpectTake(ReadWav(rescue), sound);
                EXPECT_EQ(control.GetParam("OriRecordFile"), file) << "the next take's name";
            }
            // A control that has not come through stays so, and the rest would only tell of that.
            if (!bFailed || HasFailure())
                break;
        }
    });
}

std::string NameOf(const testing::TestParamInfo<EndTaker>& taker)
{
    const char* const names[] = {"MessageLoop", "StopPlay", "Play", "StopRecord"};
    return names[static_cast<int>(taker.param)];
}

INSTANTIATE_TEST_SUITE_P(EachTaker, EndFamineLoopback,
                         testing::Values(EndTaker::MessageLoop, EndTaker::StopPlay, EndTaker::Play,
                                         EndTaker::StopRecord),
                         NameOf);

} // namespace
