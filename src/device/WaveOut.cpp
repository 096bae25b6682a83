#include "device/WaveOut.h"

#include "util/Boundary.h"

#include <algorithm>

CWaveOut::CWaveOut() : CWavePlayer(true)
{
    LOG_DEBUG("CWaveOut::CWaveOut() | ");
    CreateThread();
}

CWaveOut::~CWaveOut()
{
    LOG_DEBUG("CWaveOut::~CWaveOut() | ");
    Stop();
    EndThread();

    CAutoLock __lock(&m_oLock);
    LOG_INFO("CWaveOut::~CWaveOut() | m_oLock Lock success");
    m_pWaveHdr.clear();
}

BOOL CWaveOut::InitInstance()
{
    m_ThreadID = GetCurrentThreadId();
    LOG_INFO("CWaveOut::InitInstance() | m_ThreadID:%ld", m_ThreadID);
    return TRUE;
}

void CWaveOut::OnThreadMessage(const MSG& message)
{
    if (message.message == MM_WOM_DONE)
        OnWaveOutDoneMsg();
}

void CWaveOut::WaitForNotice(DWORD timeoutMs)
{
    SkipMessage(MM_WOM_DONE, timeoutMs);
}

BOOL CWaveOut::Play(const WAVEFORMATEX* pfmt, BOOL bPlayAtOnce, int bufnum, UINT EachBufLen)
{
    LOG_DEBUG("CWaveOut::Play(pfmt:0X%x, bPlayAtOnce:%d, bufnum:%d, EachBufLen:%d  ) | ", log_address(pfmt),
              bPlayAtOnce, bufnum, EachBufLen);
    BOOL playing = FALSE;
    Invoke([&] {
        playing = m_nState != State::Stopped;
        // A stop is final, even for an end callback that repeats.
        if (playing || m_nStopsUnderWay > 0)
            return;

        playing = result_or(FALSE, "CWaveOut::Play()",
                            [&] { return StartPlayback(pfmt, bPlayAtOnce, bufnum, EachBufLen); });
        m_bEndOwed = playing;
        if (!playing)
            waveStop();
        else if (m_nBuffersOut == 0)
            Post(MM_WOM_DONE); // with nothing to play, no notice of the device's would bring the end
    });
    return playing;
}

BOOL CWaveOut::StartPlayback(const WAVEFORMATEX* pfmt, BOOL bPlayAtOnce, int bufnum, UINT EachBufLen)
{
    m_bReadOut = FALSE;
    m_bWaveReset = false;
    m_lWaveOutDonePos = m_lCurPos;
    if (!SetLayout(pfmt, bufnum, EachBufLen) || !waveOpenDevice(bufnum)) {
        LOG_ERROR("CWaveOut::Play() | waveOpenDevice False");
        return FALSE;
    }

    // The device waits until every block is queued, so that it cannot run dry at the start.
    m_ErrCode = waveOutPause(m_hWaveOut);
    if (m_ErrCode != MMSYSERR_NOERROR) {
        LOG_ERROR("CWaveOut::Play() | waveOutPause Error :%d", m_ErrCode.load());
        return FALSE;
    }
    if (!waveFillBuffers())
        return FALSE;
    m_nState = State::Paused;
    return bPlayAtOnce != TRUE || (Pause() && OnPlay());
}

BOOL CWaveOut::waveOpenDevice(int bufnum)
{
    LOG_DEBUG("CWaveOut::waveOpenDevice() | ");
    if (m_DeviceId == kDeviceIdNotSet)
        m_DeviceId = GetWaveOutMixerId(16000, 16, 2);
    return OpenDevice(m_bDeviceIdInActive ? m_DeviceId : WAVE_MAPPER, {m_ThreadID, CALLBACK_THREAD}, bufnum);
}

