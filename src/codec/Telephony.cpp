#include "codec/Telephony.h"

#include "util/Saturate.h"

namespace {

// A G.711 code is a sign, a 3-bit segment that doubles the step, and a 4-bit step within the segment.
struct G711Code {
    explicit G711Code(int bits) : sign(bits & 0x80), segment(bits >> 4 & 7), step(bits & 15) {}

    bool sign;
    int segment;
    int step;
};

// The ADPCM step sizes, in 12-bit units: each is a tenth more than the one before.
constexpr auto kAdpcmSteps = [] {
    std::array<int, 49> steps{};
    double size = 16;
    for (int& step : steps) {
        step = static_cast<int>(size);
        size *= 1.1;
    }
    return steps;
}();

} // namespace

short DecodeALaw(std::uint8_t code)
{
    const auto [positive, segment, step] = G711Code(code ^ 0x55);
    const int middle = 2 * step + 1;
    const int magnitude = segment == 0 ? middle : (32 + middle) << (segment - 1);
    return static_cast<short>(magnitude * (positive ? 8 : -8));
}

short DecodeMuLaw(std::uint8_t code)
{
    const auto [negative, segment, step] = G711Code(code ^ 0xFF);
    const int magnitude = ((2 * step + 33) << segment) - 33;
    return static_cast<short>(magnitude * (negative ? -4 : 4));
}

std::array<short, 2> CAdpcmDecoder::operator()(std::uint8_t codes)
{
    return {Decode(codes >> 4), Decode(codes & 15)};
}

short CAdpcmDecoder::Decode(int code)
{
    const int size = code & 7;
    const int change = (2 * size + 1) * kAdpcmSteps[m_stepIndex] / 8 * 16;
    m_sample = saturate<short>(m_sample + (code & 8 ? -change : change));
    m_stepIndex = std::clamp<int>(m_stepIndex + (size < 4 ? -1 : 2 * (size - 3)), 0, kAdpcmSteps.size() - 1);
    return m_sample;
}
