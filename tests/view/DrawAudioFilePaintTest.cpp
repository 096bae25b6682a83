#include "view/ViewFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr RECT kLevelTicks{500, 0, 505, 284};

struct Painting : ViewFixture {
    Painting()
    {
        Load(Samples(50'000));
        Paint();
    }

    /// The pixels of the wave's background that a cursor has inverted.
    RECT Inverted(const Canvas& picture) const { return picture.BoxOf(colors.bkclrDrawWav ^ 0xFFFFFF); }
};

} // namespace

TEST_F(Painting, EachPartHasItsPlaceAndColour)
{
    colors.bkclrPanel = 0x80000000 | COLOR_HIGHLIGHT;
    view.SetShowRange(10'000, 20'000);
    view.SetSelectByPixels(100, 200);
    const auto picture = Paint();
    EXPECT_EQ(picture->At(0, 100), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(picture->BoxOf(colors.bkclrHScroll), (RECT{1, 0, 501, 10}));
    EXPECT_EQ(picture->BoxOf(colors.clrHScrollBar), (RECT{101, 0, 201, 10}));
    EXPECT_EQ(picture->BoxOf(0xFFFFFF), (RECT{0, 0, 502, 11}));
    EXPECT_EQ(picture->BoxOf(colors.bkclrDrawWav), (RECT{1, 11, 500, 284}));
    EXPECT_EQ(picture->BoxOf(colors.clrSelectBkg), (RECT{100, 11, 200, 284}));
    EXPECT_EQ(picture->BoxOf(colors.bkclrScale, {0, 0, 541, 15}), (RECT{500, 1, 540, 15}));
    EXPECT_EQ(picture->BoxOf(colors.bkclrScale, {0, 0, 500, 300}), (RECT{1, 284, 500, 299}));

    const auto untouched = Painted([](CDrawAudioFile& painter, CDC& dc) {
        dc.FillSolidRect({0, 0, 541, 300}, kRed);
        painter.Draw(dc, {0, 0, 0, 300});
    });
    EXPECT_EQ(untouched->Count(kRed), 541 * 300);
}

TEST_F(Painting, TheAmplitudeScaleMarksAllLevelsOrTheHostsOwn)
{
    const auto scale = [&] { return Painted(&CDrawAudioFile::DrawVScale); };
    EXPECT_EQ(scale()->Count(colors.clrScale, kLevelTicks), 13 * 5);
    EXPECT_EQ(scale()->Count(colors.clrScaleLine), 12 * 499); // the ticks cover the last pixel

    // A label shows its level times the vertical factor.
    view.m_arrVScaleLine = {{-10000, kRed}};
    const auto full = scale();
    EXPECT_EQ(full->BoxOf(kRed), (RECT{1, 189, 500, 190}));
    EXPECT_EQ(full->BoxOf(colors.clrScale, kLevelTicks), (RECT{500, 189, 505, 190}));
    g_fWaveVScale = 0.5f;
    EXPECT_FALSE(SamePicture(*full, *scale()));

    view.m_bHideVScale = true;
    EXPECT_EQ(scale()->Count(colors.clrScale), 0);
    EXPECT_EQ(scale()->Count(colors.clrScaleLine), 11 * 500);
}

TEST_F(Painting, TheTimeScaleScrollsWithTheDataAndLabelsOnlyData)
{
    const auto scale = [&] { return Painted(&CDrawAudioFile::DrawHScale); };
    const RECT tickRow{0, 286, 541, 287};
    const RECT guideRow{0, 100, 541, 101};
    EXPECT_EQ(scale()->Count(colors.clrScale, tickRow), 50);
    EXPECT_EQ(scale()->BoxOf(colors.clrScaleLine, guideRow), (RECT{1, 100, 482, 101}));

    view.SetShowRange(100, 10'100); // five columns on
    EXPECT_EQ(scale()->BoxOf(colors.clrScale, tickRow), (RECT{6, 286, 497, 287}));
    EXPECT_EQ(scale()->BoxOf(colors.clrScaleLine, guideRow), (RECT{76, 100, 477, 101}));

    view.Zoom(0, 100'000); // the data ends at x = 251
    EXPECT_LT(scale()->Count(colors.bkclrScale, {231, 291, 271, 299}), 40 * 8);
    EXPECT_EQ(scale()->Count(colors.bkclrScale, {311, 291, 351, 299}), 40 * 8);
    EXPECT_EQ(scale()->At(321, 289), colors.clrScale);

    view.m_bHideHScale = true;
    EXPECT_EQ(scale()->Count(colors.clrScale), 0);
    EXPECT_EQ(scale()->Count(colors.clrScaleLine, guideRow), 7);
}

TEST_F(Painting, TheEditCursorInvertsOrIsYellowOrYieldsToTheSelection)
{
    EXPECT_EQ(Inverted(*Paint()), RECT{});
    view.SetCursorByPixel(50, 50);
    EXPECT_EQ(Inverted(*Paint()), (RECT{50, 11, 51, 284}));
    view.SetCursorByPixel(50, 70);
    EXPECT_EQ(Paint()->BoxOf(kYellow), (RECT{70, 10, 71, 285}));
    view.SetSelectByPixels(70, 90);
    EXPECT_EQ(Paint()->Count(kYellow), 0);
}

TEST_F(Painting, ThePlayCursorStopsAtTheSelectionAndAtTheEdge)
{
    const auto line = [&](COLORREF color) {
        const auto picture = Painted(&CDrawAudioFile::DrawPlayCursor);
        EXPECT_EQ(GetROP2(picture->Dc()), R2_COPYPEN);
        return picture->BoxOf(color);
    };
    view.SetPlayPos(60'000);
    EXPECT_EQ(line(0xFFFFFF), RECT{});
    view.m_bShowPlayCursor = true;
    EXPECT_EQ(line(0xFFFFFF), (RECT{500, 10, 501, 285}));
    view.SetSelectByPixels(70, 90);
    EXPECT_EQ(line(0xFFFFFF), (RECT{89, 10, 90, 285}));

    view.SetSelectRect();
    view.SetPlayPos(20'000);
    EXPECT_EQ(line(colors.clrScale), (RECT{201, 10, 202, 285}));
}
