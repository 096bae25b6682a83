// The amplitude scale and the two time scales, with their lines across the wave.
#include "view/DrawAudioFile.h"

#include "util/Numbers.h"
#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr long kLevelStep = 5000;
constexpr long kTopLevel = 30000;

// In pixels.
constexpr long kTickSpacing = 10;
constexpr long kLabelSpacing = 80;

constexpr COLORREF kRed = RGB(255, 0, 0);

/// Selects what a scale draws its ticks and labels with, for a block.
class CScaleTools {
public:
    CScaleTools(const CDC& dc, const char* face, COLORREF color)
        : m_font(CreateFontA(10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face)), m_selection(dc, m_font.get()),
          m_pen(dc, color), m_textColor(dc, color)
    {}

private:
    unique_font m_font;
    scoped_select m_selection;
    scoped_pen m_pen;
    scoped_attribute<SetTextColor> m_textColor;
};

std::string LevelLabel(long level)
{
    if (level == 0)
        return "0  ";
    const long shown = saturate(std::abs(level) * g_fWaveVScale.load());
    return std::string(level < 0 ? "-" : "").append(std::to_string(shown));
}

} // namespace

long CDrawAudioFile::DrawVScale(CDC& dc) const
{
    if (!m_bHideVScale) {
        const RECT band{m_rectVScale.left, m_rectClient.top + 1, m_rectVScale.right, m_rectClient.bottom - 1};
        dc.FillSolidRect(band, Color(&ViewColors::bkclrScale));
    }
    if (!m_bFileLoaded && !m_bBufferMode)
        return kOk;

    const CScaleTools tools(dc, "Arial Narrow", Color(&ViewColors::clrScale));
    DrawLevel(dc, 0);
    for (long level = kLevelStep; level <= kTopLevel; level += kLevelStep) {
        DrawLevel(dc, level);
        DrawLevel(dc, -level);
    }
    return kOk;
}

void CDrawAudioFile::DrawLevel(CDC& dc, long level) const
{
    const RECT& band = m_rectVScale;
    const long y = MiddleRow(band) - level / m_nAmpPerPixel;
    const auto line = std::ranges::find(m_arrVScaleLine, level, &VScaleLineInfo::LineAtPos);
    const bool bListed = line != m_arrVScaleLine.end();

    if (level != 0) {
        const COLORREF color = bListed ? line->LineColor : Color(&ViewColors::clrScaleLine);
        dc.Line({m_rectDrawWav.left, y}, {m_rectDrawWav.right, y}, color);
    }
    // A host that lists levels gets only those labelled.
    if (m_bHideVScale || !(bListed || m_arrVScaleLine.empty()))
        return;
    dc.Line({band.left, y}, {band.left + (level == 0 ? Width(band) / 2 : 5), y});
    dc.Text(LevelLabel(level), {band.left + 10, y - 5, band.left + 110, y + 5});
}

long CDrawAudioFile::DrawHScale(CDC& dc)
{
    DrawTimeScale(dc, 1, true);
    return kOk;
}

// The rolling strip takes every second column of the queue, so its scale has two columns to a pixel.
long CDrawAudioFile::DrawRecordHScale(CDC& dc)
{
    SetMaxBufferZoomFactor();
    m_lStartDrawPos = ThumbSpansTrack() ? 0 : StartOfLastBlocks(ScrolledBlocks(2));
    DrawTimeScale(dc, 2, false);
    if (!m_bBufferMode || m_nHScaleStartLineInMs == 0)
        return kOk;

    const long start = saturate(m_BlockManager.GetRecSampleRate() * (m_nHScaleStartLineInMs / 1000.0) / 2);
    if (start > m_lStartDrawPos) {
        const long x = ToCoordinate((start - m_lStartDrawPos) / m_nZoomFactor);
        dc.Line({x, m_rectDrawWav.bottom}, {x, m_rectDrawWav.top}, kRed);
    }
    return kOk;
}

void CDrawAudioFile::DrawTimeScale(CDC& dc, long columnsPerPixel, bool bGuideLines)
{
    const RECT& band = m_rectHScale;
    if (!m_bHideHScale)
        dc.FillSolidRect(band, Color(&ViewColors::bkclrScale));
    if (!m_bFileLoaded && !m_bBufferMode)
        return;

    m_nZoomFactor = SamplesPerPixel();
    const TimeAxis time = GetTimeAxis();
    const CScaleTools tools(dc, "Arial", Color(&ViewColors::clrScale));

    // Columns count from the start of the data, so that the marks scroll with it.
    const long step = kTickSpacing * columnsPerPixel;
    const std::int64_t first = m_lStartDrawPos / m_nZoomFactor;
    const std::int64_t end = first + band.right * columnsPerPixel - band.left;
    for (std::int64_t column = (first + step - 1) / step * step; column < end; column += step) {
        const long x = (band.left + column - first) / columnsPerPixel;
        const bool bMajor = column % (kLabelSpacing * columnsPerPixel) == 0;
        if (bMajor && !m_bHideHScale)
            DrawTimeMark(dc, time, x, column * m_nZoomFactor);
        if (bMajor && bGuideLines)
            dc.Line({x, m_rectDrawWav.bottom}, {x, m_rectDrawWav.top}, Color(&ViewColors::clrScaleLine));
        if (column != first && !m_bHideHScale)
            dc.Line({x, band.top}, {x, band.top + 3});
    }
}

CDrawAudioFile::TimeAxis CDrawAudioFile::GetTimeAxis() const
{
    const long bits = m_BlockManager.GetSampleWidth();
    return {
        .rate = m_bFileLoaded ? m_BlockManager.GetSampleRate() : m_BlockManager.GetRecSampleRate(),
        .samplesPerUnit = m_bBufferMode && bits > 0 ? 16 / bits : 1,
        .length = std::max(m_bFileLoaded ? m_BlockManager.GetWavDataLength() : 0,
                           m_bBufferMode ? m_BlockManager.GetBufferDataLength() : 0),
    };
}

void CDrawAudioFile::DrawTimeMark(CDC& dc, const TimeAxis& time, long x, std::int64_t position) const
{
    const RECT& band = m_rectHScale;
    if (position < time.length && time.rate > 0) {
        const auto seconds = static_cast<float>(static_cast<double>(position) / time.rate);
        const long left = x < 10 ? 5 : x - 10;
        dc.Text(format_float(seconds * time.samplesPerUnit, 4),
                {left, MiddleRow(band), left + 40, band.bottom});
    }
    dc.Line({x, band.top}, {x, MiddleRow(band)});
}
