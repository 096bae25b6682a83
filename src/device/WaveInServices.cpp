// CWaveIn's operations beside the recording itself.
#include "device/WaveIn.h"

#include "audio/WavHeader.h"
#include "log/Log.h"
#include "util/File.h"

#include <cstddef>

UINT CWaveIn::GetWaveInMixerId(DWORD rate, WORD bits, WORD channels)
{
    LOG_DEBUG("CWaveIn::GetWaveInMixerId() | ");
    const auto format = DeviceFormat(PcmFormat(rate, bits, channels));
    HWAVEIN device = nullptr;
    MMRESULT result =
        format ? waveInOpen(&device, WAVE_MAPPER, &*format, 0, 0, CALLBACK_NULL) : WAVERR_BADFORMAT;
    if (result != MMSYSERR_NOERROR) {
        char text[MAXERRORLENGTH] = "";
        waveInGetErrorTextA(result, text, sizeof text);
        LOG_ERROR("CWaveIn::GetWaveInMixerId() | waveInOpen Error:%s", text);
        return kNoMixer;
    }

    const unique_handle<HWAVEIN, waveInClose> owner(device);
    const UINT mixerId = MixerIdOf(device, WAVE_MAPPER, result);
    if (result != MMSYSERR_NOERROR)
        LOG_ERROR("CWaveIn::GetWaveInMixerId() | mixerGetID Error");
    return mixerId;
}

HWAVEIN CWaveIn::GetWaveInHandle() const
{
    LOG_DEBUG("CWaveIn::GetWaveInHandle() | ");
    return m_hWaveIn;
}

void CWaveIn::StopAll()
{
    LOG_DEBUG("CWaveIn::StopAll() | ");
    StopRecording();
    StopPlaying();
}

BOOL CWaveIn::StopPlaying()
{
    LOG_DEBUG("CWaveIn::StopPlaying() | ");
    return sndPlaySoundA(nullptr, SND_ASYNC);
}

BOOL CWaveIn::Play(const char* buff)
{
    LOG_DEBUG("CWaveIn::Play(buff:0X%x) | ", log_address(buff));
    return TRUE;
}

CWaveIn* CWaveIn::GetInstance()
{
    LOG_DEBUG("CWaveIn::GetInstance() | ");
    if (!m_pInstance)
        m_pInstance = std::make_unique<CWaveIn>();
    return m_pInstance.get();
}

void CWaveIn::DeleteInstance()
{
    LOG_DEBUG("CWaveIn::DeleteInstance() | ");
    m_pInstance.reset();
}

BOOL CWaveIn::WriteWaveFileHeader(const char* pszFilename, const WAVEFORMATEX* pWFX, DWORD dwBufferSize,
                                  BOOL bCover)
{
    LOG_DEBUG("CWaveIn::WriteWaveFileHeader(pszFilename:%s, pWFX:0X%x,dwBufferSize:%ld, bCover:%d ) | ",
              pszFilename ? pszFilename : "", log_address(pWFX), dwBufferSize, bCover);
    if (!pszFilename || !pWFX ||
        (bCover != TRUE && GetFileAttributesA(pszFilename) == INVALID_FILE_ATTRIBUTES))
        return FALSE;

    // The canonical header, with the whole of the caller's format in place of its 16 bytes.
    constexpr std::size_t kFormatAt = offsetof(WavHeader, formatTag);
    constexpr std::size_t kDataTagAt = offsetof(WavHeader, dataTag);
    WavHeader header = MakeWavHeader(*pWFX);
    header.SetDataSize(dwBufferSize);
    header.formatSize = sizeof(WAVEFORMATEX) + pWFX->cbSize;
    header.riffSize += header.formatSize - (kDataTagAt - kFormatAt);

    const auto* bytes = reinterpret_cast<const char*>(&header);
    CFile file(pszFilename, bCover == TRUE ? CFile::Mode::Create : CFile::Mode::Update);
    return file && file.Write(bytes, kFormatAt) && file.Write(pWFX, header.formatSize) &&
           file.Write(bytes + kDataTagAt, sizeof header - kDataTagAt);
}
