// Zooming and scrolling, the samples behind the view, and the reports of the shown range.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

long CTessaronCtrl::GetWavData(long lDataPosition, long lDataSize, short* pDataBuffer)
{
    LOG_DEBUG("CTessaronCtrl::GetWavData() | ");
    if (!HasData() && !m_bHasRecordedData)
        return kOk;
    if (!pDataBuffer)
        return kNullPointer;
    if (m_bIsFileLoaded)
        return m_draw.GetWavData(pDataBuffer, lDataPosition, lDataSize);
    if (lDataPosition < 0)
        return kOutOfRange;

    // Record data comes in whole blocks, from the one that holds the position.
    const long blockUnits = Store().GetRecordBlockBytes() / 2;
    const std::size_t bytes = saturate(std::max(lDataSize, 0L) * 2LL);
    return m_draw.GetBuffData({reinterpret_cast<std::uint8_t*>(pDataBuffer), bytes},
                              lDataPosition / blockUnits, std::max(lDataSize, 0L) / blockUnits);
}

bool CTessaronCtrl::CanZoom() const
{
    return GetSafeHwnd() && m_bIsFileLoaded && !IsRecordingNow();
}

long CTessaronCtrl::ZoomIn()
{
    LOG_TRACE("CTessaronCtrl::ZoomIn() | ");
    return ZoomByLevel(&CDrawAudioFile::ZoomInToNextLevel);
}

long CTessaronCtrl::ZoomOut()
{
    LOG_TRACE("CTessaronCtrl::ZoomOut() | ");
    return ZoomByLevel(&CDrawAudioFile::ZoomOutToNextLevel);
}

long CTessaronCtrl::ZoomByLevel(long (CDrawAudioFile::*step)())
{
    if (!CanZoom())
        return kOk;
    (m_draw.*step)();
    UpdateDisplay();
    ReportShownRangeIfChanged(ShownRange());
    return kOk;
}

void CTessaronCtrl::HZoom(long zDelta)
{
    LOG_DEBUG("CTessaronCtrl::HZoom() | ");
    if (zDelta > 0)
        ZoomIn();
    else
        ZoomOut();
}

long CTessaronCtrl::Zoom(long lStartPos, long lEndPos)
{
    LOG_TRACE("CTessaronCtrl::Zoom() | Zoom lStartPos:%ld, lEndPos:%ld", lStartPos, lEndPos);
    if (!CanZoom() || (m_bIsRecording && RecordLength() == 0))
        return kOk;

    SampleRange range{std::min(lStartPos, lEndPos), std::max(lStartPos, lEndPos)};
    if (range.start == range.end) {
        // Only the zoom's own range is reported, not the scroll on the way to it.
        PlaceCursor(range.start);
        ReportCursor();
        if (!CanZoom())
            return kOk;
        range = AroundPoint(range.start);
        if (range.end > FileLength())
            range.end = FileLength();
        else if (m_bIsRecording)
            range.end = std::min(range.end, RecordLength());
    }
    m_draw.Zoom(range.start, range.end);
    UpdateDisplay();
    ReportShownRangeIfChanged(ShownRange());
    return kOk;
}

long CTessaronCtrl::ZoomAll()
{
    LOG_DEBUG("CTessaronCtrl::ZoomAll() | ");
    if (GetSafeHwnd()) {
        m_draw.ZoomAll();
        UpdateDisplay();
        if (m_bIsFileLoaded)
            ReportShownRangeIfChanged(ShownRange());
    }
    return kOk;
}

long CTessaronCtrl::VZoomIn()
{
    LOG_DEBUG("CTessaronCtrl::VZoomIn() | ");
    return ScaleVertically(0.5f);
}

long CTessaronCtrl::VZoomOut()
{
    LOG_DEBUG("CTessaronCtrl::VZoomOut() | ");
    return ScaleVertically(2.0f);
}

long CTessaronCtrl::ScaleVertically(float factor)
{
    if (!CanZoom())
        return FALSE;
    g_fWaveVScale = g_fWaveVScale * factor;
    UpdateDisplay();
    return TRUE;
}

void CTessaronCtrl::BackToOrigionHeight()
{
    LOG_DEBUG("CTessaronCtrl::BackToOrigionHeight() | ");
    g_fWaveVScale = 1.0f;
    UpdateDisplay();
}

long CTessaronCtrl::SetShowRange(long lStart, long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::SetShowRange() | ");
    if (!m_bIsFileLoaded)
        return kOk;
    const auto [start, end] = std::minmax(lStart, lEnd);
    m_draw.SetShowRange(start < 0 ? 1 : start, end > FileLength() ? FileLength() - 1 : end);
    UpdateDisplay();
    ReportShownRangeIfChanged(ShownRange());
    return kOk;
}

long CTessaronCtrl::GetStartShowPos()
{
    LOG_DEBUG("CTessaronCtrl::GetStartShowPos() | ");
    return m_bIsFileLoaded ? m_draw.GetStartShowPos() : 0;
}

long CTessaronCtrl::GetEndShowPos()
{
    LOG_DEBUG("CTessaronCtrl::GetEndShowPos() | ");
    return m_bIsFileLoaded ? m_draw.GetEndShowPos() : 0;
}

float CTessaronCtrl::GetStartValidPercent()
{
    LOG_DEBUG("CTessaronCtrl::GetStartValidPercent() | ");
    return 0;
}

float CTessaronCtrl::GetEndValidPercent()
{
    LOG_DEBUG("CTessaronCtrl::GetEndValidPercent() | ");
    return m_bIsFileLoaded ? m_draw.GetEndValidPercent() : 0;
}

long CTessaronCtrl::ScrollToPosition(long x)
{
    LOG_TRACE("CTessaronCtrl::ScrollToPosition() | ");
    return m_draw.SetCurFilePosition(x);
}

void CTessaronCtrl::ShowWholeTrack()
{
    m_draw.SetScrollBarRect(m_draw.GetScrollRect());
}

CTessaronCtrl::SampleRange CTessaronCtrl::ShownRange() const
{
    return {m_draw.GetStartShowPos(), m_draw.GetEndShowPos()};
}

void CTessaronCtrl::RememberShownRange()
{
    m_lLastShowStart = m_draw.GetStartShowPos();
    m_lLastShowEnd = m_draw.GetEndShowPos();
}

void CTessaronCtrl::ReportShownRange(SampleRange range)
{
    m_lLastShowStart = range.start;
    m_lLastShowEnd = range.end;
    FireEvent(kEventChangeShowPos, range.start, range.end);
}

void CTessaronCtrl::ReportShownRangeIfChanged(SampleRange range)
{
    if (range.start != m_lLastShowStart || range.end != m_lLastShowEnd)
        ReportShownRange(range);
}
