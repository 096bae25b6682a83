/*
 * Drives the control's file calls against real files and checks return codes, samples and the
 * names left on disk. The tests keep the host's files in one folder and give the control another
 * for its temp files, so that leftovers in either show up. Several tests call back into the
 * control from its event handler, while OpenFile is still running.
 */
#include "control/Fixture.h"
#include "support/Shell.h"

namespace {

using Files = ControlTest;
using Names = std::vector<std::string>;

TEST_F(Files, OpensWhatOtherToolsWriteAsTheyHearIt)
{
    const struct {
        const char* name;
        const char* command;
    } cases[] = {
        {"a.wav", "sox -D in.wav -b 8 -r 8000"},
        {"b.wav", "sox -D in.wav -c 2 -r 44100"},
        {"c.wav", "sox -D in.wav -e a-law -r 8000"},
        {"d.wav", "ffmpeg -v error -i in.wav -c:a pcm_mulaw -ac 2 -ar 22050"},
        {"e.wav", "ffmpeg -v error -i in.wav"},
        {"f.mp3", "ffmpeg -v error -i in.wav -ac 2 -ar 44100"},
        {"g.mp3", "ffmpeg -v error -i in.wav"},
    };
    WriteWav(folder / "in.wav", Sine(16000, 100));
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(command);
        // The command gets the file name appended, and ffmpeg then decodes that file to 16 kHz
        // mono as the reference. The -y lets each case overwrite the heard.raw of the one before.
        ASSERT_TRUE(Shell(folder, command + (" " + std::string(name)) + " && ffmpeg -v error -y -i " + name +
                                      " -ac 1 -ar 16000 -f s16le heard.raw"));
        const Samples heard = ToSamples(ReadBytes(folder / "heard.raw"));
        ASSERT_EQ(control("OpenFile", folder / name), kOk);
        EXPECT_EQ(control("nSamplesPerSec"), 16000);
        EXPECT_EQ(control("SampleWidth"), 16);
        const Samples opened = control.Audio();
        // Decoders and resamplers differ at the ends, so the control's audio may be up to 16
        // samples shorter than the reference or 1200 longer. The 16 is added on the left because
        // the sizes are unsigned and a subtraction could wrap.
        EXPECT_GE(opened.size() + 16, heard.size());
        EXPECT_LE(opened.size(), heard.size() + 1200);
        // The last 100 or so of the 16000 samples are left out, where the ends may differ.
        EXPECT_GT(SignalToNoise(Slice(heard, 0, 15900), opened), 20);
    }
}

TEST_F(Files, TheHostSaysWhatHeaderlessDataIs)
{
    Samples sound = Noise(8000);
    sound[0] = -1; // like an MPEG sync
    WriteBytes(folder / "raw.pcm", ToBytes(sound));
    // The handler runs inside OpenFile, on the event that asks about the data, and what it puts
    // there decides how the bytes are read.
    control.sink->handler = [&](DISPID, auto) { control.Put("nSamplesPerSec", 8000); };
    ASSERT_EQ(control("OpenFile", folder / "raw.pcm"), kOk);
    EXPECT_EQ(control.TakeEvents(), Events{{kEventIsPCM}});
    EXPECT_EQ(control.Float("AudioLength"), 1);
    ASSERT_EQ(control("SaveFile", folder / "out.wav"), kOk);
    EXPECT_EQ(ReadBytes(folder / "out.wav"), WavBytes(sound, 8000));

    control.sink->handler = [&](DISPID, auto) { control.Put("SampleWidth", 8); };
    ASSERT_EQ(control("OpenFile", folder / "raw.pcm"), kOk);
    // The same 16000 bytes are now 16000 samples of 8 bits, which last 2 s because the rate of
    // 8000 put by the earlier handler still holds.
    EXPECT_EQ(control.Float("AudioLength"), 2);
    control.sink->handler = [&](DISPID, auto) { control.Put("SampleWidth", 24); };
    EXPECT_EQ(control("OpenFile", folder / "raw.pcm"), kBadArgument);
    EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0");
}

