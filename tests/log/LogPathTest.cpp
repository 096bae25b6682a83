#include "log/LogPath.h"

#include "log/LogFiles.h"
#include "support/Child.h"
#include "support/Shell.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

TEST(LogPath, SplitsAndJoins)
{
    const struct {
        const char *path, *folder, *name;
        bool absolute;
    } cases[] = {
        {R"(C:\logs\\app\)", "C:/logs/app/", "", true},
        {R"(\\server\share//x.log)", R"(\\server/share/)", "x.log", true},
        {"/var/x", "/var/", "x", true},
        {R"(\x)", "/", "x", false},
        {"C:x", "", "C:x", true},
        {"zel.log", "", "zel.log", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log_get_folder_of_path(c.path, '/'), c.folder);
        EXPECT_EQ(log_get_file_name(c.path, '/'), c.name);
        EXPECT_EQ(log_is_absolute_path(c.path), c.absolute) << c.path;
    }
    EXPECT_EQ(log_path_join("C:/app/", "\\zel.log", '/'), "C:/app/zel.log");
    EXPECT_EQ(log_path_join("", "/zel.log", '/'), "/zel.log");
    EXPECT_TRUE(log_path_join(std::string(200, 'a'), std::string(59, 'b'), '/'));
    EXPECT_FALSE(log_path_join(std::string(200, 'a'), std::string(60, 'b'), '/'));

    Texts prefixes;
    log_path_prefixes("C:/logs/app/", prefixes);
    log_path_prefixes("/a/b", prefixes);
    EXPECT_EQ(prefixes, (Texts{"C:/logs", "C:/logs/app", "/a", "/a/b"}));
}

TEST(LogPath, KeepsACharacterWhoseSecondByteIsABackslash)
{
    if (ChildRole().empty()) {
        EXPECT_TRUE(Shell(TempFolder(), "LC_ALL=zh_CN.UTF-8 " + ChildCommand("chinese")));
        return;
    }
    ASSERT_EQ(GetACP(), 936u);
    EXPECT_EQ(log_get_folder_of_path("C:\\\x95\\\\a\x95\\", '/'), "C:/\x95\\/");
    EXPECT_FALSE(log_ends_with_separator("C:\\\x95\\"));
    Texts prefixes;
    log_path_prefixes("\x95\\\\b", prefixes);
    EXPECT_EQ(prefixes, (Texts{"\x95\\", "\x95\\\\b"}));
}

TEST(LogFiles, CreatesAndListsFolders)
{
    const TempFolder folder;
    EXPECT_EQ(log_create_folder_tree(folder / "a_1/b", false, false), -1);
    EXPECT_EQ(log_create_folder_tree(folder / "a_1/b/", false, true), 0);
    EXPECT_EQ(log_create_folder_tree(folder / "a_1/b", true, true), -1);
    EXPECT_EQ(log_create_folder_tree("", false, true), -1);
    for (const char* name : {"a_2", "a_1/a_3", "a_1/b/a_4", "other"})
        WriteText(folder / name, "x");
    EXPECT_GT(log_create_folder_tree(folder / "other/c", false, true), 0);

    const std::string root = log_get_folder_of_path(folder.Path(), '/');
    Texts found;
    EXPECT_EQ(log_list_files(folder.Path(), "a_*", found, true), 0);
    EXPECT_EQ(found, (Texts{root + "a_1/a_3", root + "a_2"}));
    EXPECT_EQ(log_list_files(folder.Path(), "z*", found, true), ENOENT);

    EXPECT_EQ(log_get_file_time((folder / "a_2").c_str()).size(), 19u);
    EXPECT_EQ(log_get_file_time((folder / "missing").c_str()), "");
    EXPECT_EQ(log_get_file_version((folder / "a_2").c_str()), "");
    EXPECT_NE(log_get_file_version(log_get_module_file_name(GetModuleHandleA("kernel32")).c_str()), "");
}

} // namespace
