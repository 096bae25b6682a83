/*
 * Reads and writes numbers with from_chars and to_chars, which ignore the locale. Since from_chars
 * skips no white space and accepts no plus, take_sign deals with both first. The integer readers
 * share scan_integer, whose 64-bit result has room for a sign and a full 32-bit magnitude, and
 * each then narrows it in its own way.
 */
#include "util/Numbers.h"

#include "util/Saturate.h"

#include <charconv>

namespace {

/// Takes white space and one sign off the front. True for a minus.
bool take_sign(std::string_view& text)
{
    // Text of nothing but white space gives npos, which the minimum turns into the whole length.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

std::optional<std::int64_t> scan_integer(std::string_view text)
{
    const bool negative = take_sign(text);
    std::uint32_t magnitude = UINT32_MAX; // stays so when the number is too large
    // Only missing digits count as failure. When the number is too large, from_chars leaves
    // magnitude untouched, so "5000000000" yields 4294967295, which scan_int then clamps to
    // 2147483647.
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec == std::errc::invalid_argument)
        return std::nullopt;
    return negative ? -std::int64_t{magnitude} : magnitude;
}

} // namespace

std::optional<int> scan_int(std::string_view text)
{
    const auto value = scan_integer(text);
    return value ? std::optional(saturate<int>(*value)) : std::nullopt;
}

std::optional<unsigned> scan_unsigned(std::string_view text)
{
    const auto value = scan_integer(text);
    // The cast works modulo 2^32, so "-1" becomes 4294967295.
    return value ? std::optional(static_cast<unsigned>(*value)) : std::nullopt;
}

std::optional<float> scan_float(std::string_view text)
{
    const bool negative = take_sign(text);
    double magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The sign is already gone, but from_chars would accept a minus of its own, so "--5" is
    // refused here. It also reads "inf" and "nan", which isfinite turns away.
    if (result.ec != std::errc() || text.starts_with('-') || !std::isfinite(magnitude))
        return std::nullopt;
    // Limited while still a double, because casting a value beyond float's range is undefined:
    // "1e39" becomes the largest float.
    const auto value = static_cast<float>(std::min<double>(magnitude, std::numeric_limits<float>::max()));
    return negative ? -value : value;
}

std::string format_float(double value, int decimals)
{
    constexpr int kLongestWhole = std::numeric_limits<double>::max_exponent10 + 3; // with sign and point
    // The largest double has 309 digits before the point; sign and point make 311, which is 308 +
    // 3. With the decimals added, to_chars cannot run out of room.
    std::string text(kLongestWhole + decimals, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(result.ptr - text.data());
    return text;
}
