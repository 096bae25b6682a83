#include "control/Fixture.h"
#include "support/Canvas.h"
#include "support/GuardedBuffer.h"
#include "support/ImportPatch.h"
#include "support/Loopback.h"

#include <atomic>
#include <cstring>
#include <numeric>
#include <set>

namespace {

class RecordingLoopback : public ControlTest {
protected:
    void StartRecording()
    {
        ASSERT_EQ(control("Recorder"), 1);
        WaitForBlocks(3);
    }

    void WaitForBlocks(long more)
    {
        ASSERT_TRUE(WaitFor(kEventNewDataComing, control.CountOf(kEventNewDataComing) + more));
    }

    /// Speaks without pumping a message, then waits until the silence after it has been recorded.
    void Say(const Samples& left, const Samples& right)
    {
        Speak(left, right);
        PumpMessages();
        WaitForBlocks(12);
    }
};

/// A deadline for calls that a slow handler keeps from returning. Past it the handler ends the take, which
/// ends whatever such a call delivers, so that the test fails rather than hangs.
class CallWatch {
public:
    /// Makes the call; one made meanwhile from a handler runs under the same deadline.
    void Call(const std::function<void()>& call)
    {
        const bool bOuter = m_deadline == 0;
        if (bOuter)
            m_deadline = GetTickCount64() + kDeadlineMs;
        call();
        if (bOuter)
            m_deadline = 0;
    }

    /// For the handler: true once, as the deadline passes inside a call.
    bool JustMissed()
    {
        return m_deadline != 0 && GetTickCount64() > m_deadline && !std::exchange(missed, true);
    }

    bool missed = false;

private:
    static constexpr ULONGLONG kDeadlineMs = 10000;
    ULONGLONG m_deadline = 0;
};

std::atomic<int> g_lostBlocks = 0;

void WINAPI CountLostBlocks(LPCSTR line)
{
    if (std::strstr(line, " is lost") || std::strstr(line, " left out"))
        ++g_lostBlocks;
}

bool IsBlockEvent(DISPID id)
{
    return id == kEventNewDataComing || id == kEventNewDataEnergy || id == kEventRightChannelDataComing ||
           id == kEventLeftChannelDataComingCanChange || id == kEventRightChannelDataComingCanChange;
}

/// As a progress dialog does.
void WaitPumping(DWORD milliseconds)
{
    for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end; Sleep(5))
        PumpMessages();
}

/// The counts of the NewDataComing events.
std::vector<long> BlockNumbers(const Events& events)
{
    std::vector<long> numbers;
    for (const Event& event : events) {
        if (event.id == kEventNewDataComing)
            numbers.push_back(event.numbers.at(0));
    }
    return numbers;
}

std::vector<long> OneToN(std::size_t count)
{
    std::vector<long> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

Bytes g_calledBack;

void SoundIn(char* data, long length, long, void*)
{
    g_calledBack.insert(g_calledBack.end(), data, data + length);
}

TEST_F(RecordingLoopback, AHostThatBlocksForThreeSecondsLosesNothing)
{
    const Samples left = Noise(48000, 1), right = Noise(48000, 2);
    Bytes rightBytes;
    const DWORD thread = GetCurrentThreadId();
    control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
        EXPECT_EQ(GetCurrentThreadId(), thread);
        if (id == kEventRightChannelDataComing)
            std::ranges::copy(BytesOf(arguments[0]), std::back_inserter(rightBytes));
    };
    control("SetSoundInCallBack", reinterpret_cast<long*>(SoundIn));
    StartRecording();
    EXPECT_EQ(control("CurrentStatus"), kRecording);
    Say(left, right);

    Canvas canvas(541, 200);
    control("PauseRecorder");
    control.DrawOn(canvas.Dc());
    EXPECT_GT(canvas.Count(0xABF01C, {1, 20, 500, 80}), 200) << "the strip shows the sound";
    ASSERT_EQ(control("StopRecord"), 1);

    const Samples take = control.Audio();
    EXPECT_EQ(Trimmed(take), left);
    EXPECT_EQ(ToSamples(g_calledBack), take);
    EXPECT_EQ(Trimmed(ToSamples(rightBytes)), right);
    EXPECT_EQ(ReadWav(control.GetParam("OriRecordFile")), take);

    Events expected;
    for (long block = 1; block <= static_cast<long>(take.size() / 800); ++block) {
        expected.push_back({kEventNewDataComing, {block}});
        if (block % 5 == 0)
            expected.push_back({kEventNewDataEnergy});
        expected.push_back({kEventRightChannelDataComing, {1600}});
    }
    Events events = control.TakeEvents();
    std::erase_if(events, [](const Event& event) { return event.id < kEventNewDataComing; });
    EXPECT_EQ(events, expected);
}

