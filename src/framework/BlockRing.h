// Blocks of bytes that a device's thread hands to the owner's thread through memory reserved ahead of time.
#pragma once

#include "util/Lock.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

/// Put() may come from any thread and allocates nothing; the rest is for the owner's thread. The blocks come
/// out in the order in which they went in.
class CBlockRing {
public:
    /// Empties the ring and gives it room for `count` blocks of up to `bytes`. Throws std::bad_alloc.
    void Reset(std::size_t bytes, std::size_t count);

    /// Copies the block in. False when the ring is full or the block longer than its room.
    bool Put(std::span<const char> block) noexcept;

    /// Blocks have been put that no TakeOne() has taken yet.
    bool HasWaiting() const;

    /// Shows the oldest block to `use`, once; false when there is none. `use` may take more blocks meanwhile.
    bool TakeOne(const std::function<void(std::span<const char>)>& use);

private:
    struct Storage {
        std::vector<char> bytes;
        std::vector<std::size_t> lengths;
    };

    CLock m_Lock;
    std::shared_ptr<Storage> m_pStorage; // a block being used keeps it, should Reset() come meanwhile
    std::size_t m_nBlockBytes = 0;
    std::size_t m_nFirst = 0;   // the oldest block waiting
    std::size_t m_nWaiting = 0; // blocks put and not yet taken
    std::size_t m_nInUse = 0;   // taken blocks before m_nFirst that `use` may still read
    int m_nDepth = 0;           // calls of TakeOne() under way
};
