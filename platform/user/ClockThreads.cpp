/*
 * Tracks which clock threads are blocked waiting and which are still running, so a test can tell
 * them apart. A thread is enrolled for a shared ticket, and ClockThreadScope marks it started and
 * then done, binding the ticket to the thread in between. Inside that scope, ParkedScope marks the
 * thread parked on an object, with an optional clock deadline. All state sits in one registry
 * under one mutex, and every change notifies the condition variable that
 * wait_for_clock_thread_change waits on.
 */
#include "platform/user/ClockThreads.h"

#include "platform/user/Clock.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace platform {

struct ClockThreadEntry {
    std::string name;
    bool started {};
    bool done {};
    bool parked {};
    // The object a parked thread waits on; wake_parked matches it by address only.
    void const* on {};
    std::string what;
    std::optional<std::uint64_t> deadline;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::weak_ptr<ClockThreadEntry>> entries;
};

// Never destroyed: pool workers and library threads end among the process's static objects.
Registry& registry()
{
    static Registry* const state = new Registry;
    return *state;
}

// The calling thread's entry while a ClockThreadScope is alive; it stays null on threads never
// enrolled, which makes ParkedScope do nothing there.
thread_local ClockThreadEntry* t_entry = nullptr;

// Under the registry's lock.
bool parked_now(ClockThreadEntry const& e)
{
    // A thread parked until a deadline counts as running once the clock reaches it, even before it
    // clears its own flag: with deadline 1200 and the clock at 1200, it is not parked.
    return e.parked && (!e.deadline || clock().now_ms() < *e.deadline);
}

std::string doing_of(ClockThreadEntry const& e)
{
    if (!e.started)
        return "not started yet";
    if (parked_now(e))
        return e.deadline ? e.what + " until " + std::to_string(*e.deadline) + " ms of the clock" : e.what;
    if (e.what.empty())
        return "running";
    return "running (last waited: " + e.what + ")";
}

// Every registry change goes through here, so that waiters in wait_for_clock_thread_change see it.
template<typename F>
void change(F&& fn)
{
    auto& r = registry();
    {
        std::lock_guard lock(r.mutex);
        fn();
    }
    r.changed.notify_all();
}

}

ClockThreadTicket enrol_clock_thread(std::string name)
{
    auto entry = std::make_shared<ClockThreadEntry>();
    entry->name = std::move(name);
    change([&] {
        auto& all = registry().entries;
        // Drops entries whose tickets are all released, so the list does not grow with ended
        // threads.
        std::erase_if(all, [](auto const& w) { return w.expired(); });
        all.push_back(entry);
    });
    return entry;
}

ClockThreadScope::ClockThreadScope(ClockThreadTicket ticket)
    : m_ticket(std::move(ticket))
{
    change([&] { m_ticket->started = true; });
    t_entry = m_ticket.get();
}

ClockThreadScope::~ClockThreadScope()
{
    t_entry = nullptr;
    change([&] {
        m_ticket->done = true;
        m_ticket->parked = false;
    });
}

// Takes the current thread's entry at construction, so a ParkedScope describes the thread that
// makes it.
ParkedScope::ParkedScope(void const* on, char const* what, std::optional<std::uint64_t> clock_deadline)
    : m_entry(t_entry)
    , m_on(on)
    , m_what(what)
    , m_deadline(clock_deadline)
{
}

void ParkedScope::park()
{
    if (!m_entry)
        return;
    change([&] {
        m_entry->parked = true;
        m_entry->on = m_on;
        m_entry->what = m_what;
        m_entry->deadline = m_deadline;
    });
}

// The thread runs on: an outer wait it came from parks again by itself when it blocks again.
ParkedScope::~ParkedScope()
{
    if (!m_entry)
        return;
    change([&] { m_entry->parked = false; });
}

void wake_parked(void const* on)
{
    change([&] {
        for (auto const& w : registry().entries) {
            // Only clears the flag; what stays, and doing_of then reports it as the last wait.
            if (auto e = w.lock(); e && e->parked && e->on == on)
                e->parked = false;
        }
    });
}

std::vector<ClockThreadState> clock_threads()
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<ClockThreadState> out;
    for (auto const& w : r.entries) {
        auto e = w.lock();
        if (e && !e->done)
            out.push_back({ e->name, e->started && parked_now(*e), doing_of(*e) });
    }
    return out;
}

std::optional<std::uint64_t> next_clock_deadline()
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::uint64_t const now = clock().now_ms();
    std::optional<std::uint64_t> next;
    for (auto const& w : r.entries) {
        auto e = w.lock();
        // Deadlines at or before now are skipped: with now at 1000 and parked deadlines 1000, 1500
        // and 1200, the result is 1200.
        if (e && !e->done && e->parked && e->deadline && *e->deadline > now && (!next || *e->deadline < *next))
            next = e->deadline;
    }
    return next;
}

bool on_clock_thread()
{
    return t_entry != nullptr;
}

bool clock_thread_parked(ClockThreadTicket const& ticket)
{
    if (!ticket)
        return false;
    std::lock_guard lock(registry().mutex);
    return !ticket->done && ticket->started && parked_now(*ticket);
}

void wait_for_clock_thread_change(std::chrono::milliseconds at_most)
{
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    // Returns on a change, a time-out or a spurious wake alike, so callers must read the state
    // again.
    r.changed.wait_for(lock, at_most);
}

}
