/*
 * Probes small hand-made files for an MPEG frame header and for ID3 tags at either end. The frame
 * must stand at the very start or directly behind an ID3v2 tag; one byte in between is enough for
 * a refusal.
 */
#include "audio/MpegProbe.h"

#include "support/Files.h"
#include "util/FileMgr.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string kFrame = "\xFF\xFB\x90\x44";
// The last four header bytes carry seven bits each: 2 * 128 + 1 = 257, exactly the number of x
// that follow. The s suffix keeps the zero bytes in the literal.
const std::string kTag = "ID3\3\0\0\0\0\2\1"s + std::string(257, 'x');

TEST(MpegProbe, ReadsTheFirstFrameHeader)
{
    const struct {
        std::string content;
        DWORD rate;
        int channels; // 0: not MPEG audio
    } cases[] = {
        {kFrame, 44100, 2},
        {kFrame + std::string(200, 0), 44100, 2},
        {"\xFF\xF3\x04\xC0", 24000, 1},
        {"\xFF\xE3\x04\xC0", 12000, 1},
        {"\xFF\xFB\x0C\xC0", 0, 1},
        {kTag + kFrame, 44100, 2},
        {kTag + '\0' + kFrame, 0, 0},
        {"\xFF\xEB\x04\xC0", 0, 0},
        {kTag, 0, 0},
        {"\xFF\xFB", 0, 0},
        {"", 0, 0},
    };
    const TempFolder folder;
    for (const auto& [content, rate, channels] : cases) {
        SCOPED_TRACE(testing::PrintToString(content));
        WriteText(folder / "a", content);
        const unique_stream stream(std::fopen((folder / "a").c_str(), "rb"));
        WAVEFORMATEX format{};
        // Success goes with the channel count and not with the rate: one case is accepted although
        // its rate is 0.
        EXPECT_EQ(get_mp3_wave_format(stream.get(), format), channels != 0);
        EXPECT_EQ(format.nSamplesPerSec, rate);
        EXPECT_EQ(format.nChannels, channels);
    }
}

TEST(MpegProbe, FindsATrailerOnlyWithoutAHeader)
{
    // A trailer is the last 128 bytes of a file. With a frame behind it those bytes no longer
    // begin with TAG, and a lone frame of 4 bytes is too short to hold one.
    const std::string trailer = "TAG" + std::string(125, ' ');
    const struct {
        std::string content;
        long result;
        bool v1, v2;
    } cases[] = {
        {kTag + trailer, kOk, false, true},
        {kFrame + trailer, kOk, true, false},
        {trailer + kFrame, kOk, false, false},
        {kFrame, kReadFailed, false, false},
    };
    const TempFolder folder;
    bool found = false;
    EXPECT_EQ(id3_tag_info().probe_file((folder / "a").c_str(), found), kCannotOpen);
    for (const auto& [content, result, v1, v2] : cases) {
        WriteText(folder / "a", content);
        id3_tag_info tags;
        EXPECT_EQ(tags.probe_file((folder / "a").c_str(), found), result);
        EXPECT_EQ(std::tuple(tags.flg_have_v1, tags.flg_have_v2, found), std::tuple(v1, v2, v1 || v2));
    }
}

} // namespace
