// The accounts that a hostile host keeps of what the control tells it: each block once, no block handler
// entered inside itself, and an EndPlay for every playback that a call started. A broken account fails the
// round.
#pragma once

#include "support/Control.h"

#include <cstddef>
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
        Call(EventAccounts& accounts, std::string name);
        Call(const Call&) = delete;
        ~Call();

        /// What the call answered, when it returns a number.
        void Answered(long answer) { m_answer = answer; }

    private:
        EventAccounts& m_accounts;
        std::optional<long> m_answer;
    };

    /// Held while a handler of an event runs. `id` 0 is the host's sound-in callback.
    class Handler {
    public:
        Handler(EventAccounts& accounts, DISPID id, std::span<VARIANT> arguments);
        Handler(const Handler&) = delete;
        ~Handler();

    private:
        EventAccounts& m_accounts;
    };

    static constexpr DISPID kSoundIn = 0;
    static bool IsBlockEvent(DISPID id);

    /// What the host asked of IOleControl::FreezeEvents().
    void Freeze(bool bFreeze);
    /// A line of the control's log, on the host's thread.
    void ReadLogLine(const char* line);
    /// After the round has stopped everything and the events have come. `bHeard`: the host still hears the
    /// control, which it does not once it has released it.
    void Close(bool bHeard);

    // In every round so far.
    static long BlocksCounted() { return s_blocks; }
    static long PlaybacksCounted() { return s_playbacks; }
    /// Events left out while the host nested its handlers that deep on its own.
    static long HostNestedTooDeep() { return s_hostNestedTooDeep; }

private:
    enum class Device { None, Microphone, Stream };
    struct Frame {
        std::string what;
        bool bCall;
        bool bBlock = false;          // the handler of a block event
        Device device = Device::None; // whose block it is
    };

    void EnterBlockHandler(DISPID id, const Frame& frame);
    void CountBlock(long number);
    void CallReturned(const std::string& name, std::optional<long> answer);
    bool PlaybackStarted(const std::string& name, long answer);
    void PlaybackBegan(const std::string& name);
    void PlaybackEnded();
    /// Forgets the playbacks whose EndPlay a failed allocation may have lost.
    void ForgiveLosses();
    /// Fails the round, once for each account.
    void Break(const std::string& account, const std::string& what);
    std::string Stack(std::size_t from = 0) const;
    static std::string NameOf(DISPID id);
    static std::string NameOf(Device device);

    std::optional<double> Read(const char* name);
    bool IsFileLoaded();
    bool HasRecordBuffers();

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

    // The playbacks that calls started and that have not had their EndPlay, the oldest first: which call
    // started each, and where.
    std::vector<std::string> m_openPlaybacks;
    long m_roundPlaybacks = 0;
    long m_failedAtLastPlayback = 0;

    std::vector<std::string> m_broken;

    // The control's last lines, which a broken account shows; kept without allocating, since a round may be
    // refusing the host's thread its memory.
    static constexpr std::size_t kLogLines = 60, kLogLineBytes = 160;
    char m_log[kLogLines][kLogLineBytes] = {};
    std::size_t m_nLogLines = 0;

    static inline long s_blocks = 0;
    static inline long s_playbacks = 0;
    static inline long s_hostNestedTooDeep = 0;
};
