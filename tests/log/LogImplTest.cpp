#include "log/LogImpl.h"

#include "log/LogProcess.h"
#include "support/Child.h"
#include "support/Shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <ctime>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using Texts = std::vector<std::string>;

bool Matches(const std::string& text, const std::string& pattern)
{
    return std::regex_match(text, std::regex(pattern));
}

class Log : public testing::Test {
protected:
    ~Log() override { log_uninit(); }

    /// Starts the process logger on a.log, with no banners and no line-end translation unless `keys` say so.
    int Start(const std::string& keys)
    {
        log_uninit();
        Log_Cfg_T cfg(file.c_str(), "Test log", kLogAppendBinary);
        cfg.m_style = kLogLineEnd;
        cfg.m_head = false;
        cfg.m_locale = "skip";
        ini = settings / (std::to_string(++starts) + ".ini");
        WriteText(ini, "[logger]\n" + keys);
        return log_init_from_ini(ini.c_str(), "logger", &cfg, LOG_OWN_MODULE);
    }

    /// What was written since the last call.
    std::string Take()
    {
        const std::string text = ReadText(file);
        return text.substr(std::exchange(taken, text.size()));
    }

    /// The backups from the oldest on, then the file.
    Texts Files() const
    {
        Texts names = folder.Names();
        std::ranges::rotate(names, names.begin() + 1);
        for (std::string& name : names)
            name = ReadText(folder / name);
        return names;
    }

    const TempFolder folder, settings;
    std::string file = folder / "a.log";
    std::string ini;
    std::size_t taken = 0;
    int starts = 0;
};

TEST_F(Log, LevelCallsWriteWhatTheMaskAllows)
{
    LOG_ERROR("before the start");
    ASSERT_EQ(Start("level=0x86\nstyle=20\nexclude=secret"), 0);
    EXPECT_EQ(log_init_from_ini(nullptr, nullptr), 0); // changes nothing
    LOG_ERROR("%d%%", 1);
    LOG_WARN("two\r");
    LOG_INFO("three");
    LOG_DEBUG("four");
    LOG_TRACE("five\n");
    LOG_ERROR("a secret");
    LogErrorFormat("%s", "100%d");
    g_pLogger->log_warn("%s", "six");
    EXPECT_EQ(Take(), "[ERR] 1%\n[WAN] two\r[TRC] five\n[ERR] 100%d\n[WAN] six\n");

    log_uninit();
    EXPECT_EQ(g_pLogger, nullptr);
    EXPECT_EQ(g_nLoggerRefCount, 0);
}

TEST_F(Log, LinesCarryWhatTheStyleAsksFor)
{
    ASSERT_EQ(Start("level=all"), 0);
    const struct {
        unsigned level, style;
        const char *subject, *pattern;
    } cases[] = {
        {2, 255, nullptr, R"(\[\d\d/\d\d/\d\d-\d\d:\d\d:\d\d \d{3}\]\[ERR\]\[Px\w{4,}\]\[Tx\w{4,}\] done\n)"},
        {3, 61, "abc", R"(\[\d\d:\d\d:\d\d \d{3}\]\[WAN\]\[Tx\w{4,}\]\[abc     \] done\n)"},
        {0xFFFFFFFF, 36, "0123456789", R"(\[UNK\]\[01234567\] done)"},
        {256, 256, "abc", "done"},
    };
    for (const auto& c : cases) {
        g_pLogger->log_msg_i(c.subject, c.level, c.style, "done");
        EXPECT_PRED2(Matches, Take(), c.pattern);
    }

    LOG_INFO("%s", std::string(100000, 'x').c_str());
    EXPECT_TRUE(Take() == std::string(81918, 'x') + "\n");
}

