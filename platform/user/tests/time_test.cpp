/*
 * Checks the core's time functions against known values and the fixture's manual clock: SYSTEMTIME
 * and FILETIME conversions both ways, local and UTC time and tick counts that move only when the
 * clock advances, a sleep on another thread that ends exactly at its deadline, and waitable thread
 * handles with their exit codes.
 */
#include "CoreFixture.h"
#include "platform/user/BoundedWaits.h"

#include <atomic>
#include <thread>

TEST_F(CoreTest, FileTimeConversions)
{
    struct Case {
        char const* name;
        SYSTEMTIME time;
        ULONGLONG filetime;
    };
    // FILETIME counts 100 ns since 1601-01-01 UTC.
    Case const cases[] = {
        { "start of the Unix epoch", { 1970, 1, 4, 1, 0, 0, 0, 0 }, 116444736000000000ULL },
        { "start of FILETIME", { 1601, 1, 1, 1, 0, 0, 0, 0 }, 0 },
        { "leap day with milliseconds", { 2024, 2, 4, 29, 13, 14, 15, 16 }, 133536860550160000ULL },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
        // Joins the two 32-bit halves into one 64-bit count for comparison.
        EXPECT_EQ((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.filetime);
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
    // April has 30 days, so day 31 must be rejected.
    SYSTEMTIME april31 { 2024, 4, 0, 31, 0, 0, 0, 0 };
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&april31, &ft));
}

TEST_F(CoreTest, TimeOfDayAndTicksFollowTheManualClock)
{
    clock->set_local_offset_minutes(120);
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // An offset of 120 minutes puts local time two hours ahead of UTC; comparing mod 24 lets a
    // wrap past midnight pass.
    EXPECT_EQ((local.wHour + 24 - utc.wHour) % 24, 2);
    DWORD ticks = GetTickCount();
    clock->advance(61'000);
    EXPECT_EQ(GetTickCount() - ticks, 61'000u);
    SYSTEMTIME later;
    GetSystemTime(&later);
    // 61,000 ms is one minute and one second, so the minute moves by one, mod 60.
    EXPECT_EQ((later.wMinute + 60 - utc.wMinute) % 60, 1);
}

TEST_F(CoreTest, SleepOnAnotherThreadReturnsWhenTheClockPassesItsDeadline)
{
    std::atomic<bool> woke { false };
    // The deadline is fixed before the thread starts, so the clock moving first cannot
    // stretch it.
    std::uint64_t deadline = clock->now_ms() + 5000;
    std::thread sleeper([&] {
        platform::clock().sleep_until(deadline);
        woke = true;
    });
    // One millisecond before the deadline the sleeper must still wait; the last millisecond
    // releases it.
    clock->advance(4999);
    EXPECT_FALSE(woke.load());
    clock->advance(1);
    platform::testing::join_within(sleeper, "a sleep past its deadline");
    EXPECT_TRUE(woke.load());
}

TEST_F(CoreTest, ThreadHandlesAreWaitable)
{
    DWORD input = 41;
    DWORD id = 0;
    // A captureless lambda converts to the thread start routine; it returns 41 + 1, read back as
    // the exit code.
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD { return *static_cast<DWORD*>(p) + 1; }, &input, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(platform::testing::wait_object_within(thread, platform::testing::kGenerousBound, "a thread returning at once"), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    // After the first close the handle is invalid, so a second close and a wait both fail.
    EXPECT_FALSE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
}