BOOL CWaveOut::waveFillBuffers()
{
    LOG_TRACE("CWaveOut::waveFillBuffers() | ");
    while (HasFreeBlock() && !m_bReadOut) {
        DWORD len = m_nEachBufLen;
        Fill(NextBlock().data(), len, m_bReadOut);
        if (len == 0)
            break;
        if (!WriteBlock(std::min<DWORD>(len, m_nEachBufLen))) {
            LOG_ERROR("CWaveOut::waveFillBuffers() | ThreadID:%ld waveOutWrite Error :%d", m_ThreadID,
                      m_ErrCode.load());
            return FALSE;
        }
    }
    if (m_bReadOut)
        WriteTail();
    return TRUE;
}

void CWaveOut::OnWaveOutDoneMsg()
{
    LOG_TRACE("CWaveOut::OnWaveOutDoneMsg() | ");
    ReportPlayedBlocks();
    if (!m_bEndOwed)
        return;

    if (!m_bWaveReset) {
        const BOOL filled = result_or(FALSE, "CWaveOut::Fill()", [this] { return waveFillBuffers(); });
        m_bWaveReset = !filled || m_bReadOut || m_nBuffersOut == 0;
    }
    if (IsPlayedOut())
        ReportEnd();
}

void CWaveOut::ReportPlayedBlocks()
{
    while (const auto slot = TakePlayedBlock()) {
        const WAVEHDR& header = m_pWaveHdr[*slot]->header;
        ReportLevel({header.lpData, header.dwBufferLength});

        const long first = m_lWaveOutDonePos;
        const long samples = header.dwBufferLength / m_nBytesPerPos;
        m_lWaveOutDonePos += samples;
        LOG_DEBUG("CWaveOut::OnWaveOutDoneMsg() | m_lWaveOutDonePos:%ld, m_nBuffersOut:%d, m_bReadOut:%d, "
                  "m_bWaveReset:%d",
                  m_lWaveOutDonePos, m_nBuffersOut, m_bReadOut, m_bWaveReset);
        if (m_pBufferPlayEnd)
            run_guarded("BufferPlayEndCallBack", [&] { m_pBufferPlayEnd(first, samples, m_pUser); });
    }
}

void CWaveOut::ReportEnd()
{
    if (!std::exchange(m_bEndOwed, false))
        return;
    LOG_INFO("CWaveOut::OnWaveOutDoneMsg() | m_bWaveReset && (m_nBuffersOut == 0 )");
    if (m_pEndOfPlaying)
        run_guarded("EndOfPlayingCallBack", [this] { m_pEndOfPlaying(m_pUser); });
}

BOOL CWaveOut::Stop()
{
    LOG_DEBUG("CWaveOut::Stop() | ");
    BOOL stopped = TRUE;
    Invoke([&] { stopped = StopPlayback(); });
    return stopped;
}

BOOL CWaveOut::StopPlayback()
{
    if (!m_hWaveOut) {
        LOG_DEBUG("CWaveOut::Stop() | m_hWaveOut == NULL");
        LOG_DEBUG("CWaveOut::Stop() | m_hWaveOut:%d IsStop():%d", log_address(m_hWaveOut), IsStop());
        return TRUE;
    }

    ++m_nStopsUnderWay;
    const scope_exit finish([this] { --m_nStopsUnderWay; });
    ReportPlayedBlocks(); // the reset marks the unplayed ones as done too

    LOG_DEBUG("CWaveOut::Stop() | waveStop() start");
    const BOOL stopped = waveStop();
    if (stopped)
        LOG_DEBUG("CWaveOut::Stop() | waveStop() finished");
    else
        LOG_ERROR("CWaveOut::Stop() | waveStop Failed");
    ReportEnd();
    return stopped;
}

void CWaveOut::Fill(char*, DWORD&, BOOL&)
{
    LOG_DEBUG("CWaveOut::Fill() | ");
}

BOOL CWaveOut::OnPlay()
{
    LOG_TRACE("CWaveOut::OnPlay() | ");
    return TRUE;
}

BOOL CWaveOut::OnStop()
{
    LOG_TRACE("CWaveOut::OnStop() | ");
    return TRUE;
}
