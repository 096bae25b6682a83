// The bytes of a stream between the host that appends them and the thread that plays them.
#pragma once

#include "util/Lock.h"

#include <array>
#include <deque>
#include <span>

/// Bytes become readable a full chunk at a time, which evens out a host that sends small pieces just
/// in time. Any thread may call.
class CChunkQueue {
public:
    static constexpr std::size_t kChunkSize = 3200;

    /// Empties the queue for a new stream.
    void Open();
    /// Empties the queue; it takes nothing more.
    void Close();

    /// Takes all of the bytes, or without memory none and answers false. A finished stream ignores them.
    bool Append(std::span<const char> bytes);
    /// Ends the input, which makes the last, partial chunk readable.
    void Finish();

    /// Fills `block` and answers its size, or else answers 0; only a stream's last bytes come as a short
    /// block. `finished` tells that nothing follows.
    std::size_t ReadData(std::span<char> block, bool& finished);

private:
    struct CDataChunk {
        std::array<char, kChunkSize> data;
        std::size_t used = 0;
    };

    void AppendChunk(std::span<const char>& bytes);
    std::size_t Readable() const;

    CLock m_oChunkLock;
    std::deque<CDataChunk> m_ChunkQueue; // all are full but the last
    std::size_t m_nCursor = 0;           // bytes of the first chunk already read
    bool m_bInputFinished = true;
};
