// CWaveOut's questions to its device: mixer, position, volume and the text of an error.
#include "device/WaveOut.h"

#include "audio/WavHeader.h"
#include "log/Log.h"

#include <algorithm>

namespace {

struct ErrorText {
    MMRESULT code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MMSYSERR_ERROR, "unspecified error"},
    {MMSYSERR_BADDEVICEID, "device ID out of range "},
    {MMSYSERR_NOTENABLED, "driver failed enable"},
    {MMSYSERR_ALLOCATED, "device already allocated "},
    {MMSYSERR_INVALHANDLE, "device handle is invalid"},
    {MMSYSERR_NODRIVER, "no device driver present "},
    {MMSYSERR_NOMEM, " memory allocation error "},
    {MMSYSERR_NOTSUPPORTED, " function isn't supported "},
    {MMSYSERR_BADERRNUM, "error value out of range"},
    {MMSYSERR_INVALFLAG, "invalid flag passed"},
    {MMSYSERR_INVALPARAM, "invalid parameter passed"},
    {MMSYSERR_HANDLEBUSY, " handle being used simultaneously on another thread (eg callback)"},
    {MMSYSERR_INVALIDALIAS, "specified alias not found"},
    {MMSYSERR_BADDB, " bad registry database"},
    {MMSYSERR_KEYNOTFOUND, " registry key not found "},
    {MMSYSERR_READERROR, " registry read error "},
    {MMSYSERR_WRITEERROR, " registry write error "},
    {MMSYSERR_DELETEERROR, " registry delete error "},
    {MMSYSERR_VALNOTFOUND, " registry value not found "},
    {MMSYSERR_NODRIVERCB, "driver does not call DriverCallback "},
    {WAVERR_BADFORMAT, "unsupported wave format"},
    {WAVERR_STILLPLAYING, "still something playing "},
    {WAVERR_UNPREPARED, " header not prepared "},
    {WAVERR_SYNC, " device is synchronous "},
};

} // namespace

UINT CWaveOut::GetWaveOutMixerId(DWORD rate, WORD bits, WORD channels)
{
    LOG_DEBUG("CWaveOut::GetWaveOutMixerId() | ");
    return ProbeMixerId(PcmFormat(rate, bits, channels));
}

BOOL CWaveOut::GetCurPos(DWORD* pBytes)
{
    LOG_DEBUG("CWaveOut::GetCurPos() | ");
    CAutoLock __lock(&m_oLock);
    if (!m_hWaveOut || !pBytes)
        return FALSE;

    *pBytes = 0;
    MMTIME time{};
    time.wType = TIME_BYTES;
    m_ErrCode = waveOutGetPosition(m_hWaveOut, &time, sizeof time);
    if (m_ErrCode != MMSYSERR_NOERROR) {
        LOG_ERROR("CWaveOut::GetCurPos() | waveOutGetPosition error");
        return FALSE;
    }
    if (time.wType != TIME_BYTES)
        return FALSE;
    *pBytes = time.u.cb;
    return TRUE;
}

void CWaveOut::SetVolume(int percent)
{
    LOG_DEBUG("CWaveOut::SetVolume() | ");
    CAutoLock __lock(&m_oLock);
    const int volume = std::clamp(percent, 0, 100) * 255 / 100 * 257;
    if (m_hWaveOut)
        m_ErrCode = waveOutSetVolume(m_hWaveOut, MAKELONG(volume, volume));
}

UINT CWaveOut::GetBufferLen() const
{
    LOG_DEBUG("CWaveOut::GetBufferLen() | ");
    return m_nEachBufLen;
}

long CWaveOut::GetCurPlayData() const
{
    LOG_DEBUG("CWaveOut::GetCurPlayData() | ");
    return 0;
}

BOOL CWaveOut::ReportErr(std::string& text)
{
    LOG_DEBUG("CWaveOut::ReportErr() | ");
    const MMRESULT code = m_ErrCode;
    const auto known = std::ranges::find(kErrorTexts, code, &ErrorText::code);
    if (known == std::end(kErrorTexts))
        return code == MMSYSERR_NOERROR;
    text = known->text;
    return TRUE;
}
