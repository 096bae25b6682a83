/*
 * Wraps the Win32 file calls and reports system failures through return values. A CFile holds one
 * handle, and reads, writes and seeks share that handle's position, so each Read or Write goes on
 * where the last call stopped. The free functions take paths and keep nothing open afterwards.
 */
#include "util/File.h"

#include <array>
#include <optional>

namespace {

// One row of CreateFileA arguments per mode. Open picks the row by the mode's number, so a new
// mode needs its row at the same place in the table.
struct OpenFlags {
    DWORD access;
    DWORD sharing;
    DWORD disposition;
};

// In the order of CFile::Mode.
constexpr OpenFlags kOpenFlags[] = {
    {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING},
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING},
    {GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS},
    {GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW},
    {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS},
};

bool SeekTo(HANDLE file, std::int64_t offset)
{
    // With FILE_BEGIN the system takes the distance as unsigned, so a negative offset is refused
    // here. An offset beyond the end is accepted; a read there gets 0 bytes.
    return offset >= 0 && SetFilePointerEx(file, {.QuadPart = offset}, nullptr, FILE_BEGIN);
}

std::size_t ReadFrom(HANDLE file, void* buffer, std::size_t bytes)
{
    DWORD done = 0;
    return ReadFile(file, buffer, bytes, &done, nullptr) ? done : 0;
}

} // namespace

bool CFile::Open(const std::string& path, Mode mode)
{
    // Closing comes first, so that the old handle's sharing mode cannot block opening the same
    // file again. It also means that a failed Open leaves no file open.
    Close();
    const OpenFlags& flags = kOpenFlags[static_cast<int>(mode)];
    const HANDLE file = CreateFileA(path.c_str(), flags.access, flags.sharing, nullptr, flags.disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA signals failure with INVALID_HANDLE_VALUE, while the owner knows only null as
    // "none". Storing the value would make the object look open.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    m_hFile.reset(file);
    return true;
}

std::int64_t CFile::GetLength() const
{
    LARGE_INTEGER length{};
    return GetFileSizeEx(m_hFile.get(), &length) ? length.QuadPart : 0;
}

bool CFile::SetLength(std::int64_t length)
{
    // SetEndOfFile cuts or extends the file at the current position, hence the Seek. The position
    // stays at the new end.
    return Seek(length) && SetEndOfFile(m_hFile.get());
}

bool CFile::Seek(std::int64_t offset)
{
    return SeekTo(m_hFile.get(), offset);
}

std::size_t CFile::Read(void* buffer, std::size_t bytes)
{
    return ReadFrom(m_hFile.get(), buffer, bytes);
}

// Not one ReadFile with an OVERLAPPED offset: under Wine each of those waits for an answer from its server.
std::size_t CFile::ReadAt(std::int64_t offset, void* buffer, std::size_t bytes) const
{
    return SeekTo(m_hFile.get(), offset) ? ReadFrom(m_hFile.get(), buffer, bytes) : 0;
}

bool CFile::Write(const void* data, std::size_t bytes)
{
    DWORD done = 0;
    // Writing nothing succeeds without a system call, even when no file is open.
    return bytes == 0 || (WriteFile(m_hFile.get(), data, bytes, &done, nullptr) && done == bytes);
}

std::string GetSystemTempFolder()
{
    char folder[MAX_PATH + 1] = "";
    // When the buffer is too small the call returns the size it needs, which fails this test and
    // gives an empty string.
    return GetTempPathA(sizeof folder, folder) < sizeof folder ? folder : "";
}

FILETIME GetLastWriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes))
        return {};
    return attributes.ftLastWriteTime;
}

bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    const auto identity = [](const std::string& path) -> std::optional<std::array<DWORD, 3>> {
        // Access 0 asks for attributes only, so a file that someone else holds without sharing can
        // still be compared. Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, so it has
        // no identity here.
        const HANDLE handle = CreateFileA(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        const unique_kernel_handle file(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
        BY_HANDLE_FILE_INFORMATION about;
        if (!file || !GetFileInformationByHandle(file.get(), &about))
            return std::nullopt;
        // The volume's serial number and the file index together name the file itself, so two hard
        // links to it match as well.
        return std::array{about.dwVolumeSerialNumber, about.nFileIndexHigh, about.nFileIndexLow};
    };
    const auto firstIdentity = identity(first);
    // The first test is needed because two empty optionals compare equal: two missing files would
    // otherwise count as the same.
    return firstIdentity && firstIdentity == identity(second);
}

std::string GetFullPath(const std::string& path)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    // On success the length leaves out the terminator, so it is below MAX_PATH. A longer path
    // makes the call return the size needed, and the input is handed back unchanged.
    return length > 0 && length < MAX_PATH ? full : path;
}
