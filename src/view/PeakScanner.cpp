#include "view/PeakScanner.h"

#include "audio/Peaks.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr Peak kNoPeak{std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};
constexpr Peak kAnyPeak{kNoPeak.min, kNoPeak.max};

Peak Merge(Peak a, Peak b)
{
    return {std::max(a.max, b.max), std::min(a.min, b.min)};
}

bool Covers(Peak outer, Peak inner)
{
    return outer.max >= inner.max && outer.min <= inner.min;
}

/// The first group that begins at or after a position.
long GroupFrom(long position)
{
    return PeakValueCount(position) / 2;
}

Peak PeakOfGroups(const PeakRun& run, long first, long end)
{
    return PeakOf(run.groups.subspan(first * 2, (end - first) * 2));
}

} // namespace

Peak PeakOf(std::span<const short> values)
{
    auto [high, low] = kNoPeak;
    for (const short value : values) {
        high = std::max(high, value);
        low = std::min(low, value);
    }
    return {high, low};
}

CPeakScanner::CPeakScanner(const SampleSource& source, const ColumnGrid& grid, std::vector<PeakRun> runs)
    : m_source(source), m_grid(grid), m_runs(std::move(runs))
{}

std::vector<Peak> CPeakScanner::Columns()
{
    std::vector<Peak> columns;
    columns.reserve(m_grid.WholeColumns() + 1);
    for (std::int64_t begin = m_grid.first; begin < m_grid.End(); begin += m_grid.perColumn)
        columns.push_back(PeakBetween(begin, std::min(begin + m_grid.perColumn, m_grid.End())));
    return columns;
}

Peak CPeakScanner::PeakBetween(std::int64_t begin, std::int64_t end)
{
    Peak peak = kNoPeak;
    m_fringes.clear();
    std::int64_t done = begin;
    auto run = std::ranges::upper_bound(m_runs, begin, {}, &PeakRun::end);
    for (; run != m_runs.end() && done < end; ++run) {
        const long next = std::min<std::int64_t>(end, run->end);
        peak = Merge(peak, Summarise(*run, std::exchange(done, next), next));
    }
    if (done < end)
        m_fringes.push_back({done, end, kAnyPeak});

    // There is no whole group inside, or only ones so low that their stored maximum is not exact.
    if (peak.max <= kNoPeak.max + 1)
        return Scan(begin, end);

    // A group that the column's edge or an edit cuts through is read only when it could change the column.
    for (const Fringe& fringe : m_fringes) {
        if (!Covers(peak, fringe.bound))
            peak = Merge(peak, Scan(fringe.begin, fringe.end));
    }
    return peak;
}

/// The peak of the whole groups in a part of a run. The rest of that part joins the fringes.
Peak CPeakScanner::Summarise(const PeakRun& run, long begin, long end)
{
    const long shift = run.offset - run.begin;
    const long first = GroupFrom(begin + shift);
    const long last = std::min<long>((end + shift) / kPeakGroupSamples, run.groups.size() / 2);
    if (first >= last) {
        AddFringe(run, begin, end);
        return kNoPeak;
    }
    AddFringe(run, begin, first * kPeakGroupSamples - shift);
    AddFringe(run, last * kPeakGroupSamples - shift, end);
    return PeakOfGroups(run, first, last);
}

void CPeakScanner::AddFringe(const PeakRun& run, long begin, long end)
{
    if (begin == end)
        return;
    const long shift = run.offset - run.begin;
    const long last = GroupFrom(end + shift);
    const bool bKnown = last <= std::ssize(run.groups) / 2;
    m_fringes.push_back(
        {begin, end, bKnown ? PeakOfGroups(run, (begin + shift) / kPeakGroupSamples, last) : kAnyPeak});
}

Peak CPeakScanner::Scan(std::int64_t begin, std::int64_t end)
{
    Peak peak = end > m_source.length ? Peak{} : kNoPeak;
    end = std::min<std::int64_t>(end, m_source.length);
    while (begin < end) {
        if (begin < m_first || begin >= m_first + std::ssize(m_samples))
            Fetch(begin, end);
        const auto held = std::span(m_samples).subspan(begin - m_first);
        const auto piece = held.first(std::min<std::int64_t>(held.size(), end - begin));
        peak = Merge(peak, PeakOf(piece));
        begin += piece.size();
    }
    return peak;
}

void CPeakScanner::Fetch(long begin, long end)
{
    // The rest of a straddling group begins the next column; without groups, all that follows is wanted.
    const std::int64_t wanted =
        m_runs.empty() ? m_grid.End() : std::max<std::int64_t>(end, std::int64_t{begin} + kPeakGroupSamples);
    m_first = begin;
    m_samples.resize(std::min<std::int64_t>({wanted - begin, m_source.length - begin, SampleSource::kChunk}));
    m_failed |= !m_source.Read(begin, m_samples);
}
