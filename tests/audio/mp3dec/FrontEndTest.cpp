/*
 * Runs whole command lines through lame_main and checks the return value, the callback's messages
 * and samples, and the files left in the scratch folder. Encoded results are decoded by mpg123 as
 * well as by the front end, so an error shared by its encoder and decoder cannot hide. Sound is
 * compared by signal-to-noise ratio where a lossy codec lies between, and sample by sample where
 * two runs must agree. Within a test the order of calls matters, because later runs read or
 * overwrite files that earlier ones made.
 */
#include "FrontEndFixture.h"

#include "audio/mp3dec/Run.h"

namespace {

using FrontEnd = FrontEndFixture;

const std::vector<int> kWholeDecode{kDecodeFormat, kDecodeEnd};
constexpr double kAudiblySame = 20; // decibels; a shift by one sample is worse

TEST_F(FrontEnd, SendsTheFormatTheLeftChannelAndTheEnd)
{
    const Bytes file = Ffmpeg("");
    // The resampling option must leave a decode alone: the format still reports 44100 and the
    // sample count is that of the source.
    const Outcome whole = Decode(file, "--resample 8");
    EXPECT_EQ(whole.result, 0);
    EXPECT_EQ(whole.messages, kWholeDecode);
    EXPECT_EQ(whole.format.bitsPerSample, 16);
    EXPECT_EQ(whole.format.sampleRate, 44100);
    EXPECT_EQ(whole.format.channels, 2);
    ASSERT_EQ(whole.samples.size(), left.size());
    EXPECT_GT(SignalToNoise(left, whole.samples), kAudiblySame);

    // in.mp3 is still there from the call above. With the flag already set, one frame is decoded
    // before the run ends: 1152 samples less the 1105 of delay leave 47, and the end is still
    // announced.
    const Outcome stopped = RunFrontEnd("--decode in.mp3 out.pcm", 1);
    EXPECT_EQ(stopped.messages, kWholeDecode);
    EXPECT_EQ(stopped.samples, Slice(whole.samples, 0, 1152 - 1105));

    // A given delay replaces the tag's 576 samples, and the padding stays.
    const Samples delayed = Decode(file, "--decode-mp3delay 676").samples;
    EXPECT_GT(delayed.size(), left.size() - 100);
    // A delay of 676 skips 100 samples more than the tag's 576, so sample 0 here is sample 100 of
    // the whole decode. The comparison stops at the source's end, because the untrimmed padding
    // follows.
    EXPECT_EQ(Slice(delayed, 0, left.size() - 100), Slice(whole.samples, 100, SIZE_MAX));
}

TEST_F(FrontEnd, WritesRawOutputInsteadOfSendingIt)
{
    const Outcome outcome = RunFrontEnd("--decode -t --flush source.wav out.pcm");
    EXPECT_EQ(outcome.messages, kWholeDecode);
    EXPECT_TRUE(outcome.samples.empty());
    // The raw file holds both channels without a header, whereas the callback gets just the left
    // one.
    EXPECT_EQ(ToSamples(ReadBytes("out.pcm")), Interleave(left, right));

    const Bytes file = Ffmpeg("");
    Decode(file, "-t");
    // Read before the next Decode, which writes to the same out.pcm.
    Bytes swapped = ReadBytes("out.pcm");
    for (std::size_t i = 0; i < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    Decode(file, "-tx");
    EXPECT_EQ(ReadBytes("out.pcm"), swapped);
}

TEST_F(FrontEnd, ARunThatCannotStartSendsNothing)
{
    // Repeats a valid switch, so that the number of arguments is what makes this line fail.
    std::string tooMany;
    for (int i = 0; i < 100; ++i)
        tooMany += " -h";
    // Here 1 stands for unusable arguments, -1 for files that cannot be used and 0 for a request
    // that needs no run.
    const std::pair<std::string, int> cases[] = {
        {"", 1},
        {"--version", 0},
        {"--nonsense source.wav", 1},
        {"source.wav" + tooMany, 1},
        {"--decode missing.mp3 out.pcm", -1},
        {"source.wav source.wav", -1},
        {"source.wav nowhere\\a.mp3", -1},
        {"--decode -t source.wav nowhere\\a.pcm", -1},
    };
    for (const auto& [line, result] : cases) {
        const Outcome outcome = RunFrontEnd(line);
        EXPECT_EQ(outcome.result, result) << line;
        EXPECT_TRUE(outcome.messages.empty()) << line;
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"source.wav"});
    // Naming the input as the output must be refused before the file is opened for writing, or the
    // source would be emptied.
    EXPECT_EQ(ReadWav("source.wav"), Interleave(left, right));
}

TEST_F(FrontEnd, EncodesWhatOthersAndWeCanRead)
{
    Ffmpeg("-c:a pcm_s24be", "source.aif");
    Ffmpeg("-f s16le", "source.raw");
    // In the line with -a the channels are mixed to one. Scaling left by 2 and right by 0 makes
    // the mean (2L + 0) / 2 = L, so the left channel remains the right thing to compare with.
    for (const std::string line :
         {"source.wav", "-V 2 --verbose --clipdetect source.aif", "-p -b 160 source.raw",
          "--preset cbr 64 -a --resample 44.1 --scale-r 0 --scale-l 2 source.wav",
          "--abr 150 -m f --disptime 0 source.wav", "--freeformat -b 400 source.wav"}) {
        SCOPED_TRACE(line);
        const Outcome outcome = RunFrontEnd(line + " out.mp3");
        ASSERT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.messages, std::vector{kDecodeEnd});
        for (const Samples& heard : {Mpg123("out.mp3"), Decode(ReadBytes("out.mp3")).samples}) {
            // Equal lengths mean that the delay and padding were recorded in the file and that
            // both decoders trimmed them.
            EXPECT_EQ(heard.size(), left.size());
            EXPECT_GT(SignalToNoise(left, heard), kAudiblySame);
        }
    }
}

