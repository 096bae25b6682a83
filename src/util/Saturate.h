// Narrowing that clamps, for positions and pixels computed in 64 bits or in floating point.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

/// The `To` nearest to an integer.
template <std::integral To = long, std::integral From>
requires(sizeof(To) <= 4) constexpr To saturate(From value)
{
    using limits = std::numeric_limits<To>;
    if (std::cmp_less(value, limits::min()))
        return limits::min();
    return std::cmp_greater(value, limits::max()) ? limits::max() : static_cast<To>(value);
}

/// The `To` nearest to a number truncated toward zero; 0 for one that is not a number.
template <std::integral To = long, std::floating_point From>
requires(sizeof(To) <= 4) constexpr To saturate(From value)
{
    using limits = std::numeric_limits<To>;
    if (std::isnan(value))
        return 0;
    return static_cast<To>(std::clamp<double>(value, limits::min(), limits::max()));
}
