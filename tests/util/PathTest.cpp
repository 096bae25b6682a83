#include "util/Path.h"

#include "support/Files.h"
#include "util/TimeStamp.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(Path, NormalisesAndFindsFolders)
{
    const TempFolder folder;
    EXPECT_EQ(sp::normalize_path(folder / "/a//b"), folder / "a\\b");
    ASSERT_EQ(sp::create_folder_tree(folder / "a\\b"), 0);
    EXPECT_EQ(sp::normalize_path(folder / "/a//b"), folder / "a\\b\\");
    EXPECT_EQ(sp::normalize_path("//server//x"), R"(\\server\x)");
    EXPECT_EQ(sp::normalize_path(""), "");
    EXPECT_EQ(sp::normalize_path(std::string(300, 'x')).size(), 259u);

    EXPECT_EQ(sp::get_module_folder(LOG_OWN_MODULE), BinFolder());
    EXPECT_EQ(sp::get_parent_folder("C:/a/b/c.wav"), "C:\\a\\");
    EXPECT_EQ(sp::get_parent_folder("C:\\"), "C:\\");
    EXPECT_EQ(sp::get_parent_folder("c.wav"), "c.wav");
    EXPECT_EQ(sp::get_parent_folder(".") + "bin\\", BinFolder());
}

TEST(Version, PacksFourFields)
{
    const std::tuple<const char*, std::uint32_t, std::uint32_t> cases[] = {
        {"2.5.0.17", 0x02050000, 17},
        {"2.0", 0x02000000, 0},
        {"257. .0x10.010.9", 0x01000010, 8},
        {"", 0, 0}};
    for (const auto& [text, expectedHigh, expectedLow] : cases) {
        std::uint32_t high = 1, low = 1;
        sp::parse_version(text, high, low);
        EXPECT_EQ(std::pair(high, low), std::pair(expectedHigh, expectedLow)) << text;
    }
    const std::string kernel = log_get_module_file_name(GetModuleHandleA("kernel32"));
    EXPECT_TRUE(std::regex_match(sp::get_product_version(kernel.c_str()), std::regex(R"(\d+(\.\d+)+)")));
    EXPECT_EQ(sp::get_product_version(BinFolder().c_str()), "");
}

TEST(TempName, NeverRepeats)
{
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.insert(MakeTempName("C:\\t\\", "Medium_"));
    EXPECT_EQ(names.size(), 100u);
    EXPECT_TRUE(std::regex_match(*names.begin(), std::regex(R"(C:\\t\\Medium_\d{4}(_\d\d){5}_\w+\.tmp)")));
}

} // namespace
