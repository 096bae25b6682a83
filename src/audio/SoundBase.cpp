/*
 * Holds a wave format and a buffer size that are independent of each other. Each format setter
 * stores one field and then runs Update, which derives the block align and the byte rate from all
 * three, so the setters may be called in any order. GetFormat exposes the member itself: whoever
 * writes through that pointer, or to m_Format in a derived class, bypasses this and has to call
 * Update.
 */
#include "audio/SoundBase.h"

#include "log/Log.h"

CSoundBase::CSoundBase()
{
    LOG_DEBUG("CSoundBase::CSoundBase() | ");
}

CSoundBase::~CSoundBase()
{
    LOG_DEBUG("CSoundBase::~CSoundBase() | ");
}

void CSoundBase::SetBitsPerSample(int bps)
{
    LOG_DEBUG("CSoundBase::SetBitsPerSample(bps:%d) | ", bps);
    m_Format.wBitsPerSample = bps;
    Update();
}

void CSoundBase::SetSamplesPerSecond(int sps)
{
    LOG_DEBUG("CSoundBase::SetSamplesPerSecond(sps:%d) | ", sps);
    m_Format.nSamplesPerSec = sps;
    Update();
}

void CSoundBase::SetNumberOfChannels(int nchan)
{
    LOG_DEBUG("CSoundBase::SetNumberOfChannels(nchan:%d) | ", nchan);
    m_Format.nChannels = nchan;
    Update();
}

int CSoundBase::GetBitsPerSample() const
{
    LOG_DEBUG("CSoundBase::GetBitsPerSample() | ");
    return m_Format.wBitsPerSample;
}

int CSoundBase::GetSamplesPerSecond() const
{
    LOG_DEBUG("CSoundBase::GetSamplesPerSecond() | ");
    return m_Format.nSamplesPerSec;
}

int CSoundBase::GetNumberOfChannels() const
{
    LOG_DEBUG("CSoundBase::GetNumberOfChannels() | ");
    return m_Format.nChannels;
}

void CSoundBase::Update()
{
    LOG_DEBUG("CSoundBase::Update() | ");
    // Just the two derived fields are copied, so the format tag and cbSize stay as they are. 8000
    // Hz, 16 bits and one channel give 2 and 16000.
    const WAVEFORMATEX derived =
        PcmFormat(m_Format.nSamplesPerSec, m_Format.wBitsPerSample, m_Format.nChannels);
    m_Format.nBlockAlign = derived.nBlockAlign;
    m_Format.nAvgBytesPerSec = derived.nAvgBytesPerSec;
}

int CSoundBase::SetBufferSize(int NumberOfSamples)
{
    LOG_DEBUG("CSoundBase::SetBufferSize(NumberOfSamples:%d) | ", NumberOfSamples);
    return m_BufferSize = NumberOfSamples;
}

int CSoundBase::GetBufferSize() const
{
    LOG_DEBUG("CSoundBase::GetBufferSize() | ");
    return m_BufferSize;
}

WAVEFORMATEX* CSoundBase::GetFormat()
{
    LOG_DEBUG("CSoundBase::GetFormat() | ");
    return &m_Format;
}
