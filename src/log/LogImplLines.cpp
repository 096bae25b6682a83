// How the logger builds a line and hands it to each output.
#include "log/LogImpl.h"

#include "log/LogText.h"

#include <algorithm>
#include <bit>

namespace {

/// A line on the stack, so that it can be written without memory. What does not fit is cut.
template <class Char>
class Line {
public:
    // Only the first character is set. Clearing the whole buffer would touch all its stack pages
    // for a short line.
    Line() { m_text[0] = 0; }

    const Char* text() const { return m_text; }
    std::size_t length() const { return m_length; }

    /// `From` is `Char`, or char for ASCII text.
    template <class From>
    void append(std::basic_string_view<From> text)
    {
        // m_length never exceeds kMaxLength, which is one less than the buffer, so the difference
        // cannot wrap and the closing zero has a place.
        const std::size_t count = std::min(text.size(), kMaxLength - m_length);
        std::copy_n(text.data(), count, m_text + m_length);
        m_length += count;
        m_text[m_length] = 0;
    }

    // Formats as char even for a wide line, since append() widens each character. A field is cut
    // at 199 characters.
    template <class Value>
    void append_field(const char* format, Value value)
    {
        char field[200];
        std::snprintf(field, sizeof field, format, value);
        append(log_view(field));
    }

    void append_subject(std::basic_string_view<Char> subject)
    {
        // Pads the subject to a fixed width so that the text behind it lines up. "NET" has 3
        // characters, so the field text is taken from offset 3: five blanks and the bracket,
        // giving "[NET     ]". A subject of more than 8 characters is cut to 8.
        constexpr std::string_view kBlankField = "        ]";
        subject = subject.substr(0, kBlankField.size() - 1);
        append(log_view("["));
        append(subject);
        append(kBlankField.substr(subject.size()));
    }

    /// A cut line gives up its last character, so that the next one still starts on a line of its own.
    void end()
    {
        if (m_length > 0 && (m_text[m_length - 1] == '\n' || m_text[m_length - 1] == '\r'))
            return;
        m_length = std::min(m_length, kMaxLength - 1);
        append(log_view("\n"));
    }

private:
    static constexpr std::size_t kMaxLength = kLogLineSize - 1;

    std::size_t m_length = 0;
    Char m_text[kLogLineSize];
};

template <class Char>
void append_prefixes(Line<Char>& line, Log_Impl_T& logger, const Char* subject, unsigned level,
                     unsigned style)
{
    if (style & (kLogLongTime | kLogShortTime)) {
        Log_Time_Buffer time;
        // The short form is used only when the long flag is absent, so the long form wins when
        // both are set.
        line.append_field("[%s]", logger.time_text(time, false, !(style & kLogLongTime)));
    }
    if (style & kLogLevelName)
        line.append_field("[%s]", logger.level_name(level));
    if (style & kLogProcessId)
        line.append_field("[Px%04lx]", GetCurrentProcessId());
    if (style & kLogThreadId)
        line.append_field("[Tx%04lx]", GetCurrentThreadId());
    if ((style & kLogSubject) && subject)
        line.append_subject(subject);
    // A narrow line without prefixes starts directly with its text; a wide one gets the blank in
    // either case.
    if (line.length() > 0 || std::is_same_v<Char, wchar_t>)
        line.append(log_view(" "));
}

UINT icon_for(unsigned level)
{
    return level == kLogError ? MB_ICONERROR : MB_ICONINFORMATION;
}

/// The outputs other than the file.
void show_line(const Log_Cfg& cfg, unsigned level, const char* line)
{
    // Levels are single bits tested against a mask. The mask applies to the console alone; the
    // debugger and the message box get each line that comes here.
    if ((cfg.output() & kLogToConsole) && (cfg.console_level() & level))
        std::fputs(line, stdout); // a text stream, which takes every line in the code page
    if (cfg.output() & kLogToDebugger)
        OutputDebugStringA(line);
    if (cfg.output() & kLogToMessageBox)
        MessageBoxA(nullptr, line, cfg.title(), icon_for(level));
}

void show_line(const Log_Cfg& cfg, unsigned level, const wchar_t* line)
{
    if ((cfg.output() & kLogToConsole) && (cfg.console_level() & level))
        log_put_wide(stdout, line, false);
    if (cfg.output() & kLogToDebugger)
        OutputDebugStringW(line);
    // The configured title is narrow text, which MessageBoxW cannot take, so a fixed one stands
    // in.
    if (cfg.output() & kLogToMessageBox)
        MessageBoxW(nullptr, line, L"Logger", icon_for(level));
}

} // namespace

