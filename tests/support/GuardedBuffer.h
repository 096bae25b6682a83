// Memory that ends at a no-access page, so that the first byte of an overrun is a crash.
#pragma once

#include <windows.h>

#include <cstddef>

class GuardedBuffer {
public:
    explicit GuardedBuffer(std::size_t bytes) : m_size(bytes)
    {
        constexpr std::size_t kPage = 4096;
        const std::size_t usable = (bytes / kPage + 1) * kPage;
        m_base = static_cast<char*>(VirtualAlloc(nullptr, usable + kPage, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(m_base, usable, MEM_COMMIT, PAGE_READWRITE);
        m_data = m_base + usable - bytes;
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    ~GuardedBuffer() { VirtualFree(m_base, 0, MEM_RELEASE); }

    template <class T = char>
    T* data() const
    {
        return reinterpret_cast<T*>(m_data);
    }
    std::size_t size() const { return m_size; }

private:
    char* m_base;
    char* m_data;
    std::size_t m_size;
};
