#include "CoreFixture.h"

#include "platform/user/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/TimerTable.h"

#include <algorithm>
#include <map>
#include <memory>

using platform::testing::advance;
using platform::testing::pump_until_idle;

namespace {

struct TimerStep {
    char const* name;
    // What the test does before moving time: arm (period > 0), re-arm, or kill.
    enum class Action { Arm, Kill, None } action;
    UINT period;
    std::uint64_t advance_ms;
    int expected_ticks;
};

}

// One timer walked through arming, re-arming and killing; each row moves time and counts the
// WM_TIMER messages that arrived meanwhile.
TEST_F(CoreTest, TimerTable)
{
    HWND hwnd = make_top();
    watch({ WM_TIMER });
    constexpr TimerStep steps[] = {
        { "armed at 100 ms: nothing before the first period", TimerStep::Action::Arm, 100, 99, 0 },
        { "first tick at 100 ms", TimerStep::Action::None, 0, 1, 1 },
        { "periodic: three more periods", TimerStep::Action::None, 0, 300, 3 },
        { "re-arming restarts with the new period", TimerStep::Action::Arm, 250, 249, 0 },
        { "new period reached", TimerStep::Action::None, 0, 1, 1 },
        { "killed: no more ticks", TimerStep::Action::Kill, 0, 1000, 0 },
        { "killing again is harmless", TimerStep::Action::Kill, 0, 10, 0 },
        { "a zero period is the smallest period", TimerStep::Action::Arm, 0, USER_TIMER_MINIMUM * 3, 3 },
    };
    for (auto const& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.action == TimerStep::Action::Arm) {
            EXPECT_EQ(SetTimer(hwnd, 42, step.period, nullptr), 42u);
        }
        if (step.action == TimerStep::Action::Kill)
            KillTimer(hwnd, 42);
        if (step.action != TimerStep::Action::None) {
            EXPECT_EQ(platform::testing::timer_period(hwnd, 42),
                step.action == TimerStep::Action::Arm ? std::optional<unsigned>(std::max(step.period, USER_TIMER_MINIMUM)) : std::nullopt);
        }
        log.clear();
        advance(step.advance_ms);
        EXPECT_EQ(count_of(hwnd, WM_TIMER), step.expected_ticks);
        for (auto const& r : log)
            EXPECT_EQ(r.wparam, 42u);
    }
    EXPECT_FALSE(KillTimer(hwnd, 99));
}

TEST_F(CoreTest, TicksDoNotPileUpAfterALongHandler)
{
    HWND hwnd = make_top();
    watch({ WM_TIMER });
    SetTimer(hwnd, 1, 100, nullptr);
    // Time jumps far past many periods while the loop was busy: one tick, not ten.
    clock->advance(1000);
    pump_until_idle();
    EXPECT_EQ(count_of(hwnd, WM_TIMER), 1);
    advance(99);
    EXPECT_EQ(count_of(hwnd, WM_TIMER), 1);
    advance(1);
    EXPECT_EQ(count_of(hwnd, WM_TIMER), 2);
}

