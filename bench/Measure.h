// Times two pieces of work against each other, and reads the process's memory.
#pragma once

#include <functional>

struct Work {
    std::function<void()> timed;
    /// Runs before each timed run, off the clock.
    std::function<void()> prepare = [] {};
};

/// In milliseconds.
struct Medians {
    double work;
    double baseline;
};

/// The two take turns, so that a busy spell of the machine slows both. Slow work gets fewer turns.
Medians Compare(const Work& work, const Work& baseline);

struct Memory {
    double currentMb;
    double peakMb;
};

/// The working set.
Memory ProcessMemory();
