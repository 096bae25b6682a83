// The store's file or recorded buffers, read as 16-bit samples whatever their real width.
#pragma once

#include "audio/BlockManager.h"

#include <cstdint>
#include <span>

struct SampleSource {
    enum class Layout {
        Words,    // 16-bit samples
        Bytes,    // unsigned 8-bit samples
        LowBytes, // every second of those, so that a position counts 2-byte units
    };

    /// The most samples to read at once: whole groups, and few enough to stay in the processor's cache.
    static constexpr long kChunk = 1024 * kPeakGroupSamples;

    const CBlockManager* store;
    /// ReadWavBytes or ReadRecordBytes.
    long (CBlockManager::*readBytes)(void* buffer, long offset, long bytes) const;
    Layout layout;
    /// Everything from here on is silence.
    long length;

    /// Fills `samples` from position `first`, with silence where there is no data. False after a read error.
    bool Read(long first, std::span<short> samples) const;
};
