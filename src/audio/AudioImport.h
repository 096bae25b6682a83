// Turns whatever file the host names into one that the store can load.
#pragma once

#include "util/ResultCodes.h"

#include <functional>
#include <string>

/// Gives a fresh "Medium_" temp path and lists it for deletion.
using TempNamer = std::function<std::string()>;

struct ImportOptions {
    long editRate;
    /// Without it a WAV keeps its own rate, and an MP3's WAV is loaded as it is.
    bool saveTempFileForEdit;
    TempNamer newTempName;
};

struct ImportedAudio {
    long result = kOk;
    /// What the store loads: the file itself, the WAV beside an MP3, or a converted temp file.
    std::string loadPath;
    /// The name that the open file goes by: the path given, or the WAV beside an MP3.
    std::string fileName;
    /// Nothing but samples, whose format the host has to say. Otherwise a canonical mono 16-bit WAV.
    bool headerless = false;
};

// A failure leaves no temp file behind.

/// The work of OpenFile up to the load. It fails with kCannotOpen, kReadFailed, kShortWrite,
/// kTooManyChannels, kNoCodec, kOutOfMemory, a code of the codec library, or kFailed for what cannot be
/// decoded or converted.
ImportedAudio ImportAudio(const std::string& path, const ImportOptions& options);

/// The work of PlayWithFormat up to the open: decodes a headerless telephone recording into a temp WAV of the
/// same rate. Anything but kind 0, 6000 or 8000 Hz, 16 bits and 1 channel is kBadArgument.
ImportedAudio ImportWithFormat(const std::string& path, long kind, long rate, long bits, long channels,
                               const TempNamer& newTempName);
