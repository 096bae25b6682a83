#include "control/Fixture.h"
#include "support/Loopback.h"
#include "support/Shell.h"

namespace {

using PlaybackLoopback = ControlTest;

TEST_F(PlaybackLoopback, PlaysTheSelectionTheRestOrARange)
{
    const Samples sound = Noise(8000);
    Open(sound);
    Listener listener;
    ASSERT_EQ(control("Play"), kOk);
    EXPECT_EQ(control("CurrentStatus"), kPlaying);
    EXPECT_EQ(control("SetBufferLenInMs", 20), kBufferLenFixed);
    ASSERT_TRUE(WaitFor(kEventEndPlay));
    EXPECT_EQ(control.Float("CurrentPosition"), 0.5);
    EXPECT_EQ(control("CurrentStatus"), kResting);
    EXPECT_GT(control.Float("CurAudioEnergy"), 50);

    control("SetSelectRange", 3001, 1003);
    control("Play");
    ASSERT_TRUE(WaitFor(kEventEndPlay, 2));
    control("SetCursorPos", 6400);
    SendMessageA(control.container->ControlWindow(), WM_KEYDOWN, VK_SPACE, 1);
    ASSERT_TRUE(WaitFor(kEventEndPlay, 3));
    control("PlayRangeInMs", 400, 9999);
    ASSERT_TRUE(WaitFor(kEventEndPlay, 4));

    const Samples tail = Slice(sound, 6400, 8000);
    const Samples played = Join({sound, Slice(sound, 1003, 3001), tail, tail});
    EXPECT_EQ(listener.Heard(played.size()), played);
}

TEST_F(PlaybackLoopback, PlaysTheSelectionThatItAnswersAndReports)
{
    const Samples sound = Noise(8000);
    Open(sound);
    control("SetSelectRange", 1000, 2000);
    // A right click extends the selection from its end, at 16 samples a pixel.
    control.Mouse(WM_RBUTTONDOWN, 301, 50, MK_RBUTTON);
    control.Mouse(WM_RBUTTONUP, 301, 50);
    const long start = control("GetStartPos");
    const long end = control("GetEndPos");
    Events events = control.TakeEvents();
    std::erase_if(events, [](const Event& event) { return event.id != kEventChangeSelPos; });
    EXPECT_EQ(events.back(), (Event{kEventChangeSelPos, {start, end}}));
    ASSERT_EQ(std::pair(start, end), std::pair(2000L, 4800L));

    Listener listener;
    ASSERT_EQ(control("Play"), kOk);
    ASSERT_TRUE(WaitFor(kEventEndPlay));
    EXPECT_EQ(listener.Heard(), Slice(sound, start, end));
}

TEST_F(PlaybackLoopback, EveryPlaybackEndsOnceAndBeforeItsSuccessorStarts)
{
    Open(Noise(16000 * 60));
    control("Play");
    EXPECT_EQ(control("PausePlay"), 1);
    EXPECT_EQ(control("PausePlay"), 0);
    EXPECT_EQ(control("CurrentStatus"), kPausing);
    EXPECT_EQ(control("ResumePlay"), 1);

    control("Play");
    EXPECT_EQ(control.CountOf(kEventEndPlay), 1);
    ASSERT_TRUE(WaitUntil([&] { return control.Float("CurrentPosition") > 0; }));
    EXPECT_EQ(control("CurrentStatus"), kPlaying);

    for (long ended = 2; const char* stop : {"StopPlay", "Close"}) {
        control("PlayRange", 0, 0);
        control(stop);
        EXPECT_EQ(control.CountOf(kEventEndPlay), ++ended) << stop;
    }
    PumpMessages();
    EXPECT_EQ(control.CountOf(kEventEndPlay), 4);
    EXPECT_EQ(control("CurrentStatus"), kResting);
}

// A call that stops a playback fires its EndPlay inside itself. A playback that the handler starts from there
// is stopped in turn by the call, with an EndPlay of its own, or goes on and ends later with one. A handler
// that starts one from every EndPlay is refused after a round, so that the call still returns.
TEST_F(PlaybackLoopback, APlaybackThatAHandlerStartsWhileACallStopsAnotherEndsToo)
{
    const Samples sound = Noise(16000 * 4);
    const std::string other = folder / "other.wav";
    WriteWav(other, sound);
    const struct {
        const char* name;
        std::function<long()> call;
        bool bPlays; // an answer of 0 means that it has started a playback
    } calls[] = {
        {"PlayRange", [&] { return control("PlayRange", 0, 8000); }, true},
        {"Play", [&] { return control("Play"); }, true},
        {"Close", [&] { return control("Close"); }, false},
        {"OpenFile", [&] { return control("OpenFile", other); }, false},
        {"Recorder", [&] { return control("Recorder"); }, false},
        {"Clean", [&] { return control("Clean"); }, false},
        {"RealTimePlay", [&] { return control("RealTimePlay", HostBytes(std::string(kStreamFormat))); },
         false},
    };
    const std::pair<const char*, std::function<long()>> starts[] = {
        {"PlayRange", [&] { return control("PlayRange", 0, 16000); }},
        {"Play", [&] { return control("Play"); }},
    };
    // A PlayRange shows no playback, so the calls that clear for a take or a file stop it only in the
    // calls that they nest, which count no rounds of their own.
    const std::pair<const char*, std::function<long()>> firsts[] = {
        {"Play", [&] { return control("Play"); }},
        {"PlayRange", [&] { return control("PlayRange", 0, 48000); }},
    };
    for (const auto& [callName, call, bPlays] : calls) {
        for (const auto& [startName, start] : starts) {
            for (const auto& [firstName, first] : firsts) {
                for (const bool bEveryTime : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << callName << " stops a " << firstName << ", the handler calls "
                                 << startName << (bEveryTime ? " every time" : " once"));
                    Open(sound);
                    bool bActing = false;
                    long started = 0;
                    std::vector<long> answers;
                    control.sink->handler = [&](DISPID id, auto) {
                        if (id != kEventEndPlay || !bActing)
                            return;
                        answers.push_back(start());
                        started += answers.back() == kOk;
                        bActing = bEveryTime;
                    };
                    ASSERT_EQ(first(), kOk);
                    bActing = true;
                    started += call() == kOk && bPlays;
                    bActing = false;
                    ASSERT_FALSE(answers.empty());
                    EXPECT_EQ(answers.front(), kOk) << "a start from the first EndPlay";
                    if (bEveryTime) {
                        EXPECT_EQ(answers.back(), kFailed) << "refused from the EndPlay of what that started";
                        EXPECT_LE(answers.size(), 2u) << "and so at the second stop at the latest";
                    }
                    EXPECT_EQ(std::ranges::count(answers, kOk) + std::ranges::count(answers, kFailed),
                              answers.size());

                    control("StopPlay");
                    control("StopRecord");
                    control("StopPlay");
                    EXPECT_TRUE(WaitUntil([&] { return control.CountOf(kEventEndPlay) >= started + 1; }));
                    Sleep(200);
                    PumpMessages();
                    EXPECT_EQ(control.CountOf(kEventEndPlay), started + 1) << "one EndPlay for each playback";
                    control.sink->handler = nullptr;
                    control("Clean");
                    control("Close");
                }
            }
        }
    }
}

