// The level calls through which all code writes to the process logger.
#pragma once

#include <cstdint>

/// An address as the log shows it, with "%x" or "%d".
inline unsigned log_address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

[[gnu::format(gnu_printf, 1, 2)]] inline void log_discard(const char*, ...) {}

#define LOG_ERROR(...) log_discard(__VA_ARGS__)
#define LOG_WARN(...) log_discard(__VA_ARGS__)
#define LOG_INFO(...) log_discard(__VA_ARGS__)
#define LOG_DEBUG(...) log_discard(__VA_ARGS__)
#define LOG_TRACE(...) log_discard(__VA_ARGS__)