TEST_F(Files, FailuresHaveTheirCodes)
{
    // With nothing loaded, SaveFile reports success but writes no file, as the folder listing at
    // the end of the test confirms.
    EXPECT_EQ(control("SaveFile", folder / "nothing.wav"), kOk);
    EXPECT_EQ(control("Close"), kNoData);
    WriteWav(folder / "four.wav", Noise(4000), 16000, 4);
    EXPECT_EQ(control("OpenFile", folder / "four.wav"), kTooManyChannels);

    const Samples sound = Noise(16000);
    Open(sound);
    EXPECT_EQ(control("SaveFile", folder / "sound1.wav"), kCannotOpen) << "the store holds it open";
    EXPECT_EQ(control("SaveFile", folder / "no\\such.wav"), kCannotOpen);
    EXPECT_EQ(control("PlayWithFormat", folder / "sound1.wav", 0, 11025, 16, 1), kBadArgument);
    EXPECT_EQ(control("UniteWaveFile", folder / "sound1.wav", folder / "four.wav", folder / "u.wav"),
              kFailed);
    // None of the refused calls above may disturb the audio that is loaded.
    EXPECT_EQ(control.Audio(), sound);

    // A failed open still closes the file that was loaded before it, while that file stays intact
    // on disk.
    EXPECT_EQ(control("OpenFile", folder / "missing.wav"), kCannotOpen);
    EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0");
    EXPECT_EQ(folder.Names(), (Names{"four.wav", "sound1.wav"}));
    EXPECT_EQ(ReadWav(folder / "sound1.wav"), sound);
}

// A converted file is loaded from its temp copy, so its source is free to be written, as a host that saves
// its edits back would.
TEST_F(Files, SavesOverTheSourceOfAConvertedFile)
{
    const Samples left = Noise(8000, 1), right = Noise(8000, 2);
    const std::string path = folder / "stereo.wav";
    WriteWav(path, Interleave(left, right), 16000, 2);
    ASSERT_EQ(control("OpenFile", path), kOk);
    // At 16 kHz, 250 ms is 4000 samples, so half of the 8000 remain.
    ASSERT_EQ(control("Delete", 0, 250), kOk);
    const Samples edited = control.Audio();
    ASSERT_EQ(edited.size(), 4000u);

    ASSERT_EQ(control("SaveFile", path), kOk);
    EXPECT_EQ(ReadWav(path), edited);
    EXPECT_EQ(control.Audio(), edited) << "the temp copy is untouched";
}

TEST_F(Files, WritesMp3AndJoinsFiles)
{
    const Samples sound = Sine(16000, 300);
    Open(sound);
    ASSERT_EQ(control("SaveFile", folder / "a.Mp3"), kOk);
    ASSERT_EQ(control("ChangeToMp3", folder / "b.bin"), kOk);
    // The extension picks MP3 in any mix of case, and ChangeToMp3 writes the same bytes whatever
    // the name ends in.
    EXPECT_EQ(ReadBytes(folder / "a.Mp3"), ReadBytes(folder / "b.bin"));
    ASSERT_TRUE(Shell(folder, "mpg123 -q -s a.Mp3 >heard.raw"));
    // The 16000 samples of 16 bits make 32000 bytes. The decoded file may be longer, since MP3
    // holds whole frames, but no sound may be missing.
    EXPECT_GE(ReadBytes(folder / "heard.raw").size(), 32000u);

    // The same file serves as both inputs, even while the control has it loaded.
    ASSERT_EQ(control("UniteWaveFile", folder / "sound1.wav", folder / "sound1.wav", folder / "twice.wav"),
              kOk);
    EXPECT_EQ(ReadBytes(folder / "twice.wav"), WavBytes(Join({sound, sound})));
}

