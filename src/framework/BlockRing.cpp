#include "framework/BlockRing.h"

#include "util/Handle.h"

#include <algorithm>
#include <cstdint>
#include <new>

void CBlockRing::Reset(std::size_t bytes, std::size_t count)
{
    if (count != 0 && bytes > SIZE_MAX / count)
        throw std::bad_alloc();
    auto storage = std::make_shared<Storage>();
    storage->bytes.resize(bytes * count);
    storage->lengths.resize(count);
    CAutoLock __lock(&m_Lock);
    m_pStorage = std::move(storage);
    m_nBlockBytes = bytes;
    m_nFirst = m_nWaiting = m_nInUse = 0;
}

bool CBlockRing::Put(std::span<const char> block) noexcept
{
    CAutoLock __lock(&m_Lock);
    const std::size_t count = m_pStorage ? m_pStorage->lengths.size() : 0;
    if (m_nWaiting + m_nInUse >= count || block.size() > m_nBlockBytes)
        return false;
    const std::size_t slot = (m_nFirst + m_nWaiting++) % count;
    std::ranges::copy(block, m_pStorage->bytes.begin() + slot * m_nBlockBytes);
    m_pStorage->lengths[slot] = block.size();
    return true;
}

bool CBlockRing::HasWaiting() const
{
    CAutoLock __lock(&m_Lock);
    return m_nWaiting > 0;
}

bool CBlockRing::TakeOne(const std::function<void(std::span<const char>)>& use)
{
    std::shared_ptr<Storage> storage;
    std::span<const char> block;
    {
        CAutoLock __lock(&m_Lock);
        if (m_nWaiting == 0)
            return false;
        storage = m_pStorage;
        block = std::span(storage->bytes).subspan(m_nFirst * m_nBlockBytes, storage->lengths[m_nFirst]);
        m_nFirst = (m_nFirst + 1) % storage->lengths.size();
        --m_nWaiting;
        ++m_nInUse;
        ++m_nDepth;
    }
    // The blocks that nested calls took stay reserved until the outermost is done with its own.
    const scope_exit done([&] {
        CAutoLock __lock(&m_Lock);
        if (--m_nDepth == 0)
            m_nInUse = 0;
    });
    use(block);
    return true;
}
