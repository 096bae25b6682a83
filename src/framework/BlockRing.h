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

    /// Shows the oldest block to `use`, once; false when there is none. `use` may take more blocks meanwhile,
    /// and each block's room is free again as soon as its own `use` returns.
    bool TakeOne(const std::function<void(std::span<const char>)>& use);

private:
    /// Nested calls give back their blocks before an outer one does, so a block's room is a slot of a pool
    /// and not a stretch of a ring; both lists have room for every slot, so that neither ever grows.
    struct Storage {
        std::size_t blockBytes = 0;
        std::vector<char> bytes;
        std::vector<std::size_t> lengths;
        std::vector<std::size_t> free;    // slots that hold nothing
        std::vector<std::size_t> waiting; // a circle of the slots put and not yet taken, oldest first
        std::size_t first = 0;            // where in `waiting` the oldest is
        std::size_t count = 0;            // how many there are
    };

    CLock m_Lock;
    std::shared_ptr<Storage> m_pStorage; // a block being used keeps it, should Reset() come meanwhile
};
