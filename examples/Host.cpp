// A plain window around the control. Usage: Host.exe [audio file]
#include <windows.h>

#include <commdlg.h>
#include <olectl.h>
#include <shellapi.h>
#include <wrl/client.h>

#include <cwchar>
#include <string>
#include <utility>

using Microsoft::WRL::ComPtr;

namespace {

constexpr int kBarHeight = 36;
constexpr int kButtonWidth = 84;
constexpr int kFirstButtonId = 100;
constexpr UINT kTitleIntervalMs = 100;

// Empty until Embed succeeds, and Call uses it unchecked, so nothing may call the control earlier.
ComPtr<IDispatch> g_control;
HWND g_frame; // holds the control

/// Calls a method with at most one text argument, or reads a property. Each answers with a number.
double Call(const wchar_t* name, const wchar_t* text = nullptr)
{
    DISPID id = DISPID_UNKNOWN;
    g_control->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(&name), 1, 0, &id);

    VARIANT argument{}, result{};
    argument.vt = VT_BSTR;
    // Without a text this is a null string, and the count of 0 below keeps it from being passed.
    // VariantClear frees it either way.
    argument.bstrVal = SysAllocString(text);
    DISPPARAMS arguments{&argument, nullptr, text ? 1u : 0u, 0};
    // Both flags are given, so that one function serves methods and properties alike.
    g_control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &arguments, &result, nullptr,
                      nullptr);
    VariantClear(&argument);
    // Integers and other numeric types all become a double here; -1 stands for a result that
    // cannot be converted.
    return SUCCEEDED(VariantChangeType(&result, &result, 0, VT_R8)) ? result.dblVal : -1;
}

/// Has the system's container embed the control in `frame`.
bool Embed(HWND frame)
{
    using Attach = HRESULT(WINAPI*)(IUnknown * control, HWND window, IUnknown * *container);
    // Looks in the system directory alone, not beside the program or in the current directory.
    const HMODULE atl = LoadLibraryExW(L"atl.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto attach =
        reinterpret_cast<Attach>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxAttachControl")));

    CLSID tessaron;
    ComPtr<IUnknown> container;
    // The chain stops at the first step that fails. An unregistered control already fails at the
    // lookup of its name, which is the case that WinMain's message speaks of.
    return attach && SUCCEEDED(CLSIDFromProgID(L"TESSARON.TessaronCtrl.1", &tessaron)) &&
           SUCCEEDED(CoCreateInstance(tessaron, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&g_control))) &&
           SUCCEEDED(attach(g_control.Get(), frame, &container));
}

// Most methods answer 0 for success, but Recorder and StopRecord answer 1, so their callers pass
// that.
void Report(HWND window, const wchar_t* method, double result, double success = 0)
{
    if (result == success)
        return;
    // The brackets make a std::wstring first; without them two plain pointers would be added,
    // which does not compile.
    const std::wstring text = method + (L" answered " + std::to_wstring(static_cast<long>(result)));
    MessageBoxW(window, text.c_str(), L"Tessaron", MB_ICONWARNING);
}

// The open and save dialogs have the same signature, so the caller passes the one it wants.
void CallWithChosenFile(HWND window, const wchar_t* method, BOOL(WINAPI* choose)(OPENFILENAMEW*))
{
    // Has to start empty, as the dialog takes its first file name from this buffer.
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    // A list of label and pattern pairs that needs two zeros at its end: the one written here and
    // the literal's own.
    dialog.lpstrFilter = L"Audio\0*.wav;*.mp3;*.pcm\0";
    dialog.lpstrDefExt = L"wav";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    // The overwrite question concerns the save dialog. The other flag keeps the current directory
    // where it was while the user browses.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    // Cancelling answers zero, and then the control is not called at all.
    if (choose(&dialog))
        Report(window, method, Call(method, path));
}

void Stop(HWND window)
{
    // The answer is ignored. A recording is stopped only if one is running, so no warning appears
    // for a press of Stop with nothing to stop.
    Call(L"StopPlay");
    if (Call(L"CurrentStatus") == 0)
        Report(window, L"StopRecord", Call(L"StopRecord"), 1);
}