TEST_F(RecordingLoopback, PausingOrResumingNoPlaybackChangesNothing)
{
    Open(Noise(1600));
    for (const char* call : {"PausePlay", "ResumePlay"}) {
        EXPECT_EQ(control(call), 0) << call;
        EXPECT_EQ(control("CurrentStatus"), kResting) << call;
    }

    StartRecording();
    for (const char* call : {"PausePlay", "ResumePlay", "Play", "PausePlay"}) {
        control(call);
        EXPECT_EQ(control("CurrentStatus"), kRecording) << call;
    }
    control("PauseRecorder");
    EXPECT_EQ(control("CurrentStatus"), kRecording);
    control("Play");
    EXPECT_EQ(control("CurrentStatus"), kRecording);
    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_EQ(control("CurrentStatus"), kResting);
    EXPECT_GE(control.Audio().size(), 3u * 800);
}

TEST_F(RecordingLoopback, TheHostMayChangeAndShortenTheLeftChannel)
{
    Samples kept;
    control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
        if (id != kEventLeftChannelDataComingCanChange)
            return;
        const Samples own = Noise(kept.empty() ? 800 : 333, kept.size());
        std::ranges::copy(own, static_cast<short*>(arguments[0].pvarVal->parray->pvData));
        *arguments[1].plVal = kept.empty() ? 1 << 30 : 666;
        kept = Join({kept, own});
    };
    control.SetParam("RealTimePlayRecordTwoChannelUserProcessData", "1");
    StartRecording();
    control("StopRecord");
    EXPECT_EQ(Trimmed(control.Audio()), kept);
    EXPECT_EQ(control.CountOf(kEventRightChannelDataComingCanChange),
              control.CountOf(kEventLeftChannelDataComingCanChange));
    EXPECT_EQ(control.CountOf(kEventRightChannelDataComing), 0);
}

TEST_F(RecordingLoopback, BlocksHoldWholeSamplesOfTheirOwnWidth)
{
    const struct {
        long rate, bits, blockBytes;
    } cases[] = {{22050, 16, 2204}, {16000, 8, 800}};
    for (const auto& [rate, bits, blockBytes] : cases) {
        control.Put("RecSamplesPerSec", rate);
        control.Put("SampleWidth", bits);
        StartRecording();
        EXPECT_EQ(control("GetRecBufferSize"), blockBytes);
        if (bits == 8)
            Say(Samples(3200, 0x2000), Samples(3200, -0x2000));
        control("PauseRecorder");
        const double seconds = control.Float("AudioLength");
        ASSERT_EQ(control("StopRecord"), 1);
        EXPECT_NEAR(control.Float("AudioLength"), seconds, 0.002);
    }
    EXPECT_EQ(Trimmed(control.Audio()), Samples(3200, 0x2000));

    control.Put("SampleWidth", 12);
    EXPECT_EQ(control("Recorder"), 0);
    EXPECT_EQ(control("CurrentStatus"), kResting);
}

TEST_F(RecordingLoopback, AHandlerThatStopsAtEveryBlockStillGetsThemAll)
{
    control("SetBufferLenInMs", 10);
    control("SetSoundInCallBack", reinterpret_cast<long*>(SoundIn));
    for (const char* stop : {"StopRecord", "PauseRecorder"}) {
        control.sink->handler = nullptr;
        g_calledBack.clear();
        StartRecording();
        Speak(Noise(8000, 1), Noise(8000, 2)); // the blocks pile up meanwhile
        control.sink->handler = [&](DISPID id, auto) {
            if (id == kEventNewDataComing)
                control(stop);
        };
        PumpMessages();
        control("StopRecord");
        EXPECT_GT(g_calledBack.size(), 20 * 320u) << stop;
        EXPECT_TRUE(ToSamples(g_calledBack) == control.Audio()) << stop;
    }
}