int log_bit_index(unsigned value)
{
    // Gives the position of a single bit: 1 gives 0, 2 gives 1, 8 gives bit_width(7) = 3. A value
    // between two bits rounds up, so 5 gives 3. Zero is caught first because value - 1 would wrap.
    return value <= 1 ? 0 : std::bit_width(value - 1);
}

template <class Char>
void Log_Impl_T::send_to_file(const Char* line, std::size_t length)
{
    try {
        const Log_Mutex_Guard guard(m_lock);
        // The size is tested before the write, so a line is not split between two parts: the one
        // that would pass the limit opens the new part.
        if (m_io->size() + length > m_cfg.maxsize())
            backup();
        write_text(line);
        if (m_cfg.flush())
            m_io->flush();
    } catch (...) {
        // The exception ends here, so send_line() still goes on to the other outputs after a
        // failed write.
        std::printf("\nLog_Impl_T<IO, LOCK, CFG>::%s catch exception CATCHED.\n",
                    std::is_same_v<Char, char> ? "log_msg_i" : "log_msg_i_w");
    }
}

// Not inlined, so that a line that is not wanted does not touch the stack pages of the buffer.
template <class Char>
[[gnu::noinline]] void Log_Impl_T::send_line(const Char* subject, unsigned level, unsigned style,
                                             const Char* text)
{
    // Zero stands for the configured style, so a caller cannot ask for a line with no style bits
    // by passing 0.
    if (style == 0)
        style = m_cfg.style();
    Line<Char> line;
    append_prefixes(line, *this, subject, level, style);
    line.append(log_view(text));
    if (style & kLogLineEnd)
        line.end();

    if ((m_cfg.output() & kLogToFile) && m_io)
        send_to_file(line.text(), line.length());
    // The file's mutex is free again by now, so a message box that waits for the user does not
    // hold up other writers.
    show_line(m_cfg, level, line.text());
}

void Log_Impl_T::log_msg_i(const char* subject, unsigned level, unsigned style, const char* text)
{
    // This comes before the tests, so that they go by the settings it leaves behind.
    check_reload();
    if (wanted(level) && m_cfg.filter(text, subject))
        send_line(subject, level, style, text);
}

// Wide lines are chosen by level alone; the filter is asked only for narrow ones.
void Log_Impl_T::log_msg_i_w(const wchar_t* subject, unsigned level, unsigned style, const wchar_t* text)
{
    check_reload();
    if (wanted(level))
        send_line(subject, level, style, text);
}

char* Log_Impl_T::hex_text(unsigned value, char* buffer, std::size_t size)
{
    // Eight digits and the closing zero need 9 characters. A smaller buffer is returned untouched,
    // and a null one as null. Short values are padded with blanks: 255 gives six blanks and "ff".
    if (buffer && size > 8)
        std::snprintf(buffer, size, "%8x", value);
    return buffer;
}

const char* Log_Impl_T::level_name(unsigned level)
{
    // The order follows the level bits: 4 has index 2 and reads "WAN", 256 has index 8 and reads
    // "SPK", and 512 falls outside and reads "UNK". A new level needs its name at the place of its
    // bit.
    constexpr const char* kNames[] = {"CRT", "ERR", "WAN", "INF", "VBS", "DBG", "PRF", "TRC", "SPK"};
    const int index = log_bit_index(level);
    return index < std::ssize(kNames) ? kNames[index] : "UNK";
}

const char* Log_Impl_T::time_text(Log_Time_Buffer& buffer, bool file_form, bool short_form)
{
    return log_time_text(buffer, file_form, short_form, m_cfg.start_time(), m_cfg.start_tick());
}
