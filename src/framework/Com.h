// Owners for COM's pointers, strings and variants, and the bases of our own COM objects.
#pragma once

#include "util/Boundary.h"
#include "util/Handle.h"

#include <ole2.h>
#include <olectl.h>
#include <wrl/client.h>

#include <atomic>
#include <new>
#include <string_view>

template <class Interface>
using com_ptr = Microsoft::WRL::ComPtr<Interface>;

using unique_bstr = unique_handle<BSTR, SysFreeString>;

struct unique_variant : VARIANT {
    unique_variant() : VARIANT{} {}
    unique_variant(const unique_variant&) = delete;
    unique_variant& operator=(const unique_variant&) = delete;
    ~unique_variant() { VariantClear(this); }
};

/// Another interface of `object`; null when it has none, or is null itself.
template <class Interface>
com_ptr<Interface> com_query(IUnknown* object)
{
    com_ptr<Interface> result;
    if (object)
        object->QueryInterface(IID_PPV_ARGS(result.GetAddressOf()));
    return result;
}

/// Stores the answer of a COM method in the caller's out argument.
template <class Out, class Value>
HRESULT com_answer(Out* out, const Value& value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

/// Hands out an interface, which may be null, with a reference of its own.
template <class Out, class Interface>
HRESULT com_share(Out** out, Interface* object)
{
    if (out && object)
        object->AddRef();
    return com_answer(out, object);
}

/// A copy that the caller frees with CoTaskMemFree; null without memory.
LPOLESTR com_copy_text(std::wstring_view text);

/// The body of a COM method that may throw.
template <class Body>
HRESULT com_guard(const char* where, Body&& body) noexcept
{
    return result_or<HRESULT>(E_UNEXPECTED, where, [&]() -> HRESULT {
        try {
            return body();
        } catch (const std::bad_alloc&) {
            LOG_ERROR("%s | out of memory", where);
            return E_OUTOFMEMORY;
        }
    });
}

/// Keeps the module loaded while it lives.
class CModuleLock {
public:
    CModuleLock() { Change(+1); }
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;
    ~CModuleLock() { Change(-1); }

    static void Change(int locks) { s_nLocks += locks; }
    static bool IsLocked() { return s_nLocks > 0; }

private:
    static inline std::atomic<int> s_nLocks = 0;
};

/// QueryInterface for an object with one interface.
template <class Interface>
HRESULT com_query_self(Interface* self, REFIID iid, void** out)
{
    const bool known = iid == IID_IUnknown || iid == __uuidof(Interface);
    const HRESULT result = com_share(out, known ? self : nullptr);
    return known || FAILED(result) ? result : E_NOINTERFACE;
}

/// An object with one interface that lives as long as it is referred to. Made by make_com().
template <class Interface>
class CComObject : public Interface {
public:
    virtual ~CComObject() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return com_query_self<Interface>(this, iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nReferences; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_nReferences;
        if (left == 0)
            delete this;
        return left;
    }

private:
    CModuleLock m_ModuleLock;
    std::atomic<ULONG> m_nReferences = 0;
};

template <class Object, class... Arguments>
com_ptr<Object> make_com(Arguments&&... arguments)
{
    return new Object(std::forward<Arguments>(arguments)...);
}

/// A member that implements some interfaces of its owner, whose identity and lifetime it shares.
template <class Owner, class... Interfaces>
class CComPart : public Interfaces... {
public:
    explicit CComPart(Owner& owner) : m_Owner(owner) {}
    CComPart(const CComPart&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return m_Owner.GetControllingUnknown()->QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_Owner.GetControllingUnknown()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_Owner.GetControllingUnknown()->Release(); }

protected:
    /// com_guard for a method that calls out to the host, which may release the owner meanwhile.
    template <class Body>
    HRESULT Guarded(const char* where, Body&& body) noexcept
    {
        const com_ptr<IUnknown> keepAlive = m_Owner.GetControllingUnknown();
        return com_guard(where, body);
    }

    Owner& m_Owner;
};