// Only what the stopped player owes is delivered in the call: the recorder's blocks, which keep coming while
// the handler is slower than they are, wait for the message loop.
TEST_F(RecordingLoopback, StoppingThePlayerReturnsWhileBlocksWaitForASlowHandler)
{
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"PlayRange", [&] { control("PlayRange", 0, 800); }},
        {"StopPlay", [&] { control("StopPlay"); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        StartRecording();
        CallWatch watch;
        control.sink->handler = [&](DISPID id, auto) {
            if (id != kEventNewDataComing || watch.missed)
                return;
            if (watch.JustMissed())
                return void(control("StopRecord"));
            Sleep(80);
        };
        Sleep(400); // the blocks pile up meanwhile
        control("PlayRange", 0, 800);
        watch.Call(stop);
        EXPECT_FALSE(watch.missed);
        control.sink->handler = nullptr;
        control("StopRecord");
    }
}

// The handler's second PlayRange stops the player that its first one started, while the blocks that wait
// come in later turns.
TEST_F(RecordingLoopback, AHandlerThatPlaysAtEveryBlockLosesNone)
{
    const ImportPatch patch("OutputDebugStringA", CountLostBlocks, ControlModule());
    g_lostBlocks = 0;
    const Samples left = Noise(16000, 1), right = Noise(16000, 2);
    CallWatch watch;
    long slowBlocks = 0;
    int depth = 0, deepest = 0;
    StartRecording();
    control.sink->handler = [&](DISPID id, auto) {
        if (id != kEventNewDataComing || watch.missed || slowBlocks == 40)
            return;
        if (watch.JustMissed())
            return void(control("StopRecord"));
        ++slowBlocks;
        deepest = std::max(deepest, ++depth);
        const scope_exit out([&] { --depth; });
        Sleep(80);
        watch.Call([&] {
            control("PlayRange", 0, 800);
            control("PlayRange", 0, 800);
        });
    };
    Speak(left, right); // the blocks pile up meanwhile
    ASSERT_TRUE(WaitUntil([&] { return slowBlocks == 40 || watch.missed; }));
    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_FALSE(watch.missed);
    EXPECT_EQ(deepest, 1) << "the handler is not called again from inside itself";
    EXPECT_EQ(Trimmed(control.Audio()), left);
    EXPECT_EQ(g_lostBlocks, 0);
}

