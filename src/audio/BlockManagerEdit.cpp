// Edits and undo. An edit appends its new samples to the medium file and only then swaps the list.
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>

namespace {

constexpr long kCopyBytes = 512000;

// Copies in chunks from a given place in the source to the current position of the target.
// 1,200,000 bytes go as 512,000, 512,000 and 176,000. A short read is a failure, even if some
// chunks have been written by then. `begin` must not lie beyond `end`.
long CopyBytes(const CFile& source, long begin, long end, CFile& target)
{
    std::vector<char> buffer(std::min(end - begin, kCopyBytes));
    while (begin < end) {
        const std::size_t bytes = std::min(end - begin, kCopyBytes);
        if (source.ReadAt(begin, buffer.data(), bytes) != bytes)
            return kFailed;
        if (!target.Write(buffer.data(), bytes))
            return kShortWrite;
        begin += bytes;
    }
    return kOk;
}

} // namespace

long CBlockManager::AddBlockList(CBlockList list)
{
    LOG_TRACE("CBlockManager::AddBlockList() | ");
    CAutoLock __lock(&m_Lock);
    m_History.Push(std::move(list));
    return kOk;
}

std::optional<CBlockList> CBlockManager::GetFilePosList(long n) const
{
    LOG_TRACE("CBlockManager::GetFilePosList() | ");
    CAutoLock __lock(&m_Lock);
    // A negative `n` turns into a huge unsigned age and so gives no list.
    return m_History.At(n);
}

long CBlockManager::Undo()
{
    LOG_TRACE("CBlockManager::Undo() | ");
    CAutoLock __lock(&m_Lock);
    // The first list is the one from the load and has to stay, as an empty history means that no
    // file is loaded.
    if (m_History.Size() > 1)
        m_History.Pop();
    return kOk;
}

long CBlockManager::DeleteWavData(long position, long count)
{
    LOG_TRACE("CBlockManager::DeleteWavData() | ");
    CAutoLock __lock(&m_Lock);
    if (m_History.Size() == 0)
        return kNoData;
    const auto [begin, end] = ByteRange(position, count);
    // The empty block is dropped by Append, which leaves just the parts on either side. A range
    // without samples still adds a list, and so takes one Undo.
    return AddBlockList(m_History.Current().Replaced(begin, end, {}));
}

long CBlockManager::InsertWavData(long position, long bytes, const void* data)
{
    LOG_TRACE("CBlockManager::InsertWavData() | ");
    CAutoLock __lock(&m_Lock);
    if (m_History.Size() == 0)
        return kNoData;
    if (bytes < 0)
        return kBadSize;
    CBlockPos block{};
    // Called with the size already rounded down to whole samples and with the file positioned at
    // its end.
    const auto write = [&](long whole) { return m_Medium.Write(data, whole) ? kOk : kShortWrite; };
    const long result = AppendToMedium(bytes, write, block);
    return result == kOk ? InsertBlock(position, block) : result;
}

long CBlockManager::PasteFromClipBoard(long position)
{
    LOG_TRACE("CBlockManager::PasteFromClipBoard() | ");
    CAutoLock __lock(&m_Lock);
    CBlockPos block{};
    const long result = AppendClipBoard(block);
    return result == kOk ? InsertBlock(position, block) : result;
}

long CBlockManager::WriteClipToMediumFile(long& begin, long& end)
{
    LOG_TRACE("CBlockManager::WriteClipToMediumFile() | ");
    CAutoLock __lock(&m_Lock);
    CBlockPos block{};
    const long result = AppendClipBoard(block);
    // After a failure the block is still all zeros, so both results are 0. Bytes 100 to 300 are
    // told as 50 to 150. The block list stays as it was.
    begin = block.lBegin / 2;
    end = block.lEnd / 2;
    return result;
}

