/*
 * Loads silent 16-bit files into the view and checks how window size, zoom steps, scrolling and
 * selection become sample ranges and pixel rectangles. The default window gives a wave of 500
 * pixels starting at pixel 1, so most expected numbers are samples divided by 500, plus 1 for a
 * position. Some values settle only in drawing, so Paint stands between a change and its check.
 */
#include "view/ViewFixture.h"

namespace {

struct Zooming : ViewFixture {
    /// Silence of any length, painted once.
    void LoadLength(long samples)
    {
        CFile file(folder / "long.pcm", CFile::Mode::Create);
        // Two bytes per sample. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(file.SetLength(samples * 2));
        file.Close();
        ASSERT_EQ(view.LoadWavFile(folder / "long.pcm", kHeaderlessFile, nullptr, PcmFormat(16000, 16)), kOk);
        Paint();
    }

    std::pair<long, long> Thumb() const
    {
        return {view.GetScrollBarRect().left, view.GetScrollBarRect().right};
    }
};

} // namespace

TEST_F(Zooming, LayoutFollowsTheWindowAndTheHiddenScales)
{
    Resize(500, 300);
    view.InitDrawRgn(*window);
    // An area without width leaves the layout as it was.
    view.InitDrawRgn({0, 0, 0, 100});
    EXPECT_EQ(view.GetScrollRect(), (RECT{1, 0, 459, 10}));
    EXPECT_EQ(view.GetVScaleRect(), (RECT{459, 10, 499, 284}));
    EXPECT_EQ(view.GetBottomRect(), (RECT{1, 279, 499, 299}));
    EXPECT_EQ(view.GetDrawWavRect(), (RECT{1, 10, 459, 284}));

    LoadLength(100'000);
    EXPECT_EQ(view.GetDrawWavRect(), (RECT{1, 10, 460, 285}));
    view.m_bHideVScale = view.m_bHideHScale = true;
    Paint();
    EXPECT_EQ(view.GetDrawWavRect(), (RECT{1, 10, 500, 300}));
    EXPECT_EQ(view.GetScrollBarRect(), (RECT{1, 0, 500, 10}));

    // A thumb that spans the track goes on doing so; another keeps its range, and follows it.
    view.m_bHideVScale = false;
    // The margins take 41 pixels, so the wave has no width at 41 and less than none at 20.
    for (const long width : {41, 20, 541}) {
        Resize(width, 300);
        Paint();
    }
    EXPECT_EQ(Thumb(), Range(1, 501));
    view.SetShowRange(20'000, 40'000);
    Resize(1042, 300);
    Paint();
    EXPECT_EQ(Shown(), Range(20'000, 40'000));
    EXPECT_EQ(Thumb(), Range(203, 405));
    EXPECT_EQ(view.GetZoomFactor(), 20'000 / 1001);
}

TEST_F(Zooming, LevelsHalveAndDoubleTheShownRange)
{
    LoadLength(1'000'000);
    view.ZoomOutToNextLevel();
    EXPECT_EQ(Shown(), Range(0, 1'000'000));

    // Halving keeps the centre: 500'000 plus and minus 250'000, which puts the thumb's left edge
    // at 1 + 125.
    view.ZoomInToNextLevel();
    Paint();
    EXPECT_EQ(Shown(), Range(250'000, 750'000));
    EXPECT_EQ(Thumb(), Range(126, 376));
    EXPECT_EQ(view.GetZoomFactor(), 1000);
    EXPECT_EQ(view.GetStartDrawPos(), 250'000);
    view.ZoomOutToNextLevel();
    EXPECT_TRUE(view.IsZoomAll());
    EXPECT_EQ(Shown(), Range(0, 1'000'000));

    // At either end the wider range moves inward.
    view.SetShowRange(0, 100'000);
    // Doubling around 50'000 would start at -50'000, so the range is shifted to start at 0.
    view.ZoomOutToNextLevel();
    EXPECT_EQ(Shown(), Range(0, 200'000));
    view.SetShowRange(900'000, 1'000'000);
    view.ZoomOutToNextLevel();
    EXPECT_EQ(Shown(), Range(800'000, 1'000'000));
    EXPECT_EQ(view.GetZoomFactor(), 400);

    // This is already down to 2 samples per pixel, and a further step in changes nothing.
    view.SetShowRange(0, 1000);
    view.ZoomInToNextLevel();
    EXPECT_EQ(Shown(), Range(0, 1000));
}

TEST_F(Zooming, RangesAndScrollingStayInsideTheData)
{
    LoadLength(1'000'000);
    // A negative start is cut off and shortens the range; one that runs past the end, as below, is
    // shifted and keeps its 300'000 samples.
    view.SetShowRange(-50, 100);
    EXPECT_EQ(Shown(), Range(0, 100));
    EXPECT_EQ(view.GetZoomFactor(), 0);
    Paint();
    EXPECT_EQ(view.GetZoomFactor(), 1);

    view.SetShowRange(900'000, 1'200'000);
    EXPECT_EQ(Shown(), Range(700'000, 1'000'000));
    view.SetCurFilePosition(view.SampleToScrollPos(200'000));
    EXPECT_EQ(Shown(), Range(200'000, 500'000));
    // At 600 samples per pixel, 6'599 samples fall within pixel 10, plus 1 for the left edge. The
    // way back gives that pixel's first sample.
    EXPECT_EQ(view.SampleToPixel(206'599), 11);
    EXPECT_EQ(view.PixelToSample(11), 206'000);
    EXPECT_EQ(view.PixelToSample(501), 500'000);

    // The thumb is 150 pixels wide, so its left edge stops at 501 - 150 = 351.
    view.SetCurFilePosition(490);
    EXPECT_EQ(Thumb(), Range(351, 501));
    EXPECT_EQ(Shown(), Range(700'000, 1'000'000));
    view.SetCurFilePosition(-30);
    EXPECT_EQ(Shown(), Range(0, 300'000));
}

TEST_F(Zooming, ZoomPlacesTheThumbFarIntoALongFile)
{
    LoadLength(10'000'000);
    view.DrawSelectionRect(1, 2, 9'000'000, 9'499'800);
    view.Zoom(9'000'000, 9'499'800);
    Paint();
    // 499'800 samples over 500 pixels are 999.6 per pixel, yet the factor is 1000; the selection
    // may therefore end a pixel short.
    EXPECT_EQ(view.GetZoomFactor(), 1000);
    EXPECT_EQ(Thumb(), Range(451, 475));
    EXPECT_EQ(view.GetStartDrawPos(), 9'000'000);
    EXPECT_EQ(view.GetSelectRect().left, view.GetDrawWavRect().left);
    EXPECT_NEAR(view.GetSelectRect().right, view.GetDrawWavRect().right, 1);
    EXPECT_EQ(Shown(), Range(9'000'000, 9'499'800));
    EXPECT_EQ(view.GetEndValidPercent(), 1);

    // Only 10 of the 40 million samples asked for exist, hence a quarter.
    view.Zoom(0, 40'000'000);
    EXPECT_EQ(view.GetEndValidPercent(), 0.25f);
}

TEST_F(Zooming, SelectionsAreOrderedClampedAndAlwaysVisible)
{
    LoadLength(50'000);
    view.SetSelectByPixels(301, 101);
    EXPECT_EQ(Selection(), Range(10'000, 30'000));
    EXPECT_EQ(view.GetCursorPos(), 10'000);
    // Neither an empty pair nor one with -1 replaces the selection.
    view.SetSelectByPixels(7, 7);
    view.SetSelectByPixels(-1, 7);
    EXPECT_EQ(view.GetSelectRect(), (RECT{101, 10, 301, 285}));

    view.SetSelectByPixels(9000, -9000);
    EXPECT_EQ(Selection(), Range(0, 50'000));
    // The pixels are taken as given, while the samples are clamped and ordered.
    view.DrawSelectionRect(1, 2, 20, -20);
    EXPECT_EQ(Selection(), Range(0, 20));
    EXPECT_EQ(view.GetSelectRect(), (RECT{1, 10, 2, 285}));

    view.SetSelectRect();
    EXPECT_EQ(Width(view.GetSelectRect()), 0);
}
