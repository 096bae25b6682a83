#include "support/Wait.h"

#include <windows.h>

void PumpMessages()
{
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool WaitUntil(const std::function<bool()>& done, unsigned deadlineMs)
{
    const ULONGLONG deadline = GetTickCount64() + deadlineMs;
    for (PumpMessages(); !done(); PumpMessages()) {
        if (GetTickCount64() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

bool PollUntil(const std::function<bool()>& done, unsigned deadlineMs)
{
    const ULONGLONG deadline = GetTickCount64() + deadlineMs;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        Sleep(5);
    }
    return true;
}
