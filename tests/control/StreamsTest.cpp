#include "control/Fixture.h"
#include "control/Rounds.h"
#include "support/Canvas.h"
#include "support/GuardedBuffer.h"
#include "support/Loopback.h"

namespace {

class Streams : public ControlTest {
protected:
    void Start(bool recordOnly)
    {
        control.SetParam("RealTimePlayForRecord", recordOnly ? "1" : "0");
        ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
    }

    /// In pieces of uneven sizes, some longer than a block.
    void Append(const Bytes& bytes)
    {
        for (std::size_t at = 0, size = 100; at < bytes.size(); at += size, size = size * 7 % 5003) {
            const Bytes piece(bytes.begin() + at, bytes.begin() + std::min(at + size, bytes.size()));
            ASSERT_EQ(control("AppendPlayData", HostBytes(piece), static_cast<long>(piece.size())), kOk);
        }
    }

    /// From memory that ends with the last sample.
    long Push(const char* method, const Samples& samples)
    {
        const GuardedBuffer piece(samples.size() * 2);
        std::ranges::copy(samples, piece.data<short>());
        return control(method, piece.data(), static_cast<long>(piece.size()));
    }
};
using StreamsLoopback = Streams;

TEST_F(StreamsLoopback, APlayedStreamIsHeardAndKeptSampleForSample)
{
    const Samples sound = Noise(20001);
    Listener listener;
    Start(false);
    Append(WavBytes(sound));
    EXPECT_EQ(control("StopRecord"), 1);
    ASSERT_EQ(control("FinishAppendData"), kOk);
    ASSERT_TRUE(WaitFor(kEventEndPlay));

    EXPECT_EQ(listener.Heard(sound.size()), sound);
    EXPECT_EQ(control.Audio(), Join({sound, Samples(799)}));
    Events events = control.TakeEvents();
    std::erase_if(events, [](const Event& event) {
        return event.id != kEventNewDataComing && event.id != kEventEndPlay;
    });
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), Event{kEventEndPlay});
    EXPECT_EQ(events.end()[-2], (Event{kEventNewDataComing, {26}})) << "every block before the end";
}

TEST_F(StreamsLoopback, AStoppedStreamKeepsWhatWasPlayedAtFullLevel)
{
    const Samples sound = Noise(16000 * 30);
    control.SetParam("PlayVolThreshold", "0.5");
    Start(false);
    Append(ToBytes(sound));
    ASSERT_TRUE(WaitFor(kEventNewDataComing, 3));
    EXPECT_EQ(control("PausePlay"), 1);
    EXPECT_EQ(control("ResumePlay"), 1);
    EXPECT_EQ(control("StopPlay"), 1);
    const Samples kept = Trimmed(control.Audio());
    EXPECT_GE(kept.size(), 2400u);
    EXPECT_EQ(kept, Slice(sound, 0, kept.size()));
    EXPECT_EQ(control.CountOf(kEventEndPlay), 0);
}

