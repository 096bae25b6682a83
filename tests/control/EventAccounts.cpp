#include "control/EventAccounts.h"

#include "control/Rounds.h"
#include "support/Signals.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

/// The calls that end a take of the microphone, a stream, or either: the blocks that the take owes may come
/// inside them, and so inside a handler that made them.
struct Stop {
    const char* name;
    bool bMicrophone;
    bool bStream;
};
constexpr Stop kStops[] = {
    {"StopRecord", true, false},       {"PauseRecorder", true, false}, {"StopPlay", false, true},
    {"FinishAppendData", false, true}, {"Clean", true, true},          {"OpenFile", true, true},
    {"Recorder", true, true},          {"RealTimePlay", true, true},   {"PlayWithFormat", true, true},
    {"release", true, true},
};

/// The calls that may drop the record buffers, after which the blocks are counted from 1 again.
constexpr const char* kDroppingBuffers[] = {"Clean", "OpenFile", "Recorder", "RealTimePlay",
                                            "PlayWithFormat"};
/// Pushed blocks are counted with the others, but have no NewDataComing.
constexpr const char* kPushes[] = {"SetNewBufferData", "SetBufferData"};
/// Besides the stops, the calls that may start something, even when they answer that they have not.
constexpr const char* kStarts[] = {"Play",          "PlayRange",        "PlayRangeInMs",
                                   "SetBufferData", "SetNewBufferData", EventAccounts::kSpaceBar};

constexpr std::pair<DISPID, const char*> kEventNames[] = {
    {EventAccounts::kSoundIn, "the sound-in callback"},
    {kEventEndPlay, "EndPlay"},
    {kEventChangeSelPos, "ChangeSelPos"},
    {kEventChangeShowPos, "ChangeShowPos"},
    {kEventNewDataComing, "NewDataComing"},
    {kEventIsPCM, "IsPCM"},
    {kEventNewDataEnergy, "NewDataEnergy"},
    {kEventRightChannelDataComing, "RightChannelDataComing"},
    {kEventLeftChannelDataComingCanChange, "LeftChannelDataComingCanChange"},
    {kEventRightChannelDataComingCanChange, "RightChannelDataComingCanChange"},
};

bool IsAmong(const std::string& name, std::span<const char* const> names)
{
    return std::ranges::any_of(names, [&](const char* other) { return name == other; });
}

bool StopsStreams(const std::string& name)
{
    return std::ranges::any_of(kStops, [&](const Stop& stop) { return stop.bStream && name == stop.name; });
}

/// What a start answers when it is refused, and for some other failures, which the log then tells of.
long RefusedAnswer(const std::string& name)
{
    return name == "Recorder" ? FALSE : kFailed;
}

} // namespace

EventAccounts::EventAccounts(Control& control, std::function<DISPID(std::string_view)> idOf)
    : m_control(control), m_idOf(std::move(idOf)), m_failedAtLastBlock(FailedAllocations()),
      m_failedAtLastPlayback(m_failedAtLastBlock)
{}

bool EventAccounts::IsBlockEvent(DISPID id)
{
    return id == kSoundIn || id == kEventNewDataComing || id == kEventNewDataEnergy ||
           id == kEventRightChannelDataComing || id == kEventLeftChannelDataComingCanChange ||
           id == kEventRightChannelDataComingCanChange;
}

// ---- Calls and handlers

EventAccounts::Call::Call(EventAccounts& accounts, std::string name, bool bChained)
    : m_accounts(accounts), m_bChained(bChained), m_handlers(accounts.m_handlers),
      m_logLines(static_cast<long>(accounts.m_nLogLines)), m_refusalLines(accounts.m_refusalLines),
      m_otherLogLines(s_otherLogLines), m_failed(FailedAllocations()), m_streams(accounts.m_streams)
{
    m_accounts.m_restarts += IsAmong(name, kDroppingBuffers);
    m_accounts.m_pushes += IsAmong(name, kPushes);
    m_accounts.m_appends += name == "AppendPlayData";
    if (name == "FinishAppendData")
        m_accounts.FinishStream();
    if (bChained && name == "Play") {
        // Nothing records once a stream has ended, and its take is then there to play.
        const ReadingAside aside;
        m_bMustPlay =
            (m_accounts.InEndOfStream() || !m_accounts.TakeRuns()) && m_accounts.HasSomethingToPlay();
    }
    m_accounts.EndDeferredEnd(m_accounts.m_stack.size(), true);
    m_accounts.m_stack.push_back({std::move(name), true});
}

