// Another Windows program, started by a test.
#pragma once

#include "support/Shell.h"
#include "util/Handle.h"

#include <tlhelp32.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

/// The threads of a process: those that run and those that are still starting.
inline std::vector<DWORD> ThreadsOf(DWORD processId)
{
    std::vector<DWORD> threads;
    const unique_kernel_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = snapshot && Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == processId)
            threads.push_back(entry.th32ThreadID);
    }
    return threads;
}

/// What each thread of a process is doing, from Wine's debugger attached to it, to the test's output. It
/// tells a hang from a slow machine. Asked for every thread of every process, the debugger can leave out
/// the very one that hangs; attached to one process, it shows each of its threads.
inline void PrintThreadsOf(DWORD processId)
{
    char line[40];
    std::snprintf(line, sizeof line, "attach 0x%lx\\n", processId);
    std::string commands = line;
    for (const DWORD thread : ThreadsOf(processId)) {
        std::snprintf(line, sizeof line, "bt 0x%lx\\n", thread);
        commands += line;
    }
    commands += "detach\\nquit\\n";
    std::fflush(stdout);
    (void)Shell(TempFolder(), "printf '" + commands + "' | WINEDLLOVERRIDES=mscoree,mshtml= winedbg >&2");
}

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

    /// The exit code; STILL_ACTIVE when the deadline passes first, and then what each thread of the program
    /// is doing goes to the test's output.
    DWORD Wait()
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_process.get(), 120000) == WAIT_TIMEOUT)
            PrintThreadsOf(GetProcessId(m_process.get()));
        GetExitCodeProcess(m_process.get(), &code);
        return code;
    }

    HANDLE Detach() { return m_process.release(); }

private:
    unique_kernel_handle m_process;
};
