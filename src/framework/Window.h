// A window whose messages go to a virtual function.
#pragma once

#include <unknwn.h>
#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() { Destroy(); }

    /// Null while there is no window.
    HWND GetSafeHwnd() const { return m_hWnd; }
    /// Empty while there is no window.
    RECT GetClientRect() const;

    bool Create(HWND parent, DWORD style, const RECT& rect);
    /// The object hears no more of its window from here on.
    void Destroy();

    /// For the module's end: a class that outlived it would point into unloaded code.
    static void UnregisterWindowClass();

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    /// What is held while a message is handled, so that the host can release it from inside an event.
    virtual IUnknown* GetControllingUnknown() = 0;

    /// The system's own handling of the current message.
    LRESULT Default();

private:
    static LRESULT CALLBACK Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    MSG m_CurrentMessage{};
};