// The end of a stream too, and a handler that calls PlayRange twice at every EndPlay, from inside the
// EndPlay of the playback that its second call stops as well.
TEST_F(PlaybackLoopback, APlaybackThatTheEndOfAStreamStartsEndsToo)
{
    bool bStreamEnded = false;
    int depth = 0;
    long started = 0;
    control.sink->handler = [&](DISPID id, auto) {
        // The first EndPlay from the message loop is the stream's; those that it fires inside itself follow.
        if (id != kEventEndPlay || (depth == 0 && std::exchange(bStreamEnded, true)))
            return;
        ++depth;
        const scope_exit out([&] { --depth; });
        for (int call = 0; call < 2; ++call)
            started += control("PlayRange", 0, 1600) == kOk;
    };
    ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
    const HostBytes piece(Noise(3200));
    ASSERT_EQ(control("AppendPlayData", piece, 6400L), kOk);
    ASSERT_EQ(control("FinishAppendData"), kOk);
    ASSERT_TRUE(WaitFor(kEventEndPlay));
    ASSERT_GT(started, 0);
    control("StopPlay");
    EXPECT_TRUE(WaitUntil([&] { return control.CountOf(kEventEndPlay) >= started + 1; }));
    Sleep(200);
    PumpMessages();
    EXPECT_EQ(control.CountOf(kEventEndPlay), started + 1) << "the stream's, and one for each playback";
}