EventAccounts::Call::~Call()
{
    const bool bStartTaken = m_accounts.m_stack.back().bStartTaken;
    const std::string name = std::move(m_accounts.m_stack.back().what);
    m_accounts.m_stack.pop_back();
    m_accounts.EndDeferredEnd(m_accounts.m_stack.size());
    if (name == kSpaceBar && !bStartTaken)
        m_answer = kOk;
    m_accounts.m_restarts += IsAmong(name, kDroppingBuffers);
    m_accounts.m_pushes += IsAmong(name, kPushes);
    m_accounts.CallReturned(*this, name);
}

EventAccounts::Handler::Handler(EventAccounts& accounts, DISPID id, std::span<VARIANT> arguments)
    : m_accounts(accounts), m_id(id)
{
    ++accounts.m_handlers;
    Frame frame{NameOf(id), false, IsBlockEvent(id)};
    if (frame.bBlock) {
        frame.device = accounts.m_device;
        accounts.EnterBlockHandler(id, frame);
    }
    if (id == kEventNewDataComing && !arguments.empty() && arguments[0].vt == VT_I4)
        accounts.CountBlock(arguments[0].lVal);
    if (id == kEventEndPlay)
        frame.bStreamEnded = accounts.PlaybackEnded();
    // The space bar plays before the control fires KeyDown, whose handler may end that again.
    if (id == DISPID_KEYDOWN && !accounts.m_stack.empty() && accounts.m_stack.back().what == kSpaceBar &&
        !std::exchange(accounts.m_stack.back().bStartTaken, true)) {
        if (const Start start = accounts.PlaybackStarted(kSpaceBar, kOk, false); start != Start::None)
            accounts.PlaybackBegan("the space bar, before its KeyDown", start == Start::Certain);
    }
    accounts.m_stack.push_back(std::move(frame));
}

EventAccounts::Handler::~Handler()
{
    const Frame handler = std::move(m_accounts.m_stack.back());
    m_accounts.m_stack.pop_back();
    m_accounts.EndDeferredEnd(m_accounts.m_stack.size());
    m_accounts.BeginDeferredEnd(handler);
    if (m_id != kEventEndPlay)
        return;
    // Repeat play starts the playback again once its EndPlay's handler has returned.
    const ReadingAside aside;
    if (const auto repeat = m_accounts.Read("IsRepeatPlay"); !repeat || *repeat == 1)
        m_accounts.PlaybackBegan("the repeat after an EndPlay in " + m_accounts.Stack(), false);
}

/// The only block handlers that may come inside another of the same device are those of the blocks that a
/// stop owes, inside that stop, also one that ends a take begun on its way.
void EventAccounts::EnterBlockHandler(DISPID id, const Frame& frame)
{
    for (std::size_t at = m_stack.size(); at-- > 0;) {
        const Frame& outer = m_stack[at];
        if (outer.bCall) {
            const auto stop =
                std::ranges::find_if(kStops, [&](const Stop& each) { return outer.what == each.name; });
            const bool bMicrophone =
                outer.bMicrophoneBegun || (stop != std::end(kStops) && stop->bMicrophone);
            const bool bStream = outer.bStreamBegun || (stop != std::end(kStops) && stop->bStream);
            const bool bStops = frame.device == Device::Microphone ? bMicrophone
                                : frame.device == Device::Stream   ? bStream
                                                                   : bMicrophone || bStream;
            if (bStops)
                return;
        } else if (outer.bBlock && outer.device == frame.device) {
            Break("nesting", "the handler of " + NameOf(id) + " of the " + NameOf(frame.device) +
                                 " came inside one of its own, with no stop of it between: " + Stack(at) +
                                 " > on " + NameOf(id));
            return;
        }
    }
}

