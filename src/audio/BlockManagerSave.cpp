// Saving the loaded audio in the form it was loaded in.
#include "audio/BlockManager.h"

#include "log/Log.h"
#include "log/LogText.h"
#include "util/ResultCodes.h"
#include "util/TimeStamp.h"

namespace {

bool UserAgreesToReplace(const std::string& name)
{
    const std::wstring question = L"文件" + log_to_wide(name) + L"已经存在，要覆盖吗?";
    return MessageBoxW(GetActiveWindow(), question.c_str(), L"Tessaron", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

long CBlockManager::SaveWavFile(const std::string& name, std::span<const short> peaks)
{
    LOG_TRACE("CBlockManager::SaveWavFile() | ");
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES && !UserAgreesToReplace(name))
        return kOk;

    const std::string temp =
        MakeTempName(m_pCtrl ? m_pCtrl->GetTempFolder() : GetSystemTempFolder(), "Record_");
    const scope_exit removeTemp([&] { DeleteFileA(temp.c_str()); });
    if (const long result = WriteCopy(temp); result != kOk)
        return result;

    const std::string target = name.empty() ? m_strWavFile : name;
    if (!CopyFileA(temp.c_str(), target.c_str(), FALSE))
        return kCopyFailed;
    // The blocks go on reading the file that was loaded, which stays open.
    m_strWavFile = target;
    // The peaks only make painting quicker, and the target may have a file of the user's beside it.
    SavePeakFile(peaks, GetLastWriteTime(target));
    return kOk;
}

long CBlockManager::WriteCopy(const std::string& path) const
{
    CAutoLock __lock(&m_Lock);
    if (m_History.Size() == 0)
        return kNoData;
    CFile file(path, CFile::Mode::Create);
    if (!file)
        return kCannotOpen;

    const long bytes = m_History.Current().Length();
    WavHeader header = m_WavHeader;
    header.SetDataSize(bytes);
    if (m_nFileType == kWavFile && !file.Write(&header, sizeof header))
        return kShortWrite;
    return WriteAudio(file, 0, bytes);
}
