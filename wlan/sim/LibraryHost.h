// What each outside-library stand-in runs on: the simulated world with its store and the live
// command log, the window and callback the program registered, and the library's own thread,
// which delivers every callback event, posted message and finished scan in the order the world
// produced them. Each stand-in holds one host for its role and is given only what the world
// addresses to its program.
// The thread sleeps until the world's next step is due, for ever when none is; whatever may
// bring a step nearer wakes it: a call that scheduled one sooner, a letter from wlansim that
// the live log grew, a manual clock that moved. It is registered with the clock and parked
// while it sleeps, so a test's clock step stops at the world's next step and waits for it. One lock guards the world; it is never held
// while the program is called back.
#pragma once

#include "platform/user/ClockThreads.h"
#include "platform/user/Types.h"
#include "wlan/api/Callback.h"
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/PublishedLink.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace wlan::sim {

class LibraryHost {
public:
    // The one instance; started on first use, stopped by VXWL_DeInitial.
    static LibraryHost& get();
    static void shut_down();
    // Which program's messages this library delivers; set before the first get().
    static void set_role(Audience role);
    // Called under the lock each time the world was brought up to date, from a call or from
    // the library's thread; a stand-in publishes what others should see of its world there.
    using Observer = void (*)(World& world, Store& store, std::uint64_t now);
    static void set_observer(Observer observer);

    ~LibraryHost();

    void set_window(HWND hwnd);
    void set_callback(rsCallBackFunc callback);

    // Runs `fn` on the world under the lock, after bringing the world up to the current time
    // and the live commands; whatever the world then has to tell goes to the library's thread.
    // A `fn` that takes the world as const only reads it; one that takes it as mutable counts
    // as a change, so what the library publishes of its world is made again after it.
    template<typename F>
    auto with_world(F&& fn)
    {
        constexpr bool reads_only = std::is_invocable_v<F&, World const&, std::uint64_t>;
        return run_locked(std::forward<F>(fn), !reads_only);
    }

    // For a call that only takes what the world queued for the program (the access point's
    // event log, ten entries a call): it needs the world as mutable, yet leaves what the
    // library publishes and what the world's next step depends on as they were, so it is no
    // change. A program draining a thousand joins' events no longer has every station's
    // line made again at each call.
    template<typename F>
    auto take_from_world(F&& fn)
    {
        return run_locked(std::forward<F>(fn), false);
    }

    // A number that has moved whenever the world may have changed since it was last read: an
    // answer computed from the world stays right while it stands. Only for the `fn` of
    // with_world, which runs under the lock.
    std::uint64_t change_count() const { return m_changes; }

private:
    template<typename F>
    auto run_locked(F&& fn, bool changes)
    {
        constexpr bool reads_only = std::is_invocable_v<F&, World const&, std::uint64_t>;
        std::unique_lock lock(m_mutex);
        sync_locked();
        struct Flush {
            LibraryHost& self;
            bool changed;
            ~Flush()
            {
                if (changed)
                    ++self.m_changes;
                self.record_program_changes_locked();
                self.collect_locked();
                self.wake_if_sooner_locked();
            }
        } flush { *this, changes };
        if constexpr (reads_only)
            return fn(std::as_const(*m_world), now());
        else
            return fn(*m_world, now());
    }

public:
    void add_scan_waiter(ScanFinishedFunc finished);
    sim::Store& store() { return *m_store; }
    static std::uint64_t now();
    // The folder this library was loaded from, without a trailing separator.
    static std::string library_folder();

    // Returns true once everything due at the current time has been delivered and the
    // library's thread sleeps again, or waits in a callback for something the platform sees
    // (the program's user-interface thread, a prompt's answer): that thread needs the test to
    // go on. Tests call it after moving the manual clock; it waits for the thread, never for
    // time to pass. False when the thread is still busy after `bound` of real time.
    bool settle(std::chrono::milliseconds bound = std::chrono::seconds(30));
    // How often the library's thread has woken; tests count them.
    std::uint64_t wakeups();
    // How often the live log was opened to look for new lines; tests count them.
    std::uint64_t live_reads();
    // How often the world was advanced and what it shows published again; tests count them.
    std::uint64_t world_syncs();

private:
    LibraryHost(Audience role, Observer observer);
    void sync_locked();
    // Whether the world must be advanced at `t`: it changed since it last was, a step is due,
    // or something it watches may have changed by itself.
    bool world_due_locked(std::uint64_t t) const;
    void collect_locked();
    // Hands what the program changed in the adapter's state to the live log, for every world.
    void record_program_changes_locked();
    // Lists the selected adapter with its current address among the system's adapters.
    void publish_locked(std::uint64_t now);
    void deliver_callback(rsCallBackFunc callback, sim::Outgoing const& o);
    void run();
    void sleep_locked(std::unique_lock<std::mutex>& lock);
    void poke();
    void on_live_letter();
    void wake_if_sooner_locked();
    void deliver(std::vector<sim::Outgoing> const& batch);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Audience m_role;
    Observer m_observer;
    std::unique_ptr<sim::Store> m_store;
    std::unique_ptr<sim::World> m_world;
    std::unique_ptr<sim::LiveLog> m_live;
    // The station's link as the diagnostics stand-ins read it from the store.
    sim::LinkPublisher m_link_publisher;
    std::string m_published;
    std::string m_published_name;
    HWND m_hwnd { nullptr };
    rsCallBackFunc m_callback { nullptr };
    std::vector<ScanFinishedFunc> m_scan_waiters;
    std::deque<sim::Outgoing> m_outbox;
    bool m_delivering { false };
    bool m_stop { false };
    bool m_poked { false };
    // When the sleeping thread means to wake: 0 while it is awake, the maximum when nothing is due.
    std::uint64_t m_sleeping_until { 0 };
    std::uint64_t m_wakeups { 0 };
    // Raised by whatever may have changed the world: a call that took it as mutable, lines
    // applied from the live log, an advance. What was published and advanced is made again
    // only when it moved since (or, for an advance, when time brought something about).
    std::uint64_t m_changes { 1 };
    std::uint64_t m_advanced_changes { 0 };
    std::uint64_t m_observed_changes { 0 };
    std::uint64_t m_advanced_at { 0 };
    std::uint64_t m_recheck_at { 0 };
    std::uint64_t m_world_syncs { 0 };
    bool m_link_unwritten { false };
    int m_clock_listener { 0 };
    int m_live_letters { 0 };
    // The library's thread, registered with the clock before it starts.
    platform::ClockThreadTicket m_ticket;
    std::thread m_thread;
};

}
