#include "log/Log.h"

#include "log/LogImpl.h"

#include <cerrno>
#include <cstdio>

namespace {

/// Callers log a failure first and ask for its reason afterwards.
class Kept_Errors {
public:
    Kept_Errors() = default;
    Kept_Errors(const Kept_Errors&) = delete;

    ~Kept_Errors()
    {
        errno = m_errno;
        SetLastError(m_last_error);
    }

private:
    const DWORD m_last_error = GetLastError();
    const int m_errno = errno;
};

/// Not inlined, so that a disabled line does not touch the stack pages of the buffer.
[[gnu::noinline]] void format_and_log(Log_Impl_T& logger, Log_Level level, const char* format,
                                      std::va_list arguments)
{
    char text[kLogLineSize];
    text[0] = '\0';
    std::vsnprintf(text, sizeof text, format, arguments);
    logger.log(level, text);
}

} // namespace

void Log_Impl_T::log_v(Log_Level level, const char* format, std::va_list arguments) noexcept
{
    const bool urgent = level == kLogError || level == kLogWarn;
    if (m_cfg.output() == 0 || !(urgent || (m_cfg.level() & level) || reload_due()))
        return;

    const Kept_Errors kept;
    try {
        check_reload(); // first, so that the line that meets a raised level has its text
        if (m_cfg.level() & level)
            format_and_log(*this, level, format, arguments);
        if (urgent)
            flush();
    } catch (...) {
        // There is nowhere left to report it.
    }
}

// Only a macro can hand a function's own "..." on.
#define LOG_ARGUMENTS(logger, level)                                                                         \
    std::va_list arguments;                                                                                  \
    va_start(arguments, format);                                                                             \
    (logger).log_v(level, format, arguments);                                                                \
    va_end(arguments)

void Log_Impl_T::log_error(const char* format, ...) noexcept
{
    LOG_ARGUMENTS(*this, kLogError);
}

void Log_Impl_T::log_warn(const char* format, ...) noexcept
{
    LOG_ARGUMENTS(*this, kLogWarn);
}

void Log_Impl_T::log_info(const char* format, ...) noexcept
{
    LOG_ARGUMENTS(*this, kLogInfo);
}

void Log_Impl_T::log_debug(const char* format, ...) noexcept
{
    LOG_ARGUMENTS(*this, kLogDebug);
}

void Log_Impl_T::log_trace(const char* format, ...) noexcept
{
    LOG_ARGUMENTS(*this, kLogTrace);
}

void log_at_level(Log_Impl_T& logger, Log_Level level, const char* format, ...) noexcept
{
    LOG_ARGUMENTS(logger, level);
}

void LogErrorFormat(const char* format, ...) noexcept
{
    if (!g_pLogger)
        return;
    LOG_ARGUMENTS(*g_pLogger, kLogError);
}
