#include "control/ExceptionPool.h"

#include "util/Boundary.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" void* __real_malloc(std::size_t bytes);

namespace {

std::atomic<DWORD> g_drillThread = 0; // whose next allocation is refused; 0 for none

} // namespace

// The linker sends every call of malloc() in this module here.
extern "C" void* __wrap_malloc(std::size_t bytes)
{
    if (g_drillThread.load(std::memory_order_relaxed) != 0) {
        DWORD drilled = GetCurrentThreadId();
        if (g_drillThread.compare_exchange_strong(drilled, 0))
            return nullptr;
    }
    return __real_malloc(bytes);
}

bool ReadyExceptionPool() noexcept
{
    if (!MakeExceptionState())
        return false;
    g_drillThread = GetCurrentThreadId(); // the exception object, so that it comes from the pool
    try {
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        return g_drillThread.exchange(0) == 0;
    }
}
