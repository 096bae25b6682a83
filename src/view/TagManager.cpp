/*
 * Spreads each request over an upper and a lower area, which split the wave's rectangle and share
 * its time range. AppendTagInfo builds a tag from text, and AddTag moves it into the area its
 * position names. The handle that comes back as text identifies the tag to RemoveTag.
 */
#include "view/TagManager.h"

#include "util/Text.h"
#include "view/Coordinates.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

int CTagManager::Draw(CDC& dc) const
{
    // A nonzero result from the upper area skips the lower one, and either comes back as 1.
    return m_UpArea.Draw(dc) || m_DownArea.Draw(dc);
}

int CTagManager::RemoveAll()
{
    return m_UpArea.RemoveAll() || m_DownArea.RemoveAll();
}

int CTagManager::RecalcLayout()
{
    return m_UpArea.RecalcLayout() || m_DownArea.RecalcLayout();
}

int CTagManager::SetRect(const RECT& wave)
{
    const RECT area = ToCoordinates(wave);
    m_UpArea.m_rcArea = m_DownArea.m_rcArea = area;
    m_UpArea.m_rcArea.bottom = m_DownArea.m_rcArea.top = MiddleRow(area);
    return 0;
}

int CTagManager::SetShowRange(long start, long end)
{
    m_UpArea.m_lShowStart = m_DownArea.m_lShowStart = start;
    m_UpArea.m_lShowEnd = m_DownArea.m_lShowEnd = end;
    return 0;
}

int CTagManager::AddTag(std::string_view kind, std::unique_ptr<CTagInfo> pTag)
{
    if (kind == "UP")
        return m_UpArea.AddTag(std::move(pTag));
    if (kind == "DOWN")
        return m_DownArea.AddTag(std::move(pTag));
    // The tag is destroyed along with the parameter.
    return -1;
}

int CTagManager::AppendTagInfo(std::string& description)
{
    sp::attr_vals values;
    sp::str_to_attr_vals(description, values, 0, false);
    // Base 0 goes by the prefix: "0x10" is 16, "010" is 8, "10" is 10. An empty value gives 0.
    const auto number = [&](const char* key) { return std::strtol(values[key].c_str(), nullptr, 0); };

    auto pTag = std::make_unique<CTangleTagInfo>();
    pTag->SetText(values["__TAG_TEXT__"]);
    pTag->SetBackColor(number("__TAG_BACK_COLOR__"));
    pTag->SetTextColor(number("__TAG_TEXT_COLOR__"));
    pTag->Set3DRectColor(number("__TAG_3DTECT_COLOR__"));
    pTag->SetTime(number("__TAG_TIME_BEGIN_IN_MS__"), number("__TAG_TIME_END_IN_MS__"));

    // Room for the eight hex digits of a 32-bit handle and the terminator. Filled before AddTag,
    // because the move empties pTag.
    char handle[9];
    std::snprintf(handle, sizeof handle, "%lX", pTag->GetHandle());
    const int result = AddTag(values["__TAG_POSITION__"], std::move(pTag));
    if (result == 0)
        description = handle;
    return result;
}

int CTagManager::RemoveTag(TagHandle handle)
{
    if (CTagInfo* pTag = m_UpArea.FindTag(handle))
        return m_UpArea.RemoveTag(pTag);
    // Reached for every handle the upper area does not hold, so the lower area's result is
    // returned.
    CTagInfo* pTag = m_DownArea.FindTag(handle);
    return m_DownArea.RemoveTag(pTag);
}
