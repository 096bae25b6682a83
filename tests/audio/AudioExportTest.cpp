/*
 * Saves loaded and recorded audio through ExportAudio and ExportMp3, joins files with
 * UniteWaveFiles, and reads the results back. Plain formats are compared byte by byte, MP3 by the
 * signal that ffmpeg decodes from it. Targets lie in a folder of their own, apart from the loaded
 * file, so a list of its names also reveals leftover temporary files. The failure tests put old
 * contents at the target first and expect to find them again.
 */
#include "audio/AudioExport.h"

#include "StoreFixture.h"
#include "audio/CodecLibrary.h"
#include "support/Child.h"
#include "support/Shell.h"

namespace {

using Names = std::vector<std::string>;

// The division rounds toward zero, so -255 to 255 all become 128, the silence of unsigned bytes;
// -32768 becomes 0 and 32767 becomes 255.
Bytes Narrowed(const Samples& samples)
{
    Bytes bytes;
    for (const short sample : samples)
        bytes.push_back(sample / 256 + 128);
    return bytes;
}

struct AudioExport : StoreFixture {
    // Loaded again for each test, because the failure test unloads the library.
    AudioExport() { LoadCodecLibrary(BinFolder() + "pelmoxa.dll"); }

    // Replaces whatever was loaded or recorded. The size of `bytes` must be a multiple of 800, or
    // the loop steps past the end without meeting it.
    void Record(const Bytes& bytes, DWORD rate, WORD bits)
    {
        store.CloseWavFile();
        store.FreeVector();
        store.SetRecordDataFormat(PcmFormat(rate, bits));
        for (auto block = bytes.begin(); block != bytes.end(); block += 800)
            store.AddBufferToVector({block, block + 800});
    }

    long SaveFile(const std::string& name) { return ExportAudio({store, true, "take.wav"}, out / name); }
    long SaveRecording(const std::string& name) { return ExportAudio({store, false, ""}, out / name); }

    /// How well ffmpeg hears the second of 440 Hz that was encoded, in decibels.
    double HeardInMp3(const std::string& name)
    {
        constexpr int kCodecDelay = 1105;
        EXPECT_TRUE(Shell(out, "ffmpeg -v error -y -i " + name + " -f s16le heard.raw"));
        const Samples heard = ToSamples(ReadBytes(out / "heard.raw"));
        // Accepts 17105 to 18257 samples: the second of sound, the delay before it and up to 1152
        // samples of padding after it.
        EXPECT_NEAR(heard.size(), 16000 + kCodecDelay + 576, 576);
        return SignalToNoise(Sine(16000, 440), Slice(heard, kCodecDelay, heard.size()));
    }