long CBlockManager::CutWavData(long position, long count)
{
    LOG_TRACE("CBlockManager::CutWavData() | ");
    CAutoLock __lock(&m_Lock);
    if (m_History.Size() == 0)
        return kNoData;
    CFile clipBoard(m_strClipBoardFile, CFile::Mode::Create);
    if (!clipBoard)
        return kCannotOpen;
    const auto [begin, end] = ByteRange(position, count);
    const long result = WriteAudio(clipBoard, begin, end);
    // The samples are deleted only once all of them are in the clipboard file, so a failed copy
    // leaves the audio whole.
    return result == kOk ? DeleteWavData(position, count) : result;
}

std::pair<long, long> CBlockManager::ByteRange(long position, long count) const
{
    const long length = m_History.Current().Length();
    const long begin = std::clamp(ToBytes(position), 0L, length);
    // The sum is taken in 64 bits so that it cannot wrap, and `begin` as the lower bound makes a
    // negative count an empty range. In 100 bytes of 16-bit audio, position 40 and count 20 give
    // 80 to 120, cut to 80 to 100.
    return {begin, std::clamp(ToBytes(std::int64_t{position} + count), begin, length)};
}

long CBlockManager::InsertBlock(long position, const CBlockPos& block)
{
    // The same offset serves as begin and end below, so nothing is replaced. A position past the
    // end appends.
    const long offset = ByteRange(position, 0).first;
    return AddBlockList(m_History.Current().Replaced(offset, offset, block));
}

long CBlockManager::AppendToMedium(long bytes, const std::function<long(long)>& write, CBlockPos& block)
{
    if (!m_Medium) {
        // The name is kept apart because SetTempFileNames may change the other one while this file
        // is open.
        m_strOpenMediumFile = m_strMediumFile;
        if (!m_Medium.Open(m_strOpenMediumFile, CFile::Mode::Update))
            return kCannotOpen;
    }

    const std::int64_t begin = m_Medium.GetLength();
    // Both sums matter: undone inserts stay in the medium file and can make it longer than the
    // audio, while the source's samples count only towards the audio.
    if (std::max<std::int64_t>(begin, m_History.Current().Length()) + bytes > kMaxDataBytes) {
        LOG_ERROR("CBlockManager: %ld more bytes would pass the limit of 2 GiB.", bytes);
        return kOutOfMemory;
    }

    bytes = WholeSamples(bytes);
    // Always written at the end and never over earlier bytes, since older lists in the history may
    // still point at them.
    const long result = m_Medium.Seek(begin) ? write(bytes) : kShortWrite;
    if (result != kOk) {
        LOG_ERROR("CBlockManager: append to %s failed.", m_strOpenMediumFile.c_str());
        m_Medium.SetLength(begin); // the disk may be full, so give back what was taken
        return result;
    }
    block = {kMediumFile, static_cast<long>(begin), static_cast<long>(begin + bytes)};
    return kOk;
}

long CBlockManager::AppendClipBoard(CBlockPos& block)
{
    if (m_History.Size() == 0)
        return kNoData;
    const CFile clipBoard(m_strClipBoardFile, CFile::Mode::ReadShared);
    if (!clipBoard)
        return kCannotOpen;
    const auto copy = [&](long whole) { return CopyBytes(clipBoard, 0, whole, m_Medium); };
    // The size comes from the file's length, limited to a long. The copy then reads just the whole
    // samples, so an odd last byte of 16-bit data is left behind.
    return AppendToMedium(saturate(clipBoard.GetLength()), copy, block);
}

long CBlockManager::WriteAudio(CFile& target, long begin, long end) const
{
    // The first piece that fails ends the walk and its code is returned. An empty range writes
    // nothing and gives kOk.
    long result = kOk;
    m_History.Current().ForEachPiece(begin, end, [&](const CBlockPos& piece) {
        result = CopyBytes(FileOf(piece), piece.lBegin, piece.lEnd, target);
        return result == kOk;
    });
    return result;
}
