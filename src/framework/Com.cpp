#include "framework/Com.h"

LPOLESTR com_copy_text(std::wstring_view text)
{
    const auto copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (copy)
        copy[text.copy(copy, text.size())] = L'\0';
    return copy;
}
