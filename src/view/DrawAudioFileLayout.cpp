// The rectangles of the control's face, and the positions that each paint derives from the scroll thumb.
#include "view/DrawAudioFile.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>

namespace {

constexpr long kTrackHeight = 10;
constexpr long kVScaleWidth = 40;
constexpr long kHScaleHeight = 15;
constexpr long kBottomHeight = 20;

} // namespace

long CDrawAudioFile::InitDrawRgn(const RECT& client)
{
    LOG_DEBUG("CDrawAudioFile::InitDrawRgn() | ");
    if (client.right == client.left || client.bottom == client.top)
        return kOk;

    const RECT oldTrack = m_rectScroll;
    const long oldWaveWidth = WaveWidth();
    m_rectClient = ToCoordinates(client);

    // The face keeps a margin of one pixel.
    const long right = std::clamp(client.right, 0L, kMaxWindowSize) - 1;
    const long bottom = std::clamp(client.bottom, 0L, kMaxWindowSize) - 1;
    const long waveRight = right - kVScaleWidth;
    const long waveBottom = bottom - kHScaleHeight;
    m_rectScroll = {kLeft, 0, waveRight, kTrackHeight};
    m_rectVScale = {waveRight, kTrackHeight, right, waveBottom};
    m_rectBottom = {kLeft, bottom - kBottomHeight, right, bottom};
    m_rectHScale = {kLeft, waveBottom, waveRight, bottom};
    m_rectDrawWav = {kLeft, kTrackHeight, waveRight, waveBottom};

    RescaleThumbToTrack(oldTrack, oldWaveWidth);
    return kOk;
}

long CDrawAudioFile::SetScrollBarRect(const RECT& thumb)
{
    m_rectScrollBar = ToCoordinates(thumb);
    return kOk;
}

long CDrawAudioFile::WaveWidth() const
{
    return std::max(Width(m_rectDrawWav), 0L);
}

long CDrawAudioFile::TrackWidth() const
{
    return std::max(Width(m_rectScroll), 0L);
}

bool CDrawAudioFile::ThumbSpansTrack() const
{
    return Width(m_rectScrollBar) == Width(m_rectScroll);
}

void CDrawAudioFile::RescaleThumbToTrack(const RECT& oldTrack, long oldWaveWidth)
{
    RECT& thumb = m_rectScrollBar;
    if (thumb.top == kUnplaced.top) {
        // Data that came before there was a window is shown whole.
        if (m_bFileLoaded || m_bBufferMode)
            thumb = m_rectScroll;
    } else if (Width(thumb) == Width(oldTrack)) {
        thumb = m_rectScroll;
    } else if (oldWaveWidth > 0) {
        const float factor = static_cast<float>(Width(m_rectScroll)) / oldWaveWidth;
        const long right = ToCoordinate(thumb.right * factor);
        thumb = {ToCoordinate(thumb.left * factor), m_rectScroll.top, right, m_rectScroll.bottom};
        ResizeThumb(Width(thumb) == 0 ? 1 : Width(thumb));
    }
}

void CDrawAudioFile::ResizeThumb(long width)
{
    if (width >= Width(m_rectScroll)) {
        m_rectScrollBar.left = m_rectScroll.left;
        m_rectScrollBar.right = m_rectScroll.right;
    } else {
        m_rectScrollBar.right = ToCoordinate(m_rectScrollBar.left + width);
        KeepThumbInTrack();
    }
}

void CDrawAudioFile::KeepThumbInTrack()
{
    if (m_rectScrollBar.right <= m_rectScroll.right)
        return;
    m_rectScrollBar.left = ToCoordinate(m_rectScroll.right - Width(m_rectScrollBar));
    m_rectScrollBar.right = m_rectScroll.right;
}

/// Stretches the wave to the painted size, less the scales that are shown.
void CDrawAudioFile::FitLayout(long width, long height)
{
    m_rectDrawWav.bottom = m_rectVScale.bottom = m_bHideHScale ? height : height - kHScaleHeight;

    const long right = m_bHideVScale ? width : width - kVScaleWidth;
    if (ThumbSpansTrack())
        m_rectScrollBar.right = right;
    m_rectDrawWav.right = m_rectHScale.right = m_rectScroll.right = right;

    m_nAmpPerPixel = 65535 / std::max(Height(m_rectDrawWav), 1L);
}

/// The first sample drawn when the thumb stands at m_nScrollPos.
long CDrawAudioFile::ScrolledPosition(long length) const
{
    const double hidden = length - DrawnSamples();
    const auto perPixel = static_cast<float>(hidden / (Width(m_rectScroll) - Width(m_rectScrollBar)));
    return std::max(saturate((m_nScrollPos - m_rectScroll.left) * perPixel), 0L);
}

void CDrawAudioFile::UpdateFilePosition()
{
    const long length = m_BlockManager.GetWavDataLength();
    if (WaveWidth() > 0) {
        m_nMaxZoomFactor = std::max(length / WaveWidth(), 1L);
        if (ShowsAll())
            m_nZoomFactor = length / WaveWidth();
    }

    // The picture starts where the shown range does; the thumb only shows where that is.
    m_lStartDrawPos = std::clamp(m_lShowStart, 0L, length);
}

/// The zoom and the thumb follow the shown range, which fills the wave's width: after an edit, and after
/// the wave changed width.
void CDrawAudioFile::FitShownRange()
{
    if (!m_bFileLoaded || ShowsAll() || WaveWidth() == 0)
        return;
    m_nZoomFactor = std::max(ShownLength() / WaveWidth(), 1L);
    PlaceThumbFromShownRange();
}

void CDrawAudioFile::UpdateRecordPosition()
{
    const long length = m_BlockManager.GetBufferDataLength();
    SetMaxBufferZoomFactor();

    if (ThumbSpansTrack()) {
        if (WaveWidth() > 0)
            m_nZoomFactor = length / WaveWidth();
        m_lStartDrawPos = 0;
    } else if (m_bDrawFromBuffer) {
        m_lStartDrawPos = length < DrawnSamples() ? 0 : ScrolledPosition(length);
    } else {
        m_lStartDrawPos = StartOfLastBlocks(ScrolledBlocks(1));
    }
}
