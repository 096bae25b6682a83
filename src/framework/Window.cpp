#include "framework/Window.h"

#include "framework/Com.h"
#include "framework/ControlModule.h"
#include "framework/Gdi.h"

namespace {

constexpr char kWindowClass[] = "OleControlWindow";
constexpr int kObjectSlot = 0;

} // namespace

RECT CWnd::GetClientRect() const
{
    RECT rect{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &rect);
    return rect;
}

bool CWnd::Create(HWND parent, DWORD style, const RECT& rect)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Dispatch;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = GetModuleInstance();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass); // fails harmlessly from the second window on

    return CreateWindowExA(WS_EX_NOPARENTNOTIFY, kWindowClass, "", style, rect.left, rect.top, Width(rect),
                           Height(rect), parent, nullptr, windowClass.hInstance, this) != nullptr;
}

void CWnd::Destroy()
{
    if (const HWND window = std::exchange(m_hWnd, nullptr)) {
        SetWindowLongPtrA(window, kObjectSlot, 0);
        DestroyWindow(window);
    }
}

void CWnd::UnregisterWindowClass()
{
    UnregisterClassA(kWindowClass, GetModuleInstance());
}

LRESULT CWnd::Default()
{
    const MSG& current = m_CurrentMessage;
    return m_hWnd ? DefWindowProcA(m_hWnd, current.message, current.wParam, current.lParam) : 0;
}

LRESULT CALLBACK CWnd::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CWnd*>(GetWindowLongPtrA(window, kObjectSlot));
    if (message == WM_NCCREATE) {
        self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->m_hWnd = window;
        SetWindowLongPtrA(window, kObjectSlot, reinterpret_cast<LONG_PTR>(self));
        return TRUE;
    }
    if (self && message == WM_NCDESTROY)
        self->m_hWnd = nullptr; // the parent took the window with it
    if (!self || !self->m_hWnd)
        return DefWindowProcA(window, message, wParam, lParam);

    const com_ptr<IUnknown> keepAlive = self->GetControllingUnknown();
    const MSG outer = std::exchange(self->m_CurrentMessage, MSG{window, message, wParam, lParam, 0, {}});
    const scope_exit restore([&] { self->m_CurrentMessage = outer; });
    return result_or<LRESULT>(0, "CWnd::WindowProc()",
                              [&] { return self->WindowProc(message, wParam, lParam); });
}
