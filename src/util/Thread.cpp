#include "util/Thread.h"

#include "util/Boundary.h"

#include <process.h>

int lw_thread::start()
{
    m_nStop = 0;
    if (const int refusal = pre_start())
        return refusal;
    m_hThread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, thread_proc, this, 0, &m_nThreadId)));
    return m_hThread ? 0 : -1;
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
    return result_or(-1, "lw_thread::svc()", [self] { return static_cast<lw_thread*>(self)->svc(); });
}
