#include "util/Text.h"

#include "util/Numbers.h"
#include "util/WideText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>

namespace {

using Texts = std::vector<std::string>;

template <class... Flags>
Texts Split(std::string_view text, std::string_view separators, Flags... flags)
{
    Texts items;
    sp::split_str(text, items, separators, flags...);
    return items;
}

TEST(Text, SplitsAndTrims)
{
    EXPECT_EQ(Split("", ";", false, false), Texts{});
    EXPECT_EQ(Split("a; ;b;", ";", true, false), (Texts{"a", "", "b", ""}));
    EXPECT_EQ(Split("\t a \r\n; #b", ";#", false, true), (Texts{"a", "b"}));
    EXPECT_EQ(Split(R"('a;"b';"c)", ";", true, true, true, true), (Texts{"a;\"b", "c"}));
    EXPECT_EQ(Split(std::string(2000, 'x'), ";").at(0).size(), 1023u);

    // 0x81 0x7C ends in '|', and 0xB0 0xA1 in half of the two-byte blank.
    EXPECT_EQ(Split("\xA1\xA1 \x81|\xA1\xA1x|\xB0\xA1\xA1\xA1", "|", true, true, false, false, true),
              (Texts{"\x81|\xA1\xA1x", "\xB0\xA1"}));
}

TEST(Text, ParsesKeysAndValues)
{
    const struct {
        std::string text;
        bool quotes;
        sp::attr_vals expected;
    } cases[] = {
        {"x=1;y=2;x=3", false, {{"x", "1"}, {"y", "2"}}},
        {" k = \" v \" ;;flag;a=b=c", false, {{"k", " v "}, {"flag", ""}, {"a", "b=c"}}},
        {"t='a;b'", true, {{"t", "a;b"}}},
        {"t='a;b'", false, {{"t", "'a"}, {"b'", ""}}},
        {"q=\"", false, {{"q", ""}}},
        {"k=" + std::string(500, 'v'), false, {{"k", std::string(399, 'v')}}},
    };
    sp::attr_vals values;
    for (const auto& c : cases) {
        sp::str_to_attr_vals(c.text, values, 1, c.quotes);
        EXPECT_EQ(values, c.expected) << c.text;
    }
}

TEST(WideText, UsesTheAnsiCodePageWithoutLookAlikes)
{
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(ansi_to_wide("\x80 5"), L"\u20AC 5");
    EXPECT_STREQ(wide_to_ansi_dup(L"\u20AC\uFF3C\u0101").get(), "\x80??");
    EXPECT_EQ(wide_to_ansi(L""), "");
}

TEST(Numbers, ReadAndWriteAPointInAnyLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
    EXPECT_EQ(scan_int(" +12ms"), 12);
    EXPECT_EQ(scan_int("-99999999999999999999999"), INT_MIN);
    EXPECT_EQ(scan_unsigned("4000000000"), 4000000000u);
    EXPECT_EQ(scan_unsigned("-1"), UINT_MAX);
    EXPECT_EQ(scan_float("\t-.5e1x"), -5.0f);
    EXPECT_EQ(scan_float("0.8"), 0.8f);
    EXPECT_EQ(scan_float("1e60"), FLT_MAX);
    for (const char* text : {"", " ", "-", "+-1", "x1", "nan", "inf"})
        EXPECT_FALSE(scan_int(text) || scan_unsigned(text) || scan_float(text)) << text;
    EXPECT_EQ(format_float(0.8f), "0.800000");
    EXPECT_EQ(format_float(-DBL_MAX).size(), 317u);
    std::setlocale(LC_ALL, "C");
}

} // namespace