// Whatever a block's handler calls that leaves its take running, however long it then waits with messages
// flowing, the take's next blocks wait until it returns, and each fires its events once.
TEST_F(RecordingLoopback, AHandlerThatWaitsIsNotEnteredAgainForItsTake)
{
    const ImportPatch patch("OutputDebugStringA", CountLostBlocks, ControlModule());
    enum Takes { kMicrophone = 1, kStream = 2 };
    const struct {
        const char* name;
        std::function<void()> call;
        int takes;
    } calls[] = {
        {"PlayRange, StopPlay", [&] { control("PlayRange", 0, 800), control("StopPlay"); }, kMicrophone},
        {"PlayRange twice", [&] { control("PlayRange", 0, 800), control("PlayRange", 0, 800); },
         kMicrophone | kStream},
        {"PlayRange", [&] { control("PlayRange", 0, 800); }, kMicrophone | kStream},
        {"PlayRange, PausePlay", [&] { control("PlayRange", 0, 800), control("PausePlay"); }, kMicrophone},
        {"PauseRecorder", [&] { control("PauseRecorder"); }, kStream},
    };
    const struct {
        const char* name;
        DISPID event;
        Takes take;
        bool bTwoChannels = false;
    } handlers[] = {
        {"NewDataComing", kEventNewDataComing, kMicrophone},
        {"NewDataEnergy", kEventNewDataEnergy, kMicrophone},
        {"RightChannelDataComing", kEventRightChannelDataComing, kMicrophone},
        {"LeftChannelDataComingCanChange", kEventLeftChannelDataComingCanChange, kMicrophone, true},
        {"RightChannelDataComingCanChange", kEventRightChannelDataComingCanChange, kMicrophone, true},
        {"a stream's NewDataComing", kEventNewDataComing, kStream},
    };
    for (const auto& handler : handlers) {
        for (const auto& [name, call, takes] : calls) {
            if (!(takes & handler.take))
                continue;
            SCOPED_TRACE(testing::Message() << handler.name << " calls " << name << " and waits");
            g_lostBlocks = 0;
            int depth = 0, deepest = 0, acted = 0;
            control.sink->handler = [&](DISPID id, auto) {
                if (!IsBlockEvent(id))
                    return;
                deepest = std::max(deepest, ++depth);
                const scope_exit out([&] { --depth; });
                if (id == handler.event && acted < 4)
                    ++acted, call(), WaitPumping(100);
            };
            control.SetParam("RealTimePlayRecordTwoChannelUserProcessData", handler.bTwoChannels ? "1" : "0");
            if (handler.take == kStream) {
                ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
                const HostBytes piece(Noise(32000));
                ASSERT_EQ(control("AppendPlayData", piece, 64000L), kOk);
            } else {
                ASSERT_EQ(control("Recorder"), 1);
            }
            ASSERT_TRUE(WaitUntil([&] { return acted == 4; }));
            control(handler.take == kStream ? "StopPlay" : "StopRecord");
            EXPECT_EQ(deepest, 1) << "entered again from inside itself";
            const std::vector<long> numbers = BlockNumbers(control.TakeEvents());
            EXPECT_EQ(numbers, OneToN(numbers.size())) << "each block's NewDataComing once, in order";
            EXPECT_EQ(g_lostBlocks, 0);
            control.sink->handler = nullptr;
            control("Clean");
        }
    }
}

Control* g_playingControl = nullptr;

void PlayAndMark(char* data, long length, long, void*)
{
    (*g_playingControl)("PlayRange", 0, 800);
    std::fill_n(data, length, 0x11);
}

// The sound-in callback may change the block before it is stored, also when it stops the player first.
TEST_F(RecordingLoopback, WhatTheCallbackWritesAfterPlayingIsStored)
{
    g_playingControl = &control;
    control("SetSoundInCallBack", reinterpret_cast<long*>(PlayAndMark));
    StartRecording();
    // Only once the take has ended: the blocks that wait meanwhile are stored by the stop, and pass the
    // callback too.
    const long stopped = control("StopRecord");
    control("SetSoundInCallBack", static_cast<long*>(nullptr));
    ASSERT_EQ(stopped, 1);
    const Samples audio = control.Audio();
    ASSERT_GE(audio.size(), 3 * 800u);
    EXPECT_EQ(std::ranges::count(audio, short{0x1111}), audio.size());
}

std::function<long()> g_callFromFourthBlock;
std::vector<long> g_answersFromFourthBlock;
std::vector<long> g_lengthsCalledBack;

/// Marks the first three blocks with 0x22, and those from the fourth on with 0x11, which it writes after
/// its call.
void CallFromTheFourthOnAndMark(char* data, long length, long, void*)
{
    g_lengthsCalledBack.push_back(length);
    const bool bCalling = g_lengthsCalledBack.size() >= 4;
    if (bCalling)
        g_answersFromFourthBlock.push_back(g_callFromFourthBlock());
    std::fill_n(data, length, bCalling ? 0x11 : 0x22);
}

void StartCallingBack(const std::function<long()>& call)
{
    g_callFromFourthBlock = call;
    g_answersFromFourthBlock.clear();
    g_lengthsCalledBack.clear();
}

/// Runs of equal samples, as value and length.
using SampleRuns = std::vector<std::pair<short, std::size_t>>;

SampleRuns Runs(const Samples& samples)
{
    SampleRuns runs;
    for (const short sample : samples) {
        if (runs.empty() || runs.back().first != sample)
            runs.emplace_back(sample, 0);
        ++runs.back().second;
    }
    return runs;
}

