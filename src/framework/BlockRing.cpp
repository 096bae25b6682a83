#include "framework/BlockRing.h"

#include "util/Handle.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <numeric>

void CBlockRing::Reset(std::size_t bytes, std::size_t count)
{
    if (count != 0 && bytes > SIZE_MAX / count)
        throw std::bad_alloc();
    auto storage = std::make_shared<Storage>();
    storage->blockBytes = bytes;
    storage->bytes.resize(bytes * count);
    storage->lengths.resize(count);
    storage->free.resize(count);
    std::iota(storage->free.rbegin(), storage->free.rend(), std::size_t{0}); // slot 0 is taken first
    storage->waiting.resize(count);
    CAutoLock __lock(&m_Lock);
    m_pStorage = std::move(storage);
}

bool CBlockRing::Put(std::span<const char> block) noexcept
{
    CAutoLock __lock(&m_Lock);
    Storage* const storage = m_pStorage.get();
    if (!storage || storage->free.empty() || block.size() > storage->blockBytes)
        return false;
    const std::size_t slot = storage->free.back();
    storage->free.pop_back();
    std::ranges::copy(block, storage->bytes.begin() + slot * storage->blockBytes);
    storage->lengths[slot] = block.size();
    storage->waiting[(storage->first + storage->count++) % storage->waiting.size()] = slot;
    return true;
}

bool CBlockRing::HasWaiting() const
{
    CAutoLock __lock(&m_Lock);
    return m_pStorage && m_pStorage->count > 0;
}

bool CBlockRing::TakeOne(const std::function<void(std::span<const char>)>& use)
{
    std::shared_ptr<Storage> storage;
    std::size_t slot = 0;
    {
        CAutoLock __lock(&m_Lock);
        if (!m_pStorage || m_pStorage->count == 0)
            return false;
        storage = m_pStorage;
        slot = storage->waiting[storage->first];
        storage->first = (storage->first + 1) % storage->waiting.size();
        --storage->count;
    }
    // Into the pool that it came from, which a Reset() meanwhile has let go. It never grows past its room.
    const scope_exit done([&] {
        CAutoLock __lock(&m_Lock);
        storage->free.push_back(slot);
    });
    use(std::span(storage->bytes).subspan(slot * storage->blockBytes, storage->lengths[slot]));
    return true;
}
