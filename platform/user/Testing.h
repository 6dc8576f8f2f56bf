// Helpers for tests of anything built on the window core: a manual clock, a pump that stops
// when there is nothing left to do, time that moves timer by timer, and waits for other
// threads that end in real time with a failure naming what was waited for. A clock step waits
// until every thread registered with the clock (ClockThreads.h) is parked or done, so a thread
// that was slow to get there still sees each moment it sleeps until.
#pragma once

#include "platform/user/Clock.h"
#include "platform/user/Types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::testing {

// Thrown when a pump keeps finding work past its limit: a window that never validates its
// update region, or a timer loop that never settles.
class PumpLimitExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when a wait for another thread reaches its real-time bound; the text names what was
// waited for and what each thread registered with the clock was doing.
class WaitFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long a wait for another thread may take in real time: generous, since a loaded machine
// is slow, not stuck.
inline constexpr std::chrono::milliseconds wait_bound { 30'000 };

// Installs a fresh manual clock, driven by the calling thread.
ManualClock& use_manual_clock();
// Dispatches everything that is ready (sent and posted messages, paints, due timers) without
// waiting. Returns how many messages it dispatched.
int pump_until_idle(int limit = 100000);
// Moves the manual clock forward by `ms`, stopping at each timer due and each deadline a
// registered thread sleeps until, so that each fires in order. Before each move it pumps until
// idle and waits (at most `bound`, pumping) until every registered thread is parked or done.
void advance(std::uint64_t ms, std::chrono::milliseconds bound = wait_bound);
// Moves the clock as advance does, one stop at a time, until `condition` holds; fails when it
// still does not after `max_clock_ms` of the clock. `what` names the outcome in the failure.
void advance_until(std::function<bool()> const& condition, std::string const& what, std::uint64_t max_clock_ms,
    std::chrono::milliseconds bound = wait_bound);
// Pumps the loop without moving the clock until `condition` holds, letting other threads run;
// fails after `bound` of real time.
void pump_until(std::function<bool()> const& condition, std::string const& what,
    std::chrono::milliseconds bound = wait_bound);
// Pumps until every registered thread is parked or done; fails after `bound` naming the
// threads that still run.
void wait_for_clock_threads(std::chrono::milliseconds bound = wait_bound);
// One line per registered thread: its name and what it is doing.
std::string describe_clock_threads();
// A library stand-in's own settle call (its VXSIM_Settle export): 1 once its thread has done
// what is due now, 0 when it is still busy after a generous bound.
using LibrarySettle = int (*)();
// What the end-to-end harnesses of both programs do after each step: the library stand-in
// settles (when one is given), every registered thread parks, and the loop is pumped; fails
// naming the thread that stays busy.
void settle(LibrarySettle library = nullptr, std::chrono::milliseconds bound = wait_bound);
// The period of the calling thread's timer (hwnd, id) while it is armed, else none: tests of
// what a handler arms or kills.
std::optional<unsigned> timer_period(HWND hwnd, UINT_PTR id);
// Destroys every window and forgets queued messages, timers and hooks: a clean slate
// between tests of one process.
void reset_windows();

}
