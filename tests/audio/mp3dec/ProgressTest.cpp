/*
 * Checks the texts and the arithmetic behind the progress display with fixed numbers.
 */
#include "audio/mp3dec/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, TimesKeepTheirWidth)
{
    EXPECT_EQ(mp3dec::format_time_text(65, '/'), "    1:05/");
    EXPECT_EQ(mp3dec::format_time_text(3725, '|'), " 1:02:05|");
    EXPECT_EQ(mp3dec::format_time_text(360000, ' '), "   100 h ");
}

TEST(Progress, EstimatesNeedTimeAndFrames)
{
    mp3dec::time_estimate time{.elapsed = 2};
    // A quarter of the frames in 2 seconds makes 8 in total; 250 * 1152 / 48000 = 6 seconds of
    // sound in 2 is speed 3.
    mp3dec::estimate_time(time, 250, 1000, 1152, 48000);
    EXPECT_EQ(time.total, 8);
    EXPECT_EQ(time.speed, 3);

    mp3dec::estimate_time(time, 0, 1000, 1152, 48000);
    EXPECT_EQ(time.total, 0);
    EXPECT_EQ(time.speed, 0);
}

} // namespace
