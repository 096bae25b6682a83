#include "device/RealTimeWaveOut.h"

#include "audio/WavHeader.h"
#include "util/Boundary.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>

namespace {

constexpr int kSilence8 = 128;

void ScaleSamples8(std::span<unsigned char> samples, float gain)
{
    for (unsigned char& sample : samples)
        sample = saturate<std::int8_t>((sample - kSilence8) * gain) + kSilence8;
}

void ScaleSamples16(std::span<short> samples, float gain)
{
    for (short& sample : samples)
        sample = saturate<short>(sample * gain);
}

} // namespace

BOOL CRealTimeWaveOut::Play(const WAVEFORMATEX* pfmt, BOOL, int bufnum, UINT EachBufLen)
{
    Stop();
    if (!SetLayout(pfmt, bufnum, EachBufLen))
        return FALSE;

    m_bWriterFinished = false;
    m_Chunks.Open();
    if (!result_or(FALSE, "CRealTimeWaveOut::Play()", [&] { return waveOpenDevice(bufnum); }) ||
        start() != 0) {
        Stop();
        return FALSE;
    }
    SetThreadPriority(m_hThread.get(), THREAD_PRIORITY_HIGHEST);
    m_nState = State::Playing;
    return TRUE;
}

BOOL CRealTimeWaveOut::waveOpenDevice(int bufnum)
{
    m_pCopyBuf.assign(bufnum, std::vector<char>(m_nEachBufLen));
    if (!m_hWake)
        m_hWake.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    return m_hWake &&
           OpenDevice(WAVE_MAPPER, {reinterpret_cast<DWORD_PTR>(m_hWake.get()), CALLBACK_EVENT}, bufnum);
}

BOOL CRealTimeWaveOut::Stop()
{
    stop();
    const BOOL stopped = waveStop();
    m_Chunks.Close();
    m_pCopyBuf.clear();
    return stopped;
}

int CRealTimeWaveOut::stop()
{
    m_nStop = 1;
    if (m_hThread)
        SetEvent(m_hWake.get());
    return wait();
}

int CRealTimeWaveOut::AppendData(const void* pData, int nLen)
{
    if (nLen <= 0 || !m_hThread)
        return kOk;
    if (!pData)
        return kNullPointer;
    if (!m_Chunks.Append({static_cast<const char*>(pData), static_cast<std::size_t>(nLen)}))
        return kOutOfMemory;
    SetEvent(m_hWake.get());
    return kOk;
}

int CRealTimeWaveOut::FinishAppend()
{
    m_Chunks.Finish();
    if (m_hThread)
        SetEvent(m_hWake.get());
    return kOk;
}

UINT CRealTimeWaveOut::GetWaveOutMixerId()
{
    return ProbeMixerId(PcmFormat(16000, 16));
}

int CRealTimeWaveOut::svc()
{
    for (OnWaveOutDone(); !m_nStop; OnWaveOutDone()) {
        if (!waveFillBuffers()) {
            m_bWriterFinished = true;
            m_Chunks.Close();
        }
        if (m_bWriterFinished && IsPlayedOut()) {
            if (m_pEndOfPlaying)
                m_pEndOfPlaying(m_pUser);
            break;
        }
        WaitForNotice(INFINITE);
    }
    return 0;
}

void CRealTimeWaveOut::WaitForNotice(DWORD timeoutMs)
{
    WaitForSingleObject(m_hWake.get(), timeoutMs);
}

void CRealTimeWaveOut::Resumed()
{
    SetEvent(m_hWake.get()); // for what came during the pause
}

BOOL CRealTimeWaveOut::waveFillBuffers()
{
    CAutoLock __lock(&m_oLock); // Pause() must not come between holding the device and letting it go
    // What comes during a pause waits in the queue: a device paused just after it has run dry can start
    // again on the next block written to it.
    if (m_nState == State::Paused)
        return TRUE;
    bool held = false;
    const scope_exit letGo([&] {
        if (held)
            waveOutRestart(m_hWaveOut);
    });

    while (HasFreeBlock() && !m_bWriterFinished) {
        const std::size_t len = m_Chunks.ReadData(NextBlock(), m_bWriterFinished);
        if (len == 0)
            break;
        // An idle device would start on the first block alone and run dry again behind it.
        if (m_nBuffersOut == 0 && m_nState == State::Playing)
            held = waveOutPause(m_hWaveOut) == MMSYSERR_NOERROR;
        if (!WriteData(len))
            return FALSE;
    }
    if (m_bWriterFinished)
        WriteTail();
    return TRUE;
}

BOOL CRealTimeWaveOut::WriteData(std::size_t len)
{
    const std::span<char> block = NextBlock();
    m_pCopyBuf[m_nNextBuffer].assign(block.data(), block.data() + len);

    // A stream may end within a frame. The device takes whole ones, so that frame is played as silence.
    const std::size_t frame = m_WaveFormat.nBlockAlign;
    const std::size_t whole = len - len % frame;
    const std::size_t padded = whole == len ? len : whole + frame;
    std::ranges::fill(block.first(padded).subspan(whole), Silence());

    ApplyVolume(block.first(whole));
    return WriteBlock(padded);
}

void CRealTimeWaveOut::ApplyVolume(std::span<char> data) const
{
    const float gain = m_fVolume;
    if (gain == 1.0f)
        return;
    if (m_WaveFormat.wBitsPerSample == 8)
        ScaleSamples8({reinterpret_cast<unsigned char*>(data.data()), data.size()}, gain);
    else if (m_WaveFormat.wBitsPerSample == 16)
        ScaleSamples16({reinterpret_cast<short*>(data.data()), data.size() / 2}, gain);
}

void CRealTimeWaveOut::OnWaveOutDone()
{
    while (const auto slot = TakePlayedBlock()) {
        std::vector<char>& copy = m_pCopyBuf[*slot];
        if (copy.size() >= m_WaveFormat.nBlockAlign)
            ReportLevel(copy);
        run_guarded("RealTimeBufferPlayEndCallBack", [&] {
            if (m_pRealTimeBufferPlayEnd)
                m_pRealTimeBufferPlayEnd(copy.data(), copy.size(), 0, copy.size() / 2, m_pUser);
        });
    }
}
