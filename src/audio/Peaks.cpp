#include "audio/Peaks.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

constexpr short kFullGroupStart = 32767;
constexpr short kPartialGroupStart = 32765;

// Opening a file passes all of it through here, so it takes eight samples at a time in any build.
[[gnu::no_sanitize("undefined")]] void FullGroupPeaks(const short* samples, short* pair)
{
    const auto* vectors = reinterpret_cast<const __m128i*>(samples);
    __m128i high = _mm_set1_epi16(-kFullGroupStart);
    __m128i low = _mm_set1_epi16(kFullGroupStart);
#pragma GCC unroll 16
    for (int i = 0; i < kPeakGroupSamples / 8; ++i) {
        const __m128i eight = _mm_loadu_si128(vectors + i);
        high = _mm_max_epi16(high, eight);
        low = _mm_min_epi16(low, eight);
    }

    // The complement turns minima into maxima, so that one reduction serves both.
    low = _mm_xor_si128(low, _mm_set1_epi16(-1));
    __m128i pairs = _mm_max_epi16(_mm_unpacklo_epi16(high, low), _mm_unpackhi_epi16(high, low));
    pairs = _mm_max_epi16(pairs, _mm_srli_si128(pairs, 8));
    pairs = _mm_max_epi16(pairs, _mm_srli_si128(pairs, 4));
    const int both = _mm_cvtsi128_si32(pairs);
    pair[0] = static_cast<short>(both);
    pair[1] = static_cast<short>(~both >> 16);
}

} // namespace

void ComputePeaks(std::span<const short> samples, short* peaks)
{
    for (; samples.size() >= kPeakGroupSamples; samples = samples.subspan(kPeakGroupSamples), peaks += 2)
        FullGroupPeaks(samples.data(), peaks);
    if (samples.empty())
        return;
    const auto [low, high] = std::ranges::minmax(samples);
    peaks[0] = std::max<short>(high, -kPartialGroupStart);
    peaks[1] = std::min(low, kPartialGroupStart);
}