namespace {

// Real time as far as the timers can tell (not the manual clock), but standing still.
class StillSystemClock final : public platform::Clock {
public:
    std::uint64_t now_ms() const override { return 5'000; }
    std::int64_t unix_time_us() const override { return 0; }
    int local_offset_minutes() const override { return 0; }
    void sleep_until(std::uint64_t) override { }
    bool is_manual() const override { return false; }
};

}

// Timers that fall due close together on real time share one wake-up at the last of them;
// one further off keeps its own; the manual clock wakes at the earliest every time.
TEST_F(CoreTest, TimersDueTogetherShareOneWakeUp)
{
    platform::set_clock(std::make_shared<StillSystemClock>());
    platform::user::TimerTable table;
    HWND const a = reinterpret_cast<HWND>(0x10);
    table.set(a, 1, 55, nullptr);
    table.set(a, 2, 58, nullptr);
    table.set(a, 3, 71, nullptr);
    table.set(a, 4, 72, nullptr);
    EXPECT_EQ(table.wake_time(), 5'071u) << "55, 58 and 71 ms are within one 16 ms tick of the first";
    table.kill(a, 3);
    EXPECT_EQ(table.wake_time(), 5'058u) << "72 ms is past the first's tick";
    table.kill(a, 1);
    table.kill(a, 2);
    EXPECT_EQ(table.wake_time(), 5'072u);
    table.kill(a, 4);
    EXPECT_EQ(table.wake_time(), std::nullopt);

    clock = &platform::testing::use_manual_clock();
    std::uint64_t const now = clock->now_ms();
    table.set(a, 1, 55, nullptr);
    table.set(a, 2, 58, nullptr);
    EXPECT_EQ(table.wake_time(), now + 55);
}

namespace {

// Real time as far as the timers can tell, moved by the test: by the loop's waits and by the
// time each handler takes.
class SteppedSystemClock final : public platform::Clock {
public:
    std::uint64_t now_ms() const override { return now; }
    std::int64_t unix_time_us() const override { return 0; }
    int local_offset_minutes() const override { return 0; }
    void sleep_until(std::uint64_t deadline) override { now = std::max(now, deadline); }
    bool is_manual() const override { return false; }
    std::uint64_t now { 10'000 };
};

}

// Four animations armed one after another in one handler, each tick costing a millisecond:
// every wake-up of the loop serves all four, so the thread wakes once per period, not four
// times.
TEST_F(CoreTest, FourTimersArmedTogetherWakeTheThreadOncePerPeriod)
{
    auto stepped = std::make_shared<SteppedSystemClock>();
    platform::set_clock(stepped);
    HWND hwnd = make_top();
    int ticks = 0;
    handler = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) {
            for (UINT_PTR id = 1; id <= 4; ++id) {
                SetTimer(h, id, 55, nullptr);
                stepped->now += 1;
            }
            return 0;
        }
        if (message == WM_TIMER) {
            ++ticks;
            stepped->now += 1;
            return 0;
        }
        return std::nullopt;
    };
    SendMessage(hwnd, WM_APP, 0, 0);
    auto& timers = platform::user::MessageQueue::current().timers();
    std::uint64_t const start = stepped->now;
    int const periods = 40;
    for (int wake = 0; wake < periods; ++wake) {
        SCOPED_TRACE(wake);
        auto due = timers.wake_time();
        ASSERT_TRUE(due.has_value());
        ASSERT_GT(*due, stepped->now) << "nothing was left due when the loop went to sleep";
        stepped->now = *due;
        ticks = 0;
        pump_until_idle();
        EXPECT_EQ(ticks, 4) << "one wake-up serves every timer due with it";
    }
    std::uint64_t const elapsed = stepped->now - start;
    EXPECT_GE(elapsed, periods * 55u);
    EXPECT_LE(elapsed, periods * (55u + platform::user::TimerTable::kCoalesceMs));
    handler = nullptr;
    DestroyWindow(hwnd);
    clock = &platform::testing::use_manual_clock();
}

// Timers of whole seconds armed at different moments, each tick taking a millisecond: from
// the first second on, one wake-up a second serves all of them (the thread woke two to four
// times a second for them before); none runs before its period, none more than a second
// late, and each keeps its period.
TEST_F(CoreTest, WholeSecondTimersShareTheSecondsWakeUp)
{
    auto stepped = std::make_shared<SteppedSystemClock>();
    platform::set_clock(stepped);
    HWND hwnd = make_top();
    struct Armed {
        UINT period;
        std::uint64_t armed_at;
        std::vector<std::uint64_t> ticks;
    };
    std::vector<Armed> timers { { 1000, 10'000, {} }, { 1000, 10'300, {} }, { 2000, 10'650, {} }, { 3000, 10'999, {} } };
    handler = [&](HWND, UINT message, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
        timers[id - 1].ticks.push_back(stepped->now);
        stepped->now += 1;
        return 0;
    };
    for (std::size_t i = 0; i < timers.size(); ++i) {
        stepped->now = timers[i].armed_at;
        SetTimer(hwnd, i + 1, timers[i].period, nullptr);
    }
    auto& table = platform::user::MessageQueue::current().timers();
    std::vector<std::uint64_t> wakes;
    while (stepped->now < 30'000) {
        auto due = table.wake_time();
        ASSERT_TRUE(due.has_value());
        ASSERT_GT(*due, stepped->now) << "nothing was left due when the loop went to sleep";
        stepped->now = *due;
        wakes.push_back(*due);
        pump_until_idle();
    }
    EXPECT_EQ(wakes.size(), 20u) << "one wake-up a second, 11 s to 30 s";
    for (std::uint64_t wake : wakes)
        EXPECT_EQ(wake % 1000, 0u) << wake;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        Armed const& t = timers[i];
        SCOPED_TRACE(i + 1);
        ASSERT_FALSE(t.ticks.empty());
        EXPECT_GE(t.ticks.front(), t.armed_at + t.period) << "never before its period";
        EXPECT_LT(t.ticks.front(), t.armed_at + t.period + 1000) << "at most a second late";
        for (std::size_t k = 1; k < t.ticks.size(); ++k) {
            std::uint64_t const interval = t.ticks[k] - t.ticks[k - 1];
            EXPECT_LE(interval, t.period + platform::user::TimerTable::kCoalesceMs) << "tick " << k;
            EXPECT_GE(interval + platform::user::TimerTable::kCoalesceMs, t.period) << "tick " << k;
        }
        EXPECT_EQ(t.ticks.size(), 1 + (30'000 - t.ticks.front() / 1000 * 1000) / t.period);
    }
    handler = nullptr;
    DestroyWindow(hwnd);
    clock = &platform::testing::use_manual_clock();
}

// While a window animates every 55 ms, whole-second timers wait for its wake-ups instead of
// waking the thread on their own: every wake-up serves the animation, and the second timers
// keep their periods within their slack.
TEST_F(CoreTest, WholeSecondTimersRideAShorterTimersWakeUps)
{
    auto stepped = std::make_shared<SteppedSystemClock>();
    platform::set_clock(stepped);
    HWND hwnd = make_top();
    std::map<WPARAM, std::vector<std::uint64_t>> ticks;
    handler = [&](HWND, UINT message, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
        ticks[id].push_back(stepped->now);
        stepped->now += 1;
        return 0;
    };
    stepped->now = 10'300;
    SetTimer(hwnd, 2, 1000, nullptr);
    stepped->now = 10'650;
    SetTimer(hwnd, 3, 2000, nullptr);
    SetTimer(hwnd, 1, 55, nullptr);
    auto& table = platform::user::MessageQueue::current().timers();
    int wakes = 0;
    while (stepped->now < 30'000) {
        auto due = table.wake_time();
        ASSERT_TRUE(due.has_value());
        ASSERT_GT(*due, stepped->now);
        stepped->now = *due;
        ++wakes;
        std::size_t const animated = ticks[1].size();
        pump_until_idle();
        EXPECT_EQ(ticks[1].size(), animated + 1) << "a wake-up at " << *due << " without the animation";
    }
    using platform::user::TimerTable;
    for (WPARAM id : { 2, 3 }) {
        SCOPED_TRACE(id);
        UINT const period = id == 2 ? 1000 : 2000;
        ASSERT_GT(ticks[id].size(), 5u);
        for (std::size_t k = 1; k < ticks[id].size(); ++k) {
            std::uint64_t const interval = ticks[id][k] - ticks[id][k - 1];
            EXPECT_LE(interval, period + TimerTable::kSecondSlackMs + TimerTable::kCoalesceMs) << "tick " << k;
            EXPECT_GE(interval + TimerTable::kSecondSlackMs + TimerTable::kCoalesceMs, period) << "tick " << k;
        }
    }
    handler = nullptr;
    DestroyWindow(hwnd);
    clock = &platform::testing::use_manual_clock();
}

TEST_F(CoreTest, TimersFireInDueOrderAndAfterPostedMessages)
{
    HWND hwnd = make_top();
    watch({ WM_TIMER, WM_APP });
    SetTimer(hwnd, 2, 300, nullptr);
    SetTimer(hwnd, 1, 200, nullptr);
    clock->advance(300);
    PostMessage(hwnd, WM_APP, 0, 0);
    pump_until_idle();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].message, WM_APP);
    EXPECT_EQ(log[1].wparam, 1u);
    EXPECT_EQ(log[2].wparam, 2u);
}

TEST_F(CoreTest, TimersOfDestroyedWindowsStop)
{
    HWND hwnd = make_top();
    HWND child = make_child(hwnd, 3);
    SetTimer(child, 7, 50, nullptr);
    DestroyWindow(hwnd);
    log.clear();
    advance(500);
    EXPECT_EQ(count_of(child, WM_TIMER), 0);
}

TEST_F(CoreTest, TimerProceduresAreCalledByDispatch)
{
    static int calls = 0;
    calls = 0;
    HWND hwnd = make_top();
    SetTimer(hwnd, 3, 100, [](HWND, UINT message, UINT_PTR id, DWORD) {
        EXPECT_EQ(message, WM_TIMER);
        EXPECT_EQ(id, 3u);
        ++calls;
    });
    watch({ WM_TIMER });
    advance(250);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(count_of(hwnd, WM_TIMER), 0);
}

TEST_F(CoreTest, SleepOnTheDrivingThreadMovesTheManualClock)
{
    DWORD before = GetTickCount();
    Sleep(1500);
    EXPECT_EQ(GetTickCount() - before, 1500u);
}
