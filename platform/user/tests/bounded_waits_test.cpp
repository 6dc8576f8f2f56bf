// The bounded waits fail instead of hanging: a thread or a kernel object that never ends ends the
// run within the bound with a message naming the wait; a child that never ends is reported
// (and, asked to, killed); what ends in time is waited for as usual. The short bounds below only
// ever run out on what never ends, so a slow machine does not change the outcome.
#include "platform/user/BoundedWaits.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::testing::kGenerousBound;

class BoundedWaits : public ::testing::Test {
protected:
    // The death tests start threads; the child runs the test anew instead of forking this one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A child that waits for ever (until killed).
pid_t endless_child()
{
    pid_t const pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return pid;
}

using BoundedWaitsDeathTest = BoundedWaits;

TEST_F(BoundedWaitsDeathTest, AThreadThatNeverEndsEndsTheRunNamingTheWait)
{
    EXPECT_EXIT(
        {
            std::promise<void> never;
            std::thread blocked([&] { never.get_future().wait(); });
            platform::testing::join_within(blocked, 100ms, "a thread waiting for a promise");
        },
        ::testing::ExitedWithCode(1), "a thread waiting for a promise did not end within 100 ms");
}

TEST_F(BoundedWaitsDeathTest, AThreadHandleNeverSignalledEndsTheRunNamingTheWait)
{
    EXPECT_EXIT(
        {
            static std::promise<void> never;
            HANDLE blocked = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
                never.get_future().wait();
                return 0;
            }, nullptr, 0, nullptr);
            platform::testing::wait_object_within(blocked, 100ms, "a thread handle nobody signals");
        },
        ::testing::ExitedWithCode(1), "a thread handle nobody signals did not end within 100 ms");
}

TEST_F(BoundedWaits, WhatEndsInTimeIsWaitedFor)
{
    std::atomic<bool> ran { false };
    std::thread quick([&] { ran = true; });
    platform::testing::join_within(quick, kGenerousBound, "a thread that returns at once");
    EXPECT_TRUE(ran.load());

    HANDLE returning = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 5; }, nullptr, 0, nullptr);
    ASSERT_NE(returning, nullptr);
    EXPECT_EQ(platform::testing::wait_object_within(returning, kGenerousBound, "a thread that returns at once"), WAIT_OBJECT_0);
    CloseHandle(returning);

    pid_t const child = ::fork();
    if (child == 0)
        ::_exit(7);
    auto const status = platform::testing::wait_for_child(child, kGenerousBound);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 7);
}

TEST_F(BoundedWaits, AChildThatNeverEndsIsReportedNotWaitedForEver)
{
    pid_t const child = endless_child();
    ASSERT_GT(child, 0);
    EXPECT_FALSE(platform::testing::wait_for_child(child, 50ms)) << "a child that waits for ever";
    EXPECT_FALSE(platform::testing::process_ends_within(child, 50ms));
    // Asked to give up, the wait kills the child and reaps it.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::testing::child_status_within(child, 50ms, "a paused child"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("a paused child did not end within 50 ms"), std::string::npos);
    EXPECT_EQ(::kill(child, 0), -1) << "the child was left behind";
}

TEST_F(BoundedWaits, AnEndedChildIsSeenWithoutBeingReaped)
{
    pid_t const child = ::fork();
    if (child == 0)
        ::_exit(3);
    ASSERT_TRUE(platform::testing::process_ends_within(child, kGenerousBound));
    // Still there to be reaped, with its status.
    auto const status = platform::testing::wait_for_child(child, kGenerousBound);
    ASSERT_TRUE(status);
    EXPECT_EQ(WEXITSTATUS(*status), 3);
}

TEST_F(BoundedWaits, APollGivesUpAtItsBound)
{
    int asked = 0;
    EXPECT_FALSE(platform::testing::poll_within([&] { return ++asked < 0; }, 30ms, 5ms));
    EXPECT_GE(asked, 2) << "asked at the start and once more at the bound";
    EXPECT_TRUE(platform::testing::poll_within([&] { return ++asked > 3; }, kGenerousBound, 1ms));
}

}
