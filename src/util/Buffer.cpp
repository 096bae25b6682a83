/*
 * Gives a run of bytes one interface whether or not the object owns it: the methods work through
 * m_pData, and m_pOwned holds the block only when the destructor has to free it.
 */
#include "util/Buffer.h"

#include "log/Log.h"

#include <algorithm>

CBuffer::CBuffer(std::size_t nSize, bool bOwns)
{
    LOG_DEBUG("CBuffer::CBuffer() | ");
    try {
        m_pOwned = std::make_unique<char[]>(nSize);
        m_pData = bOwns ? m_pOwned.get() : m_pOwned.release();
        // Reached only after the allocation succeeded; otherwise the pointer stays null and both
        // sizes stay 0, so Erase has nothing to fill.
        m_nSize = m_nCapacity = nSize;
    } catch (const std::bad_alloc&) {
        LOG_ERROR("Out of memory!");
    }
}

CBuffer::CBuffer(void* pData, std::size_t nSize)
    : m_pData(static_cast<char*>(pData)), m_nSize(pData ? nSize : 0), m_nCapacity(m_nSize)
{
    LOG_DEBUG("CBuffer::CBuffer() | ");
}

CBuffer::~CBuffer()
{
    LOG_DEBUG("CBuffer::~CBuffer() | ");
}

void CBuffer::SetSize(std::size_t nSize)
{
    // The capacity is left alone, so a shrunken size can grow again later.
    m_nSize = std::min(nSize, m_nCapacity);
}

void CBuffer::Erase()
{
    LOG_DEBUG("CBuffer::Erase() | ");
    std::fill_n(m_pData, m_nSize, 0);
}
