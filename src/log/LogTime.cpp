/*
 * Works out the current time in milliseconds, then splits it into whole seconds for strftime and a
 * remainder printed after them, so both parts come from one reading.
 */
#include "log/LogTime.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

/// Calendar milliseconds.
std::int64_t time_now(std::int64_t start_time, std::uint32_t start_tick)
{
    const std::int64_t now = _time64(nullptr);
    const std::uint32_t tick = GetTickCount();
    // Without a start tick, or with a calendar set back to before the start, ticks cannot be
    // counted from the start, so the calendar alone gives the seconds.
    if (now < start_time || start_tick == 0)
        return now * 1000 + tick % 1000;

    // The tick count starts over every 49.7 days; the calendar tells how often it has.
    constexpr std::int64_t kTickPeriod = std::int64_t{1} << 32;
    // Unsigned subtraction stays right when the count wraps: from tick 4294967000 to tick 704 it
    // gives 1000.
    const std::uint32_t elapsed = tick - start_tick;
    // Half a period is added to round to the nearest count, so whole-second calendar steps cannot
    // tip it: 4294968 s after the start with 704 elapsed, (4294968000 - 704 + 2147483648) /
    // 4294967296 gives 1.
    const std::int64_t periods = ((now - start_time) * 1000 - elapsed + kTickPeriod / 2) / kTickPeriod;
    return start_time * 1000 + periods * kTickPeriod + elapsed;
}

} // namespace

const char* log_format_time(Log_Time_Buffer& buffer, std::int64_t time, const char* format)
{
    std::tm local;
    // After a failure strftime leaves the buffer's contents undefined, so it is ended by hand and
    // stays usable as a string.
    if (_localtime64_s(&local, &time) != 0 || std::strftime(buffer, sizeof buffer, format, &local) == 0)
        buffer[0] = '\0';
    return buffer;
}

const char* log_time_text(Log_Time_Buffer& buffer, bool file_form, bool short_form, std::int64_t start_time,
                          std::uint32_t start_tick)
{
    const std::int64_t now = time_now(start_time, start_tick);
    if (file_form)
        return log_format_time(buffer, now / 1000, "%Y-%m-%d_%H-%M-%S");
    const std::size_t length =
        std::strlen(log_format_time(buffer, now / 1000, short_form ? "%H:%M:%S" : "%y/%m/%d-%H:%M:%S"));
    std::snprintf(buffer + length, sizeof buffer - length, " %03d", static_cast<int>(now % 1000));
    return buffer;
}
