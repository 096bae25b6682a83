// A PCM format whose derived fields follow its setters.
#pragma once

#include "audio/WavHeader.h"

class CSoundBase {
public:
    CSoundBase();
    virtual ~CSoundBase();

    void SetBitsPerSample(int bps);
    void SetSamplesPerSecond(int sps);
    void SetNumberOfChannels(int nchan);
    int GetBitsPerSample() const;
    int GetSamplesPerSecond() const;
    int GetNumberOfChannels() const;
    /// Derives the block align and the byte rate.
    void Update();

    /// Answers the new size.
    int SetBufferSize(int NumberOfSamples);
    int GetBufferSize() const;
    WAVEFORMATEX* GetFormat();

protected:
    WAVEFORMATEX m_Format = PcmFormat(8000, 16);
    int m_BufferSize = 0; // samples
};