void EventAccounts::CallReturned(const Call& call, const std::string& name)
{
    NoteEndFromBlockInHand(name);
    if (call.m_answer && call.m_bChained)
        CheckRefusal(call, name, *call.m_answer);
    // What may have started something counts for the rounds of a stop around it, whatever it answered, and so
    // does a stop: the take that it ends is opened.
    if (IsAmong(name, kStarts) ||
        std::ranges::any_of(kStops, [&](const Stop& stop) { return name == stop.name; }))
        StartedAround();
    // Pushes play their blocks after every eighth, also when a handler has begun a take meanwhile.
    if (IsAmong(name, kPushes))
        PlaybackBegan(name + " in " + Stack(), false);
    if (call.m_answer) {
        const long answer = *call.m_answer;
        EndStreams(call, name, answer);
        if (name == "Recorder" && answer == TRUE) {
            m_device = Device::Microphone;
            ++m_takes;
            for (Frame& frame : m_stack)
                frame.bMicrophoneBegun |= frame.bCall;
        } else if (name == "RealTimePlay" && answer == 0) {
            m_device = Device::Stream;
            ++m_takes;
            for (Frame& frame : m_stack)
                frame.bStreamBegun |= frame.bCall;
            StreamBegan(name);
        } else if (const Start start = PlaybackStarted(name, answer,
                                                       call.m_bMustPlay && m_handlers == call.m_handlers &&
                                                           FailedAllocations() == call.m_failed);
                   start != Start::None) {
            PlaybackBegan(name + " in " + Stack(), start == Start::Certain);
        }
    }
    // What a call ended, it has ended once the host's loop has it back.
    if (m_stack.empty())
        std::erase_if(m_openPlaybacks, [](const Playback& open) { return open.bEndedByCall; });
}

/// A start that a handler chains is refused only from the second round of a stop on: inside a call that has
/// seen something start, which it stops again. A refusal leaves nothing else in the log, as other failures
/// do.
void EventAccounts::CheckRefusal(const Call& call, const std::string& name, long answer)
{
    const long refusals = m_refusalLines - call.m_refusalLines;
    const bool bSaidNothingElse = refusals > 0 &&
                                  static_cast<long>(m_nLogLines) - call.m_logLines == refusals &&
                                  s_otherLogLines == call.m_otherLogLines;
    // The end that a block in the host's hands has asked for is a stop around what comes after it, which
    // the accounts do not see as a call.
    const bool bInDeferredEnd = m_endAsked && m_endAsked->takes == m_takes;
    // A take that a stop is storing is left to it, and the handler of one of its blocks may be inside it.
    const bool bLeftToStop =
        name != "Play" && name != "PlayRange" && std::ranges::any_of(m_stack, &Frame::bBlock);
    if (answer == RefusedAnswer(name) && bSaidNothingElse && FailedAllocations() == call.m_failed &&
        !bLeftToStop && !bInDeferredEnd && !WasStartedAround())
        Break("refused",
              name + "() from " + Stack() + " answered " + std::to_string(answer) +
                  (InEndOfStream() ? ", in a stream's EndPlay," : "") +
                  " and the log told of no failure, though nothing had started in the calls around it "
                  "for them to stop again: a start from a handler is refused only from the second "
                  "round of a stop on");
}

/// Besides the calls, the stops that the control makes of its own: the end that a block in the host's hands
/// has left for later, and that of a finished stream which the message loop may take, whose take is then
/// opened, which stops whatever the handlers on the way start.
void EventAccounts::StartedAround()
{
    for (Frame& frame : m_stack)
        frame.bStartedInside |= frame.bCall;
    if (m_deferredEnd)
        m_deferredEnd->bStartedInside = true;
    for (Playback& open : m_openPlaybacks)
        open.bStartedDuringEnd |= open.bStream && open.bFinished;
}

bool EventAccounts::WasStartedAround() const
{
    return std::ranges::any_of(m_stack, &Frame::bStartedInside) ||
           (m_deferredEnd && m_deferredEnd->bStartedInside) ||
           std::ranges::any_of(m_openPlaybacks, &Playback::bStartedDuringEnd);
}

