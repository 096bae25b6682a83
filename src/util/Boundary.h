// Turns exceptions into results where outside code calls in, so that none reaches the host.
#pragma once

#include "log/Log.h"

#include <exception>
#include <utility>

/// Runs `body`; an exception is logged and goes no further. False when there was one.
template <class Body>
bool run_guarded(const char* where, Body&& body) noexcept
{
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
