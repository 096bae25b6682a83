/*
 * Keeps the blocks and their running end offsets in step, so that an offset is found by binary
 * search.
 */
#include "audio/BlockList.h"

#include <algorithm>

CBlockList::CBlockList(std::initializer_list<CBlockPos> blocks)
{
    for (const CBlockPos& block : blocks)
        Append(block);
}

std::size_t CBlockList::IndexAt(long offset) const
{
    // With ends 10 and 30, offset 9 gives 0, offset 10 gives 1 and offset 30 gives 2, the number
    // of blocks.
    return std::ranges::upper_bound(m_ends, offset) - m_ends.begin();
}

void CBlockList::Append(const CBlockPos& block)
{
    if (block.Length() <= 0)
        return;
    m_ends.push_back(Length() + block.Length());
    m_blocks.push_back(block);
}

CBlockList CBlockList::Replaced(long begin, long end, const CBlockPos& block) const
{
    CBlockList list;
    const auto keep = [&](const CBlockPos& piece) {
        list.Append(piece);
        return true;
    };
    ForEachPiece(0, begin, keep);
    list.Append(block);
    ForEachPiece(end, Length(), keep);
    return list;
}