// The position in this table gives a button both its place in the bar and its identifier: entry 1,
// Play, has 101. A new entry needs no other change.
constexpr struct {
    const wchar_t* label;
    void (*press)(HWND window);
} kButtons[] = {
    {L"Open...", [](HWND window) { CallWithChosenFile(window, L"OpenFile", GetOpenFileNameW); }},
    {L"Play", [](HWND window) { Report(window, L"Play", Call(L"Play")); }},
    {L"Record", [](HWND window) { Report(window, L"Recorder", Call(L"Recorder"), 1); }},
    {L"Stop", Stop},
    {L"Save...", [](HWND window) { CallWithChosenFile(window, L"SaveFile", GetSaveFileNameW); }},
};

void ShowStatus(HWND window)
{
    // The order must follow the numbers that CurrentStatus answers with. The mask keeps the index
    // within the four texts: -1 & 3 is 3, "ready".
    constexpr const wchar_t* kStatus[] = {L"recording", L"playing", L"paused", L"ready"};
    wchar_t title[80];
    std::swprintf(title, std::size(title), L"Tessaron: %.1f s, %ls", Call(L"AudioLength"),
                  kStatus[static_cast<int>(Call(L"CurrentStatus")) & 3]);
    // Setting the same title again would make it flicker.
    if (static std::wstring shown; std::exchange(shown, title) != title)
        SetWindowTextW(window, title);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unsigned on purpose of the test below: identifier 101 gives 1, while 99 wraps round to
    // 4,294,967,295 and matches no button.
    const unsigned button = LOWORD(wParam) - kFirstButtonId;
    if (message == WM_COMMAND && button < std::size(kButtons))
        kButtons[button].press(window);
    else if (message == WM_SIZE)
        MoveWindow(g_frame, 0, kBarHeight, LOWORD(lParam), HIWORD(lParam) - kBarHeight, TRUE);
    else if (message == WM_TIMER)
        ShowStatus(window);
    else if (message == WM_DESTROY)
        PostQuitMessage(0);
    // Handled messages go on to the default procedure as well.
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateMainWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"TessaronHost";
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowW(windowClass.lpszClassName, L"Tessaron", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                      960, 360, nullptr, nullptr, nullptr, nullptr);

    // The left edges are 4, 92, 180 and so on: a button's 84 pixels and a gap of 4.
    for (int index = 0; const auto& button : kButtons) {
        const HWND control = CreateWindowW(
            L"BUTTON", button.label, WS_CHILD | WS_VISIBLE, 4 + index * (kButtonWidth + 4), 4, kButtonWidth,
            kBarHeight - 8, window, reinterpret_cast<HMENU>(kFirstButtonId + index), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ++index;
    }
    g_frame = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY, 0, 0, 0, 0,
                            window, nullptr, nullptr, nullptr);
    // Comes after g_frame is made with no size: showing the window brings the WM_SIZE that fits
    // the frame below the bar.
    ShowWindow(window, SW_SHOW);
    return window;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Embed creates a COM object, so this has to come first.
    OleInitialize(nullptr);
    const HWND window = CreateMainWindow();
    if (!Embed(g_frame)) {
        MessageBoxW(window, L"Register Tessaron.ocx first.", L"Tessaron", MB_ICONERROR);
        return 1;
    }

    int count = 0;
    // Entry 0 is the program itself. The wide command line keeps file names that WinMain's narrow
    // one could not hold.
    if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count); count > 1)
        Report(window, L"OpenFile", Call(L"OpenFile", arguments[1]));
    // Started only now, because each tick asks the control for its status.
    SetTimer(window, 1, kTitleIntervalMs, nullptr);

    // WM_QUIT gives 0 and an error -1; both end the loop.
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Must come before OleUninitialize; left to the global's destructor, the release would happen
    // after COM has shut down.
    g_control.Reset(); // which deletes the control's temp files
    OleUninitialize();
    return 0;
}
