#include "audio/LameDecoder.h"

#include "util/Boundary.h"
#include "util/ResultCodes.h"

#include <iterator>

int CLameDeocder::SetCallback(LameDecodeCallback pfnCallback, void* pArg, void* pUser)
{
    m_pfnCallback = pfnCallback;
    m_pCallbackArg = pArg;
    m_pUser = pUser;
    return kOk;
}

int CLameDeocder::SetFile(const wchar_t* szPath)
{
    m_strFile = szPath ? szPath : L"";
    return kOk;
}

int CLameDeocder::svc()
{
    m_nResult = kOk;
    if (!run_guarded("CLameDeocder::svc()", [this] { m_nResult = Decode(); })) {
        LOG_ERROR("CLameDeocder::svc() | lame_main decode error:%d[0X%x]", m_nResult, m_nResult);
        m_nResult = kFailed;
        if (m_pfnCallback)
            m_pfnCallback(nullptr, kDecodeEnd, m_pUser);
    }
    m_nSleepMs = kDefaultSleepMs;
    return m_nResult;
}

int CLameDeocder::Decode()
{
    // The front end would take a leading dash for an option.
    const std::wstring path = m_strFile.starts_with(L'-') ? L".\\" + m_strFile : m_strFile;
    const wchar_t* const argv[] = {L"mp3dec.exe", L"--decode", path.c_str(), L"temp.pcm"};
    return lame_main(std::size(argv), argv, m_pfnCallback, m_pUser, m_nSleepMs, &m_nStop);
}
