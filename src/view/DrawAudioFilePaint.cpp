// The whole picture, the scroll bar and the cursors.
#include "view/DrawAudioFile.h"

#include "util/ResultCodes.h"
#include "view/Coordinates.h"
#include "view/MemDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

long Extent(long from, long to)
{
    return std::clamp(saturate(std::int64_t{to} - from), 0L, kMaxWindowSize);
}

void DrawRule(CDC& dc, const RECT& wave, long x, COLORREF color)
{
    dc.Line({x, wave.top}, {x, wave.bottom}, color);
}

void InvertRule(CDC& dc, const RECT& wave, long x)
{
    const scoped_attribute<SetROP2> invert(dc, R2_NOT);
    DrawRule(dc, wave, x, kWhite);
}

} // namespace

long CDrawAudioFile::Draw(CDC& target, const RECT& bounds, bool bWithWave)
{
    const long width = Extent(bounds.left, bounds.right);
    const long height = Extent(bounds.top, bounds.bottom);
    if (width == 0 || height == 0)
        return kOk;

    const long oldWaveWidth = WaveWidth();
    if (m_bNeedLayout) {
        InitDrawRgn(bounds);
        m_bNeedLayout = false;
    }
    FitLayout(width, height);
    if (WaveWidth() != oldWaveWidth)
        FitShownRange();
    const bool bHasData = m_bFileLoaded || HasRecordData();
    if (m_bFileLoaded)
        UpdateFilePosition();
    else if (bHasData)
        UpdateRecordPosition();

    CMemDC dc(target);
    dc.FillSolidRect({0, 0, width, height}, Color(&ViewColors::bkclrPanel));
    dc.FillSolidRect(m_rectDrawWav, Color(&ViewColors::bkclrDrawWav));
    if (bHasData)
        dc.FillSolidRect(GetSelectRect(), Color(&ViewColors::clrSelectBkg));
    DrawVScale(dc);
    DrawHScale(dc);
    if (const long bits = m_BlockManager.GetSampleWidth(); bWithWave && bits == 16)
        DrawWave16(dc);
    else if (bWithWave && bits == 8)
        DrawWave8(dc);
    DrawScrollBar(dc);
    if (bHasData)
        DrawCursor(dc);
    return kOk;
}

long CDrawAudioFile::DrawScrollBar(CDC& dc)
{
    if (m_rectScrollBar.right == 0)
        m_rectScrollBar.right = 1;
    KeepThumbInTrack();
    return DrawRecordScrollBar(dc);
}

long CDrawAudioFile::DrawRecordScrollBar(CDC& dc)
{
    RECT frame = m_rectScroll;
    InflateRect(&frame, 1, 1);
    dc.Draw3dRect(frame, kWhite, kWhite);
    dc.FillSolidRect(m_rectScroll, Color(&ViewColors::bkclrHScroll));

    if (m_rectScrollBar.right == 0)
        m_rectScrollBar.right = 1;
    dc.FillSolidRect(m_rectScrollBar, Color(&ViewColors::clrHScrollBar));
    return kOk;
}

long CDrawAudioFile::DrawCursor(CDC& dc) const
{
    // At the start of a selection, the selection's edge shows the cursor.
    const long x = ToCoordinate(PixelOf(m_lCursorPos));
    if (x == GetSelectRect().left || x > m_rectDrawWav.right)
        return kOk;

    if (m_lAnchorPos == -1 || PixelOf(m_lAnchorPos) == x)
        InvertRule(dc, m_rectDrawWav, x);
    else
        DrawRule(dc, m_rectDrawWav, x, kYellow);
    return kOk;
}

long CDrawAudioFile::DrawPlayCursor(CDC& dc) const
{
    if (!m_bShowPlayCursor)
        return kOk;

    // The position moves a block at a time, and so can overshoot what is played.
    std::int64_t x = PixelOf(m_lPlayPos);
    if (x > m_rectDrawWav.right)
        x = m_rectDrawWav.right - 1;
    if (m_lSelEnd != -1 && x > PixelOf(m_lSelEnd))
        x = PixelOf(m_lSelEnd) - 1;

    if (PixelOf(m_lCursorPos) == GetSelectRect().left)
        InvertRule(dc, m_rectDrawWav, ToCoordinate(x));
    else
        DrawRule(dc, m_rectDrawWav, ToCoordinate(x), Color(&ViewColors::clrScale));
    return kOk;
}

COLORREF CDrawAudioFile::Color(DWORD ViewColors::*property) const
{
    return m_pCtrl ? TranslateColor(m_pCtrl->Colors().*property) : 0;
}

bool CDrawAudioFile::HasWaveArea() const
{
    return !IsRectEmpty(&m_rectDrawWav);
}
