#include "view/ViewFixture.h"

namespace {

struct RecordView : ViewFixture {
    /// So many blocks of silence, at the record zoom.
    void Begin(int blocks, WORD bits = 16)
    {
        Record(Samples(blocks * 1600), bits);
        Paint();
        view.SetBufferZoomFactor();
    }

    void Push(const Samples& samples)
    {
        view.AddRealTimeData(samples.data(), samples.size() * sizeof(short));
    }

    /// Draws the strip's new columns and answers how many.
    long Strip(long (CDrawAudioFile::*painter)(CDC&) = &CDrawAudioFile::DrawRealTimeWave16)
    {
        long width = 0;
        strip = Painted([&](CDrawAudioFile&, CDC& dc) { width = (view.*painter)(dc); });
        return width;
    }

    /// Around what is drawn above the centre line.
    RECT Upper(const Canvas& picture) const { return picture.BoxOf(colors.clrWavForm, {0, 0, 541, 147}); }

    std::unique_ptr<Canvas> strip;
};

} // namespace

TEST_F(RecordView, ShowsAllBlocksOrScrollsThroughTheLast)
{
    Begin(50);
    EXPECT_EQ(view.GetZoomFactor(), 160);

    Begin(700);
    view.SetScrollBarRect({10, 0, 72, 10});
    view.SetBufferZoomFactor();
    EXPECT_EQ(view.GetZoomFactor(), 960);
    Paint();
    EXPECT_EQ(view.GetStartDrawPos(), 400 * 1600);
    Painted(&CDrawAudioFile::DrawRecordHScale);
    EXPECT_EQ(view.GetStartDrawPos(), 100 * 1600);
}

TEST_F(RecordView, TheQueueKeepsAColumnForEachPixelOfTheNewest)
{
    Begin(5); // 16 samples to a column
    const auto queue = [&] { return Upper(*Painted(&CDrawAudioFile::DrawWave16)); };
    Push(Join({Samples(16 * 100), Sine(20, 1000, 16000, 23'900)})); // the last group is short
    EXPECT_EQ(queue(), (RECT{101, 47, 103, 147}));

    Push(Samples(16 * 418));
    EXPECT_EQ(queue().left, 81);
    view.ClearRealTimeData();
    EXPECT_EQ(queue(), RECT{});
}

TEST_F(RecordView, TheStripGetsEverySecondNewColumnOnce)
{
    Begin(5);
    Push(Sine(16 * 6, 1000));
    EXPECT_EQ(Strip(), 0);
    Push(Sine(16 * 14, 1000));
    EXPECT_EQ(Strip(), 10);
    EXPECT_EQ(Upper(*strip), (RECT{0, 98, 10, 147}));
    EXPECT_EQ(Strip(), 0);

    // What the queue drops from its front is not counted as new.
    Push(Samples(16 * 490));
    EXPECT_EQ(Strip(), 245);
    EXPECT_EQ(Upper(*strip), RECT{});
}

TEST_F(RecordView, TheEightBitStripComesFromTheStore)
{
    Record({}, 8);
    view.m_BlockManager.AddBufferToVector(Bytes(3200, 128 + 40));
    Paint();
    view.SetScrollBarRect({10, 0, 72, 10});
    view.SetBufferZoomFactor();
    EXPECT_EQ(view.GetZoomFactor(), 480);
    EXPECT_EQ(Strip(&CDrawAudioFile::DrawRealTimeWave8), 0);

    view.m_BlockManager.AddBufferToVector(Bytes(3200, 128 + 40));
    view.m_BlockManager.AddBufferToVector(Bytes(3200, 128 + 40));
    EXPECT_EQ(Strip(&CDrawAudioFile::DrawRealTimeWave8), 19);
    EXPECT_EQ(Upper(*strip), (RECT{0, 107, 19, 147}));
    EXPECT_EQ(Strip(&CDrawAudioFile::DrawRealTimeWave8), 0);
}

TEST_F(RecordView, TheTimeScaleHasTwoColumnsToAPixelAndTheStartLine)
{
    Resize(521, 300);
    Begin(30);
    ASSERT_EQ(view.GetZoomFactor(), 100);
    view.m_nHScaleStartLineInMs = 1000;
    const auto scale = Painted(&CDrawAudioFile::DrawRecordHScale);
    EXPECT_EQ(scale->BoxOf(RGB(255, 0, 0)), (RECT{80, 11, 81, 286}));
    EXPECT_EQ(scale->Count(colors.clrScale, {0, 286, 521, 287}), 49);
    EXPECT_EQ(scale->At(160, 289), colors.clrScale);
    EXPECT_EQ(scale->Count(colors.clrScaleLine), 0);
}
