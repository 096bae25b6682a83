// The decoders of telephone audio: G.711 in its two laws, and OKI ADPCM.
#pragma once

#include <array>
#include <cstdint>

short DecodeALaw(std::uint8_t code);
short DecodeMuLaw(std::uint8_t code);

class CAdpcmDecoder {
public:
    /// The two samples of the stream's next byte.
    std::array<short, 2> operator()(std::uint8_t codes);

private:
    short Decode(int code);

    short m_sample = 0;
    int m_stepIndex = 0;
};
