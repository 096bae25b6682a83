#include "util/Lock.h"

#include "log/Log.h"

#include <new>

CLock::CLock()
{
    // A lock that guards nothing would let its owner run on as if it did, so the owner is not made at all.
    try {
        m_pSection = std::make_unique<Section>();
    } catch (const std::bad_alloc&) {
        LOG_ERROR("CLock::CLock() | no memory for the lock");
        throw;
    }
}
