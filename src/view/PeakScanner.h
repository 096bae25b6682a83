// Finds the true maximum and minimum of each pixel column, in bounded memory and with few reads.
#pragma once

#include "view/SampleSource.h"

#include <cstdint>
#include <span>
#include <vector>

struct Peak {
    short max;
    short min;
};

/// The highest and the lowest of one or more values.
Peak PeakOf(std::span<const short> values);

/// `count` samples from `first`, `perColumn` (1 or more) to a column. The last column may be short.
struct ColumnGrid {
    long first = 0;
    long perColumn = 1;
    std::int64_t count = 0;

    std::int64_t End() const { return first + count; }
    long WholeColumns() const { return static_cast<long>(count / perColumn); }
    bool operator==(const ColumnGrid&) const = default;
};

class CPeakScanner {
public:
    /// `groups` are the peaks of the source's first whole groups, laid out as in audio/Peaks.h. The samples
    /// that they do not cover are all read.
    CPeakScanner(const SampleSource& source, const ColumnGrid& grid, std::span<const short> groups = {});

    /// What cannot be read counts as silence.
    std::vector<Peak> Columns();
    bool Failed() const { return m_failed; }

private:
    Peak ColumnPeak(std::int64_t begin, std::int64_t end);
    Peak PeakOfGroups(long first, long end) const;
    Peak Scan(std::int64_t begin, std::int64_t end);
    void Fetch(long begin, long end);

    SampleSource m_source;
    ColumnGrid m_grid;
    std::span<const short> m_groups;
    std::vector<short> m_samples; // the last that were read
    long m_first = 0;             // their position
    bool m_failed = false;
};