// The end of a played stream comes on the player's thread. A host that polls, and takes no message
// meanwhile, finds the stream over as soon as it is, as it would a playback, and may play its take.
TEST_F(StreamsLoopback, AStreamThatHasPlayedOutIsOverBeforeItsEndIsTaken)
{
    const Samples sound = Noise(16000 * 2);
    const std::pair<const char*, std::function<void()>> plays[] = {
        {"Play", [&] { EXPECT_EQ(control("Play"), kOk); }},
        {"PlayRange", [&] { EXPECT_EQ(control("PlayRange", 0, 0), kOk); }},
        {"the space bar", [&] { SendMessageA(control.container->ControlWindow(), WM_KEYDOWN, VK_SPACE, 1); }},
    };
    for (const auto& [name, play] : plays) {
        SCOPED_TRACE(name);
        Start(false);
        Append(ToBytes(sound));
        EXPECT_EQ(control("CurrentStatus"), kRecording) << "a stream counts as a take";
        ASSERT_EQ(control("FinishAppendData"), kOk);
        ASSERT_TRUE(PollUntil([&] { return control("CurrentStatus") == kResting; }));
        for (const char* call : {"PausePlay", "ResumePlay", "PausePlay"}) {
            EXPECT_EQ(control(call), 0) << call;
            EXPECT_EQ(control("CurrentStatus"), kResting) << call;
        }
        control.TakeEvents();
        if (name == plays[0].first) { // where the strip lies in a control that has shown nothing else
            control.Mouse(WM_LBUTTONDOWN, 251, 100, MK_LBUTTON);
            control.Mouse(WM_LBUTTONUP, 251, 100);
            EXPECT_EQ(control.CountOf(kEventChangeSelPos), 1) << "the click is taken";
        }
        EXPECT_EQ(control.CountOf(kEventEndPlay), 0);

        // Playing takes the stream's end first, with all its blocks, and then plays the take.
        play();
        EXPECT_EQ(control.CountOf(kEventEndPlay), 1) << "the stream's, inside the call";
        EXPECT_EQ(control.Audio(), sound);
        EXPECT_EQ(control("PausePlay"), 1) << "the playback of the take is on";
        EXPECT_EQ(control("CurrentStatus"), kPausing);
        EXPECT_EQ(control("StopPlay"), kOk);
        PumpMessages();
        EXPECT_EQ(control.CountOf(kEventEndPlay), 2) << "and the playback's";
        EXPECT_EQ(control("CurrentStatus"), kResting);
        control("Close");
    }
}

// Whoever takes the end of a stream that has played out, the message loop or a call, its EndPlay finds the
// stream over: the take stored under the name in force then, the control at rest, and what the handler
// starts started afresh, a playback ending with an EndPlay of its own.
TEST_F(StreamsLoopback, WhenAStreamsEndPlayFiresTheStreamIsOver)
{
    const Samples sound = Noise(3900);
    const Samples take = Join({sound, Samples(100)});
    const struct {
        const char* name;
        std::function<void()> take;
        bool bPlays; // and so stops what the handler played, and then plays itself
    } takers[] = {
        {"the message loop", [&] { EXPECT_TRUE(WaitFor(kEventEndPlay)); }, false},
        {"StopPlay",
         [&] {
             ASSERT_TRUE(PollUntil([&] { return control("CurrentStatus") == kResting; }));
             EXPECT_EQ(control("StopPlay"), 1);
         },
         false},
        {"Play",
         [&] {
             ASSERT_TRUE(PollUntil([&] { return control("CurrentStatus") == kResting; }));
             EXPECT_EQ(control("Play"), kOk);
         },
         true},
    };
    const struct {
        const char* name;
        std::function<long()> start;
        long started; // the answer of a start
        long status;  // right after the handler
    } starts[] = {
        {"Play", [&] { return control("Play"); }, kOk, kPlaying},
        {"Recorder", [&] { return control("Recorder"); }, 1, kRecording},
    };
    for (const auto& taker : takers) {
        for (const auto& [startName, start, started, status] : starts) {
            SCOPED_TRACE(testing::Message()
                         << taker.name << " takes the end, the handler calls " << startName);
            const std::string first = folder / "first.wav", next = folder / "next.wav";
            control.SetParam("OriRecordFile", first);
            std::optional<long> seen, answer;
            bool bFileReady = false;
            control.sink->handler = [&](DISPID id, auto) {
                if (id != kEventEndPlay || seen)
                    return;
                seen = control("CurrentStatus");
                bFileReady = ReadWav(first) == take;
                control.SetParam("OriRecordFile", next);
                answer = start();
                EXPECT_EQ(control("CurrentStatus"), status);
            };
            Start(false);
            Append(WavBytes(sound));
            ASSERT_EQ(control("FinishAppendData"), kOk);
            taker.take();
            ASSERT_TRUE(seen);
            EXPECT_EQ(*seen, kResting);
            EXPECT_TRUE(bFileReady) << "the take is stored before its EndPlay";
            EXPECT_EQ(answer, started);

            const bool bPlayed = startName == starts[0].name;
            const long ends = 1 + bPlayed + (taker.bPlays && bPlayed);
            if (!bPlayed) {
                ASSERT_TRUE(WaitUntil([&] { return control.Float("AudioLength") > 0; }));
            }
            control("StopRecord");
            EXPECT_TRUE(WaitUntil([&] { return control.CountOf(kEventEndPlay) >= ends; }));
            PumpMessages();
            EXPECT_EQ(control.CountOf(kEventEndPlay), ends) << "one for the stream and each playback";
            EXPECT_EQ(ReadWav(first), take);
            EXPECT_EQ(bPlayed, !Exists(next)) << "the handler's take has its own name";
            control.sink->handler = nullptr;
            control("StopPlay");
            control("Clean");
            DeleteFileA(next.c_str());
            control.TakeEvents();
        }
    }
}

