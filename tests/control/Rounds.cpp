#include "control/Rounds.h"

#include "support/Control.h"
#include "support/ImportPatch.h"
#include "support/Program.h"
#include "util/Lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <deque>
#include <thread>

namespace {

constexpr DWORD kHangMs = 120000; // without a step
// A call from the host's loop may hand a slow host every block that waited when it began, each taking up to
// two blocks' time, and under emulation the work between is several times slower. A call that never returns
// still ends its round well before a test's time runs out.
constexpr DWORD kCallMs = 90000;
constexpr DWORD kWatchMs = 500;
constexpr std::size_t kLargestAllocation = 24 << 20;
constexpr std::size_t kSmallAllocation = 100;
constexpr long kDiskBytesPerStep = 1 << 20;
constexpr std::size_t kStepsShown = 400;

std::atomic<unsigned> g_seed;
std::atomic<unsigned> g_stepCount;
std::atomic<long> g_diskRoom;
std::atomic<long> g_allocationsLeft; // up to and with the one that fails
std::atomic<DWORD> g_failingThread;  // the thread whose allocations g_allocationsLeft counts
std::atomic<bool> g_bEveryThread;    // or every thread's
std::atomic<bool> g_bFailureArmed;
std::atomic<Refusal> g_refusal = Refusal::None; // for every thread
std::atomic<long> g_failedAllocations;
std::atomic<long> g_failedWrites;
std::atomic<DWORD> g_readingThread; // whose allocations are not refused: the host's, while it reads aside
std::atomic<void (*)(const char*)> g_logReader;
std::atomic<bool> g_bInCall;    // from the host's loop
std::atomic<DWORD> g_callBegan; // the tick at which that call began
int g_callDepth = 0;            // of the host's thread alone
DWORD g_longestCallMs = 0;
CLock g_stepsLock;
std::deque<std::string> g_steps;

unsigned long Setting(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text ? std::strtoul(text, nullptr, 10) : fallback;
}

void Report(const char* what)
{
    CAutoLock __lock(&g_stepsLock);
    for (const std::string& step : g_steps)
        std::printf("  %s\n", step.c_str());
    std::printf("%s. To repeat it: TESSARON_SEED=%u TESSARON_ROUNDS=1\n", what, g_seed.load());
    std::fflush(stdout);
}

/// The addresses in the control at which a thread is and may return to, as addr2line wants them.
void PrintStack(const CONTEXT& context)
{
    constexpr int kWordsSearched = 3000;
    MEMORY_BASIC_INFORMATION about;
    const auto print = [&](DWORD address) {
        if (VirtualQuery(reinterpret_cast<void*>(address), &about, sizeof about) &&
            about.AllocationBase == ControlModule() && about.Protect == PAGE_EXECUTE_READ)
            std::printf(" +%lx", address - reinterpret_cast<DWORD>(ControlModule()));
    };
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(context.Eip), &module))
        GetModuleFileNameA(module, name, sizeof name);
    std::printf("At %lx (%s+%lx); in Tessaron.ocx:", context.Eip,
                std::strrchr(name, '\\') ? std::strrchr(name, '\\') + 1 : name,
                context.Eip - reinterpret_cast<DWORD>(module));
    print(context.Eip);
    const auto* word = reinterpret_cast<const DWORD*>(context.Esp);
    VirtualQuery(word, &about, sizeof about);
    const DWORD* end = static_cast<const DWORD*>(about.BaseAddress) + about.RegionSize / sizeof *word;
    std::for_each(word, std::min(end, word + kWordsSearched), print);
    std::puts("");
}

void Die(const char* what, const CONTEXT& context)
{
    PrintStack(context);
    Report(what);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
}

