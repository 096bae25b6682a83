// A player for PCM that the host pushes in pieces while it plays.
#pragma once

#include "device/ChunkQueue.h"
#include "device/WavePlayer.h"
#include "util/Thread.h"

/// A block has been played: its bytes as they were appended, before the gain. Valid only during the call.
using RealTimeBufferPlayEndCallBack = void (*)(char* pData, unsigned long dwBytes, long lReserved,
                                               unsigned long dwSamples, void* pUser);

/// The callbacks run on the writer thread, which Play() and Stop() wait for: they must call neither. A
/// stream ends with one end callback, unless Stop() ends it first. m_pBufferPlayEnd is never called.
class CRealTimeWaveOut : private lw_thread, public CWavePlayer {
public:
    CRealTimeWaveOut() : CWavePlayer(false) {}
    ~CRealTimeWaveOut() override { Stop(); }

    /// Stops a running stream and starts a new one on the default device, always at once, with `bufnum`
    /// blocks of `EachBufLen` bytes. They are all that the device is given ahead: what they hold is how
    /// long a new gain takes to be heard, and the most of the written sound that Stop() cuts off.
    BOOL Play(const WAVEFORMATEX* pfmt, BOOL bPlayAtOnce, int bufnum, UINT EachBufLen);
    /// No callback comes after it. FALSE when the device refused its reset.
    BOOL Stop();

    /// kOk, or kOutOfMemory with nothing taken. Without a stream that awaits data the bytes are ignored.
    int AppendData(const void* pData, int nLen);
    int AppendSample(short value) { return AppendData(&value, sizeof value); }
    /// No more data comes; the end callback follows the last block.
    int FinishAppend();

    /// The factor for the blocks written from now on.
    void SetVolume(float gain) { m_fVolume = gain; }
    float GetVolume() const { return m_fVolume; }
    /// The mixer of the default playback device, or kNoMixer.
    UINT GetWaveOutMixerId();

    RealTimeBufferPlayEndCallBack m_pRealTimeBufferPlayEnd = nullptr;

private:
    int svc() override;
    int stop() override;
    void WaitForNotice(DWORD timeoutMs) override;
    void Resumed() override;

    BOOL waveOpenDevice(int bufnum);
    /// Writes what has come into the free blocks. FALSE when a write failed.
    BOOL waveFillBuffers();
    /// Plays the `len` bytes that were read into NextBlock().
    BOOL WriteData(std::size_t len);
    void ApplyVolume(std::span<char> data) const;
    void OnWaveOutDone();

    std::atomic<float> m_fVolume = 1.0f;
    CChunkQueue m_Chunks;
    std::vector<std::vector<char>> m_pCopyBuf; // by slot: the block's bytes before the gain
    unique_kernel_handle m_hWake;              // a block has come back, data has come, or the stop
    bool m_bWriterFinished = false;
};
