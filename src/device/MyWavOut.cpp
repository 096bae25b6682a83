#include "device/MyWavOut.h"

#include "audio/BlockManager.h"
#include "log/Log.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>

namespace {

constexpr int kBlocks = 25;

} // namespace

CMyWavOut::CMyWavOut()
{
    LOG_DEBUG("CMyWavOut::CMyWavOut() | ");
}

CMyWavOut::~CMyWavOut()
{
    LOG_DEBUG("CMyWavOut::~CMyWavOut() | ");
    Stop();
    EndThread();
}

long CMyWavOut::SetBlockPtr(const CBlockManager* pBlockManager)
{
    LOG_DEBUG("CMyWavOut::SetBlockPtr() | ");
    m_pBlockManager = pBlockManager;
    return kOk;
}

long CMyWavOut::PlayData(long lStartPos, long lEndPos, const WAVEFORMATEX* pFormat, int mode, bool bPaused)
{
    LOG_DEBUG("CMyWavOut::PlayData() | Start PlayData lStartPos:%ld lEndPos:%ld", lStartPos, lEndPos);
    if (!m_pBlockManager || !m_pCtrl || !pFormat)
        return kFailed;

    const long blockBytes = std::max(m_pCtrl->GetBufferLenInBytes(), 0L);
    BOOL started = FALSE;
    Invoke([&] {
        if (!m_bIsStopped) {
            LOG_INFO("CMyWavOut::PlayData() | m_bIsStopped == FALSE");
            Stop();
        }
        m_bIsStopped = FALSE;
        SetRange(lStartPos, lEndPos, pFormat->wBitsPerSample, mode);
        started = Play(pFormat, bPaused ? FALSE : TRUE, kBlocks, blockBytes - blockBytes % m_nBytesPerPos);
    });
    return started ? kOk : kFailed;
}

void CMyWavOut::SetRange(long lStartPos, long lEndPos, int bitsPerSample, int mode)
{
    const bool recorded = mode == kRecordBuffers;
    m_nSourceMode = mode;
    m_nBytesPerPos = recorded ? 2 : std::max(bitsPerSample / 8, 1);
    m_lTotal = recorded ? m_pBlockManager->GetBufferDataLength() : m_pBlockManager->GetWavDataLength();
    m_lCurPos = std::clamp(lStartPos, 0L, m_lTotal);
    m_lEndPos = std::clamp(lEndPos != 0 ? lEndPos : m_lTotal, m_lCurPos, m_lTotal);
    m_bRangeEmpty = true; // until a sample has been read
}

void CMyWavOut::Fill(char* pDst, DWORD& len, BOOL& bFinished)
{
    LOG_TRACE("CMyWavOut::Fill(pDst:0X%x, len:%lu, bFinished:%d) | ", log_address(pDst), len, bFinished);
    const long offset = saturate(std::int64_t{m_lCurPos} * m_nBytesPerPos);
    const long wanted = std::min<long>(len / m_nBytesPerPos, m_lEndPos - m_lCurPos) * m_nBytesPerPos;
    const long read = m_nSourceMode == kRecordBuffers ? m_pBlockManager->ReadRecordBytes(pDst, offset, wanted)
                                                      : m_pBlockManager->ReadWavBytes(pDst, offset, wanted);

    const long samples = std::max(read, 0L) / m_nBytesPerPos;
    if (samples > 0)
        m_bRangeEmpty = false;
    m_lCurPos += samples;
    len = samples * m_nBytesPerPos;
    bFinished = read < wanted || m_lCurPos >= m_lEndPos;
}

long CMyWavOut::StopData()
{
    LOG_DEBUG("CMyWavOut::StopData() | ");
    Invoke([this] {
        const BOOL stopped = Stop();
        LOG_DEBUG("CMyWaveOut::StopData() | Stop() return %d", stopped);
        m_bIsStopped = TRUE;
    });
    return kOk;
}

long CMyWavOut::UnInitlialize()
{
    LOG_DEBUG("CMyWavOut::UnInitlialize() | ");
    return kOk;
}
