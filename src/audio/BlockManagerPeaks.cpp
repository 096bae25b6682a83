// The peaks of the loaded audio, and their file: the source's last-write time, then the values.
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "util/AudioLevel.h"
#include "util/ResultCodes.h"

#include <algorithm>
#include <utility>

namespace {

// Small enough to still be in the processor's cache when its peaks are taken.
constexpr long kChunkSamples = 1024 * kPeakGroupSamples;

} // namespace

long CBlockManager::RebuildPeakFile(std::span<short> peaks, long& count) const
{
    LOG_TRACE("CBlockManager::RebuildPeakFile() | ");
    count = 0;
    const auto read = [this](void* buffer, long offset, long bytes) {
        // A read is cut off at the end of the audio, so audio that an edit shortens during the
        // pass makes it fail instead of yielding peaks of old samples.
        return ReadWavBytes(buffer, offset, bytes) == bytes;
    };
    return AppendPeaks(read, GetWavDataLength(), peaks, count);
}

long CBlockManager::BuildBlockPeak(const CBlockPos& block, std::span<short> peaks, long& count) const
{
    LOG_TRACE("CBlockManager::BuildBlockPeak() | ");
    const auto read = [&](void* buffer, long offset, long bytes) {
        return ReadBlockData(block, offset, bytes, buffer) == bytes;
    };
    // AppendPeaks wants samples: a block of 4096 bytes holds 4096 of them at 8 bits and 2048
    // otherwise. `count` is not reset here, so the caller sets it before the first block.
    return AppendPeaks(read, block.Length() / (GetSampleWidth() == 8 ? 1 : 2), peaks, count);
}

// The lock is taken for one chunk at a time, so that playback never waits for a whole pass.
long CBlockManager::AppendPeaks(const Reader& read, long samples, std::span<short> peaks, long& count) const
{
    // Checked for the whole pass before anything is read, so the writes below need no check of
    // their own. A chunk is a whole number of peak groups, so no group is split between two reads.
    if (count < 0 || PeakValueCount(samples) > std::ssize(peaks) - count)
        return kBufferTooSmall;

    const bool eightBit = GetSampleWidth() == 8;
    std::vector<short> chunk(std::clamp(samples, 0L, kChunkSamples));
    Bytes narrow(eightBit ? chunk.size() : 0);
    for (long done = 0; done < samples;) {
        const long n = std::min(samples - done, kChunkSamples);
        // `done` counts samples while the reader takes bytes: sample 1000 lies at byte 1000 of
        // 8-bit audio and at byte 2000 of 16-bit audio. If a later chunk fails, `count` already
        // includes the earlier ones.
        if (!(eightBit ? read(narrow.data(), done, n) : read(chunk.data(), done * 2, n * 2)))
            return kFailed;
        if (eightBit)
            ConvertUnsigned8To16(narrow.data(), n, chunk.data());
        ComputePeaks(std::span(chunk).first(n), &peaks[count]);
        count += PeakValueCount(n);
        done += n;
    }
    return kOk;
}

long CBlockManager::SavePeakFile(std::span<const short> peaks, const FILETIME& fileTime)
{
    LOG_TRACE("CBlockManager::SavePeakFile() | ");
    if (m_strWavFile.empty())
        return kCannotOpen;
    std::string name = PeakFile();
    // The source has moved on, so the old peak file goes first. That also clears the stored name,
    // and the new file is then opened with CreateNew.
    if (name != m_strOwnPeakFile)
        DeleteOwnPeakFile();
    CFile file(name, name == m_strOwnPeakFile ? CFile::Mode::Create : CFile::Mode::CreateNew);
    if (!file) {
        LOG_WARN(
            "CBlockManager::SavePeakFile: %s cannot be written or is not ours; the peaks stay in memory.",
            name.c_str());
        return kCannotOpen;
    }
    // Moved, not copied: an allocation that failed now would leave a file that nobody deletes.
    m_strOwnPeakFile = std::move(name);
    // The name is recorded before this write, so a file that was only partly written is deleted
    // later too.
    return file.Write(&fileTime, sizeof fileTime) && file.Write(peaks.data(), peaks.size_bytes())
               ? kOk
               : kShortWrite;
}

void CBlockManager::DeleteOwnPeakFile()
{
    if (m_strOwnPeakFile.empty())
        return;
    LOG_DEBUG("CBlockManager::DeleteFile:%s", m_strOwnPeakFile.c_str());
    DeleteFileA(m_strOwnPeakFile.c_str());
    m_strOwnPeakFile.clear();
}

long CBlockManager::LoadPeakFile(std::span<short> peaks, long& count) const
{
    LOG_TRACE("CBlockManager::LoadPeakFile() | ");
    CFile file(PeakFile(), CFile::Mode::ReadShared);
    if (!file)
        return kCannotOpen;

    const FILETIME written = GetLastWriteTime(m_strWavFile);
    FILETIME stored{};
    // Any difference in time counts as stale, whether the source is now newer or older than the
    // one noted.
    if (file.Read(&stored, sizeof stored) != sizeof stored || CompareFileTime(&stored, &written) != 0)
        return kStalePeakFile;
    // The time has been read in full, so the length is at least its 8 bytes and the difference
    // cannot be negative. A file of 408 bytes holds 200 values.
    if ((file.GetLength() - sizeof stored) / sizeof(short) > peaks.size())
        return kStalePeakFile;
    count = file.Read(peaks.data(), peaks.size_bytes()) / sizeof(short);
    return kOk;
}
