// What the two players share: the waveOut device, its ring of blocks, and playing, pausing and closing.
#pragma once

#include "device/DeviceHost.h"
#include "device/WaveDevice.h"
#include "util/Lock.h"

#include <atomic>
#include <span>

/// A block has been played: its first sample and the number of its samples.
using BufferPlayEndCallBack = void (*)(long lDonePos, long lSamples, void* pUser);
using EndOfPlayingCallBack = void (*)(void* pUser);

class CWavePlayer {
public:
    void SetCurrCtrl(IDeviceHost* pCtrl) { m_pCtrl = pCtrl; }

    /// Pauses a playing device and resumes a paused one. TRUE also when stopped.
    BOOL Pause();
    BOOL IsPlay() const;
    BOOL IsPause() const;
    BOOL IsStop() const;
    HWAVEOUT GetWaveOutDevice() const { return m_hWaveOut; }

    BufferPlayEndCallBack m_pBufferPlayEnd = nullptr;
    EndOfPlayingCallBack m_pEndOfPlaying = nullptr;
    void* m_pUser = nullptr;

protected:
    enum class State { Playing, Paused, Stopped };

    /// Where a device sends its notices: the last three arguments of waveOutOpen() but for the instance.
    struct Notify {
        DWORD_PTR target;
        DWORD kind;
    };

    static constexpr int kMaxBlocks = 100;

    explicit CWavePlayer(bool bLogs) : m_bLogs(bLogs) {}
    ~CWavePlayer() = default;

    /// Sets the format and the block length, in whole frames. FALSE for values that cannot be played.
    BOOL SetLayout(const WAVEFORMATEX* pfmt, int bufnum, UINT EachBufLen);
    /// After a failure the device may be open; waveStop() closes it.
    BOOL OpenDevice(UINT deviceId, Notify notify, int bufnum);
    /// Resets and closes the device. FALSE when the reset failed; the player is stopped all the same.
    BOOL waveStop();
    BOOL waveCloseDevice();
    /// The mixer of the default device, or kNoMixer. Leaves a playback alone.
    UINT ProbeMixerId(const WAVEFORMATEX& format);
    /// Returns at the device's next notice, or sooner.
    virtual void WaitForNotice(DWORD timeoutMs) = 0;
    /// Pause() has resumed the device. Called with m_oLock held.
    virtual void Resumed() {}

    bool HasFreeBlock() const { return m_nBuffersOut < m_nBuffersPrepared; }
    std::span<char> NextBlock() { return m_pWaveHdr[m_nNextBuffer]->data; }
    /// Hands the first `bytes` of NextBlock() to the device.
    BOOL WriteBlock(DWORD bytes);
    /// The slot of the oldest block that is out, which is free again, if the device has played it.
    std::optional<int> TakePlayedBlock();
    /// Follows the last block with a short silence, once. A device hands a block back before all of it has
    /// left the speakers, and closing the device then would cut the sound short.
    void WriteTail();
    /// Every block has been taken back, and the tail is through.
    bool IsPlayedOut() const;
    char Silence() const;
    void ReportLevel(std::span<char> block) const;

    IDeviceHost* m_pCtrl = nullptr;
    CLock m_oLock; // keeps the device open under a call from another thread; never held in a callback
    std::atomic<HWAVEOUT> m_hWaveOut = nullptr;
    std::atomic<State> m_nState = State::Stopped;
    std::atomic<MMRESULT> m_ErrCode = MMSYSERR_NOERROR;
    WAVEFORMATEX m_WaveFormat{};
    UINT m_nEachBufLen = 0;

    // The ring belongs to the thread that writes the blocks. They come back in the order written.
    WaveBlocks m_pWaveHdr; // the ring, then the tail
    int m_nBuffersPrepared = 0;
    int m_nNextBuffer = 0;
    int m_nBuffersOut = 0;

private:
    enum class Tail { Needless, Owed, Written };

    BOOL PrepareBlocks(int bufnum);
    void ReleaseBlocks();

    const bool m_bLogs;
    Tail m_Tail = Tail::Needless;
};
