#include "framework/NoticeQueue.h"

#include "framework/OleControl.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr UINT kWakeMessage = WM_USER;
constexpr UINT_PTR kAfterInputTimer = 1;
// RunUnbroken() numbers its work from here down, and the notices are numbered above.
constexpr long long kLastUnbroken = 0;

} // namespace

CNoticeQueue::CNoticeQueue(COleControl& owner) : m_Owner(owner)
{
    if (!Create(HWND_MESSAGE, 0, {}))
        throw std::runtime_error("cannot create the notice window");
}

void CNoticeQueue::Post(Notice notice)
{
    CAutoLock __lock(&m_Lock);
    m_Entries.push_back({++m_nLastNumber, std::move(notice)});
    Wake();
}

CNoticeQueue::CStanding::CStanding(CNoticeQueue& queue, Notice notice)
    : m_Queue(queue), m_Notice(std::move(notice))
{
    m_Node.push_back({0, {}, this});
}

CNoticeQueue::CStanding::~CStanding()
{
    CAutoLock __lock(&m_Queue.m_Lock);
    Unqueue();
}

void CNoticeQueue::CStanding::Post() noexcept
{
    CAutoLock __lock(&m_Queue.m_Lock);
    m_bNews = true;
    Queue();
}

void CNoticeQueue::CStanding::PostAgain() noexcept
{
    CAutoLock __lock(&m_Queue.m_Lock);
    Queue();
}

// A splice moves the node that the notice was made with, so nothing here can run out of memory.
void CNoticeQueue::CStanding::Queue() noexcept
{
    if (!m_Node.empty()) {
        m_Node.front().number = ++m_Queue.m_nLastNumber;
        m_Queue.m_Entries.splice(m_Queue.m_Entries.end(), m_Node);
    }
    m_Queue.Wake();
}

bool CNoticeQueue::CStanding::Unqueue() noexcept
{
    const auto queued = std::ranges::find(m_Queue.m_Entries, this, &Entry::standing);
    if (queued == m_Queue.m_Entries.end())
        return false;
    m_Node.splice(m_Node.end(), m_Queue.m_Entries, queued);
    return true;
}

void CNoticeQueue::Deliver(CStanding& stopped)
{
    m_bHolding = false;
    DeliverUpTo(kLastUnbroken);
    // The device has stopped, so what it told is all in view at the first turn, and after that only the
    // notice itself can queue it again. News from the device means that it runs again.
    for (bool bFirst = true;; bFirst = false) {
        {
            CAutoLock __lock(&m_Lock);
            if ((!bFirst && stopped.m_bNews) || !stopped.Unqueue())
                return;
            stopped.m_bNews = false;
        }
        run_guarded("CNoticeQueue::Deliver()", stopped.m_Notice);
    }
}

void CNoticeQueue::DeliverWaiting()
{
    const long long last = [this] {
        CAutoLock __lock(&m_Lock);
        return m_nLastNumber;
    }();
    m_bHolding = false;
    DeliverUpTo(last);
}

void CNoticeQueue::RunUnbroken(const Notice& first, Notice rest)
{
    const long long number = [&] {
        CAutoLock __lock(&m_Lock);
        m_Entries.push_front({--m_nFirstNumber, std::move(rest)});
        return m_nFirstNumber;
    }();

    const bool bWasHolding = std::exchange(m_bHolding, true);
    run_guarded("CNoticeQueue::RunUnbroken()", first);
    DeliverUpTo(number);
    m_bHolding = bWasHolding;
    Wake();
}

void CNoticeQueue::DeliverUpTo(long long number)
{
    for (;;) {
        Notice notice;
        CStanding* standing = nullptr;
        {
            CAutoLock __lock(&m_Lock);
            if (m_Entries.empty() || m_Entries.front().number > number)
                return;
            // Back in its place before it runs, so that a post meanwhile queues it again.
            standing = m_Entries.front().standing;
            if (standing) {
                standing->m_Node.splice(standing->m_Node.end(), m_Entries, m_Entries.begin());
                standing->m_bNews = false;
            } else {
                notice = std::move(m_Entries.front().notice);
                m_Entries.pop_front();
            }
        }
        run_guarded("CNoticeQueue::Deliver()", standing ? standing->m_Notice : notice);
    }
}

// One wake-up at a time, so that a busy host's message queue cannot fill up.
void CNoticeQueue::Wake()
{
    CAutoLock __lock(&m_Lock);
    if (!m_bWakePosted && !m_Entries.empty())
        m_bWakePosted = PostMessageA(GetSafeHwnd(), kWakeMessage, 0, 0);
}

LRESULT CNoticeQueue::WindowProc(UINT message, WPARAM, LPARAM)
{
    if (message != kWakeMessage && message != WM_TIMER)
        return Default();

    // Posted messages come before input, so behind a handler that is slower than the device the click on
    // the host's stop button would never get its turn. A timer comes after input.
    if (message == WM_TIMER)
        KillTimer(GetSafeHwnd(), kAfterInputTimer);
    else if (GetInputState() && SetTimer(GetSafeHwnd(), kAfterInputTimer, USER_TIMER_MINIMUM, nullptr))
        return 0;

    {
        CAutoLock __lock(&m_Lock);
        m_bWakePosted = false;
    }
    if (!m_bHolding)
        DeliverWaiting();
    return 0;
}

IUnknown* CNoticeQueue::GetControllingUnknown()
{
    return m_Owner.GetControllingUnknown();
}
