// The level calls through which all code writes to the process logger.
#pragma once

#include <cstdint>

class Log_Impl_T;

/// Null before log_init_from_ini and after log_uninit.
extern Log_Impl_T* g_pLogger;

enum Log_Level : unsigned { kLogError = 2, kLogWarn = 4, kLogInfo = 8, kLogDebug = 32, kLogTrace = 128 };

/// An address as the log shows it, with "%x" or "%d".
inline unsigned log_address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

/// The level call for code that does not see the logger's class. It leaves errno and GetLastError() as they
/// are.
[[gnu::format(gnu_printf, 3, 4)]] void log_at_level(Log_Impl_T& logger, Log_Level level, const char* format,
                                                    ...) noexcept;
/// LOG_ERROR as a function.
[[gnu::format(gnu_printf, 1, 2)]] void LogErrorFormat(const char* format, ...) noexcept;

// Without a logger the arguments are not evaluated.
#define LOG_AT_LEVEL(level, ...) (g_pLogger ? log_at_level(*g_pLogger, level, __VA_ARGS__) : void())
#define LOG_ERROR(...) LOG_AT_LEVEL(kLogError, __VA_ARGS__)
#define LOG_WARN(...) LOG_AT_LEVEL(kLogWarn, __VA_ARGS__)
#define LOG_INFO(...) LOG_AT_LEVEL(kLogInfo, __VA_ARGS__)
#define LOG_DEBUG(...) LOG_AT_LEVEL(kLogDebug, __VA_ARGS__)
#define LOG_TRACE(...) LOG_AT_LEVEL(kLogTrace, __VA_ARGS__)