// The handler of a stream's last block may open a file, whether that block is whole or short: a short one
// has a turn of its own too, before the end.
TEST_F(StreamsLoopback, TheHandlerOfAStreamsLastBlockMayOpenAFile)
{
    const Samples other = Noise(1600, 2);
    const std::string path = folder / "other.wav";
    WriteWav(path, other);
    for (const long samples : {4000L, 3900L}) {
        SCOPED_TRACE(samples);
        std::optional<long> answer;
        control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
            if (id == kEventNewDataComing && arguments[0].lVal == 5)
                answer = control("OpenFile", path);
        };
        Start(false);
        Append(WavBytes(Noise(samples)));
        ASSERT_EQ(control("FinishAppendData"), kOk);
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, kOk);
        EXPECT_EQ(control.Audio(), other);
        control.sink->handler = nullptr;
        control("Close");
        PumpMessages();
        control.TakeEvents();
    }
}

// A chain of prompts, each one started from the EndPlay of the one before under a name of its own.
TEST_F(StreamsLoopback, EachStreamStartedFromTheEndOfTheLastIsKeptUnderItsOwnName)
{
    const Samples prompts[] = {Noise(4000, 1), Noise(4800, 2), Noise(2400, 3)};
    const auto path = [&](std::size_t prompt) {
        return folder / ("prompt" + std::to_string(prompt) + ".wav");
    };
    std::size_t next = 0;
    const auto play = [&] {
        control.SetParam("OriRecordFile", path(next));
        Start(false);
        Append(WavBytes(prompts[next++]));
        EXPECT_EQ(control("FinishAppendData"), kOk);
    };
    control.sink->handler = [&](DISPID id, auto) {
        if (id == kEventEndPlay && next < std::size(prompts))
            play();
    };
    play();
    ASSERT_TRUE(WaitFor(kEventEndPlay, std::size(prompts)));
    for (std::size_t prompt = 0; prompt < std::size(prompts); ++prompt)
        EXPECT_EQ(ReadWav(path(prompt)), prompts[prompt]) << prompt;
}

// A stream is over for the host once its last block has played and CurrentStatus reads 3, however much later
// its end is taken. Its take keeps the name in force then: a name set from then on, by a host that polls or
// by the handler of a block that still waits, a short one too, is the next take's.
TEST_F(StreamsLoopback, ANameSetOnceAStreamHasPlayedOutIsTheNextTakes)
{
    const std::string first = folder / "first.wav", next = folder / "next.wav";
    const struct {
        const char* name;
        long samples;
        bool bPolls; // else the handler of the last block names the next take
    } cases[] = {
        {"a host that polls", 4000, true},
        {"the handler of a stream's one short block", 700, false},
        {"the handler of a short block after whole ones", 3900, false},
    };
    for (const auto& [name, samples, bPolls] : cases) {
        SCOPED_TRACE(name);
        const Samples sound = Noise(samples), after = Noise(1600, 2);
        const long blocks = (samples + 799) / 800;
        control.SetParam("OriRecordFile", first);
        control.sink->handler = [&, blocks = blocks, bPolls = bPolls](DISPID id,
                                                                      std::span<VARIANT> arguments) {
            if (!bPolls && id == kEventNewDataComing && arguments[0].lVal == blocks)
                control.SetParam("OriRecordFile", next);
        };
        Start(false);
        Append(WavBytes(sound));
        ASSERT_EQ(control("FinishAppendData"), kOk);
        if (bPolls) {
            ASSERT_TRUE(PollUntil([&] { return control("CurrentStatus") == kResting; }));
            control.SetParam("OriRecordFile", next);
        }
        ASSERT_TRUE(WaitFor(kEventEndPlay));
        EXPECT_EQ(ReadWav(first), Join({sound, Samples(blocks * 800 - samples)}));
        EXPECT_FALSE(Exists(next)) << "until the next take ends";

        control.sink->handler = nullptr;
        Start(true);
        Append(ToBytes(after));
        ASSERT_EQ(control("FinishAppendData"), kOk);
        EXPECT_EQ(ReadWav(next), after);
        control("Close");
        DeleteFileA(first.c_str());
        DeleteFileA(next.c_str());
        PumpMessages();
        control.TakeEvents();
    }
}

