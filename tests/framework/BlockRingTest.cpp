#include "framework/BlockRing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Put(CBlockRing& ring, const std::string& text)
{
    return ring.Put(text);
}

/// The oldest block, and what `inside` does while it is shown; "-" when none waits.
std::string Take(
    CBlockRing& ring, const std::function<void()>& inside = [] {})
{
    std::string taken = "-";
    ring.TakeOne([&](std::span<const char> block) {
        taken.assign(block.begin(), block.end());
        inside();
        EXPECT_EQ(std::string(block.begin(), block.end()), taken) << "the block stays as it was shown";
    });
    return taken;
}

TEST(BlockRing, KeepsTheOrderAndRefusesWhatHasNoRoom)
{
    CBlockRing ring;
    EXPECT_FALSE(Put(ring, "a"));
    EXPECT_EQ(Take(ring), "-");

    ring.Reset(3, 3);
    for (const char* text : {"a", "bb", "ccc"})
        EXPECT_TRUE(Put(ring, text)) << text;
    EXPECT_FALSE(Put(ring, "d")) << "full";
    EXPECT_EQ(Take(ring), "a");
    EXPECT_FALSE(Put(ring, "eeee")) << "too long";
    EXPECT_TRUE(Put(ring, ""));
    for (const char* text : {"bb", "ccc", "", "-"})
        EXPECT_EQ(Take(ring), text);
    EXPECT_FALSE(ring.HasWaiting());
}

// A handler that is shown a block may take the next ones; each is given back as its own handler returns,
// however deep, and the blocks put meanwhile still come out in order.
TEST(BlockRing, ANestedTakeGivesItsBlockBackAtOnce)
{
    CBlockRing ring;
    ring.Reset(1, 3);
    Put(ring, "a");
    Put(ring, "b");

    std::string shown;
    const auto take = [&](const std::function<void()>& inside = [] {}) { shown += Take(ring, inside); };
    take([&] {
        take([&] {
            EXPECT_TRUE(Put(ring, "c"));
            EXPECT_FALSE(Put(ring, "x")) << "two blocks are shown and one waits";
        });
        EXPECT_TRUE(Put(ring, "d")) << "the room of the block shown inside";
        EXPECT_FALSE(Put(ring, "x"));
        take();
        EXPECT_TRUE(Put(ring, "e"));
    });
    EXPECT_TRUE(Put(ring, "f"));
    EXPECT_FALSE(Put(ring, "x"));
    for (int more = 0; more < 3; ++more)
        take();
    EXPECT_EQ(shown, "bcadef") << "in the order in which the takes returned";
}

TEST(BlockRing, AResetWhileABlockIsShownLeavesThatBlockAlone)
{
    CBlockRing ring;
    ring.Reset(2, 1);
    Put(ring, "ab");
    EXPECT_EQ(Take(ring,
                   [&] {
                       ring.Reset(2, 1);
                       EXPECT_TRUE(Put(ring, "cd"));
                       EXPECT_FALSE(Put(ring, "ef"));
                   }),
              "ab");
    EXPECT_FALSE(Put(ring, "ef")) << "the block given back belonged to the ring before the reset";
    EXPECT_EQ(Take(ring), "cd");
    EXPECT_TRUE(Put(ring, "ef"));
}

} // namespace
