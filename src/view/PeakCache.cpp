#include "view/PeakCache.h"

#include "audio/Peaks.h"
#include "util/Boundary.h"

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
    CPeakScanner scanner(source, grid, GroupsUpTo(source, bWide ? grid.End() : 0));
    m_columns = scanner.Columns();
    m_columnsGrid = grid;
    m_columnsLength = scanner.Failed() ? -1 : source.length;
    return m_columns;
}

Peak CPeakCache::GroupAt(const SampleSource& source, std::int64_t position)
{
    FollowLayout(source);
    const auto groups = GroupsUpTo(source, position + 1);
    return position / kPeakGroupSamples < std::ssize(groups) / 2 ? PeakOf(groups.last(2)) : Peak{};
}

void CPeakCache::Adopt(const SampleSource& source, std::vector<short> peaks)
{
    m_layout = source.layout;
    m_pPeakData = std::move(peaks);
    ForgetFrom(source.length);
}

void CPeakCache::ForgetFrom(long position)
{
    const std::size_t groups = std::max(position, 0L) / kPeakGroupSamples;
    m_pPeakData.resize(std::min(m_pPeakData.size() / 2, groups) * 2);
    m_columnsLength = -1;
}

// The host can change the sample width under recorded data.
void CPeakCache::FollowLayout(const SampleSource& source)
{
    if (std::exchange(m_layout, source.layout) != source.layout)
        ForgetFrom(0);
}

/// The whole groups of the source that begin before `end`, or as many of them as can be had.
std::span<const short> CPeakCache::GroupsUpTo(const SampleSource& source, std::int64_t end)
{
    const long last = RoundDownToGroup(std::min<std::int64_t>(end + kPeakGroupSamples - 1, source.length));
    const std::size_t values = PeakValueCount(last);
    if (m_pPeakData.size() < values)
        run_guarded("CPeakCache::Extend()", [&] { Extend(source, last); });
    return std::span(m_pPeakData).first(std::min(values, m_pPeakData.size()));
}

void CPeakCache::Extend(const SampleSource& source, long end)
{
    m_pPeakData.reserve(PeakValueCount(source.length));
    std::vector<short> chunk;
    for (long done = m_pPeakData.size() / 2 * kPeakGroupSamples; done < end; done += chunk.size()) {
        chunk.resize(std::min(end - done, SampleSource::kChunk));
        if (!source.Read(done, chunk))
            return;
        m_pPeakData.resize(PeakValueCount(done + chunk.size()));
        ComputePeaks(chunk, &m_pPeakData[PeakValueCount(done)]);
    }
}
