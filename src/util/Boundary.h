// Turns exceptions into results where outside code calls in, so that none reaches the host.
#pragma once

#include "log/Log.h"

#include <exception>
#include <utility>

/// Makes the calling thread's exception state, once. The runtime makes it at a thread's first throw, and ends
/// the process when that finds no memory; so each thread makes it before it runs any of our code. False, with
/// nothing made, when memory is short.
bool MakeExceptionState() noexcept;

/// Runs `body`; an exception is logged and goes no further. False when there was one, or when the thread
/// could not be made ready to catch one, in which case `body` does not run.
template <class Body>
bool run_guarded(const char* where, Body&& body) noexcept
{
    if (!MakeExceptionState()) {
        LOG_ERROR("%s | no memory to make the thread ready for exceptions", where);
        return false;
    }
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& error) {
        LOG_ERROR("%s | %s", where, error.what());
    } catch (...) {
        LOG_ERROR("%s | unknown exception", where);
    }
    return false;
}

/// The result of `body`, or `failure` when it throws.
template <class Result, class Body>
Result result_or(Result failure, const char* where, Body&& body) noexcept
{
    Result result = std::move(failure);
    run_guarded(where, [&] { result = std::forward<Body>(body)(); });
    return result;
}