TEST_F(PlaybackLoopback, RepeatsUntilStoppedButNotAnEmptyRange)
{
    Open(Noise(1600));
    control.Put("IsRepeatPlay", 1);
    control("Play");
    ASSERT_TRUE(WaitFor(kEventEndPlay, 3));
    control("StopPlay");
    EXPECT_EQ(control("IsRepeatPlay"), 0);

    control.Put("IsRepeatPlay", 1);
    control("SetCursorPos", 5000);
    control.TakeEvents();
    control("Play");
    ASSERT_TRUE(WaitFor(kEventEndPlay));
    EXPECT_EQ(control("CurrentStatus"), kResting);
}

// The calls that stop a playback turn repeat play off, but Play and the space bar only a Play's, and
// PlayRange never. StopPlay turns it off from a Play on until a stop or a stream, also once that Play has
// ended, but not after or inside the EndPlay of a PlayRange alone, whose repeat then starts.
TEST_F(PlaybackLoopback, WhatTurnsRepeatPlayOff)
{
    const std::string other = folder / "other.wav";
    WriteWav(other, Noise(1600, 2));
    const auto space = [&] { SendMessageA(control.container->ControlWindow(), WM_KEYDOWN, VK_SPACE, 1); };
    const struct {
        const char* name;
        std::function<void()> call;
        long afterPlay, afterPlayRange; // IsRepeatPlay after the call, during each kind of playback
    } calls[] = {
        {"StopPlay", [&] { control("StopPlay"); }, 0, 0},
        {"Play", [&] { control("Play"); }, 0, 1},
        {"the space bar", space, 0, 1},
        {"PlayRange", [&] { control("PlayRange", 0, 1600); }, 1, 1},
        {"PausePlay", [&] { control("PausePlay"); }, 1, 1},
        {"OpenFile", [&] { control("OpenFile", other); }, 0, 0},
        {"Close", [&] { control("Close"); }, 0, 0},
        {"Clean", [&] { control("Clean"); }, 0, 0},
        {"Recorder", [&] { control("Recorder"); }, 0, 0},
        {"RealTimePlay", [&] { control("RealTimePlay", HostBytes(std::string(kStreamFormat))); }, 0, 0},
    };
    const auto settle = [&] {
        control.Put("IsRepeatPlay", 0);
        control("StopPlay");
        control("StopRecord");
        control("StopPlay");
        control("Clean");
        PumpMessages();
        control("Close");
    };
    for (const auto& [name, call, afterPlay, afterPlayRange] : calls) {
        for (const bool bPlay : {true, false}) {
            Open(Noise(16000 * 20));
            control.Put("IsRepeatPlay", 1);
            ASSERT_EQ(bPlay ? control("Play") : control("PlayRange", 0, 0), kOk);
            call();
            EXPECT_EQ(control("IsRepeatPlay"), bPlay ? afterPlay : afterPlayRange)
                << name << " during a " << (bPlay ? "Play" : "PlayRange");
            settle();
        }
    }

    // StopPlay once a playback has ended by itself, and from the EndPlay of a PlayRange, whose repeat then
    // starts unless StopPlay turns it off.
    const auto playToTheEnd = [&](const char* method) {
        const long ended = control.CountOf(kEventEndPlay);
        ASSERT_EQ(std::string(method) == "Play" ? control("Play") : control("PlayRange", 0, 800), kOk);
        ASSERT_TRUE(WaitFor(kEventEndPlay, ended + 1));
        PumpMessages();
    };
    const struct {
        const char* name;
        std::vector<const char*> before; // played to the end with repeat play off
        bool bFromEndPlay;               // of a PlayRange that follows, else once they have ended
        long after;
    } stops[] = {
        {"after a Play", {"Play"}, false, 0},
        {"after a Play and a PlayRange", {"Play", "PlayRange"}, false, 0},
        {"after a PlayRange", {"PlayRange"}, false, 1},
        {"in the EndPlay of a PlayRange after a Play", {"Play"}, true, 0},
        {"in the EndPlay of a PlayRange", {}, true, 1},
    };
    for (const auto& [name, before, bFromEndPlay, after] : stops) {
        Open(Noise(1600));
        for (const char* method : before)
            playToTheEnd(method);
        control.Put("IsRepeatPlay", 1);
        long inEndPlay = -1, ends = 0;
        if (bFromEndPlay) {
            control.sink->handler = [&](DISPID id, auto) {
                if (id == kEventEndPlay && ++ends == 1) {
                    control("StopPlay");
                    inEndPlay = control("IsRepeatPlay");
                } else if (id == kEventEndPlay) {
                    control.Put("IsRepeatPlay", 0);
                }
            };
            playToTheEnd("PlayRange");
            EXPECT_EQ(inEndPlay, after) << name;
            const long ended = control.CountOf(kEventEndPlay);
            if (after == 1) {
                EXPECT_TRUE(WaitFor(kEventEndPlay, ended + 1)) << name << ": the repeat";
            }
            control.sink->handler = nullptr;
        } else {
            control("StopPlay");
            EXPECT_EQ(control("IsRepeatPlay"), after) << name;
        }
        settle();
    }
}

