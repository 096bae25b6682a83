/*
 * Cuts text into items and items into keys and values. str_to_attr_vals runs the whole chain:
 * split_str makes the items, str_to_attr_val divides each one, and the pairs go into the caller's
 * container. Finding separators and trimming are left to the log's text helpers, while quotes,
 * length limits and empty items are handled here. The functions that return int always return 0.
 */
#include "util/Text.h"

#include "log/LogText.h"

namespace {

constexpr std::size_t kMaxItem = 1023;
constexpr std::size_t kMaxKeyOrValue = 399;

bool starts_with_quote(std::string_view text)
{
    return text.starts_with('\'') || text.starts_with('"');
}

/// An item loses its opening quote even when the closing one is missing.
std::string_view unquote_item(std::string_view item)
{
    if (!starts_with_quote(item))
        return item;
    const char quote = item.front();
    item.remove_prefix(1);
    // A lone quote is already empty at this point, so nothing more is removed.
    if (item.ends_with(quote))
        item.remove_suffix(1);
    return item;
}

} // namespace

namespace sp {

int split_str(std::string_view text, std::vector<std::string>& items, std::string_view separators, bool trim,
              bool skip_empty, bool quotes, bool strip_quotes, bool double_byte)
{
    for (std::string_view stretch : log_split(text, separators, quotes, double_byte)) {
        // The limit applies before the quotes come off, so they count toward it, and a longer
        // quoted item loses its closing quote to the cut.
        stretch = stretch.substr(0, kMaxItem);
        std::string item(quotes && strip_quotes ? unquote_item(stretch) : stretch);
        // skip_empty trims even when trim is false, so that an item of spaces counts as empty.
        // Trimming follows unquoting, so spaces just inside the quotes go too.
        if (trim || skip_empty)
            trim_str(item, ' ', double_byte);
        // Items are appended; what the caller's vector held before stays.
        if (!skip_empty || !item.empty())
            items.push_back(std::move(item));
    }
    return 0;
}

std::size_t trim_str(std::string& text, char ch, bool double_byte)
{
    return log_trim(text, ch, double_byte);
}

bool is_double_byte(const char* p)
{
    return log_starts_double_byte(log_view(p));
}

std::string_view strip_quotes(std::string_view text)
{
    // Empty text fails the first test, so back() is not called on it. Unlike unquote_item alone,
    // this leaves text with unmatched quotes, such as "abc', as it is.
    return starts_with_quote(text) && text.back() == text.front() ? unquote_item(text) : text;
}

int str_to_attr_vals(std::string_view text, attr_vals& values, int, bool quotes,
                     std::string_view item_separators, std::string_view kv_separators)
{
    std::vector<std::string> items;
    split_str(text, items, item_separators, true, true, quotes, true, false);
    // The items are copies, so clearing after the split lets text refer to a string held in
    // values.
    values.clear();
    for (const std::string& item : items) {
        std::string key, value;
        str_to_attr_val(item, key, value, kv_separators, true);
        values.emplace(std::move(key), std::move(value));
    }
    return 0;
}

int str_to_attr_val(std::string_view item, std::string& key, std::string& value,
                    std::string_view kv_separators, bool trim)
{
    const std::size_t separator = item.find_first_of(kv_separators);
    // Only the first separator divides: "a=b=c" gives "a" and "b=c". Without one the whole item is
    // the key and the value is empty. The item must not view key's own characters, since it is
    // read again after key is written.
    key = item.substr(0, separator).substr(0, kMaxKeyOrValue);
    value = separator == item.npos ? std::string_view() : item.substr(separator + 1);
    if (trim) {
        trim_str(key);
        value = value.substr(0, kMaxKeyOrValue);
        trim_str(value);
        // Quotes come off after trimming, so spaces inside them survive: = " x " keeps both. The
        // new string is needed because strip_quotes returns a view into value itself.
        value = std::string(strip_quotes(value));
    }
    return 0;
}

} // namespace sp
