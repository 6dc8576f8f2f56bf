// The waits of tests end within their bounds, naming what they waited for, and a clock step
// waits for the threads registered with the clock.
#include "CoreFixture.h"

#include "platform/user/BoundedWaits.h"
#include "platform/user/ClockThreads.h"
#include "platform/user/Thread.h"

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The text of the WaitFailed that `wait` throws, and how long it took in real time.
template<typename Wait>
std::pair<std::string, std::chrono::milliseconds> failure_of(Wait&& wait)
{
    auto const start = std::chrono::steady_clock::now();
    std::string text = "no failure";
    try {
        wait();
    } catch (platform::testing::WaitFailed const& failed) {
        text = failed.what();
    }
    return { text, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start) };
}

bool mentions(std::string const& text, char const* what)
{
    return text.find(what) != std::string::npos;
}

// Far more than the bounds below, far less than a hang: a loaded machine is slow.
constexpr auto well_within = 20s;

}

TEST_F(CoreTest, AConditionNeverMetFailsWithinItsBoundNamingTheWait)
{
    auto const [text, took] = failure_of([] {
        platform::testing::pump_until([] { return false; }, "the answer that never comes", 200ms);
    });
    EXPECT_PRED2(mentions, text, "the answer that never comes");
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, well_within);

    // Moving the clock: the outcome is named with the clock time it was given.
    auto const [moved, _] = failure_of([] {
        platform::testing::advance_until([] { return false; }, "the link comes up", 3000);
    });
    EXPECT_PRED2(mentions, moved, "the link comes up");
    EXPECT_PRED2(mentions, moved, "3000 ms of the clock");
}

TEST_F(CoreTest, AThreadThatNeverEndsEndsTheProcessNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::promise<void> never;
            std::thread stuck([gone = never.get_future()] { gone.wait(); });
            platform::testing::join_within(stuck, 200ms, "the thread that never ends");
        },
        ::testing::ExitedWithCode(1), "the thread that never ends did not end within 200 ms");
}

// A registered thread blocked in a wait the platform cannot see never parks: the clock step
// fails within its bound, names the thread, and the clock stays where it was.
TEST_F(CoreTest, AClockSleeperThatNeverParksFailsTheStepNamingIt)
{
    std::promise<void> release;
    std::thread stuck = platform::start_clock_thread("the stuck sleeper", [go = release.get_future()] {
        go.wait();
        Sleep(100);
    });
    std::uint64_t const before = clock->now_ms();
    auto const [text, took] = failure_of([] { platform::testing::advance(100, 200ms); });
    EXPECT_PRED2(mentions, text, "the stuck sleeper");
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, well_within);
    EXPECT_EQ(clock->now_ms(), before);

    release.set_value();
    platform::testing::advance(100);
    platform::testing::join_within(stuck, platform::testing::kGenerousBound, "the released sleeper");
}

// A worker held by the test before its sleep holds the step; released, it takes its deadline
// from the clock that has not moved, parks, and the step stops at that deadline to wake it.
TEST_F(CoreTest, AWorkerHeldBeforeItsSleepHoldsTheStepUntilReleased)
{
    std::promise<void> latch;
    std::atomic<std::uint64_t> woke_at { 0 };
    std::thread worker = platform::start_clock_thread("the held worker", [&, go = latch.get_future()] {
        go.wait();
        Sleep(500);
        woke_at = platform::clock().now_ms();
    });
    std::uint64_t const start = clock->now_ms();
    auto threads = platform::clock_threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].name, "the held worker");
    EXPECT_FALSE(threads[0].parked);
    EXPECT_PRED2(mentions, failure_of([] { platform::testing::advance(1000, 100ms); }).first, "the held worker");
    EXPECT_EQ(clock->now_ms(), start);

    latch.set_value();
    platform::testing::advance(1000);
    EXPECT_EQ(woke_at.load(), start + 500);
    EXPECT_EQ(clock->now_ms(), start + 1000);
    platform::testing::join_within(worker, platform::testing::kGenerousBound, "the released worker");
    EXPECT_TRUE(platform::clock_threads().empty());
}

// Parked in a wait on a kernel object or in a send to the clock's thread, a registered thread
// holds no step; a wait's time-out is a deadline the step stops at.
TEST_F(CoreTest, ThreadsWaitingForObjectsOrSendsHoldNoStep)
{
    // Two platform threads as the objects waited for, each ending when the test says.
    std::promise<void> end_first, end_second;
    HANDLE first = platform::start_thread([go = end_first.get_future().share()] { go.wait(); return DWORD(0); }, nullptr);
    HANDLE second = platform::start_thread([go = end_second.get_future().share()] { go.wait(); return DWORD(0); }, nullptr);
    HWND window = make_top();
    ASSERT_NE(window, nullptr);
    logged_messages = { WM_USER };
    log.clear();
    std::atomic<DWORD> waited { WAIT_FAILED };
    std::atomic<std::uint64_t> timed_out_at { 0 };
    std::uint64_t const start = clock->now_ms();
    std::thread waiter = platform::start_clock_thread("the object waiter", [&] {
        // A deadline far beyond the clock this test moves: the signal ends the wait.
        waited = WaitForSingleObject(first, 60000);
        SendMessage(window, WM_USER, 0, 0);
        if (WaitForSingleObject(second, 700) == WAIT_TIMEOUT)
            timed_out_at = platform::clock().now_ms();
    });
    platform::testing::advance(100);
    EXPECT_EQ(waited.load(), WAIT_FAILED);
    end_first.set_value();
    EXPECT_EQ(platform::testing::wait_object_within(first, platform::testing::kGenerousBound, "the first thread"),
        WAIT_OBJECT_0);
    platform::testing::advance(1000);
    EXPECT_EQ(waited.load(), WAIT_OBJECT_0);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(timed_out_at.load(), start + 100 + 700);
    platform::testing::join_within(waiter, platform::testing::kGenerousBound, "the object waiter");
    end_second.set_value();
    EXPECT_EQ(platform::testing::wait_object_within(second, platform::testing::kGenerousBound, "the second thread"),
        WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
}