// A repeat plays what a Play would play when it starts, here all of the file that the handler of the
// EndPlay before it has opened.
TEST_F(PlaybackLoopback, ARepeatPlaysWhatAPlayWouldPlayNow)
{
    const Samples first = Noise(16000, 1), second = Noise(4000, 2);
    const std::string other = folder / "other.wav";
    WriteWav(other, second);
    Open(first);
    control("SetSelectRange", 8000, 12000);
    control.Put("IsRepeatPlay", 1);
    long ended = 0;
    control.sink->handler = [&](DISPID id, auto) {
        if (id == kEventEndPlay && ++ended == 1)
            EXPECT_EQ(control("OpenFile", other), kOk);
        else if (id == kEventEndPlay)
            control.Put("IsRepeatPlay", 0);
    };
    Listener listener;
    ASSERT_EQ(control("Play"), kOk);
    ASSERT_TRUE(WaitUntil([&] { return ended == 2; }));
    const Samples played = Join({Slice(first, 8000, 12000), second});
    EXPECT_EQ(listener.Heard(played.size()), played);
}

/// Waits until a device has told the control something, without letting the control take it: the news waits
/// for the message loop, which the control's notice window hears of by a posted WM_USER.
[[nodiscard]] bool WaitForUntakenNews()
{
    return PollUntil([] {
        MSG message;
        return PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE) != FALSE;
    });
}

