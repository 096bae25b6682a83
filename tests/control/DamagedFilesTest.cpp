/*
 * Damages small audio files at random and requires the control either to open, paint, edit, save
 * and close them or to refuse them cleanly. One ffmpeg run makes the originals; each round then
 * copies one, strikes it a few times, writes it to disk and puts it through Use. Answers to the
 * random edits are not checked, but a save must agree with the audio held in memory. The deletions
 * that end a round also clear the folders for the next.
 */
#include "control/Fixture.h"
#include "control/Rounds.h"
#include "support/Shell.h"

namespace {

struct Original {
    const char* name;
    const char* options; // ffmpeg's
};

// Here -f overrules the file name: layer2.mp3 holds MP2 audio, and headerless.pcm is bare samples.
// With neither an ID3v2 tag nor a Xing frame, bare.mp3 starts directly with audio.
constexpr Original kOriginals[] = {
    {"canonical.wav", "-ar 16000 -bitexact"},
    {"list.wav", "-ar 16000"},
    {"stereo.wav", "-ar 11025 -ac 2"},
    {"narrow.wav", "-ar 8000 -c:a pcm_u8"},
    {"extensible.wav", "-ar 16000 -af channelmap=0:FL"},
    {"alaw.wav", "-ar 8000 -c:a pcm_alaw"},
    {"alaw-stereo.wav", "-ar 16000 -ac 2 -c:a pcm_alaw"},
    {"mulaw.wav", "-ar 8000 -c:a pcm_mulaw"},
    {"tagged.mp3", "-ar 16000 -b:a 24k -metadata title=Title -write_id3v1 1"},
    {"bare.mp3", "-ar 8000 -b:a 16k -id3v2_version 0 -write_xing 0"},
    {"variable.mp3", "-ar 32000 -ac 2 -q:a 7"},
    {"layer2.mp3", "-ar 16000 -b:a 32k -f mp2"},
    {"headerless.pcm", "-ar 8000 -f s16le"},
};

std::vector<Bytes> MakeOriginals()
{
    const TempFolder folder;
    WriteWav(folder / "source.wav", Join({Sine(800, 440), Noise(800)}));
    // ffmpeg applies options only to the next output named, so one run can write the whole table,
    // each entry with its own rate and codec.
    std::string command = "ffmpeg -v error -i source.wav";
    for (const Original& original : kOriginals)
        command += std::string(" ") + original.options + " " + original.name;
    EXPECT_TRUE(Shell(folder, command));

    std::vector<Bytes> files;
    // Table order is kept, because the test pairs originals[which] with the name in
    // kOriginals[which].
    for (const Original& original : kOriginals)
        files.push_back(ReadBytes(folder / original.name));
    return files;
}

// Requires at <= file.size(), or the unsigned difference wraps. Data reaching past the end is cut
// off: 4 bytes at offset 98 of a 100-byte file write 2.
void Overwrite(Bytes& file, std::size_t at, const void* data, std::size_t bytes)
{
    std::copy_n(static_cast<const std::uint8_t*>(data), std::min(bytes, file.size() - at), file.begin() + at);
}

/// Half of the blows hit the headers.
void Damage(Bytes& file, const Bytes& other, Dice& dice)
{
    if (file.empty())
        return;
    const long size = file.size();
    const long at = dice.Below(dice.OneIn(2) ? std::min(size, 80L) : size);
    const long span = std::min(size - at, dice.Between(1, dice.Pick({4, 40, 400})));
    const long number = dice.Number();
    switch (dice.Below(10)) {
    case 0:
        file[at] ^= 1 << dice.Below(8);
        break;
    case 1:
        for (int flips = 0; flips < 30; ++flips)
            file[dice.Below(size)] ^= 1 << dice.Below(8);
        break;
    case 2:
        return Overwrite(file, at & ~1, &number, dice.Pick({2, 4}));
    case 3: // the sizes and the format of a WAV file
        // An earlier blow may have left the file shorter than the offset; the offset then becomes
        // its size, where Overwrite copies nothing.
        return Overwrite(file, std::min(size, dice.Pick({4L, 16L, 20L, 22L, 24L, 24L, 28L, 32L, 34L, 40L})),
                         &number, dice.Pick({2, 4}));
    case 4:
        return Overwrite(file, at, dice.Garbage(span).data(), span);
    case 5:
        std::fill_n(file.begin() + at, span, dice.Pick({0, 0xFF}));
        break;
    case 6:
        return file.resize(at);
    case 7:
        file.erase(file.begin() + at, file.begin() + at + span);
        break;
    case 8:
        file.insert(file.begin() + at, other.begin() + dice.Pick({0L, dice.Below(other.size())}),
                    other.end());
        break;
    default:
        // Four bytes are copied from whichever entry is drawn; the last has three characters, and
        // its terminating zero makes the fourth.
        const char* tag =
            dice.Pick({"RIFF", "fmt ", "data", "LIST", "fact", "ID3\4", "Xing", "\xFF\xFB\x90"});
        return Overwrite(file, at, tag, 4);
    }
}

class DamagedFiles : public ControlTest {
protected:
    DamagedFiles()
    {
        control.container->Resize(161, 80);
        control.Repaint();
    }

