#include "util/File.h"

namespace {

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

} // namespace

bool CFile::Open(const std::string& path, Mode mode)
{
    Close();
    const OpenFlags& flags = kOpenFlags[static_cast<int>(mode)];
    const HANDLE file = CreateFileA(path.c_str(), flags.access, flags.sharing, nullptr, flags.disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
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
    return Seek(length) && SetEndOfFile(m_hFile.get());
}

bool CFile::Seek(std::int64_t offset)
{
    return SetFilePointerEx(m_hFile.get(), {.QuadPart = offset}, nullptr, FILE_BEGIN);
}

std::size_t CFile::Read(void* buffer, std::size_t bytes)
{
    DWORD done = 0;
    return ReadFile(m_hFile.get(), buffer, bytes, &done, nullptr) ? done : 0;
}

std::size_t CFile::ReadAt(std::int64_t offset, void* buffer, std::size_t bytes) const
{
    if (offset < 0)
        return 0;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    return ReadFile(m_hFile.get(), buffer, bytes, &done, &position) ? done : 0;
}

bool CFile::Write(const void* data, std::size_t bytes)
{
    DWORD done = 0;
    return bytes == 0 || (WriteFile(m_hFile.get(), data, bytes, &done, nullptr) && done == bytes);
}

std::string GetSystemTempFolder()
{
    char folder[MAX_PATH + 1] = "";
    return GetTempPathA(sizeof folder, folder) < sizeof folder ? folder : "";
}

FILETIME GetLastWriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes))
        return {};
    return attributes.ftLastWriteTime;
}
