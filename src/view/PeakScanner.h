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

/// The samples [begin, end) of a source, which are those from `offset` on of the samples that `groups`
/// summarises. These are whole groups, laid out as in audio/Peaks.h, and may end early.
struct PeakRun {
    long begin;
    long end;
    long offset;
    std::span<const short> groups;
};

class CPeakScanner {
public:
    /// `runs` follow each other without gaps from the grid's first sample. The samples that their groups do
    /// not cover are all read.
    CPeakScanner(const SampleSource& source, const ColumnGrid& grid, std::vector<PeakRun> runs = {});

    /// What cannot be read counts as silence.
    std::vector<Peak> Columns();
    /// Of one or more samples of the grid.
    Peak PeakBetween(std::int64_t begin, std::int64_t end);
    bool Failed() const { return m_failed; }

private:
    /// Samples that fill no group, and what is known of them: they lie within `bound`.
    struct Fringe {
        std::int64_t begin;
        std::int64_t end;
        Peak bound;
    };

    Peak Summarise(const PeakRun& run, long begin, long end);
    void AddFringe(const PeakRun& run, long begin, long end);
    Peak Scan(std::int64_t begin, std::int64_t end);
    void Fetch(long begin, long end);

    SampleSource m_source;
    ColumnGrid m_grid;
    std::vector<PeakRun> m_runs;
    std::vector<Fringe> m_fringes; // of the column in hand
    std::vector<short> m_samples;  // the last that were read
    long m_first = 0;              // their position
    bool m_failed = false;
};
