// Prints the speed table: each row is work done through IDispatch against a baseline of the same run.
#include "Editor.h"
#include "Measure.h"
#include "audio/Chunks.h"
#include "support/Shell.h"
#include "util/File.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Counted in units of 1,000,000 bytes, as ProcessMemory does; growth of exactly this much still
// counts as met.
constexpr double kMostGrowthMb = 32;

// The pieces join into one command, and each && stops it at the first failure, which Require then
// reports. The minute is played once and repeated 59 times, so the hour has 60 x 60 = 3,600 s; the
// short file is its first 10 s. With -R, sox makes the same noise on each run.
constexpr char kMakeSounds[] =
    "sox -R -n -r 16000 -b 16 minute.wav synth 60 pinknoise tremolo 0.7 40 &&"
    "sox minute.wav hour.wav repeat 59 && sox minute.wav seconds.wav trim 0 10 &&"
    "sox -R -n -r 44100 -b 16 song.wav synth 180 pinknoise brownnoise tremolo 0.7 40 channels 2 &&"
    "ffmpeg -v error -i song.wav -b:a 128k song.mp3";

// The exception passes through Compare and ends the whole run in main, so no row is printed from
// work that failed.
void Require(bool done, const std::string& what)
{
    if (!done)
        throw std::runtime_error(what + " failed");
}

void PrintHead()
{
    // Just the presence of the variable counts; its value is not looked at.
    if (std::getenv("TESSARON_EMULATED"))
        std::puts(
            "EMULATED: the control runs under QEMU, while the baselines (the kernel's reads and copies, and\n"
            "ffmpeg) run natively. Only the repaint and memory rows compare like with like.\n");
    std::printf("%-48s %8s  %-12s %8s %8s %8s\n", "work", "ms", "against", "ms", "ratio", "at most");
}

const char* Verdict(double figure, double limit)
{
    // A ratio that is not a number compares false and so shows as missed.
    return figure <= limit ? "met" : "MISSED";
}

void PrintRow(const std::string& work, const char* baseline, double limit, const Medians& times)
{
    // For example, 30 ms against 20 ms gives 1.50 x, which meets a limit of 2.
    const double ratio = times.work / times.baseline;
    std::printf("%-48s %8.1f  %-12s %8.1f %6.2f x %6.1f x  %s\n", work.c_str(), times.work, baseline,
                times.baseline, ratio, limit, Verdict(ratio, limit));
    // The next comparison can take seconds, so a row is pushed out at once even when the output
    // goes to a pipe.
    std::fflush(stdout);
}

void PrintGrowth(double megabytes)
{
    std::printf("%-79s %5.1f MB %5.0f MB  %s\n", "growth of peak memory over the rows above", megabytes,
                kMostGrowthMb, Verdict(megabytes, kMostGrowthMb));
}

/// Draws the whole file anew. The control keeps the columns that it drew last, until it shows something else.
Work Repaint(Editor& editor, bool columnsKept)
{
    // The new colour has to come first: it makes the picture out of date, so that ZoomAll and
    // Paint have something to draw.
    const auto repaint = [&editor] {
        editor.Recolor();
        editor.Call("ZoomAll");
        editor.Paint();
    };
    // Off the clock, this sets which view the timed ZoomAll starts from: the whole file already,
    // or a closer one that it has to leave. The paint finishes what the zoom asked for, which
    // would otherwise be timed.
    const auto prepare = [&editor, columnsKept] {
        editor.Call(columnsKept ? "ZoomAll" : "ZoomIn");
        editor.Paint();
    };
    // Both closures hold the editor by reference, so the editor must outlive the returned Work.
    // The flag is copied, as it ends with this call.
    return {repaint, prepare};
}

// The steps share m_editor and build on each other's state, so their order in Run matters.
class Bench {
public:
    void Run()
    {
        // Everything later reads these files, so they are made first.
        Require(Shell(m_folder, kMakeSounds), "making the sounds");
        PrintHead();

        // From the memory in use now: an earlier, higher peak must not hide any growth.
        const double startMb = ProcessMemory().currentMb;
        // In each turn the file is closed off the clock and then opened, so the last turn leaves
        // the hour open. The repaints, the edits and the save all work on it.
        Opening();
        Repainting("repaint an hour");
        Editing();
        // 500 turns of one deletion and one paste. Each takes out or puts in 100 ms, so the hour
        // keeps its length while its edits pile up.
        for (int edits = 0; edits < 1000; edits += 2) {
            m_editor.Delete();
            m_editor.Paste();
        }
        Repainting("repaint it after 1,000 edits");
        Saving();
        // Read before the conversions below, so that their memory is not counted.
        PrintGrowth(ProcessMemory().peakMb - startMb);

        // Its first turn closes the edited hour, so nothing that needs the hour may come after
        // this.
        Converting("open 3 minutes of 44.1 kHz stereo WAV", "song.wav", 1.5);
        Converting("the same as MP3", "song.mp3", 2.5);
    }

private:
    void AgainstRead(const char* name, double limit, const Work& work)
    {
        // The cheapest pass over the same file: it reads chunk by chunk until nothing comes and
        // drops the data.
        const auto read = [this] {
            CFile file(m_hour, CFile::Mode::ReadShared);
            Require(static_cast<bool>(file), "reading the hour");
            for (Bytes chunk(kChunkBytes); file.Read(chunk.data(), chunk.size()) > 0;) {
            }
        };
        PrintRow(name, "a plain read", limit, Compare(work, {read}));
    }

