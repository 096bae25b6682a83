// Test sounds, their files, and a measure of how alike two sounds are.
#pragma once

#include "support/Files.h"

using Samples = std::vector<short>;

Samples Sine(int count, double hertz, int rate = 16000, int amplitude = 12000);
/// Repeatable noise without a zero sample, so that a gap or a shift cannot hide in it.
Samples Noise(int count, unsigned seed = 1, int amplitude = 20000);
Samples Slice(const Samples& samples, std::size_t begin, std::size_t end);
Samples Join(std::initializer_list<Samples> pieces);
Samples Interleave(const Samples& left, const Samples& right);

Bytes ToBytes(const Samples& samples);
Samples ToSamples(std::span<const std::uint8_t> bytes);

/// A canonical 16-bit WAV file.
Bytes WavBytes(const Samples& samples, int rate = 16000, int channels = 1);
void WriteWav(const std::string& path, const Samples& samples, int rate = 16000, int channels = 1);
/// The samples behind a canonical header.
Samples ReadWav(const std::string& path);

/// Signal-to-noise ratio of `actual` against `expected` in decibels, over the shorter length.
double SignalToNoise(const Samples& expected, const Samples& actual);
