#include "util/AudioLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AudioLevel, MeasuresTheVarianceAboveAFloor)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        int bits;
        float level;
        int reached;
    } cases[] = {
        {{}, 16, 56.99f, 0},
        {{7}, 16, 56.99f, 0},
        {{0xE8, 0x03, 0xE8, 0x03}, 16, 56.99f, 2}, // a constant 1000
        {{0xE8, 0x03, 0x18, 0xFC, 9}, 16, 61.76f, 2},
        {{128, 128}, 8, 56.99f, 0},
        {{0, 255}, 8, 90.28f, 2},
        {{0, 0, 0}, 24, 0, 0},
    };
    for (const auto& c : cases) {
        int count = 5;
        EXPECT_NEAR(CalcAudioEnergy(c.bytes.data(), c.bytes.size(), c.bits, 1000, &count), c.level, 0.01);
        EXPECT_EQ(count, 5 + c.reached);
    }
    EXPECT_EQ(CalcAudioLevel(nullptr, 2, 16), 0);
}

} // namespace
