#include "view/ViewFixture.h"

#include <climits>
#include <limits>
#include <random>

using View = ViewFixture;

TEST_F(View, LoadShowsTheFileWholeAndWritesItsPeaks)
{
    ASSERT_EQ(Load(Noise(1'000'000)), kOk);
    EXPECT_EQ(ReadBytes(folder / "take.pkf").size(), 8u + 7813 * 4);
    EXPECT_EQ(Shown(), Range(0, 1'000'000));
    Paint();
    EXPECT_EQ(view.GetZoomFactor(), 2000);
    EXPECT_TRUE(view.IsZoomAll());
    EXPECT_EQ(view.GetScrollBarRect(), view.GetScrollRect());

    EXPECT_EQ(view.LoadWavFile(folder / "missing.wav", kWavFile, nullptr, {}), kCannotOpen);
    EXPECT_EQ(Shown(), Range(0, 1'000'000));

    view.SetSelectByPixels(10, 20);
    view.CloseWavFile();
    EXPECT_FALSE(Exists(folder / "take.pkf"));
    EXPECT_EQ(Selection(), Range(-1, -1));
    EXPECT_EQ(view.GetCursorPos(), -1);
    const auto picture = Paint();
    EXPECT_EQ(picture->Count(colors.bkclrDrawWav), 499 * 273); // the frame and the scales overlap the wave
    EXPECT_EQ(picture->Count(colors.clrHScrollBar), 0);
}

TEST_F(View, LoadSurvivesAnUnwritablePeakFileAndSparesAudioNamedLikeOne)
{
    const Samples samples = Noise(1000);
    CreateDirectoryA((folder / "take.pkf").c_str(), nullptr);
    EXPECT_EQ(Load(samples), kOk);

    EXPECT_EQ(Load(samples, "audio.pkf"), kOk);
    view.CloseWavFile();
    EXPECT_EQ(ReadWav(folder / "audio.pkf"), samples);
}

TEST_F(View, LoadAtAnotherWidthDoesNotTakeTheOldPeaks)
{
    WriteBytes(folder / "take.data", ToBytes(Noise(1280)));
    for (const WORD bits : {16, 8})
        ASSERT_EQ(view.LoadWavFile(folder / "take.data", kHeaderlessFile, nullptr, PcmFormat(8000, bits)),
                  kOk);
    EXPECT_EQ(ReadBytes(folder / "take.dpkf").size(), 8u + 20 * 4);
}