// A block of 800 samples is one column of the strip.
TEST_F(Streams, TheStripFillsAndThenRollsAndShowsEachSoundOnce)
{
    constexpr COLORREF kWave = 0xABF01C;
    const auto loudPart = [&] {
        Canvas canvas(541, 200);
        control.DrawOn(canvas.Dc());
        const RECT box = canvas.BoxOf(kWave, {1, 11, 501, 80});
        return std::pair(box.left, box.right);
    };
    const auto silence = [&](int blocks) { Append(ToBytes(Samples(800 * blocks))); };

    // These come before the take's first paint.
    Start(true);
    silence(100);
    Append(ToBytes(Noise(800 * 20)));
    EXPECT_EQ(loudPart(), std::pair(101L, 121L));
    silence(200);
    EXPECT_EQ(loudPart(), std::pair(101L, 121L));
    silence(230);
    EXPECT_EQ(loudPart(), std::pair(51L, 71L));
}

TEST_F(Streams, ARecordOnlyStreamIsKeptAndItsBlocksCanBeRead)
{
    Samples sound = Noise(20001);
    sound[900] = sound[901] = -31000;
    control.SetParam("OriRecordFile", folder / "take.wav");
    Start(true);
    Append(ToBytes(sound));
    EXPECT_EQ(control("GetCutoffSampleNum", 2), 2);
    EXPECT_EQ(control("GetCutoffSampleNum", 0), -1);
    const GuardedBuffer blocks(4000);
    EXPECT_EQ(control("GetWavData", 900, 2000, blocks.data<short>()), kOk);
    EXPECT_EQ(Samples(blocks.data<short>(), blocks.data<short>() + 1600), Slice(sound, 800, 2400));
    EXPECT_EQ(control("GetBufferData", 25, blocks.data()), kNoData);

    ASSERT_EQ(control("FinishAppendData"), kOk);
    EXPECT_EQ(control.CountOf(kEventEndPlay), 1);
    EXPECT_EQ(ReadWav(folder / "take.wav"), Join({sound, Samples(799)}));
    const HostBytes block(1600);
    EXPECT_EQ(control("GetRecData", 1, block), kOk);
    EXPECT_EQ(ToSamples(block.Read()), Slice(sound, 800, 1600));
    EXPECT_EQ(control("GetRecData", 1, HostBytes(1599)), kBufferTooSmall);
    EXPECT_EQ(control("Clean"), 1);
    EXPECT_EQ(control("Clean"), 0);
}

TEST_F(Streams, BadStreamsAreRefused)
{
    for (const std::string wrong : {"__KIND_STR__=2;", "__SAMPLERATE_STR__=44100;", "__CHANNLES_STR__=2;"})
        EXPECT_EQ(control("RealTimePlay", HostBytes(wrong + kStreamFormat)), kBadArgument) << wrong;
    EXPECT_EQ(control("RealTimePlay", kStreamFormat), kNullPointer);
    Start(true);
    EXPECT_EQ(control("AppendPlayData", HostBytes(10), 11), kBadArgument);
    control("FinishAppendData");
    EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0") << "a take with no blocks opens nothing";
    EXPECT_EQ(control("CurrentStatus"), kResting);
}

