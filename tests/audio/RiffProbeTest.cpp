/*
 * Builds WAVE files chunk by chunk, some with wrong sizes, and checks what the probe reports about
 * format and data. The fixture owns the stream being probed and closes the previous one when it
 * opens the next. Its RIFF header states a size of 4 whatever follows, so the probe has to go by
 * the chunks and the file's length.
 */
#include "audio/RiffProbe.h"

#include "support/Shell.h"
#include "support/Signals.h"
#include "util/FileMgr.h"

#include <gtest/gtest.h>

namespace {

std::string Chunk(const char* id, const std::string& body, std::optional<std::uint32_t> statedSize = {})
{
    // The stated size may differ from the real one, to imitate damaged or unfinished files. An odd
    // body gets a padding byte that the size does not count.
    const std::uint32_t size = statedSize.value_or(body.size());
    return id + std::string(reinterpret_cast<const char*>(&size), 4) + body + std::string(body.size() % 2, 0);
}

struct RiffProbe : testing::Test {
    std::FILE* Open()
    {
        stream.reset(std::fopen((folder / "a.wav").c_str(), "rb"));
        return stream.get();
    }

    std::FILE* Holding(const std::string& content)
    {
        WriteText(folder / "a.wav", content);
        return Open();
    }

    TempFolder folder;
    unique_stream stream;
    const std::string riff = Chunk("RIFF", "WAVE");
    const WAVEFORMATEX pcm = PcmFormat(8000, 16);
    // 16 bytes leave out cbSize, so the data of a plain file begins at 12 + 24 + 8 = 44.
    const std::string format = Chunk("fmt ", std::string(reinterpret_cast<const char*>(&pcm), 16));
};

TEST_F(RiffProbe, FindsTheDataWhateverSurroundsIt)
{
    const std::string data = Chunk("data", "abcdef");
    std::string fillers;
    for (int i = 0; i < 18; ++i)
        fillers += Chunk("junk", "");

    const struct {
        const char* name;
        std::string chunks;
        long offset, bytes;
        bool canonical;
    } cases[] = {
        {"plain", format + data, 44, 6, true},
        {"odd chunk before", format + Chunk("LIST", "x") + data, 54, 6, false},
        {"chunk after", format + data + Chunk("LIST", "xy"), 44, 6, false},
        {"odd data", format + Chunk("data", "abcdefg"), 44, 7, false},
        {"format last", data + format, 20, 6, false},
        {"size 0", format + Chunk("data", "abcdef", 0), 44, 6, true},
        {"size beyond the end", format + Chunk("data", "abcdef", 0xFFFFFFFF), 44, 6, true},
        {"chunk that points back", format + Chunk("junk", "", 0xFFFFFFF8) + data, 0, 0, false},
        {"no data", format, 0, 0, false},
        {"20th chunk", format + fillers + data, 188, 6, false},
        {"21st chunk", format + fillers + Chunk("junk", "") + data, 0, 0, false},
    };
    // A LIST of one byte takes 8 + 1 + 1 = 10 bytes and moves the data to 54. A size of 0xFFFFFFF8
    // plus the 8-byte header wraps to 0 in 32 bits, which would lead back to the same chunk for
    // ever. The search ends after 20 chunks, the last at 12 + 24 + 18 * 8 + 8 = 188.
    for (const auto& [name, chunks, offset, bytes, canonical] : cases) {
        SCOPED_TRACE(name);
        const auto layout = probe_riff_wave(Holding(riff + chunks));
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->format.nSamplesPerSec, 8000u);
        EXPECT_EQ(layout->data_offset, offset);
        EXPECT_EQ(layout->data_bytes, bytes);
        EXPECT_EQ(layout->canonical, canonical);

        Samples samples;
        EXPECT_TRUE(read_riff_wave(Open(), samples));
        // The letters a and b make 0x6261 in little-endian order, and an odd last byte is dropped.
        // Without a data chunk the read still succeeds, with no samples.
        EXPECT_EQ(samples, offset ? (Samples{0x6261, 0x6463, 0x6665}) : Samples());
    }
}

TEST_F(RiffProbe, RejectsWhatIsNoWave)
{
    EXPECT_FALSE(probe_riff_wave(nullptr));
    // The third content ends 12 bytes into the format; the fourth has a complete format chunk of
    // only 14 bytes.
    for (const std::string& content :
         {std::string(), Chunk("RIFF", "AVI ") + format, riff + format.substr(0, 20),
          riff + Chunk("fmt ", std::string(14, 1)) + Chunk("data", "ab")})
        EXPECT_FALSE(probe_riff_wave(Holding(content))) << content;
}

TEST_F(RiffProbe, ReportsTheRealFormatOfOtherWritersFiles)
{
    WriteWav(folder / "in.wav", Noise(1000));
    const struct {
        const char* command;
        int tag, bits, channels;
    } cases[] = {
        {"ffmpeg -v error -i in.wav -f wav - | cat >a.wav", WAVE_FORMAT_PCM, 16, 1},
        {"sox in.wav -e a-law a.wav", 6, 8, 1},
        {"sox in.wav -b 24 -c 2 a.wav", WAVE_FORMAT_PCM, 24, 2},
    };
    // ffmpeg writes to a pipe here and cannot go back to fill in the sizes, so data_bytes has to
    // come from the file's length.
    for (const auto& [command, tag, bits, channels] : cases) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Shell(folder, command));
        const auto layout = probe_riff_wave(Open());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->format.wFormatTag, tag);
        EXPECT_EQ(layout->format.wBitsPerSample, bits);
        EXPECT_EQ(layout->data_bytes, 1000 * channels * bits / 8);
        EXPECT_FALSE(layout->canonical);
    }
}

} // namespace
