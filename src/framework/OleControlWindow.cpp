// The control's window messages and the stock mouse and key events that they fire.
#include "framework/OleControl.h"

#include <windowsx.h>

namespace {

constexpr short kLeftButton = 1;
constexpr short kRightButton = 2;
constexpr short kMiddleButton = 4;

short HeldButtons(UINT flags)
{
    return (flags & MK_LBUTTON ? kLeftButton : 0) | (flags & MK_RBUTTON ? kRightButton : 0) |
           (flags & MK_MBUTTON ? kMiddleButton : 0);
}

} // namespace

short COleControl::GetShiftState()
{
    const auto held = [](int key) { return GetKeyState(key) < 0; };
    return (held(VK_SHIFT) ? 1 : 0) | (held(VK_CONTROL) ? 2 : 0) | (held(VK_MENU) ? 4 : 0);
}

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // clang-format off
    switch (message) {
    case WM_PAINT:       OnPaint(); return 0;
    case WM_ERASEBKGND:  { CDC dc(reinterpret_cast<HDC>(wParam)); return OnEraseBkgnd(dc); }
    case WM_SIZE:        OnSize(wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, point); return 0;
    case WM_LBUTTONUP:   OnLButtonUp(wParam, point); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, point); return 0;
    case WM_RBUTTONUP:   OnRButtonUp(wParam, point); return 0;
    case WM_MBUTTONDOWN: ButtonDown(kMiddleButton, point); return 0;
    case WM_MBUTTONUP:   ButtonUp(kMiddleButton, wParam, point); return 0;
    case WM_MOUSEMOVE:   OnMouseMove(wParam, point); return 0;
    case WM_MOUSEWHEEL:  return OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), point);
    case WM_KEYDOWN:     OnKeyDown(wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SYSKEYDOWN:  KeyEvent(DISPID_KEYDOWN, wParam); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:    KeyEvent(DISPID_KEYUP, wParam); return 0;
    case WM_CHAR:        KeyEvent(DISPID_KEYPRESS, wParam); return 0;
    case WM_GETDLGCODE:  return DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:   m_Embedding.OnFocusChanged(message == WM_SETFOCUS); return 0;
    default:             return Default();
    }
    // clang-format on
}

void COleControl::OnPaint()
{
    const HWND window = GetSafeHwnd();
    PAINTSTRUCT paint;
    CDC dc(BeginPaint(window, &paint));
    const scope_exit end([&] { EndPaint(window, &paint); });
    if (dc.GetSafeHdc())
        OnDraw(dc, GetClientRect(), paint.rcPaint);
}

void COleControl::OnLButtonDown(UINT, POINT point)
{
    ButtonDown(kLeftButton, point);
}

void COleControl::OnLButtonUp(UINT flags, POINT point)
{
    ButtonUp(kLeftButton, flags, point);
}

void COleControl::OnRButtonDown(UINT, POINT point)
{
    ButtonDown(kRightButton, point);
}

void COleControl::OnRButtonUp(UINT flags, POINT point)
{
    ButtonUp(kRightButton, flags, point);
}

void COleControl::OnMouseMove(UINT flags, POINT point)
{
    FireEvent(DISPID_MOUSEMOVE, HeldButtons(flags), GetShiftState(), point.x, point.y);
    Default();
}

BOOL COleControl::OnMouseWheel(UINT, short, POINT)
{
    return Default();
}

void COleControl::OnKeyDown(UINT key, UINT, UINT)
{
    KeyEvent(DISPID_KEYDOWN, key);
}

void COleControl::OnSize(UINT, int, int)
{
    Default();
}

BOOL COleControl::OnEraseBkgnd(CDC&)
{
    return Default();
}

// The capture lets a drag end outside the window.
void COleControl::ButtonDown(short button, POINT point)
{
    if (const HWND window = GetSafeHwnd()) {
        SetFocus(window);
        SetCapture(window);
    }
    FireEvent(DISPID_MOUSEDOWN, button, GetShiftState(), point.x, point.y);
    Default();
}

void COleControl::ButtonUp(short button, UINT flags, POINT point)
{
    if ((HeldButtons(flags) & ~button) == 0 && GetCapture() == GetSafeHwnd())
        ReleaseCapture();
    FireEvent(DISPID_MOUSEUP, button, GetShiftState(), point.x, point.y);
    Default();
}

// A handler swallows the key by setting its code to 0.
void COleControl::KeyEvent(DISPID id, UINT key)
{
    auto code = static_cast<short>(key);
    if (id == DISPID_KEYPRESS)
        FireEvent(id, &code);
    else
        FireEvent(id, &code, GetShiftState());
    if (code != 0)
        Default();
}
