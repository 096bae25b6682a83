/*
 * Answers painting with peaks, from stored groups where columns are wide and from samples
 * elsewhere. Both queries call FollowLayout first; RunsOf then maps the grid to pieces of files,
 * Extend adds missing groups, and CPeakScanner combines them. Peaks are keyed by origin, so an
 * edit only changes which groups the runs point to.
 */
#include "view/PeakCache.h"

#include "audio/Peaks.h"
#include "util/Boundary.h"
#include "util/Saturate.h"

#include <algorithm>
#include <utility>

namespace {

// Narrower columns are quicker to read straight through than to pick their edges out of the file.
constexpr long kWideColumn = 16 * kPeakGroupSamples;

/// The end of the last whole group before a position.
long RoundDownToGroup(long position)
{
    return position / kPeakGroupSamples * kPeakGroupSamples;
}

} // namespace

std::span<const Peak> CPeakCache::Columns(const SampleSource& source, const ColumnGrid& grid)
{
    FollowLayout(source);
    if (grid == m_columnsGrid && source.length == m_columnsLength)
        return m_columns;

    const bool bWide = grid.perColumn >= kWideColumn;
    CPeakScanner scanner(source, grid, bWide ? RunsOf(source, grid) : std::vector<PeakRun>());
    m_columns = scanner.Columns();
    m_columnsGrid = grid;
    // Failed() is asked after Columns(), whose reads set it. The -1 makes the next call scan again
    // instead of reusing the silence.
    m_columnsLength = scanner.Failed() ? -1 : source.length;
    return m_columns;
}

std::vector<Peak> CPeakCache::GroupsAt(const SampleSource& source, long first, long step, long count)
{
    FollowLayout(source);
    const ColumnGrid groups{0, kPeakGroupSamples, RoundDownToGroup(source.length)};
    CPeakScanner scanner(source, groups, RunsOf(source, groups));
    std::vector<Peak> peaks(count);
    for (long i = 0; i < count; ++i) {
        const long begin = RoundDownToGroup(saturate(first + std::int64_t{i} * step));
        if (begin < groups.End())
            peaks[i] = scanner.PeakBetween(begin, begin + kPeakGroupSamples);
    }
    return peaks;
}

void CPeakCache::Adopt(const SampleSource& source, std::vector<short> peaks)
{
    Clear();
    m_layout = source.layout;
    // Drops an odd value and groups beyond the source's whole ones: 7 values for 3 groups become
    // 6.
    peaks.resize(std::min<long>(peaks.size() / 2, source.length / kPeakGroupSamples) * 2);
    m_pPeakData[SampleSource::Origin::SourceFile] = std::move(peaks);
}

// The host can change the sample width under recorded data.
void CPeakCache::FollowLayout(const SampleSource& source)
{
    if (m_layout == source.layout)
        return;
    Clear();
    // Set after Clear(), which resets this field too.
    m_layout = source.layout;
}

/// The grid's samples with the peaks of their groups, or as many of those as can be had.
std::vector<PeakRun> CPeakCache::RunsOf(const SampleSource& source, const ColumnGrid& grid)
{
    const auto pieces = source.Pieces(grid.first, saturate(grid.End()));
    std::map<SampleSource::Origin, long> needed;
    // Each origin is needed up to its farthest sample: 100 samples from offset 500 and 200 from
    // offset 0 ask for 600.
    for (const auto& [begin, end, origin, offset] : pieces)
        needed[origin] = std::max(needed[origin], offset + (end - begin));
    for (const auto& [origin, length] : needed) {
        const SampleSource samples{source.store, origin, source.layout, length};
        run_guarded("CPeakCache::Extend()", [&] { Extend(samples); });
    }

    std::vector<PeakRun> runs;
    // Runs refer to the peak vectors without copying, so they are made once Extend can no longer
    // reallocate these.
    for (const auto& [begin, end, origin, offset] : pieces)
        runs.push_back({begin, end, offset, m_pPeakData[origin]});
    return runs;
}

void CPeakCache::Extend(const SampleSource& source)
{
    std::vector<short>& peaks = m_pPeakData[source.origin];
    const long end = RoundDownToGroup(source.length);
    peaks.reserve(PeakValueCount(end));
    std::vector<short> chunk;
    for (long done = peaks.size() / 2 * kPeakGroupSamples; done < end; done += chunk.size()) {
        // Both limits are whole groups, so chunks split none: 1500 missing groups are read as 1024
        // and 476.
        chunk.resize(std::min(end - done, SampleSource::kChunk));
        if (!source.Read(done, chunk))
            return;
        // Grown only after a good read, so a later call can resume behind the last group.
        peaks.resize(PeakValueCount(done + chunk.size()));
        ComputePeaks(chunk, &peaks[PeakValueCount(done)]);
    }
}
