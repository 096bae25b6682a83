// A thread with a message loop, which also runs calls on behalf of other threads.
#pragma once

#include "util/Lock.h"
#include "util/Thread.h"

#include <atomic>
#include <functional>

/// A subclass calls EndThread() in its destructor, while its overrides still exist.
class CWinThread : private lw_thread {
public:
    ~CWinThread() override { EndThread(); }

    /// Returns once the thread has its message queue and InitInstance() has run. FALSE when either failed.
    BOOL CreateThread(int priority = THREAD_PRIORITY_NORMAL);
    /// Waits for the handler that is running; messages still queued are dropped. Not for the thread itself.
    void EndThread();

    BOOL Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// Runs `call` on the thread, between two messages, and waits for it; the thread itself just calls it.
    /// False when there is no thread or the call threw.
    bool Invoke(const std::function<void()>& call);

protected:
    virtual BOOL InitInstance() { return TRUE; }
    virtual void OnThreadMessage(const MSG& message) = 0;

    /// For the thread itself: discards one `message`, or else waits until something is posted.
    static void SkipMessage(UINT message, DWORD timeoutMs);

private:
    int svc() override;
    void RunPendingCall();
    bool WaitForReply() const;

    CLock m_CallLock; // one caller at a time
    std::atomic<const std::function<void()>*> m_pCall = nullptr;
    std::atomic<bool> m_bCallSucceeded = false;
    unique_kernel_handle m_hReply;
};