/// What CallFromTheFourthOnAndMark() has left of the blocks, each filled up with silence to `blockSamples`.
SampleRuns CalledBackRuns(std::size_t blockSamples)
{
    Samples samples;
    for (std::size_t block = 0; block < g_lengthsCalledBack.size(); ++block) {
        const std::size_t marked = g_lengthsCalledBack[block] / 2;
        samples.insert(samples.end(), marked, block >= 3 ? 0x1111 : 0x2222);
        samples.insert(samples.end(), blockSamples - marked, 0);
    }
    return Runs(samples);
}

// What the callback writes into a block reaches the take also when it has ended the take first: the end
// waits until that block is stored, and then stores the blocks that wait, whose callbacks leave the end to
// it. What would end the take and start something else before the block is stored is refused there.
TEST_F(RecordingLoopback, TheBlockOfACallbackThatEndsTheTakeIsStoredAsTheCallbackLeftIt)
{
    // Long enough for the callback to stop the device before it has filled the next block.
    constexpr std::size_t kBlock = 3200; // 200 ms
    const std::string other = folder / "other.wav";
    WriteWav(other, Noise(1600));
    enum Outcome { kEnds, kPauses, kRefused };
    const struct {
        const char* name;
        std::function<long()> call;
        long answer;
        Outcome outcome;
        DWORD waitMs = 0; // while the blocks pile up, before they are taken
    } cases[] = {
        {"StopRecord", [&] { return control("StopRecord"); }, 1, kEnds},
        {"Clean", [&] { return control("Clean"); }, 1, kEnds},
        {"PauseRecorder", [&] { return control("PauseRecorder"); }, 0, kPauses},
        {"Recorder", [&] { return control("Recorder"); }, 0, kRefused},
        {"OpenFile", [&] { return control("OpenFile", other); }, kFailed, kRefused},
        {"RealTimePlay", [&] { return control("RealTimePlay", HostBytes(std::string(kStreamFormat))); },
         kFailed, kRefused},
        {"StopRecord, with blocks waiting", [&] { return control("StopRecord"); }, 1, kEnds, 1400},
    };
    control("SetBufferLenInMs", 200);
    control("SetSoundInCallBack", reinterpret_cast<long*>(CallFromTheFourthOnAndMark));
    for (const auto& [name, call, answer, outcome, waitMs] : cases) {
        SCOPED_TRACE(name);
        const std::string take = folder / (std::string(name) + ".wav");
        control.SetParam("OriRecordFile", take);
        StartCallingBack(call);
        ASSERT_EQ(control("Recorder"), 1);
        Sleep(waitMs);
        ASSERT_TRUE(WaitUntil([] { return !g_answersFromFourthBlock.empty(); }));
        if (outcome == kRefused) {
            EXPECT_EQ(control("CurrentStatus"), kRecording) << "the take goes on";
            EXPECT_TRUE(WaitUntil([] { return g_lengthsCalledBack.size() >= 6; }));
        }
        if (outcome != kEnds) {
            EXPECT_EQ(control("StopRecord"), 1);
        }
        EXPECT_EQ(control("CurrentStatus"), kResting);

        if (waitMs > 0) {
            EXPECT_GT(g_lengthsCalledBack.size(), 4u);
        } else if (outcome != kRefused) {
            EXPECT_EQ(g_lengthsCalledBack.size(), 4u) << "the device stopped at once";
        }
        EXPECT_EQ(g_answersFromFourthBlock, std::vector(g_lengthsCalledBack.size() - 3, answer));
        EXPECT_EQ(Runs(ReadWav(take)), CalledBackRuns(kBlock));
        control("Clean");
    }
    control("SetSoundInCallBack", static_cast<long*>(nullptr));
}

