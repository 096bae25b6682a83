/*
 * Turns sample positions into byte ranges of the store, and the bytes into 16-bit samples. Read
 * lets ReadBytes pick the store's call by origin, then widens and pads within the caller's buffer.
 * Pieces translates the byte blocks of edited audio into runs whose offsets suit a Read from the
 * piece's own origin.
 */
#include "view/SampleSource.h"

#include "util/AudioLevel.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>

using Origin = SampleSource::Origin;

namespace {

long StrideOf(const SampleSource& source)
{
    return source.layout == SampleSource::Layout::Bytes ? 1 : 2;
}

/// The bytes copied, or kFailed.
long ReadBytes(const SampleSource& source, void* buffer, long offset, long bytes)
{
    const CBlockManager& store = *source.store;
    if (source.origin == Origin::Audio)
        return store.ReadWavBytes(buffer, offset, bytes);
    if (source.origin == Origin::Recording)
        return store.ReadRecordBytes(buffer, offset, bytes);

    const long file = source.origin == Origin::SourceFile ? kSourceFile : kMediumFile;
    // Blocks count from the start of the file, offsets from its data; Pieces subtracts the same
    // data offset again.
    const long begin = saturate(std::int64_t{store.GetDataOffset(file)} + offset);
    const CBlockPos block{file, begin, saturate(std::int64_t{begin} + bytes)};
    return store.ReadBlockData(block, 0, bytes, buffer) == bytes ? bytes : kFailed;
}

} // namespace

bool SampleSource::Read(long first, std::span<short> samples) const
{
    const long stride = StrideOf(*this);
    const long offset = saturate(std::int64_t{first} * stride);
    const long bytes = ReadBytes(*this, samples.data(), offset, samples.size() * stride);
    // A failure counts as no samples, and half a sample is dropped: 7 bytes of 16-bit samples give
    // 3.
    const long count = std::max(bytes, 0L) / stride;

    if (layout != Layout::Words) {
        // From the back, where a widened sample overwrites no byte that is still to come.
        const auto* narrow = reinterpret_cast<const std::uint8_t*>(samples.data());
        // Bytes 0, 1 and 2 widen into 0-1, 2-3 and 4-5; going forward, the first sample would
        // overwrite byte 1 before it is read.
        for (long i = count - 1; i >= 0; --i)
            samples[i] = WidenSample(narrow[i * stride]);
    }
    std::ranges::fill(samples.subspan(count), 0);
    return bytes >= 0;
}

std::vector<SampleSource::Piece> SampleSource::Pieces(long begin, long end) const
{
    end = std::min(end, length);
    if (begin >= end)
        return {};
    if (origin != Origin::Audio)
        return {{begin, end, origin, begin}};

    const long stride = StrideOf(*this);
    std::vector<Piece> pieces;
    const auto add = [&](const CBlockPos& block) {
        // A medium file that somebody left with half a sample in it has its samples out of step.
        const long offset = block.lBegin - store->GetDataOffset(block.nFile);
        if (offset % stride != 0)
            return false;
        // Positions run on from the previous piece: at stride 2, blocks of 8 and 12 bytes from
        // sample 10 become [10, 14) and [14, 20).
        const long first = pieces.empty() ? begin : pieces.back().end;
        pieces.push_back({first, first + block.Length() / stride,
                          block.nFile == kSourceFile ? Origin::SourceFile : Origin::MediumFile,
                          offset / stride});
        return true;
    };
    if (const auto list = store->GetFilePosList(0))
        list->ForEachPiece(saturate(std::int64_t{begin} * stride), saturate(std::int64_t{end} * stride), add);
    return pieces;
}