void EventAccounts::BeginDeferredEnd(const Frame& handler)
{
    if (HoldsBlock(handler) && !std::ranges::any_of(m_stack, &HoldsBlock) && m_endAsked &&
        m_endAsked->takes == m_takes)
        m_deferredEnd = DeferredEnd{m_stack.size()};
}

void EventAccounts::EndDeferredEnd(std::size_t frames, bool bCall)
{
    // Where the end's handlers come, the host makes a call of its own only once the end has run.
    if (m_deferredEnd && (frames < m_deferredEnd->depth || (bCall && frames == m_deferredEnd->depth)))
        m_deferredEnd.reset();
}

void EventAccounts::Freeze(bool bFreeze)
{
    m_freezes = std::max(0, m_freezes + (bFreeze ? 1 : -1));
    if (m_freezes == 0)
        return;
    // Frozen events are not fired, nor ever fired later.
    m_bFrozenSinceLast = true;
    ExcusePlaybacks();
}

void EventAccounts::ReadLogLine(const char* line)
{
    // What the accounts' own reading logs is no answer to the host.
    if (m_nReading > 0)
        return;
    char* kept = m_log[m_nLogLines++ % kLogLines];
    std::strncpy(kept, line, kLogLineBytes - 1);
    kept[std::strcspn(kept, "\r\n")] = 0;
    m_refusalLines += std::strstr(line, "| refused: ") != nullptr;
    if (!std::strstr(line, " left out"))
        return;
    // The control leaves out what would nest the host's handlers deeper than eight, however the host got
    // there: by calling from each handler what fires the next event, or by a stop from a block's handler,
    // inside which the blocks that wait come.
    constexpr std::ptrdiff_t kMostHandlers = 8;
    if (std::ranges::count_if(m_stack, [](const Frame& frame) { return !frame.bCall; }) >= kMostHandlers)
        ++s_hostNestedTooDeep;
    else
        Break("left out", std::string(line, std::strcspn(line, "\r\n")) + ", with the host in " + Stack());
}

void EventAccounts::Close(bool bHeard)
{
    ForgiveLosses();
    CheckTakes();
    if (!bHeard || m_freezes > 0)
        return;
    std::string which;
    long missing = 0;
    for (const Playback& playback : m_openPlaybacks) {
        if (playback.bOwed) {
            which += "\n  " + playback.origin;
            ++missing;
        }
    }
    if (missing > 0)
        Break("EndPlay",
              std::to_string(missing) + " of " + std::to_string(m_roundPlaybacks) +
                  " playbacks that calls started had no EndPlay once everything had stopped. Taking "
                  "each EndPlay for the latest playback or played-out stream open before it, those "
                  "without one began by:" +
                  which);
}

void EventAccounts::Break(const std::string& account, const std::string& what)
{
    if (std::ranges::find(m_broken, account) != m_broken.end())
        return;
    m_broken.push_back(account);
    std::string log;
    for (std::size_t line = m_nLogLines > kLogLines ? m_nLogLines - kLogLines : 0; line < m_nLogLines; ++line)
        log += std::string("\n    ") + m_log[line % kLogLines];
    ADD_FAILURE() << what << "\n  the control's last lines:" << log;
    BeginStep("(the account of " + account + " broke here)");
}

// ---- Blocks

void EventAccounts::CountBlock(long number)
{
    ++s_blocks;
    const long failed = FailedAllocations();
    const bool bExcused = m_pushes != m_pushesAtLast || m_bFrozenSinceLast || failed != m_failedAtLastBlock;
    const bool bRestarted = number <= m_lastNumber && m_restarts != m_restartsAtLast;
    const long expected = bRestarted ? 1 : m_lastNumber + 1;
    if (number > expected && !bExcused) {
        const std::string missing = number - 1 == expected ? "block " + std::to_string(expected)
                                                           : "blocks " + std::to_string(expected) + " to " +
                                                                 std::to_string(number - 1);
        Break("blocks",
              missing + " had no NewDataComing, and block " + std::to_string(number) + " had, in " + Stack());
    } else if (number < expected && !bExcused) {
        Break("blocks", "NewDataComing(" + std::to_string(number) + ") came after NewDataComing(" +
                            std::to_string(m_lastNumber) + ") with no call between that begins a take, in " +
                            Stack());
    }
    m_lastNumber = number;
    m_restartsAtLast = m_restarts;
    m_pushesAtLast = m_pushes;
    m_failedAtLastBlock = failed;
    m_bFrozenSinceLast = m_freezes > 0;
}

