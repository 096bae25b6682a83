/*
 * Builds a WAV file a little short of the largest size allowed, with noise at both ends and a hole
 * between, and takes it through opening, painting, editing and saving. The fixture writes the file
 * before the test body runs. The edits all fall in the last two seconds, so a wrong offset or
 * length there shows up in the painted columns, the cut bytes or the saved file.
 */
#include "audio/WavHeader.h"
#include "control/Fixture.h"
#include "support/Canvas.h"
#include "util/File.h"

namespace {

constexpr COLORREF kWave = 0xABF01C;
constexpr long kPerMs = 16;
constexpr long kMs = kMaxDataBytes / 2 / kPerMs - 200; // a fifth of a second short of the limit
constexpr long kTailMs = 1000;

// Counts in 64 bits, since a byte offset is 32 times the milliseconds and long has only 32 bits on
// Windows.
std::int64_t OffsetOf(long milliseconds)
{
    return sizeof(WavHeader) + std::int64_t{milliseconds} * kPerMs * 2;
}

// The result shrinks to what the file really gave, so asking for more than is left also shows
// where the file ends.
Samples ReadAt(const CFile& file, long milliseconds, std::size_t count)
{
    Samples samples(count);
    samples.resize(file.ReadAt(OffsetOf(milliseconds), samples.data(), 2 * count) / 2);
    return samples;
}

class HugeFile : public ControlTest {
protected:
    /// The silence between the two sounds is a hole in the file.
    HugeFile()
    {
        WavHeader header = kOpenHeaderTemplate;
        header.SetDataSize(kMs * kPerMs * 2);
        CFile file(folder / "huge.wav", CFile::Mode::Create);
        EXPECT_TRUE(file.Write(&header, sizeof header) && file.Write(head.data(), 2 * head.size()) &&
                    file.Seek(OffsetOf(kMs - kTailMs)) && file.Write(tail.data(), 2 * tail.size()));
    }

    /// Whether the wave stands out from its middle line between these columns.
    bool IsLoud(long left, long right)
    {
        // Rows 11 to 80 lie above the middle of the wave, near row 97, so the flat line of silence
        // does not count.
        Canvas canvas(541, 200);
        control.DrawOn(canvas.Dc());
        return canvas.Count(kWave, {left, 11, right, 80}) > 0;
    }

    Samples Tail(long fromMs, long toMs) const { return Slice(tail, fromMs * kPerMs, toMs * kPerMs); }

    const Samples head = Noise(1000, 1);
    const Samples tail = Noise(kTailMs * kPerMs, 2);
};

TEST_F(HugeFile, OpensPaintsIsEditedNearItsEndAndSaved)
{
    constexpr long kTail = kMs - kTailMs;
    control.Put("clrSelectWavForm", kWave);
    ASSERT_EQ(control("OpenFile", folder / "huge.wav"), kOk);
    EXPECT_EQ(control("GetEndShowPosInMs"), kMs);
    EXPECT_TRUE(IsLoud(0, 4));
    EXPECT_FALSE(IsLoud(4, 497));
    EXPECT_TRUE(IsLoud(497, 502));
    control("SetSelectRangeInMs", kTail - kTailMs, kTail - kTailMs + 1); // a zoom begins at the selection
    // Puts 2000 ms on 500 pixels, 4 ms each, so the tail begins 250 pixels in, near column 251.
    control("ZoomInMs", kTail - kTailMs, kMs);
    EXPECT_FALSE(IsLoud(0, 245));
    EXPECT_TRUE(IsLoud(255, 260));

    long size = 100 * kPerMs * 2;
    const HostBytes piece(size);
    EXPECT_EQ(control("Cut", kTail + 100, kTail + 200, &size, piece), kOk);
    EXPECT_EQ(ToSamples(piece.Read()), Tail(100, 200));
    EXPECT_EQ(control("Delete", kTail + 800, LONG_MAX), kOk);
    EXPECT_EQ(control("Paste", LONG_MAX, size, piece), kOk);
    // Cut and Delete took 100 ms each and Paste gave 100 back, so the sound is 100 ms shorter than
    // kMs. With the 200 ms free from the start, exactly 300 ms fit.
    EXPECT_EQ(control("InsertSilence", kTail + 100, 301), kOutOfMemory) << "past the limit";
    EXPECT_EQ(control("InsertSilence", kTail + 100, 300), kOk);
    EXPECT_EQ(control("Delete", kTail, kTail + 500), kOk);
    EXPECT_EQ(control("Undo"), kOk);
    control("ZoomAll");
    control("SetCursorPos", 0); // or it would hide the last column
    EXPECT_TRUE(IsLoud(497, 502));

    ASSERT_EQ(control("SaveFile", folder / "saved.wav"), kOk);
    const CFile saved(folder / "saved.wav", CFile::Mode::Read);
    WavHeader header{};
    saved.ReadAt(0, &header, sizeof header);
    EXPECT_EQ(saved.GetLength(), OffsetOf(kMs + 200));
    EXPECT_EQ(header.dataSize + sizeof header, saved.GetLength());
    EXPECT_EQ(header.riffSize + 8, saved.GetLength());
    EXPECT_EQ(ReadAt(saved, 0, head.size()), head);
    // Starts 1 ms before the tail, in the silence, and asks for 2000 ms though only 1201 are left.
    EXPECT_EQ(ReadAt(saved, kTail - 1, 2 * tail.size()),
              Join({Samples(kPerMs), Tail(0, 100), Samples(300 * kPerMs), Tail(200, 900), Tail(100, 200)}));
}

} // namespace
