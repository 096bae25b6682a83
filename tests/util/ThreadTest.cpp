#include "util/Thread.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Worker : lw_thread {
    int pre_start() override { return refusal; }

    int svc() override
    {
        while (!m_nStop)
            Sleep(1);
        ++runs;
        throw std::runtime_error("must not end the process");
    }

    int refusal = 0;
    int runs = 0;
};

TEST(Thread, RunsUntilStoppedAndCanStartAgain)
{
    Worker worker;
    EXPECT_EQ(worker.stop(), 0);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(worker.start(), 0);
        EXPECT_EQ(worker.stop(), 0);
        EXPECT_EQ(worker.runs, round);
    }
}

TEST(Thread, PreStartCanRefuse)
{
    Worker worker;
    worker.refusal = 5;
    EXPECT_EQ(worker.start(), 5);
    worker.stop();
    EXPECT_EQ(worker.runs, 0);
}

} // namespace
