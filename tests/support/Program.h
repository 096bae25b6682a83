// Another Windows program, started by a test.
#pragma once

#include "support/Shell.h"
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

    /// The exit code; STILL_ACTIVE when the deadline passes first. Then what each thread of every program
    /// under Wine is doing goes to the test's output, which tells a hang from a slow machine.
    DWORD Wait()
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_process.get(), 120000) == WAIT_TIMEOUT)
            (void)Shell(TempFolder(), "echo 'bt all' | WINEDLLOVERRIDES=mscoree,mshtml= winedbg >&2");
        GetExitCodeProcess(m_process.get(), &code);
        return code;
    }

    HANDLE Detach() { return m_process.release(); }

private:
    unique_kernel_handle m_process;
};
