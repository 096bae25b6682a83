// The logger: builds lines and sends them to the file, the console, the debugger or a message box.
#pragma once

#include "log/Log.h"
#include "log/LogCfg.h"
#include "log/LogIO.h"
#include "log/LogMutex.h"
#include "log/LogTime.h"

#include <cstdarg>
#include <optional>

/// The position of the smallest power of two that is not below `value`.
int log_bit_index(unsigned value);

/// Any thread may write lines; open() and close() must have the logger to themselves.
class Log_Impl_T {
public:
    /// Makes and opens the process logger unless there is one: 0, or the result of open().
    static int create_instance(const Log_Cfg_T& cfg, Log_IO* io = nullptr, void* extra = nullptr);
    /// Takes a reference to the process logger, which is made if there is none.
    static Log_Impl_T* new_instance();
    static void release_instance();

    virtual ~Log_Impl_T() { Log_Impl_T::close(); }

    /// A given `io` is open already and stays the caller's. 0, or the errno of a file that cannot be opened.
    virtual int open(const Log_Cfg_T* cfg, Log_IO* io = nullptr, void* extra = nullptr);
    virtual int close();
    /// -1 when there is no lock.
    virtual int lock(DWORD timeout_ms) { return m_lock ? m_lock->lock(timeout_ms) : -1; }
    virtual int unlock() { return m_lock ? m_lock->unlock() : -1; }
    void flush();
    const Log_Cfg_T& cfg() const { return m_cfg; }

    // The level calls cut a text that is too long, and leave errno and GetLastError() as they are.
    [[gnu::format(gnu_printf, 2, 3)]] void log_error(const char* format, ...) noexcept;
    [[gnu::format(gnu_printf, 2, 3)]] void log_warn(const char* format, ...) noexcept;
    [[gnu::format(gnu_printf, 2, 3)]] void log_info(const char* format, ...) noexcept;
    [[gnu::format(gnu_printf, 2, 3)]] void log_debug(const char* format, ...) noexcept;
    [[gnu::format(gnu_printf, 2, 3)]] void log_trace(const char* format, ...) noexcept;
    void log_v(Log_Level level, const char* format, std::va_list arguments) noexcept;

    virtual void log_w(unsigned level, const wchar_t* text) { log_msg_i_w(nullptr, level, 0, text); }
    virtual void log(unsigned level, const char* text) { log_msg_i(nullptr, level, 0, text); }
    /// Writes one line. `subject` may be null, and style 0 is the configured one. Wide lines are not
    /// filtered.
    virtual void log_msg_i_w(const wchar_t* subject, unsigned level, unsigned style, const wchar_t* text);
    virtual void log_msg_i(const char* subject, unsigned level, unsigned style, const char* text);
    /// Raw bytes to the file: the number written, or -1 without an output.
    virtual int write(const void* bytes, std::size_t length);
    /// A line of 80 times `ch` to the file.
    virtual void write_rule(char ch);

    /// Eight places, when the buffer has room for them.
    virtual char* hex_text(unsigned value, char* buffer, std::size_t size);
    virtual const char* level_name(unsigned level);
    virtual std::size_t scramble(char* buffer, std::size_t length);
    virtual bool always_true(int) { return true; }
    virtual bool subject_enabled(unsigned number) { return number >= 32 || (m_cfg.subjects() >> number & 1); }
    virtual const char* time_text(Log_Time_Buffer& buffer, bool file_form, bool short_form);

    // These three expect the lock to be held.
    /// The banner that begins a file: "Created", or "Continued" after a rotation.
    virtual void write_head(bool created);
    /// The banner that ends a file: "End", or "Continue" before a rotation.
    virtual void write_tail(bool ended);
    /// Moves the file's contents to a backup: 0, or the result of Log_IO::backup.
    virtual int backup();

    /// Takes over the outputs, level, style and flush of a changed INI file, looking every ten seconds; 0.
    virtual int check_reload();

private:
    void take_start_time();
    void open_lock(Log_IO* io);
    int open_file(void* extra);
    bool reload_due() const;
    bool wanted(unsigned level) const { return m_cfg.output() != 0 && (m_cfg.level() & level); }
    template <class Char>
    void send_line(const Char* subject, unsigned level, unsigned style, const Char* text);
    template <class Char>
    void send_to_file(const Char* line, std::size_t length);
    /// Write in the width that `charset` asks for.
    void write_text(const char* text);
    void write_text(const wchar_t* text);
    [[gnu::format(gnu_printf, 2, 3)]] void write_banner(const char* format, ...);

    Log_Cfg_T m_cfg{kLogDefaultFile, kLogDefaultTitle};
    std::optional<Log_Win32_Process_Mutex> m_own_lock;
    std::optional<Log_File_Output> m_own_io;
    Log_Mutex* m_lock = nullptr;                 // our own, or that of the caller's output
    Log_IO* m_io = nullptr;                      // our own, or the caller's
    std::atomic<std::uint64_t> m_next_check = 0; // in ticks
    bool m_console = false;                      // the console was made for the log
};