// First in line, because the system swallows what is raised inside some window procedures.
LONG WINAPI OnException(EXCEPTION_POINTERS* exception)
{
    if (const DWORD code = exception->ExceptionRecord->ExceptionCode; code >= ERROR_SEVERITY_ERROR) {
        std::printf("Exception %lx. ", code);
        Die("Crashed", *exception->ContextRecord);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    Die("Aborted", context);
}

void WatchForHang(HANDLE done, DWORD threadId)
{
    unsigned seen = g_stepCount;
    for (DWORD progressed = GetTickCount(); WaitForSingleObject(done, kWatchMs) == WAIT_TIMEOUT;) {
        // The clock is read after the call's beginning: a call that began after it would seem to have begun
        // in the future, and 49 days long.
        const bool bInCall = g_bInCall;
        const DWORD callBegan = g_callBegan;
        const DWORD now = GetTickCount();
        if (const unsigned steps = g_stepCount; steps != seen) {
            seen = steps;
            progressed = now;
        }
        const bool bHung = now - progressed > kHangMs;
        if (!bHung && !(bInCall && now - callBegan > kCallMs))
            continue;
        const unique_kernel_handle thread(OpenThread(THREAD_GET_CONTEXT, FALSE, threadId));
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread.get(), &context);
        // Whether the host's thread waits for one of ours, for a lock, or for Wine.
        PrintThreadsOf(GetCurrentProcessId());
        // Each is held only while its context is taken: one that holds a lock the printing takes would stop
        // it.
        std::vector<std::pair<DWORD, CONTEXT>> others;
        for (const DWORD other : ThreadsOf(GetCurrentProcessId())) {
            const unique_kernel_handle handle(
                OpenThread(THREAD_GET_CONTEXT | THREAD_SUSPEND_RESUME, FALSE, other));
            if (other == GetCurrentThreadId() || other == threadId || !handle ||
                SuspendThread(handle.get()) == static_cast<DWORD>(-1))
                continue;
            others.emplace_back(other, CONTEXT{});
            others.back().second.ContextFlags = CONTEXT_CONTROL;
            GetThreadContext(handle.get(), &others.back().second);
            ResumeThread(handle.get());
        }
        for (const auto& [other, its] : others) {
            std::printf("Thread %lx: ", other);
            PrintStack(its);
        }
        std::printf("The host's thread %lx: ", threadId);
        Die(bHung ? "Hung" : "Hung in a call from the host's loop, its handlers busy", context);
    }
}

int WINAPI NoMessageBox(HWND, LPCWSTR, LPCWSTR, UINT)
{
    return IDOK;
}

INT_PTR WINAPI NoDialog(HINSTANCE, LPCWSTR, HWND, DLGPROC, LPARAM)
{
    return IDOK;
}

HRESULT WINAPI NoPropertyFrame(HWND, UINT, UINT, LPCOLESTR, ULONG, IUnknown**, ULONG, CLSID*, LCID, DWORD,
                               void*)
{
    return S_OK;
}

// Counting only the allocations of the thread that armed the failure keeps the other threads' timing out of
// it, so that a seed fails at the same allocation every time. Every thread's count for a test that waits
// while a device's thread works for it.
bool Refused(std::size_t bytes)
{
    if (g_readingThread == GetCurrentThreadId())
        return false;
    const Refusal refusal = g_refusal;
    const bool bRefused = bytes > kLargestAllocation || refusal == Refusal::All ||
                          (refusal == Refusal::Small && bytes < kSmallAllocation) ||
                          ((g_bEveryThread || g_failingThread == GetCurrentThreadId()) &&
                           g_allocationsLeft > 0 && --g_allocationsLeft == 0);
    g_failedAllocations += bRefused;
    return bRefused;
}

void* AllocateLittle(std::size_t bytes)
{
    return Refused(bytes) ? nullptr : std::malloc(bytes);
}

void* AllocateLittleZeroed(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size) {
        ++g_failedAllocations;
        return nullptr;
    }
    return Refused(count * size) ? nullptr : std::calloc(count, size);
}

void* ReallocateLittle(void* memory, std::size_t bytes)
{
    return Refused(bytes) ? nullptr : std::realloc(memory, bytes);
}