// The same for a stream that the host hands over: what it handed over after that block follows it. Until the
// take is stored it shows as recording, from the callback on.
TEST_F(RecordingLoopback, TheBlockOfACallbackThatEndsAStreamIsStoredAsTheCallbackLeftIt)
{
    std::vector<long> statuses; // after each call, and at each block from the first call on
    const auto callAndLook = [&](const char* method) {
        const long answer = control(method);
        statuses.push_back(control("CurrentStatus"));
        return answer;
    };
    const struct {
        const char* name;
        std::function<long()> call;
        long answer;
    } cases[] = {
        {"StopPlay", [&] { return callAndLook("StopPlay"); }, 1},
        {"FinishAppendData", [&] { return callAndLook("FinishAppendData"); }, kOk},
    };
    control("SetSoundInCallBack", reinterpret_cast<long*>(CallFromTheFourthOnAndMark));
    control.sink->handler = [&](DISPID id, auto) {
        if (id == kEventNewDataComing && !statuses.empty())
            statuses.push_back(control("CurrentStatus"));
    };
    for (const auto& [name, call, answer] : cases) {
        SCOPED_TRACE(name);
        const std::string take = folder / (std::string(name) + ".wav");
        control.SetParam("OriRecordFile", take);
        control.SetParam("RealTimePlayForRecord", "1");
        StartCallingBack(call);
        statuses.clear();
        ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
        EXPECT_EQ(control("AppendPlayData", HostBytes(Samples(10 * 800, 0x3333)), 16000L), kOk);
        EXPECT_EQ(statuses, std::vector<long>(2 * 7, kRecording))
            << "at the call and the blocks from the 4th on";
        EXPECT_EQ(control("CurrentStatus"), kResting);
        EXPECT_EQ(g_lengthsCalledBack.size(), 10u);
        EXPECT_EQ(g_answersFromFourthBlock, std::vector(7, answer));
        EXPECT_EQ(Runs(ReadWav(take)), CalledBackRuns(800));
    }
    control("SetSoundInCallBack", static_cast<long*>(nullptr));
}

// The same for the left channel in two-channel mode, which the handler shortens after its stop.
TEST_F(RecordingLoopback, TheLeftChannelOfAHandlerThatEndsTheTakeIsStoredAsTheHandlerLeftIt)
{
    long calls = 0;
    control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
        if (id != kEventLeftChannelDataComingCanChange)
            return;
        auto* samples = static_cast<short*>(arguments[0].pvarVal->parray->pvData);
        if (++calls == 4) {
            EXPECT_EQ(control("StopRecord"), 1);
            std::fill_n(samples, 400, short{0x1111});
            *arguments[1].plVal = 800;
        } else {
            // Whatever the device hands over after the stop is left out.
            std::fill_n(samples, 800, short{0x2222});
            *arguments[1].plVal = calls < 4 ? 1600 : 0;
        }
    };
    const std::string take = folder / "take.wav";
    control.SetParam("OriRecordFile", take);
    control.SetParam("RealTimePlayRecordTwoChannelUserProcessData", "1");
    ASSERT_EQ(control("Recorder"), 1);
    ASSERT_TRUE(WaitUntil([&] { return control("CurrentStatus") == kResting; }));
    // That block is the take's last, which silence fills up.
    EXPECT_EQ(Runs(ReadWav(take)), (SampleRuns{{0x2222, 2400}, {0x1111, 400}, {0, 400}}));
}

// A take goes to the file named when its end came: a name that a handler sets while the stop stores the
// blocks that waited is the next take's.
TEST_F(RecordingLoopback, ATakeIsSavedUnderTheNameInForceWhenItsEndCame)
{
    const std::string first = folder / "first.wav", next = folder / "next.wav";
    control("SetBufferLenInMs", 10);
    control.SetParam("OriRecordFile", first);
    ASSERT_EQ(control("Recorder"), 1);
    Sleep(100); // blocks wait for the stop
    long named = 0;
    control.sink->handler = [&](DISPID id, auto) {
        if (id == kEventNewDataComing && named++ == 0)
            control.SetParam("OriRecordFile", next);
    };
    ASSERT_EQ(control("StopRecord"), 1);
    ASSERT_GT(named, 0) << "the stop stored blocks that waited";
    EXPECT_FALSE(ReadWav(first).empty());
    EXPECT_FALSE(Exists(next));
    EXPECT_EQ(control.GetParam("OriRecordFile"), next);

    control.sink->handler = nullptr;
    const long before = control.CountOf(kEventNewDataComing);
    ASSERT_EQ(control("Recorder"), 1);
    ASSERT_TRUE(WaitFor(kEventNewDataComing, before + 3));
    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_TRUE(Exists(next));
}