TEST_F(Log, CharsetChoosesTheWidth)
{
    using namespace std::string_literals;
    const std::string expected[] = {"a\n \0b\0\n\0"s, "a\n b\n", "a\0\n\0 \0b\0\n\0"s};
    for (int charset = 0; charset < 3; ++charset) {
        ASSERT_EQ(Start("charset=" + std::to_string(charset)), 0);
        g_pLogger->log(kLogError, "a");
        g_pLogger->log_w(kLogError, L"b");
        EXPECT_EQ(Take(), expected[charset]);
    }
}

TEST_F(Log, WideLinesAreWrittenWholeInEveryMode)
{
    // The C run time's "C" locale knows no character above U+00FF, so its own wide writes stop there.
    const std::wstring wide = L"1 \u20ac \u4e2d\u6587 \u00e9 end";
    const auto narrow = [](const std::wstring& text) {
        std::string bytes(64, '\0');
        bytes.resize(WideCharToMultiByte(CP_ACP, 0, text.data(), text.size(), bytes.data(), bytes.size(),
                                         nullptr, nullptr));
        return bytes;
    };
    const std::string ansi = narrow(wide);
    std::wstring widened(64, L'\0');
    widened.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansi.size(), widened.data(), widened.size()));
    const auto utf16 = [](const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    };
    // A wide line always has the blank before its text.
    const std::string text = narrow(widened + L"\r\n " + wide + L"\r\n");
    const std::string binary = utf16(widened + L"\n " + wide + L"\n");
    const std::pair<int, const std::string&> cases[] = {
        {kLogAppendText, text}, {kLogAppendBinary, binary}, {kLogNewText, text}, {kLogNewBinary, binary}};
    for (const auto& [mode, expected] : cases) {
        DeleteFileA(file.c_str());
        taken = 0;
        ASSERT_EQ(Start("charset=2\nmode=" + std::to_string(mode)), 0);
        g_pLogger->log(kLogError, ansi.c_str());
        g_pLogger->log_w(kLogError, wide.c_str());
        log_uninit();
        EXPECT_EQ(Take(), expected) << "mode " << mode;
    }
}

TEST_F(Log, BannersFrameTheFileAndStartOnALineOfTheirOwn)
{
    WriteText(file, "cut short");
    ASSERT_EQ(Start("mode=0\nhead=1"), 0);
    LOG_ERROR("line");
    log_uninit();
    std::string text = Take();
    std::erase(text, '\r');
    EXPECT_PRED2(
        Matches, text,
        "cut short\n={61}\n\tOrvanta log file\n\tSubject :    Test log\n\tCreated-Time :    .{21}\n"
        "\tApplication: .*log_tests.exe .{19}\n\tModule: +\n\tPID: \\d+ \\(0x\\w+\\) Version: \n={61}\n"
        "line\n={61}\n\tTest log End-Time: .{21}\n\tPID: \\d+ \\(0x\\w+\\)\n={61}\n");

    ASSERT_EQ(Start("mode=2\nhead=1\nstyle=none"), 0);
    log_uninit();
    EXPECT_EQ(ReadText(file), "");
}

