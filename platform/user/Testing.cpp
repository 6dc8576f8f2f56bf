/*
 * Test driving for the window core on a manual clock. Pumping dispatches everything ready on the
 * calling thread. Moving time goes stop by stop to the earliest timer of this thread or deadline
 * of a registered clock thread. After each move it waits in real time until every registered
 * thread is parked and nothing they queued remains. A wait that runs out prints to stderr and
 * throws WaitFailed with each thread's state; a clock step without the manual clock throws
 * std::logic_error.
 */
#include "platform/user/Testing.h"

#include "platform/user/ClockThreads.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Modal.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform::testing {

ManualClock& use_manual_clock()
{
    auto clock = std::make_shared<ManualClock>();
    // The reference is taken before the pointer is moved into set_clock, since `clock` is empty
    // afterwards.
    ManualClock& result = *clock;
    set_clock(std::move(clock));
    return result;
}

int pump_until_idle(int limit)
{
    int count = 0;
    // A limit of 100000 throws on the 100001st dispatched message, so a returned count never
    // exceeds `limit`.
    while (user::pump_one()) {
        if (++count > limit)
            throw PumpLimitExceeded("pump_until_idle: still busy after " + std::to_string(limit) + " messages");
    }
    return count;
}

namespace {

using RealClock = std::chrono::steady_clock;

// How long a wait blocks between looks when nothing tells it of a change.
constexpr auto look_again = std::chrono::milliseconds(1);

// Printed as well as thrown: a test that cannot unwind cleanly past a thread it started still
// leaves the reason in its output.
[[noreturn]] void fail(std::string const& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    throw WaitFailed(text);
}

std::string bound_text(std::chrono::milliseconds bound)
{
    return std::to_string(bound.count()) + " ms of real time";
}

bool all_parked()
{
    auto const threads = clock_threads();
    return std::all_of(threads.begin(), threads.end(), [](auto const& t) { return t.parked; });
}

ManualClock& the_manual_clock(char const* caller)
{
    ManualClock* time = manual_clock();
    if (!time)
        throw std::logic_error(std::string(caller) + " needs the manual clock (use_manual_clock)");
    return *time;
}

// The next moment a step stops at: a timer of this thread or a registered thread's deadline.
std::optional<std::uint64_t> next_stop()
{
    auto due = user::MessageQueue::current().timers().next_due();
    auto sleeper = next_clock_deadline();
    if (due && sleeper)
        return std::min(*due, *sleeper);
    return due ? due : sleeper;
}

void move_to(ManualClock& time, std::uint64_t when, std::chrono::milliseconds bound)
{
    // A stop not after now leaves the clock as it is; the wait still pumps, which takes the due
    // timer and rearms it later.
    if (when > time.now_ms())
        time.advance(when - time.now_ms());
    wait_for_clock_threads(bound);
}

}

std::string describe_clock_threads()
{
    std::string out;
    for (auto const& t : clock_threads())
        out += "\n  thread \"" + t.name + "\": " + t.doing;
    return out.empty() ? "\n  no thread registered with the clock" : out;
}

void wait_for_clock_threads(std::chrono::milliseconds bound)
{
    auto const start = RealClock::now();
    for (;;) {
        pump_until_idle();
        // Parked, and nothing they sent or posted meanwhile is left for this thread.
        if (all_parked() && pump_until_idle() == 0)
            return;
        // The bound is measured from the start of the whole wait, not from each look.
        if (RealClock::now() - start > bound) {
            std::string const holders = describe_clock_threads();
            fail("the clock step waited " + bound_text(bound)
                + " for every thread registered with the clock to park or end:" + holders);
        }
        wait_for_clock_thread_change(look_again);
    }
}

void settle(LibrarySettle library, std::chrono::milliseconds bound)
{
    // A library that reports 0 fails at once, before any wait for the clock threads.
    if (library && !library()) {
        std::string const threads = describe_clock_threads();
        fail("settle: the library stand-in's thread did not settle within its bound:" + threads);
    }
    wait_for_clock_threads(bound);
}

void advance(std::uint64_t ms, std::chrono::milliseconds bound)
{
    ManualClock& time = the_manual_clock("advance");
    // The target is fixed at entry; stops later than it are left for the next step.
    std::uint64_t const target = time.now_ms() + ms;
    wait_for_clock_threads(bound);
    // The stop is looked up again after each move, since a taken timer rearms and a woken thread
    // may sleep until a new deadline. With now 0, `ms` 250 and a 100 ms timer, this stops at 100
    // and 200; the next stop, 300, is past the target, so the final move goes to 250.
    for (auto stop = next_stop(); stop && *stop <= target; stop = next_stop())
        move_to(time, *stop, bound);
    move_to(time, target, bound);
}

void advance_until(std::function<bool()> const& condition, std::string const& what, std::uint64_t max_clock_ms,
    std::chrono::milliseconds bound)
{
    ManualClock& time = the_manual_clock("advance_until");
    std::uint64_t const start = time.now_ms();
    std::uint64_t const last = start + max_clock_ms;
    wait_for_clock_threads(bound);
    while (!condition()) {
        if (time.now_ms() >= last) {
            std::string const threads = describe_clock_threads();
            fail("advance_until: " + what + ": not within " + std::to_string(max_clock_ms)
                + " ms of the clock:" + threads);
        }
        auto const stop = next_stop();
        // A move is clamped to `last`, so the clock never passes start plus `max_clock_ms`. With
        // 500 ms and no stops, one move reaches the end, the condition is tried once more, and
        // then the check above fails.
        move_to(time, stop && *stop <= last ? *stop : last, bound);
    }
}

void pump_until(std::function<bool()> const& condition, std::string const& what, std::chrono::milliseconds bound)
{
    auto const start = RealClock::now();
    for (;;) {
        pump_until_idle();
        if (condition())
            return;
        if (RealClock::now() - start > bound) {
            std::string const threads = describe_clock_threads();
            fail("pump_until: " + what + ": not within " + bound_text(bound) + threads);
        }
        wait_for_clock_thread_change(look_again);
    }
}

std::optional<unsigned> timer_period(HWND hwnd, UINT_PTR id)
{
    return user::MessageQueue::current().timers().period_of(hwnd, id);
}

void reset_windows()
{
    using namespace user;
    // Handles are copied first, because each DestroyWindow changes the list of top-level windows.
    std::vector<HWND> tops;
    for (Window* w : WindowTable::the().top_levels())
        tops.push_back(w->handle);
    for (HWND hwnd : tops)
        DestroyWindow(hwnd);
    MessageQueue::current().clear();
    input::reset();
    clear_modal_states();
    set_message_filter(nullptr);
    set_idle_handler(nullptr);
    set_desktop_size(1024, 768);
}

}
