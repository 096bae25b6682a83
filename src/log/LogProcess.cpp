/*
 * Creates and destroys the process's single logger under a named mutex. log_init_from_ini()
 * gathers the settings in layers and hands them to create_instance(), which places the log file
 * and opens it through new_instance(). log_uninit() closes the logger and gives back its
 * reference, and the last release deletes it. The global pointer, ownership flag and count are
 * changed together.
 */
#include "log/LogProcess.h"

#include "log/LogImpl.h"

#include <cerrno>
#include <utility>

// A plain pointer, because a static owner would be destroyed in no fixed order with objects that still log.
Log_Impl_T* g_pLogger = nullptr;
// Set when new_instance() makes the logger itself; release_instance() deletes no other.
bool g_bLoggerOwned = false;
int g_nLoggerRefCount = 0;

namespace {

/// Keeps the starts and stops of all processes apart while it lives.
struct Singleton_Lock {
    // The order of the members matters: the guard is destroyed first and unlocks the mutex while
    // its handle is still open.
    Log_Win32_Process_Mutex mutex{"Kelo_Log_Singleton_Mutex", true};
    Log_Mutex_Guard guard{&mutex};
};

} // namespace

int Log_Impl_T::create_instance(const Log_Cfg_T& cfg, Log_IO* io, void* extra)
{
    const Singleton_Lock lock;
    // With a logger already there, the new settings are ignored and the reference count stays as
    // it is.
    if (g_pLogger)
        return 0;
    Log_Cfg_T placed = cfg;
    placed.m_file = log_path_in_module_folder(cfg.m_file, cfg.m_module);
    return new_instance()->open(&placed, io, extra);
}

Log_Impl_T* Log_Impl_T::new_instance()
{
    if (!g_pLogger) {
        g_pLogger = std::make_unique<Log_Impl_T>().release();
        g_bLoggerOwned = true;
    }
    ++g_nLoggerRefCount;
    return g_pLogger;
}

void Log_Impl_T::release_instance()
{
    if (--g_nLoggerRefCount > 0 || !g_bLoggerOwned)
        return;
    // The global is cleared before the logger is deleted at the end of the block, so code run by
    // its destructor finds no logger.
    const std::unique_ptr<Log_Impl_T> last(std::exchange(g_pLogger, nullptr));
    g_bLoggerOwned = false;
}

int log_init_from_ini(const char* ini_file, const char* section, const Log_Cfg_T* cfg, HMODULE module,
                      Log_IO* io, void* extra) noexcept
{
    try {
        const Log_Cfg* io_cfg = io ? io->get_cfg() : nullptr;
        Log_Cfg_T settings(kLogDefaultFile, kLogDefaultTitle);
        settings.copy_from(io_cfg);
        // A given `cfg` replaces both the defaults and what came from `io`; the INI section is
        // then read over the result.
        if (cfg)
            settings = *cfg;
        if (!ini_file && io_cfg && section)
            ini_file = io_cfg->ini_file();
        settings.load(section, ini_file);
        // Set after load(), so that the caller's module is the one that counts.
        if (module)
            settings.m_module = module;
        return Log_Impl_T::create_instance(settings, io, extra);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

int log_uninit() noexcept
{
    const Singleton_Lock lock;
    if (g_pLogger) {
        g_pLogger->close();
        Log_Impl_T::release_instance();
    }
    return 0;
}