// ---- Playbacks and streams

/// Whether a call that answered 0 started a playback: they also answer 0 when there is nothing to play. What
/// shows that it did counts for certain, and a playback that may have ended as it started only maybe.
EventAccounts::Start EventAccounts::PlaybackStarted(const std::string& name, long answer, bool bSure)
{
    if (answer != 0)
        return Start::None;
    // A playback that Play() starts shows, unless it has ended already. The space bar stops one that shows,
    // or leaves it when the key is held, so what shows after it may be older.
    if (name == "Play" || name == "PlayWithFormat" || name == kSpaceBar) {
        if (bSure || (name != kSpaceBar && Read("CurrentStatus") == 1))
            return Start::Certain;
        const ReadingAside aside;
        return HasSomethingToPlay() && !TakeRuns() ? Start::Maybe : Start::None;
    }
    // PlayRange() plays whenever there is data, even none of it, and pushes that stored none may leave some.
    if (name == "PlayRange" || name == "PlayRangeInMs")
        return Read("CurrentStatus") == 0 || IsFileLoaded() || HasRecordBuffers() ? Start::Certain
                                                                                  : Start::Maybe;
    return Start::None;
}

/// The player plays one thing at a time: one that starts for certain has replaced any that may have been on,
/// whose EndPlay has come inside the call that started it, if at all.
void EventAccounts::PlaybackBegan(const std::string& origin, bool bOwed)
{
    ForgiveLosses();
    StartedAround();
    if (bOwed && m_freezes == 0) {
        ++s_playbacks;
        ++m_roundPlaybacks;
        std::erase_if(m_openPlaybacks,
                      [](const Playback& open) { return !open.bStream && !open.bOwed && !open.bSpare; });
    }
    m_openPlaybacks.push_back({.origin = origin, .bOwed = bOwed && m_freezes == 0});
}

void EventAccounts::StreamBegan(const std::string& name)
{
    ForgiveLosses();
    StartedAround();
    // A stream after FinishAppendData may have played out, and a handler on the way of its end may start
    // the next one before that end's EndPlay has come.
    std::erase_if(m_openPlaybacks, [](const Playback& open) { return open.bStream && !open.bFinished; });
    m_openPlaybacks.push_back({.origin = name + " in " + Stack(),
                               .bOwed = false,
                               .bStream = true,
                               .number = ++m_streams,
                               .failed = FailedAllocations()});
}

void EventAccounts::FinishStream()
{
    const auto stream =
        std::ranges::find_if(m_openPlaybacks.rbegin(), m_openPlaybacks.rend(), &Playback::bStream);
    if (stream != m_openPlaybacks.rend())
        stream->bFinished = true;
}

/// A stream that a call ends while it runs fires no EndPlay, and one that has played out fires it inside that
/// call. Not while a stop or a block of the stream is under way around it: they may be ending it themselves.
void EventAccounts::EndStreams(const Call& call, const std::string& name, long answer)
{
    const bool bEnds =
        name == "StopPlay" || name == "Clean" || (name == "Recorder" && answer == TRUE) ||
        ((name == "OpenFile" || name == "RealTimePlay" || name == "PlayWithFormat") && answer == 0);
    const bool bUnderWay = std::ranges::any_of(m_stack, [](const Frame& frame) {
        return frame.bBlock || (frame.bCall && StopsStreams(frame.what));
    });
    if (!bEnds)
        return;
    for (Playback& stream : m_openPlaybacks) {
        if (stream.bStream && stream.number <= call.m_streams) {
            stream.take.reset();
            stream.bEndedByCall |= !bUnderWay;
        }
    }
}

