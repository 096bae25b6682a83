// Brings work from any thread to the thread that owns a control, in the order in which it was posted. Work
// once begun is never overtaken, a device's work is never entered again from inside itself, and whoever
// stops a device takes what that device owes out of its turn.
#pragma once

#include "framework/Window.h"
#include "util/Lock.h"

#include <functional>
#include <list>

class COleControl;

class CNoticeQueue : private CWnd {
public:
    using Notice = std::function<void()>;

private:
    struct Entry;

public:
    /// A device's notice, which another thread posts without allocating anything, made on the owner's
    /// thread. Posted again while it waits, it still runs once: what it does is read the state that the
    /// poster keeps.
    class CStanding {
    public:
        /// Throws std::bad_alloc.
        CStanding(CNoticeQueue& queue, Notice notice);
        CStanding(const CStanding&) = delete;
        ~CStanding();

        /// From any thread, for news of the device; never fails, never waits for the owner's thread.
        void Post() noexcept;
        /// From its own run, when it has more to tell than a turn takes: input gets its turn between, but
        /// whoever delivers what a stopped device owes runs it again at once.
        void PostAgain() noexcept;
        /// On the owner's thread: work of one of the device's blocks is under way, whose handlers only a stop
        /// of the device may enter again.
        bool IsHeld() const { return m_nHolds > 0; }

    private:
        friend CNoticeQueue;

        void Queue() noexcept;
        /// Back in its place, if it is queued. The queue's lock is held.
        bool Unqueue() noexcept;

        CNoticeQueue& m_Queue;
        const Notice m_Notice;
        std::list<Entry> m_Node; // the entry while it is not queued
        bool m_bNews = false;    // Post() has come since it last ran; guarded by the queue's lock
        int m_nHolds = 0;        // the device's unbroken work under way; the owner's thread alone counts it
    };

    /// Makes a message-only window on the calling thread, which is where the notices run.
    explicit CNoticeQueue(COleControl& owner);

    /// From any thread. Never waits for the owner's thread.
    void Post(Notice notice);

    /// For whoever has just stopped the device of `stopped`, a handler of that device's own work too: runs,
    /// without waiting for the message loop, the device's work once begun, then `stopped`, again for as long
    /// as it posts itself again. The news of other devices, which still run, waits for the message loop, as
    /// does their work begun, which waits for the call that began it; so does the news of this device once a
    /// handler has started it anew. Delivering any of these could go on for as long as the device runs and
    /// the handlers are slower than it, or overtake work that a handler has not finished.
    void Deliver(CStanding& stopped);

    /// Runs `first`, then `rest`, as work of the device of `device`. Should `first` call out to a host that
    /// ends up stopping that device, `rest` runs in Deliver(), ahead of the device's news, so that work once
    /// begun is never overtaken. Until `rest` has run, the message loop leaves the device's news and work
    /// waiting: a handler that pumps messages would otherwise be entered again for the next block, without
    /// end while it is slower than the device.
    void RunUnbroken(CStanding& device, const Notice& first, Notice rest);

private:
    struct Entry {
        long long number; // rises from the front of the queue to its back
        Notice notice;
        CStanding* standing = nullptr; // runs in place of `notice`
        CStanding* device = nullptr;   // whose work `notice` is, if any device's
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    IUnknown* GetControllingUnknown() override;

    /// What is waiting now, and not what the notices post meanwhile, so that input gets its turn between.
    void DeliverWaiting();
    /// Runs the first entry that `eligible` takes, if its number is at most `last`. False when none ran.
    /// Choosing allocates nothing, so that what a handler has begun still ends once memory has run out.
    template <class Eligible>
    bool RunFirst(const Eligible& eligible, long long last);
    void Wake();

    COleControl& m_Owner;

    CLock m_Lock; // guards the rest
    std::list<Entry> m_Entries;
    long long m_nFirstNumber = 0;
    long long m_nLastNumber = 0;
    bool m_bWakePosted = false;
};
