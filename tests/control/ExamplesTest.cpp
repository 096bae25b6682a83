/*
 * Runs the example script and the example host as processes of their own and judges them from
 * outside: by exit code, by the file written, by the window title and by the sound a listener
 * picks up.
 */
#include "control/Fixture.h"
#include "support/Loopback.h"
#include "support/Program.h"

namespace {

TEST(Examples, TheScriptOpensEditsAndSaves)
{
    ControlModule();
    const TempFolder folder;
    const InFolder current(folder);
    const Samples sound = Noise(32000);
    WriteWav("in.wav", sound);
    const std::string script = "cscript //nologo \"" + BinFolder() + "trim.vbs\" ";
    ASSERT_EQ(Program(script + "in.wav out.wav").Wait(), 0u);
    // Out come 8000 zero samples and then the second half of the input, 24000 samples in all.
    EXPECT_EQ(ReadWav("out.wav"), Join({Samples(8000), Slice(sound, 16000, 32000)}));
    EXPECT_EQ(Program(script + "missing.wav out.wav").Wait(), 1u);
}

TEST(ExamplesLoopback, TheHostOpensPlaysAndRecords)
{
    ControlModule();
    const TempFolder folder;
    const Samples sound = Noise(16000);
    WriteWav(folder / "in.wav", sound);
    Program host('"' + BinFolder() + "Host.exe\" \"" + folder / "in.wav" + '"');

    HWND window = nullptr;
    const auto shows = [&](std::string_view state) {
        return WaitUntil([&] {
            char title[100] = "";
            // The handle found here is the one that press uses, so shows has to succeed before the
            // first press.
            GetWindowTextA(window = FindWindowA("TessaronHost", nullptr), title, sizeof title);
            return std::string_view(title).ends_with(state);
        });
    };
    const auto press = [&](const char* label) {
        // SendMessageA returns only once the host's window has handled the click.
        SendMessageA(window, WM_COMMAND, GetDlgCtrlID(FindWindowExA(window, nullptr, "BUTTON", label)), 0);
    };
    ASSERT_TRUE(shows("1.0 s, ready"));

    Listener listener;
    press("Play");
    EXPECT_EQ(listener.Heard(sound.size()), sound);
    press("Record");
    EXPECT_TRUE(shows("recording"));
    press("Stop");
    EXPECT_TRUE(shows("ready"));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(host.Wait(), 0u);
}

} // namespace
