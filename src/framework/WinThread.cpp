#include "framework/WinThread.h"

#include "util/Boundary.h"

BOOL CWinThread::CreateThread(int priority)
{
    EndThread();
    m_hReply.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!m_hReply || start() != 0)
        return FALSE;
    SetThreadPriority(m_hThread.get(), priority);
    if (WaitForReply())
        return TRUE;
    EndThread();
    return FALSE;
}

// The request is a flag and the message only a wake-up, here and in Invoke(): a post is refused when the
// queue is full, but then the thread is awake anyway.
void CWinThread::EndThread()
{
    m_nStop = 1;
    Post(WM_QUIT);
    wait();
}

BOOL CWinThread::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hThread && PostThreadMessageA(m_nThreadId, message, wParam, lParam);
}

bool CWinThread::Invoke(const std::function<void()>& call)
{
    if (!m_hThread)
        return false;
    if (GetCurrentThreadId() == m_nThreadId)
        return run_guarded("CWinThread::Invoke()", call);

    CAutoLock __lock(&m_CallLock);
    m_pCall = &call;
    Post(WM_NULL);
    const bool replied = WaitForReply();
    m_pCall = nullptr;
    return replied && m_bCallSucceeded;
}

void CWinThread::SkipMessage(UINT message, DWORD timeoutMs)
{
    if (MSG skipped; !PeekMessageA(&skipped, nullptr, message, message, PM_REMOVE))
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_POSTMESSAGE);
}

int CWinThread::svc()
{
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the queue
    if (!InitInstance())
        return -1;
    SetEvent(m_hReply.get());

    while (!m_nStop && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd)
            DispatchMessageA(&message);
        else if (message.message != WM_NULL)
            run_guarded("CWinThread::OnThreadMessage()", [&] { OnThreadMessage(message); });
        RunPendingCall();
    }
    return 0;
}

void CWinThread::RunPendingCall()
{
    if (const auto* call = m_pCall.exchange(nullptr)) {
        m_bCallSucceeded = run_guarded("CWinThread::Invoke()", *call);
        SetEvent(m_hReply.get());
    }
}

// The thread may be gone without a word: an exiting process ends it before our destructors run.
bool CWinThread::WaitForReply() const
{
    const HANDLE handles[] = {m_hReply.get(), m_hThread.get()};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}
