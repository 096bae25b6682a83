/*
 * Opens a source audio file for reading, keeps it open, and answers questions about its samples
 * from values taken at that moment. InitializeFile opens the file and hands over to ReadLayout,
 * which fills the header and the data length that the getters later report without touching the
 * file. CloseWavFile clears that state again. PeakFileNameOf stands apart and works on names
 * alone.
 */
#include "audio/WaveFile.h"

#include "log/Log.h"
#include "util/ResultCodes.h"

#include <cstring>

namespace {

std::string LastErrorText()
{
    char text[1024] = "";
    // The width mask keeps the system's own line breaks out of the text, so that it fits on one
    // log line. If the call fails, the text stays empty.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                   nullptr, GetLastError(), 0, text, sizeof text, nullptr);
    return text;
}

} // namespace

std::string PeakFileNameOf(const std::string& source)
{
    const char* begin = source.c_str();
    const char* cut = begin + source.size();
    // CharPrevA steps back by whole characters, so a double-byte character is not cut in half.
    // "C:\song.wav" becomes "C:\song.pkf", while "C:\ab" stops at the backslash and becomes
    // "C:\pkf".
    for (int i = 0; i < 3 && cut != begin; ++i) {
        const char* previous = CharPrevA(begin, cut);
        if (std::strchr("\\/:", *previous))
            break;
        cut = previous;
    }
    // Peak files are overwritten and deleted, which must not happen to audio that is named like one.
    if (_stricmp(cut, "pkf") == 0)
        return source + ".pkf";
    return std::string(begin, cut) + "pkf";
}

CWaveFile::CWaveFile()
{
    LOG_DEBUG("CWaveFile::CWaveFile() | ");
}

CWaveFile::~CWaveFile()
{
    LOG_DEBUG("CWaveFile::~CWaveFile() | ");
}

long CWaveFile::InitializeFile(const std::string& name, long type, WavHeader* header)
{
    LOG_DEBUG("CWaveFile::InitializeFile() | ");
    m_strFileName = name;
    m_bOpen = false;
    if (!m_File.Open(name, CFile::Mode::Read)) {
        const std::string reason = LastErrorText();
        LOG_ERROR("CWaveFile::InitializeFile: open file %s failed,because:%s.", name.c_str(), reason.c_str());
        return kCannotOpen;
    }

    const long result = ReadLayout(type);
    // The header is handed out before the result is judged, so a caller also gets it with
    // kNotMono.
    if (header && type == kWavFile)
        *header = m_WavHeader;
    m_bOpen = result == kOk;
    if (!m_bOpen)
        m_File.Close();
    return result;
}

long CWaveFile::ReadLayout(long type)
{
    m_WavHeader = {};
    m_lDataLength = 0;
    const std::size_t headerBytes = type == kWavFile ? sizeof m_WavHeader : 0;
    const std::int64_t length = m_File.GetLength();
    // The length is tested first, so that the cast to long below cannot overflow. A headerless
    // file reads 0 bytes and keeps a zeroed header, whose 0 channels pass the mono test.
    if (length > INT32_MAX || m_File.Read(&m_WavHeader, headerBytes) != headerBytes) {
        LOG_ERROR("CWaveFile::InitializeFile: file %s is too short or too long.", m_strFileName.c_str());
        return kFailed;
    }
    m_lDataLength = static_cast<long>(length - headerBytes);
    return m_WavHeader.channels > 1 ? kNotMono : kOk;
}

long CWaveFile::CloseWavFile()
{
    LOG_DEBUG("CWaveFile::CloseWavFile() | ");
    m_strFileName.clear();
    m_WavHeader = {};
    m_lDataLength = 0;
    m_bOpen = false;
    m_File.Close();
    return kOk;
}

long CWaveFile::GetTotalFileLength() const
{
    LOG_DEBUG("CWaveFile::GetTotalFileLength() | ");
    return m_lDataLength;
}

float CWaveFile::GetFileLengthInSeconds() const
{
    LOG_DEBUG("CWaveFile::GetFileLengthInSeconds() | ");
    // Each sample takes two bytes: 32000 bytes at 8000 Hz last 2 seconds. The rate of a headerless
    // file is 0, which must not become a divisor.
    return m_WavHeader.sampleRate ? static_cast<float>(m_lDataLength / 2.0 / m_WavHeader.sampleRate) : 0;
}

long CWaveFile::GetNumberOfChannels() const
{
    LOG_DEBUG("CWaveFile::GetNumberOfChannels() | ");
    return m_WavHeader.channels;
}

long CWaveFile::GetSampleRate() const
{
    LOG_DEBUG("CWaveFile::GetSampleRate() | ");
    return m_WavHeader.sampleRate;
}

long CWaveFile::GetBits() const
{
    LOG_DEBUG("CWaveFile::GetBits() | ");
    return m_WavHeader.bitsPerSample;
}

long CWaveFile::IsThereACurrentPeakFile() const
{
    LOG_DEBUG("CWaveFile::IsThereACurrentPeakFile() | ");
    return 0;
}