TEST_F(Log, LeavesTheCallersErrorsAndLocaleAloneEvenWithoutAFile)
{
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    for (const bool openable : {true, false}) {
        file = folder / (openable ? "new\\folder\\a.log" : "new");
        EXPECT_EQ(Start("maxsize=1\nhead=1") == 0, openable);
        ASSERT_NE(g_pLogger, nullptr);
        errno = EDOM;
        SetLastError(1234);
        LOG_ERROR("%90000s", "causes a rotation");
        EXPECT_EQ(GetLastError(), 1234u);
        EXPECT_EQ(errno, EDOM);
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
}

TEST_F(Log, ReloadTakesOverTheLevelButNotTheFile)
{
    ASSERT_EQ(Start("level=none"), 0);
    WriteText(ini, "[logger]\nlevel=debug\nfile=" + folder / "b.log");
    ASSERT_TRUE(Shell(settings, "touch -d tomorrow *.ini"));
    LOG_DEBUG("the first line looks at once");
    EXPECT_EQ(Take(), "the first line looks at once\n");
    EXPECT_EQ(folder.Names(), Texts{"a.log"});
}

TEST_F(Log, StopsAfterAThreadDiedWithTheLock)
{
    ASSERT_EQ(Start("head=1"), 0);
    std::thread([] { g_pLogger->lock(INFINITE); }).join();
    log_uninit();
    EXPECT_NE(Take().find("End-Time"), std::string::npos);
}

TEST_F(Log, RotationKeepsTheNewestBackups)
{
    // Two of these do not fit one file, so every line after the first rotates, many times a second.
    const auto writeLines = [] {
        for (int line = 0; line < 8; ++line)
            LOG_ERROR("%d%50000s", line, "");
    };
    const auto firstCharacters = [this] {
        std::string firsts;
        for (const std::string& text : Files())
            firsts += text.at(0);
        return firsts;
    };
    ASSERT_EQ(Start("maxsize=1\noverwrite=1"), 0);
    writeLines();
    EXPECT_EQ(firstCharacters(), "7");

    ASSERT_EQ(Start("maxsize=1\nmaxcount=3"), 0);
    writeLines();
    EXPECT_EQ(firstCharacters(), "4567");
    EXPECT_PRED2(Matches, folder.Names().at(1), R"(a_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d{3})?\.log)");
}

TEST_F(Log, TwoProcessesLoseNoLineAcrossRotations)
{
    constexpr int kLines = 1000;
    if (const std::string role = ChildRole(); !role.empty()) {
        char current[MAX_PATH];
        GetFullPathNameA("a.log", MAX_PATH, current, nullptr);
        file = current;
        ASSERT_EQ(Start("mode=0\nhead=1\nlevel=info\nmaxsize=1\nmaxcount=0"), 0);
        const HANDLE ready[] = {CreateEventA(nullptr, TRUE, FALSE, "log test A"),
                                CreateEventA(nullptr, TRUE, FALSE, "log test B")};
        SetEvent(ready[role == "B"]);
        ASSERT_EQ(WaitForMultipleObjects(2, ready, TRUE, 120000), WAIT_OBJECT_0);
        for (int line = 0; line < kLines; ++line)
            LOG_INFO("#%s %d %200s", role.c_str(), line, "end");
        return;
    }

    ASSERT_TRUE(Shell(folder, ChildCommand("A") + " & " + ChildCommand("B") + " && wait $!"));
    const Texts files = Files();
    EXPECT_GE(files.size(), 5u);
    std::map<std::string, int> next;
    for (const std::string& text : files) {
        EXPECT_EQ(text.find("Continued-Time") < text.find('#'), &text != &files.front());
        std::istringstream words(text);
        for (std::string word, number, end; words >> word;) {
            if (word.starts_with('#') && words >> number >> end) {
                ASSERT_EQ(number + end, std::to_string(next[word]++) + "end");
            }
        }
    }
    EXPECT_EQ(next, (std::map<std::string, int>{{"#A", kLines}, {"#B", kLines}}));
}

TEST(LogTime, StaysRightAfterTheTickCountStartsOver)
{
    constexpr std::int64_t kSixtyDays = 60 * 86400;
    const std::int64_t start = _time64(nullptr) - kSixtyDays;
    const std::uint32_t tick = (GetTickCount() - static_cast<std::uint32_t>(kSixtyDays * 1000));
    Log_Time_Buffer shown, before, after;
    log_format_time(before, start + kSixtyDays - 1, "%Y-%m-%d_%H-%M-%S");
    log_time_text(shown, true, false, start, tick);
    log_format_time(after, _time64(nullptr) + 1, "%Y-%m-%d_%H-%M-%S");
    EXPECT_LE(std::string(before), shown);
    EXPECT_GE(std::string(after), shown);
}

} // namespace
