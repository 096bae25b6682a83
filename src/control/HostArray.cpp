#include "control/HostArray.h"

#include "util/Saturate.h"

#include <algorithm>
#include <utility>

namespace {

/// The size of one element of the types that are numbers and nothing else, or 0.
unsigned NumberSize(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
        return 8;
    default:
        return 0;
    }
}

/// The array and the size of its elements, or nothing.
std::pair<SAFEARRAY*, unsigned> ArrayOf(const VARIANT* variant, CHostArray::Elements elements)
{
    if (variant && variant->vt == (VT_BYREF | VT_VARIANT))
        variant = variant->pvarVal;
    if (!variant || !(variant->vt & VT_ARRAY))
        return {};
    const VARTYPE type = variant->vt & ~(VT_BYREF | VT_ARRAY);
    const unsigned size =
        elements == CHostArray::Elements::Numbers || NumberSize(type) == 1 ? NumberSize(type) : 0;
    if (size == 0)
        return {};
    if (variant->vt & VT_BYREF)
        return {variant->pparray ? *variant->pparray : nullptr, size};
    return {variant->parray, size};
}

} // namespace

CHostArray::CHostArray(const VARIANT* variant, Elements elements)
{
    const auto [array, elementSize] = ArrayOf(variant, elements);
    void* data = nullptr;
    if (!array || array->cDims != 1 || array->cbElements != elementSize ||
        FAILED(SafeArrayAccessData(array, &data)))
        return;
    m_pLocked.reset(array);
    if (data) {
        const std::int64_t bytes = std::int64_t{array->rgsabound[0].cElements} * elementSize;
        m_Bytes = {static_cast<std::uint8_t*>(data), static_cast<std::size_t>(saturate(bytes))};
    } else {
        m_pLocked.reset();
    }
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
