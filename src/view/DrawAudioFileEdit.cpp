// Reads and edits, which go to the store, and what the view adjusts after an edit.
#include "view/DrawAudioFile.h"

#include "util/ResultCodes.h"
#include "view/Coordinates.h"

#include <algorithm>

long CDrawAudioFile::GetWavData(void* buffer, long pos, long count) const
{
    return m_BlockManager.GetWavData(buffer, pos, count);
}

long CDrawAudioFile::GetBuffData(std::span<std::uint8_t> buffer, long first, long count) const
{
    return m_BlockManager.GetBuffData(buffer, first, count);
}

long CDrawAudioFile::GetBuffData(std::span<short> samples) const
{
    return m_BlockManager.GetBuffData(samples);
}

long CDrawAudioFile::GetBuffData(std::span<short> samples, long n) const
{
    return m_BlockManager.GetBuffData(samples, n);
}

long CDrawAudioFile::CopyWavData(long pos, long count, void* buffer) const
{
    return GetWavData(buffer, pos, count) == kOk ? kOk : kNoData;
}

long CDrawAudioFile::CutWavData(long pos, long count, void* buffer)
{
    const long result = CopyWavData(pos, count, buffer);
    return result == kOk ? DeleteWavData(pos, count) : result;
}

long CDrawAudioFile::DeleteWavData(long pos, long count)
{
    const long oldLength = m_BlockManager.GetWavDataLength();
    if (const long result = m_BlockManager.DeleteWavData(pos, count); result != kOk)
        return result;

    SetSelectRect();
    RescaleThumbToLength(oldLength);
    FollowEdit();
    return kOk;
}

long CDrawAudioFile::InsertWavData(long pos, long bytes, const void* data)
{
    const long oldLength = m_BlockManager.GetWavDataLength();
    if (const long result = m_BlockManager.InsertWavData(pos, bytes, data); result != kOk)
        return result;

    const long sampleBytes = std::max(m_BlockManager.GetSampleWidth() / 8, 1L);
    m_lSelStart = std::max(pos, 0L);
    m_lSelEnd = saturate(std::int64_t{m_lSelStart} + std::max(bytes, 0L) / sampleBytes);
    RescaleThumbToLength(oldLength);
    FollowEdit();
    return kOk;
}

long CDrawAudioFile::PasteFromClipBoard()
{
    const long result = m_BlockManager.PasteFromClipBoard(m_lCursorPos);
    FollowEdit();
    return result;
}

long CDrawAudioFile::Undo()
{
    const long result = m_BlockManager.Undo();
    FollowEdit();
    return result;
}

void CDrawAudioFile::FollowEdit()
{
    m_FilePeaks.ForgetColumns();

    const bool bWasWhole = IsZoomAll();
    SetMaxZoomFactor();
    if (bWasWhole)
        m_nZoomFactor = m_nMaxZoomFactor;
    // Also without a window, where the host would else be told of samples that are gone.
    if (m_bFileLoaded)
        SetShownRange(0, m_BlockManager.GetWavDataLength());
}

void CDrawAudioFile::RescaleThumbToLength(long oldLength)
{
    if (IsZoomAll())
        return;
    const double newLength = std::max(m_BlockManager.GetWavDataLength(), 1L);
    ResizeThumb(ToCoordinate(oldLength / newLength * Width(m_rectScrollBar)));
}
