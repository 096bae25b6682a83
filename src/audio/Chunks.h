// Passes audio of any length through one buffer of modest size.
#pragma once

#include "util/ResultCodes.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

/// Large enough to make the system calls few, small enough to stay in the cache; whole frames of mono and
/// stereo.
inline constexpr std::size_t kChunkBytes = 256 * 1024;

/// Has `read(chunk, offset)` fill each chunk of `bytes` and hands it to `use`, which may change it. kOk,
/// kReadFailed when `read` answers false, or the first other result of `use`.
template <class Read, class Use>
long ForEachChunk(std::int64_t bytes, Read read, Use use)
{
    std::vector<std::uint8_t> buffer(std::min<std::int64_t>(bytes, kChunkBytes));
    for (std::int64_t offset = 0; offset < bytes; offset += buffer.size()) {
        const std::span chunk(buffer.data(), std::min<std::int64_t>(bytes - offset, buffer.size()));
        if (!read(chunk, offset))
            return kReadFailed;
        if (const long result = use(chunk); result != kOk)
            return result;
    }
    return kOk;
}
