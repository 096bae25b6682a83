// The recorded buffers, held in memory in the order they arrived.
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "util/Boundary.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>
#include <cstring>

long CBlockManager::AddBufferToVector(Bytes buffer)
{
    LOG_TRACE("CBlockManager::AddBufferToVector() | ");
    if (buffer.empty()) {
        LOG_ERROR("AddBufferToVector buffer is NULL");
        return kBadArgument;
    }
    CAutoLock __lock(&m_Lock);
    const std::int64_t end = std::int64_t{RecordOffset(m_vBuffers.size())} + buffer.size();
    if (end > kMaxDataBytes)
        return kOutOfMemory;
    return result_or(kOutOfMemory, "CBlockManager::AddBufferToVector()", [&] {
        m_vBuffers.push_back({std::move(buffer), static_cast<long>(end)});
        return kOk;
    });
}

long CBlockManager::FreeVector()
{
    LOG_TRACE("CBlockManager::FreeVector() | ");
    CAutoLock __lock(&m_Lock);
    m_vBuffers = std::vector<RecordBuffer>();
    return 1;
}

void CBlockManager::SetRecordDataFormat(const WAVEFORMATEX& format)
{
    LOG_TRACE("CBlockManager::SetRecordDataFormat() | ");
    CAutoLock __lock(&m_Lock);
    m_wfxRecord = format;
    // A loaded file would be read, edited and saved as something it is not.
    if (m_History.Size() == 0)
        m_WavHeader.SetFormat(format);
}

WAVEFORMATEX CBlockManager::GetRecordDataFormat() const
{
    CAutoLock __lock(&m_Lock);
    return m_wfxRecord;
}

long CBlockManager::GetRecSampleRate() const
{
    LOG_TRACE("CBlockManager::GetRecSampleRate() | ");
    return GetRecordDataFormat().nSamplesPerSec;
}

long CBlockManager::GetBuffNums() const
{
    LOG_TRACE("CBlockManager::GetBuffNums() | ");
    CAutoLock __lock(&m_Lock);
    return m_vBuffers.size();
}

long CBlockManager::GetRecordBlockBytes() const
{
    {
        CAutoLock __lock(&m_Lock);
        if (!m_vBuffers.empty())
            return m_vBuffers.front().end;
    }
    return m_pCtrl ? m_pCtrl->GetBufferLenInBytes() : 0;
}

long CBlockManager::GetBufferDataLength() const
{
    LOG_TRACE("CBlockManager::GetBufferDataLength() | ");
    CAutoLock __lock(&m_Lock);
    return RecordOffset(m_vBuffers.size()) / 2;
}

float CBlockManager::GetBuffDataLengthInSeconds() const
{
    LOG_TRACE("CBlockManager::GetBuffDataLengthInSeconds() | ");
    const double rate = GetRecSampleRate();
    const float seconds = rate > 0 ? static_cast<float>(GetBufferDataLength() / rate) : 0;
    LOG_INFO("GetbuffDataLengthInSeconds %f", seconds);
    return seconds;
}

long CBlockManager::GetBuffData(std::span<short> samples) const
{
    return GetBuffData(samples, INT32_MAX);
}

long CBlockManager::GetBuffData(std::span<short> samples, long n) const
{
    CAutoLock __lock(&m_Lock);
    const long held = m_vBuffers.size();
    n = std::clamp(n, 0L, held);
    return GetBuffData({reinterpret_cast<std::uint8_t*>(samples.data()), samples.size_bytes()}, held - n, n);
}

long CBlockManager::GetBuffData(std::span<std::uint8_t> buffer, long first, long count) const
{
    LOG_TRACE("CBlockManager::GetBuffData() | ");
    CAutoLock __lock(&m_Lock);
    const long begin = RecordOffset(first);
    const long end = RecordOffset(std::int64_t{first} + count);
    ReadRecordBytes(buffer.data(), begin, std::min(end - begin, saturate(buffer.size())));
    return kOk;
}

long CBlockManager::ReadRecordBytes(void* buffer, long offset, long bytes) const
{
    if (offset < 0)
        return 0;
    CAutoLock __lock(&m_Lock);
    long done = 0;
    auto next = std::ranges::upper_bound(m_vBuffers, offset, {}, &RecordBuffer::end);
    for (; next != m_vBuffers.end() && done < bytes; ++next) {
        const long rest = next->end - (offset + done);
        const long n = std::min(rest, bytes - done);
        std::memcpy(static_cast<char*>(buffer) + done, &next->bytes[next->bytes.size() - rest], n);
        done += n;
    }
    return done;
}

/// Where a buffer begins in the recorded data; the data's end for any beyond the last.
long CBlockManager::RecordOffset(std::int64_t index) const
{
    index = std::min<std::int64_t>(index, m_vBuffers.size());
    return index > 0 ? m_vBuffers[index - 1].end : 0;
}
