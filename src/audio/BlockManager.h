// The store: the loaded audio as blocks of two files with its edits and peaks, and the recorded buffers.
#pragma once

#include "audio/BlockHistory.h"
#include "audio/Peaks.h"
#include "audio/StoreHost.h"
#include "audio/WaveFile.h"
#include "util/Lock.h"

#include <cstdint>
#include <functional>
#include <span>

/// Any thread may read while the control's thread loads, edits, records or closes. Positions and counts are
/// in samples unless their names say bytes. An edit that fails or throws changes nothing.
class CBlockManager {
public:
    using Bytes = std::vector<std::uint8_t>;

    CBlockManager();
    virtual ~CBlockManager();

    long SetCurrCtrl(IStoreHost* control);
    /// A medium file that is in use stays so until CloseWavFile.
    void SetTempFileNames(const std::string& mediumFile, const std::string& clipBoardFile);

    // ---- The loaded file

    /// Takes the place of a loaded file. `format` describes a kHeaderlessFile; `header`, which may be null,
    /// receives that of a kWavFile. The results are those of CWaveFile::InitializeFile.
    long LoadWavFile(const std::string& path, long type, const WAVEFORMATEX& format, WavHeader* header);
    /// Also deletes the medium and clipboard files.
    long CloseWavFile();
    void SetInitilizeMode(long mode);

    /// Rounded down to a multiple of 8. The samples beyond it are read and edited like any others.
    long GetWavDataLength() const;
    float GetWavDataLengthInSeconds() const;
    /// The format is that of the loaded file, else that of the recorded data.
    long GetSampleWidth() const;
    long GetSampleRate() const;
    long GetNumberOfChannels() const;

    /// Copies what there is of the range and leaves the rest of `buffer` alone: kOk, kFailed when a file
    /// cannot be read, kOutOfRange for a negative position.
    long GetWavData(void* buffer, long position, long count) const;
    /// The same without a log line, for callers that read often: the bytes copied, or kFailed.
    long ReadWavBytes(void* buffer, long offset, long bytes) const;
    /// Reads on from `offset` bytes into block `cursor`, both 0 at first, and moves them: the samples read,
    /// rounded like a length, or kFailed.
    long ReadBuffer(std::size_t& cursor, long& offset, long count, void* buffer) const;
    /// The number of bytes read, from `offset` bytes into `block`.
    long ReadBlockData(const CBlockPos& block, long offset, long bytes, void* buffer) const;
    /// The byte at which the samples of kSourceFile or kMediumFile begin.
    long GetDataOffset(long nFile) const;
    /// Opens the block's file anew and places it at the block: kOk or kCannotOpen.
    long GetDataStartPos(const CBlockPos& block, CFile& stream) const;

    // ---- Edits. Positions are clamped into the audio; without a loaded file the result is kNoData.

    long DeleteWavData(long position, long count);
    /// Inserts the whole samples among `bytes`: kOk, kCannotOpen, kShortWrite, or kOutOfMemory when the
    /// audio or the medium file would pass kMaxDataBytes.
    long InsertWavData(long position, long bytes, const void* data);
    /// Inserts the clipboard file, with the results of InsertWavData.
    long PasteFromClipBoard(long position);
    /// Appends the clipboard file to the medium file and tells where, in 2-byte units.
    long WriteClipToMediumFile(long& begin, long& end);
    /// Moves the range to the clipboard file.
    long CutWavData(long position, long count);
    long Undo();

    long AddBlockList(CBlockList list);
    /// The list of `n` edits ago.
    std::optional<CBlockList> GetFilePosList(long n) const;

    /// Writes the audio and its peak file, asking the user before it replaces a file. An empty name means
    /// the source file.
    long SaveWavFile(const std::string& name, std::span<const short> peaks);

    // ---- Peaks. Those of 8-bit audio are of its samples widened to 16 bits.

