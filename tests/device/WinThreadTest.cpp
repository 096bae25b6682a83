#include "framework/WinThread.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Adder : CWinThread {
    ~Adder() override { EndThread(); }

    BOOL InitInstance() override
    {
        id = GetCurrentThreadId();
        return starts;
    }

    void OnThreadMessage(const MSG& message) override
    {
        sum += message.wParam;
        throw std::runtime_error("must not end the loop");
    }

    BOOL starts = TRUE;
    DWORD id = 0;
    std::atomic<int> sum = 0;
};

TEST(WinThread, TakesMessagesAndCallsFromTheStart)
{
    for (int round = 0; round < 20; ++round) {
        Adder thread;
        ASSERT_TRUE(thread.CreateThread());
        ASSERT_TRUE(thread.Post(WM_APP, 1) && thread.Post(WM_APP, 2));
        EXPECT_FALSE(thread.Invoke([] { throw std::bad_alloc(); }));

        DWORD ranOn = 0;
        EXPECT_TRUE(thread.Invoke([&] { thread.Invoke([&] { ranOn = GetCurrentThreadId(); }); }));
        EXPECT_EQ(ranOn, thread.id);
        EXPECT_TRUE(WaitUntil([&] { return thread.sum == 3; }));
    }
}

TEST(WinThread, NobodyWaitsForAThreadThatIsGone)
{
    Adder thread;
    thread.starts = FALSE;
    EXPECT_FALSE(thread.CreateThread());
    EXPECT_FALSE(thread.Invoke([] {}));

    thread.starts = TRUE;
    ASSERT_TRUE(thread.CreateThread());
    EXPECT_FALSE(thread.Invoke([] { ExitThread(0); }));
    EXPECT_FALSE(thread.Invoke([] {}));
}

} // namespace