TEST_F(Streams, ATakeThatCannotBeSavedStaysInItsBuffers)
{
    const Samples old = Noise(1600, 1), pushed = Noise(1600, 2);
    Open(old);
    control.SetParam("OriRecordFile", folder / "missing\\take.wav");
    Push("SetNewBufferData", pushed);
    EXPECT_EQ(control("StopRecord"), kCannotOpen);
    EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0") << "the take has closed the file";
    ASSERT_EQ(control("SaveFile", folder / "rescued.pcm"), kOk);
    EXPECT_EQ(ReadBytes(folder / "rescued.pcm"), ToBytes(pushed));
    EXPECT_EQ(control("SaveFile", folder / "rescued.ogg"), kUnsupportedFileType);
    EXPECT_EQ(ReadWav(folder / "sound1.wav"), old);
}

// Pushed data may end with a file open. Its take closes that file first, as a recording does as it starts,
// and then ends as any take: the empty selection reported, the take saved, here over the file that was
// open, and opened with the cursor on 0.
TEST_F(Streams, PushedDataThatEndsWithAFileOpenClosesItAndEndsAsAnyTake)
{
    const Samples pushed = Noise(3200, 2);
    Open(Noise(4000, 1));
    control("SetSelectRange", 100, 2000);
    const Event dropped{kEventChangeSelPos, {control("GetStartPos"), control("GetEndPos")}};
    ASSERT_EQ(dropped.numbers, (std::vector<long>{100, 2000}));
    control.SetParam("OriRecordFile", folder / "sound1.wav");
    Push("SetBufferData", pushed);
    control.TakeEvents();

    EXPECT_EQ(control("StopRecord"), 1);
    Events events = control.TakeEvents();
    std::erase_if(events, [](const Event& event) { return event.id != kEventChangeSelPos; });
    EXPECT_EQ(events, (Events{dropped, {kEventChangeSelPos, {0, 0}}, {kEventChangeSelPos, {-1, -1}}}));
    EXPECT_EQ(control("GetCursorPos"), 0);
    EXPECT_EQ(ReadWav(folder / "sound1.wav"), pushed);
    EXPECT_EQ(control.Audio(), pushed);
}

// However far FinishAppendData got when memory ran out, it has left the stream as it found it, to end
// again, or the end has come then, with its one EndPlay: the control is at rest, and a later call that ends a
// take finds none to end.
TEST_F(Streams, AStreamsEndThatRunsOutOfMemoryFiresNoEndPlayLater)
{
    const Samples sound = Noise(2400);
    RunRounds(1, [&](Dice&) {
        for (long failing = 1;; ++failing) {
            const std::string step = "allocation " + std::to_string(failing);
            SCOPED_TRACE(step);
            BeginStep("FinishAppendData, failing " + step);
            Start(true);
            Append(ToBytes(sound));
            control.TakeEvents();
            unique_variant answer;
            FailAllocation(failing);
            control.Invoke(control.IdOf("FinishAppendData"), DISPATCH_METHOD, {}, &answer);
            const bool bFailed = AllocationFailed();
            FailAllocation(0);
            const long endPlays = control.CountOf(kEventEndPlay);
            if (!bFailed) {
                EXPECT_EQ(endPlays, 1);
                break;
            }
            if (control("CurrentStatus") == kRecording) {
                EXPECT_EQ(endPlays, 0) << "the stream goes on";
                EXPECT_EQ(control("FinishAppendData"), kOk);
                EXPECT_EQ(control.CountOf(kEventEndPlay), 1);
            } else {
                EXPECT_EQ(control("CurrentStatus"), kResting);
                EXPECT_EQ(endPlays, 1);
                control("Clean");
                PumpMessages();
                EXPECT_EQ(control.CountOf(kEventEndPlay), endPlays) << "after the end";
            }
            control("Clean");
        }
    });
}

