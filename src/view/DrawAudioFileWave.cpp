// The waveform renderers: one walk over the columns, fed from the file, the record buffers or the queue.
#include "view/DrawAudioFile.h"

#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>

using Layout = SampleSource::Layout;
using Rule = CAmplitudeAxis::Rule;

long CDrawAudioFile::DrawWave16(CDC& dc)
{
    if (m_bBufferMode) {
        if (!HasRecordData())
            return kOk;
        return m_bDrawFromBuffer ? DrawBuffWave16(dc) : DrawRealTimeQueue16(dc);
    }
    if (!m_bFileLoaded)
        return kOk;
    return m_nZoomFactor >= 1 ? DrawWavFile16(dc) : DrawWavFileSamples16(dc);
}

long CDrawAudioFile::DrawWave8(CDC& dc)
{
    if (m_bBufferMode)
        return HasRecordData() ? DrawBuffWave8(dc) : kOk;
    return m_bFileLoaded ? DrawWavFile8(dc) : kOk;
}

long CDrawAudioFile::DrawWavFile16(CDC& dc)
{
    return DrawFile(dc, Rule::Words);
}

long CDrawAudioFile::DrawWavFile8(CDC& dc)
{
    return DrawFile(dc, Rule::FileBytes);
}

long CDrawAudioFile::DrawBuffWave16(CDC& dc)
{
    return DrawBuffers(dc, Layout::Words, Rule::Words);
}

long CDrawAudioFile::DrawBuffWave8(CDC& dc)
{
    return DrawBuffers(dc, Layout::LowBytes, Rule::RecordBytes);
}

long CDrawAudioFile::DrawFile(CDC& dc, Rule rule)
{
    if (!HasWaveArea())
        return kOk;
    const ColumnGrid grid = ShownGrid(m_lStartDrawPos);
    DrawFileColumns(dc, rule, m_FilePeaks.Columns(FileSamples(), grid), grid.WholeColumns());
    return kOk;
}

long CDrawAudioFile::DrawPeakFile16(CDC& dc)
{
    if (!HasWaveArea())
        return kOk;
    const long first = m_lStartDrawPos / kPeakGroupSamples * kPeakGroupSamples;
    const auto columns = m_FilePeaks.GroupsAt(FileSamples(), first, m_nZoomFactor, WaveWidth());
    DrawFileColumns(dc, Rule::Words, columns, WaveWidth());
    return kOk;
}

/// Only the `whole` first columns are stroked, but a short last one still counts for the envelope.
void CDrawAudioFile::DrawFileColumns(CDC& dc, Rule rule, std::span<const Peak> columns, long whole) const
{
    const CAmplitudeAxis axis(m_rectDrawWav, rule);
    const CWaveTrace trace(kLeft, columns, axis);
    DrawCentreLine(dc, kLeft, WaveWidth(), &ViewColors::clrWavForm);
    DrawTrace(dc, trace, whole);
    DrawEnvelope(dc, axis, trace.Points());
}

long CDrawAudioFile::DrawBuffers(CDC& dc, Layout layout, Rule rule)
{
    const long block = BlockUnits();
    if (!HasWaveArea() || block == 0)
        return kOk;

    // Only whole blocks are shown.
    const ColumnGrid grid = ShownGrid(m_lStartDrawPos / block * block);
    const std::int64_t end = grid.first + (DrawnSamples() + WaveWidth()) / block * block;
    const long length = std::min(saturate(end), m_BlockManager.GetBufferDataLength());
    const SampleSource source{&m_BlockManager, SampleSource::Origin::Recording, layout, length};
    const CWaveTrace trace(kLeft, m_RecordPeaks.Columns(source, grid), CAmplitudeAxis(m_rectDrawWav, rule));

    const RECT selection = GetSelectRect();
    const long left = std::max(selection.left, -1L);
    const long right = std::max(selection.right, -1L);
    DrawCentreLine(dc, kLeft, left, &ViewColors::clrWavForm);
    DrawCentreLine(dc, left, right, &ViewColors::clrSelectWavForm);
    DrawCentreLine(dc, right, WaveWidth(), &ViewColors::clrWavForm);
    DrawTrace(dc, trace, grid.WholeColumns());
    return kOk;
}

