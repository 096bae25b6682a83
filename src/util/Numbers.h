// Numbers in settings and parameters, read and written with '.' whatever the host's locale is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// As with scanf, leading white space is skipped and whatever follows the number is ignored. A number beyond
// the type's range becomes the nearest limit.

/// Reads like "%d".
std::optional<int> scan_int(std::string_view text);
/// Reads like "%u": a negative number wraps around.
std::optional<unsigned> scan_unsigned(std::string_view text);
/// Reads like "%f". The result is finite: "nan" and "inf" are no numbers.
std::optional<float> scan_float(std::string_view text);

/// Writes like "%f", or "%.*f".
std::string format_float(double value, int decimals = 6);
