#include "device/WavePlayer.h"

#include "util/AudioLevel.h"
#include "util/Boundary.h"
#include "util/Handle.h"

#include <algorithm>

// Only CWaveOut writes to the log, so the lines carry its name.
#define PLAYER_LOG(log, ...)                                                                                 \
    do {                                                                                                     \
        if (m_bLogs)                                                                                         \
            log(__VA_ARGS__);                                                                                \
    } while (false)

namespace {

constexpr DWORD kTailMs = 80;

} // namespace

BOOL CWavePlayer::Pause()
{
    PLAYER_LOG(LOG_DEBUG, "CWaveOut::Pause() | ");
    CAutoLock __lock(&m_oLock);
    if (!m_hWaveOut || m_nState == State::Stopped)
        return TRUE;

    const bool resume = m_nState == State::Paused;
    m_ErrCode = resume ? waveOutRestart(m_hWaveOut) : waveOutPause(m_hWaveOut);
    if (m_ErrCode != MMSYSERR_NOERROR) {
        PLAYER_LOG(LOG_ERROR, "CWaveOut::Pause() | %s is failure.",
                   resume ? "waveOutRestart" : "waveOutPause");
        return FALSE;
    }
    m_nState = resume ? State::Playing : State::Paused;
    if (resume)
        Resumed();
    return TRUE;
}

BOOL CWavePlayer::IsPlay() const
{
    PLAYER_LOG(LOG_TRACE, "CWaveOut::IsPlay() | ");
    return m_nState == State::Playing;
}

BOOL CWavePlayer::IsPause() const
{
    PLAYER_LOG(LOG_TRACE, "CWaveOut::IsPause() | ");
    return m_nState == State::Paused;
}

BOOL CWavePlayer::IsStop() const
{
    PLAYER_LOG(LOG_TRACE, "CWaveOut::IsStop() | ");
    return m_nState == State::Stopped;
}

BOOL CWavePlayer::SetLayout(const WAVEFORMATEX* pfmt, int bufnum, UINT EachBufLen)
{
    const auto format = pfmt ? DeviceFormat(*pfmt) : std::nullopt;
    if (!format || bufnum < 1 || bufnum > kMaxBlocks || EachBufLen < format->nBlockAlign ||
        EachBufLen > kMaxBlockBytes) {
        m_ErrCode = format ? MMSYSERR_INVALPARAM : WAVERR_BADFORMAT;
        return FALSE;
    }
    m_WaveFormat = *format;
    m_nEachBufLen = EachBufLen - EachBufLen % format->nBlockAlign;
    return TRUE;
}

BOOL CWavePlayer::OpenDevice(UINT deviceId, Notify notify, int bufnum)
{
    sndPlaySoundA(nullptr, 0);
    HWAVEOUT device = nullptr;
    m_ErrCode = waveOutOpen(&device, deviceId, &m_WaveFormat, notify.target, 0, notify.kind);
    if (m_ErrCode != MMSYSERR_NOERROR) {
        PLAYER_LOG(LOG_ERROR, "CWaveOut::waveOpenDevice() | waveOutOpen Failed");
        return FALSE;
    }
    m_hWaveOut = device;
    return PrepareBlocks(bufnum);
}

BOOL CWavePlayer::PrepareBlocks(int bufnum)
{
    try {
        while (std::ssize(m_pWaveHdr) < bufnum)
            m_pWaveHdr.push_back(std::make_unique<WaveBlock>(m_nEachBufLen));
        const DWORD tailFrames = m_WaveFormat.nSamplesPerSec * kTailMs / 1000;
        m_pWaveHdr.push_back(std::make_unique<WaveBlock>(tailFrames * m_WaveFormat.nBlockAlign));
        std::ranges::fill(m_pWaveHdr.back()->data, Silence());
    } catch (const std::bad_alloc&) {
        PLAYER_LOG(LOG_ERROR, "CWaveOut::waveOpenDevice() | allocate new memory failed!\n");
        return FALSE;
    }
    for (const auto& block : m_pWaveHdr) {
        m_ErrCode = waveOutPrepareHeader(m_hWaveOut, &block->header, sizeof(WAVEHDR));
        if (m_ErrCode != MMSYSERR_NOERROR) {
            PLAYER_LOG(LOG_ERROR, "CWaveOut::waveOpenDevice() | waveOutPrepareHeader Failed");
            return FALSE;
        }
    }
    m_nBuffersPrepared = bufnum;
    return TRUE;
}

BOOL CWavePlayer::waveStop()
{
    PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveStop() | ");
    m_nState = State::Stopped;
    if (!m_hWaveOut)
        return TRUE;

    PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveStop() | waveOutReset start");
    const MMRESULT result = waveOutReset(m_hWaveOut);
    // A device that has been unplugged refuses every reset; keeping it would leave the player useless.
    waveCloseDevice();
    if (result == MMSYSERR_NOERROR)
        return TRUE;
    m_ErrCode = result;
    PLAYER_LOG(LOG_ERROR, "CWaveOut::waveStop() | waveOutReset failure m_ErrCode:%d", result);
    return FALSE;
}