// A take that has ended never takes a name that the host sets later. One whose save failed goes to a temp
// file when a method drops its buffers, and a second StopRecord saves nothing; the name is the next take's.
TEST_F(StreamsLoopback, ATakeThatHasEndedNeverTakesALaterName)
{
    const Samples failed = Noise(1600, 1), pushed = Noise(1600, 2);
    const std::string other = folder / "other.wav", following = folder / "following.wav";
    WriteWav(other, Noise(800, 3));
    const auto tempFiles = [&] {
        std::vector<Samples> takes;
        for (const std::string& name : temp.Names())
            takes.push_back(ReadWav(temp / name));
        return takes;
    };
    const struct {
        const char* name;
        std::function<long()> drop;
        long answer;
        bool bRecords; // the drop starts the next take
    } drops[] = {
        {"Clean", [&] { return control("Clean"); }, 1, false},
        {"OpenFile", [&] { return control("OpenFile", other); }, kOk, false},
        {"Recorder", [&] { return control("Recorder"); }, 1, true},
        {"StopRecord, then Clean", [&] { return control("StopRecord") + 2 * control("Clean"); }, 2, false},
    };
    for (const auto& [name, drop, answer, bRecords] : drops) {
        SCOPED_TRACE(name);
        control.SetParam("OriRecordFile", folder / "missing\\take.wav");
        Push("SetBufferData", failed);
        ASSERT_EQ(control("StopRecord"), kCannotOpen);
        control.SetParam("OriRecordFile", following);
        EXPECT_EQ(drop(), answer);
        EXPECT_EQ(tempFiles(), std::vector<Samples>{failed}) << "the failed take, in a temp file";
        EXPECT_FALSE(Exists(following));

        if (bRecords) {
            ASSERT_TRUE(WaitFor(kEventNewDataComing));
        } else {
            control("Close");
            Push("SetBufferData", pushed);
        }
        EXPECT_EQ(control("StopRecord"), 1);
        const Samples next = ReadWav(following);
        EXPECT_FALSE(next.empty()) << "the next take";
        if (!bRecords) {
            EXPECT_EQ(next, pushed);
        }
        control("Close");
        control("Clean");
        DeleteFileA(following.c_str());
        for (const std::string& file : temp.Names())
            DeleteFileA((temp / file).c_str());
        control.TakeEvents();
    }

    // A take that has been saved is not saved again.
    control.SetParam("SaveTempFileForEdit", "0");
    control.SetParam("OriRecordFile", folder / "stop1.wav");
    Push("SetBufferData", failed);
    ASSERT_EQ(control("StopRecord"), 1);
    control.SetParam("OriRecordFile", folder / "stop2.wav");
    EXPECT_EQ(control("StopRecord"), 0);
    EXPECT_EQ(control("Clean"), 1);
    EXPECT_EQ(ReadWav(folder / "stop1.wav"), failed);
    EXPECT_FALSE(Exists(folder / "stop2.wav"));
    EXPECT_TRUE(temp.Names().empty());
    Push("SetBufferData", pushed);
    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_EQ(ReadWav(folder / "stop2.wav"), pushed);
}

// Nothing was written under the host's name, so it is still the next take's.
TEST_F(Streams, ATakeThatIsDroppedUnsavedIsLeftInATempFile)
{
    const Samples pushed = Noise(1600);
    const std::string missing = folder / "missing\\take.wav";
    control.SetParam("OriRecordFile", missing);
    Push("SetNewBufferData", pushed);
    EXPECT_EQ(control("Clean"), 1);
    const std::vector<std::string> names = temp.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with(".tmp")) << names[0];
    EXPECT_EQ(ReadWav(temp / names[0]), pushed);
    EXPECT_EQ(control.GetParam("OriRecordFile"), missing);
    control.Release();
    EXPECT_EQ(temp.Names(), std::vector<std::string>{}) << "the temp file goes with the control";
}

