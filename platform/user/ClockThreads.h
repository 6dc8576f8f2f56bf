// Threads that live by the platform clock (a worker pool, a library's own thread) register
// here, so that a test moving the manual clock can wait until each of them has nothing left to
// do at the current time before it moves the clock on. A registered thread is either running or
// parked: blocked in a wait the platform can see (a clock sleep, an idle queue, a kernel-object
// wait, a cross-thread send, a prompt's answer). Only a running thread holds a clock step.
// A thread counts as registered from the moment its ticket is made, before it starts, so a
// step taken between starting a thread and its first line waits for it; it is done when its
// scope ends or its last ticket goes. The registry's lock is a leaf: nothing is called under it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

struct ClockThreadEntry;
using ClockThreadTicket = std::shared_ptr<ClockThreadEntry>;

// Registers a thread about to start; it counts as running until it parks or is done.
ClockThreadTicket enrol_clock_thread(std::string name);

// Binds the calling thread to its ticket for the scope's life; at the end the thread is done.
class ClockThreadScope {
public:
    explicit ClockThreadScope(ClockThreadTicket ticket);
    ~ClockThreadScope();
    ClockThreadScope(ClockThreadScope const&) = delete;
    ClockThreadScope& operator=(ClockThreadScope const&) = delete;

private:
    ClockThreadTicket m_ticket;
};

// Starts `body` on a thread registered under `name` before the thread exists.
template<typename F>
std::thread start_clock_thread(std::string name, F&& body)
{
    return std::thread([ticket = enrol_clock_thread(std::move(name)), body = std::forward<F>(body)]() mutable {
        ClockThreadScope scope(std::move(ticket));
        body();
    });
}

// A wait of the calling thread, on `on` (any address both sides know: the condition's owner).
// The thread is parked from park() until it is woken through wake_parked(on) or the scope ends;
// a wait that finds nothing to do calls park() again before it blocks again. With a clock
// deadline the thread also stops counting as parked once the clock reaches it. Park and wake
// under the lock that guards the waited-for state, so that a wake-up is never lost nor a stale
// one taken for new. Does nothing on a thread that is not registered. Scopes nest.
class ParkedScope {
public:
    ParkedScope(void const* on, char const* what, std::optional<std::uint64_t> clock_deadline = std::nullopt);
    ~ParkedScope();
    ParkedScope(ParkedScope const&) = delete;
    ParkedScope& operator=(ParkedScope const&) = delete;

    void park();

private:
    ClockThreadEntry* m_entry;
    void const* m_on;
    char const* m_what;
    std::optional<std::uint64_t> m_deadline;
};

// Threads parked on `on` count as running until they park again.
void wake_parked(void const* on);

// Whether the calling thread is registered: a registered thread's timed waits end when the
// thread moving the clock reaches their deadline, never by real time.
bool on_clock_thread();

// For tests and the harnesses that move the clock.
struct ClockThreadState {
    std::string name;
    bool parked {};
    // What it waits in, or what it last waited in while it runs.
    std::string doing;
};
std::vector<ClockThreadState> clock_threads();
// The earliest clock deadline, later than now, of a thread parked in a timed wait: where a
// test's clock step stops so that the thread sees its own time.
std::optional<std::uint64_t> next_clock_deadline();
// Whether the thread of `ticket` is parked now (false once it is done).
bool clock_thread_parked(ClockThreadTicket const& ticket);
// Blocks until some registered thread changes state, or at most `at_most` of real time.
void wait_for_clock_thread_change(std::chrono::milliseconds at_most);

}
