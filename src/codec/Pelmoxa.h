// The interface of the codec library, pelmoxa.dll: all that the rest of the system sees of it.
#pragma once

#include <cstdint>

/// 16-bit samples that the caller owns.
struct PcmBufferDesc {
    short* data;
    long count; // of an output: its capacity before the call, the samples produced after it
    long rate;
};

// The formats of PelmoxaAudioData, all mono and headerless.
inline constexpr long kPelmoxaPcm8000 = 3; // 16 bits
inline constexpr long kPelmoxaPcm6000 = 8;
inline constexpr long kPelmoxaAdpcm6000 = 21; // OKI ADPCM, 4 bits
inline constexpr long kPelmoxaAdpcm8000 = 22;

struct PelmoxaAudioData {
    std::uint8_t* data;
    long length; // bytes; of an output: its capacity before the call, the bytes produced after it
    long format;
};

inline constexpr long kPelmoxaMp3Rate = 16000;

/// The size of the buffer that PelmoxaEncodeMp3 needs for `count` samples: 2 bits a sample, and the frames
/// that the encoder adds at both ends.
constexpr long PelmoxaMp3BufferSize(long count)
{
    return count / 4 + 8192;
}

/// The instance keeps no state, so any threads may use it at once. Results are those of util/ResultCodes.h;
/// an output that is too small answers kBufferTooSmall. The order of the operations is the DLL's contract.
class IPelmoxa {
public:
    virtual int PelmoxaInit() = 0;
    virtual int PelmoxaUninit() = 0;
    virtual int PelmoxaReserved2() = 0;
    /// Makes a whole 32 kbit/s file of mono samples at kPelmoxaMp3Rate, in PelmoxaMp3BufferSize(count) bytes
    /// at most. Its length, or kFailed.
    virtual int PelmoxaEncodeMp3(const short* samples, long count, std::uint8_t* mp3) = 0;
    virtual int PelmoxaReserved4() = 0;
    virtual int PelmoxaReserved5() = 0;
    /// One 16-bit sample for each byte. `*targetBytes` is the capacity, then the bytes produced.
    virtual int PelmoxaDecodeALaw(const std::uint8_t* source, long sourceBytes, std::uint8_t* target,
                                  long* targetBytes) = 0;
    virtual int PelmoxaDecodeMuLaw(const std::uint8_t* source, long sourceBytes, std::uint8_t* target,
                                   long* targetBytes) = 0;
    /// Decodes ADPCM into PCM of the same rate, 4 bytes for each byte. Other formats answer kBadArgument.
    virtual int PelmoxaConvAudioFormat(const PelmoxaAudioData* input, PelmoxaAudioData* output) = 0;
    virtual int PelmoxaReserved9() = 0;
    /// Fills the whole output, with silence where the input does not reach or the result is kFailed.
    /// `converter` is a libsamplerate type, of which 0 stands for the best one that is compiled in.
    virtual int PelmoxaResample(const PcmBufferDesc* input, PcmBufferDesc* output, int converter,
                                int channels) = 0;

protected:
    ~IPelmoxa() = default;
};

// The exports.
extern "C" int CreatePelmoxa(IPelmoxa** instance);
extern "C" void DestroyPelmoxa(IPelmoxa* instance);
