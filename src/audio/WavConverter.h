// Converts a WAV file's data to mono 16-bit samples at a given rate, a chunk at a time.
#pragma once

#include "audio/InputFile.h"
#include "audio/OutputFile.h"

/// kOk when ConvertWav can take the file to `rate`; else kTooManyChannels, kNoCodec or kFailed.
long CheckConvertible(const riff_wave_layout& layout, long rate);

/// Writes a canonical WAV of a file that passed the check, with the samples that StereoToMono, Convert8To16
/// and a linear ResampleWave give for the whole. kOk, kReadFailed, kShortWrite, kFailed or the codec
/// library's code.
long ConvertWav(CInputFile& source, long rate, COutputFile& target);
