// Where the logger's file lines go, and the output that appends them to a file shared between processes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class Log_Cfg;
class Log_Mutex;

/// The logger holds its mutex around every call. Without an open file the writes and size() answer 0.
class Log_IO {
public:
    /// `mode` is a Log_Mode. 0, or the C run time's error number.
    virtual int open(const char* name, Log_Mutex* lock, int mode, void* extra) = 0;
    virtual int close() = 0;
    /// The number of bytes written.
    virtual int write(const void* bytes, std::size_t length) = 0;
    virtual int write_w(const wchar_t* text) = 0;
    virtual int write_str(const char* text) = 0;
    /// Empties the file: 0, or -1.
    virtual int truncate() = 0;
    virtual void flush() = 0;
    virtual std::int64_t size() = 0;
    /// Copies the file to `name`, unless that is its own, and empties it: 0, or the copy's system error.
    virtual int backup(const char* name) = 0;
    virtual std::FILE* file_handle() = 0;
    virtual void set_lock(Log_Mutex* lock) = 0;
    virtual Log_Mutex* get_lock() = 0;
    virtual void set_cfg(const Log_Cfg* cfg) = 0;
    virtual const Log_Cfg* get_cfg() = 0;

protected:
    ~Log_IO() = default;
};

class Log_IO_FILE : public Log_IO {
public:
    virtual ~Log_IO_FILE() = default;

    int open(const char* name, Log_Mutex* lock, int mode, void* extra) override;
    int close() override;
    int write(const void* bytes, std::size_t length) override;
    int write_w(const wchar_t* text) override;
    int write_str(const char* text) override;
    int truncate() override;
    void flush() override;
    std::int64_t size() override;
    int backup(const char* name) override;
    std::FILE* file_handle() override { return m_stream.get(); }
    void set_lock(Log_Mutex* lock) override { m_lock = lock; }
    Log_Mutex* get_lock() override { return m_lock; }
    void set_cfg(const Log_Cfg* cfg) override { m_cfg = cfg; }
    const Log_Cfg* get_cfg() override { return m_cfg; }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_stream{nullptr, std::fclose};
    std::string m_name;
    bool m_binary = false; // no line-end translation, and wide text as it is
    Log_Mutex* m_lock = nullptr;
    const Log_Cfg* m_cfg = nullptr;
};

/// `IO` as a type of its own for each `Token`.
template <class IO, class Token>
class Log_Uni_Type final : public IO {};

using Log_File_Output = Log_Uni_Type<Log_IO_FILE, class __LOG_TOK_Log_IO_FILE_ZEL_LogLog_IO_FILE__>;
