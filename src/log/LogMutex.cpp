/*
 * Wraps a Win32 mutex handle: create() replaces whatever handle is held, and lock() and unlock()
 * work on that handle.
 */
#include "log/LogMutex.h"

#include <cstdio>
#include <utility>

Log_Win32_Process_Mutex::Log_Win32_Process_Mutex(const char* name, bool create_now)
{
    set_name(name);
    if (create_now)
        create(name);
}

int Log_Win32_Process_Mutex::create(const char* name)
{
    close();
    set_name(name);
    // FALSE leaves the mutex unowned, so its creator has to lock it too.
    m_handle = CreateMutexA(nullptr, FALSE, name ? m_name : nullptr);
    return m_handle ? 0 : GetLastError();
}

int Log_Win32_Process_Mutex::close(bool)
{
    // Clearing the handle lets the destructor follow an explicit close().
    if (m_handle)
        CloseHandle(std::exchange(m_handle, nullptr));
    return 0;
}

int Log_Win32_Process_Mutex::lock(DWORD timeout_ms)
{
    return WaitForSingleObject(m_handle, timeout_ms) == WAIT_FAILED ? GetLastError() : 0;
}

int Log_Win32_Process_Mutex::unlock()
{
    ReleaseMutex(m_handle);
    return 0;
}

void Log_Win32_Process_Mutex::set_name(const char* name)
{
    // A caller may pass name() back in, and snprintf() must not copy a buffer onto itself.
    if (name && name != m_name)
        std::snprintf(m_name, sizeof m_name, "%s", name);
}
