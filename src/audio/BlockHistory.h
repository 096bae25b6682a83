// Every block list since the load, for undo.
#pragma once

#include "audio/BlockList.h"

#include <optional>

/// Only the newest list is kept whole. Each older one is kept as its difference from the next, so that the
/// history grows with the number of edits and not with its square. A call that throws changes nothing.
class CBlockHistory {
public:
    std::size_t Size() const { return m_steps.size(); }
    /// The newest list; an empty one when there is none.
    const CBlockList& Current() const { return m_current; }
    /// The list of `age` edits ago.
    std::optional<CBlockList> At(std::size_t age) const;

    void Push(CBlockList list);
    /// Drops the newest list, of which there must be one.
    void Pop();

private:
    /// What lay between the blocks that a list shares with its predecessor at either end.
    struct Step {
        std::size_t sharedHead;
        std::size_t sharedTail;
        std::vector<CBlockPos> replaced;

        CBlockList Revert(const CBlockList& list) const;
    };

    CBlockList m_current;
    std::vector<Step> m_steps;
};
