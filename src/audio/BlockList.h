// Audio described as a list of byte ranges of two files, so that an edit moves no samples.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

// The files that a block can lie in.
inline constexpr long kSourceFile = 1;
inline constexpr long kMediumFile = 2;

/// The bytes [lBegin, lEnd) of a file.
struct CBlockPos {
    long nFile;
    long lBegin;
    long lEnd;

    long Length() const { return lEnd - lBegin; }
    bool operator==(const CBlockPos&) const = default;
};

/// Offsets count bytes of the audio. Whoever builds a list keeps its length within a long.
class CBlockList {
public:
    CBlockList() = default;
    CBlockList(std::initializer_list<CBlockPos> blocks);

    const std::vector<CBlockPos>& Blocks() const { return m_blocks; }
    long Length() const { return StartOf(m_blocks.size()); }
    /// The offset of a block's first byte.
    long StartOf(std::size_t index) const { return index ? m_ends[index - 1] : 0; }
    /// The index of the block that holds an offset; the number of blocks for one beyond the audio.
    std::size_t IndexAt(long offset) const;

    /// An empty block is left out.
    void Append(const CBlockPos& block);
    /// This list with `block`, which may be empty, in place of the bytes [begin, end).
    CBlockList Replaced(long begin, long end, const CBlockPos& block) const;

    /// Calls `visit` with each piece of a file that makes up the bytes [begin, end), until it answers false.
    /// False when it did.
    template <class Visit>
    bool ForEachPiece(long begin, long end, Visit visit) const
    {
        for (std::size_t i = IndexAt(begin); begin < end && i < m_blocks.size() && StartOf(i) < end; ++i) {
            CBlockPos piece = m_blocks[i];
            if (begin > StartOf(i))
                piece.lBegin += begin - StartOf(i);
            if (end < m_ends[i])
                piece.lEnd -= m_ends[i] - end;
            if (!visit(piece))
                return false;
        }
        return true;
    }

    bool operator==(const CBlockList&) const = default;

private:
    std::vector<CBlockPos> m_blocks;
    std::vector<long> m_ends; // the offset just past each block, for searching
};
