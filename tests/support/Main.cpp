// The tests' entry point. Unlike GoogleTest's own, it lets the process exit only once every thread of it has
// started: Wine can crash a process that exits while one of its threads is still starting, and GoogleTest
// starts a thread to watch each thread that first uses its thread-local state (a SCOPED_TRACE does), so a
// test that is quick after its first trace would now and then end in a crash after it passed.
#include "support/Wait.h"
#include "util/Handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_runningThreads = 1; // the main thread

// The loader calls it in each thread once that thread runs, and again as it ends.
void NTAPI NoteThread(void*, DWORD reason, void*)
{
    if (reason == DLL_THREAD_ATTACH)
        ++g_runningThreads;
    else if (reason == DLL_THREAD_DETACH)
        --g_runningThreads;
}

extern "C" __attribute__((used, section(".CRT$XLY"))) const PIMAGE_TLS_CALLBACK g_noteThread = NoteThread;

/// Those that have started and not yet gone, and those that are still starting.
int ThreadsOfThisProcess()
{
    const unique_kernel_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int threads = 0;
    for (BOOL more = snapshot && Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry))
        threads += entry.th32OwnerProcessID == GetCurrentProcessId();
    return threads;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!WaitUntil([] { return ThreadsOfThisProcess() <= g_runningThreads; }, 10000))
        std::fprintf(stderr, "%d threads, of which %d have started\n", ThreadsOfThisProcess(),
                     g_runningThreads.load());
    return result;
}