    const TempFolder out;
};

TEST_F(AudioExport, WritesTheEditedFileAsWavUnderAnyNameButMp3)
{
    const Samples sound = Noise(300000), inserted = Noise(80, 2);
    ASSERT_EQ(Load(sound), kOk);
    ASSERT_EQ(Insert(140000, inserted), kOk);
    const Bytes expected = WavBytes(Join({Slice(sound, 0, 140000), inserted, Slice(sound, 140000, 300000)}));
    // Longer than the 600204 bytes of the new file, so a target that was overwritten without being
    // cut would keep a tail of x.
    WriteText(out / "a.pcm", std::string(700000, 'x'));
    for (const char* name : {"a.pcm", "b"}) {
        EXPECT_EQ(SaveFile(name), kOk);
        EXPECT_TRUE(ReadBytes(out / name) == expected);
    }
    EXPECT_EQ(out.Names(), (Names{"a.pcm", "b"}));
}

TEST_F(AudioExport, WritesBesideAnyTargetAndSparesItsNeighbours)
{
    ASSERT_EQ(Load(Noise(96)), kOk);
    // Brings the folder's path to about 240 characters, close to the 260 of MAX_PATH, which leaves
    // little room for the name of a temporary file.
    const std::string deep(240 - out.Path().size(), 'd');
    ASSERT_TRUE(CreateDirectoryA((out / deep).c_str(), nullptr));
    WriteText(out / (deep + "\\~0.tmp"), "another save");
    // The second target has itself the form of a temporary name, the next one after the
    // neighbour's.
    for (const char* name : {"\\take.wav", "\\~1.tmp"}) {
        EXPECT_EQ(SaveFile(deep + name), kOk);
        EXPECT_EQ(ReadWav(out / (deep + name)), Noise(96));
    }
    EXPECT_EQ(ReadText(out / (deep + "\\~0.tmp")), "another save");
}

TEST_F(AudioExport, WritesARecordingByItsExtension)
{
    // With nothing recorded the call succeeds but writes no file; the list of names below would
    // show one.
    EXPECT_EQ(SaveRecording("nothing.wav"), kOk);
    const Bytes bytes = ToBytes(Noise(4000));
    Record(bytes, 8000, 16);
    for (const char* name : {"a.WAV", "a.tmp", "a.pcm"})
        EXPECT_EQ(SaveRecording(name), kOk);
    EXPECT_EQ(SaveRecording("a.ogg"), kUnsupportedFileType);
    EXPECT_EQ(out.Names(), (Names{"a.WAV", "a.pcm", "a.tmp"}));
    EXPECT_EQ(ReadBytes(out / "a.WAV"), WavBytes(Noise(4000), 8000));
    EXPECT_EQ(ReadBytes(out / "a.tmp"), WavBytes(Noise(4000), 8000));
    EXPECT_EQ(ReadBytes(out / "a.pcm"), bytes);

    Record(bytes, 11025, 8);
    ASSERT_EQ(SaveRecording("b.wav"), kOk);
    // a.pcm still holds the raw bytes of the first recording, which are the same ones, so sox can
    // wrap them as 8-bit audio for the comparison.
    EXPECT_TRUE(Shell(out, "sox -t u8 -r 11025 a.pcm theirs.wav && cmp theirs.wav b.wav"));
}

TEST_F(AudioExport, EncodesMp3AtSixteenKilohertzFromAnyFormat)
{
    ASSERT_EQ(Load(Sine(16000, 440)), kOk);
    ASSERT_EQ(SaveFile("a.Mp3"), kOk);
    EXPECT_GT(HeardInMp3("a.Mp3"), 15);

    // One second at half the rate and width, so the export has to widen and resample it before it
    // encodes.
    const Bytes narrow = Narrowed(Sine(8000, 440, 8000));
    ASSERT_EQ(LoadHeaderless(narrow, 8), kOk);
    ASSERT_EQ(ExportMp3({store, true, ""}, out / "b.mp3"), kOk);
    EXPECT_GT(HeardInMp3("b.mp3"), 15);

    Record(narrow, 8000, 8);
    ASSERT_EQ(SaveRecording("c.mp3"), kOk);
    // The same bytes must give the same MP3 whether they were loaded or recorded.
    EXPECT_TRUE(ReadBytes(out / "c.mp3") == ReadBytes(out / "b.mp3"));
}

TEST_F(AudioExport, AFailureLeavesTheTargetAsItWas)
{
    ASSERT_EQ(Load(Noise(96)), kOk);
    // The target is the very file that the store has loaded.
    EXPECT_EQ(ExportAudio({store, true, ""}, folder / "take.wav"), kCannotOpen);
    EXPECT_EQ(ReadWav(folder / "take.wav"), Noise(96));
    EXPECT_EQ(folder.Names(), Names{"take.wav"});
    for (const char* name : {"", "missing\\a.wav", "missing\\a.mp3", "a?.wav"})
        EXPECT_EQ(SaveFile(name), kCannotOpen) << name;

    WriteText(out / "old.mp3", "old");
    EXPECT_EQ(SaveFile("old.mp3"), kEncodeFailed); // too short
    // Nothing was recorded in this test, so this succeeds without touching the target.
    EXPECT_EQ(ExportMp3({store, false, ""}, out / "old.mp3"), kOk);
    g_pCodecLibrary->Unload();
    EXPECT_EQ(SaveFile("old.mp3"), kNoCodec);
    EXPECT_EQ(ReadText(out / "old.mp3"), "old");
    EXPECT_EQ(out.Names(), Names{"old.mp3"});
}

TEST_F(AudioExport, AFullDiskLeavesTheTargetAsItWas)
{
    // The test runs itself again as a child process, which takes the part below this block. The
    // shell ignores XFSZ so that a write beyond the limit fails instead of killing the child. The
    // pipeline returns the status of cat, so a failing child reports by creating the file
    // `failed`, which the list of names reveals.
    if (ChildRole().empty()) {
        WriteWav(out / "long.wav", Noise(4000));
        // No file of the child can grow beyond a few kilobytes.
        EXPECT_TRUE(
            Shell(out, "trap '' XFSZ; (ulimit -f 8; " + ChildCommand("cramped") + " || echo >failed) | cat"));
        EXPECT_EQ(out.Names(), Names{"long.wav"});
        return;
    }
    Record(ToBytes(Noise(40000)), 16000, 16);
    for (const char* name : {"old.wav", "old.pcm", "old.mp3"}) {
        WriteText(out / name, "old");
        EXPECT_EQ(SaveRecording(name), kShortWrite);
        // The sources are relative to the working directory, the parent's folder, while `out` is
        // the child's own. Their joined samples take 16000 bytes, above the limit.
        EXPECT_EQ(UniteWaveFiles("long.wav", "long.wav", out / name), kShortWrite);
        EXPECT_EQ(ReadText(out / name), "old");
    }
    EXPECT_EQ(out.Names().size(), 3u);
}

TEST_F(AudioExport, UnitesTheDataChunksOfLikeFiles)
{
    const Samples first = Noise(150000), second = Noise(1000, 2);
    WriteWav(out / "plain.wav", first);
    WriteWav(out / "second.wav", second);
    // All of these are made from second.wav, so listed.wav has the same samples with a further
    // chunk.
    ASSERT_TRUE(Shell(out, "ffmpeg -v error -i second.wav listed.wav -ac 2 stereo.wav -ar 8000 slow.wav "
                           "-c:a pcm_alaw alaw.wav -c:a pcm_mulaw mulaw.wav -c:a adpcm_ms adpcm.wav"));
    const auto unite = [&](const char* one, const char* other, const char* target = "both.wav") {
        return UniteWaveFiles(out / one, out / other, out / target);
    };
    ASSERT_EQ(unite("alaw.wav", "alaw.wav"), kOk);
    // Joined A-law data must decode to what sox gets from joining the files itself. This also
    // leaves ours.s16, which serves below as an input without a WAV header.
    EXPECT_TRUE(Shell(out, "sox alaw.wav alaw.wav theirs.s16 && sox -V1 both.wav ours.s16 && cmp *.s16"));
    ASSERT_EQ(unite("listed.wav", "plain.wav"), kOk);

    const Names names = out.Names();
    for (const char* other : {"stereo.wav", "slow.wav", "alaw.wav", "missing.wav", "ours.s16"})
        EXPECT_EQ(unite("plain.wav", other), kFailed) << other;
    EXPECT_EQ(unite("alaw.wav", "mulaw.wav"), kFailed);
    EXPECT_EQ(unite("adpcm.wav", "adpcm.wav"), kFailed);
    EXPECT_EQ(unite("both.wav", "plain.wav"), kFailed);
    // both.wav was the target of each refused call and once a source too, yet it still holds the
    // last successful union.
    EXPECT_TRUE(ReadBytes(out / "both.wav") == WavBytes(Join({second, first})));
    EXPECT_EQ(out.Names(), names);
}

} // namespace
