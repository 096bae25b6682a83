#include "util/Thread.h"

#include "util/Boundary.h"

#include <process.h>

int lw_thread::start()
{
    m_nStop = 0;
    if (const int refusal = pre_start())
        return refusal;
    const unique_kernel_handle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!ready)
        return -1;
    m_hReady = ready.get();
    m_hThread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, thread_proc, this, 0, &m_nThreadId)));
    if (!m_hThread)
        return -1;

    // A thread that could not get ready has ended; its owner must know now, not wait for what it would do.
    const HANDLE handles[] = {ready.get(), m_hThread.get()};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0)
        return 0;
    LOG_ERROR("lw_thread::start() | the thread could not get ready");
    wait();
    return -1;
}

int lw_thread::stop()
{
    m_nStop = 1;
    return wait();
}

int lw_thread::wait()
{
    if (m_hThread)
        WaitForSingleObject(m_hThread.get(), INFINITE);
    m_hThread.reset();
    return post_wait() == 0 ? 0 : -1;
}

unsigned __stdcall lw_thread::thread_proc(void* self)
{
    auto* thread = static_cast<lw_thread*>(self);
    return result_or(-1, "lw_thread::svc()", [thread] {
        SetEvent(thread->m_hReady);
        return thread->svc();
    });
}