BOOL WINAPI WriteLittle(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (std::cmp_less_equal(bytes, g_diskRoom.load())) {
        g_diskRoom -= bytes;
        return WriteFile(file, data, bytes, written, overlapped);
    }
    *written = 0;
    ++g_failedWrites;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// A boundary logs the text of what it catches, and a window procedure has no other way to tell.
void WINAPI ReadLogLine(LPCSTR line)
{
    for (const char* text : {"| unknown exception", "| vector::", "std::vector", "| basic_string", "::at",
                             "| bad optional", "| bad_function_call", "| std::bad_array", "| std::get"}) {
        if (std::strstr(line, text))
            ADD_FAILURE() << line;
    }
    if (std::strstr(line, " is lost"))
        ADD_FAILURE() << line;
    if (const auto reader = g_logReader.load())
        reader(line);
}

} // namespace

void RunRounds(long rounds, const std::function<void(Dice&)>& round)
{
    const HMODULE module = ControlModule();
    const ImportPatch patches[] = {
        {"MessageBoxW", NoMessageBox, module},
        {"DialogBoxParamW", NoDialog, module},
        {"malloc", AllocateLittle, module},
        {"calloc", AllocateLittleZeroed, module},
        {"realloc", ReallocateLittle, module},
        {"WriteFile", WriteLittle, module},
        {"OleCreatePropertyFrame", NoPropertyFrame, module},
        {"OutputDebugStringA", ReadLogLine, module},
    };
    const unique_handle<void*, RemoveVectoredExceptionHandler> handler(
        AddVectoredExceptionHandler(TRUE, OnException));
    const scope_exit restore([before = std::signal(SIGABRT, OnAbort)] { std::signal(SIGABRT, before); });
    const unique_kernel_handle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const std::jthread watchdog(WatchForHang, done.get(), GetCurrentThreadId());
    const scope_exit finish([&] { SetEvent(done.get()); });

    const unsigned first = Setting("TESSARON_SEED", 1);
    const unsigned count = Setting("TESSARON_ROUNDS", rounds);
    const scope_exit plenty([] { RefuseAllocations(Refusal::None); });
    for (g_seed = first; g_seed != first + count; ++g_seed) {
        g_steps.clear();
        Dice dice(g_seed);
        EXPECT_NO_THROW(round(dice));
        if (testing::Test::HasFailure())
            return Report("Failed");
    }
    std::printf("%u rounds from seed %u, %u steps", count, first, g_stepCount.load());
    if (g_longestCallMs)
        std::printf(", the longest call from a host's loop %lu ms", g_longestCallMs);
    std::puts("");
}

void FailAllocation(long number, bool bEveryThread)
{
    g_allocationsLeft = 0;
    g_failingThread = GetCurrentThreadId();
    g_bEveryThread = bEveryThread;
    g_bFailureArmed = number > 0;
    g_allocationsLeft = number;
}

bool AllocationFailed()
{
    return g_bFailureArmed && g_allocationsLeft == 0;
}

void RefuseAllocations(Refusal refusal)
{
    g_refusal = refusal;
}

long FailedAllocations()
{
    return g_failedAllocations;
}

long FailedWrites()
{
    return g_failedWrites;
}

void ReadLog(void (*reader)(const char* line))
{
    g_logReader = reader;
}

ReadingAside::ReadingAside() : m_outer(g_readingThread.exchange(GetCurrentThreadId())) {}

ReadingAside::~ReadingAside()
{
    g_readingThread = m_outer;
}

Dice LaterDice(unsigned set)
{
    return Dice(g_seed * 2654435761u + 0x5EED + set * 0x9E3779B9u);
}

OutermostCall::OutermostCall()
{
    if (g_callDepth++ == 0) {
        g_callBegan = GetTickCount();
        g_bInCall = true;
    }
}

OutermostCall::~OutermostCall()
{
    if (--g_callDepth == 0) {
        g_bInCall = false;
        g_longestCallMs = std::max(g_longestCallMs, GetTickCount() - g_callBegan);
    }
}

void BeginStep(const std::string& what)
{
    ++g_stepCount;
    g_diskRoom = kDiskBytesPerStep;
    CAutoLock __lock(&g_stepsLock);
    g_steps.push_back(what);
    if (g_steps.size() > kStepsShown)
        g_steps.pop_front();
}
