#include "device/ChunkQueue.h"

#include <algorithm>
#include <new>

void CChunkQueue::Open()
{
    CAutoLock __lock(&m_oChunkLock);
    Close();
    m_bInputFinished = false;
}

void CChunkQueue::Close()
{
    CAutoLock __lock(&m_oChunkLock);
    m_ChunkQueue.clear();
    m_nCursor = 0;
    m_bInputFinished = true;
}

bool CChunkQueue::Append(std::span<const char> bytes)
{
    CAutoLock __lock(&m_oChunkLock);
    const std::size_t chunks = m_ChunkQueue.size();
    const std::size_t lastUsed = chunks > 0 ? m_ChunkQueue.back().used : 0;
    try {
        while (!m_bInputFinished && !bytes.empty())
            AppendChunk(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        m_ChunkQueue.resize(chunks);
        if (chunks > 0)
            m_ChunkQueue.back().used = lastUsed;
        return false;
    }
}

void CChunkQueue::AppendChunk(std::span<const char>& bytes)
{
    if (m_ChunkQueue.empty() || m_ChunkQueue.back().used == kChunkSize)
        m_ChunkQueue.emplace_back();
    CDataChunk& chunk = m_ChunkQueue.back();
    const std::size_t count = std::min(bytes.size(), kChunkSize - chunk.used);
    std::copy_n(bytes.data(), count, chunk.data.data() + chunk.used);
    chunk.used += count;
    bytes = bytes.subspan(count);
}

void CChunkQueue::Finish()
{
    CAutoLock __lock(&m_oChunkLock);
    m_bInputFinished = true;
}

std::size_t CChunkQueue::Readable() const
{
    if (m_ChunkQueue.empty())
        return 0;
    const std::size_t last = m_ChunkQueue.back().used;
    const bool lastIsReadable = m_bInputFinished || last == kChunkSize;
    return (m_ChunkQueue.size() - 1) * kChunkSize + (lastIsReadable ? last : 0) - m_nCursor;
}

std::size_t CChunkQueue::ReadData(std::span<char> block, bool& finished)
{
    CAutoLock __lock(&m_oChunkLock);
    const std::size_t readable = Readable();
    finished = m_bInputFinished && readable <= block.size();
    if (!finished && readable < block.size())
        return 0;

    const std::size_t total = std::min(readable, block.size());
    for (std::size_t done = 0; done < total;) {
        const CDataChunk& chunk = m_ChunkQueue.front();
        const std::size_t count = std::min(total - done, chunk.used - m_nCursor);
        std::copy_n(chunk.data.data() + m_nCursor, count, block.data() + done);
        done += count;
        m_nCursor += count;
        if (m_nCursor == chunk.used) {
            m_ChunkQueue.pop_front();
            m_nCursor = 0;
        }
    }
    return total;
}
