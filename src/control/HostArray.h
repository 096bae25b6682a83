// A byte array of the host, locked while we use it. Its real size bounds every read and write.
#pragma once

#include "framework/Com.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CHostArray {
public:
    /// What a host's array may hold.
    enum class Elements {
        Bytes,   // VT_UI1 or VT_I1: texts
        Numbers, // any integer or floating type, taken as its bytes: audio
    };

    /// Takes a one-dimensional array of `elements`, by value or by reference, and nothing else: the bytes of
    /// strings, variants, interfaces or records are pointers.
    explicit CHostArray(const VARIANT* variant, Elements elements = Elements::Bytes);

    explicit operator bool() const { return static_cast<bool>(m_pLocked); }
    std::span<std::uint8_t> Bytes() const { return m_Bytes; }
    long Size() const { return static_cast<long>(m_Bytes.size()); }

    /// Up to the first zero, or to the array's end.
    std::string Text() const;
    /// Writes `text` and a zero; nothing when they do not fit.
    void WriteText(std::string_view text) const;

private:
    unique_handle<SAFEARRAY*, SafeArrayUnaccessData> m_pLocked;
    std::span<std::uint8_t> m_Bytes;
};
