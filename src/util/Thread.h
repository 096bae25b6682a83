// The base class of a worker thread whose body is the virtual svc().
#pragma once

#include "util/Handle.h"

#include <atomic>

/// The owner stops or waits for the thread before it destroys the object.
class lw_thread {
public:
    /// The thread's body; its result is the exit code.
    virtual int svc() { return 0; }
    /// Runs before the thread is made; a result other than 0 aborts start().
    virtual int pre_start() { return 0; }
    /// 0 once the thread is ready to run svc(); the result of pre_start(); or -1 when the thread cannot be
    /// made or made ready, in which case svc() never runs.
    virtual int start();
    /// Raises the stop flag and waits.
    virtual int stop();
    /// Waits for the body to end: 0, or -1 when post_wait() fails.
    virtual int wait();
    virtual int post_wait() { return 0; }
    virtual int suspend() { return 0; }
    virtual int resume() { return 0; }
    virtual ~lw_thread() = default;

protected:
    unique_kernel_handle m_hThread;
    unsigned m_nThreadId = 0;
    std::atomic<int> m_nStop = 0; // polled by the body

private:
    static unsigned __stdcall thread_proc(void* self);

    HANDLE m_hReady = nullptr; // set by the thread when it can run svc(); lives during start()
};
