/*
 * Loads and closes the audio file, and converts between samples and bytes for the rest of the
 * class. A load reads the new file first, then closes the old one and starts a history with a
 * single block that covers the samples. From then on a history that is not empty is what marks a
 * file as loaded for closing and editing. Public methods take the lock and call each other while
 * they hold it, so the lock has to allow the same thread in again.
 */
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

CBlockManager::CBlockManager()
{
    LOG_TRACE("CBlockManager::CBlockManager() | ");
    const std::string folder = GetSystemTempFolder();
    SetTempFileNames(folder + "Medium_", folder + "ClipBoard_");
    // An insert appends at whatever length the medium file has, so the name starts out without a
    // file.
    DeleteFileA(m_strMediumFile.c_str());
}

CBlockManager::~CBlockManager()
{
    LOG_TRACE("CBlockManager::~CBlockManager() | ");
    if (m_nMode == 1)
        CloseWavFile();
    DeleteOwnPeakFile();
}

long CBlockManager::SetCurrCtrl(IStoreHost* control)
{
    LOG_TRACE("CBlockManager::SetCurrCtrl() | ");
    m_pCtrl = control;
    return kOk;
}

void CBlockManager::SetTempFileNames(const std::string& mediumFile, const std::string& clipBoardFile)
{
    CAutoLock __lock(&m_Lock);
    m_strMediumFile = mediumFile;
    m_strClipBoardFile = clipBoardFile;
}

long CBlockManager::LoadWavFile(const std::string& path, long type, const WAVEFORMATEX& format,
                                WavHeader* header)
{
    LOG_TRACE("CBlockManager::LoadWavFile() | ");
    CWaveFile source;
    WavHeader sourceHeader{};
    // Opened into a local object and outside the lock: a file that fails to load leaves the
    // present one untouched, and readers do not wait for it.
    const long result = source.InitializeFile(path, type, &sourceHeader);
    if (result != kOk) {
        LOG_INFO("CBlockManager::LoadWavFile: InitializeFile %s failed.\n", path.c_str());
        return result;
    }
    if (type != kWavFile)
        sourceHeader.SetFormat(format);
    else if (header)
        *header = sourceHeader;

    CAutoLock __lock(&m_Lock);
    // This has to come before the assignments below, since closing also resets the header, the
    // mode and the history.
    if (m_History.Size() > 0)
        CloseWavFile();
    m_strWavFile = path;
    m_nFileType = type;
    m_WavHeader = sourceHeader;
    // Half a sample at the file's end would put everything appended after it out of step.
    const long begin = GetDataOffset(kSourceFile);
    // Needs m_nFileType and m_WavHeader to be set already: the first decides where the samples
    // begin, the second how wide one is.
    AddBlockList({{kSourceFile, begin, begin + WholeSamples(source.GetTotalFileLength())}});
    m_WaveFile = std::move(source);
    m_nMode = 1;
    return kOk;
}

long CBlockManager::CloseWavFile()
{
    LOG_TRACE("CBlockManager::CloseWavFile() | ");
    LOG_DEBUG("CBlockManager::CloseWaveFile");
    DeleteOwnPeakFile();
    CAutoLock __lock(&m_Lock);
    if (m_History.Size() == 0)
        return kOk;
    m_History = {};

    // Fetched before the close, because a closed medium file makes this answer the name set for
    // the next one, which may differ.
    const std::string& medium = MediumFileInUse();
    m_Medium.Close();
    for (const char* path : {medium.c_str(), m_strClipBoardFile.c_str()}) {
        LOG_DEBUG("CBlockManager::DeleteFile:%s", path);
        DeleteFileA(path);
    }

    m_WavHeader = {};
    // Recorded data outlasts the file, and cannot be painted without its width.
    if (!m_vBuffers.empty())
        m_WavHeader.SetFormat(m_wfxRecord);
    m_WaveFile.CloseWavFile();
    m_nMode = 0;
    return kOk;
}

void CBlockManager::SetInitilizeMode(long mode)
{
    LOG_TRACE("CBlockManager::SetInitilizeMode() | ");
    CAutoLock __lock(&m_Lock);
    m_nMode = mode;
}

long CBlockManager::GetWavDataLength() const
{
    LOG_TRACE("CBlockManager::GetWavDataLength() | ");
    CAutoLock __lock(&m_Lock);
    return ToLength(m_History.Current().Length());
}

float CBlockManager::GetWavDataLengthInSeconds() const
{
    LOG_TRACE("CBlockManager::GetWavDataLengthInSeconds() | ");
    CAutoLock __lock(&m_Lock);
    if (m_nMode == 0 || m_WavHeader.sampleRate == 0)
        return 0;
    return static_cast<float>(static_cast<double>(GetWavDataLength()) / m_WavHeader.sampleRate);
}

long CBlockManager::GetSampleWidth() const
{
    LOG_TRACE("CBlockManager::GetSampleWidth() | ");
    CAutoLock __lock(&m_Lock);
    return m_WavHeader.bitsPerSample;
}

long CBlockManager::GetSampleRate() const
{
    LOG_TRACE("CBlockManager::GetSampleRate() | ");
    CAutoLock __lock(&m_Lock);
    return m_WavHeader.sampleRate;
}

long CBlockManager::GetNumberOfChannels() const
{
    LOG_TRACE("CBlockManager::GetNumberOfChannels() | ");
    CAutoLock __lock(&m_Lock);
    return m_WavHeader.channels;
}

long CBlockManager::ToBytes(std::int64_t samples) const
{
    // Multiplied in 64 bits before the division, then limited to a long: 3 samples of 16 bits are
    // 6 bytes. Without a format the result is 0.
    return saturate(samples * m_WavHeader.bitsPerSample / 8);
}

long CBlockManager::ToLength(long bytes) const
{
    const long bits = m_WavHeader.bitsPerSample;
    // Dividing first is what rounds to a multiple of 8: 100 bytes of 16 bits give 100 / 16 = 6, so
    // 48 samples and not 50.
    return bits ? saturate(std::int64_t{bytes / bits} * 8) : 0;
}

long CBlockManager::WholeSamples(long bytes) const
{
    // The lower bound of 1 avoids a division by zero while no format is set. At 16 bits, 7 bytes
    // become 6.
    return bytes - bytes % std::max(ToBytes(1), 1L);
}
