// The front end's console and clocks. The console belongs to the host, so every text ends here unseen.
#pragma once

#include <cstdarg>

namespace mp3dec {

inline int console_begin()
{
    return 0;
}

inline void console_end() {}

[[gnu::format(gnu_printf, 1, 2)]] inline int console_text(const char*, ...)
{
    return 1;
}

[[gnu::format(gnu_printf, 1, 2)]] inline int error_text(const char*, ...)
{
    return 1;
}

[[gnu::format(gnu_printf, 1, 2)]] inline int report_text(const char*, ...)
{
    return 1;
}

inline void console_flush_out() {}
inline void console_flush_errors() {}
inline void console_flush_reports() {}
inline void console_clear_line() {}
inline void console_lines_up(int) {}

/// The hook for the library's errors, messages and debug texts, which it would otherwise print.
inline void discard_library_text(const char*, va_list) {}

// Nobody sees the times, so the clocks stand still.
inline double cpu_seconds()
{
    return 1.0;
}

inline double real_seconds()
{
    return 1.0;
}

} // namespace mp3dec
