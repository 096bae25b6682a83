// A mutex that processes share by name, and the guard that holds it for a block.
#pragma once

#include <windows.h>

class Log_Mutex {
public:
    /// Creates or opens the mutex of that name: 0 or a system error.
    virtual int create(const char* name) = 0;
    virtual int close(bool = false) = 0;
    /// A system error when the wait fails, else 0, also after the time-out.
    virtual int lock(DWORD timeout_ms) = 0;
    virtual int unlock() = 0;
    virtual const char* name() const = 0;

protected:
    ~Log_Mutex() = default;
};

class Log_Win32_Process_Mutex final : public Log_Mutex {
public:
    explicit Log_Win32_Process_Mutex(const char* name = nullptr, bool create_now = false);
    Log_Win32_Process_Mutex(const Log_Win32_Process_Mutex&) = delete;
    Log_Win32_Process_Mutex& operator=(const Log_Win32_Process_Mutex&) = delete;
    ~Log_Win32_Process_Mutex() { close(); }

    /// A name is cut to 251 characters; a null one makes an unnamed mutex.
    int create(const char* name) override;
    int close(bool = false) override;
    int lock(DWORD timeout_ms) override;
    int unlock() override;
    const char* name() const override { return m_name; }

private:
    void set_name(const char* name);

    HANDLE m_handle = nullptr;
    char m_name[252] = {};
};

class Log_Mutex_Guard {
public:
    /// A null mutex guards nothing.
    explicit Log_Mutex_Guard(Log_Mutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex)
            m_mutex->lock(INFINITE);
    }
    Log_Mutex_Guard(const Log_Mutex_Guard&) = delete;
    Log_Mutex_Guard& operator=(const Log_Mutex_Guard&) = delete;

    ~Log_Mutex_Guard()
    {
        if (m_mutex)
            m_mutex->unlock();
    }

private:
    Log_Mutex* m_mutex;
};