// A take that ends with nothing in it writes no file, and leaves the name for the take after it.
TEST_F(RecordingLoopback, AnEmptyTakeLeavesItsNameToTheNext)
{
    const std::string path = folder / "take.wav";
    control.SetParam("OriRecordFile", path);
    const GuardedBuffer part(20);
    control("SetBufferData", part.data(), 20L);
    control("StopRecord");
    EXPECT_FALSE(Exists(path));

    ASSERT_EQ(control("Recorder"), 1);
    ASSERT_TRUE(WaitFor(kEventNewDataComing, 3));
    ASSERT_EQ(control("StopRecord"), 1);
    EXPECT_FALSE(ReadWav(path).empty());
}

// The rounds of a stop are those of the call that the host made: the handler of a block that the call owes
// starts a playback in its first round, whatever the call nests, and the next round stops it.
TEST_F(RecordingLoopback, WhatAHandlerStartsInAStopsFirstRoundStarts)
{
    const std::string other = folder / "other.wav";
    WriteWav(other, Noise(1600));
    const std::pair<const char*, std::function<long()>> calls[] = {
        {"StopRecord", [&] { return control("StopRecord"); }},
        {"Clean", [&] { return control("Clean"); }},
        {"RealTimePlay", [&] { return control("RealTimePlay", HostBytes(std::string(kStreamFormat))); }},
        {"Recorder", [&] { return control("Recorder"); }},
        {"OpenFile", [&] { return control("OpenFile", other); }},
    };
    control("SetBufferLenInMs", 10);
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        ASSERT_EQ(control("Recorder"), 1);
        Sleep(100); // blocks wait for the call
        control.TakeEvents();
        bool bActing = true;
        std::optional<long> answer;
        control.sink->handler = [&](DISPID id, auto) {
            if (id == kEventNewDataComing && bActing && !answer)
                answer = control("PlayRange", 0, 800);
        };
        call();
        bActing = false;
        EXPECT_EQ(answer, kOk);
        control.sink->handler = nullptr;
        for (const char* stop : {"StopPlay", "StopRecord", "Clean", "Close"})
            control(stop);
        PumpMessages();
    }
}

// A handler that asks at every block for what ends the take leaves that to the first such call: the blocks
// that wait come inside that one, each with its events, and they all reach the take's file.
TEST_F(RecordingLoopback, AHandlerThatEndsTheTakeAtEveryBlockLeavesItToTheFirstEnd)
{
    const ImportPatch patch("OutputDebugStringA", CountLostBlocks, ControlModule());
    const std::string other = folder / "other.wav";
    WriteWav(other, Noise(1600));
    const struct {
        const char* name;
        std::function<long()> call;
        long answer; // while the first call stores the blocks
    } calls[] = {
        {"StopRecord", [&] { return control("StopRecord"); }, 1},
        {"Clean", [&] { return control("Clean"); }, 1},
        {"OpenFile", [&] { return control("OpenFile", other); }, kFailed},
        {"Recorder", [&] { return control("Recorder"); }, 0},
        {"RealTimePlay", [&] { return control("RealTimePlay", HostBytes(std::string(kStreamFormat))); },
         kFailed},
    };
    control("SetBufferLenInMs", 10);
    control("SetSoundInCallBack", reinterpret_cast<long*>(SoundIn));
    for (const auto& [name, call, answer] : calls) {
        SCOPED_TRACE(name);
        const std::string take = temp / (std::string(name) + ".wav");
        control.SetParam("OriRecordFile", take);
        g_lostBlocks = 0;
        g_calledBack.clear();
        ASSERT_EQ(control("Recorder"), 1);
        Sleep(1000); // about a hundred blocks pile up meanwhile
        control.TakeEvents();
        int depth = 0, deepest = 0;
        bool bActing = true;
        Events events;
        Bytes calledBack; // up to where the first call returns: what comes next is another take's
        std::set<long> innerAnswers;
        control.sink->handler = [&](DISPID id, auto) {
            if (id != kEventNewDataComing || !bActing)
                return;
            deepest = std::max(deepest, ++depth);
            const scope_exit out([&] {
                if (--depth == 0)
                    bActing = false, events = control.TakeEvents(), calledBack = g_calledBack;
            });
            const long answered = call();
            if (depth > 1)
                innerAnswers.insert(answered);
        };
        ASSERT_TRUE(WaitUntil([&] { return !bActing; }));
        control.sink->handler = nullptr;
        control("StopRecord");
        control("Clean");

        EXPECT_EQ(deepest, 2) << "only the blocks that waited come inside the first call";
        const std::vector<long> numbers = BlockNumbers(events);
        EXPECT_GT(numbers.size(), 50u);
        EXPECT_EQ(numbers, OneToN(numbers.size()));
        const Samples file = ReadWav(take);
        EXPECT_EQ(file.size(), numbers.size() * 160) << "every block with its events, and only those";
        EXPECT_TRUE(ToSamples(calledBack) == file);
        EXPECT_EQ(innerAnswers, std::set{answer}) << "from inside the first call";
        EXPECT_EQ(g_lostBlocks, 0);
    }
}

