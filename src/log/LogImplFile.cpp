// What the logger writes to its file besides lines: raw bytes, rules and banners; and the size rotation.
#include "log/LogImpl.h"

#include "log/LogFiles.h"
#include "log/LogPath.h"
#include "log/LogText.h"

#include <algorithm>

#define BANNER_RULE "=============================================================\n"

namespace {

// write_head() passes an empty path when the module is the host program itself; the banner then
// shows a blank in place of a time.
std::string banner_file_time(const std::string& path)
{
    return path.empty() ? " " : log_get_file_time(path.c_str());
}

std::string without_extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // A dot counts only behind the last separator: "logs.d/app" has its dot at 4 and its separator
    // at 6, so it stays whole, while "logs/app.log" becomes "logs/app". Without a separator, npos
    // + 1 wraps to 0 and a dot at any position counts. Without a dot, substr() up to npos gives
    // the whole path.
    return dot >= log_last_separator(path) + 1 ? path.substr(0, dot) : path;
}

/// Oldest first.
std::vector<std::string> list_backups(const std::string& stem)
{
    const std::string folder = log_get_folder_of_path(stem, '/');
    std::vector<std::string> backups;
    log_list_files(folder.empty() ? "./" : folder, log_get_file_name(stem, '/') + "_*.log", backups, true);
    std::ranges::sort(backups);
    return backups;
}

/// Further backups within one second are numbered on from the last, so that names keep sorting by age.
std::string backup_name(const std::string& stem, const std::vector<std::string>& backups)
{
    // By the calendar: the times that processes count from their own starts disagree by up to a second.
    Log_Time_Buffer time;
    const std::string name = stem + '_' + log_time_text(time, true, false, 0, 0);

    std::string same_second = log_get_file_name(name, '/');
    // Windows file names ignore case, so both names are lowered before they are compared.
    log_to_lower(same_second);
    unsigned next = 0;
    for (const std::string& path : backups) {
        std::string other = log_get_file_name(path, '/');
        log_to_lower(other);
        // What follows the shared part and one more character is read as a number. "app_T.log"
        // leaves "log", which reads as 0 and makes next 1; "app_T_001.log" leaves "001.log" and
        // makes it 2. With no match, next stays 0 and the name gets no number.
        if (other.starts_with(same_second))
            next = std::max<unsigned>(next, std::strtoul(&other[same_second.size() + 1], nullptr, 10) + 1);
    }
    char number[16];
    // The zeros keep the order by name equal to the order by number up to 999, and the unnumbered
    // file sorts ahead of them because '.' comes before '_'.
    std::snprintf(number, sizeof number, "_%03u", next);
    return name + (next > 0 ? number : "") + ".log";
}

} // namespace

int Log_Impl_T::write(const void* bytes, std::size_t length)
{
    const Log_Mutex_Guard guard(m_lock);
    if (!m_io)
        return -1;
    if (m_cfg.m_scramble_key == 0)
        return m_io->write(bytes, length);
    // The caller's bytes are const and scramble() works in place, so a copy is changed and
    // written.
    std::string copy(static_cast<const char*>(bytes), length);
    return m_io->write(copy.data(), scramble(copy.data(), length));
}

// XORs each byte with the key, so a second pass with the same key restores the text. The length
// does not change.
std::size_t Log_Impl_T::scramble(char* buffer, std::size_t length)
{
    for (char& byte : std::span(buffer, length))
        byte ^= m_cfg.m_scramble_key;
    return length;
}

void Log_Impl_T::write_rule(char ch)
{
    if (!m_io || !m_io->file_handle())
        return;
    const Log_Mutex_Guard guard(m_lock);
    // write_text() takes no lock of its own, which is why the guard stands above.
    write_text((std::string(80, ch) + '\n').c_str());
    m_io->flush();
}

void Log_Impl_T::write_text(const char* text)
{
    // Only a wide file needs narrow text converted. The overload below converts only for a
    // multi-byte file, so under any other charset setting each text goes out in the form it came
    // in.
    m_cfg.charset() == kLogWide ? m_io->write_w(log_to_wide(text).c_str()) : m_io->write_str(text);
}

void Log_Impl_T::write_text(const wchar_t* text)
{
    m_cfg.charset() == kLogMultiByte ? m_io->write_str(log_to_ansi(text).c_str()) : m_io->write_w(text);
}

// Formats into a buffer on the stack, so a banner longer than 4095 characters is cut. It takes no
// lock, as backup() calls it by way of write_tail() and write_head() while send_to_file() already
// holds one.
void Log_Impl_T::write_banner(const char* format, ...)
{
    if (!m_io || m_cfg.style() == kLogBare)
        return;
    char banner[4096];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(banner, sizeof banner, format, arguments);
    va_end(arguments);
    write_text(banner);
    m_io->flush();
}

void Log_Impl_T::write_head(bool created)
{
    const std::string host = log_get_module_file_name(nullptr);
    std::string module = log_get_module_file_name(m_cfg.module());
    const std::string version = log_get_file_version(module.c_str());
    // The version has been read by now, so clearing the name leaves the Version field filled even
    // when the host is the module.
    if (module == host)
        module.clear();

    Log_Time_Buffer time;
    const DWORD process = GetCurrentProcessId();
    write_banner(BANNER_RULE "\tOrvanta log file\n"
                             "\tSubject :    %s\n"
                             "\t%s-Time :    %s\n"
                             "\tApplication: %s %s\n"
                             "\tModule:      %s %s\n"
                             "\tPID: %lu (0x%04lx) Version: %s\n" BANNER_RULE,
                 m_cfg.title(), created ? "Created" : "Continued", time_text(time, false, false),
                 host.c_str(), banner_file_time(host).c_str(), module.c_str(),
                 banner_file_time(module).c_str(), process, process, version.c_str());
}

void Log_Impl_T::write_tail(bool ended)
{
    Log_Time_Buffer time;
    const DWORD process = GetCurrentProcessId();
    write_banner(BANNER_RULE "\t%s %s-Time: %s\n\tPID: %lu (0x%04lx)\n" BANNER_RULE, m_cfg.title(),
                 ended ? "End" : "Continue", time_text(time, false, false), process, process);
}

// Closes the current part of the log and begins the next. send_to_file() calls it with the mutex
// held.
int Log_Impl_T::backup()
{
    if (!m_io)
        return -1;
    const std::string stem = without_extension(m_cfg.m_file);
    const std::vector<std::string> backups = list_backups(stem);
    const std::string name = m_cfg.overwrite() ? m_cfg.m_file : backup_name(stem, backups);
    // The count is taken before the new backup exists: with a maximum of 3 and three files there,
    // the oldest goes and the new one makes three again. At most one file goes per call, and a
    // maximum of 0 keeps them all.
    if (m_cfg.maxcount() > 0 && std::ssize(backups) >= m_cfg.maxcount())
        DeleteFileA(backups.front().c_str());

    // The tail has to go out before m_io->backup() and the head after it, so that the old part
    // ends with "Continue-Time" and the new one starts with "Continued-Time".
    if (m_cfg.head())
        write_tail(false);
    const int result = m_io->backup(name.c_str());
    if (m_cfg.head())
        write_head(false);
    return result;
}
