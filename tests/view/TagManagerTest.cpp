/*
 * Adds tags from description strings, paints them on a canvas and finds frames and text again by
 * their colours. A handle comes back from adding a tag and is what removes it later. Tag times are
 * in milliseconds but the shown range is in samples, 16 to the millisecond, so the default range
 * covers 10 seconds at 80 pixels each.
 */
#include "view/TagManager.h"

#include "support/Canvas.h"

#include <climits>

namespace {

constexpr COLORREF kFrame = 0x00FF00;
constexpr COLORREF kText = 0x0000FF;

struct Tags : testing::Test {
    /// Answers the handle, or 0.
    TagHandle Add(const std::string& position, long beginMs, long endMs, const std::string& text = "word")
    {
        // The two colours are kText in decimal and kFrame in hexadecimal, so both notations are
        // read.
        std::string description = "__TAG_TEXT__='" + text + "'; __TAG_POSITION__ = " + position +
                                  ";__TAG_TEXT_COLOR__=255;__TAG_3DTECT_COLOR__=0xFF00" +
                                  ";__TAG_TIME_BEGIN_IN_MS__=" + std::to_string(beginMs) +
                                  ";__TAG_TIME_END_IN_MS__=" + std::to_string(endMs);
        const std::string given = description;
        // On success the description is overwritten with the handle as hexadecimal text; on
        // failure it must stay untouched.
        if (tags.AppendTagInfo(description) == 0)
            return std::stoul(description, nullptr, 16);
        EXPECT_EQ(description, given);
        return 0;
    }

    /// The anchors of the two bands lie on the rows 60 and 160.
    const Canvas& Paint(long start = 0, long end = 160'000)
    {
        CDC dc(canvas.Dc());
        dc.FillSolidRect(canvas.Bounds(), 0);
        // Area and range are set before RecalcLayout, and Draw follows it.
        tags.SetRect({0, 10, 800, 211});
        tags.SetShowRange(start, end);
        EXPECT_EQ(tags.RecalcLayout(), 0);
        EXPECT_EQ(tags.Draw(dc), 0);
        return canvas;
    }

    CTagManager tags;
    Canvas canvas{800, 220};
};

} // namespace

TEST_F(Tags, ABoxIsCentredOnItsSpanAndJoinedToItsEnds)
{
    Add("UP", 1000, 3000);
    Add("DOWN", 5000, 5100, "a text wider than its span");
    Paint();

    // Only the box's top edge lies in these rows, so the leader lines cannot widen the measured
    // frame.
    const RECT upper = canvas.BoxOf(kFrame, {0, 0, 800, 17});
    EXPECT_EQ(upper.top, 16);
    EXPECT_NEAR(upper.left + upper.right, 80 + 240, 4);
    EXPECT_GT(canvas.Count(kText, {upper.left, 16, upper.right, 40}), 0);
    const RECT leaders = canvas.BoxOf(kFrame, {0, 58, 800, 110});
    EXPECT_NEAR(leaders.left, 80, 1);
    EXPECT_NEAR(leaders.right, 240, 1);
    EXPECT_NEAR(leaders.bottom, 60, 1);

    const RECT lower = canvas.BoxOf(kFrame, {0, 110, 800, 220});
    EXPECT_EQ(lower.bottom, 207);
    EXPECT_NEAR(lower.top, 160, 1);
    EXPECT_NEAR(lower.left + lower.right, 400 + 408, 4);
    // The span is only 8 pixels wide, so the text sets the width.
    EXPECT_GT(Width(lower), 100);
    // Drawing must leave the caller's background mode as it found it.
    EXPECT_EQ(GetBkMode(canvas.Dc()), OPAQUE);
}

TEST_F(Tags, AHandleNamesOneTagForEver)
{
    // The position is case-sensitive.
    EXPECT_EQ(Add("up", 0, 1000), 0u);
    const TagHandle upper = Add("UP", 0, 1000);
    const TagHandle lower = Add("DOWN", 0, 1000);
    EXPECT_EQ(tags.RemoveTag(lower), 0);
    // A tag added after the removal must not answer to the old handle.
    Add("DOWN", 9000, 10'000);
    EXPECT_EQ(tags.RemoveTag(lower), -1);
    EXPECT_EQ(tags.RemoveTag(0), -1);
    EXPECT_EQ(CTagManager().RemoveTag(upper), -1);
    EXPECT_EQ(tags.RemoveTag(upper), 0);
    // The one tag left begins at 9000 ms, which is pixel 720.
    EXPECT_GE(Paint().BoxOf(kFrame).left, 720);

    EXPECT_EQ(tags.RemoveAll(), 0);
    EXPECT_EQ(Paint().Count(kFrame), 0);
}

TEST_F(Tags, FarTimesDoNotWrapIntoSight)
{
    // Times 16 this is 2^32 more than one second.
    Add("UP", 268'436'456, 268'437'456);
    Add("DOWN", LONG_MAX, LONG_MAX);
    EXPECT_EQ(Paint().Count(kFrame), 0);

    // A span that reaches in from far away still shows its leader line.
    Add("UP", LONG_MIN, LONG_MAX);
    EXPECT_EQ(Paint(0, 800).BoxOf(kFrame), (RECT{1, 60, 800, 61}));
    // An empty range draws nothing, and a reversed one need only return 0 from layout and drawing,
    // which Paint checks.
    EXPECT_EQ(Paint(500, 500).Count(kFrame), 0);
    Paint(LONG_MAX, LONG_MIN);
}
