// The owner of an open file, read and written without buffering.
#pragma once

#include "util/Handle.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFile {
public:
    enum class Mode {
        Read,       // nobody can change or delete the file meanwhile
        ReadShared, // others may be writing it
        Create,     // replaces an existing file
        CreateNew,  // fails on an existing file
        Update,     // reads and writes; made when missing
    };

    CFile() = default;
    CFile(const std::string& path, Mode mode) { Open(path, mode); }

    /// After a failure GetLastError() says why.
    bool Open(const std::string& path, Mode mode);
    /// False when the system reports a failure only now, as a network drive may.
    bool Close() { return !m_hFile || CloseHandle(m_hFile.release()); }
    explicit operator bool() const { return static_cast<bool>(m_hFile); }

    /// 0 when no file is open.
    std::int64_t GetLength() const;
    bool SetLength(std::int64_t length);
    bool Seek(std::int64_t offset);

    /// The number of bytes read, which is short at the file's end and on an error.
    std::size_t Read(void* buffer, std::size_t bytes);
    /// Seek and Read. It moves the position too, so threads that share a file need a lock.
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t bytes) const;
    /// True when every byte was written.
    bool Write(const void* data, std::size_t bytes);

private:
    unique_kernel_handle m_hFile;
};

/// With its closing backslash.
std::string GetSystemTempFolder();
/// Zero when the file is not found.
FILETIME GetLastWriteTime(const std::string& path);
/// False for a folder.
bool IsFile(const std::string& path);
/// True when both paths lead to one existing file, however they are spelled.
bool IsSameFile(const std::string& first, const std::string& second);
/// `path` as seen from the current folder now; as it is when the system cannot tell.
std::string GetFullPath(const std::string& path);
