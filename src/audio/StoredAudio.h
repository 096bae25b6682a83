// The open file or the recorded buffers of the store, as one run of bytes to be saved.
#pragma once

#include "audio/BlockManager.h"

class CStoredAudio {
public:
    CStoredAudio(const CBlockManager& store, bool fileLoaded) : m_store(store), m_bFile(fileLoaded)
    {
        if (fileLoaded) {
            m_format = PcmFormat(store.GetSampleRate(), store.GetSampleWidth());
            m_nBytes = store.GetWavDataLength() * m_format.nBlockAlign;
        } else {
            const WAVEFORMATEX recorded = store.GetRecordDataFormat();
            m_format = PcmFormat(recorded.nSamplesPerSec, recorded.wBitsPerSample);
            m_nBytes = store.GetBufferDataLength() * 2; // 2-byte units, for 8-bit samples too
        }
    }

    const WAVEFORMATEX& Format() const { return m_format; }
    long Bytes() const { return m_nBytes; }

    bool Read(void* buffer, long offset, long bytes) const
    {
        return bytes == (m_bFile ? m_store.ReadWavBytes(buffer, offset, bytes)
                                 : m_store.ReadRecordBytes(buffer, offset, bytes));
    }

private:
    const CBlockManager& m_store;
    bool m_bFile;
    WAVEFORMATEX m_format;
    long m_nBytes;
};
