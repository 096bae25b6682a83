#include "view/PeakScanner.h"

#include "audio/Peaks.h"

#include <algorithm>
#include <limits>

namespace {

constexpr Peak kNoPeak{std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};

Peak Merge(Peak a, Peak b)
{
    return {std::max(a.max, b.max), std::min(a.min, b.min)};
}

bool Covers(Peak outer, Peak inner)
{
    return outer.max >= inner.max && outer.min <= inner.min;
}

/// The first group that begins at or after a position.
std::int64_t GroupFrom(std::int64_t position)
{
    return (position + kPeakGroupSamples - 1) / kPeakGroupSamples;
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

CPeakScanner::CPeakScanner(const SampleSource& source, const ColumnGrid& grid, std::span<const short> groups)
    : m_source(source), m_grid(grid), m_groups(groups)
{}

std::vector<Peak> CPeakScanner::Columns()
{
    std::vector<Peak> columns;
    columns.reserve(m_grid.WholeColumns() + 1);
    for (std::int64_t begin = m_grid.first; begin < m_grid.End(); begin += m_grid.perColumn)
        columns.push_back(ColumnPeak(begin, std::min(begin + m_grid.perColumn, m_grid.End())));
    return columns;
}

Peak CPeakScanner::ColumnPeak(std::int64_t begin, std::int64_t end)
{
    const long groupCount = m_groups.size() / 2;
    const long last = std::min<std::int64_t>(end / kPeakGroupSamples, groupCount);
    const long first = std::min<std::int64_t>(GroupFrom(begin), last);
    Peak peak = PeakOfGroups(first, last);

    // There is no whole group inside, or only ones so low that their stored maximum is not exact.
    if (peak.max <= kNoPeak.max + 1)
        return Scan(begin, end);

    // A group that straddles an edge is read only when it could change the column.
    const long innerBegin = first * kPeakGroupSamples;
    const long innerEnd = last * kPeakGroupSamples;
    if (begin < innerBegin && !Covers(peak, PeakOfGroups(first - 1, first)))
        peak = Merge(peak, Scan(begin, innerBegin));
    if (innerEnd < end && (last == groupCount || !Covers(peak, PeakOfGroups(last, last + 1))))
        peak = Merge(peak, Scan(innerEnd, end));
    return peak;
}

Peak CPeakScanner::PeakOfGroups(long first, long end) const
{
    return PeakOf(m_groups.subspan(first * 2, (end - first) * 2));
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
    // The rest of a straddling group begins the next column; beyond the groups, all that follows is wanted.
    const bool bSummarised = end <= std::ssize(m_groups) / 2 * kPeakGroupSamples;
    const std::int64_t wanted = bSummarised ? GroupFrom(end) * kPeakGroupSamples : m_grid.End();
    m_first = begin;
    m_samples.resize(std::min<std::int64_t>({wanted - begin, m_source.length - begin, SampleSource::kChunk}));
    m_failed |= !m_source.Read(begin, m_samples);
}
