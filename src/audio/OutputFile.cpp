#include "audio/OutputFile.h"

#include "log/Log.h"
#include "log/LogPath.h"
#include "util/ResultCodes.h"

namespace {

// Whatever the error: the name of a file whose deletion is pending is denied, not reported as taken.
constexpr int kNamesToTry = 100;

/// Finds out a target that is open, read-only or a folder before an hour of sound is written in vain.
bool CanReplace(const std::string& target)
{
    if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES)
        return !target.empty() && GetLastError() == ERROR_FILE_NOT_FOUND;
    return static_cast<bool>(CFile(target, CFile::Mode::Update));
}

} // namespace

COutputFile::~COutputFile()
{
    Close();
    if (!m_strPath.empty())
        DeleteFileA(m_strPath.c_str());
}

bool COutputFile::Create(const std::string& path)
{
    m_strPath = path;
    if (!m_File.Open(path, CFile::Mode::CreateNew))
        m_strPath.clear();
    return !m_strPath.empty();
}

bool COutputFile::CreateBeside(const std::string& target)
{
    // Only the full path tells the folder of "D:take.wav".
    m_strTarget = GetFullPath(target);
    if (!CanReplace(m_strTarget))
        return false;
    // A short name, so that it fits the limit on paths wherever the target's does.
    const std::string folder = m_strTarget.substr(0, log_last_separator(m_strTarget) + 1);
    for (int number = 0; number < kNamesToTry; ++number) {
        if (Create(folder + '~' + std::to_string(number) + ".tmp"))
            return true;
    }
    return false;
}

long COutputFile::Write(const void* data, std::size_t bytes)
{
    if (m_File.Write(data, bytes))
        return kOk;
    LOG_ERROR("COutputFile::Write() | %s, error %lu", m_strPath.c_str(), GetLastError());
    return kShortWrite;
}

long COutputFile::WriteWavHeader(const WAVEFORMATEX& format, std::uint32_t dataBytes)
{
    WavHeader header = MakeWavHeader(format);
    header.SetDataSize(dataBytes);
    return Overwrite(0, &header, sizeof header);
}

long COutputFile::Overwrite(std::int64_t offset, const void* data, std::size_t bytes)
{
    return m_File.Seek(offset) ? Write(data, bytes) : kShortWrite;
}

std::string COutputFile::Keep()
{
    Close();
    return std::exchange(m_strPath, {});
}

long COutputFile::ReplaceTarget()
{
    if (!Close())
        return kShortWrite;
    if (!MoveFileExA(m_strPath.c_str(), m_strTarget.c_str(), MOVEFILE_REPLACE_EXISTING))
        return kCannotOpen;
    Keep();
    return kOk;
}
