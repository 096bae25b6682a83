// The settings of the log, their defaults, and how they are read from an INI section.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum Log_Output : unsigned { kLogToFile = 1, kLogToConsole = 2, kLogToDebugger = 4, kLogToMessageBox = 8 };

enum Log_Style : unsigned {
    kLogShortTime = 0x01,
    kLogLongTime = 0x02,
    kLogLevelName = 0x04,
    kLogThreadId = 0x08,
    kLogLineEnd = 0x10,
    kLogSubject = 0x20,
    kLogProcessId = 0x40,
    kLogBare = 0x100, // no prefix, no line end, no banners
};

enum Log_Mode : int { kLogAppendText, kLogAppendBinary, kLogNewText, kLogNewBinary };
enum Log_Charset : int { kLogAsGiven, kLogMultiByte, kLogWide };

inline constexpr unsigned kLogAllBits = ~0u;
/// The room for a line with its terminator, and so the least size of a log file.
inline constexpr std::size_t kLogLineSize = 81920;
inline constexpr char kLogDefaultFile[] = "kelo.log";
inline constexpr char kLogDefaultTitle[] = "Running Information";

class Log_Cfg {
public:
    virtual const char* file() const = 0;
    /// Heads the banners and message boxes. Loggers of one title share a mutex across processes.
    virtual const char* title() const = 0;
    virtual const char* ini_file() const = 0;
    virtual const char* locale() const = 0;
    virtual std::uint32_t maxsize() const = 0;
    /// A full file is emptied without a backup.
    virtual bool overwrite() const = 0;
    virtual unsigned output() const = 0;
    virtual unsigned level() const = 0;
    virtual unsigned style() const = 0;
    virtual unsigned subjects() const = 0;
    virtual bool flush() const = 0;
    /// The number of backups kept; all of them when it is not positive.
    virtual int maxcount() const = 0;
    virtual int mode() const = 0;
    /// Banners frame the file.
    virtual bool head() const = 0;
    /// The module whose folder holds a relative `file`.
    virtual HMODULE module() const = 0;
    virtual unsigned console_level() const = 0;
    virtual int charset() const = 0;
    /// Calendar seconds at the open, and the tick count that goes with them.
    virtual std::int64_t start_time() const = 0;
    virtual std::uint32_t start_tick() const = 0;

protected:
    ~Log_Cfg() = default;
};

/// A setting that a reload changes while other threads read it.
template <class T>
class Log_Live_Setting {
public:
    Log_Live_Setting(T value) : m_value(value) {}
    Log_Live_Setting(const Log_Live_Setting& other) : m_value(other) {}
    operator T() const { return m_value; }

    Log_Live_Setting& operator=(const Log_Live_Setting& other)
    {
        m_value = other;
        return *this;
    }

private:
    std::atomic<T> m_value;
};

struct Log_Mask_Name {
    const char* names; // separated by ',' or ';'
    unsigned mask;
};

class Log_Cfg_T final : public Log_Cfg {
public:
    explicit Log_Cfg_T(const char* file = nullptr, const char* title = nullptr, int mode = kLogAppendText);

    /// Takes what the getters of `other` give, except the INI file. Null does nothing.
    void copy_from(const Log_Cfg* other);
    /// Reads the keys that are there over the settings; a null argument means the one used last. 0, or -1.
    int load(const char* section = nullptr, const char* ini_file = nullptr);
    /// True once for each change of the INI file's time.
    bool is_ini_changed();
    /// True when the include and exclude lists let the line through. `subject` may be null.
    bool filter(const char* text, const char* subject) const;
    /// Sets `mask` from the entry that has the name, in any letter case: 0, or -1 when none has.
    static int parse_mask_name(unsigned& mask, std::string text, std::span<const Log_Mask_Name> table);

    const char* file() const override { return m_file.c_str(); }
    const char* title() const override { return m_title.c_str(); }
    const char* ini_file() const override { return m_ini_file.c_str(); }
    const char* locale() const override { return m_locale.c_str(); }
    std::uint32_t maxsize() const override { return m_maxsize; }
    bool overwrite() const override { return m_overwrite; }
    unsigned output() const override { return m_output; }
    unsigned level() const override { return m_level; }
    unsigned style() const override { return m_style; }
    unsigned subjects() const override { return m_subjects; }
    bool flush() const override { return m_flush; }
    int maxcount() const override { return m_maxcount; }
    int mode() const override { return m_mode; }
    bool head() const override { return m_head; }
    HMODULE module() const override { return m_module; }
    unsigned console_level() const override { return m_console_level; }
    int charset() const override { return m_charset; }
    std::int64_t start_time() const override { return m_start_time; }
    std::uint32_t start_tick() const override { return m_start_tick; }

    std::string m_file;
    std::string m_title;
    std::uint32_t m_maxsize = 10 << 20;
    int m_maxcount = 20;
    Log_Live_Setting<unsigned> m_output = kLogToFile;
    Log_Live_Setting<unsigned> m_level = 7;
    Log_Live_Setting<unsigned> m_console_level = 7;
    Log_Live_Setting<unsigned> m_style = 255;
    Log_Live_Setting<bool> m_flush = false;
    unsigned m_subjects = kLogAllBits;
    bool m_overwrite = false;
    bool m_head = true;
    bool m_wait_new_second = false; // the open waits for a second to begin, so that milliseconds are true
    HMODULE m_module = nullptr;
    std::vector<std::string> m_include;
    std::vector<std::string> m_exclude;
    std::string m_ini_file;
    std::string m_section = "logger";
    std::int64_t m_ini_time = 0;
    int m_mode;
    int m_scramble_key = 0;
    std::string m_locale = ".ACP";
    int m_charset = kLogAsGiven;
    std::int64_t m_start_time = 0;
    std::uint32_t m_start_tick = 0;
};