TEST_F(Streams, PushedDataKeepsItsMeaningAndIsSavedEvenWithAFileOpen)
{
    const Samples sound = Noise(5000);
    Open(Noise(800, 2));
    Push("SetBufferData", Slice(sound, 0, 10));
    Push("SetBufferData", Slice(sound, 10, 3300));
    control("SetBufferLenInMs", 7);
    control.Put("RecSamplesPerSec", 8000);
    Push("SetBufferData", Slice(sound, 3300, 4800));
    EXPECT_EQ(Push("SetNewBufferData", Slice(sound, 4800, 5000)), kOk);
    EXPECT_EQ(Push("SetNewBufferData", {}), kBadSize);
    control.Put("SampleWidth", 24);
    EXPECT_EQ(Push("SetNewBufferData", sound), kFailed);

    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_EQ(ReadBytes(control.GetParam("OriRecordFile")), WavBytes(Join({sound, Samples(1400)})));
}

TEST_F(StreamsLoopback, PushedBlocksPlayAfterTheEighth)
{
    const Samples sound = Noise(8 * 800);
    control("SetBufferLenInMs", 50);
    for (const char* method : {"SetNewBufferData", "SetBufferData"}) {
        Listener listener;
        for (int block = 0; block < 8; ++block)
            Push(method, Slice(sound, block * 800, block * 800 + 800));
        ASSERT_TRUE(WaitFor(kEventEndPlay));
        EXPECT_EQ(listener.Heard(sound.size()), sound) << method;
        control("Clean");
        control.TakeEvents();
    }
}

Control* g_stopping;

void StopFromCallback(char*, long, long, void*)
{
    (*g_stopping)("StopPlay");
}

TEST_F(Streams, StoppingFromTheCallbackOrAnEventLosesAndReordersNothing)
{
    const Samples sound = Noise(800 * 40 + 8);
    const HostBytes piece(sound);
    g_stopping = &control;
    for (const bool fromCallback : {true, false}) {
        control.sink->handler = nullptr;
        Start(true);
        control("SetSoundInCallBack", reinterpret_cast<long*>(fromCallback ? StopFromCallback : nullptr));
        std::vector<long> answers;
        if (!fromCallback)
            control.sink->handler = [&](DISPID id, auto) {
                const long answer = control("StopPlay");
                if (id == kEventNewDataComing)
                    answers.push_back(answer);
            };
        control("AppendPlayData", piece, static_cast<long>(sound.size() * 2));
        EXPECT_EQ(Trimmed(control.Audio()), sound);
        if (!fromCallback) {
            ASSERT_GT(answers.size(), 1u);
            EXPECT_EQ(std::count(answers.begin() + 1, answers.end(), 1), answers.size() - 1)
                << "the blocks that the first StopPlay stores";
        }
    }
}

TEST_F(Streams, AHostMayAnswerEachBlockWithTheNext)
{
    const Samples sound = Noise(800 * 30);
    const auto append = [&](long block) {
        control("AppendPlayData", HostBytes(Slice(sound, block * 800, block * 800 + 800)), 1600);
    };
    control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
        if (id == kEventNewDataComing && arguments[0].lVal < 30)
            append(arguments[0].lVal);
    };
    Start(true);
    append(0);
    control("FinishAppendData");
    EXPECT_TRUE(control.Audio() == sound);
}

TEST_F(Streams, EachTakeGoesToItsOwnFileWhenNoneIsOpenedForEditing)
{
    for (const int take : {1, 2}) {
        const std::string path = folder / (std::to_string(take) + ".wav");
        control.SetParam("SaveTempFileForEdit", "0");
        control.SetParam("OriRecordFile", path);
        Start(true);
        Append(ToBytes(Noise(800, take)));
        control("FinishAppendData");
        EXPECT_EQ(ReadWav(path), Noise(800, take));
        EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0");
    }
}

TEST_F(Streams, ARunningTakeReachesTheHostsFileWhenTheControlGoes)
{
    const Samples sound = Noise(1600);
    control.SetParam("OriRecordFile", folder / "take.wav");
    Start(true);
    Append(ToBytes(sound));
    control.Release();
    EXPECT_EQ(ReadWav(folder / "take.wav"), sound);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"take.wav"});
}

} // namespace