TEST_F(FrontEnd, TranscodesAndWritesTags)
{
    Ffmpeg("-b:a 192k", "in.mp2");
    ASSERT_TRUE(Shell(folder, "convert -size 8x8 xc:red cover.png"));
    // Without an output name the result goes to the input's name with .mp3 added.
    ASSERT_EQ(RunFrontEnd("--tt Dawn --ta Nobody --tn 7 --tg Jazz --ti cover.png in.mp2").result, 0);
    EXPECT_GT(SignalToNoise(Mpg123("in.mp2"), Mpg123("in.mp2.mp3")), kAudiblySame);

    ASSERT_TRUE(Shell(folder, "ffprobe -v error -show_format -show_streams in.mp2.mp3 >probe.txt"));
    for (const char* fact : {"title=Dawn", "artist=Nobody", "track=7", "genre=Jazz", "codec_name=png"})
        EXPECT_NE(ReadText("probe.txt").find(fact), std::string::npos) << fact;
    const std::string file = ReadText("in.mp2.mp3");
    // An ID3v1 tag fills the last 128 bytes of a file and starts with TAG, directly followed by
    // the title.
    EXPECT_EQ(file.substr(file.size() - 128, 7), "TAGDawn");
}

TEST_F(FrontEnd, NogapFilesJoinWithoutASeam)
{
    // The cut at 10000 lies inside a frame (8 * 1152 + 784), so padding the first file to a full
    // frame would be heard as a gap.
    WriteWav("one.wav", Slice(left, 0, 10000), 44100);
    WriteWav("two.wav", Slice(left, 10000, SIZE_MAX), 44100);
    ASSERT_TRUE(CreateDirectoryA("album", nullptr));
    ASSERT_EQ(RunFrontEnd("--nogapout album --nogap one.wav two.wav").result, 0);
    WriteBytes("both.mp3", Concat({ReadBytes("album\\one.mp3"), ReadBytes("album\\two.mp3")}));
    // These files carry no tag to trim by, so the delay is cut off here and the padding at the end
    // makes the result longer than the source.
    const Samples heard = Slice(Mpg123("both.mp3"), 1105, SIZE_MAX);
    EXPECT_GE(heard.size(), left.size());
    EXPECT_GT(SignalToNoise(left, heard), kAudiblySame);

    // The files are encoded in turn, so the first is finished although the second one fails the
    // run.
    EXPECT_EQ(RunFrontEnd("--nogap one.wav missing.wav").result, -1);
    EXPECT_TRUE(Exists("one.mp3"));

    // Each row has an input, a target folder and the expected name. The .wav ending is replaced
    // while .aif is kept, and a separator is added just where the folder lacks one: a slash if the
    // input uses slashes, a backslash for the drive path.
    const std::string names[][3] = {{"in/a.wav", "", "in/a.mp3"},
                                    {"in/a.aif", "out", "out/a.aif.mp3"},
                                    {"in\\a.wav", "out/", "out/a.mp3"},
                                    {"C:a.wav", "out", "out\\a.mp3"}};
    for (const auto& [input, target, expected] : names)
        EXPECT_EQ(mp3dec::make_nogap_output_name(input, target), expected);
}

} // namespace
