#include "util/Variant.h"

#include "util/Handle.h"

#include <cstring>

int lw_variant::create(ULONG size)
{
    VariantClear(&m_variant);
    allocate(size);
    return 0;
}

int lw_variant::set_data(const void* data, ULONG length)
{
    void* bytes = nullptr;
    if (m_variant.vt != (VT_ARRAY | VT_I1) || length > m_size ||
        FAILED(SafeArrayAccessData(m_variant.parray, &bytes)))
        return -1;
    const scope_exit unlock([this] { SafeArrayUnaccessData(m_variant.parray); });
    if (data)
        std::memcpy(bytes, data, length);
    return 0;
}

void lw_variant::allocate(ULONG size)
{
    SAFEARRAYBOUND bound{size, 0};
    m_variant.parray = size > 0 ? SafeArrayCreate(VT_I1, 1, &bound) : nullptr;
    m_variant.vt = m_variant.parray ? VT_ARRAY | VT_I1 : VT_EMPTY;
    m_size = m_variant.parray ? size : 0;
}
