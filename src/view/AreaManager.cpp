#include "view/AreaManager.h"

#include "view/Coordinates.h"

#include <algorithm>
#include <utility>

int CAreaManager::Draw(CDC& dc) const
{
    for (const auto& pTag : m_Tags) {
        if (const int result = pTag->Draw(dc))
            return result;
    }
    return 0;
}

int CAreaManager::RecalcLayout()
{
    for (const auto& pTag : m_Tags) {
        if (const int result = LayoutTag(*pTag))
            return result;
    }
    return 0;
}

int CAreaManager::AddTag(std::unique_ptr<CTagInfo> pTag)
{
    const int result = LayoutTag(*pTag);
    m_Tags.push_back(std::move(pTag));
    return result;
}

int CAreaManager::RemoveTag(CTagInfo*& pTag)
{
    const auto found = std::ranges::find(m_Tags, pTag, &std::unique_ptr<CTagInfo>::get);
    if (found == m_Tags.end())
        return -1;
    m_Tags.erase(found);
    pTag = nullptr;
    return 0;
}

int CAreaManager::RemoveAll()
{
    m_Tags.clear();
    return 0;
}

CTagInfo* CAreaManager::FindTag(TagHandle handle) const
{
    const auto found = std::ranges::find(m_Tags, handle, &CTagInfo::GetHandle);
    return found == m_Tags.end() ? nullptr : found->get();
}

long CAreaManager::TimeToPixel(long ms) const
{
    // Tags are timed for the default edit rate, whatever the rate of the data.
    constexpr double kSamplesPerMs = 16;

    // With nothing shown no time has a place, so the tag goes out of sight.
    if (m_lShowEnd == m_lShowStart)
        return -kMaxCoordinate;
    const double sample = std::max(ms, 0L) * kSamplesPerMs;
    const double shown = static_cast<double>(m_lShowEnd) - m_lShowStart;
    return ToCoordinate((sample - m_lShowStart) / shown * Width(m_rcArea) + m_rcArea.left);
}

int CAreaManager::PlaceTag(CTagInfo& tag, long boxTop, long boxBottom) const
{
    const long mid = MiddleRow(m_rcArea);
    const long x1 = TimeToPixel(tag.GetBeginTime());
    const long x2 = TimeToPixel(tag.GetEndTime());
    tag.SetPoints({x1, mid}, {x2, mid});
    tag.SetRect({x1, boxTop, x2, boxBottom});
    return 0;
}

int CUPAreaManager::LayoutTag(CTagInfo& tag) const
{
    return PlaceTag(tag, m_rcArea.top + 5, m_rcArea.top + Height(m_rcArea) / 6 + 5);
}

int CDOWNAreaManager::LayoutTag(CTagInfo& tag) const
{
    return PlaceTag(tag, m_rcArea.bottom - 10 - Height(m_rcArea) / 6, m_rcArea.bottom - 5);
}
