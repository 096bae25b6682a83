/*
 * Keeps the newest list whole and rebuilds older ones by running the recorded steps backwards from
 * it, newest first.
 */
#include "audio/BlockHistory.h"

#include <algorithm>
#include <span>

CBlockList CBlockHistory::Step::Revert(const CBlockList& list) const
{
    const std::span blocks(list.Blocks());
    CBlockList older;
    for (const auto run : {blocks.first(sharedHead), std::span(replaced), blocks.last(sharedTail)}) {
        for (const CBlockPos& block : run)
            older.Append(block);
    }
    return older;
}

std::optional<CBlockList> CBlockHistory::At(std::size_t age) const
{
    // The empty list from before the first Push is not counted, so it is never handed out.
    if (age >= Size())
        return std::nullopt;
    CBlockList list = m_current;
    for (auto step = m_steps.rbegin(); age > 0; ++step, --age)
        list = step->Revert(list);
    return list;
}

void CBlockHistory::Push(CBlockList list)
{
    const auto& older = m_current.Blocks();
    const auto& newer = list.Blocks();
    // The tail is sought only behind the shared head, so the two cannot overlap. Going from [A, B,
    // C] to [A, C] gives head 1, tail 1 and replaced [B].
    const std::size_t head = std::ranges::mismatch(older, newer).in1 - older.begin();
    const std::size_t tail =
        std::mismatch(older.rbegin(), older.rend() - head, newer.rbegin(), newer.rend() - head).first -
        older.rbegin();
    m_steps.push_back({head, tail, {older.begin() + head, older.end() - tail}});
    m_current = std::move(list);
}

void CBlockHistory::Pop()
{
    m_current = m_steps.back().Revert(m_current);
    m_steps.pop_back();
}
