// The accounts that a hostile host keeps of what the control tells it: each block once, no block handler
// entered inside itself, one EndPlay for every playback that a call started and none besides, and for the
// work that the host chains from its handlers, that what it is answered is what then happens. A broken
// account fails the round.
#pragma once

#include "support/Control.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EventAccounts {
public:
    /// Looks the control's members up by `idOf`, which must not fail for want of memory.
    EventAccounts(Control& control, std::function<DISPID(std::string_view name)> idOf);

    /// Held while a call of the host runs, from its loop or from a handler. `name` is the method's, "release"
    /// for giving the control up, and anything else for a property.
    class Call {
    public:
        /// `bChained`: a start that the host chains from a handler, with sane arguments, whose answer is
        /// checked.
        Call(EventAccounts& accounts, std::string name, bool bChained = false);
        Call(const Call&) = delete;
        ~Call();

        /// What the call answered, when it returns a number.
        void Answered(long answer) { m_answer = answer; }

    private:
        friend EventAccounts;

        EventAccounts& m_accounts;
        std::optional<long> m_answer;
        const bool m_bChained;
        bool m_bMustPlay = false; // a Play that answers 0 has started a playback
        // When the call began.
        const long m_handlers, m_logLines, m_refusalLines, m_otherLogLines, m_failed, m_streams;
    };

    /// Held while a handler of an event runs. `id` 0 is the host's sound-in callback.
    class Handler {
    public:
        Handler(EventAccounts& accounts, DISPID id, std::span<VARIANT> arguments);
        Handler(const Handler&) = delete;
        ~Handler();

    private:
        EventAccounts& m_accounts;
        const DISPID m_id;
    };

    static constexpr DISPID kSoundIn = 0;
    /// The call of a key press that starts or stops playback.
    static constexpr const char* kSpaceBar = "the space bar";
    static bool IsBlockEvent(DISPID id);

    /// What the host asked of IOleControl::FreezeEvents().
    void Freeze(bool bFreeze);
    /// A line of the control's log, on the host's thread.
    void ReadLogLine(const char* line);
    /// A line of the control's log on another thread, such as a device's failure to start.
    static void CountOtherLogLine() { ++s_otherLogLines; }

    /// The host has set the name under which the next take is written: `file`, or one that is not followed.
    void NameTake(std::string file);
    /// Whether a take that begins now is the only one that the name set next can go to: no other has been
    /// left unsaved, as far as the host can tell.
    bool LeavesNoTake();
    /// The stream that the host has just started from a handler, after naming its take `file`, was handed
    /// these samples in one piece behind a WAV header of `headerBytes`: its take is then written there,
    /// unless more was added or another take came between.
    void Streams(const std::string& file, long samples, long headerBytes);
    /// A sound-in callback that named its take `file`, then called `stop`, which ends it, wrote `mark` over
    /// its block of `bytes` before or after the stop: the stored take holds that block as the callback left
    /// it.
    void Marked(const std::string& file, std::uint8_t mark, long bytes, const std::string& stop);
    /// Checks the takes that have ended since the host last looked, from its loop.
    void CheckTakes();
    /// CurrentStatus reads 0: a take or a stream runs. Read aside from the round.
    bool TakeRuns();
    /// After the round has stopped everything and the events have come. `bHeard`: the host still hears the
    /// control, which it does not once it has released it.
    void Close(bool bHeard);

    // In every round so far.
    static long BlocksCounted() { return s_blocks; }
    static long PlaybacksCounted() { return s_playbacks; }
    /// Events left out while the host nested its handlers that deep on its own.
    static long HostNestedTooDeep() { return s_hostNestedTooDeep; }
    /// Takes whose files were read, and blocks whose marks were looked for in them.
    static long TakesChecked() { return s_takesChecked; }
    static long MarksChecked() { return s_marksChecked; }

