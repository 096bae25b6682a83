// Waiting for something to happen, with a deadline and with the thread's messages flowing.
#pragma once

#include <functional>

/// Dispatches every message that is waiting for this thread.
void PumpMessages();

/// Pumps messages until `done` holds. False when the deadline passes first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& done, unsigned deadlineMs = 30000);