/// An EndPlay is taken for the latest playback that lacks one, which is the one that the player holds: an
/// older one has been stopped or replaced without it. One that has started for certain comes first: one that
/// only may have started after it, and has, would have had it end inside the call that started it. A stream
/// has a player of its own, and once it is finished its EndPlay may come as well. Beside a playback that has
/// started for certain, the playback is taken: were it the stream's EndPlay, the stream left open would take
/// the playback's, which comes before the stream can be ended by a call, since each of those stops the player
/// too. Beside one that only may have started, the stream is taken, and the playback kept for either.
bool EventAccounts::PlaybackEnded()
{
    ForgiveLosses();
    const auto latest = [&](auto is) {
        return std::ranges::find_if(m_openPlaybacks.rbegin(), m_openPlaybacks.rend(), is);
    };
    const auto stream = latest([](const Playback& open) { return open.bStream && open.bFinished; });
    auto playback = latest([](const Playback& open) { return !open.bStream && open.bOwed; });
    if (playback == m_openPlaybacks.rend())
        playback = latest([](const Playback& open) { return !open.bStream; });
    const bool bStream = stream != m_openPlaybacks.rend();
    const bool bPlayback = playback != m_openPlaybacks.rend();
    if (!bStream && !bPlayback) {
        Break("EndPlay",
              "an EndPlay came in " + Stack() +
                  " with no playback, nor any stream after FinishAppendData, that a call had started "
                  "and that had not had its EndPlay. The EndPlay before was taken for " +
                  (m_lastEnded.empty() ? "none" : m_lastEnded));
        return false;
    }
    const auto ended = bStream && (!bPlayback || !playback->bOwed) ? stream : playback;
    m_lastEnded = "the " + std::string(ended->bStream ? "stream" : "playback") + " that " + ended->origin +
                  " started, and came in " + Stack();
    // A stream's take is opened once it has ended.
    if (ended == stream)
        StartedAround();
    if (ended == stream && bPlayback)
        playback->bSpare = true;
    else if (ended == stream)
        CheckStreamTake(*stream);
    m_openPlaybacks.erase(std::next(ended).base());
    // A take whose saving may have failed for want of memory is still there, unsaved.
    return ended == stream && !bPlayback && stream->failed == FailedAllocations();
}

/// When a stream's EndPlay comes, its take is written, under the name in force when its end came. Should a
/// write have failed for want of room meanwhile, it may be that of the take, which is then not written at all
/// and stays in the record buffers.
void EventAccounts::CheckStreamTake(const Playback& stream)
{
    if (!stream.take || Now() != stream.take->naming)
        return;
    ++s_takesChecked;
    const Take& take = *stream.take;
    const Bytes bytes = ReadBytes(take.naming.file);
    const long written = static_cast<long>(ReadWav(take.naming.file).size());
    if (bytes.empty() && FailedWrites() != take.failedWrites) {
        const ReadingAside aside;
        if (!HasRecordBuffers())
            Break("take", "when the EndPlay of the stream that " + stream.origin + " started came, in " +
                              Stack() + ", " + take.naming.file +
                              " had not been written, for want of room as it may be, and the take was not "
                              "in the record buffers either");
        return;
    }
    const auto fits = [&](bool bWithHeader) {
        const long samples = take.samples + (bWithHeader ? take.headerSamples : 0);
        return written >= samples && written < samples + take.blockSamples;
    };
    const bool bFits = take.bOnlyRecords ? fits(*take.bOnlyRecords) : fits(false) || fits(true);
    if (bytes.empty() || !bFits)
        Break("take",
              "when the EndPlay of the stream that " + stream.origin + " started came, in " + Stack() + ", " +
                  take.naming.file + " " +
                  (bytes.empty() ? "had not been written" : "held " + std::to_string(written) + " samples") +
                  ", where its take of " + std::to_string(take.samples) + " samples" +
                  (!take.bOnlyRecords
                       ? ", and maybe the " + std::to_string(take.headerSamples) + " of its WAV header,"
                   : *take.bOnlyRecords
                       ? " and the " + std::to_string(take.headerSamples) + " of its WAV header"
                       : "") +
                  " was to be written, filled with silence up to less than a block of " +
                  std::to_string(take.blockSamples));
}