long CDrawAudioFile::DrawRealTimeQueue16(CDC& dc) const
{
    if (!HasWaveArea())
        return kOk;

    std::vector<Peak> columns;
    {
        CAutoLock __lock(&m_RealTimeLock);
        for (std::size_t i = 0; i < m_RealTimeData.size(); i += 2)
            columns.push_back({m_RealTimeData[i], m_RealTimeData[i + 1]});
    }
    const CWaveTrace trace(kLeft, columns, CAmplitudeAxis(m_rectDrawWav, Rule::Words));
    DrawCentreLine(dc, kLeft, WaveWidth(), &ViewColors::clrWavForm);
    trace.Draw(dc, Color(&ViewColors::clrWavForm), 0, columns.size());
    return kOk;
}

long CDrawAudioFile::DrawWavFileSamples16(CDC& dc)
{
    if (m_nZoomFactor <= 0)
        m_nZoomFactor = m_nPrevZoomFactor;
    // Samples that share a pixel cannot be joined one by one.
    if (m_nZoomFactor > 1 || !HasWaveArea())
        return DrawWavFile16(dc);

    // At less than a sample to the pixel, the second sample already lies beyond the right edge.
    const bool bSparse = m_nZoomFactor == 0;
    std::vector<short> samples(bSparse ? 2 : WaveWidth() + 2);
    FileSamples().Read(m_lStartDrawPos, samples);

    const CAmplitudeAxis axis(m_rectDrawWav, static_cast<float>(m_nAmpPerPixel));
    std::vector<POINT> points{{kLeft, axis.Mid()}};
    for (long x = kLeft; const short sample : samples) {
        points.push_back({std::min(x, m_rectDrawWav.right), axis.RowOf(sample)});
        x += bSparse ? WaveWidth() : 1;
    }

    const COLORREF color = Color(&ViewColors::clrWavForm);
    DrawCentreLine(dc, kLeft, WaveWidth(), &ViewColors::clrDivider);
    const scoped_pen pen(dc, color);
    dc.Polyline(points);
    if (bSparse) {
        for (const auto [x, y] : std::span(points).subspan(1))
            dc.FillSolidRect({x - 1, y - 1, x + 3, y + 3}, color);
    }
    DrawEnvelope(dc, axis, points);
    return kOk;
}

SampleSource CDrawAudioFile::FileSamples() const
{
    // The store rounds its length down, and the few samples beyond it are drawn too.
    const long length = saturate(std::int64_t{m_BlockManager.GetWavDataLength()} + 7);
    const Layout layout = m_BlockManager.GetSampleWidth() == 8 ? Layout::Bytes : Layout::Words;
    return {&m_BlockManager, SampleSource::Origin::Audio, layout, length};
}

/// The wave's columns, and as much of the one on its right edge as a sample more per pixel reaches.
ColumnGrid CDrawAudioFile::ShownGrid(long first) const
{
    const long perColumn = SamplesPerPixel();
    return {first, perColumn, std::int64_t{WaveWidth()} * perColumn + std::min(WaveWidth(), perColumn)};
}

void CDrawAudioFile::DrawCentreLine(CDC& dc, long from, long to, DWORD ViewColors::*color) const
{
    const long mid = MiddleRow(m_rectDrawWav);
    dc.Line({from, mid}, {to, mid}, Color(color));
}

/// Strokes the first `columns`, those of the selection in its own colour.
void CDrawAudioFile::DrawTrace(CDC& dc, const CWaveTrace& trace, long columns) const
{
    const RECT selection = GetSelectRect();
    const long first = HasSelection() ? std::min(selection.left - kLeft, columns) : columns;
    const long end = std::clamp(selection.right - kLeft + 1, first, columns);
    trace.Draw(dc, Color(&ViewColors::clrWavForm), 0, first);
    trace.Draw(dc, Color(&ViewColors::clrSelectWavForm), first, end);
    trace.Draw(dc, Color(&ViewColors::clrWavForm), end, columns);
}

/// While the wave is drawn reduced, two lines mark how far it reaches.
void CDrawAudioFile::DrawEnvelope(CDC& dc, const CAmplitudeAxis& axis, std::span<const POINT> points) const
{
    if (!axis.IsReduced())
        return;
    const auto [highest, lowest] = std::ranges::minmax(points, {}, &POINT::y);
    for (const long y : {lowest.y, highest.y})
        dc.Line({m_rectDrawWav.left, y}, {m_rectDrawWav.right, y}, Color(&ViewColors::clrScale));
}
