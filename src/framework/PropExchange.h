// One list of properties serves resetting, loading and saving: the exchange decides the direction.
#pragma once

#include "framework/Com.h"

/// After its first failure an exchange touches nothing more.
class CPropExchange {
public:
    virtual ~CPropExchange() = default;

    /// Loading sets `value` to what is stored, or to `fallback` when nothing is. `type` is VT_I4 or VT_BOOL.
    void Exchange(const wchar_t* name, VARTYPE type, long& value, long fallback);
    HRESULT GetResult() const { return m_hResult; }

private:
    virtual HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) = 0;

    HRESULT m_hResult = S_OK;
};

/// Gives every property its default.
class CResetPropExchange : public CPropExchange {
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;
};

/// Four bytes a property, in the order of exchange.
class CStreamPropExchange : public CPropExchange {
public:
    CStreamPropExchange(IStream& stream, bool bLoading) : m_Stream(stream), m_bLoading(bLoading) {}

private:
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;

    IStream& m_Stream;
    bool m_bLoading;
};

/// Properties by name, as a form file or a page's parameters hold them.
class CBagPropExchange : public CPropExchange {
public:
    CBagPropExchange(IPropertyBag& bag, bool bLoading) : m_Bag(bag), m_bLoading(bLoading) {}

private:
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;

    IPropertyBag& m_Bag;
    bool m_bLoading;
};

void PX_Color(CPropExchange& exchange, const wchar_t* name, OLE_COLOR& color, OLE_COLOR fallback);
/// A loaded flag is 0 or 1.
void PX_Bool(CPropExchange& exchange, const wchar_t* name, long& flag, bool fallback);
