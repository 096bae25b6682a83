// What painting remembers of one source: the peaks of its groups, and the columns it last drew.
#pragma once

#include "view/PeakScanner.h"

/// The peaks grow as far as wide columns need them. The columns are kept so that dragging a selection reads
/// nothing. Samples may be appended to the source at any time; any other change needs ForgetFrom().
class CPeakCache {
public:
    /// Valid until the next call.
    std::span<const Peak> Columns(const SampleSource& source, const ColumnGrid& grid);
    /// The peak of the group that holds `position`; silence beyond the last whole group.
    Peak GroupAt(const SampleSource& source, std::int64_t position);

    /// Starts afresh with peaks that the store has computed.
    void Adopt(const SampleSource& source, std::vector<short> peaks);
    void ForgetFrom(long position);
    /// Also gives the memory back.
    void Clear() { *this = {}; }

private:
    void FollowLayout(const SampleSource& source);
    std::span<const short> GroupsUpTo(const SampleSource& source, std::int64_t end);
    void Extend(const SampleSource& source, long end);

    SampleSource::Layout m_layout{};
    std::vector<short> m_pPeakData; // whole groups only

    std::vector<Peak> m_columns;
    ColumnGrid m_columnsGrid;
    long m_columnsLength = -1; // of the source they were made from; -1 when they are out of date
};
