#include "device/ChunkQueue.h"

#include "support/GuardedBuffer.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace {

using Chars = std::vector<char>;

/// True at the stream's end.
bool ReadAll(CChunkQueue& queue, std::size_t blockSize, Chars& read)
{
    const GuardedBuffer block(blockSize);
    bool finished = false;
    while (const std::size_t count = queue.ReadData({block.data(), blockSize}, finished)) {
        EXPECT_TRUE(count == blockSize || finished);
        read.insert(read.end(), block.data(), block.data() + count);
    }
    return finished;
}

TEST(ChunkQueue, GivesEveryByteOnceAtAnyPieceAndBlockSize)
{
    const Bytes noise = ToBytes(Noise(8000));
    const Chars stream(noise.begin(), noise.end());
    CChunkQueue queue;
    for (const std::size_t piece : {1, 333, 3200, 3201, 16000}) {
        for (const std::size_t block : {640, 999, 3200, 7000}) {
            queue.Open();
            Chars read;
            for (std::size_t at = 0; at < stream.size(); at += piece) {
                ASSERT_TRUE(queue.Append({&stream[at], std::min(piece, stream.size() - at)}));
                if (piece > 1) {
                    EXPECT_FALSE(ReadAll(queue, block, read));
                }
            }
            queue.Finish();
            queue.Append(stream);
            EXPECT_TRUE(ReadAll(queue, block, read));
            EXPECT_TRUE(read == stream) << piece << " " << block;
        }
    }
}

TEST(ChunkQueue, HoldsAPartialChunkBackUntilTheEnd)
{
    CChunkQueue queue;
    queue.Open();
    queue.Append(Chars(7000));
    Chars read;
    ReadAll(queue, 100, read);
    EXPECT_EQ(read.size(), 6400u);
    queue.Finish();
    ReadAll(queue, 100, read);
    EXPECT_EQ(read.size(), 7000u);
}

} // namespace