    long Call(const char* method, const auto&... arguments)
    {
        std::string step = method;
        ((step += " " + testing::PrintToString(arguments)), ...);
        BeginStep(step);
        return control(method, arguments...);
    }

    void Edit(Dice& dice)
    {
        const long first = dice.Number(), second = dice.Number();
        long size = 4000;
        switch (dice.Below(6)) {
        case 0:
            // The remainder keeps its sign, so first % 100 runs from -99 to 99 and negative
            // positions are tried too.
            Call("Delete", first % 100, second);
            break;
        case 1:
            Call("Cut", first % 100, second % 100, &size, HostBytes(size));
            break;
        case 2:
            Call("Paste", first, dice.Below(size), HostBytes(size));
            break;
        case 3:
            Call("InsertSilence", first % 100, second % 100);
            break;
        case 4:
            Call("Undo");
            break;
        default:
            Call(dice.Pick({"Zoom", "SetSelectRange", "SetShowRange"}), first, second);
        }
    }

    /// What is saved is what the control holds.
    void Save(const std::string& path)
    {
        if (Call("SaveFile", path) != kOk) {
            // Holds only because the previous round deleted its saved.wav.
            EXPECT_FALSE(Exists(path));
            return;
        }
        const Bytes saved = ReadBytes(path);
        ASSERT_GE(saved.size(), 44u);
        // After the 44 header bytes come 16-bit samples: 364 bytes give 160. The assertion above
        // keeps the unsigned subtraction from wrapping.
        Samples held((saved.size() - 44) / 2);
        if (control("SampleWidth") == 16 && !held.empty()) {
            EXPECT_EQ(control("GetWavData", 0, static_cast<long>(held.size()), held.data()), kOk);
            EXPECT_TRUE(held == ReadWav(path));
        }
    }

    void Use(const std::string& path, Dice& dice)
    {
        control.Put("SampleWidth", dice.Pick({8, 16}));
        control.Put("nSamplesPerSec", dice.OneIn(4) ? dice.Number() : 16000);
        control.SetParam("SaveTempFileForEdit", dice.OneIn(4) ? "0" : "1");
        if (Call("OpenFile", path) != kOk) {
            EXPECT_EQ(control.GetParam("m_bIsFileLoaded"), "0");
            return;
        }
        ++opened;
        control.Repaint();
        for (long edits = dice.Between(1, 3); edits > 0; --edits)
            Edit(dice);
        control.Repaint();
        Save(folder / "saved.wav");
        if (dice.OneIn(16) && control("GetEndShowPos") < 4000 && control.Float("AudioLength") < 0.3)
            Call("ChangeToMp3", folder / "saved.mp3");
        EXPECT_EQ(Call("Close"), kOk);
    }

    long opened = 0;
};

TEST_F(DamagedFiles, AreOpenedPaintedEditedAndSavedOrRefused)
{
    const std::vector<Bytes> originals = MakeOriginals();
    // MakeOriginals returns a value, so it cannot use ASSERT itself; this stops the test before
    // rounds run on files that ffmpeg failed to write.
    ASSERT_FALSE(HasFailure());
    const InFolder inFolder(folder);
    RunRounds(200, [&](Dice& dice) {
        const long which = dice.Below(originals.size());
        Bytes file = originals[which];
        for (long blows = dice.Pick({1, 1, 2, 5}); blows > 0; --blows)
            Damage(file, dice.Pick(originals), dice);
        // One time in twenty the name is drawn separately from the content, so WAV data may arrive
        // under an .mp3 name.
        const std::string path = folder / (dice.OneIn(20) ? dice.Pick(kOriginals) : kOriginals[which]).name;
        WriteBytes(path, file);

        Use(path, dice);
        if (dice.OneIn(8))
            Call("UniteWaveFile", path, path, folder / "united.wav");

        control.TakeEvents();
        for (const TempFolder* each : {&folder, &temp}) {
            // Windows will not delete a file held open without delete sharing, so a failure here
            // points to a handle that outlived the calls above.
            for (const std::string& name : each->Names())
                EXPECT_TRUE(DeleteFileA((*each / name).c_str())) << name << " is still open";
        }
    });
    std::printf("%ld files opened\n", opened);
}

} // namespace
