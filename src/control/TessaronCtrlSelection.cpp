// The selection and the edit cursor as the host sets and reads them.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

namespace {

constexpr long long kPointMargin = 8000; // samples on each side of a range without length
constexpr long kSnapToStartX = 20;       // a thumb this close to the left goes all the way

} // namespace

long CTessaronCtrl::GetStartPos()
{
    LOG_TRACE("CTessaronCtrl::GetStartPos() | ");
    if (!HasData())
        return 0;
    return m_draw.GetSelStart();
}

long CTessaronCtrl::GetEndPos()
{
    LOG_TRACE("CTessaronCtrl::GetEndPos() | ");
    if (!HasData())
        return 0;
    return m_draw.GetSelEnd();
}

long CTessaronCtrl::GetCursorPos()
{
    LOG_TRACE("CTessaronCtrl::GetCursorPos() | ");
    return m_bIsFileLoaded ? m_draw.GetCursorPos() : 0;
}

CTessaronCtrl::SampleRange CTessaronCtrl::AroundPoint(long position)
{
    return {std::max(saturate(position - kPointMargin), 0L), saturate(position + kPointMargin)};
}

long CTessaronCtrl::SetSelectRange(long lStartPos, long lEndPos)
{
    LOG_DEBUG("CTessaronCtrl::SetSelectRange(lStartPos:%ld, lEndPos:%ld) | ", lStartPos, lEndPos);
    if (!HasData())
        return kOk;
    m_draw.ZoomAll();

    SampleRange range{std::max(std::min(lStartPos, lEndPos), 0L), std::max(lStartPos, lEndPos)};
    if (lStartPos == lEndPos && lStartPos != 0)
        range = AroundPoint(lStartPos);
    if (const long length = m_bIsFileLoaded ? FileLength() : RecordLength(); range.end > length)
        range.end = length - 1;

    PlaceCursor(range.start);
    ReportCursor();
    if (!HasData())
        return kOk;

    // More than one sample is at least one pixel wide.
    m_ptPrev = m_ptCur;
    m_ptCur.x = m_draw.SampleToPixel(range.end);
    if (range.end > range.start && m_ptCur.x == m_ptPrev.x)
        m_ptCur.x = saturate(m_ptCur.x + 1LL);
    m_draw.DrawSelectionRect(m_ptPrev.x, m_ptCur.x, range.start, range.end);
    UpdateDisplay();

    ReportShownRangeIfChanged(ShownRange());
    ReportSelection();
    return kOk;
}

long CTessaronCtrl::SetCursorPos(long lCursorPos)
{
    LOG_DEBUG("CTessaronCtrl::SetCursorPos() | ");
    if (!HasData())
        return kOk;
    PlaceCursor(lCursorPos);
    ReportShownRangeIfChanged(ShownRange());
    ReportCursor();
    return kOk;
}

/// Scrolls the position into sight and puts the cursor there, and tells the host nothing.
void CTessaronCtrl::PlaceCursor(long position)
{
    const long thumb = m_draw.SampleToScrollPos(position);
    ScrollToPosition(thumb > kSnapToStartX ? thumb : 1);
    m_ptPrev.x = std::exchange(m_ptCur.x, m_draw.SampleToPixel(position));
    MoveCursorToPress();
    UpdateDisplay();
}

// The press stays down, so that the mouse drags a selection from it.
long CTessaronCtrl::SetSelectStart(long lStart)
{
    LOG_DEBUG("CTessaronCtrl::SetSelectStart() | ");
    const RECT wave = m_draw.GetDrawWavRect();
    if (lStart < wave.left || lStart > wave.right)
        return kOutOfRange;
    if (!HasData())
        return kNoData;

    const POINT point{lStart, wave.top};
    m_bLButtonDown = true;
    if (!IsInValidRect(point))
        return kNoData;
    m_ptPrev = std::exchange(m_ptCur, point);
    MoveCursorToPress();
    m_bInWaveRect = true;
    Draw();
    return kOk;
}

/// The hit test of a press, which it notes.
bool CTessaronCtrl::IsInValidRect(POINT point)
{
    LOG_TRACE("CTessaronCtrl::IsInValidRect() | ");
    m_bOnScrollBar = Contains(m_draw.GetScrollBarRect(), point);
    if (!m_bOnScrollBar)
        m_bInWaveRect = Contains(m_draw.GetDrawWavRect(), point);
    return m_bOnScrollBar || m_bInWaveRect;
}

void CTessaronCtrl::MoveCursorToPress()
{
    m_draw.SetSelectRect();
    m_draw.SetCursorByPixel(m_ptPrev.x, m_ptCur.x);
}

void CTessaronCtrl::ReportSelection()
{
    FireEvent(kEventChangeSelPos, m_draw.GetSelStart(), m_draw.GetSelEnd());
}

void CTessaronCtrl::ReportCursor()
{
    FireEvent(kEventChangeSelPos, m_draw.GetCursorPos(), m_draw.GetCursorPos());
}
