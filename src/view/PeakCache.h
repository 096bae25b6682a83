// What painting remembers of one source: the peaks of its groups, and the columns it last drew.
#pragma once

#include "view/PeakScanner.h"

#include <map>

/// The peaks are those of the files that the audio is pieced together from, or of the recording. Since these
/// only grow at their end, no edit or undo spoils any; they are taken as far as wide columns need them. The
/// columns are kept so that dragging a selection reads nothing. Samples may be appended to the source at any
/// time; an edit needs ForgetColumns(), and another file or recording Clear().
class CPeakCache {
public:
    /// Valid until the next call.
    std::span<const Peak> Columns(const SampleSource& source, const ColumnGrid& grid);
    /// For `count` positions `step` apart, the peak of the group that holds it; silence beyond the last whole
    /// group.
    std::vector<Peak> GroupsAt(const SampleSource& source, long first, long step, long count);

    /// Starts afresh with the peaks that the store has computed of a source that is not edited yet.
    void Adopt(const SampleSource& source, std::vector<short> peaks);
    void ForgetColumns() { m_columnsLength = -1; }
    /// Also gives the memory back.
    void Clear() { *this = {}; }

private:
    void FollowLayout(const SampleSource& source);
    std::vector<PeakRun> RunsOf(const SampleSource& source, const ColumnGrid& grid);
    void Extend(const SampleSource& source);

    SampleSource::Layout m_layout{};
    std::map<SampleSource::Origin, std::vector<short>> m_pPeakData; // whole groups only

    std::vector<Peak> m_columns;
    ColumnGrid m_columnsGrid;
    long m_columnsLength = -1; // of the source they were made from; -1 when they are out of date
};
