// Cuts data that arrives in pieces of any size into blocks of one size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class CBlockAssembly {
public:
    void Append(std::span<const std::uint8_t> piece)
    {
        m_Bytes.insert(m_Bytes.end(), piece.begin(), piece.end());
    }
    void Clear() { m_Bytes = {}; }
    bool Holds(std::size_t bytes) const { return m_Bytes.size() >= bytes; }

    /// Removes the oldest `bytes` bytes, or all when there are fewer.
    std::vector<std::uint8_t> Take(std::size_t bytes)
    {
        const auto end = m_Bytes.begin() + std::min(bytes, m_Bytes.size());
        std::vector<std::uint8_t> block(m_Bytes.begin(), end);
        m_Bytes.erase(m_Bytes.begin(), end);
        return block;
    }

private:
    std::deque<std::uint8_t> m_Bytes;
};
