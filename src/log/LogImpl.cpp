#include "log/LogImpl.h"

#include "log/LogFiles.h"
#include "log/LogPath.h"

#include <algorithm>
#include <clocale>
#include <ctime>
#include <utility>

namespace {

constexpr int kMsBetweenReloadChecks = 10000;

void apply_locale(const std::string& locale)
{
    if (!locale.empty() && locale != "skip" && locale != "null")
        std::setlocale(LC_ALL, locale == "empty" ? "" : locale.c_str());
}

} // namespace

int Log_Impl_T::open(const Log_Cfg_T* cfg, Log_IO* io, void* extra)
{
    close();
    if (io)
        m_cfg.copy_from(io->get_cfg());
    if (cfg)
        m_cfg = *cfg;
    if (m_cfg.start_time() == 0)
        take_start_time();
    apply_locale(m_cfg.m_locale);
    open_lock(io);

    if (m_cfg.output() & kLogToFile) {
        const Log_Mutex_Guard guard(m_lock);
        if (io)
            m_io = io;
        else if (const int error = open_file(extra))
            return error;
    }
    if ((m_cfg.output() & kLogToConsole) && AllocConsole()) {
        m_console = true;
        std::freopen("CONOUT$", "w+t", stdout);
    }
    return 0;
}

int Log_Impl_T::close()
{
    if (m_own_io) {
        const Log_Mutex_Guard guard(m_lock);
        try {
            if (m_cfg.head())
                write_tail(true);
        } catch (const std::bad_alloc&) {
            // The file is closed without its banner.
        }
        m_io = nullptr;
        m_own_io.reset();
    }
    if (m_own_lock) {
        m_lock = nullptr;
        m_own_lock.reset();
    }
    if (std::exchange(m_console, false))
        FreeConsole();
    return 0;
}

void Log_Impl_T::flush()
{
    if (!m_io)
        return;
    const Log_Mutex_Guard guard(m_lock);
    m_io->flush();
}

int Log_Impl_T::check_reload()
{
    if (!reload_due())
        return 0;
    const Log_Mutex_Guard guard(m_lock);
    if (m_cfg.is_ini_changed()) {
        Log_Cfg_T fresh = m_cfg;
        fresh.load();
        m_cfg.m_output = fresh.m_output;
        m_cfg.m_console_level = m_cfg.m_level = fresh.m_level;
        m_cfg.m_flush = fresh.m_flush;
        m_cfg.m_style = fresh.m_style;
    }
    m_next_check = GetTickCount64() + kMsBetweenReloadChecks;
    return 0;
}

bool Log_Impl_T::reload_due() const
{
    // Every disabled line asks this, and the tick count, unlike the calendar, costs no system call.
    return GetTickCount64() > m_next_check;
}

void Log_Impl_T::take_start_time()
{
    const std::int64_t called = _time64(nullptr);
    while (m_cfg.m_wait_new_second && _time64(nullptr) == called)
        Sleep(1);
    m_cfg.m_start_time = _time64(nullptr);
    m_cfg.m_start_tick = GetTickCount();
}

void Log_Impl_T::open_lock(Log_IO* io)
{
    m_lock = io ? io->get_lock() : nullptr;
    if (m_lock)
        return;
    std::string name = "Kelo_Logger_Mutex_" + m_cfg.m_title;
    std::ranges::replace(name, ' ', '_');
    m_lock = &m_own_lock.emplace();
    if (const int error = m_lock->create(name.c_str()))
        std::printf("Log_Impl_T::open open lock name %s failed, error = %d.\n", name.c_str(), error);
}

int Log_Impl_T::open_file(void* extra)
{
    m_io = &m_own_io.emplace();
    m_io->set_lock(m_lock);
    log_create_folder_tree(log_get_folder_of_path(m_cfg.m_file, '/'), false, true);
    if (const int error = m_io->open(m_cfg.file(), m_lock, m_cfg.mode(), extra))
        return error;
    if (m_cfg.head())
        write_head(true);
    m_io->set_cfg(&m_cfg);
    return 0;
}
