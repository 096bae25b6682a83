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
    FollowEdit(oldLength);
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
    FollowEdit(oldLength);
    return kOk;
}

long CDrawAudioFile::PasteFromClipBoard()
{
    const long oldLength = m_BlockManager.GetWavDataLength();
    const long result = m_BlockManager.PasteFromClipBoard(m_lCursorPos);
    if (result == kOk)
        FollowEdit(oldLength);
    return result;
}

long CDrawAudioFile::Undo()
{
    const long oldLength = m_BlockManager.GetWavDataLength();
    const long result = m_BlockManager.Undo();
    if (result == kOk)
        FollowEdit(oldLength);
    return result;
}

/// A view that showed all the data goes on doing so; a zoomed one keeps its width of samples where it was,
/// as far as the data now reaches.
void CDrawAudioFile::FollowEdit(long oldLength)
{
    m_FilePeaks.ForgetColumns();
    KeepSelectionInData();

    const bool bWasWhole = ThumbSpansTrack() || ShownRangeHolds(oldLength);
    const long range = ShownLength();
    const long end = m_lShowEnd;
    SetMaxZoomFactor();
    const long length = m_BlockManager.GetWavDataLength();
    // Also without a window, where the host would else be told of samples that are gone.
    if (bWasWhole || range >= length || WaveWidth() == 0) {
        ShowWhole();
        return;
    }
    const long shownEnd = std::min(end, length);
    SetShownRange(std::max(shownEnd - range, 0L), shownEnd);
    FitShownRange();
}

/// Positions beyond the data's end move back to it; a selection that lay wholly beyond it is gone.
void CDrawAudioFile::KeepSelectionInData()
{
    const long length = m_BlockManager.GetWavDataLength();
    if (m_lSelStart >= length)
        SetSelectRect();
    m_lSelEnd = std::min(m_lSelEnd, length);
    m_lCursorPos = std::min(m_lCursorPos, length);
    m_lAnchorPos = std::min(m_lAnchorPos, length);
}
