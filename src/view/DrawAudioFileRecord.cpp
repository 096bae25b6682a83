// The record view's zoom, its queue of live peaks, and the new columns of the rolling strip.
#include "view/DrawAudioFile.h"

#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>
#include <cstring>

namespace {

// The strip waits until there is this much to draw.
constexpr long kStripBatch = 16;

} // namespace

long CDrawAudioFile::SetBufferZoomFactor()
{
    const long block = BlockUnits();
    m_nShowBlocks = ThumbSpansTrack() ? RecordedBlocks() : ScrolledBlocks(1);
    const std::int64_t shown = std::int64_t{block} * m_nShowBlocks;
    m_nZoomFactor = WaveWidth() > 0 ? std::max(saturate(shown / WaveWidth()), 1L) : 1;
    return kOk;
}

void CDrawAudioFile::AddRealTimeData(const void* data, long bytes)
{
    const bool bWords = data && bytes > 1 && m_BlockManager.GetSampleWidth() == 16;
    // The host's bytes need not be aligned.
    std::vector<short> samples(bWords ? bytes / 2 : 0);
    if (bWords)
        std::memcpy(samples.data(), data, samples.size() * 2);

    CAutoLock __lock(&m_RealTimeLock);
    for (std::span<const short> rest = samples; !rest.empty();) {
        const std::size_t count = std::min<std::size_t>(rest.size(), SamplesPerPixel());
        const Peak peak = PeakOf(rest.first(count));
        m_RealTimeData.insert(m_RealTimeData.end(), {peak.max, peak.min});
        rest = rest.subspan(count);
    }

    const long excess = std::ssize(m_RealTimeData) - 2 * WaveWidth();
    if (excess > 0) {
        m_RealTimeData.erase(m_RealTimeData.begin(), m_RealTimeData.begin() + excess);
        m_nRealTimeDrawn = std::max(m_nRealTimeDrawn - excess, 0L);
    }
}

void CDrawAudioFile::ClearRealTimeData()
{
    m_RecordPeaks.Clear();
    CAutoLock __lock(&m_RealTimeLock);
    m_RealTimeData.clear();
    m_nRealTimeDrawn = 0;
}

long CDrawAudioFile::DrawRealTimeWave16(CDC& dc)
{
    if (!HasWaveArea())
        return 0;
    DrawCentreLine(dc, 0, WaveWidth(), &ViewColors::clrWavForm);
    const CAmplitudeAxis axis(m_rectDrawWav, CAmplitudeAxis::Rule::Words);
    const scoped_pen pen(dc, Color(&ViewColors::clrWavForm));

    CAutoLock __lock(&m_RealTimeLock);
    const long size = m_RealTimeData.size();
    const long undrawn = size - m_nRealTimeDrawn;
    if (undrawn < kStripBatch)
        return 0;

    // Every second pair is drawn.
    for (long i = m_nRealTimeDrawn, x = 0; i + 1 < size; i += 4, ++x)
        dc.Line({x, axis.RowOf(m_RealTimeData[i + 1])}, {x, axis.RowOf(m_RealTimeData[i])});
    m_nRealTimeDrawn = size;
    return undrawn / 4;
}

long CDrawAudioFile::DrawRealTimeWave8(CDC& dc)
{
    CAutoLock __lock(&m_RealTimeLock);
    const long block = BlockUnits();
    const long length = m_BlockManager.GetBufferDataLength();
    const long perColumn = SamplesPerPixel();
    const long columns = saturate(2 * std::int64_t{length - m_nRealTimeDrawn} / perColumn);
    if (columns < kStripBatch || block == 0 || !HasWaveArea())
        return 0;

    // A unit holds two samples. Of more columns than the strip has room for, the newest are drawn.
    const SampleSource source{&m_BlockManager, SampleSource::Origin::Recording, SampleSource::Layout::Bytes,
                              2 * length};
    const long shown = std::min(columns, WaveWidth() + 1);
    const long first = 2 * (m_nRealTimeDrawn / block * block) + (columns - shown) * perColumn;
    const ColumnGrid grid{first, perColumn, std::int64_t{shown} * perColumn};
    const CAmplitudeAxis axis(m_rectDrawWav, CAmplitudeAxis::Rule::RecordBytes);
    const CWaveTrace trace(0, CPeakScanner(source, grid).Columns(), axis);

    DrawCentreLine(dc, 0, WaveWidth(), &ViewColors::clrWavForm);
    trace.Draw(dc, Color(&ViewColors::clrWavForm), 0, shown);
    m_ptLastStrip = trace.Points().back();
    m_nRealTimeDrawn = length;
    return shown - 1;
}

bool CDrawAudioFile::HasRecordData() const
{
    return m_bBufferMode && m_BlockManager.GetBufferDataLength() != 0;
}

/// The length of a record block in 2-byte units, which positions in the record view count.
long CDrawAudioFile::BlockUnits() const
{
    return std::max(m_BlockManager.GetRecordBlockBytes() / 2, 0L);
}

long CDrawAudioFile::RecordedBlocks() const
{
    const long block = BlockUnits();
    return block > 0 ? m_BlockManager.GetBufferDataLength() / block : 0;
}

/// How many blocks fill the wave while the record view scrolls.
long CDrawAudioFile::ScrolledBlocks(long columnsPerPixel) const
{
    return columnsPerPixel * m_nRecordBlocks * m_BlockManager.GetSampleWidth() / 16;
}

long CDrawAudioFile::StartOfLastBlocks(long blocks) const
{
    return std::max(RecordedBlocks() - blocks, 0L) * BlockUnits();
}