void EventAccounts::ExcusePlaybacks()
{
    for (Playback& playback : m_openPlaybacks)
        playback.bOwed = false;
}

bool EventAccounts::InEndOfStream() const
{
    const auto handler = std::ranges::find_if(m_stack.rbegin(), m_stack.rend(), std::not_fn(&Frame::bCall));
    return handler != m_stack.rend() && handler->bStreamEnded;
}

void EventAccounts::ForgiveLosses()
{
    if (const long failed = FailedAllocations(); failed != m_failedAtLastPlayback) {
        m_failedAtLastPlayback = failed;
        ExcusePlaybacks();
    }
}

// ---- Takes

EventAccounts::Naming EventAccounts::Now() const
{
    return {m_naming.file, m_takes, m_pushes, m_appends, FailedAllocations()};
}

void EventAccounts::NameTake(std::string file)
{
    m_naming.file = std::move(file);
    m_naming = Now();
}

bool EventAccounts::LeavesNoTake()
{
    const ReadingAside aside;
    return InEndOfStream() || (!TakeRuns() && !HasRecordBuffers());
}

/// The stream must be the first take since the naming, with that one piece appended to it. A played stream
/// does not play the piece's WAV header; one that only records keeps it as samples, and shows that it only
/// records by its whole blocks, which it has stored by the time the outermost AppendPlayData returns.
void EventAccounts::Streams(const std::string& file, long samples, long headerBytes)
{
    Naming expected = m_naming;
    ++expected.takes;
    ++expected.appends;
    const auto stream =
        std::ranges::find_if(m_openPlaybacks.rbegin(), m_openPlaybacks.rend(), &Playback::bStream);
    if (file.empty() || file != m_naming.file || Now() != expected || stream == m_openPlaybacks.rend())
        return;
    const ReadingAside aside;
    const bool bInOuterAppend = std::ranges::any_of(
        m_stack, [](const Frame& frame) { return frame.bCall && frame.what == "AppendPlayData"; });
    std::optional<bool> bOnlyRecords;
    if (HasRecordBuffers())
        bOnlyRecords = true;
    else if (!bInOuterAppend)
        bOnlyRecords = false; // or too short for a block, which the window for the last one then covers
    stream->take = Take{.naming = Now(),
                        .samples = samples,
                        .blockSamples = static_cast<long>(Read("GetRecBufferSize").value_or(0) / 2),
                        .failedWrites = FailedWrites(),
                        .headerSamples = headerBytes / 2,
                        .bOnlyRecords = bOnlyRecords};
}

/// The stop must be one that ends the take whose block it is, and not be left to a stop around it that owes
/// the block.
void EventAccounts::Marked(const std::string& file, std::uint8_t mark, long bytes, const std::string& stop)
{
    if (!EndsTake(stop) || InsideAStop() || m_device == Device::None || bytes <= 0)
        return;
    // An earlier stop from a block in the host's hands has ended the take, and this block is one of those
    // that waited, which that end stores under its name.
    if (m_endAsked && m_endAsked->takes == m_takes && m_endAsked->call != m_callsReturned) {
        if (m_endAsked->bChecked)
            m_marks.push_back({m_endAsked->file, mark, bytes, FailedAllocations()});
        return;
    }
    const bool bChecked = file == m_naming.file && Now() == m_naming;
    m_endAsked = EndAsked{m_takes, file, bChecked, m_callsReturned};
    if (bChecked)
        m_marks.push_back({file, mark, bytes, FailedAllocations()});
}

bool EventAccounts::EndsTake(const std::string& stop) const
{
    return stop == "Clean" || (m_device == Device::Stream ? stop == "StopPlay" || stop == "FinishAppendData"
                                                          : stop == "StopRecord");
}

/// The blocks that a stop owes come inside it, and their handlers' stops are left to it.
bool EventAccounts::InsideAStop() const
{
    return std::ranges::any_of(m_stack, [](const Frame& frame) {
        return frame.bCall &&
               std::ranges::any_of(kStops, [&](const Stop& each) { return frame.what == each.name; });
    });
}

