// The time as lines, banners and backup names show it.
#pragma once

#include <cstdint>

using Log_Time_Buffer = char[128];

/// Calendar seconds as local time in a strftime format. Empty when that fails.
const char* log_format_time(Log_Time_Buffer& buffer, std::int64_t time, const char* format);

/// The time now, counted in ticks from a start, or taken from the calendar when `start_tick` is 0. The file
/// form is 2011-05-16_14-03-07, the short form "14:03:07 042" and the long form "11/05/16-14:03:07 042".
const char* log_time_text(Log_Time_Buffer& buffer, bool file_form, bool short_form, std::int64_t start_time,
                          std::uint32_t start_tick);