TEST_F(RecordingLoopback, AHandlerMayStopTheTakeAndWaitForItsPlayback)
{
    bool played = false;
    control.sink->handler = [&](DISPID id, std::span<VARIANT> arguments) {
        if (id != kEventNewDataComing || arguments[0].lVal != 2)
            return;
        control("StopRecord");
        control("Play");
        played = WaitFor(kEventEndPlay);
    };
    control("Recorder");
    ASSERT_TRUE(WaitFor(kEventNewDataComing, 2));
    EXPECT_TRUE(played);
}

TEST_F(RecordingLoopback, InputGetsPastAHandlerThatIsSlowerThanTheDevice)
{
    constexpr long kMostBlocks = 200;
    control("SetBufferLenInMs", 10);
    SetForegroundWindow(control.container->Window());
    SetFocus(control.container->ControlWindow());
    StartRecording();

    long slowBlocks = 0;
    control.sink->handler = [&](DISPID id, auto) {
        if (id != kEventNewDataComing || control.CountOf(DISPID_KEYUP) > 0 || slowBlocks == kMostBlocks)
            return;
        Sleep(slowBlocks == 0 ? 300 : 30);
        if (++slowBlocks == 1) {
            keybd_event('A', 0, 0, 0);
            keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
        }
    };
    ASSERT_TRUE(WaitFor(DISPID_KEYUP));
    EXPECT_LT(slowBlocks, kMostBlocks);
}

TEST_F(RecordingLoopback, AHandlerMayDoAnythingFromAnyEvent)
{
    const std::function<void(Control&)> actions[] = {
        [](Control& c) { c("StopRecord"), c("StopPlay"); },
        [](Control& c) { c("Clean"), c("Close"); },
        [](Control& c) { c("Recorder"); },
        [](Control& c) { c("Play"); },
        [](Control& c) { c.Release(); },
    };
    for (const DISPID event : {kEventNewDataComing, kEventNewDataEnergy, kEventRightChannelDataComing,
                               kEventChangeSelPos, kEventChangeShowPos, kEventEndPlay}) {
        for (const auto& action : actions) {
            SCOPED_TRACE(testing::Message() << "event " << event << ", action " << &action - actions);
            Control own(300, 100);
            own.SetParam("TempPath", temp.Path());
            own("SetBufferLenInMs", 10);
            bool acted = false;
            own.sink->handler = [&](DISPID id, auto) {
                if (id == event && !std::exchange(acted, true))
                    action(own);
            };

            own("Recorder");
            ASSERT_TRUE(WaitUntil([&] { return acted || own.CountOf(kEventNewDataComing) > 5; }));
            for (const char* method : {"StopRecord", "ZoomIn", "Play", "Close", "Clean"}) {
                if (own.dispatch)
                    own(method);
            }
            EXPECT_TRUE(acted);
            own.Release();
            PumpMessages();
            EXPECT_EQ(temp.Names(), std::vector<std::string>{});
        }
    }
}

} // namespace
