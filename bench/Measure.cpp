/*
 * Runs two pieces of work in turn, reduces each side to its median time, and reads the process's
 * working set.
 */
#include "Measure.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFewestTurns = 3;
constexpr std::size_t kMostTurns = 31;
constexpr std::chrono::seconds kTimePerComparison{3};

double Milliseconds(const Work& work)
{
    work.prepare();
    const auto start = Clock::now();
    work.timed();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::ranges::sort(times);
    // Four sorted times give the mean of items 1 and 2; three give item 1 twice. The list must not
    // be empty.
    return (times[(times.size() - 1) / 2] + times[times.size() / 2]) / 2;
}

} // namespace

Medians Compare(const Work& work, const Work& baseline)
{
    const auto deadline = Clock::now() + kTimePerComparison;
    std::vector<double> ours, theirs;
    // Three turns run even past the deadline. After that the deadline or the 31st turn ends the
    // loop; preparation uses up this time too, and a turn once begun is finished.
    while (ours.size() < kFewestTurns || (ours.size() < kMostTurns && Clock::now() < deadline)) {
        ours.push_back(Milliseconds(work));
        theirs.push_back(Milliseconds(baseline));
    }
    return {Median(ours), Median(theirs)};
}

Memory ProcessMemory()
{
    constexpr double kMegabyte = 1'000'000;
    PROCESS_MEMORY_COUNTERS counters{};
    // A working set of zero is treated as no answer.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) || !counters.WorkingSetSize)
        throw std::runtime_error("the system does not tell the process's memory");
    return {counters.WorkingSetSize / kMegabyte, counters.PeakWorkingSetSize / kMegabyte};
}
