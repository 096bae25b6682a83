// Product versions of files, for telling which of two copies is newer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

/// Packs a.b.c.d so that (high, low) compare as versions do: a, b and c in `high`, d in `low`; 0.
int parse_version(std::string_view text, std::uint32_t& high, std::uint32_t& low);
/// Dotted and without blanks; empty when the file has none. A null file means the host program.
std::string get_product_version(const char* file);

} // namespace sp
