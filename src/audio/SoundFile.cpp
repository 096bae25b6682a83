/*
 * Reads or writes one WAV file through an mmio handle. Opening descends to the data chunk and
 * takes over the format on the way; creating writes the chunk heads and leaves the data chunk
 * open. Read and Write then continue from the current file position, and Close ends the open
 * chunks. Both ways of opening go through Settle, which keeps the mode and the handle in step.
 */
#include "audio/SoundFile.h"

#include "log/Log.h"
#include "util/Saturate.h"

#include <cstring>
#include <vector>

namespace {

constexpr FOURCC kWaveForm = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormatChunk = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kDataChunk = mmioFOURCC('d', 'a', 't', 'a');

} // namespace

CSoundFile::CSoundFile(const std::string& FileName, const WAVEFORMATEX* format) : m_FileName(FileName)
{
    LOG_DEBUG("CSoundFile::CSoundFile(FileName:%s, format:0X%x) | ", FileName.c_str(), log_address(format));
    if (format) {
        // Has to be set first, as CreateWaveFile writes m_Format into the file.
        m_Format = *format;
        CreateWaveFile();
    } else {
        OpenWaveFile();
    }
}

CSoundFile::~CSoundFile()
{
    // Releasing the handle alone would close the file without completing the chunk sizes.
    Close();
}

bool CSoundFile::CreateWaveFile()
{
    if (m_hFile)
        return false;
    return Settle(Open(MMIO_CREATE | MMIO_WRITE | MMIO_EXCLUSIVE | MMIO_ALLOCBUF) && WriteChunkHeads(),
                  Mode::Write);
}

bool CSoundFile::OpenWaveFile()
{
    if (m_hFile)
        return false;
    const char* error = Open(MMIO_READ) ? DescendToData() : "Error opening file";
    if (error)
        LOG_ERROR("CSoundFile::OpenWaveFile() | %s", error);
    return Settle(!error, Mode::Read);
}

bool CSoundFile::Open(DWORD flags)
{
    // Without a named procedure, a '+' in the path would be taken to select one.
    MMIOINFO info{};
    info.fccIOProc = FOURCC_DOS;
    m_hFile.reset(mmioOpenA(m_FileName.data(), &info, flags));
    return static_cast<bool>(m_hFile);
}

bool CSoundFile::Settle(bool opened, Mode mode)
{
    // A failed attempt leaves no handle behind, so that another one may follow on the same object.
    m_Mode = opened ? mode : Mode::Failed;
    if (!opened)
        m_hFile.reset();
    return opened;
}

bool CSoundFile::WriteChunkHeads()
{
    const HMMIO file = m_hFile.get();
    // Room for the extra bytes that cbSize announces. They are not part of m_Format, so they stay
    // zero: a cbSize of 32 makes 50 bytes, the last 32 of them 0.
    std::vector<char> format(sizeof m_Format + m_Format.cbSize);
    std::memcpy(format.data(), &m_Format, sizeof m_Format);

    m_MMCKInfoParent = {FOURCC_RIFF, 0, kWaveForm, 0, 0};
    m_MMCKInfoChild = {kFormatChunk, format.size(), 0, 0, 0};
    if (mmioCreateChunk(file, &m_MMCKInfoParent, MMIO_CREATERIFF) ||
        mmioCreateChunk(file, &m_MMCKInfoChild, 0) ||
        mmioWrite(file, format.data(), format.size()) != std::ssize(format) ||
        mmioAscend(file, &m_MMCKInfoChild, 0))
        return false;
    // This chunk stays open while samples are written. Both chunk records are members because
    // Close needs them to find the size fields again.
    m_MMCKInfoChild = {kDataChunk, 0, 0, 0, 0};
    return mmioCreateChunk(file, &m_MMCKInfoChild, 0) == MMSYSERR_NOERROR;
}

const char* CSoundFile::DescendToData()
{
    const HMMIO file = m_hFile.get();
    m_MMCKInfoParent.fccType = kWaveForm;
    if (mmioDescend(file, &m_MMCKInfoParent, nullptr, MMIO_FINDRIFF))
        return "Error descending into file";
    m_MMCKInfoChild.ckid = kFormatChunk;
    if (mmioDescend(file, &m_MMCKInfoChild, &m_MMCKInfoParent, MMIO_FINDCHUNK))
        return "Error descending in wave file";

    m_Format = {};
    // A plain PCM chunk of 16 bytes ends before cbSize, which then keeps the 0 set above. Anything
    // beyond the structure is skipped by the ascend.
    const long formatBytes = std::min<DWORD>(m_MMCKInfoChild.cksize, sizeof m_Format);
    if (mmioRead(file, reinterpret_cast<char*>(&m_Format), formatBytes) != formatBytes)
        return "Error reading PCM wave format record";
    // The search for the data goes forward from here, so the file must be positioned behind the
    // format chunk.
    if (mmioAscend(file, &m_MMCKInfoChild, 0))
        return "Error ascending in File";

    m_MMCKInfoChild.ckid = kDataChunk;
    if (mmioDescend(file, &m_MMCKInfoChild, &m_MMCKInfoParent, MMIO_FINDCHUNK))
        return "error reading data chunk";
    // Counted down by Read, so that chunks behind the data are not taken for sound.
    m_UnreadBytes = m_MMCKInfoChild.cksize;
    return nullptr;
}

bool CSoundFile::Read(CBuffer* buffer)
{
    if (!buffer || !m_hFile || m_Mode != Mode::Read)
        return false;
    // With 1000 bytes left, a buffer of 4096 is asked to take 1000.
    const long wanted = saturate(std::min<DWORD>(buffer->Size(), m_UnreadBytes));
    // mmioRead answers -1 on an error, which counts as 0 bytes here and so looks like the data's
    // end to the caller.
    const long bytes = std::max(mmioRead(m_hFile.get(), buffer->Data(), wanted), 0L);
    m_UnreadBytes -= bytes;
    // This size is also the limit of the next Read, so a caller that reuses the buffer after a
    // short read has to restore it.
    buffer->SetSize(bytes);
    return bytes > 0;
}

bool CSoundFile::Write(const CBuffer* buffer)
{
    return buffer && Write(buffer->Data(), buffer->Size());
}

bool CSoundFile::Write(const void* data, long length)
{
    return m_hFile && m_Mode == Mode::Write && length >= 0 &&
           mmioWrite(m_hFile.get(), static_cast<const char*>(data), length) == length;
}

void CSoundFile::Close()
{
    if (m_hFile && m_Mode == Mode::Write) {
        // The inner chunk goes first, because the size of the RIFF chunk includes it.
        if (const int error = mmioAscend(m_hFile.get(), &m_MMCKInfoChild, 0))
            LOG_ERROR("CSoundFile::Close() | mmioAscend(m_hFile, &m_MMCKInfoChild, 0) Error :%d", error);
        if (const int error = mmioAscend(m_hFile.get(), &m_MMCKInfoParent, 0))
            LOG_ERROR("CSoundFile::Close() | mmioAscend(m_hFile, &m_MMCKInfoParent, 0) Error :%d", error);
    }
    // The mode is kept, so IsOK() still answers true after closing; Read and Write test the handle
    // as well.
    m_hFile.reset();
}

void CSoundFile::CloseFile(HMMIO file)
{
    if (const int error = mmioClose(file, 0))
        LOG_ERROR("CSoundFile::Close() | mmioClose Error :%d", error);
}
