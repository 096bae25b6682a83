// Waiting for something to happen, with a deadline and with the thread's messages flowing.
#pragma once

#include <functional>

/// Dispatches every message that is waiting for this thread.
void PumpMessages();

/// Pumps messages until `done` holds. False when the deadline passes first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& done, unsigned deadlineMs = 30000);
/// Polls until `done` holds, as a host without a message loop does: no message is taken meanwhile.
[[nodiscard]] bool PollUntil(const std::function<bool()>& done, unsigned deadlineMs = 30000);
