/*
 * Stores what describes a tag and paints it as a box with two leader lines. The setters only
 * store; Draw has TextBox work out the box afresh from m_rcTag and the anchors, so both must be
 * set before it. Frame, leaders and text follow in that order.
 */
#include "view/TagInfo.h"

#include "view/Coordinates.h"

#include <atomic>
#include <cstdint>

namespace {

// Atomic, so tags made on different threads get different handles; the first is 1.
std::atomic<TagHandle> g_lastHandle = 0;

/// Draws the part of a line that could cross a window, since GDI may step through all of a long one.
void DrawNearPart(CDC& dc, POINT from, POINT to)
{
    const auto nearest = [&](POINT point) -> POINT {
        const long x = std::clamp(point.x, -kMaxWindowSize, kMaxWindowSize);
        if (x == point.x || from.x == to.x)
            return {x, point.y};
        // Moves the end along the line itself: were the limit 1000, a line from (0, 0) to (4000,
        // 400) would stop at (1000, 100).
        return {x, ToCoordinate(from.y + std::int64_t{to.y - from.y} * (x - from.x) / (to.x - from.x))};
    };
    if (std::max(from.x, to.x) > -kMaxWindowSize && std::min(from.x, to.x) < kMaxWindowSize)
        dc.Line(nearest(from), nearest(to));
}

} // namespace

CTagInfo::CTagInfo() : m_Handle(++g_lastHandle) {}

void CTagInfoCommonImp::SetTime(long beginMs, long endMs)
{
    m_lBeginMs = beginMs;
    m_lEndMs = endMs;
}

void CTagInfoCommonImp::GetTime(long& beginMs, long& endMs) const
{
    beginMs = m_lBeginMs;
    endMs = m_lEndMs;
}

void CTagInfoCommonImp::SetPoints(const POINT& begin, const POINT& end)
{
    m_ptBegin = begin;
    m_ptEnd = end;
}

void CTagInfoCommonImp::GetPoints(POINT& begin, POINT& end) const
{
    begin = m_ptBegin;
    end = m_ptEnd;
}

RECT CTangleTagInfo::TextBox(const CDC& dc) const
{
    RECT box = m_rcTag;
    InflateRect(&box, -1, -1);
    box = dc.MeasureText(m_strText, box);
    box.right += 4;

    // Below its anchors a box grows upward, so that it stays inside the wave.
    const long lift = m_ptEnd.y < box.bottom ? m_rcTag.bottom - box.bottom : 0;
    // In a span of 200, a box 60 wide moves right by 70, and one 260 wide moves left by 30. This
    // centres it only if m_rcTag.left lies at the first anchor.
    OffsetRect(&box, (m_ptEnd.x - m_ptBegin.x - Width(box)) / 2, lift);
    return box;
}

int CTangleTagInfo::Draw(CDC& dc) const
{
    const RECT box = TextBox(dc);
    const auto [left, top, right, bottom] = box;
    const bool bBoxIsNear = right > -kMaxWindowSize && left < kMaxWindowSize;

    const scoped_pen pen(dc, m_clr3DRect);
    if (bBoxIsNear) {
        const POINT frame[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        dc.Polyline(frame);
    }
    // Leaders leave from the edge that faces the anchors. They are tried even when the box is far
    // off, since they may still cross the window.
    const long leaderRow = m_ptEnd.y > bottom ? bottom : top;
    DrawNearPart(dc, {left, leaderRow}, m_ptBegin);
    DrawNearPart(dc, {right, leaderRow}, m_ptEnd);

    if (bBoxIsNear) {
        const scoped_attribute<SetBkMode> mode(dc, TRANSPARENT);
        const scoped_attribute<::SetTextColor> color(dc, m_clrText);
        dc.Text(m_strText, box);
    }
    return 0;
}
