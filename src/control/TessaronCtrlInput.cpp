// The mouse, the wheel, the keyboard and resizing. The base's handlers fire the stock events.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

void CTessaronCtrl::OnLButtonDown(UINT flags, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnLButtonDown() | ");
    // During playback only the thumb can be pressed.
    if (IgnoresMouse() || (ShowsPlayback() && !Contains(m_draw.GetScrollBarRect(), point)))
        return COleControl::OnLButtonDown(flags, point);

    m_bLButtonDown = true;
    if (!IsInValidRect(point))
        return;
    m_ptPrev = std::exchange(m_ptCur, point);
    if (m_bOnScrollBar) {
        ShowHoverCursor(point);
        m_nThumbLeftAtDown = m_draw.GetScrollBarRect().left;
    }
    if (m_bInWaveRect) {
        MoveCursorToPress();
        UpdateDisplay();
    }
    COleControl::OnLButtonDown(flags, point);
}

void CTessaronCtrl::OnMouseMove(UINT flags, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnMouseMove() | ");
    if (!IgnoresMouse()) {
        if (!m_bLButtonDown)
            ShowHoverCursor(point);
        else if (m_bOnScrollBar)
            return DragThumb(point.x);
        else
            DragSelection(point);
    }
    COleControl::OnMouseMove(flags, point);
}

void CTessaronCtrl::ShowHoverCursor(POINT point)
{
    if (!Contains(m_draw.GetScrollBarRect(), point)) {
        if (m_hOldCursor)
            SetCursor(m_hOldCursor);
    } else if (const HCURSOR replaced = SetCursor(m_hHandCursor); replaced != m_hHandCursor) {
        m_hOldCursor = replaced;
    }
}

void CTessaronCtrl::DragThumb(long x)
{
    const RECT thumb = m_draw.GetScrollBarRect();
    const RECT track = m_draw.GetScrollRect();
    const long wanted = saturate(std::int64_t{m_nThumbLeftAtDown} + x - m_ptCur.x);
    const long left = std::min(std::max(wanted, track.left), track.right - Width(thumb));
    m_draw.SetScrollBarRect({left, thumb.top, left + Width(thumb), thumb.bottom});
    ScrollToPosition(left);
    UpdateDisplay();
}

// Dragging onto the amplitude scale selects to the wave's right edge.
void CTessaronCtrl::DragSelection(POINT point)
{
    const bool bOnScale = !m_draw.m_bHideVScale && Contains(m_draw.GetVScaleRect(), point);
    if (!bOnScale && !m_bInWaveRect)
        return;
    m_draw.SetSelectByPixels(m_ptCur.x, bOnScale ? m_draw.GetDrawWavRect().right : point.x);
    UpdateDisplay();
}

void CTessaronCtrl::OnLButtonUp(UINT flags, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnLButtonUp() | ");
    const bool bWasDown = std::exchange(m_bLButtonDown, false);
    const bool bInWave = std::exchange(m_bInWaveRect, false);
    const bool bOnThumb = std::exchange(m_bOnScrollBar, false);
    if (!IgnoresMouse() && !ShowsPlayback()) {
        if (m_hOldCursor)
            SetCursor(m_hOldCursor);
        if (bWasDown && (bInWave || bOnThumb))
            ReportRelease(bInWave);
    }
    COleControl::OnLButtonUp(flags, point);
}

void CTessaronCtrl::ReportRelease(bool bInWave)
{
    if (bInWave) {
        const long cursor = m_draw.GetCursorPos();
        m_CurrentPosition = cursor; // in samples here, which hosts rely on; playback writes seconds
        if (m_draw.GetSelStart() != kNone && m_draw.GetSelEnd() != kNone)
            ReportSelection();
        else
            FireEvent(kEventChangeSelPos, cursor, cursor);
    }
    ReportShownRangeIfChanged(ShownRange());
}

// A right click extends the selection from the last press.
void CTessaronCtrl::OnRButtonDown(UINT flags, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnRButtonDown() | ");
    if (!IgnoresMouse() && !ShowsPlayback()) {
        if (Contains(m_draw.GetDrawWavRect(), point)) {
            m_draw.SetSelectByPixels(m_ptCur.x, point.x);
            UpdateDisplay();
            if (m_draw.GetSelStart() != kNone && m_draw.GetSelEnd() != kNone)
                ReportSelection();
        }
    }
    COleControl::OnRButtonDown(flags, point);
}

void CTessaronCtrl::OnRButtonUp(UINT flags, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnRButtonUp() | ");
    COleControl::OnRButtonUp(flags, point);
}

BOOL CTessaronCtrl::OnMouseWheel(UINT flags, short zDelta, POINT point)
{
    LOG_TRACE("CTessaronCtrl::OnMouseWheel() | ");
    if (m_IsHideMouse)
        return FALSE;
    HZoom(zDelta);
    return COleControl::OnMouseWheel(flags, zDelta, point);
}

void CTessaronCtrl::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    LOG_TRACE("CTessaronCtrl::OnKeyDown() | ");
    // A space bar that is held down would start and stop many times a second.
    if (key == VK_SPACE && !IsTakeOn() && !(flags & KF_REPEAT)) {
        LOG_DEBUG("CTessaronCtrl::OnKeyDown() | Space Start Play");
        if (PlaybackOn() == PlayerUse::Play)
            StopPlay();
        else
            Play();
    } else {
        LOG_DEBUG("CTessaronCtrl::OnKeyDown() | Space omit");
    }
    COleControl::OnKeyDown(key, repeats, flags);
}

void CTessaronCtrl::OnSize(UINT kind, int cx, int cy)
{
    LOG_TRACE("CTessaronCtrl::OnSize() | ");
    COleControl::OnSize(kind, cx, cy);
    m_draw.OnSize(cx, cy);
    m_bSizeChanged = true;
    UpdateDisplay();
}

// The paint covers the whole window, so erasing would only flicker.
BOOL CTessaronCtrl::OnEraseBkgnd(CDC&)
{
    LOG_TRACE("CTessaronCtrl::OnEraseBkgnd() | ");
    return FALSE;
}
