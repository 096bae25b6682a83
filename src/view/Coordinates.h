// Limits that keep pixel arithmetic within 32 bits and within what GDI accepts.
#pragma once

#include "util/Saturate.h"

#include <windows.h>

#include <algorithm>

/// No window is wider or higher.
inline constexpr long kMaxWindowSize = 32767;
inline constexpr long kMaxCoordinate = (1L << 27) - 1;

/// A position, truncated toward zero, as a coordinate. It may lie far outside the window.
constexpr long ToCoordinate(auto position)
{
    return std::clamp(saturate(position), -kMaxCoordinate, kMaxCoordinate);
}

constexpr RECT ToCoordinates(const RECT& rect)
{
    return {ToCoordinate(rect.left), ToCoordinate(rect.top), ToCoordinate(rect.right),
            ToCoordinate(rect.bottom)};
}

constexpr long MiddleRow(const RECT& rect)
{
    return rect.top + (rect.bottom - rect.top) / 2;
}
