#include "FrontEndFixture.h"

#include "audio/mp3dec/MpegHeader.h"
#include "support/Child.h"

#include <random>

namespace {

using namespace std::string_view_literals;

constexpr double kSameSound = 60; // decibels; two decoders differ only in rounding

// At 32 kHz and 32 kbit/s every frame has 144 bytes, far fewer than it may borrow from those before it.
const std::string kBareFrames = "-ar 32000 -ac 1 -b:a 32k -write_xing 0 -id3v2_version 0";
constexpr int kFrameBytes = 144;

using MpegInput = FrontEndFixture;

/// Whether the last `frames` frames sound the same.
bool EndAlike(const Samples& a, const Samples& b, std::size_t frames)
{
    const auto end = [&](const Samples& all) { return Slice(all, all.size() - frames * 1152, SIZE_MAX); };
    return SignalToNoise(end(a), end(b)) > kSameSound;
}

TEST(MpegHeader, OnlyAnAllowedHeaderOpensAStream)
{
    const std::tuple<Bytes, int, bool> cases[] = {
        {{0xFF, 0xFB, 0x90, 0x44}, 0, true},  {{0xFF, 0xFB, 0x90, 0x44}, 3, true},
        {{0xFF, 0xFB, 0x90, 0x44}, 2, false},                                       // another layer
        {{0xFF, 0xEB, 0x90, 0x44}, 0, false},                                       // version
        {{0xFF, 0xF9, 0x90, 0x44}, 0, false},                                       // layer
        {{0xFF, 0xFB, 0xF0, 0x44}, 0, false},                                       // bit rate
        {{0xFF, 0xFB, 0x9C, 0x44}, 0, false},                                       // sample rate
        {{0xFF, 0xFB, 0x90, 0x46}, 0, false},                                       // emphasis
        {{0xFF, 0xFD, 0x10, 0xC0}, 2, true},  {{0xFF, 0xFD, 0x10, 0x00}, 2, false}, // too few bits for stereo
    };
    for (const auto& [bytes, layer, accepted] : cases)
        EXPECT_EQ(mp3dec::is_mpeg_sync(bytes, layer), accepted) << testing::PrintToString(bytes);
}

TEST_F(MpegInput, TagsAndJunkAroundTheFramesChangeNothing)
{
    const Bytes frames = Ffmpeg("-id3v2_version 0");
    const Samples expected = Decode(frames).samples;
    ASSERT_EQ(expected.size(), left.size());

    // The tags hold real frames, which would be decoded if the tags were searched instead of skipped.
    const Bytes bait = Ffmpeg(kBareFrames);
    const Bytes id3 = Concat({TextBytes("ID3\3\0\0\0\0\4\0"sv), {bait.begin(), bait.begin() + 512}});
    const Bytes album = Concat({TextBytes("AiD\1\6\2"), {bait.begin(), bait.begin() + 512}});
    const Bytes falseSync = Concat({{0xFF, 0xFD, 0x90, 0x00}, Bytes(100)});
    const Bytes junk = ToBytes(Noise(50000));
    for (const Bytes& before : {Concat({id3, album}), Concat({id3, Bytes(70000)}), falseSync, junk})
        EXPECT_EQ(Decode(Concat({before, frames, junk})).samples, expected);

    // Only the first file's padding is known, and the sound after it is kept.
    const Samples joined = Decode(Concat({frames, id3, frames})).samples;
    EXPECT_EQ(Slice(joined, 0, expected.size()), expected);
    EXPECT_GT(joined.size(), 2 * expected.size());
}

TEST_F(MpegInput, AFileWithoutATagLinesUpWithItsSource)
{
    const Samples heard = Decode(Ffmpeg("-write_xing 0")).samples;
    EXPECT_GE(heard.size(), left.size());
    EXPECT_GT(SignalToNoise(left, heard), 20) << "a shift by one sample is worse";
}

TEST_F(MpegInput, AForcedLayerPassesOverTheOthers)
{
    const Bytes layer2 = Ffmpeg("-b:a 128k", "made.mp2");
    const Bytes layer3 = Ffmpeg("-id3v2_version 0");
    EXPECT_EQ(Decode(layer2, "--mp3input", "in.dat").result, -1);
    EXPECT_EQ(Decode(Concat({layer2, layer3}), "--mp3input", "in.dat").samples, Decode(layer3).samples);
}

TEST_F(MpegInput, DecodesLayerOne)
{
    // Mono at 32 kHz and 32 kbit/s: four bits for each sample of the lowest band and none for the others.
    Bytes frame(48);
    std::ranges::copy(Bytes{0xFF, 0xFF, 0x18, 0xC0, 0x30}, frame.begin());
    std::ranges::copy(Bytes{0x20, 0x48, 0xD1, 0x59, 0xE2, 0x6A, 0xC0}, frame.begin() + 20);
    const Outcome outcome = Decode(Concat({frame, frame, frame, frame, frame, frame}), "", "in.mp1");
    ASSERT_EQ(outcome.samples.size(), 6u * 384 - 241);
    EXPECT_GT(SignalToNoise(Slice(Mpg123("in.mp1"), 241, SIZE_MAX), outcome.samples), kSameSound);
}

TEST_F(MpegInput, AChangeOfFormatEndsTheDecode)
{
    const Bytes first = Ffmpeg(kBareFrames);
    const Samples expected = Decode(first).samples;
    for (const char* change : {" -ac 2", " -ar 48000"}) {
        const Outcome outcome = Decode(Concat({first, Ffmpeg(kBareFrames + change)}));
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.samples, expected) << change;
    }
}

