// A VARIANT that owns an array of bytes, in which events hand audio to the host.
#pragma once

#include <windows.h>

#include <oleauto.h>

class lw_variant {
public:
    explicit lw_variant(ULONG size = 0) { allocate(size); }
    lw_variant(const lw_variant&) = delete;
    lw_variant& operator=(const lw_variant&) = delete;
    virtual ~lw_variant() { VariantClear(&m_variant); }

    /// Replaces the array with one of `size` bytes; 0. With size 0 or without memory there is none.
    virtual int create(ULONG size);
    /// Copies to the array's start: 0, or -1 when there is no array or it is too short.
    virtual int set_data(const void* data, ULONG length);

    /// VT_ARRAY | VT_I1, or VT_EMPTY without an array. It stays owned by this object.
    const VARIANT& get() const { return m_variant; }
    VARIANT& get() { return m_variant; }
    ULONG size() const { return m_size; }

private:
    void allocate(ULONG size);

    VARIANT m_variant{};
    ULONG m_size = 0;
};
