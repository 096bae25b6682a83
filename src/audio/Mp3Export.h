// Encodes the store's audio through the codec library.
#pragma once

#include "audio/OutputFile.h"
#include "audio/StoredAudio.h"
#include "codec/Pelmoxa.h"

/// The library takes the sound whole, so each step lets go of the buffer before it. The steps throw when
/// memory runs out.
class CMp3Export {
public:
    explicit CMp3Export(IPelmoxa& codec) : m_codec(codec) {}

    /// Brings the audio to 16 bits at the encoder's rate: kOk, kReadFailed or kEncodeFailed.
    long Prepare(const CStoredAudio& audio);
    long SampleCount() const { return m_samples.size(); }
    /// kOk, kEncodeFailed or kShortWrite.
    long Encode(COutputFile& target);

    // For the log.
    const char* LastBufferName() const { return m_szLastBuffer; }
    const void* Mp3Buffer() const { return m_mp3.data(); }

private:
    bool Read(const CStoredAudio& audio);
    bool Resample(long rate);

    IPelmoxa& m_codec;
    std::vector<short> m_samples;
    std::vector<std::uint8_t> m_mp3;
    const char* m_szLastBuffer = "pBufferData"; // the one whose allocation was begun last
};
