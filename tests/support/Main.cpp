// The tests' entry point. Unlike GoogleTest's own, it lets the process exit only once every thread of it has
// started: Wine can crash a process that exits while one of its threads is still starting, and GoogleTest
// starts a thread to watch each thread that first uses its thread-local state (a SCOPED_TRACE does), so a
// test that is quick after its first trace would now and then end in a crash after it passed.
#include "support/Program.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <windows.h>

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

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const auto threads = [] { return static_cast<int>(ThreadsOf(GetCurrentProcessId()).size()); };
    if (!WaitUntil([&] { return threads() <= g_runningThreads; }, 10000))
        std::fprintf(stderr, "%d threads, of which %d have started\n", threads(), g_runningThreads.load());
    return result;
}
