// One move-only owner for every kind of handle, so that each kind is a one-line alias.
#pragma once

#include <windows.h>

#include <utility>

/// Owns a `Handle` and gives it to `Close` at the end. A null handle means none.
template <class Handle, auto Close>
class unique_handle {
public:
    unique_handle() = default;
    explicit unique_handle(Handle handle) : m_handle(handle) {}
    unique_handle(unique_handle&& other) noexcept : m_handle(other.release()) {}
    ~unique_handle() { reset(); }

    unique_handle& operator=(unique_handle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Handle{}; }
    Handle release() { return std::exchange(m_handle, Handle{}); }

    void reset(Handle handle = Handle{})
    {
        if (const Handle old = std::exchange(m_handle, handle))
            Close(old);
    }

    /// Closes what is held and lends the slot to a function that returns a handle through a pointer.
    Handle* put()
    {
        reset();
        return &m_handle;
    }

private:
    Handle m_handle{};
};

using unique_kernel_handle = unique_handle<HANDLE, CloseHandle>;
using unique_module = unique_handle<HMODULE, FreeLibrary>;

/// Runs a function on every way out of a block.
template <class Function>
class scope_exit {
public:
    explicit scope_exit(Function function) : m_function(std::move(function)) {}
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;
    ~scope_exit() { m_function(); }

private:
    Function m_function;
};
