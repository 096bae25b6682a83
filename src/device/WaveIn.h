// The recorder: two channels from a waveIn device, handed on buffer by buffer from a thread of its own.
#pragma once

#include "device/DeviceHost.h"
#include "device/WaveDevice.h"
#include "framework/WinThread.h"

#include <atomic>

/// One full buffer of interleaved stereo. The device gets it back when the call returns.
using WavInCallBack = void (*)(char* pData, unsigned long dwBytesRecorded, void* pUser);

/// The callback runs on the recorder's thread, and so does the work of Record() and StopRecording() while
/// their caller waits. The callback must call neither.
class CWaveIn : public CWinThread {
public:
    CWaveIn();
    ~CWaveIn() override;

    void SetCurrCtrl(IDeviceHost* pCtrl) { m_pCtrl = pCtrl; }

    /// Records at the format's rate and width, into buffers that hold one of the control's blocks per
    /// channel. A running recording is stopped first. `pMixerId` is written once the device has opened.
    BOOL Record(const WAVEFORMATEX* pWaveFormat, UINT* pMixerId);
    /// Hands on the buffers that are full and drops the one begun. No callback comes after it.
    void StopRecording();
    /// Null stands for 16000 Hz, 16 bits, stereo.
    void SetRecordWaveFormat(const WAVEFORMATEX* pWaveFormat);
    /// The mixer of the default recording device, or kNoMixer when that does not open for the format.
    UINT GetWaveInMixerId(DWORD rate, WORD bits, WORD channels);
    HWAVEIN GetWaveInHandle() const;

    void StopAll();
    /// Ends a sound that was started through sndPlaySound().
    BOOL StopPlaying();
    BOOL Play(const char* buff);
    /// A second recorder, made at the first call and owned by this one.
    CWaveIn* GetInstance();
    void DeleteInstance();
    /// Writes the header for `dwBufferSize` bytes of data: into a new file when `bCover` is TRUE, else over
    /// the start of an existing one.
    BOOL WriteWaveFileHeader(const char* pszFilename, const WAVEFORMATEX* pWFX, DWORD dwBufferSize,
                             BOOL bCover);

    ::WavInCallBack WavInCallBack = nullptr;
    void* m_pUser = nullptr;
    UINT m_DeviceId = kDeviceIdNotSet;
    bool m_bDeviceIdInActive = false; // open m_DeviceId instead of the default device

private:
    BOOL InitInstance() override;
    void OnThreadMessage(const MSG& message) override;
    void OnWIM_OPEN();
    void OnWIM_DATA();
    void OnWIM_CLOSE();
    void HandOn(WaveBlock& buffer);
    MMRESULT Queue(WaveBlock& buffer);

    BOOL SetLayout(const WAVEFORMATEX* pWaveFormat, long blockBytes);
    BOOL OpenDevice(UINT* pMixerId);
    BOOL QueueBuffers();
    BOOL StartDevice();
    void CloseDevice();
    void CleanAllBuffer();

    IDeviceHost* m_pCtrl = nullptr;
    std::unique_ptr<CWaveIn> m_pInstance;
    DWORD m_ThreadID = 0;
    WAVEFORMATEX m_WaveFormat{};
    std::atomic<HWAVEIN> m_hWaveIn = nullptr;
    BOOL m_bRecording = FALSE; // buffers go back to the device
    DWORD m_dwBufferSize = 0;
    WaveBlocks m_pBuffer;
    std::vector<WaveBlock*> m_Queued; // those with the device, in the order it fills them
};
