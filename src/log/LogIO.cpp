#include "log/LogIO.h"

#include "log/LogCfg.h"
#include "log/LogText.h"

#include <io.h>
#include <share.h>

#include <cerrno>

namespace {

const char* stream_mode(int mode)
{
    constexpr const char* kModes[] = {"a+t", "a+b", "wt", "wb"};
    return kModes[mode >= kLogAppendText && mode <= kLogNewBinary ? mode : kLogAppendText];
}

/// Runs `write` at the file's end. Nothing stays in the stream's buffer: once the mutex is released another
/// process may append or rotate, and bytes written late would land on its lines or in the wrong file.
template <class Write>
int append(std::FILE* stream, Write write)
{
    if (!stream)
        return 0;
    std::fseek(stream, 0, SEEK_END);
    const int result = write(stream);
    std::fflush(stream);
    return result;
}

bool ends_in_mid_line(std::FILE* stream)
{
    return std::fseek(stream, -1, SEEK_END) == 0 && std::fgetc(stream) != '\n';
}

bool same_name(std::string one, std::string other)
{
    log_to_lower(one);
    log_to_lower(other);
    return one == other;
}

} // namespace

int Log_IO_FILE::open(const char* name, Log_Mutex* lock, int mode, void*)
{
    m_stream.reset(_fsopen(name, stream_mode(mode), _SH_DENYNO));
    if (!m_stream)
        return errno;
    m_name = name;
    m_lock = lock;
    m_binary = mode == kLogAppendBinary || mode == kLogNewBinary;
    if (mode == kLogAppendText && size() > 0 && ends_in_mid_line(m_stream.get()))
        write_str("\n");
    return 0;
}

int Log_IO_FILE::close()
{
    m_stream.reset();
    return 0;
}

int Log_IO_FILE::write(const void* bytes, std::size_t length)
{
    return append(m_stream.get(), [&](std::FILE* stream) { return std::fwrite(bytes, 1, length, stream); });
}

int Log_IO_FILE::write_w(const wchar_t* text)
{
    return append(m_stream.get(), [&](std::FILE* stream) { return log_put_wide(stream, text, m_binary); });
}

int Log_IO_FILE::write_str(const char* text)
{
    return append(m_stream.get(), [&](std::FILE* stream) { return std::fputs(text, stream); });
}

int Log_IO_FILE::truncate()
{
    if (!m_stream)
        return -1;
    std::rewind(m_stream.get());
    return _chsize(_fileno(m_stream.get()), 0);
}

void Log_IO_FILE::flush()
{
    if (m_stream)
        std::fflush(m_stream.get());
}

std::int64_t Log_IO_FILE::size()
{
    return m_stream ? _filelengthi64(_fileno(m_stream.get())) : 0;
}

int Log_IO_FILE::backup(const char* name)
{
    if (!same_name(name, m_name) && !CopyFileA(m_name.c_str(), name, FALSE))
        return GetLastError();
    truncate();
    return 0;
}
