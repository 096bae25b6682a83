// Another Windows program, started by a test.
#pragma once

#include "util/Handle.h"

#include <stdexcept>
#include <string>

class Program {
public:
    explicit Program(std::string commandLine)
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started;
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                            &startup, &started))
            throw std::runtime_error("cannot start " + commandLine);
        CloseHandle(started.hThread);
        m_process.reset(started.hProcess);
    }
    ~Program() { TerminateProcess(m_process.get(), 1); }

    /// The exit code; STILL_ACTIVE when the deadline passes first.
    DWORD Wait()
    {
        DWORD code = STILL_ACTIVE;
        WaitForSingleObject(m_process.get(), 120000);
        GetExitCodeProcess(m_process.get(), &code);
        return code;
    }

    HANDLE Detach() { return m_process.release(); }

private:
    unique_kernel_handle m_process;
};
