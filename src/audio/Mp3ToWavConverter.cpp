#include "audio/Mp3ToWavConverter.h"

#include "audio/mp3dec/AudioKind.h"
#include "util/Boundary.h"
#include "util/FileMgr.h"
#include "util/ResultCodes.h"
#include "util/WideText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kLargestData = std::numeric_limits<std::uint32_t>::max() - sizeof(WavHeader);

} // namespace

bool IsMpegFileName(std::string_view path)
{
    return mp3dec::is_mpeg(mp3dec::kind_from_extension(path));
}

CMp3ToWavConverter& GetMp3ToWavConverter()
{
    static CMp3ToWavConverter converter;
    return converter;
}

CMp3ToWavConverter::CMp3ToWavConverter()
{
    run_guarded("CMp3ToWavConverter::CMp3ToWavConverter()",
                [this] { m_pBuffer = std::make_unique_for_overwrite<char[]>(m_nBufferSize); });
}

int CMp3ToWavConverter::ConvertToWav(const wchar_t* szMp3Path, const wchar_t* szWavPath)
{
    if (!szMp3Path || !szWavPath)
        return kFailed;
    return result_or(kFailed, "CMp3ToWavConverter::ConvertToWav()", [&] {
        const char* szFailure = DecodeInto(szMp3Path, szWavPath);
        if (szFailure)
            LOG_ERROR("CMp3ToWavConverter::ConvertToWav() | %s: %s", wide_to_ansi(szMp3Path).c_str(),
                      szFailure);
        return szFailure ? kFailed : kOk;
    });
}

/// Null, or the reason for the failure.
const char* CMp3ToWavConverter::DecodeInto(const wchar_t* szMp3Path, const wchar_t* szWavPath)
{
    CAutoLock __lock(&m_Lock);
    const lw::file_mgr_basic<std::wstring> wav_file_mgr(szWavPath, L"wb", true);
    if (!wav_file_mgr.get())
        return "the WAV file cannot be created";
    if (!m_pBuffer)
        return "out of memory";

    m_pWavFile = wav_file_mgr.get();
    const scope_exit forget_file([this] { m_pWavFile = nullptr; });
    m_nBufferUsed = 0;
    m_nDataBytes = 0;
    m_bWriteFailed = false;
    if (!StartDecoder(szMp3Path, OnDecodeData, nullptr, this, 0))
        return "the decoder cannot be started";
    m_Decoder.wait();

    if (m_bWriteFailed)
        return "the WAV file cannot be written";
    if (m_Decoder.Result() != kOk)
        return "the file cannot be read as MPEG audio";
    return m_nDataBytes == 0 ? "nothing was decoded" : nullptr;
}

int CMp3ToWavConverter::ConvertAsync(const wchar_t* szMp3Path, LameDecodeCallback pfnCallback, void* pArg,
                                     void* pUser, int nSleepMs)
{
    CAutoLock __lock(&m_Lock);
    return result_or(kFailed, "CMp3ToWavConverter::ConvertAsync()", [&] {
        return StartDecoder(szMp3Path, pfnCallback, pArg, pUser, nSleepMs) ? kOk : kFailed;
    });
}

bool CMp3ToWavConverter::StartDecoder(const wchar_t* szMp3Path, LameDecodeCallback pfnCallback, void* pArg,
                                      void* pUser, int nSleepMs)
{
    m_Decoder.wait(); // for a decode that ConvertAsync() has left running
    m_Decoder.SetSleep(nSleepMs);
    m_Decoder.SetCallback(pfnCallback, pArg, pUser);
    m_Decoder.SetFile(szMp3Path);
    return m_Decoder.start() == 0;
}

int CMp3ToWavConverter::Stop()
{
    // Before the lock, which a conversion holds until it ends.
    m_Decoder.RequestStop();
    CAutoLock __lock(&m_Lock);
    m_Decoder.stop();
    return kOk;
}

int CMp3ToWavConverter::Unsupported(int, int)
{
    return kFailed;
}

int CMp3ToWavConverter::MakeWaveHeader(WavHeader& header, int nRate, int nBits, int nChannels,
                                       std::uint32_t nTotalSize)
{
    header = MakeWavHeader(PcmFormat(nRate, nBits, nChannels));
    if (nTotalSize != 0)
        header.SetDataSize(nTotalSize - sizeof(WavHeader));
    return kOk;
}

int CMp3ToWavConverter::OnDecodeData(void* pData, int n, void* pUser)
{
    auto& self = *static_cast<CMp3ToWavConverter*>(pUser);
    if (!self.m_pWavFile)
        return kOk;

    // Every sample comes in a call of its own, so this case takes no further call.
    if (n == sizeof(short) && self.m_nBufferUsed + n <= self.m_nBufferSize) {
        std::memcpy(self.m_pBuffer.get() + self.m_nBufferUsed, pData, sizeof(short));
        self.m_nBufferUsed += n;
    } else {
        self.OnMessage(pData, n);
    }
    return kOk;
}

void CMp3ToWavConverter::OnMessage(const void* pData, int n)
{
    if (n > 0) {
        Append(static_cast<const char*>(pData), n);
    } else if (n == kDecodeFormat) {
        const auto& format = *static_cast<const LameFormatBlock*>(pData);
        MakeWaveHeader(m_WavHeader, format.sampleRate, format.bitsPerSample, 1, 0);
        WriteHeader();
    } else if (n == kDecodeEnd || n == kDecodeAborted) {
        WriteBuffer();
        m_WavHeader.SetDataSize(m_nDataBytes);
        if (m_nDataBytes > 0)
            WriteHeader();
        m_pWavFile = nullptr;
    }
}

void CMp3ToWavConverter::Append(const char* pBytes, int nBytes)
{
    while (nBytes > 0) {
        if (m_nBufferUsed == m_nBufferSize)
            WriteBuffer();
        const int nStep = std::min(nBytes, m_nBufferSize - m_nBufferUsed);
        std::memcpy(m_pBuffer.get() + m_nBufferUsed, pBytes, nStep);
        m_nBufferUsed += nStep;
        pBytes += nStep;
        nBytes -= nStep;
    }
}

void CMp3ToWavConverter::WriteBuffer()
{
    const std::size_t nBytes = std::exchange(m_nBufferUsed, 0);
    if (m_pWavFile && nBytes <= kLargestData - m_nDataBytes &&
        std::fwrite(m_pBuffer.get(), 1, nBytes, m_pWavFile) == nBytes)
        m_nDataBytes += nBytes;
    else
        FailWriting();
}

void CMp3ToWavConverter::WriteHeader()
{
    if (!m_pWavFile || std::fflush(m_pWavFile) != 0 || std::fseek(m_pWavFile, 0, SEEK_SET) != 0 ||
        std::fwrite(&m_WavHeader, sizeof m_WavHeader, 1, m_pWavFile) != 1 || std::fflush(m_pWavFile) != 0)
        FailWriting();
}

void CMp3ToWavConverter::FailWriting()
{
    m_bWriteFailed = true;
    m_pWavFile = nullptr;
    m_Decoder.RequestStop();
}