// The player's device stays open after the data, and says that it plays, until the next playback stops it.
// Whatever it says, a playback whose end has come is over, whether the control has taken that news or not.
TEST_F(PlaybackLoopback, APlaybackThatHasEndedIsOverForEveryMethodAndForTheMouse)
{
    const auto emptyRange = [&] {
        control("SetCursorPos", 1599);
        control("Delete", 50, 100);
        ASSERT_EQ(control("GetCursorPos"), 800) << "the cursor is at the end";
        PumpMessages();
        control("Play");
    };
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"ended by itself",
         [&] {
             control("Play");
             EXPECT_TRUE(WaitFor(kEventEndPlay));
         }},
        {"an empty range, its end not yet taken",
         [&] {
             emptyRange();
             EXPECT_TRUE(WaitForUntakenNews());
         }},
        {"an empty range paused at once",
         [&] {
             emptyRange();
             control("PausePlay");
             EXPECT_TRUE(WaitFor(kEventEndPlay));
         }},
    };
    const auto clickMovesTheCursor = [&](const std::string& when) {
        control("SetCursorPos", 0);
        control.Mouse(WM_LBUTTONDOWN, 251, 100, MK_LBUTTON);
        control.Mouse(WM_LBUTTONUP, 251, 100);
        EXPECT_GT(control("GetCursorPos"), 0) << when;
    };
    const struct {
        const char* name;
        std::function<void(const std::string& when)> check;
    } afterwards[] = {
        {"calls and clicks",
         [&](const std::string& when) {
             for (const char* call : {"PausePlay", "ResumePlay", "PausePlay"}) {
                 EXPECT_EQ(control(call), 0) << when << call;
                 EXPECT_EQ(control("CurrentStatus"), kResting) << when << call;
             }
             clickMovesTheCursor(when);
             control("Close");
             EXPECT_EQ(control("CurrentStatus"), kResting) << when << "Close";
             Open(Noise(3200, 2));
             EXPECT_EQ(control("CurrentStatus"), kResting) << when << "another file";
             clickMovesTheCursor(when + "another file");
         }},
        {"a take",
         [&](const std::string& when) {
             ASSERT_EQ(control("Recorder"), 1) << when;
             ASSERT_TRUE(WaitFor(kEventNewDataComing, 3)) << when;
             EXPECT_EQ(control("PausePlay"), 0) << when << "PausePlay";
             EXPECT_EQ(control("CurrentStatus"), kRecording) << when << "PausePlay";
             ASSERT_EQ(control("StopRecord"), 1) << when;
             EXPECT_EQ(control("CurrentStatus"), kResting) << when << "StopRecord";
             clickMovesTheCursor(when + "the take");
         }},
    };
    long ended = 0;
    control.sink->handler = [&](DISPID id, std::span<VARIANT>) { ended += id == kEventEndPlay; };
    for (const auto& ending : endings) {
        for (const auto& [name, check] : afterwards) {
            Open(Noise(1600));
            ended = 0;
            ending.end();
            const std::string when = std::string(ending.name) + ", " + name + ": ";
            check(when);
            EXPECT_TRUE(WaitUntil([&] { return ended > 0; })) << when;
            PumpMessages();
            EXPECT_EQ(ended, 1) << when;
        }
    }
}

// Until its end is taken, a playback that will repeat is still on: it shows, pauses and holds the mouse as
// while it played. It repeats from where it started, and paused when it was paused meanwhile.
TEST_F(PlaybackLoopback, APlaybackThatWillRepeatIsOnUntilItRepeatsFromItsStart)
{
    const Samples sound = Noise(3200);
    Open(sound);
    control("SetCursorPos", 1600);
    const long start = control("GetCursorPos");
    const Samples tail = Slice(sound, start, sound.size());
    control.Put("IsRepeatPlay", 1);
    Listener listener;
    ASSERT_EQ(control("Play"), kOk);
    // Once the last block is taken, the next news is the end. Should it come with that block, the repeat has
    // begun, and the next round serves.
    ASSERT_TRUE(WaitUntil([&] { return control.Float("CurrentPosition") >= 0.2; }));
    ASSERT_TRUE(WaitForUntakenNews());
    const long rounds = control.CountOf(kEventEndPlay) + 1;

    EXPECT_EQ(control("CurrentStatus"), kPlaying);
    control.Mouse(WM_LBUTTONDOWN, 101, 100, MK_LBUTTON);
    control.Mouse(WM_LBUTTONUP, 101, 100);
    EXPECT_EQ(control("GetCursorPos"), start) << "the click is held";
    EXPECT_EQ(control("PausePlay"), 1);
    EXPECT_EQ(control("CurrentStatus"), kPausing);

    ASSERT_TRUE(WaitFor(kEventEndPlay, rounds));
    EXPECT_EQ(control("CurrentStatus"), kPausing) << "the repeat waits for ResumePlay";
    EXPECT_FLOAT_EQ(control.Float("CurrentPosition"), start / 16000.0);
    control.Put("IsRepeatPlay", 0);
    EXPECT_EQ(control("ResumePlay"), 1);
    ASSERT_TRUE(WaitFor(kEventEndPlay, rounds + 1));
    PumpMessages();
    EXPECT_EQ(control.CountOf(kEventEndPlay), rounds + 1);
    Samples played;
    for (long round = 0; round <= rounds; ++round)
        played = Join({played, tail});
    EXPECT_EQ(listener.Heard(played.size()), played);
}

