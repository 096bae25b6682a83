#include "util/Boundary.h"

#include "util/Handle.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

// As many blocks as the runtime takes for a thread's exception state, each as large or larger.
constexpr std::size_t kExceptionStateBlocks = 4;
constexpr std::size_t kExceptionStateBlockBytes = 64;

// A slot of the system's own, since reading it allocates nothing, unlike a thread_local.
const DWORD g_readySlot = TlsAlloc();

} // namespace

bool MakeExceptionState() noexcept
{
    if (g_readySlot == TLS_OUT_OF_INDEXES)
        return false;
    if (TlsGetValue(g_readySlot))
        return true;

    // What the runtime then allocates is no more than this, so it finds it unless another thread takes the
    // memory in between. Called through a pointer that the compiler cannot see through, or it would drop the
    // allocations as unused.
    {
        void* (*volatile allocate)(std::size_t) = std::malloc;
        void* room[kExceptionStateBlocks] = {};
        const scope_exit release([&] { std::ranges::for_each(room, std::free); });
        for (void*& block : room) {
            if (!(block = allocate(kExceptionStateBlockBytes)))
                return false;
        }
    }
    std::ignore = std::uncaught_exceptions();
    return TlsSetValue(g_readySlot, reinterpret_cast<void*>(1));
}