BOOL CWavePlayer::waveCloseDevice()
{
    PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveCloseDevice() | ");
    if (!m_hWaveOut)
        return TRUE;

    WaitForDrain(
        [this] {
            while (TakePlayedBlock()) {
            }
            return IsPlayedOut();
        },
        [this](DWORD timeoutMs) {
            PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveCloseDevice() | m_nBuffersOut:%d", m_nBuffersOut);
            WaitForNotice(timeoutMs);
        });

    CAutoLock __lock(&m_oLock);
    PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveCloseDevice() | m_oLock Lock success");
    ReleaseBlocks();
    PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveCloseDevice() | waveOutClose Starting...");
    if (const MMRESULT result = waveOutClose(m_hWaveOut.exchange(nullptr))) {
        m_ErrCode = result;
        PLAYER_LOG(LOG_ERROR, "CWaveOut::waveCloseDevice() | waveOutClose failed, error code %d.", result);
    }
    m_nState = State::Stopped;
    return TRUE;
}

void CWavePlayer::ReleaseBlocks()
{
    for (; !m_pWaveHdr.empty(); m_pWaveHdr.pop_back()) {
        auto& block = m_pWaveHdr.back();
        const MMRESULT result = waveOutUnprepareHeader(m_hWaveOut, &block->header, sizeof(WAVEHDR));
        if (result == WAVERR_STILLPLAYING) {
            PLAYER_LOG(LOG_DEBUG, "CWaveOut::waveCloseDevice() | waveOutUnprepareHeader stillplaying id:%d",
                       m_pWaveHdr.size() - 1);
            Abandon(block);
        } else if (result != MMSYSERR_NOERROR) {
            PLAYER_LOG(LOG_ERROR, "CWaveOut::waveCloseDevice() | waveOutUnprepareHeader failed. m_ErrCode:%d",
                       result);
        }
    }
    m_Tail = Tail::Needless;
    m_nBuffersPrepared = 0;
    m_nNextBuffer = 0;
    m_nBuffersOut = 0;
}

UINT CWavePlayer::ProbeMixerId(const WAVEFORMATEX& format)
{
    HWAVEOUT device = nullptr;
    MMRESULT result = WAVERR_BADFORMAT;
    if (DeviceFormat(format))
        result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        PLAYER_LOG(LOG_ERROR, "CWaveOut::GetWaveOutMixerId() | waveOutOpen Error:%d", result);
        return kNoMixer;
    }

    const unique_handle<HWAVEOUT, waveOutClose> owner(device);
    const UINT mixerId = MixerIdOf(device, WAVE_MAPPER, result);
    if (result != MMSYSERR_NOERROR)
        PLAYER_LOG(LOG_ERROR, "CWaveOut::GetWaveOutMixerId() | mixerGetID Error:%d", result);
    return mixerId;
}

BOOL CWavePlayer::WriteBlock(DWORD bytes)
{
    WAVEHDR& header = m_pWaveHdr[m_nNextBuffer]->header;
    header.dwBufferLength = bytes;
    header.dwFlags &= ~WHDR_DONE;
    if (const MMRESULT result = waveOutWrite(m_hWaveOut, &header, sizeof(WAVEHDR))) {
        m_ErrCode = result;
        return FALSE;
    }
    ++m_nBuffersOut;
    m_nNextBuffer = (m_nNextBuffer + 1) % m_nBuffersPrepared;
    m_Tail = Tail::Owed;
    return TRUE;
}

void CWavePlayer::WriteTail()
{
    if (m_Tail != Tail::Owed)
        return;
    const MMRESULT result = waveOutWrite(m_hWaveOut, &m_pWaveHdr.back()->header, sizeof(WAVEHDR));
    m_Tail = result == MMSYSERR_NOERROR ? Tail::Written : Tail::Needless;
}

bool CWavePlayer::IsPlayedOut() const
{
    return m_nBuffersOut == 0 && (m_Tail != Tail::Written || m_pWaveHdr.back()->IsDone());
}

char CWavePlayer::Silence() const
{
    return m_WaveFormat.wBitsPerSample == 8 ? '\x80' : 0;
}

std::optional<int> CWavePlayer::TakePlayedBlock()
{
    if (m_nBuffersOut == 0)
        return std::nullopt;
    const int oldest = (m_nNextBuffer + m_nBuffersPrepared - m_nBuffersOut) % m_nBuffersPrepared;
    if (!m_pWaveHdr[oldest]->IsDone())
        return std::nullopt;
    --m_nBuffersOut;
    return oldest;
}

void CWavePlayer::ReportLevel(std::span<char> block) const
{
    run_guarded("CWavePlayer::ReportLevel()", [&] {
        if (m_pCtrl)
            m_pCtrl->SetPlayedLevel(CalcAudioLevel(block.data(), block.size(), m_WaveFormat.wBitsPerSample));
    });
}
