// Decodes the left channel of an MPEG audio file into a 16-bit mono WAV file at the same sample rate.
#pragma once

#include "audio/LameDecoder.h"
#include "audio/WavHeader.h"
#include "util/Lock.h"

#include <cstdio>
#include <memory>
#include <string_view>

/// Whether the name ends in ".mp3", ".mp2", ".mp1" or ".mpg", in any case. No other file is decoded as MPEG.
bool IsMpegFileName(std::string_view path);

/// Only one decode can run in the process, so all callers share GetMp3ToWavConverter() and take turns.
class CMp3ToWavConverter {
public:
    CMp3ToWavConverter();

    /// Returns when the file is complete and closed: kOk, or kFailed when it cannot be written or nothing was
    /// decoded. Damage costs only the frames it touches; a change of rate or channels ends the sound there.
    /// The WAV file is left in place after a failure, empty or incomplete.
    int ConvertToWav(const wchar_t* szMp3Path, const wchar_t* szWavPath);

    /// Starts a decode whose messages reach the callback on the decoder's thread: kOk or kFailed. The
    /// callback must not call the converter, and the caller calls Stop() before the module is unloaded.
    int ConvertAsync(const wchar_t* szMp3Path, LameDecodeCallback pfnCallback, void* pArg, void* pUser,
                     int nSleepMs);
    /// Ends the running decode after its current block and waits for it.
    int Stop();
    int Unsupported(int, int);

    /// The converter's own LameDecodeCallback; `pUser` is the converter.
    static int OnDecodeData(void* pData, int n, void* pUser);
    /// `nTotalSize` is the size of the whole file; with 0 both size fields stay 0.
    static int MakeWaveHeader(WavHeader& header, int nRate, int nBits, int nChannels,
                              std::uint32_t nTotalSize);

private:
    bool StartDecoder(const wchar_t* szMp3Path, LameDecodeCallback pfnCallback, void* pArg, void* pUser,
                      int nSleepMs);
    const char* DecodeInto(const wchar_t* szMp3Path, const wchar_t* szWavPath);
    void OnMessage(const void* pData, int n);
    void Append(const char* pBytes, int nBytes);
    void WriteBuffer();
    void WriteHeader();
    void FailWriting();

    CLock m_Lock; // held while the decoder is set up or waited for
    CLameDeocder m_Decoder;
    WavHeader m_WavHeader{};
    std::FILE* m_pWavFile = nullptr;   // null once the end or a failure has come
    std::unique_ptr<char[]> m_pBuffer; // null without memory
    const int m_nBufferSize = 0x100000;
    int m_nBufferUsed = 0;
    std::uint32_t m_nDataBytes = 0; // written so far
    bool m_bWriteFailed = false;
};

CMp3ToWavConverter& GetMp3ToWavConverter();
