// The control's player: a range of the store's wave data or of its recorded buffers.
#pragma once

#include "device/WaveOut.h"

class CBlockManager;

/// Playback ends early where the store, edited or closed meanwhile, has no more data.
class CMyWavOut : public CWaveOut {
public:
    static constexpr int kWaveData = 0;
    static constexpr int kRecordBuffers = 1; // positions count 2-byte units, whatever the sample width

    CMyWavOut();
    ~CMyWavOut() override;

    /// The store must outlive every playback.
    long SetBlockPtr(const CBlockManager* pBlockManager);

    /// Stops a running playback and plays the range, clamped to the data; `lEndPos` 0 is the data's end.
    /// kOk, also for an empty or reversed range, whose end callback comes at once; or kFailed. A playback
    /// started paused has its first blocks ready and waits for Pause().
    long PlayData(long lStartPos, long lEndPos, const WAVEFORMATEX* pFormat, int mode, bool bPaused = false);
    /// The last PlayData() had nothing to play, or could not read it, so repeating it is pointless. Settled
    /// when PlayData() returns, since it fills the first blocks.
    bool IsRangeEmpty() const { return m_bRangeEmpty; }
    long StopData();
    long UnInitlialize();

    void Fill(char* pDst, DWORD& len, BOOL& bFinished) override;

private:
    void SetRange(long lStartPos, long lEndPos, int bitsPerSample, int mode);

    const CBlockManager* m_pBlockManager = nullptr;
    int m_nSourceMode = kWaveData;
    long m_lTotal = 0;
    BOOL m_bIsStopped = TRUE; // follows the requests, not the device
    std::atomic<bool> m_bRangeEmpty = true;
};
