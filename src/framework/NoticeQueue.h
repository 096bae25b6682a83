// Brings work from any thread to the thread that owns a control, in the order in which it was posted. Work
// once begun is never overtaken, and whoever stops a device takes what that device owes out of its turn.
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
    /// A notice that another thread posts without allocating anything, made on the owner's thread. Posted
    /// again while it waits, it still runs once: what it does is read the state that the poster keeps.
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

    private:
        friend CNoticeQueue;

        void Queue() noexcept;
        /// Back in its place, if it is queued. The queue's lock is held.
        bool Unqueue() noexcept;

        CNoticeQueue& m_Queue;
        const Notice m_Notice;
        std::list<Entry> m_Node; // the entry while it is not queued
        bool m_bNews = false;    // Post() has come since it last ran; guarded by the queue's lock
    };

    /// Makes a message-only window on the calling thread, which is where the notices run.
    explicit CNoticeQueue(COleControl& owner);

    /// From any thread. Never waits for the owner's thread.
    void Post(Notice notice);

    /// For whoever has just stopped the device of `stopped`: runs, without waiting for the message loop, the
    /// work once begun that waits ahead of every notice, then `stopped`, again for as long as it posts itself
    /// again. The news of other devices, which still run, waits for the message loop, as does that of this
    /// device once a handler has started it anew: delivering either could go on for as long as the device
    /// runs and the handlers are slower than it.
    void Deliver(CStanding& stopped);

    /// Runs `first`, then `rest`. Should `first` call out to a host that ends up in Deliver(), `rest` runs
    /// there, ahead of every notice, so that work once begun is never overtaken. The message loop delivers
    /// nothing until then: a slow handler that pumps messages would otherwise nest without end.
    void RunUnbroken(const Notice& first, Notice rest);

private:
    struct Entry {
        long long number; // rises from the front of the queue to its back
        Notice notice;
        CStanding* standing = nullptr; // runs in place of `notice`
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    IUnknown* GetControllingUnknown() override;

    /// What is waiting now, and not what the notices post meanwhile, so that input gets its turn between.
    void DeliverWaiting();
    void DeliverUpTo(long long number);
    void Wake();

    COleControl& m_Owner;
    bool m_bHolding = false; // the message loop leaves the notices waiting

    CLock m_Lock; // guards the rest
    std::list<Entry> m_Entries;
    long long m_nFirstNumber = 0;
    long long m_nLastNumber = 0;
    bool m_bWakePosted = false;
};
