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

template <class Eligible>
bool CNoticeQueue::RunFirst(const Eligible& eligible, long long last)
{
    Notice notice;
    CStanding* standing = nullptr;
    {
        CAutoLock __lock(&m_Lock);
        const auto found = std::ranges::find_if(m_Entries, eligible);
        if (found == m_Entries.end() || found->number > last)
            return false;
        // Back in its place before it runs, so that a post meanwhile queues it again.
        standing = found->standing;
        if (standing) {
            standing->m_Node.splice(standing->m_Node.end(), m_Entries, found);
            standing->m_bNews = false;
        } else {
            notice = std::move(found->notice);
            m_Entries.erase(found);
        }
    }
    run_guarded("CNoticeQueue::Deliver()", standing ? standing->m_Notice : notice);
    return true;
}

void CNoticeQueue::Deliver(CStanding& stopped)
{
    while (RunFirst([&](const Entry& entry) { return entry.device == &stopped; }, kLastUnbroken)) {
    }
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
    // Work begun is the call's that began it, or a stop's of its device, and never the loop's.
    const auto free = [](const Entry& entry) {
        return entry.number > kLastUnbroken && (!entry.standing || entry.standing->m_nHolds == 0);
    };
    while (RunFirst(free, last)) {
    }
}

void CNoticeQueue::RunUnbroken(CStanding& device, const Notice& first, Notice rest)
{
    const long long number = [&] {
        CAutoLock __lock(&m_Lock);
        m_Entries.push_front({--m_nFirstNumber, std::move(rest), nullptr, &device});
        return m_nFirstNumber;
    }();

    ++device.m_nHolds;
    const scope_exit release([&] {
        --device.m_nHolds;
        Wake();
    });
    run_guarded("CNoticeQueue::RunUnbroken()", first);
    RunFirst([number](const Entry& entry) { return entry.number == number; }, number);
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
    DeliverWaiting();
    return 0;
}

IUnknown* CNoticeQueue::GetControllingUnknown()
{
    return m_Owner.GetControllingUnknown();
}