TEST_F(Files, TwoControlsKeepApartAndLeaveNoTempFile)
{
    Control other;
    other.SetParam("TempPath", temp.Path());
    const Samples first = Noise(8000, 1), second = Noise(8000, 2);
    std::pair<Control*, const Samples*> pairs[] = {{&control, &first}, {&other, &second}};
    for (int number = 0; const auto& [each, sound] : pairs) {
        // Stereo goes through a converted file, and the paste through the medium file.
        const std::string path = folder / (std::to_string(++number) + ".wav");
        WriteWav(path, Interleave(*sound, *sound), 16000, 2);
        ASSERT_EQ((*each)("OpenFile", path), kOk);
        ASSERT_EQ((*each)("Paste", 0, 16000, HostBytes(*sound)), kOk);
    }
    EXPECT_EQ(control.Audio(), Join({first, first}));
    // Releasing the first control must leave the second one's temp files alone, so the second is
    // read only afterwards. The temp folder has to be empty once both are gone.
    control.Release();
    EXPECT_EQ(other.Audio(), Join({second, second}));
    other.Release();
    EXPECT_EQ(temp.Names(), Names{});
    EXPECT_EQ(folder.Names(), (Names{"1.wav", "2.wav"}));
}

TEST_F(Files, OnlyThePeakFileThatTheControlWroteIsDeleted)
{
    const struct {
        const char* name;
        DWORD rate;
        WORD channels;
        const char* ours; // the peak file written beside the audio, if any
    } cases[] = {
        {"song.wav", 44100, 2, nullptr}, // converted, so its peaks lie beside the copy
        {"take.wave", 16000, 1, "take.wpkf"},
        {"mono.wav", 16000, 1, nullptr}, // the user's file has the name
    };
    const Samples sound = Noise(16000);
    for (const auto& [name, rate, channels, ours] : cases) {
        SCOPED_TRACE(name);
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        WriteWav(folder / name, channels == 2 ? Interleave(sound, sound) : sound, rate, channels);
        // The user's file is there before the open, so the control meets a taken name and must
        // neither overwrite it nor delete it on Close.
        WriteText(folder / (stem + ".pkf"), "the user's");
        ASSERT_EQ(control("OpenFile", folder / name), kOk);
        EXPECT_TRUE(!ours || Exists(folder / ours));
        ASSERT_EQ(control("Close"), kOk);
        EXPECT_EQ(ReadText(folder / (stem + ".pkf")), "the user's");
        EXPECT_FALSE(ours && Exists(folder / ours));
        // This covers song.wav, whose peaks go to the temp folder: they have to be gone after
        // Close too.
        for (const std::string& left : temp.Names())
            EXPECT_FALSE(left.ends_with("pkf")) << left;
    }
}

TEST_F(Files, AHandlerMayOpenOrCloseInTheMiddleOfAnOpen)
{
    const Samples wanted = Noise(8000, 1);
    WriteBytes(folder / "wanted.pcm", ToBytes(wanted));
    Open(Noise(4000, 2));
    // The handler opens another file while the outer OpenFile waits for its answer. The outer call
    // still finishes with its own file, and its audio is what stays loaded.
    control.sink->handler = [&](DISPID, auto) { control("OpenFile", folder / "sound1.wav"); };
    ASSERT_EQ(control("OpenFile", folder / "wanted.pcm"), kOk);
    EXPECT_EQ(control.Audio(), wanted);

    // Here the handler gives up the control during the control's own call. OpenFile must still
    // return normally, and DllCanUnloadNow answers S_OK only if nothing keeps the module in use
    // afterwards.
    control.sink->handler = [&](DISPID, auto) { control.Release(); };
    EXPECT_EQ(control("OpenFile", folder / "wanted.pcm"), kOk);
    EXPECT_EQ(CallExport(ControlModule(), "DllCanUnloadNow"), S_OK);
}

} // namespace
