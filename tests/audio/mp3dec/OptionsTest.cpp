/*
 * Feeds single command lines to the argument parser and looks at what it leaves in the paths, the
 * options and the library context, without encoding anything. Parse builds a fresh context for
 * each line, so no setting carries over from one table row to the next. The last test does the
 * opposite: it parses several strings into one Parse to show which settings survive and which are
 * reset.
 */
#include "FrontEndFixture.h"

#include "audio/mp3dec/Run.h"

namespace {

using namespace mp3dec;

struct Parse {
    explicit Parse(const std::string& line)
    {
        // Room for two --nogap files, which the line with b, c and d exceeds. It must be set
        // before the parser runs.
        paths.nogap_capacity = 2;
        result = parse_front_end_args(gfp.get(), Words("mp3dec.exe " + line), options, paths);
    }

    unique_library_context gfp{lame_init()};
    front_end_options options;
    run_paths paths;
    int result;
};

// Wraps a library getter so that those returning int, float or an enum share one signature and fit
// in one table.
template <auto getter>
double Get(lame_t gfp)
{
    return getter(gfp);
}

TEST(Options, SettlePathsAndKinds)
{
    // Each row has a line, its input, its output and the input's kind. Missing output names are
    // made by adding an ending to the whole input name, so a.MP3 gives a.MP3.wav. A switch such as
    // --mp2input outweighs the file's ending, and --priority takes the next word just if it is a
    // number, which leaves a.bin as the input.
    const std::tuple<std::string, std::string, std::string, audio_kind> cases[] = {
        {"--decode a.mp3 temp.pcm", "a.mp3", "temp.pcm", audio_kind::any_layer},
        {"--DECODE a.MP3", "a.MP3", "a.MP3.wav", audio_kind::any_layer},
        {"--priority 2 a.aif", "a.aif", "a.aif.mp3", audio_kind::aiff},
        {"--priority a.bin -X 1,2 -Z1", "a.bin", "a.bin.mp3", audio_kind::unknown},
        {"-r -", "-", "-", audio_kind::raw},
        {"--mp2input a.wav -", "a.wav", "-", audio_kind::layer2},
    };
    for (const auto& [line, input, output, kind] : cases) {
        const Parse parse(line);
        EXPECT_EQ(parse.result, kParsed) << line;
        EXPECT_EQ(parse.paths.input, input);
        EXPECT_EQ(parse.paths.output, output);
        EXPECT_EQ(parse.options.input_kind, kind) << line;
    }
    EXPECT_EQ(Parse("-").options.quiet_level, 1);
    // A missing value at the end of the line still counts as a delay given.
    EXPECT_TRUE(Parse("a --decode-mp3delay").options.decode_delay_given);
}

TEST(Options, ValuesReachTheLibraryConverted)
{
    // Units are guessed from size: 44.1 becomes 44100 while 11025 is taken as hertz, and an
    // average of 128000 becomes 128. An output rate of 45 is no MPEG rate and leaves 0. In the
    // --ns row, -0.25 is stored in quarters as -1, or 63 in six bits, shifted by 2; 100 is capped
    // at 31 and shifted by 20; the safe joint switch adds 2. In -cpq12 the letters are read one by
    // one, and q takes the 12 and caps it at 9.
    const std::tuple<std::string, double (*)(lame_t), double> cases[] = {
        {"", Get<lame_get_findReplayGain>, 1},
        {"--noreplaygain", Get<lame_get_findReplayGain>, 0},
        {"-", Get<lame_get_bWriteVbrTag>, 0},
        {"--nogap b", Get<lame_get_bWriteVbrTag>, 0},
        {"--nogaptags --nogap b", Get<lame_get_bWriteVbrTag>, 1},
        {"--abr 128000", Get<lame_get_VBR_mean_bitrate_kbps>, 128},
        {"--abr 2147483647", Get<lame_get_VBR_mean_bitrate_kbps>, 320},
        {"--resample 44.1", Get<lame_get_out_samplerate>, 44100},
        {"--resample 11025", Get<lame_get_out_samplerate>, 11025},
        {"--resample 45", Get<lame_get_out_samplerate>, 0},
        {"-s 22.05", Get<lame_get_in_samplerate>, 22050},
        {"--lowpass 19.5", Get<lame_get_lowpassfreq>, 19500},
        {"--lowpass -1", Get<lame_get_lowpassfreq>, -1},
        {"--highpass 20", Get<lame_get_highpassfreq>, 20},
        {"--lowpass-width 1.5", Get<lame_get_lowpasswidth>, 1500},
        {"--highpass-width 1.5", Get<lame_get_highpasswidth>, 1},
        {"--ns-bass -0.25 --ns-sfb21 100 --nssafejoint", Get<lame_get_exp_nspsytune>, 63 << 2 | 31 << 20 | 2},
        {"--scale-l 0.5", Get<lame_get_scale_left>, 0.5},
        {"-cpq12", Get<lame_get_quality>, 9},
        {"-b 96", Get<lame_get_VBR_min_bitrate_kbps>, 96},
        {"-ms", Get<lame_get_mode>, STEREO},
        {"-m m", Get<lame_get_num_channels>, 1},
        {"-a", Get<lame_get_num_channels>, 2},
        {"-ec", Get<lame_get_emphasis>, 3},
        {"-V 3", Get<lame_get_VBR>, vbr_mtrh},
        {"--vbr-old -v", Get<lame_get_VBR>, vbr_rh},
        {"--preset standard", Get<lame_get_VBR>, vbr_rh},
        {"--alt-preset fast extreme", Get<lame_get_VBR>, vbr_mtrh},
        {"--preset cbr 128", Get<lame_get_VBR>, vbr_off},
        {"--preset insane", Get<lame_get_brate>, 320},
        {"--preset phone", Get<lame_get_mode>, MONO},
        {"--voice", Get<lame_get_VBR_mean_bitrate_kbps>, 56},
    };
    for (const auto& [line, get, expected] : cases) {
        // The getter reads from this object's context, so the object needs a name that keeps it
        // alive until the comparison.
        const Parse parse("a.wav " + line);
        EXPECT_EQ(parse.result, kParsed) << line;
        EXPECT_EQ(get(parse.gfp.get()), expected) << line;
    }
}

TEST(Options, ErrorsEndTheParse)
{
    // The list covers a surplus file name, bad or missing values, unknown switches, preset words
    // that do not go together and tag values that cannot be stored.
    for (const char* line :
         {"b c", "-mz", "-e x", "-j", "-?", "-s 0", "--ogginput", "--nogap b c d", "--lowpass 0",
          "--comp 0.5", "--freeformat -b 641", "--preset fast cbr 128", "--preset fast insane", "--preset 7",
          "--preset help", "--preset", "--tg 999", "--id3v1-only --tn 300", "--ti missing.png"})
        EXPECT_EQ(Parse(std::string("a.wav ") + line).result, kBadOptions) << line;
    EXPECT_EQ(Parse("-h").result, kBadOptions);
    EXPECT_EQ(Parse("a.ogg").result, kBadOptions);
    // With the ending the name would have 1021 + 4 = 1025 characters.
    EXPECT_EQ(Parse(std::string(1021, 'a')).result, kBadOptions); // no room for ".mp3"

    // Counterparts of the failing tag lines: a track of 300 or an unlisted genre is accepted where
    // ID3v2 can hold it, and --ignore-tag-errors lets even 999 and the missing picture pass.
    for (const char* line : {"--tn 300", "--id3v2-only --tg Nameless", "--tv nonsense", "-dk",
                             "--ignore-tag-errors --tg 999 --ti missing.png"})
        EXPECT_EQ(Parse(std::string("a.wav ") + line).result, kParsed) << line;
    // Requests that just print something have a result of their own, so that a caller can end the
    // run without reporting an error.
    for (const char* line : {"--license", "--?", "--genre-list"})
        EXPECT_EQ(Parse(line).result, kNothingToDo) << line;
}

TEST(Options, AStringIsSplitAtSingleBlanks)
{
    Parse parse("-x -t a.wav");
    const auto again = [&](const std::string& text) {
        return parse_options_string(parse.gfp.get(), text.c_str(), parse.options, parse.paths);
    };
    EXPECT_EQ(again("--tt  b.wav"), kParsed); // the title is the empty piece
    EXPECT_EQ(parse.paths.input, "b.wav");
    // The second parse works on the same options: byte swapping from the first line survives,
    // while raw output is reset.
    EXPECT_TRUE(parse.options.swap_input_bytes);
    EXPECT_FALSE(parse.options.raw_output);
    EXPECT_EQ(again("--nogap a.wav"), kBadOptions);

    std::string text = "c.wav";
    // The file name and 123 switches make 124 pieces. The next one is no valid switch and would
    // fail the parse if it were read, so success shows that pieces past the limit are dropped.
    for (int piece = 1; piece < 124; ++piece)
        text += " -h";
    EXPECT_EQ(again(text + " --beyond-the-limit"), kParsed);
}

} // namespace
