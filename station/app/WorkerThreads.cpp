#include "station/app/WorkerThreads.h"

#include "platform/user/Clock.h"
#include "platform/user/ClockThreads.h"
#include "station/profiles/PeapSettingDlg.h"

#include <chrono>

namespace station::app {

WorkerThreads& WorkerThreads::the()
{
    static WorkerThreads workers;
    return workers;
}

WorkerThreads::WorkerThreads()
{
    m_clock_listener = platform::add_clock_listener([this] {
        std::lock_guard lock(m_mutex);
        m_wake.notify_all();
    });
}

// At exit the workers are ended and joined (a thread left running would end the process);
// prompt waits were ended by the hidden dialog's tear-down, whose objects may be gone by now.
WorkerThreads::~WorkerThreads()
{
    platform::remove_clock_listener(m_clock_listener);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        wake_all_locked();
    }
    for (auto& w : m_workers)
        w.join();
}

// Under the lock, so that a parked thread is marked running before it can look again.
void WorkerThreads::wake_all_locked()
{
    for (std::condition_variable* c : { &m_wake, &m_work, &m_idled }) {
        platform::wake_parked(c);
        c->notify_all();
    }
}

std::shared_future<UINT> WorkerThreads::start(Procedure procedure)
{
    std::packaged_task<UINT()> task([procedure] { return procedure(nullptr); });
    std::shared_future<UINT> result = task.get_future().share();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return {};
        m_waiting.push_back(std::move(task));
        // Every procedure waiting has an idle worker of its own, or a new worker takes it.
        if (m_waiting.size() > m_idle)
            m_workers.push_back(platform::start_clock_thread("station worker " + std::to_string(m_workers.size() + 1),
                [this] { serve(); }));
        // Every idle worker counts as running until it has looked: one of them takes it.
        platform::wake_parked(&m_work);
        m_work.notify_all();
    }
    return result;
}

// A worker's life: take the oldest waiting procedure, run it without the lock, wait idle for
// the next; while stopping, finish what is waiting, then end.
void WorkerThreads::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_idled.notify_all();
        {
            platform::ParkedScope parked(&m_work, "idle, waiting for a procedure");
            m_work.wait(lock, [&] {
                if (!m_waiting.empty() || m_stopping)
                    return true;
                parked.park();
                return false;
            });
        }
        --m_idle;
        if (m_waiting.empty())
            return;
        std::packaged_task<UINT()> task = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        task();
        lock.lock();
        // A caller waiting for this result looks again (the loop's next turn tells it).
        platform::wake_parked(&m_idled);
    }
}

std::size_t WorkerThreads::worker_count() const
{
    std::lock_guard lock(m_mutex);
    return m_workers.size();
}

bool WorkerThreads::wait_until_idle(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_mutex);
    return m_idled.wait_for(lock, bound, [this] { return m_waiting.empty() && m_idle == m_workers.size(); });
}

bool WorkerThreads::sleep(DWORD ms)
{
    platform::Clock& clock = platform::clock();
    std::uint64_t const deadline = clock.now_ms() + ms;
    std::unique_lock lock(m_mutex);
    platform::ParkedScope parked(&m_wake, "a worker's sleep", deadline);
    while (!m_stopping && clock.now_ms() < deadline) {
        parked.park();
        // A manual clock wakes the sleepers through the listener each time it moves.
        if (clock.is_manual())
            m_wake.wait(lock);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(deadline - clock.now_ms()));
    }
    return !m_stopping;
}

UINT WorkerThreads::result(std::shared_future<UINT> const& started)
{
    std::unique_lock lock(m_mutex);
    platform::ParkedScope parked(&m_idled, "waiting for a worker's procedure to end");
    // The worker that ends it wakes this thread's mark under the lock; its future is ready
    // just before, and the look is repeated shortly in case its notification came first.
    while (started.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        parked.park();
        m_idled.wait_for(lock, std::chrono::milliseconds(5));
    }
    return started.get();
}

bool WorkerThreads::stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

void WorkerThreads::stop_all()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        workers.swap(m_workers);
        wake_all_locked();
    }
    CPeapSettingDlg::AbortWaits();
    for (auto& w : workers)
        w.join();
}

void WorkerThreads::restart()
{
    std::lock_guard lock(m_mutex);
    m_stopping = false;
}

}
