#include "log/LogCfg.h"

#include "log/LogCfgReader.h"
#include "support/Files.h"

#include <gtest/gtest.h>

namespace {

/// `cfg` with these keys read over it.
Log_Cfg_T Load(const std::string& keys, Log_Cfg_T cfg = Log_Cfg_T())
{
    static const TempFolder folder;
    static int files = 0;
    const std::string path = folder / (std::to_string(++files) + ".ini");
    WriteText(path, "[logger]\n" + keys);
    EXPECT_EQ(cfg.load("logger", path.c_str()), 0);
    return cfg;
}

TEST(LogCfg, ReadsNumbersAndNames)
{
    const struct {
        const char* keys;
        unsigned level, console_level, style;
    } cases[] = {
        {"level=", 7, 7, 255},
        {"level=DEBUG\nstyle=short", 63, 63, 61},
        {"level=0x20\nconsole_level=info\nstyle=16", 32, 15, 16},
        {"level=-1\nstyle=none", ~0u, ~0u, 256},
        {"level=0xFFFFFFFF\nconsole_level=010", INT_MAX, 8, 255},
        {"level=loud\nstyle=odd", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Log_Cfg_T cfg = Load(c.keys);
        EXPECT_EQ(std::tuple(cfg.level(), cfg.console_level(), cfg.style()),
                  std::tuple(c.level, c.console_level, c.style))
            << c.keys;
    }
    EXPECT_EQ(Load("maxsize=1000").maxsize(), 81920u);
    EXPECT_EQ(Load("charset=3", Load("charset=2")).charset(), 2);

    const Log_Cfg_T again = Load("", Load("flush=1\noverwrite=1\nhead=0\ntitle=Kept\nmaxcount=-2"));
    EXPECT_FALSE(again.flush() || again.overwrite() || again.head());
    EXPECT_STREQ(again.title(), "Kept");
    EXPECT_EQ(again.maxcount(), -2);
}

TEST(LogCfg, FiltersByTextAndSubject)
{
    const Log_Cfg_T cfg = Load("include=Open; Play ,,\nexclude=Save");
    EXPECT_TRUE(cfg.filter("now Playing", nullptr));
    EXPECT_TRUE(cfg.filter("anything", "Open"));
    EXPECT_FALSE(cfg.filter("open", nullptr));
    EXPECT_FALSE(cfg.filter("Open and Save", nullptr));
}

TEST(LogCfg, ReaderTakesValuesFromTheRegistry)
{
    Log_Cfg_Heap_Reg reader;
    EXPECT_EQ(reader.open("Software\\No such key", nullptr), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(reader.open("Software\\Microsoft\\Windows NT\\CurrentVersion", nullptr), 0);
    std::string value;
    EXPECT_EQ(reader.read("CurrentBuildNumber", value), 0);
    EXPECT_GT(std::stoi(value), 0);
    EXPECT_EQ(reader.read("No such value", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, "");
}

} // namespace
