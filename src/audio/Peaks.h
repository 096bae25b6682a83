// The summary that zoomed-out painting reads: the maximum, then the minimum, of each group of samples.
#pragma once

#include <span>

inline constexpr long kPeakGroupSamples = 128;

/// The number of values in the peaks of so many samples. A partial last group has its pair too.
constexpr long PeakValueCount(long samples)
{
    return (samples / kPeakGroupSamples + (samples % kPeakGroupSamples != 0)) * 2;
}

/// Writes PeakValueCount(samples.size()) values. A maximum is never below -32767, and in a partial group
/// both values start from 32765 on the far side: a group at full scale is off by up to 3.
void ComputePeaks(std::span<const short> samples, short* peaks);
