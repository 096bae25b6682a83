// The selection, the edit cursor with its anchor, and the play position.
#include "view/DrawAudioFile.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>
#include <utility>

namespace {

bool MarksNothing(long x1, long x2)
{
    return x1 == -1 || x2 == -1 || x1 == x2;
}

} // namespace

long CDrawAudioFile::SetSelectByPixels(long x1, long x2)
{
    if (!MarksNothing(x1, x2))
        Select(SampleAt(x1), SampleAt(std::clamp(x2, kLeft, kLeft + WaveWidth())));
    return kOk;
}

long CDrawAudioFile::DrawSelectionRect(long x1, long x2, long start, long end)
{
    LOG_INFO("CDrawAudioFile::DrawSelectionRect() | Start:%ld End:%ld", start, end);
    if (MarksNothing(x1, x2))
        return kOk;
    Select(start, end);
    LOG_INFO("DrawSelectionRect:%ld", m_lSelStart);
    return kOk;
}

void CDrawAudioFile::Select(long start, long end)
{
    m_lSelStart = std::min(start, end);
    m_lSelEnd = std::max(start, end);
    if (!m_bFileLoaded && !m_bBufferMode)
        return;

    const long length =
        m_bFileLoaded ? m_BlockManager.GetWavDataLength() : m_BlockManager.GetBufferDataLength();
    m_lCursorPos = m_lSelStart = std::clamp(m_lSelStart, 0L, length);
    m_lSelEnd = std::clamp(m_lSelEnd, 0L, length);
}

long CDrawAudioFile::SetSelectRect(const RECT&)
{
    m_lSelStart = m_lSelEnd = -1;
    return kOk;
}

long CDrawAudioFile::SetCursorByPixel(long x1, long x2)
{
    m_lAnchorPos = SampleAt(x1);
    m_lCursorPos = SampleAt(x2);
    return kOk;
}

long CDrawAudioFile::SetPlayPos(long sample)
{
    m_lPlayPos = sample;
    return kOk;
}

long CDrawAudioFile::GetCursorPos()
{
    return m_lCursorPos = std::max(m_lCursorPos, -1L);
}

float CDrawAudioFile::GetCursorTime() const
{
    const long rate = m_BlockManager.GetSampleRate();
    return m_lCursorPos >= 0 && rate > 0 ? static_cast<float>(static_cast<double>(m_lCursorPos) / rate) : -1;
}

bool CDrawAudioFile::HasSelection() const
{
    return m_lSelStart != -1 || m_lSelEnd != -1;
}

RECT CDrawAudioFile::GetSelectRect() const
{
    const RECT& wave = m_rectDrawWav;
    long left = ToCoordinate(PixelOf(m_lSelStart));
    long right = ToCoordinate(PixelOf(m_lSelEnd));
    if (left > right)
        std::swap(left, right);

    // However short, a selection can be seen.
    if (m_lSelStart != m_lSelEnd && left == right) {
        if (right >= wave.right && left > wave.left)
            --left;
        else
            ++right;
    }
    return {std::min(left, wave.right), wave.top, std::min(right, wave.right), wave.bottom};
}