TEST_F(MpegInput, DamageCostsOnlyTheFramesItTouches)
{
    // From its tenth frame on, a plain tone borrows more than the frame before holds.
    WriteWav("source.wav", Sine(32000, 440, 32000), 32000);
    const Bytes file = Ffmpeg(kBareFrames);
    const Samples whole = Decode(file).samples;
    constexpr int kHit = 14;
    const std::size_t framesAfter = file.size() / kFrameBytes - kHit - 1;

    EXPECT_EQ(Decode({file.begin(), file.end() - 10}).samples, Slice(whole, 0, whole.size() - 1152));

    // Impossible side information silences its frame, which the filters overlap with the next.
    Bytes damaged = file;
    std::fill_n(&damaged[kHit * kFrameBytes + 6], 15, 0xFF);
    const Samples muted = Decode(damaged).samples;
    ASSERT_EQ(muted.size(), whole.size());
    EXPECT_EQ(Slice(muted, 0, kHit * 1152 - 1105), Slice(whole, 0, kHit * 1152 - 1105));
    EXPECT_TRUE(EndAlike(muted, whole, framesAfter - 1));

    // One header that claims another sample rate is damage, not a change of format.
    damaged = file;
    damaged[kHit * kFrameBytes + 2] ^= 0x08;
    const Samples shortened = Decode(damaged).samples;
    ASSERT_EQ(shortened.size(), whole.size() - 1152);
    EXPECT_TRUE(EndAlike(shortened, whole, framesAfter - 5));

    const Samples headless = Decode({file.begin() + kHit * kFrameBytes - 9, file.end()}).samples;
    ASSERT_EQ(headless.size(), whole.size() - kHit * 1152);
    EXPECT_TRUE(EndAlike(headless, whole, framesAfter - 5));
}

TEST_F(MpegInput, MutatedFilesEndWithAResultAndPrintNothing)
{
    if (ChildRole().empty()) {
        ASSERT_TRUE(Shell(folder, ChildCommand("decoder") + " >/dev/null 2>errors.txt"));
        EXPECT_EQ(ReadText("errors.txt"), "");
        return;
    }
    WriteWav("source.wav", Noise(8000), 44100, 2);
    ASSERT_EQ(RunFrontEnd("--freeformat -b 100 source.wav free.mp3").result, 0);
    const Bytes seeds[] = {Ffmpeg("-q:a 5"), Ffmpeg("-ar 8000"), Ffmpeg("-b:a 96k", "made.mp2"),
                           ReadBytes("free.mp3")};
    std::mt19937 random(1);
    for (int round = 0; round < 60; ++round) {
        Bytes file = seeds[round % std::size(seeds)];
        for (int changes = 1 << random() % 8; changes > 0; --changes)
            file[random() % file.size()] = random();
        const Outcome outcome = Decode(file);
        EXPECT_EQ(outcome.messages.size(), outcome.result == 0 ? 2u : 0u) << round;
    }
}

} // namespace
