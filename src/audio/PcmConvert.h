// The steps that bring PCM data into the edit format, and silence.
#pragma once

#include "codec/Pelmoxa.h"

#include <cstdint>

/// Fills the whole samples among `lBuffSize` bytes; nothing for a width other than 8 or 16. Always kOk.
long CreateSilence(void* pBuff, long lBuffSize, long lSampleWidth);

/// Averages interleaved pairs; `dst` may be `src`. `count` goes in as bytes and comes back as the samples
/// written. kOk, or kFailed for a width other than 8 or 16.
long StereoToMono(const void* src, void* dst, long& count, long bits);

long Convert8To16(const std::uint8_t* src, long count, short* dst);

/// Converts to the rate of `output`, as far as its capacity goes, with a libsamplerate converter type; the
/// last ten samples are 0. kOk or the library's error.
long ResampleWave(const PcmBufferDesc& input, PcmBufferDesc& output, int converter, int channels);

/// How many samples ConvertFloatToShort and ResampleWave leave at 0 at the end.
inline constexpr long kSilentTailSamples = 10;

/// Scales [-1, 1] to 16 bits, rounding down and clipping. A value beyond 10000 either way is taken for a
/// fault and becomes 0, in `sample` too.
short FloatToShort(float& sample);
/// FloatToShort for all but the silent tail.
void ConvertFloatToShort(float* input, short* output, long length);