    /// `peaks` holds PeakValueCount(GetWavDataLength()) values or more: kOk, kBufferTooSmall or kFailed.
    long RebuildPeakFile(std::span<short> peaks, long& count) const;
    /// Adds the peaks of one block at index `count`, which it advances.
    long BuildBlockPeak(const CBlockPos& block, std::span<short> peaks, long& count) const;
    /// kOk, kCannotOpen or kShortWrite. `fileTime` is the source file's GetLastWriteTime. A file of that name
    /// that this store did not write is left as it is (kCannotOpen): it may be the user's. The one it wrote
    /// is deleted when the source closes or moves on.
    long SavePeakFile(std::span<const short> peaks, const FILETIME& fileTime);
    /// kOk, kCannotOpen, or kStalePeakFile, which a file too long for `peaks` is too.
    long LoadPeakFile(std::span<short> peaks, long& count) const;

    // ---- Recorded buffers. Their lengths count 2-byte units, whatever the sample width.

    /// kOk, kBadArgument for an empty buffer, or kOutOfMemory.
    long AddBufferToVector(Bytes buffer);
    /// Always 1.
    long FreeVector();
    void SetRecordDataFormat(const WAVEFORMATEX& format);
    WAVEFORMATEX GetRecordDataFormat() const;
    long GetRecSampleRate() const;

    long GetBuffNums() const;
    /// The length that the first buffer was stored with; while none is held the control's block length, or
    /// 0 without a control.
    long GetRecordBlockBytes() const;
    long GetBufferDataLength() const;
    float GetBuffDataLengthInSeconds() const;

    /// All buffers, the last `n`, or those that exist of a range: back to back, as far as the target goes.
    long GetBuffData(std::span<short> samples) const;
    long GetBuffData(std::span<short> samples, long n) const;
    long GetBuffData(std::span<std::uint8_t> buffer, long first, long count) const;
    /// Any range of the recorded data, without a log line: the bytes copied.
    long ReadRecordBytes(void* buffer, long offset, long bytes) const;

private:
    struct RecordBuffer {
        Bytes bytes;
        long end; // the offset just past it in the recorded data
    };
    /// Fills a buffer from a byte offset of some audio; false when it cannot.
    using Reader = std::function<bool(void* buffer, long offset, long bytes)>;

    // These expect the lock to be held.
    long ToBytes(std::int64_t samples) const;
    long ToLength(long bytes) const;
    long WholeSamples(long bytes) const;
    std::pair<long, long> ByteRange(long position, long count) const; // clamped into the audio
    const CFile& FileOf(const CBlockPos& block) const;
    const std::string& MediumFileInUse() const { return m_Medium ? m_strOpenMediumFile : m_strMediumFile; }
    long InsertBlock(long position, const CBlockPos& block);
    long AppendToMedium(long bytes, const std::function<long(long)>& write, CBlockPos& block);
    long AppendClipBoard(CBlockPos& block);
    long WriteAudio(CFile& target, long begin, long end) const;
    long RecordOffset(std::int64_t index) const;

    long AppendPeaks(const Reader& read, long samples, std::span<short> peaks, long& count) const;
    std::string PeakFile() const { return PeakFileNameOf(m_strWavFile); }
    void DeleteOwnPeakFile();
    long WriteCopy(const std::string& path) const;

    CLock m_Lock; // guards all below but m_pCtrl, m_strWavFile and m_strOwnPeakFile, which only the control's
                  // thread uses
    IStoreHost* m_pCtrl = nullptr;
    long m_nMode = 0; // 1 while a file is loaded
    CBlockHistory m_History;
    WavHeader m_WavHeader{};

    CWaveFile m_WaveFile;
    std::string m_strWavFile;
    std::string m_strOwnPeakFile; // the peak file that this store wrote, if any
    long m_nFileType = kWavFile;

    CFile m_Medium; // open from the first insert until the close
    std::string m_strOpenMediumFile;
    std::string m_strMediumFile;
    std::string m_strClipBoardFile;

    WAVEFORMATEX m_wfxRecord{};
    std::vector<RecordBuffer> m_vBuffers;
};