private:
    enum class Device { None, Microphone, Stream };
    struct Frame {
        std::string what;
        bool bCall;
        bool bBlock = false;          // the handler of a block event
        Device device = Device::None; // whose block it is
        bool bStartedInside = false;  // a call inside which a call has started something
        bool bStreamEnded = false;    // an EndPlay that can only be that of a stream
        bool bStartTaken = false;     // the space bar, whose start is accounted for before its return
        // A call inside which a take began, of the microphone or a stream: whatever brings the control to
        // rest on the way, such as the opening of a take that has ended, ends that one again, with its
        // blocks.
        bool bMicrophoneBegun = false, bStreamBegun = false;
    };

    /// What the accounts know of the take that the host named last.
    struct Naming {
        std::string file; // empty when the name is not followed
        long takes = 0, pushes = 0, appends = 0, failed = 0;
        bool operator==(const Naming&) const = default;
    };
    /// Where a stream's take is to be written, with how things stood once its samples were appended.
    struct Take {
        Naming naming;
        long samples;
        long blockSamples;  // up to which the last block may be filled with silence
        long failedWrites;  // when its samples were appended
        long headerSamples; // of its WAV header, which a stream that only records keeps as samples
        std::optional<bool> bOnlyRecords; // unknown while an outer AppendPlayData holds its blocks
    };
    /// A playback or a stream that a call started and that has not had its EndPlay.
    struct Playback {
        std::string origin;     // which call started it, and where
        bool bOwed = true;      // a playback that has its EndPlay for certain, not only maybe
        bool bStream = false;   // which fires an EndPlay only once it has played out after FinishAppendData
        bool bFinished = false; // a stream after FinishAppendData
        bool bEndedByCall = false;      // a stream ended by a call, inside which alone its EndPlay may come
        bool bSpare = false;            // a playback kept for an EndPlay that may be its or a stream's
        bool bStartedDuringEnd = false; // a finished stream, while something started that its end may stop
        long number = 0;                // of a stream, counted in the round
        long failed = 0;                // allocations, when a stream began
        std::optional<Take> take = {};
    };
    struct Mark {
        std::string file;
        std::uint8_t mark;
        long bytes;
        long failed; // allocations, one of which may have kept the take from being written
    };
    enum class Start { None, Maybe, Certain };

    void EnterBlockHandler(DISPID id, const Frame& frame);
    void CountBlock(long number);
    void CallReturned(const Call& call, const std::string& name);
    bool EndsTake(const std::string& stop) const;
    bool InsideAStop() const;
    /// The sound-in callback or the left channel's handler: it holds a block, which is stored once it
    /// returns.
    static bool HoldsBlock(const Frame& frame);
    void NoteEndFromBlockInHand(const std::string& name);
    void CheckRefusal(const Call& call, const std::string& name, long answer);
    /// Marks the calls under way as ones inside which something has started.
    void StartedAround();
    bool WasStartedAround() const;
    /// After the host's handler of a block that it holds has returned: the end that it asked for runs now.
    void BeginDeferredEnd(const Frame& handler);
    /// With `frames` left on the stack, or about to make a call (`bCall`) on top of them: the host is back
    /// below where that block came, or makes a call of its own there, once the end has run.
    void EndDeferredEnd(std::size_t frames, bool bCall = false);
    /// Ends the streams that had begun before `call`, which has returned.
    void EndStreams(const Call& call, const std::string& name, long answer);
    void FinishStream();
    /// `bSure`: the host knew that there was something to play, and the call was not disturbed.
    Start PlaybackStarted(const std::string& name, long answer, bool bSure);
    void PlaybackBegan(const std::string& origin, bool bOwed);
    void StreamBegan(const std::string& name);
    /// Closes the playback or stream that an EndPlay ends. True when it can only be a stream.
    bool PlaybackEnded();
    void CheckStreamTake(const Playback& stream);
    /// No longer counts on the EndPlay of any playback open now.
    void ExcusePlaybacks();
    /// Whether the innermost handler is that of an EndPlay that can only be a stream's.
    bool InEndOfStream() const;
    Naming Now() const;
    /// Forgets the playbacks whose EndPlay a failed allocation may have lost.
    void ForgiveLosses();
    /// Fails the round, once for each account.
    void Break(const std::string& account, const std::string& what);
    std::string Stack(std::size_t from = 0) const;
    static std::string NameOf(DISPID id);
    static std::string NameOf(Device device);

    /// Held while the accounts read the control.
    struct Reading {
        explicit Reading(EventAccounts& accounts) : accounts(accounts) { ++accounts.m_nReading; }
        Reading(const Reading&) = delete;
        ~Reading() { --accounts.m_nReading; }
        EventAccounts& accounts;
    };
    std::optional<double> Read(const char* name);
    bool IsFileLoaded();
    bool HasRecordBuffers();
    bool HasSomethingToPlay() { return IsFileLoaded() || HasRecordBuffers(); }

    Control& m_control;
    const std::function<DISPID(std::string_view)> m_idOf;
    std::vector<Frame> m_stack;     // the host's calls and handlers, the innermost last
    Device m_device = Device::None; // whose blocks come: that of the take that the host last started

    // Block numbers. A number restarts only after a call that may have dropped the take's buffers.
    long m_lastNumber = 0;
    long m_restarts = 0, m_restartsAtLast = 0; // calls that may drop the buffers, begun or ended
    long m_pushes = 0, m_pushesAtLast = 0;     // pushed blocks count, but have no NewDataComing
    long m_failedAtLastBlock = 0;              // allocations, one of which may have lost an event
    int m_freezes = 0;
    bool m_bFrozenSinceLast = false;

    // The playbacks and streams that calls started and that have not had their EndPlay, the oldest first.
    std::vector<Playback> m_openPlaybacks;
    long m_roundPlaybacks = 0;
    long m_failedAtLastPlayback = 0;
    long m_handlers = 0; // entered so far

    // The takes, for the work that the host chains.
    Naming m_naming;
    long m_takes = 0, m_appends = 0; // calls that began a take, or appended to a stream
    long m_streams = 0;              // begun
    std::vector<Mark> m_marks;       // to be found in the takes written
    struct EndAsked {
        long takes; // which take
        std::string file;
        bool bChecked; // its mark is looked for
        long call;     // which returned call asked
    };
    std::optional<EndAsked> m_endAsked; // from a block in the host's hands, the first of the take
    /// That end runs once the block is stored, as a stop around the handlers that come next beside that
    /// block's, and the accounts see no call of it: whatever those handlers start goes round it again.
    struct DeferredEnd {
        std::size_t depth; // of the stack, where the block's handler was
        bool bStartedInside = false;
    };
    std::optional<DeferredEnd> m_deferredEnd;
    long m_callsReturned = 0;
    long m_refusalLines = 0; // of the log, which tell that a start from a handler was refused
    std::string m_lastEnded; // what the last EndPlay was taken for, and where it came

    std::vector<std::string> m_broken;

    // The control's last lines, which a broken account shows; kept without allocating, since a round may be
    // refusing the host's thread its memory.
    static constexpr std::size_t kLogLines = 60, kLogLineBytes = 160;
    char m_log[kLogLines][kLogLineBytes] = {};
    std::size_t m_nLogLines = 0;
    int m_nReading = 0; // reads of the accounts' own under way, whose lines are no answer to the host

    static inline long s_blocks = 0;
    static inline long s_playbacks = 0;
    static inline long s_hostNestedTooDeep = 0;
    static inline long s_takesChecked = 0;
    static inline std::atomic<long> s_otherLogLines = 0;
    static inline long s_marksChecked = 0;
};
