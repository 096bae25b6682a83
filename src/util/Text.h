// Lists and key=value texts, as parameters, stream options and tag descriptions are written.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

using attr_vals = std::map<std::string, std::string>;

/// Appends the items, of at most 1023 characters each, between any of `separators`; 0. `skip_empty` implies
/// `trim`. With `quotes` a separator between a pair of ' or " does not split, and `strip_quotes` takes such a
/// pair off an item. With `double_byte` two-byte characters stay whole.
int split_str(std::string_view text, std::vector<std::string>& items, std::string_view separators,
              bool trim = true, bool skip_empty = true, bool quotes = false, bool strip_quotes = false,
              bool double_byte = false);
/// Removes control characters and `ch` from both ends, with `double_byte` the two-byte blank too. The new
/// length.
std::size_t trim_str(std::string& text, char ch = ' ', bool double_byte = false);
bool is_double_byte(const char* p);
/// `text` without one pair of surrounding ' or ".
std::string_view strip_quotes(std::string_view text);

/// Replaces `values` with the pairs of a text such as "volume=80;rate=8000"; 0. A key keeps its first value.
int str_to_attr_vals(std::string_view text, attr_vals& values, int ignored, bool quotes,
                     std::string_view item_separators = ";", std::string_view kv_separators = "=");
/// Splits one item at its first separator; 0. `trim` also takes the quotes off the value.
int str_to_attr_val(std::string_view item, std::string& key, std::string& value,
                    std::string_view kv_separators, bool trim);

} // namespace sp
