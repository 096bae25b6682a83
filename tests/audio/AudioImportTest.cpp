/*
 * Imports files that are patched byte by byte or written by ffmpeg and sox, and checks the result
 * code, the names and the audio to load. ImportAudio returns the name of the file it stands for
 * and the path to load, which differ when a converted copy was needed. Sources lie in `folder` and
 * copies in `temp`, so counting the names there tells how many conversions took place and whether
 * a refusal left something behind. Decoded samples are compared with those of other programs,
 * resampled ones with a direct call of ResampleWave.
 */
#include "audio/AudioImport.h"

#include "audio/CodecLibrary.h"
#include "audio/PcmConvert.h"
#include "audio/WavHeader.h"
#include "support/Shell.h"
#include "support/Signals.h"
#include "util/TimeStamp.h"

#include <gtest/gtest.h>
#include <samplerate.h>

#include <cstring>

namespace {

using Names = std::vector<std::string>;

// The buffer allows for the ratio rounded up: from 8000 to 16000 it holds three times the input,
// from 22050 to 16000 once the input, plus 16. ResampleWave puts the number of samples it made
// into `output.count`.
Samples Resampled(Samples samples, long from, long to)
{
    Samples result(samples.size() * (to / from + 1) + 16);
    PcmBufferDesc output{result.data(), static_cast<long>(result.size()), to};
    EXPECT_EQ(ResampleWave({samples.data(), static_cast<long>(samples.size()), from}, output, SRC_LINEAR, 1),
              0);
    return Slice(result, 0, output.count);
}

// Works on a copy, so one valid file can serve many cases. The type of `value` decides how many
// bytes change: WORD{0} two, 0xFFFFFFFF four, 'x' one. The field must lie within the file.
template <class Field>
Bytes Patched(Bytes file, std::size_t offset, Field value)
{
    std::memcpy(&file[offset], &value, sizeof value);
    return file;
}

struct AudioImport : testing::Test {
    AudioImport() { LoadCodecLibrary(BinFolder() + "pelmoxa.dll"); }

    ImportedAudio Import(const std::string& name, bool toEditRate = true)
    {
        return ImportAudio(folder / name, {16000, toEditRate, newTempName});
    }

    const TempFolder folder, temp;
    // Called when a conversion needs a name, so a test can replace it to force a collision.
    TempNamer newTempName = [this] { return MakeTempName(temp.Path(), "Medium_"); };
};

TEST_F(AudioImport, LoadsInPlaceOnlyWhatTheStoreReadsRightly)
{
    const Samples sound = Noise(1000);
    const Bytes wav = WavBytes(sound);
    Bytes trailer = wav;
    // An empty chunk after the samples. The import has to leave it out of the copy, which must
    // equal the plain file.
    trailer.insert(trailer.end(), {'L', 'I', 'S', 'T', 0, 0, 0, 0});
    const std::pair<Bytes, bool> cases[] = {
        {wav, true},
        {Patched(wav, offsetof(WavHeader, dataSize), 0xFFFFFFFF), true},
        {trailer, false},
        {Patched(wav, offsetof(WavHeader, blockAlign), WORD{0}), false},
    };
    for (const auto& [bytes, inPlace] : cases) {
        WriteBytes(folder / "in.mp3", bytes); // the contents count, not the name
        const ImportedAudio audio = Import("in.mp3");
        ASSERT_EQ(audio.result, kOk);
        EXPECT_EQ(audio.fileName, folder / "in.mp3");
        EXPECT_EQ(audio.loadPath == audio.fileName, inPlace);
        EXPECT_TRUE(ReadBytes(audio.loadPath) == (inPlace ? bytes : wav));
    }
    // One copy for each of the two cases that could not load in place; the other two made none.
    EXPECT_EQ(temp.Names().size(), 2u);
}

TEST_F(AudioImport, HearsWhatSoxAndFfmpegWrite)
{
    // More than one chunk, and an odd number of frames.
    WriteWav(folder / "src.wav", Interleave(Noise(140001, 1), Noise(140001, 2)), 16000, 2);
    const struct {
        const char* command;
        int rate, channels, tolerance;
    } cases[] = {
        {"ffmpeg -i src.wav -ac 1 in.wav", 16000, 1, 0},                             // LIST
        {"ffmpeg -i src.wav -f wav - >in.wav", 16000, 2, 0},                         // no sizes
        {"ffmpeg -i src.wav -af 'pan=FL|c0=c0' in.wav", 16000, 1, 0},                // extensible
        {"ffmpeg -i src.wav -af asetrate=96000 in.wav", 96000, 2, 0},                // extensible
        {"ffmpeg -i src.wav -af asetrate=11025 -c:a pcm_mulaw in.wav", 11025, 2, 0}, // fact, LIST
        {"sox -r 8000 src.wav -c 1 -e a-law in.wav", 8000, 1, 0},                    // fact, pad byte
        {"sox -r 22050 src.wav -c 1 -b 8 in.wav", 22050, 1, 0},
        {"sox -r 44100 src.wav -b 8 in.wav", 44100, 2, 128}, // mixed in 8 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The old in.wav goes first, so a command that fails cannot pass on the input of the case
        // before.
        ASSERT_TRUE(Shell(folder, std::string("exec 2>/dev/null; rm -f in.wav; ") + c.command +
                                      " && ffmpeg -y -i in.wav -f s16le heard.raw"));
        const Samples heard = ToSamples(ReadBytes(folder / "heard.raw"));
        // Without the edit rate the copy keeps the rate of its source, so decoding and mixing are
        // checked apart from resampling.
        const ImportedAudio own = Import("in.wav", false);
        ASSERT_EQ(own.result, kOk);
        const Samples samples = ReadWav(own.loadPath);
        ASSERT_EQ(samples.size(), 140001u);
        ASSERT_EQ(heard.size(), samples.size() * c.channels);
        int worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The mean of the first and last channel of a frame. For stereo, frame 3 takes values
            // 6 and 7; for mono both indexes are 3 and the sample stays as it is.
            const int mixed = (heard[i * c.channels] + heard[(i + 1) * c.channels - 1]) / 2;
            worst = std::max(worst, std::abs(samples[i] - mixed));
        }
        // One 8-bit step is 256 in 16 bits, so a mix made in bytes may be off by half a step, 128.
        EXPECT_LE(worst, c.tolerance);
        EXPECT_TRUE(ReadBytes(own.loadPath) == WavBytes(samples, c.rate));

        // At 16000 the second import must leave the samples as they were.
        const Samples expected = c.rate == 16000 ? samples : Resampled(samples, c.rate, 16000);
        EXPECT_TRUE(ReadBytes(Import("in.wav").loadPath) == WavBytes(expected));
    }
}

