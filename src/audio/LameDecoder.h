// The thread on which the MP3 front end decodes one file.
#pragma once

#include "audio/mp3dec/FrontEnd.h"
#include "util/Thread.h"

#include <string>

/// Set it up only while the thread is not running.
class CLameDeocder : public lw_thread {
public:
    /// The callback runs on this thread and is given `pUser`; `pArg` is only kept.
    int SetCallback(LameDecodeCallback pfnCallback, void* pArg, void* pUser);
    int SetFile(const wchar_t* szPath);
    /// The pause after each block, for the next run only.
    void SetSleep(int nSleepMs) { m_nSleepMs = nSleepMs; }

    /// Ends the run after its current block, without waiting. Any thread may call it.
    void RequestStop() { m_nStop = 1; }
    /// What the last run answered; read it after wait().
    int Result() const { return m_nResult; }

    int svc() override;

private:
    static constexpr int kDefaultSleepMs = 1;

    int Decode();

    int m_nSleepMs = kDefaultSleepMs;
    LameDecodeCallback m_pfnCallback = nullptr;
    void* m_pCallbackArg = nullptr;
    void* m_pUser = nullptr;
    std::wstring m_strFile;
    int m_nResult = 0;
};
