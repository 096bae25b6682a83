/*
 * Decodes PCM files in many layouts and checks that the front end finds the samples, or gives up
 * when a header makes no sense. ffmpeg makes the ordinary files; rare and damaged ones are built
 * byte by byte, often by overwriting a few bytes of a good file with Patched. The last test goes
 * the other way and compares a written WAV header with the one the test support makes.
 */
#include "FrontEndFixture.h"

#include "audio/mp3dec/PcmHeaders.h"

namespace {

using namespace std::string_view_literals;
using PcmInput = FrontEndFixture;

// Two samples of mono at 44.1 kHz, stored before their description and after an offset of two bytes.
const Bytes kSoundFirstAiff = TextBytes("FORM\0\0\0\x34"
                                        "AIFFSSND\0\0\0\x0E\0\0\0\2\0\0\0\0--\x12\x34\xFF\xFE"
                                        "COMM\0\0\0\x12\0\1\0\0\0\2\0\x10\x40\x0E\xAC\x44\0\0\0\0\0\0"sv);

// Works on its own copy and overwrites in place, so the caller's bytes and the file's length stay
// as they were. The offset plus the new bytes must lie within the file.
Bytes Patched(Bytes file, std::size_t offset, const Bytes& bytes)
{
    std::ranges::copy(bytes, file.begin() + offset);
    return file;
}

TEST_F(PcmInput, ReadsEveryLayout)
{
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"a.wav", "-c:a pcm_s24le", ""}, // extensible
        {"a.wav", "-c:a pcm_s32le", ""},
        {"a.aif", "-c:a pcm_s16be", ""},
        {"a.aif", "-c:a pcm_s16le", ""}, // "sowt"
        {"a.aif", "-c:a pcm_s32be", ""},
        {"a.raw", "-f s16be", "-x"},
        {"a.dat", "-f s24be", "-r --bitwidth 24 --big-endian"},
    };
    for (const auto& [name, layout, options] : cases) {
        const Outcome outcome = Decode(Ffmpeg(layout, name), options, name);
        EXPECT_EQ(outcome.format.sampleRate, 44100) << layout;
        // Equality holds for the wider formats too, because ffmpeg widened 16-bit samples and the
        // added low bits carry nothing.
        EXPECT_EQ(outcome.samples, left) << name << layout;
    }
    EXPECT_EQ(Decode(kSoundFirstAiff, "", "a.aif").samples, (Samples{0x1234, -2}));
    // Unsigned bytes are centred on 0x80 and get 0x7F as their low byte: 0x80 gives 0x7F, and 0x00
    // gives -0x8000 + 0x7F. Signed bytes in the next line get a low byte of 0.
    EXPECT_EQ(Decode({0x80, 0x00}, "-m m --bitwidth 8", "a.raw").samples, (Samples{0x7F, -0x8000 + 0x7F}));
    EXPECT_EQ(Decode({0x80, 0x01}, "-m m --bitwidth 8 --signed", "a.raw").samples, (Samples{-0x8000, 0x100}));
}

TEST_F(PcmInput, ChunksAroundTheSamplesAreNoSound)
{
    const Bytes plain = WavBytes(left, 96000);
    // A chunk of three bytes is followed by a pad byte that its size does not count. Ignoring the
    // pad would put the reader one byte off for the next chunk.
    const Bytes odd = TextBytes("note\3\0\0\0abc\0"sv);
    const Outcome outcome =
        Decode(Concat({{plain.begin(), plain.begin() + 12}, odd, {plain.begin() + 12, plain.end()}, odd}), "",
               "a.wav");
    EXPECT_EQ(outcome.format.sampleRate, 96000);
    EXPECT_EQ(outcome.samples, left);
}

TEST_F(PcmInput, DamagedHeadersFailTheRun)
{
    const Bytes wav = WavBytes(Noise(100));
    // Read as a signed little-endian number this is -8, the length of a chunk header, so skipping
    // that far would land on the same chunk again and never end.
    const Bytes huge{0xF8, 0xFF, 0xFF, 0xFF};
    // In the WAV file, offset 20 holds the sample format, 22 the channels, 24 the rate and 34 the
    // bits. In the AIFF file, 43 is the low byte of the channels and 50 starts the exponent of the
    // 80-bit rate. Changing byte 34 there renames the COMM chunk, so the description is never
    // found.
    const std::pair<const char*, Bytes> cases[] = {
        {"float samples", Patched(wav, 20, {3})},
        {"no channels", Patched(wav, 22, {0})},
        {"three channels", Patched(wav, 22, {3})},
        {"no rate", Patched(wav, 24, {0, 0})},
        {"no bits", Patched(wav, 34, {0})},
        {"a chunk that leads back to itself", Patched(Patched(wav, 12, {'j'}), 16, huge)},
        {"cut off", {wav.begin(), wav.begin() + 42}},
        {"AIFF without channels", Patched(kSoundFirstAiff, 43, {0})},
        {"AIFF without a rate", Patched(kSoundFirstAiff, 50, {0, 0})},
        {"AIFF with an infinite rate", Patched(kSoundFirstAiff, 50, {0x7F, 0xFF})},
        {"AIFF without an end", Patched(Patched(kSoundFirstAiff, 4, huge), 34, {'j'})},
    };
    for (const auto& [damage, file] : cases)
        EXPECT_EQ(Decode(file, "", "a.wav").result, -1) << damage;

    // These fail with 1 instead of -1, because the arguments are refused before a file is read.
    EXPECT_EQ(RunFrontEnd("-r --bitwidth 0 source.wav").result, 1);
    EXPECT_EQ(RunFrontEnd("--unsigned source.wav").result, 1);
}

TEST_F(PcmInput, WritesTheCanonicalWavHeader)
{
    const Bytes samples = ToBytes(left);
    mp3dec::run_stream file = mp3dec::open_output_file("a.wav");
    EXPECT_EQ(mp3dec::write_wav_header(file.get(), samples.size(), 22050, 2, 16), 0);
    mp3dec::io_write_bytes(file.get(), samples.data(), samples.size());
    // Closing the stream writes out what is still buffered, so it must come before the file is
    // read back.
    file.reset();
    EXPECT_EQ(ReadBytes("a.wav"), WavBytes(left, 22050, 2));
}

} // namespace
