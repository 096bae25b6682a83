// The start and the end of the one logger of the process.
#pragma once

#include "log/Log.h"
#include "log/LogCfg.h"
#include "log/LogPath.h"

class Log_IO;

extern bool g_bLoggerOwned;
extern int g_nLoggerRefCount;

// Both are made for DllMain. They wait for no thread: none runs the module's code at load and unload, and one
// that was killed in mid-line at process exit leaves only an abandoned mutex behind.

/// Starts the logger, unless there is one, with `section` of `ini_file` read over `cfg`. A relative INI name
/// is looked for beside this module, a relative log file beside `module` when that is not null. A given `io`
/// is used in place of a file of the logger's own. 0, or the errno of a log file that cannot be opened, which
/// leaves the logger running without it.
int log_init_from_ini(const char* ini_file, const char* section, const Log_Cfg_T* cfg = nullptr,
                      HMODULE module = nullptr, Log_IO* io = nullptr, void* extra = nullptr) noexcept;
/// Closes and deletes the logger, if there is one; 0.
int log_uninit() noexcept;
