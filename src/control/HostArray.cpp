#include "control/HostArray.h"

#include "util/Saturate.h"

#include <algorithm>

namespace {

SAFEARRAY* ByteArrayOf(const VARIANT* variant)
{
    if (variant && variant->vt == (VT_BYREF | VT_VARIANT))
        variant = variant->pvarVal;
    if (!variant)
        return nullptr;
    const VARTYPE type = variant->vt & ~VT_BYREF;
    if (type != (VT_ARRAY | VT_UI1) && type != (VT_ARRAY | VT_I1))
        return nullptr;
    if (variant->vt & VT_BYREF)
        return variant->pparray ? *variant->pparray : nullptr;
    return variant->parray;
}

} // namespace

CHostArray::CHostArray(const VARIANT* variant)
{
    SAFEARRAY* array = ByteArrayOf(variant);
    void* data = nullptr;
    if (!array || array->cDims != 1 || array->cbElements != 1 || FAILED(SafeArrayAccessData(array, &data)))
        return;
    m_pLocked.reset(array);
    if (data)
        m_Bytes = {static_cast<std::uint8_t*>(data),
                   static_cast<std::size_t>(saturate(array->rgsabound[0].cElements))};
    else
        m_pLocked.reset();
}

std::string CHostArray::Text() const
{
    return {m_Bytes.begin(), std::ranges::find(m_Bytes, 0)};
}

void CHostArray::WriteText(std::string_view text) const
{
    if (text.size() < m_Bytes.size())
        *std::ranges::copy(text, m_Bytes.begin()).out = 0;
}