TEST_F(View, EditsMoveTheSelectionAndTheThumb)
{
    const Samples samples = Noise(100'000);
    Load(samples);
    Paint();
    ASSERT_EQ(Insert(1000, samples), kOk);
    EXPECT_EQ(Selection(), Range(1000, 101'000));
    EXPECT_EQ(Shown(), Range(0, 200'000));
    EXPECT_TRUE(view.IsZoomAll());

    view.SetShowRange(160'000, 200'000);
    EXPECT_EQ(view.GetScrollBarRect(), (RECT{401, 0, 501, 10}));
    Samples cut(samples.size());
    ASSERT_EQ(view.CutWavData(1000, cut.size(), cut.data()), kOk);
    EXPECT_EQ(cut, samples);
    EXPECT_EQ(Selection(), Range(-1, -1));
    EXPECT_EQ(view.GetScrollBarRect(), (RECT{301, 0, 501, 10}));
    EXPECT_EQ(view.GetZoomFactor(), 80);

    ASSERT_EQ(view.SaveWavFile(folder / "copy.wav"), kOk);
    EXPECT_EQ(ReadWav(folder / "copy.wav"), samples);
}

TEST_F(View, AFailedEditSaysSoAndChangesNothing)
{
    EXPECT_EQ(view.DeleteWavData(0, 1), kNoData);

    Load(Noise(1000));
    view.DrawSelectionRect(1, 2, 100, 200);
    CreateDirectoryA((folder / "medium").c_str(), nullptr);
    EXPECT_EQ(Insert(0, Noise(8)), kCannotOpen);
    EXPECT_EQ(view.PasteFromClipBoard(), kCannotOpen);
    short sample;
    EXPECT_EQ(view.CutWavData(-1, 1, &sample), kNoData);
    EXPECT_EQ(Selection(), Range(100, 200));
    EXPECT_EQ(view.m_BlockManager.GetWavDataLength(), 1000);
}

TEST_F(View, WithoutAWindowAPixelIsASampleAndALateWindowShowsAll)
{
    window.reset();
    Load(Noise(100'000));
    view.SetShowRange(10, 20);
    view.DeleteWavData(0, 50'000);
    EXPECT_EQ(Shown(), Range(0, 50'000));

    view.SetCursorByPixel(0, view.SampleToPixel(24'000));
    EXPECT_EQ(view.GetCursorPos(), 24'000);
    EXPECT_EQ(view.GetCursorTime(), 1.5f);
    view.DrawSelectionRect(view.SampleToPixel(0), view.SampleToPixel(777), 0, 777);
    EXPECT_EQ(Selection(), Range(0, 777));

    Resize(541, 300);
    Paint();
    EXPECT_EQ(view.GetZoomFactor(), 100);
    EXPECT_EQ(view.GetScrollBarRect(), view.GetScrollRect());
}

// The checked build traps on an overflow, so getting through is the test.
TEST_F(View, NoArgumentSizeOrFactorBreaksIt)
{
    std::mt19937 random(1);
    const auto pick = [&]<class T>(std::initializer_list<T> values) {
        return values.begin()[random() % values.size()];
    };
    const auto any = [&] {
        return pick(
            {LONG_MIN, LONG_MIN + 1, -100'000L, -1L, 0L, 1L, 2L, 40L, 300L, 5000L, 1L << 30, LONG_MAX});
    };
    const auto anyRect = [&] { return RECT{any(), any(), any(), any()}; };
    const auto size = [&] { return pick({0L, 1L, 2L, 10L, 25L, 26L, 40L, 41L, 42L, 43L, 200L, 3000L}); };
    const Samples block = Noise(1600);
    Canvas canvas(64, 64);
    CDC dc(canvas.Dc());

    using Limits = std::numeric_limits<float>;
    const std::function<void()> steps[] = {
        [&] {
            Load(Noise(pick({0, 1, 9, 150, 20'000})));
        },
        [&] { view.CloseWavFile(); },
        [&] {
            Record(Noise(pick({0, 1600, 16'000})), pick({WORD{0}, WORD{8}, WORD{16}}));
        },
        [&] { Resize(size(), size()); },
        [&] { window.reset(); },
        [&] {
            g_fWaveVScale = pick({0.0f, Limits::denorm_min(), 1.0f, Limits::max(), Limits::infinity()});
        },
        [&] {
            *pick({&view.m_bBufferMode, &view.m_bDrawFromBuffer, &view.m_bShowPlayCursor, &view.m_bHideVScale,
                   &view.m_bHideHScale}) ^= true;
        },
        [&] { view.m_nHScaleStartLineInMs = any(); },
        [&] { view.InitDrawRgn(anyRect()); },
        [&] { view.SetScrollBarRect(anyRect()); },
        [&] {
            view.Draw(dc, window.value_or(RECT{any(), any(), 100, 100}));
        },
        [&] { view.DeleteWavData(any(), any()); },
        [&] {
            view.InsertWavData(any(), pick({-1L, 0L, 1L, 3200L}), block.data());
        },
        [&] {
            view.AddRealTimeData(block.data(), pick({LONG_MIN, 0L, 1L, 3199L}));
        },
        [&] { view.DrawSelectionRect(any(), any(), any(), any()); },
        [&] { view.SampleToScrollPos(any()), view.PixelToSample(any()), view.SampleToPixel(any()); },
        [&] { view.GetEndValidPercent(), view.GetCursorTime(), view.GetSelectRect(); },
        [&] { view.DrawPlayCursor(dc); },
        [&] {
            using V = CDrawAudioFile;
            (view.*pick({&V::ZoomInToNextLevel, &V::ZoomOutToNextLevel, &V::ZoomAll, &V::Undo,
                         &V::SetBufferZoomFactor, &V::PasteFromClipBoard}))();
        },
        [&] {
            (view.*pick({&CDrawAudioFile::SetCurFilePosition, &CDrawAudioFile::SetPlayPos}))(any());
        },
        [&] {
            using V = CDrawAudioFile;
            (view.*pick({&V::Zoom, &V::SetShowRange, &V::SetSelectByPixels, &V::SetCursorByPixel}))(any(),
                                                                                                    any());
        },
        [&] {
            using V = CDrawAudioFile;
            (view.*pick({&V::DrawRealTimeWave16, &V::DrawRealTimeWave8, &V::DrawRecordScrollBar,
                         &V::DrawRecordHScale, &V::DrawWavFileSamples16, &V::DrawPeakFile16}))(dc);
        },
    };
    for (int i = 0; i < 10'000; ++i) {
        steps[random() % std::size(steps)]();
        ASSERT_LE(view.GetStartShowPos(), view.GetEndShowPos()) << "after step " << i;
        ASSERT_GE(view.GetStartDrawPos(), 0) << "after step " << i;
    }
}
