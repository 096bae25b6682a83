// COM's IEnum... interfaces over a snapshot of items.
#pragma once

#include "framework/Com.h"

#include <algorithm>
#include <vector>

/// `Stored` owns one item, and its `HandOut()` gives the caller an `Item` of its own.
template <class Interface, class Item, class Stored>
class CEnumerator : public CComObject<Interface> {
public:
    // `next` may equal the number of items but not exceed it, because Skip() subtracts it from the
    // size unchecked.
    explicit CEnumerator(std::vector<Stored> items, std::size_t next = 0)
        : m_Items(std::move(items)), m_nNext(next)
    {}

    // The vector is copied into the new object, so later changes to the caller's list do not show
    // in the enumeration.
    static HRESULT Create(Interface** out, const std::vector<Stored>& items, std::size_t next = 0)
    {
        return com_guard("CEnumerator::Create()",
                         [&] { return com_share(out, make_com<CEnumerator>(items, next).Get()); });
    }

    STDMETHODIMP Next(ULONG wanted, Item* items, ULONG* fetched) override
    {
        if (!items)
            return E_POINTER;
        ULONG count = 0;
        // With five items, position 3 and `wanted` 4, two items go out, the position stops at 5
        // and the answer is S_FALSE with a count of 2.
        while (count < wanted && m_nNext < m_Items.size())
            items[count++] = m_Items[m_nNext++].HandOut();
        if (fetched)
            *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG wanted) override
    {
        // Limited to what is left, so the position does not pass the end.
        const ULONG count = std::min<ULONG>(wanted, m_Items.size() - m_nNext);
        m_nNext += count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override
    {
        m_nNext = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** out) override { return Create(out, m_Items, m_nNext); }

private:
    std::vector<Stored> m_Items;
    std::size_t m_nNext;
};
