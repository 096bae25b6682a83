#include "util/Lock.h"

#include <new>

int CLock::Init(int)
{
    m_pSection.reset();
    try {
        m_pSection = std::make_unique<Section>();
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