bool EventAccounts::HoldsBlock(const Frame& frame)
{
    return frame.what == NameOf(kSoundIn) || frame.what == NameOf(kEventLeftChannelDataComingCanChange);
}

/// A stop from the sound-in callback or the left channel's handler ends the take once that block is stored,
/// under the name in force when it was called.
void EventAccounts::NoteEndFromBlockInHand(const std::string& name)
{
    ++m_callsReturned;
    if (std::ranges::any_of(m_stack, &HoldsBlock) && EndsTake(name) && !InsideAStop() &&
        m_device != Device::None && (!m_endAsked || m_endAsked->takes != m_takes))
        m_endAsked = EndAsked{m_takes, "", false, m_callsReturned};
}

void EventAccounts::CheckTakes()
{
    for (const Mark& mark : std::exchange(m_marks, {})) {
        if (FailedAllocations() != mark.failed)
            continue;
        ++s_marksChecked;
        const Bytes written = ReadBytes(mark.file);
        if (std::ranges::search_n(written, mark.bytes, mark.mark).empty())
            Break("marks", "the take written to " + mark.file + " lacks the block of " +
                               std::to_string(mark.bytes) + " bytes that the sound-in callback filled with " +
                               std::to_string(mark.mark) + " when it ended the take");
    }
}

bool EventAccounts::TakeRuns()
{
    const ReadingAside aside;
    return Read("CurrentStatus") == 0;
}

// ---- Reading the control

std::optional<double> EventAccounts::Read(const char* name)
{
    const Reading reading(*this);
    unique_variant value;
    if (!m_control.dispatch ||
        FAILED(m_control.Invoke(m_idOf(name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &value)) ||
        FAILED(VariantChangeType(&value, &value, 0, VT_R8)))
        return std::nullopt;
    return value.dblVal;
}

bool EventAccounts::IsFileLoaded()
{
    const Reading reading(*this);
    const HostBytes name(std::string("m_bIsFileLoaded"));
    const HostBytes value(16);
    long size = 16;
    unique_variant answer;
    return m_control.dispatch &&
           SUCCEEDED(m_control.Invoke(m_idOf("GetParam"), DISPATCH_METHOD,
                                      {ToVariant(&name.variant), ToVariant(&value.variant), ToVariant(&size)},
                                      &answer)) &&
           answer.vt == VT_I4 && answer.lVal == 0 && value.Text() == "1";
}

/// Which GetBufferData() copies only while there are record buffers to play.
bool EventAccounts::HasRecordBuffers()
{
    const Reading reading(*this);
    const std::optional<double> size = Read("GetRecBufferSize");
    if (!size || *size <= 0 || *size > 1 << 24)
        return false;
    std::vector<char> block(static_cast<std::size_t>(*size));
    VARIANT target{};
    target.vt = VT_BYREF | VT_I1;
    target.pcVal = block.data();
    unique_variant answer;
    return SUCCEEDED(m_control.Invoke(m_idOf("GetBufferData"), DISPATCH_METHOD, {ToVariant(0L), target},
                                      &answer)) &&
           answer.vt == VT_I4 && answer.lVal == 0;
}

// ---- Names

std::string EventAccounts::Stack(std::size_t from) const
{
    std::string stack;
    for (std::size_t at = from; at < m_stack.size(); ++at)
        stack += (at == from ? "" : " > ") +
                 (m_stack[at].bCall ? m_stack[at].what + "()" : "on " + m_stack[at].what);
    return stack.empty() ? "the host's loop" : stack;
}

std::string EventAccounts::NameOf(DISPID id)
{
    const auto known = std::ranges::find(kEventNames, id, &std::pair<DISPID, const char*>::first);
    return known != std::end(kEventNames) ? known->second : "event " + std::to_string(id);
}

std::string EventAccounts::NameOf(Device device)
{
    return device == Device::Microphone ? "microphone's take" : device == Device::Stream ? "stream" : "take";
}
