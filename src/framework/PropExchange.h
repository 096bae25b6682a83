// One list of properties serves resetting, loading and saving: the exchange decides the direction.
#pragma once

#include "framework/Com.h"

#include <cstdint>
#include <span>
#include <vector>

/// After its first failure an exchange touches nothing more.
class CPropExchange {
public:
    virtual ~CPropExchange() = default;

    /// Loading sets `value` to what is stored, or to `fallback` when nothing is. `type` is VT_I4 or VT_BOOL.
    void Exchange(const wchar_t* name, VARTYPE type, long& value, long fallback);
    /// The version of the property set that follows. A load may refuse data of another version.
    void ExchangeVersion(long version);
    HRESULT GetResult() const { return m_hResult; }

private:
    virtual HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) = 0;
    virtual HRESULT TransferVersion(long version);

    HRESULT m_hResult = S_OK;
};

/// Gives every property its default.
class CResetPropExchange : public CPropExchange {
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;
};

/// The binary form that streams, storages and memory blocks hold: four bytes a property, in the order of
/// exchange.
class CSavePropExchange : public CPropExchange {
public:
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;

    std::vector<std::uint8_t> m_Bytes;
};

/// Reads the binary form from `bytes` and nothing beyond them. Properties that the bytes end before get
/// their defaults; data without the version, or of another version, is refused. Unless `bApply` is set it
/// only checks, so that a refused load changes nothing.
class CLoadPropExchange : public CPropExchange {
public:
    CLoadPropExchange(std::span<const std::uint8_t> bytes, bool bApply) : m_Bytes(bytes), m_bApply(bApply) {}

    /// The properties that the bytes held, and those that got their defaults.
    int GetStoredCount() const { return m_nStored; }
    int GetMissingCount() const { return m_nMissing; }

private:
    HRESULT Transfer(const wchar_t* name, VARTYPE type, long& value, long fallback) override;
    HRESULT TransferVersion(long version) override;
    bool Take(long& stored);

    std::span<const std::uint8_t> m_Bytes;
    bool m_bApply;
    int m_nStored = 0;
    int m_nMissing = 0;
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