TEST_F(AudioImport, DecodesMuLawWhateverWidthItsHeaderStates)
{
    // Four codes packed as two 16-bit samples, under a header that says 16 bits. Format tag 7 is
    // mu-law, one byte per sample, so four samples have to come out.
    const Bytes codes = {0x00, 0x80, 0xFF, 0xFF};
    WriteBytes(folder / "in.wav",
               Patched(WavBytes(ToSamples(codes)), offsetof(WavHeader, formatTag), WORD{7}));
    EXPECT_EQ(ReadWav(Import("in.wav").loadPath), (Samples{-32124, 32124, 0, 0}));
}

TEST_F(AudioImport, RefusesWhatItCannotConvertAndLeavesNothing)
{
    // At 8000 Hz even the intact file needs a conversion, which the last part of this test relies
    // on.
    const Bytes wav = WavBytes(Noise(600), 8000);
    const Bytes alaw = Patched(wav, offsetof(WavHeader, formatTag), WORD{6});
    const std::pair<Bytes, long> cases[] = {
        {Patched(wav, offsetof(WavHeader, channels), WORD{3}), kTooManyChannels},
        {Patched(wav, offsetof(WavHeader, channels), WORD{0}), kFailed},
        {Patched(wav, offsetof(WavHeader, bitsPerSample), WORD{24}), kFailed},
        {Patched(wav, offsetof(WavHeader, formatTag), WORD{2}), kFailed},
        {Patched(wav, offsetof(WavHeader, sampleRate), 0), kFailed},
        {Patched(wav, offsetof(WavHeader, sampleRate), 0xFFFFFFFF), kFailed},
        {Patched(wav, offsetof(WavHeader, sampleRate), 10), kFailed}, // beyond the resampler
        {Patched(wav, offsetof(WavHeader, dataTag), 'x'), kFailed},
        {alaw, kNoCodec},
    };
    // Makes the A-law case, format tag 6, fail for want of the codec; the other cases have to fail
    // for reasons of their own.
    g_pCodecLibrary->Unload();
    for (const auto& c : cases) {
        WriteBytes(folder / "in.wav", c.first);
        EXPECT_EQ(Import("in.wav").result, c.second) << "case " << &c - cases;
    }
    EXPECT_EQ(Import("missing.wav").result, kCannotOpen);
    EXPECT_EQ(temp.Names(), Names{});

    // Every temp name is taken, by a file that has to survive it.
    WriteBytes(folder / "in.wav", wav);
    // The name offered is that of the source itself, so creating the copy must refuse an existing
    // file rather than empty it.
    newTempName = [this] { return folder / "in.wav"; };
    EXPECT_EQ(Import("in.wav").result, kCannotOpen);
    EXPECT_EQ(ReadBytes(folder / "in.wav"), wav);
}

