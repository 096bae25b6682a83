// Reading the loaded audio through the current block list.
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

const CFile& CBlockManager::FileOf(const CBlockPos& block) const
{
    // Any number other than kSourceFile is taken as the medium file.
    return block.nFile == kSourceFile ? m_WaveFile.File() : m_Medium;
}

long CBlockManager::GetWavData(void* buffer, long position, long count) const
{
    LOG_TRACE("CBlockManager::GetWavData() | ");
    // Has to be caught here, because ReadWavBytes answers a negative offset with 0, which would
    // pass for success.
    if (position < 0) {
        LOG_INFO("GetWavData:: lCurPosition:%ld, lDataNumber:%ld", position, count);
        return kOutOfRange;
    }
    CAutoLock __lock(&m_Lock);
    return ReadWavBytes(buffer, ToBytes(position), ToBytes(count)) < 0 ? kFailed : kOk;
}

long CBlockManager::ReadWavBytes(void* buffer, long offset, long bytes) const
{
    if (offset < 0)
        return 0;
    CAutoLock __lock(&m_Lock);
    long done = 0;
    // `done` is also the place in the buffer, so the pieces land back to back. With blocks of 10
    // and 20 bytes, the range 5 to 25 is read as 5 bytes and then 15, the second at buffer + 5.
    const auto read = [&](const CBlockPos& piece) {
        const long got =
            FileOf(piece).ReadAt(piece.lBegin, static_cast<char*>(buffer) + done, piece.Length());
        done += got;
        if (got == piece.Length())
            return true;
        // Fetched before the log call, which could change it.
        const long error = GetLastError();
        LOG_ERROR("CBlockManager::GetWavData can not open WavFile file %s, errno %ld.",
                  (piece.nFile == kSourceFile ? m_WaveFile.FileName() : m_strOpenMediumFile).c_str(), error);
        return false;
    };
    const long end = saturate(std::int64_t{offset} + bytes);
    // A range that runs past the audio just yields fewer bytes; only a piece that cannot be read
    // in full is a failure.
    return m_History.Current().ForEachPiece(offset, end, read) ? done : kFailed;
}

long CBlockManager::ReadBuffer(std::size_t& cursor, long& offset, long count, void* buffer) const
{
    LOG_TRACE("CBlockManager::ReadBuffer() | ");
    CAutoLock __lock(&m_Lock);
    const CBlockList& list = m_History.Current();
    if (cursor >= list.Blocks().size())
        return 0;
    const long start = saturate(std::int64_t{list.StartOf(cursor)} + offset);
    const long done = ReadWavBytes(buffer, start, ToBytes(count));
    if (done < 0)
        return kFailed;
    // Moves by the bytes really read, not by the rounded result: 20 bytes of 16-bit audio advance
    // 10 samples but return 8. At the end of the audio the cursor becomes the number of blocks,
    // and the next call returns 0.
    cursor = list.IndexAt(start + done);
    offset = start + done - list.StartOf(cursor);
    return ToLength(done);
}

long CBlockManager::ReadBlockData(const CBlockPos& block, long offset, long bytes, void* buffer) const
{
    LOG_TRACE("CBlockManager::ReadBlockData() | ");
    CAutoLock __lock(&m_Lock);
    // The block's end is not checked, so the caller keeps the range inside it. A negative size
    // reads nothing.
    return FileOf(block).ReadAt(std::int64_t{block.lBegin} + offset, buffer, std::max(bytes, 0L));
}

long CBlockManager::GetDataOffset(long nFile) const
{
    CAutoLock __lock(&m_Lock);
    return nFile == kSourceFile && m_nFileType == kWavFile ? sizeof(WavHeader) : 0;
}

long CBlockManager::GetDataStartPos(const CBlockPos& block, CFile& stream) const
{
    LOG_TRACE("CBlockManager::GetDataStartPos() | ");
    CAutoLock __lock(&m_Lock);
    const std::string& path = block.nFile == kSourceFile ? m_WaveFile.FileName() : MediumFileInUse();
    if (stream.Open(path, CFile::Mode::ReadShared) && stream.Seek(block.lBegin))
        return kOk;
    // The seek may have failed after a successful open, and the caller should not be left with an
    // open file then.
    stream.Close();
    return kCannotOpen;
}
