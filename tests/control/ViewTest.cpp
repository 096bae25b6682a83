#include "control/Fixture.h"
#include "support/Canvas.h"

#include <ranges>

namespace {

constexpr COLORREF kWave = 0xABF01C;
constexpr RECT kWaveArea{1, 11, 500, 184};

/// 100 samples a pixel.
class View : public ControlTest {
protected:
    View() { Open(Sine(50000, 50)); }

    /// The events but for those of the mouse and the keys.
    Events Reports()
    {
        Events events = control.TakeEvents();
        std::erase_if(events, [](const Event& event) { return event.id < 0; });
        return events;
    }

    void Drag(POINT from, POINT to)
    {
        control.Mouse(WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        control.Mouse(WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        control.Mouse(WM_LBUTTONUP, to.x, to.y);
    }

    void Wheel(short delta) { control.Mouse(WM_MOUSEWHEEL, 0, 0, MAKEWPARAM(0, delta)); }

    RECT BoxOf(COLORREF color)
    {
        Canvas canvas(541, 200);
        control.DrawOn(canvas.Dc());
        return canvas.BoxOf(color, kWaveArea);
    }

    /// The pixels of the loud samples in a picture of the control at its present size, on a file that is
    /// silent up to a point: where they begin tells where the picture starts.
    RECT LoudBox()
    {
        RECT client;
        GetClientRect(control.container->ControlWindow(), &client);
        Canvas canvas(client.right, client.bottom);
        control.DrawOn(canvas.Dc());
        // Silence is drawn as a line on the centre row, the loud samples stand above it.
        return canvas.BoxOf(kWave, {1, 11, client.right - 41, client.bottom / 3});
    }
};

TEST_F(View, SelectionsAreClampedAndWidened)
{
    const struct {
        long start, end, cursor, selStart, selEnd;
    } cases[] = {
        {1000, 2000, 1000, 1000, 2000}, {60000, 10, 0, 10, 49999}, {500, 500, 0, 0, 8500}, {0, 0, 0, -1, -1}};
    for (const auto& [start, end, cursor, selStart, selEnd] : cases) {
        control("SetSelectRange", start, end);
        EXPECT_EQ(Reports(),
                  (Events{{kEventChangeSelPos, {cursor, cursor}}, {kEventChangeSelPos, {selStart, selEnd}}}));
        EXPECT_EQ(control("GetEndPos"), selEnd);
    }
    control("SetSelectRangeInMs", 1000, 99999);
    EXPECT_EQ(control("GetStartPos"), 16000);
    EXPECT_EQ(control("GetEndPosInMs"), 3125);
    EXPECT_EQ(control("SetSelectStart", 0), kOutOfRange);
    EXPECT_EQ(control("SetSelectStart", 101), kOk);
    EXPECT_EQ(control("GetCursorPos"), 10000);
}

TEST(Windowless, SelectsBySample)
{
    const TempFolder folder;
    WriteWav(folder / "a.wav", Noise(16000));
    Control control;
    ASSERT_EQ(control("OpenFile", folder / "a.wav"), kOk);
    control("SetSelectRange", 0, 123);
    EXPECT_EQ(control.TakeEvents().back(), (Event{kEventChangeSelPos, {0, 123}}));
    EXPECT_EQ(control("VZoomIn"), 0);
}

TEST_F(View, TheMouseSelectsAndPlacesTheCursor)
{
    Drag({101, 50}, {201, 60});
    EXPECT_EQ(control.TakeEvents(), (Events{{DISPID_MOUSEDOWN, {1, 0, 101, 50}},
                                            {DISPID_MOUSEMOVE, {1, 0, 201, 60}},
                                            {kEventChangeSelPos, {10000, 20000}},
                                            {DISPID_MOUSEUP, {1, 0, 201, 60}}}));
    control.Put("clrSelectBkg", 0x0000FE);
    const RECT selected = BoxOf(0x0000FE);
    EXPECT_EQ(selected.left, 101);
    EXPECT_EQ(selected.right, 201);

    control.Mouse(WM_RBUTTONDOWN, 301, 50, MK_RBUTTON);
    control.Mouse(WM_RBUTTONUP, 301, 50);
    Drag({401, 50}, {520, 50});
    Drag({51, 50}, {51, 50});
    EXPECT_EQ(Reports(), (Events{{kEventChangeSelPos, {10000, 30000}},
                                 {kEventChangeSelPos, {40000, 50000}},
                                 {kEventChangeSelPos, {5000, 5000}}}));

    // Where a hidden amplitude scale would be, the wave is like anywhere else: 92 samples a pixel now.
    control.Put("IsHideVScaleBar", 1);
    control.Repaint();
    Drag({401, 50}, {521, 50});
    EXPECT_EQ(Reports(), (Events{{kEventChangeSelPos, {400 * 92, 520 * 92}}}));

    control.Put("IsHideMouse", 1);
    Drag({101, 50}, {201, 60});
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Reports(), Events{});
}

TEST_F(View, TheWheelZoomsAndTheThumbScrolls)
{
    Wheel(WHEEL_DELTA);
    control.Repaint();
    Drag({200, 5}, {100, 5});
    Drag({100, 5}, {5000, 5});
    Wheel(-WHEEL_DELTA);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Reports(), (Events{{kEventChangeShowPos, {12500, 37500}},
                                 {kEventChangeShowPos, {2500, 27500}},
                                 {kEventChangeShowPos, {25000, 50000}},
                                 {kEventChangeShowPos, {0, 50000}}}));
}

TEST_F(View, KeysReachTheHost)
{
    for (const UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
        SendMessageA(control.container->ControlWindow(), message, 'A', 1);
    EXPECT_EQ(control.TakeEvents(),
              (Events{{DISPID_KEYDOWN, {'A', 0}}, {DISPID_KEYPRESS, {'A'}}, {DISPID_KEYUP, {'A', 0}}}));
}

TEST_F(View, TheShownRangeOutlastsAResizeAndIsReportedOnce)
{
    control("SetShowRange", 30000, -5);
    control("SetShowRange", 1, 30000);
    control.container->Resize(300, 100);
    control.Repaint();
    EXPECT_EQ(control("GetStartShowPos"), 1);
    EXPECT_EQ(control("GetEndShowPos"), 30000);
    control("Close");
    EXPECT_EQ(Reports(), (Events{{kEventChangeShowPos, {1, 30000}}, {kEventChangeSelPos, {-1, -1}}}));
}

TEST_F(View, TheWaveFollowsTheVerticalFactorAndTagsComeAndGo)
{
    const long height = Height(BoxOf(kWave));
    EXPECT_EQ(control("VZoomOut"), 1);
    EXPECT_NEAR(Height(BoxOf(kWave)), 2 * height, 3);
    control("BackToOrigionHeight");
    EXPECT_EQ(Height(BoxOf(kWave)), height);

    const HostBytes tag(std::string("__TAG_TEXT__=hi;__TAG_POSITION__=UP;__TAG_3DTECT_COLOR__=0xFE;"
                                    "__TAG_TIME_BEGIN_IN_MS__=1000;__TAG_TIME_END_IN_MS__=2000"));
    ASSERT_EQ(control("SetParam", HostBytes(std::string("AppendOneTagInfo")), tag), kOk);
    EXPECT_NEAR(BoxOf(0xFE).left, 161, 2);
    EXPECT_NEAR(BoxOf(0xFE).right, 321, 2);
    EXPECT_EQ(control.SetParam("DeleteOneTag", tag.Text()), kOk);
    EXPECT_EQ(control.SetParam("DeleteOneTag", tag.Text()), kFailed);
    EXPECT_EQ(BoxOf(0xFE), RECT{});
    control("Close");
    EXPECT_EQ(control.SetParam("AppendOneTagInfo", "__TAG_POSITION__=UP"), kNoFileForTag);
}

/// 100,000 samples, silent up to the middle and loud after it.
class HalfSilent : public View {
protected:
    HalfSilent() { Open(Join({Samples(50000), Samples(50000, 12000)})); }
};

TEST_F(HalfSilent, TheZoomedPictureStartsWhereTheZoomAsked)
{
    // 20 samples a pixel from 60000, all of it loud.
    control("Zoom", 60000, 70000);
    EXPECT_EQ(Reports(), (Events{{kEventChangeShowPos, {60000, 70000}}}));
    EXPECT_EQ(LoudBox().left, 1);
    EXPECT_EQ(control("GetStartShowPos"), 60000);

    // A point zooms to 8000 samples on each side: 32 a pixel, loud from the middle on.
    control("Zoom", 49000, 49000);
    EXPECT_EQ(Reports(),
              (Events{{kEventChangeSelPos, {49000, 49000}}, {kEventChangeShowPos, {41000, 57000}}}));
    EXPECT_EQ(LoudBox().left, 1 + 9000 / 32);
    EXPECT_EQ(control("GetCursorPos"), 49000);
}

TEST_F(View, ARangeOfFewerSamplesThanPixelsIsDrawnWhereItIsReported)
{
    // 400 samples on a wave of 500 pixels, loud from sample 200: a range is drawn from its start, one sample
    // a pixel, and the thumb stands over it at 5 pixels for 4 samples.
    Open(Join({Samples(200), Samples(200, 12000)}));
    control.Put("clrHScrollBar", 0x0000FD);
    const struct {
        const char* method;
        long start, end, loudLeft;
    } cases[] = {{"Zoom", 200, 300, 1},
                 {"SetShowRange", 250, 350, 1},
                 {"Zoom", 150, 250, 51},
                 {"SetShowRange", 100, 200, 101}};
    for (const auto& [method, start, end, loudLeft] : cases) {
        SCOPED_TRACE(testing::Message() << method << "(" << start << ", " << end << ")");
        control(method, start, end);
        EXPECT_EQ(Reports(), (Events{{kEventChangeShowPos, {start, end}}}));
        EXPECT_EQ(control("GetStartShowPos"), start);
        EXPECT_EQ(control("GetEndShowPos"), end);
        EXPECT_EQ(LoudBox().left, loudLeft);
        Canvas canvas(541, 200);
        control.DrawOn(canvas.Dc());
        const RECT thumb = canvas.BoxOf(0x0000FD, {1, 0, 501, 10});
        EXPECT_EQ(thumb.left, 1 + start * 5 / 4);
        EXPECT_EQ(thumb.right, 1 + start * 5 / 4 + (end - start) * 5 / 4);

        // A click at the wave's left edge is on the first sample shown.
        control.Mouse(WM_LBUTTONDOWN, 1, 50, MK_LBUTTON);
        control.Mouse(WM_LBUTTONUP, 1, 50);
        EXPECT_EQ(Reports(), (Events{{kEventChangeSelPos, {start, start}}}));
    }
}

TEST_F(HalfSilent, TagsAndResizesKeepThePictureWhereItIs)
{
    control("ZoomIn");
    control("ZoomIn");
    EXPECT_EQ(LoudBox().left, 1 + 12500 / 50);
    control("SetCursorPos", 45000);
    const long start = control("GetStartShowPos");
    const long end = control("GetEndShowPos");
    ASSERT_EQ(start, 45000);
    EXPECT_EQ(LoudBox().left, 1 + 5000 / 50);
    EXPECT_EQ(Reports().back(), (Event{kEventChangeSelPos, {45000, 45000}}));

    const HostBytes tag(std::string("__TAG_TEXT__=hi;__TAG_POSITION__=DOWN;__TAG_3DTECT_COLOR__=0xFE;"
                                    "__TAG_TIME_BEGIN_IN_MS__=3000;__TAG_TIME_END_IN_MS__=3500"));
    ASSERT_EQ(control("SetParam", HostBytes(std::string("AppendOneTagInfo")), tag), kOk);
    EXPECT_EQ(LoudBox().left, 1 + 5000 / 50);
    EXPECT_EQ(control.SetParam("DeleteOneTag", tag.Text()), kOk);
    EXPECT_EQ(LoudBox().left, 1 + 5000 / 50);

    // Half as wide, the same samples at twice as many a pixel.
    control.container->Resize(291, 200);
    EXPECT_EQ(LoudBox().left, 1 + 5000 / 100);
    EXPECT_EQ(control("GetStartShowPos"), start);
    EXPECT_EQ(control("GetEndShowPos"), end);
    EXPECT_EQ(control("GetCursorPos"), 45000);
}

TEST_F(View, AFailedEditChangesAndReportsNothing)
{
    control("ZoomIn");
    const Events zoomed{{kEventChangeShowPos, {12500, 37500}}};
    EXPECT_EQ(Reports(), zoomed);
    const RECT wave = BoxOf(kWave);

    EXPECT_EQ(control("PasteFromClipboard"), kOk);
    control("Undo");
    EXPECT_EQ(Reports(), Events{});
    EXPECT_EQ(control("GetStartShowPos"), 12500);
    EXPECT_EQ(control("GetEndShowPos"), 37500);
    EXPECT_EQ(BoxOf(kWave), wave);
}

TEST_F(View, TheSelectionReportedIsTheOneAnswered)
{
    const auto answered = [&] { return std::vector<long>{control("GetStartPos"), control("GetEndPos")}; };
    const auto lastReported = [&]() -> std::vector<long> {
        const Events events = Reports();
        const auto last = std::ranges::find(events | std::views::reverse, kEventChangeSelPos, &Event::id);
        if (last == events.rend())
            return {};
        return {last->numbers.at(0), last->numbers.at(1)};
    };

    control("SetSelectRange", 1000, 2000);
    EXPECT_EQ(lastReported(), answered());
    control.Mouse(WM_RBUTTONDOWN, 301, 50, MK_RBUTTON);
    control.Mouse(WM_RBUTTONUP, 301, 50);
    EXPECT_EQ(lastReported(), (std::vector<long>{2000, 30000}));
    EXPECT_EQ(answered(), (std::vector<long>{2000, 30000}));

    control("SetSelectRange", 0, 0);
    EXPECT_EQ(lastReported(), answered());

    // The pasted range is selected, and an undo takes it away again.
    Open(Noise(16000));
    const HostBytes clip(3200);
    ASSERT_EQ(control("Paste", 99999, 3200, clip), kOk);
    EXPECT_EQ(lastReported(), (std::vector<long>{16000, 17600}));
    EXPECT_EQ(answered(), (std::vector<long>{16000, 17600}));
    control("Undo");
    const std::vector<long> selection = answered();
    EXPECT_EQ(lastReported(), selection);
    for (const long end : selection)
        EXPECT_LE(end, 16000);
}

TEST_F(View, AHandlerThatFiresItsOwnEventDoesNotExhaustTheStack)
{
    control.sink->handler = [&](DISPID, auto) { control("SetCursorPos", 700); };
    control("SetCursorPos", 100);
    EXPECT_EQ(control("GetCursorPos"), 700);
}

} // namespace
