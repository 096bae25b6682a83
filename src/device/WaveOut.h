// A player that pulls its data from a subclass, block by block, on a thread of its own.
#pragma once

#include "device/WavePlayer.h"
#include "framework/WinThread.h"

#include <string>

/// Fill() and both callbacks run on the player's thread, and so does the work of Play() and Stop() while
/// their caller waits. Every playback that started gets exactly one end callback: after its last block,
/// or inside the Stop() that cuts it short. A subclass calls Stop() in its destructor.
class CWaveOut : public CWinThread, public CWavePlayer {
public:
    CWaveOut();
    ~CWaveOut() override;

    /// Starts on `bufnum` blocks of `EachBufLen` bytes; unless `bPlayAtOnce` is TRUE it then waits for
    /// Pause(). TRUE also when not stopped, and after the end of the data the player is not, until Stop().
    BOOL Play(const WAVEFORMATEX* pfmt, BOOL bPlayAtOnce, int bufnum, UINT EachBufLen);
    /// No callback comes after it. FALSE when the device refused its reset.
    BOOL Stop();

    /// The mixer of the default playback device, or kNoMixer when that does not open for the format.
    UINT GetWaveOutMixerId(DWORD rate, WORD bits, WORD channels);
    BOOL GetCurPos(DWORD* pBytes);
    void SetVolume(int percent);
    UINT GetBufferLen() const;
    long GetCurPlayData() const;

    /// Writes up to `len` bytes, sets `len` to their number, and `bFinished` when they are the last.
    virtual void Fill(char* pDst, DWORD& len, BOOL& bFinished);
    /// FALSE makes Play() stop and fail.
    virtual BOOL OnPlay();
    virtual BOOL OnStop();
    /// Describes the result of the last wave call. FALSE for an unknown one.
    virtual BOOL ReportErr(std::string& text);

    UINT m_DeviceId = kDeviceIdNotSet;
    bool m_bDeviceIdInActive = false; // open m_DeviceId instead of the default device

protected:
    BOOL InitInstance() override;
    void OnThreadMessage(const MSG& message) override;

    BOOL waveOpenDevice(int bufnum);
    BOOL waveFillBuffers();
    void OnWaveOutDoneMsg();

    long m_lCurPos = 0; // next sample that Fill() reads
    long m_lEndPos = 0; // exclusive
    int m_nBytesPerPos = 2;

private:
    BOOL StartPlayback(const WAVEFORMATEX* pfmt, BOOL bPlayAtOnce, int bufnum, UINT EachBufLen);
    BOOL StopPlayback();
    void ReportPlayedBlocks();
    void ReportEnd();
    void WaitForNotice(DWORD timeoutMs) override;

    DWORD m_ThreadID = 0;
    long m_lWaveOutDonePos = 0;
    BOOL m_bReadOut = FALSE;   // Fill() has reported the end
    bool m_bWaveReset = false; // no further block is written
    bool m_bEndOwed = false;   // a playback has started and its end has not been reported
    int m_nStopsUnderWay = 0;
};
