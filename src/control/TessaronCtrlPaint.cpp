// Composes the window from the cached background, the rolling strip of a take and the play cursor.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

namespace {

constexpr long kStripCutTop = 10; // the rows of the strip that lie under the scroll track
constexpr POINT kStripOrigin{1, 4};
constexpr COLORREF kStripTransparent = RGB(0, 0, 0);

RECT AtOrigin(const RECT& rect)
{
    return {0, 0, Width(rect), Height(rect)};
}

} // namespace

void CTessaronCtrl::UpdateDisplay()
{
    LOG_TRACE("CTessaronCtrl::UpdateDisplay() | ");
    m_bRedrawBG = true;
    InvalidateControl();
}

void CTessaronCtrl::DoInvalidate()
{
    LOG_DEBUG("CTessaronCtrl::DoInvalidate() | ");
    m_bSizeChanged = true;
    UpdateDisplay();
}

/// Paints now instead of at the next paint message.
void CTessaronCtrl::Draw()
{
    LOG_DEBUG("CTessaronCtrl::Draw() | ");
    m_bRedrawBG = true;
    if (const auto client = ClientRect()) {
        CClientDC dc(GetSafeHwnd());
        OnDraw(dc, *client, *client);
    }
}

void CTessaronCtrl::OnDraw(CDC& dc, const RECT& bounds, const RECT&)
{
    LOG_TRACE("CTessaronCtrl::OnDraw() | ");
    if (GetIsDrawWav() == 0) {
        LOG_INFO("CTessaronCtrl::OnDraw() | GetIsDrawWav() == 0");
        return;
    }
    if (!GetSafeHwnd())
        return;
    if (std::exchange(m_bFirstPaint, false)) {
        m_BGDC.Create(dc, Width(bounds), Height(bounds));
        m_bSizeChanged = false;
    }

    // The strip has one size for a whole take, so a new size waits for its end.
    if (m_bSizeChanged && !IsRecordingNow()) {
        PaintResized(dc, bounds);
    } else if (IsRecordingNow() && (m_nRecorder == RecorderState::Paused || !m_bRecordStartPending)) {
        PaintRecording(dc, bounds);
    } else if (m_bRedrawBG) {
        PaintBackground(dc, bounds);
        m_bRedrawBG = false;
        if (std::exchange(m_bRecordStartPending, false))
            InvalidateControl();
    } else {
        dc.BitBlt(AtOrigin(bounds), m_BGDC);
        if (ShowsPlayback())
            m_draw.DrawPlayCursor(dc);
        FollowPlayPosition();
    }
}

void CTessaronCtrl::OnDrawInactive(CDC& dc, const RECT& bounds)
{
    dc.FillSolidRect(bounds, TranslateColor(m_Colors.bkclrPanel));
}

void CTessaronCtrl::PaintBackground(CDC& dc, const RECT& bounds)
{
    // Blocks that came before a take's first paint belong on the strip, not behind it for the whole take.
    m_draw.Draw(m_BGDC, bounds, !IsRecordingNow());
    m_TagManager.SetRect(m_draw.GetDrawWavRect());
    m_TagManager.SetShowRange(m_draw.GetStartShowPos(), m_draw.GetEndShowPos());
    m_TagManager.RecalcLayout();
    m_TagManager.Draw(m_BGDC);
    dc.BitBlt(AtOrigin(bounds), m_BGDC);
}

// The view keeps its shown range across a new layout, so only the cached picture is made anew.
void CTessaronCtrl::PaintResized(CDC& dc, const RECT& bounds)
{
    m_bSizeChanged = false;
    m_BGDC.Create(dc, Width(bounds), Height(bounds));
    PaintBackground(dc, bounds);
}

void CTessaronCtrl::PaintRecording(CDC& dc, const RECT& bounds)
{
    CBmpDC scratch;
    scratch.Create(dc, Width(bounds), Height(bounds));
    if (m_nRecorder != RecorderState::Paused && !RollStrip(dc, scratch))
        return;

    scratch.BitBlt(AtOrigin(bounds), m_BGDC);
    const RECT strip = AtOrigin(m_draw.GetDrawWavRect());
    if (m_bWaveDCReady && strip.right > 0 && strip.bottom > kStripCutTop) {
        TransparentBlt(scratch.GetSafeHdc(), kStripOrigin.x, kStripOrigin.y, strip.right, strip.bottom,
                       m_WaveDC.GetSafeHdc(), 0, kStripCutTop, strip.right, strip.bottom - kStripCutTop,
                       kStripTransparent);
    }
    m_draw.DrawRecordScrollBar(scratch);
    if (!m_draw.m_bHideHScale)
        m_draw.DrawRecordHScale(scratch);
    dc.BitBlt(AtOrigin(bounds), scratch);
}

/// Adds the new columns to the strip, by way of `scratch`. False when there are none.
bool CTessaronCtrl::RollStrip(CDC& dc, CDC& scratch)
{
    const RECT strip = AtOrigin(m_draw.GetDrawWavRect());
    if (!std::exchange(m_bWaveDCReady, true) && !m_WaveDC.Create(dc, strip.right, strip.bottom)) {
        LOG_ERROR("m_WaveDc.CreateCompatibleDC Failed");
        LOG_ERROR("m_WaveDC.CreateCompatibleBitmap Failed");
    }

    const long bits = Store().GetSampleWidth();
    const long columns = bits == 16  ? m_draw.DrawRealTimeWave16(scratch)
                         : bits == 8 ? m_draw.DrawRealTimeWave8(scratch)
                                     : 0;
    if (columns <= 0)
        return false;

    const long RollingLength = m_nRollingFilled + columns - strip.right;
    if (RollingLength >= 0) {
        m_WaveDC.BitBlt({0, 0, strip.right - RollingLength, strip.bottom}, m_WaveDC, {RollingLength, 0});
        m_nRollingFilled -= RollingLength;
    }
    m_WaveDC.BitBlt({m_nRollingFilled, 0, m_nRollingFilled + strip.right, strip.bottom}, scratch, {},
                    RollingLength >= 0 ? SRCCOPY : SRCPAINT);
    m_nRollingFilled += columns;
    return true;
}

// Centres a play position that is out of sight, and turns half a page when it reaches the last tenth.
void CTessaronCtrl::FollowPlayPosition()
{
    if (ShownPlayState() != PlayState::Playing || m_draw.IsZoomAll() || !m_bIsFileLoaded)
        return;
    const SampleRange shown = ShownRange();
    const long position = m_draw.GetPlayPos();
    const bool bInSight = shown.start < position && position < shown.end;
    if (bInSight && (shown.end >= FileLength() || (shown.end - position) * 10LL >= shown.count()))
        return;

    const long centre = bInSight ? shown.end : position;
    const long end = std::min(saturate(std::int64_t{centre} + shown.count() / 2), FileLength());
    m_draw.SetShowRange(saturate(std::int64_t{end} - shown.count()), end);
    // A position past the data's end never comes into sight, and must not keep the paints coming.
    if (m_draw.GetStartShowPos() != shown.start || m_draw.GetEndShowPos() != shown.end)
        UpdateDisplay();
}
