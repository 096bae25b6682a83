// Writes audio files for the host: the work of SaveFile, ChangeToMp3 and UniteWaveFile, with their log lines.
#pragma once

#include "audio/BlockManager.h"

#include <string>

/// The audio is written in the format that the store has for it.
struct ExportSource {
    const CBlockManager& store;
    /// The open file is written, or else the recorded buffers.
    bool fileLoaded;
    /// The open file's name, for the log.
    std::string fileName;
};

// Each writes beside its target and then replaces it, so a failure leaves no partial file and an existing
// target as it was. A target that is open, in the store or anywhere else, cannot be replaced.

/// The extension chooses: ".mp3" is MP3; an open file is otherwise WAV; recorded buffers are WAV for ".wav"
/// and ".tmp", bare samples for ".pcm", and kUnsupportedFileType for the rest. kOk, also with nothing to
/// save, or kCannotOpen, kReadFailed, kShortWrite, kOutOfMemory, kNoCodec or kEncodeFailed.
long ExportAudio(const ExportSource& source, const std::string& path);

/// Encodes the open file whatever the extension; kOk without one. Too short a file and lack of memory are
/// both kEncodeFailed.
long ExportMp3(const ExportSource& source, const std::string& path);

/// Joins two WAV files of one uncompressed, A-law or mu-law format. kFailed when a file cannot be opened or
/// the formats differ, else kOk, kReadFailed, kShortWrite or kOutOfMemory.
long UniteWaveFiles(const std::string& first, const std::string& second, const std::string& path);
