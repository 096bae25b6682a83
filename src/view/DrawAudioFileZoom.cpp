// Zooming and scrolling, and the mappings between samples, pixels and the scroll thumb.
#include "view/DrawAudioFile.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>

long CDrawAudioFile::ZoomInToNextLevel()
{
    LOG_INFO("ZoomInToNextLevel");
    m_nPrevZoomFactor = m_nZoomFactor;
    const long halved = m_nZoomFactor - m_nZoomFactor / 2;
    if (halved <= 1)
        return kOk;

    m_nZoomFactor = halved;
    m_fZoomFactor = std::max(m_fZoomFactor / 2, 1.0f);
    const long quarter = ShownLength() / 4;
    SetShownRange(std::int64_t{m_lShowStart} + quarter, std::int64_t{m_lShowEnd} - quarter);
    if (WaveWidth() > 0) {
        m_nZoomFactor = ShownLength() / WaveWidth();
        PlaceThumbFromShownRange();
    }
    return kOk;
}

long CDrawAudioFile::ZoomOutToNextLevel()
{
    LOG_INFO("ZoomOutToNextLevel");
    if (IsZoomAll())
        return kOk;

    m_nPrevZoomFactor = SamplesPerPixel();
    const long length = m_BlockManager.GetWavDataLength();
    const long half = ShownLength() / 2;
    const std::int64_t range = std::int64_t{ShownLength()} + 2 * half;
    if (std::int64_t{m_nZoomFactor} * 2 >= m_nMaxZoomFactor || range > length) {
        SetMaxZoomFactor();
        ShowWhole();
        return kOk;
    }

    m_nZoomFactor *= 2;
    m_fZoomFactor *= 2;
    const auto start = std::clamp<std::int64_t>(std::int64_t{m_lShowStart} - half, 0, length - range);
    SetShownRange(start, start + range);
    if (WaveWidth() > 0) {
        m_fZoomFactor = ShownLength() / WaveWidth();
        PlaceThumbFromShownRange();
    }
    return kOk;
}

long CDrawAudioFile::Zoom(long start, long end)
{
    const long length = DataLength();
    if (WaveWidth() == 0 || length == 0)
        return kOk;

    if (ThumbSpansTrack() && (m_bFileLoaded || m_bBufferMode))
        m_nZoomFactor = length / WaveWidth();
    m_nPrevZoomFactor = SamplesPerPixel();
    const auto perPixel = static_cast<float>((static_cast<double>(end) - start) / WaveWidth());
    m_nZoomFactor = std::max(saturate(perPixel + 0.5), 0L);

    const auto [first, last] = std::minmax(start, end);
    SetShownRange(std::clamp(first, 0L, length), std::clamp(last, 0L, length));
    PlaceThumbFromShownRange();
    return kOk;
}

long CDrawAudioFile::ZoomAll()
{
    m_nPrevZoomFactor = m_nZoomFactor;
    ShowWhole();
    return kOk;
}

long CDrawAudioFile::SetShowRange(long start, long end)
{
    if (!m_pCtrl || !m_pCtrl->ClientRect() || !m_pCtrl->IsFileLoaded())
        return kOk;

    m_nPrevZoomFactor = SamplesPerPixel();
    // A range past the end moves back; one before the start is cut.
    const auto range = std::max<std::int64_t>(std::int64_t{end} - start, 0);
    end = std::clamp(end, 0L, m_BlockManager.GetWavDataLength());
    SetShownRange(std::max<std::int64_t>(end - range, 0), end);
    if (WaveWidth() > 0) {
        m_fZoomFactor = ShownLength() / WaveWidth();
        m_nZoomFactor = saturate(m_fZoomFactor);
        PlaceThumbFromShownRange();
    }
    return kOk;
}

long CDrawAudioFile::SetCurFilePosition(long x)
{
    LOG_INFO("SetCurFilePosition:%ld", x);
    m_nScrollPos = x = ToCoordinate(x);
    if (!HasWaveArea())
        return kOk;

    m_rectScrollBar.right = ToCoordinate(x + Width(m_rectScrollBar));
    m_rectScrollBar.left = x;
    KeepThumbInTrack();

    const long range = ShownLength();
    const long length =
        m_bFileLoaded ? m_BlockManager.GetWavDataLength() : m_BlockManager.GetBufferDataLength();
    const long start = saturate(static_cast<double>(x - m_rectScroll.left) / TrackWidth() * length);
    const long first = std::max(std::min(start, length - range), 0L);
    SetShownRange(first, std::min(first + range, length));
    return kOk;
}