TEST_F(AudioImport, DecodesAnMp3BesideItself)
{
    ASSERT_TRUE(SetCurrentDirectoryA(temp.Path().c_str())); // the decoder leaves temp.pcm there
    WriteWav(folder / "src.wav", Sine(22050, 440, 22050), 22050);
    // The MP3 has neither a tag nor an information frame. The second file puts 300 zero bytes
    // before the same frames and has its extension in capitals.
    ASSERT_TRUE(Shell(folder,
                      "ffmpeg -v error -i src.wav -id3v2_version 0 -write_xing 0 a.mp3 && "
                      "(head -c 300 /dev/zero; cat a.mp3) >padded.MP3 && mpg123 -q -s a.mp3 >heard.raw"));
    // Takes the first name that the decoder would choose, so the result has to go to the one
    // numbered 1.
    WriteText(folder / "a.mp3_0.wav", "taken");

    const ImportedAudio plain = Import("a.mp3", false);
    ASSERT_EQ(plain.result, kOk);
    EXPECT_EQ(plain.fileName, folder / "a.mp3_1.wav");
    EXPECT_EQ(plain.loadPath, plain.fileName);
    EXPECT_EQ(ReadText(folder / "a.mp3_0.wav"), "taken");
    const Samples decoded = ReadWav(plain.loadPath);
    // Halved because heard.raw has two bytes per sample. Decoders may differ at the ends by about
    // two frames of 576 samples.
    EXPECT_NEAR(decoded.size(), ReadBytes(folder / "heard.raw").size() / 2, 1200);

    const ImportedAudio converted = Import("padded.MP3");
    ASSERT_EQ(converted.result, kOk);
    // Two files result: the decoded WAV at its own rate stays beside the MP3 as the file name, and
    // a resampled copy is what gets loaded. The zero bytes in front must not change a sample.
    EXPECT_EQ(converted.fileName, folder / "padded.MP3_0.wav");
    EXPECT_TRUE(ReadBytes(converted.fileName) == WavBytes(decoded, 22050));
    EXPECT_TRUE(ReadBytes(converted.loadPath) == WavBytes(Resampled(decoded, 22050, 16000)));
    // Leaves `temp` before the fixture ends, since Windows does not delete the current directory
    // of a process.
    SetCurrentDirectoryA(BinFolder().c_str());
}

TEST_F(AudioImport, TellsHeaderlessSamplesFromMpegAudio)
{
    WriteWav(temp / "src.wav", Sine(16000, 440));
    ASSERT_TRUE(Shell(temp, "ffmpeg -v error -i src.wav tagged.mp3 -ar 44100 bare.mp2"));
    Samples layerOneHeaders(4000, -1);
    for (std::size_t i = 1; i < layerOneHeaders.size(); i += 2)
        layerOneHeaders[i] = -32;

    // The two files called sync hold the same bytes, something like one frame header before a
    // sine, and there the name decides: .pcm is taken as samples, .mp3 refused. Without such a
    // header even an .mp3 passes as samples, while real MPEG audio under .dat is refused.
    const struct {
        const char* name;
        Bytes bytes;
        bool headerless; // or else refused
    } cases[] = {
        {"sync.pcm", ToBytes(Join({{-1, 0x4490}, Sine(4000, 300)})), true},
        {"sync.mp3", ToBytes(Join({{-1, 0x4490}, Sine(4000, 300)})), false},
        {"sync3.pcm", ToBytes(Join({{-1025, 0x4490}, Sine(4000, 300)})), true},
        {"periodic.pcm", ToBytes(layerOneHeaders), true},
        {"empty.mp3", {}, true},
        {"samples.mp3", ToBytes(Sine(4000, 300)), true},
        {"only-a-tag.mp3", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, false},
        {"tagged.dat", ReadBytes(temp / "tagged.mp3"), false},
        {"bare.dat", ReadBytes(temp / "bare.mp2"), false},
    };
    for (const auto& [name, bytes, headerless] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(folder / name, bytes);
        const ImportedAudio audio = Import(name);
        EXPECT_EQ(audio.result, headerless ? kOk : kFailed);
        EXPECT_EQ(audio.headerless, headerless);
    }
    EXPECT_EQ(folder.Names().size(), std::size(cases)) << "no WAV is left";
}

TEST_F(AudioImport, DecodesTelephoneRecordings)
{
    const std::string path = folder / "call.vox";
    WriteWav(folder / "src.wav", Sine(8000, 300, 8000), 8000);
    ASSERT_TRUE(Shell(folder, "sox src.wav call.vox && sox -r 8000 call.vox -e signed -b 16 heard.raw"));
    // The .vox data states no rate, so both rates must give the same samples and differ in the
    // header alone.
    for (const int rate : {6000, 8000}) {
        const ImportedAudio audio = ImportWithFormat(path, 0, rate, 16, 1, newTempName);
        ASSERT_EQ(audio.result, kOk);
        EXPECT_TRUE(ReadBytes(audio.loadPath) == WavBytes(ToSamples(ReadBytes(folder / "heard.raw")), rate));
    }
    EXPECT_EQ(ImportWithFormat(path, 0, 11025, 16, 1, newTempName).result, kBadArgument);
    EXPECT_EQ(ImportWithFormat(path + "x", 0, 8000, 16, 1, newTempName).result, kCannotOpen);
    g_pCodecLibrary->Unload();
    EXPECT_EQ(ImportWithFormat(path, 0, 8000, 16, 1, newTempName).result, kNoCodec);
    // The two successful imports left one copy each, the three refused ones nothing.
    EXPECT_EQ(temp.Names().size(), 2u);
}

} // namespace
