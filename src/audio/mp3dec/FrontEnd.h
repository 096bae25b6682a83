// The entry of the MP3 front end: a command line, run in process, that decodes to a callback or encodes a
// file.
#pragma once

#include <atomic>

/// Receives the format block, then each sample of the first channel (`n` is its 2 bytes), then the end.
using LameDecodeCallback = int (*)(void* data, int n, void* user);

// The values of `n` that announce no sample. The front end sends only the middle two.
inline constexpr int kDecodeIdle = -1;
inline constexpr int kDecodeEnd = -2;    // the files are closed
inline constexpr int kDecodeFormat = -3; // `data` is a LameFormatBlock
inline constexpr int kDecodeAborted = -4;

struct LameFormatBlock {
    int bitsPerSample;
    int sampleRate;
    int channels; // of the input, although only the first is delivered
};

/// Runs on the caller's thread, and only one run may be under way in the process. After each decoded block it
/// ends when `*stopFlag` is set and sleeps for `sleepMs`. 0 after a completed run; 1 for wrong arguments or a
/// failed read, write or encode; negative when the files cannot be opened or the library rejects the
/// parameters. A run that fails before its work begins sends no message. Throws when memory runs out.
int lame_main(int argc, const wchar_t* const* argv, LameDecodeCallback callback, void* user, int sleepMs,
              const std::atomic<int>* stopFlag);
