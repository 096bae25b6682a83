// The store's file or recorded buffers, read as 16-bit samples whatever their real width.
#pragma once

#include "audio/BlockManager.h"

#include <cstdint>
#include <span>
#include <vector>

struct SampleSource {
    /// All but the audio only ever grow at their end.
    enum class Origin {
        Audio, // as edited: pieces of the two files
        SourceFile,
        MediumFile,
        Recording,
    };

    enum class Layout {
        Words,    // 16-bit samples
        Bytes,    // unsigned 8-bit samples
        LowBytes, // every second of those, so that a position counts 2-byte units
    };

    /// The samples [begin, end) of a source are those from `offset` on of `origin`.
    struct Piece {
        long begin;
        long end;
        Origin origin;
        long offset;
    };

    /// The most samples to read at once: whole groups, and few enough to stay in the processor's cache.
    static constexpr long kChunk = 1024 * kPeakGroupSamples;

    const CBlockManager* store;
    Origin origin;
    Layout layout;
    /// Everything from here on is silence.
    long length;

    /// Fills `samples` from position `first`, with silence where there is no data. False after a read error.
    bool Read(long first, std::span<short> samples) const;
    /// Where the samples from `begin` on come from, in order and without gaps, as far as that is known.
    std::vector<Piece> Pieces(long begin, long end) const;
};