// Nothing plays, so nothing is on to pause or to show, though the end comes as for any playback.
TEST_F(PlaybackLoopback, AnEmptyPlaybackIsNeverOn)
{
    const struct {
        const char* name;
        std::function<void()> start;
    } empties[] = {
        {"PlayRange(100, 100)", [&] { control("PlayRange", 100, 100); }},
        {"a range past the end", [&] { control("PlayRange", 5000, 6000); }},
        {"Play with the cursor at the end",
         [&] {
             control("SetCursorPos", 1599);
             control("Delete", 50, 100);
             ASSERT_EQ(control("GetCursorPos"), 800);
             PumpMessages();
             control("Play");
         }},
    };
    long ended = 0;
    control.sink->handler = [&](DISPID id, std::span<VARIANT>) { ended += id == kEventEndPlay; };
    for (const auto& [name, start] : empties) {
        Open(Noise(1600));
        ended = 0;
        start();
        EXPECT_EQ(control("PausePlay"), 0) << name;
        EXPECT_EQ(control("CurrentStatus"), kResting) << name;
        EXPECT_EQ(control("ResumePlay"), 0) << name;
        EXPECT_TRUE(WaitUntil([&] { return ended > 0; })) << name;
        PumpMessages();
        EXPECT_EQ(ended, 1) << name;
        EXPECT_EQ(control("CurrentStatus"), kResting) << name;
    }
}

TEST_F(PlaybackLoopback, TheViewFollowsAndEditsAreSafe)
{
    Open(Noise(16000 * 60));
    control("SetShowRange", 0, 4000);
    control("Play");
    ASSERT_TRUE(WaitUntil([&] { return control("GetStartShowPos") > 4000; }));
    for (int round = 0; round < 20; ++round) {
        control("Delete", 0, 2000);
        control("InsertSilence", 100, 100);
        control("Undo");
        PumpMessages();
    }
    control("Delete", 0, 99999);
    EXPECT_TRUE(WaitFor(kEventEndPlay));
}

TEST_F(PlaybackLoopback, PlaysATelephoneRecording)
{
    WriteWav(folder / "in.wav", Sine(4000, 200, 8000), 8000);
    ASSERT_TRUE(Shell(folder, "sox in.wav in.vox"));
    ASSERT_EQ(control("PlayWithFormat", folder / "in.vox", 0, 8000, 16, 1), kOk);
    EXPECT_GT(SignalToNoise(Sine(7000, 200), control.Audio()), 10);
    EXPECT_TRUE(WaitFor(kEventEndPlay));
}

TEST(NoSoundCard, EveryMethodAnswersAndTheControlStaysAtRest)
{
    if (!WithoutSoundCard())
        return;
    const TempFolder folder;
    WriteWav(folder / "a.wav", Noise(16000));
    Control control(300, 100);
    ASSERT_EQ(control("OpenFile", folder / "a.wav"), kOk);
    const auto expect = [&](long result, long expected) {
        EXPECT_EQ(result, expected);
        EXPECT_EQ(control("CurrentStatus"), kResting);
    };
    expect(control("Play"), kFailed);
    expect(control("PlayRange", 0, 100), kFailed);
    expect(control("Recorder"), 0);
    expect(control("StopRecord"), 0);
    expect(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kFailed);
    expect(control("StopPlay"), 0);
    expect(control("Volume"), -1);
    expect(control("RecVolume"), 0);
    expect(control("SelectMicphone"), 0);
    expect(control("IsCanPlay"), 0);
    EXPECT_EQ(control.CountOf(kEventEndPlay), 0);
}

} // namespace