long CDrawAudioFile::SetMaxZoomFactor()
{
    LOG_DEBUG("CDrawAudioFile::SetMaxZoomFactor()");
    if (WaveWidth() == 0) {
        m_nMaxZoomFactor = 0;
        return kOk;
    }
    SetShownRange(0, m_BlockManager.GetWavDataLength());
    m_fZoomFactor = m_lShowEnd / WaveWidth();
    m_nMaxZoomFactor = std::max(saturate(m_fZoomFactor), 1L);
    return kOk;
}

long CDrawAudioFile::SetMaxBufferZoomFactor()
{
    if (WaveWidth() == 0) {
        m_fZoomFactor = 0;
        return kOk;
    }
    m_fZoomFactor = m_BlockManager.GetBufferDataLength() / WaveWidth();
    m_nMaxZoomFactor = saturate(m_fZoomFactor);
    return kOk;
}

float CDrawAudioFile::GetEndValidPercent() const
{
    const long rest = std::max(m_BlockManager.GetWavDataLength() - m_lStartDrawPos, 0L);
    if (DrawnSamples() <= rest)
        return 1;
    return static_cast<float>(rest / m_nZoomFactor) / WaveWidth();
}

long CDrawAudioFile::SampleToScrollPos(long sample) const
{
    const long length = DataLength();
    const long spare = Width(m_rectScroll) - Width(m_rectScrollBar);
    if (spare == 0)
        return 0;

    // With less than a sample to each pixel of travel, scrolling gains next to nothing.
    const float perPixel = (length - DrawnSamples()) / spare;
    if (perPixel == 0)
        return m_rectScroll.left;
    sample = std::max(sample > length ? length - 1 : sample, 0L);
    return saturate(sample / perPixel + m_rectScroll.left);
}

long CDrawAudioFile::SampleToPixel(long sample)
{
    m_nZoomFactor = SamplesPerPixel();
    return saturate(PixelOf(sample));
}

long CDrawAudioFile::PixelToSample(long x) const
{
    if (x <= m_rectDrawWav.left)
        return 0;
    return x < m_rectDrawWav.right ? SampleAt(x) : m_lShowEnd;
}

std::int64_t CDrawAudioFile::PixelOf(long sample) const
{
    return (std::int64_t{sample} - m_lStartDrawPos) / SamplesPerPixel() + kLeft;
}

long CDrawAudioFile::SampleAt(long x) const
{
    return saturate((std::int64_t{x} - kLeft) * m_nZoomFactor + m_lStartDrawPos);
}

long CDrawAudioFile::SamplesPerPixel() const
{
    return std::max(m_nZoomFactor, 1L);
}

std::int64_t CDrawAudioFile::DrawnSamples() const
{
    return std::int64_t{WaveWidth()} * m_nZoomFactor;
}

long CDrawAudioFile::DataLength() const
{
    return m_bBufferMode ? m_BlockManager.GetBufferDataLength() : m_BlockManager.GetWavDataLength();
}

long CDrawAudioFile::ShownLength() const
{
    return m_lShowEnd - m_lShowStart;
}

void CDrawAudioFile::SetShownRange(std::int64_t start, std::int64_t end)
{
    m_lShowStart = saturate(start);
    m_lShowEnd = saturate(end);
    m_lStartDrawPos = m_lShowStart;
}

void CDrawAudioFile::ShowWhole()
{
    if (m_bFileLoaded)
        SetShownRange(0, m_BlockManager.GetWavDataLength());
    m_nZoomFactor = m_nMaxZoomFactor;
    m_rectScrollBar = m_rectScroll;
    m_nScrollPos = m_rectScroll.left;
    m_lStartDrawPos = 0;
}

void CDrawAudioFile::PlaceThumb(long left, long width)
{
    m_nScrollPos = m_rectScrollBar.left = left;
    m_rectScrollBar.right = ToCoordinate(left + std::max(width, 1L));
}

bool CDrawAudioFile::ShowsAll() const
{
    const long length = m_BlockManager.GetWavDataLength();
    return length == 0 || ShownRangeHolds(length);
}

void CDrawAudioFile::PlaceThumbFromShownRange()
{
    if (TrackWidth() == 0)
        return;
    if (ShowsAll())
        return PlaceThumb(m_rectScroll.left, TrackWidth());

    const long length = m_BlockManager.GetWavDataLength();
    if (const float perPixel = length / TrackWidth(); perPixel > 0) {
        PlaceThumb(ToCoordinate(m_lShowStart / perPixel + m_rectScroll.left),
                   ToCoordinate(ShownLength() / perPixel));
    } else {
        // Data shorter than the track has less than a sample to each pixel of it: each sample gets its share.
        const auto share = [&](long samples) { return std::int64_t{samples} * TrackWidth() / length; };
        PlaceThumb(ToCoordinate(share(m_lShowStart) + m_rectScroll.left), ToCoordinate(share(ShownLength())));
    }
}
