// A run of bytes that is either owned or borrowed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

/// Gives back the memory of a vector or smart pointer and leaves it empty.
template <class Owner>
requires std::is_class_v<Owner>
void SafeDeleteArray(Owner& buffer)
{
    buffer = Owner();
}

class CBuffer {
public:
    /// Allocates; empty without memory. With `bOwns` false the caller adopts Data() as a char array.
    explicit CBuffer(std::size_t nSize, bool bOwns = true);
    /// Borrows.
    CBuffer(void* pData, std::size_t nSize);
    virtual ~CBuffer();

    char* Data() const { return m_pData; }
    std::size_t Size() const { return m_nSize; }
    /// Says how much is in use, which cannot be more than the buffer was made with.
    void SetSize(std::size_t nSize);
    /// Fills the bytes with zeros.
    void Erase();

private:
    std::unique_ptr<char[]> m_pOwned;
    char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity = 0;
};