    /// `action` and the paint that it asks for.
    std::function<void()> Painted(std::function<void()> action)
    {
        // The action is copied into the closure, which is called long after this parameter is
        // gone.
        return [this, action] {
            action();
            m_editor.Paint();
        };
    }

    void Opening()
    {
        const auto open = [this] { m_editor.Call("OpenFile", m_hour); };
        const auto close = [this] { m_editor.Close(); };
        // The two rows differ by the paint alone.
        AgainstRead("open an hour, which takes its peaks", 2, {open, close});
        AgainstRead("open an hour and paint it", 3, {Painted(open), close});
        // Checked after the timing, so that reading a pixel back is in no figure.
        m_editor.CheckPicture();
    }

    void Editing()
    {
        const auto remove = Painted([this] { m_editor.Delete(); });
        // Each turn shortens the file for good, by at most 31 x 0.1 s = 3.1 s, which hardly
        // changes an hour.
        AgainstRead("delete in an hour, and paint", 3, {remove});
        AgainstRead("paste in an hour, and paint", 3, {Painted([this] { m_editor.Paste(); })});
        // The deletion runs off the clock before each turn, so that every Undo has a fresh edit to
        // take back.
        AgainstRead("undo in an hour, and paint", 3, {Painted([this] { m_editor.Call("Undo"); }), remove});
        m_editor.CheckPicture();
    }

    void Repainting(const std::string& name)
    {
        // The yardstick is the same drawing of a file 360 times shorter. The ratio stays near 1 if
        // the time depends on the picture's width and not on the length of the audio.
        m_short.Call("OpenFile", m_folder / "seconds.wav");
        for (const bool columnsKept : {true, false}) {
            PrintRow(name + (columnsKept ? ", columns kept" : ", columns anew"), "ten seconds", 3,
                     Compare(Repaint(m_editor, columnsKept), Repaint(m_short, columnsKept)));
            m_editor.CheckPicture();
            m_short.CheckPicture();
        }
    }

    void Saving()
    {
        const std::string target = m_folder / "saved.wav";
        const auto save = [&] { m_editor.Call("SaveFile", target); };
        const auto copy = [&] {
            // TRUE makes the copy fail if the target exists, so `remove` has to run before each
            // turn. Saving and copying write to the same place, one after the other.
            Require(CopyFileA(m_hour.c_str(), target.c_str(), TRUE), "copying the hour");
        };
        const auto remove = [&] { DeleteFileA(target.c_str()); };
        PrintRow("save the edited hour as WAV", "a copy", 2, Compare({save, remove}, {copy, remove}));
    }

    void Converting(const char* name, const std::string& file, double limit)
    {
        // The command is copied into the inner closure, because the argument is a temporary; it
        // also serves as the text of the error.
        const auto shell = [this](const std::string& command) {
            return [this, command] { Require(Shell(m_folder, command), command); };
        };
        const auto open = [&] { m_editor.Call("OpenFile", m_folder / file); };
        // Without the deletion, the next open would find the name "song.mp3_0.wav" taken and go on
        // to "_1". For a WAV file there is nothing to delete, and the failure is ignored.
        const auto close = [&] {
            m_editor.Close();
            DeleteFileA((m_folder / file + "_0.wav").c_str()); // what an MP3 file was decoded to
        };
        // ffmpeg will not overwrite a file unasked, so out.wav is removed before each turn; -f
        // lets that succeed the first time too.
        Medians times = Compare({open, close},
                                {shell("ffmpeg -v error -threads 1 -i " + file + " -ar 16000 -ac 1 out.wav"),
                                 shell("rm -f out.wav")});
        // Reaching a shell from under Wine takes time that is not ffmpeg's.
        times.baseline -= Compare({shell("true")}, {[] {}}).work;
        // If ffmpeg took 500 ms and the empty command 40 ms, the row shows 460 ms.
        PrintRow(name, "ffmpeg", limit, times);
    }

    // Declared first, because the members below take their paths from it while they are built. It
    // is also destroyed last, after both editors.
    const TempFolder m_folder;
    const std::string m_hour = m_folder / "hour.wav";
    Editor m_editor{m_folder, 0};
    Editor m_short{m_folder, 1};
};

} // namespace

// A missed limit is a figure to read, not a failure: the times depend on what else the machine is doing.
int main()
{
    try {
        // Built inside the try, so that a control that cannot be set up is reported like any other
        // failure.
        Bench().Run();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
