/*
 * Keeps one message queue per thread in a registry keyed by thread id; a queue is made on the
 * thread's first use and closed and removed when that thread ends. Other threads post into
 * m_posted under the queue's mutex, and the owning thread moves those into m_taken as it takes
 * messages. A cross-thread send goes into m_incoming; the sender loops in send_and_wait, serving
 * sends aimed at itself, until the receiver's handle_incoming_sends calls complete. wait blocks
 * until work arrives, wake() moves the ticket, or the deadline passes.
 */
#include "platform/user/MessageQueue.h"

#include "platform/user/Clock.h"
#include "platform/user/ClockThreads.h"
#include "platform/user/Trace.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <unordered_map>

namespace platform::user {

namespace {

// The mutex guards only the map; each queue has its own lock.
struct Registry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
};

Registry& registry()
{
    static Registry* r = new Registry; // outlives every thread's exit handler
    return *r;
}

// Closes and forgets the thread's queue when the thread ends.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    // Closing first fails every pending send, so no sender waits for ever on a thread that has
    // ended; after the erase, of_thread returns null for this id.
    ~QueueHolder()
    {
        if (!queue)
            return;
        queue->close();
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.queues.erase(queue->thread_id());
    }
};

// Destroyed at thread exit, which runs the holder's destructor above.
thread_local QueueHolder t_holder;

// Posting to the user-interface thread is the hot path: its queue is reached without a look-up
// and lives as long as the process, so a pointer to it never dangles.
std::atomic<MessageQueue*> g_ui_queue { nullptr };

bool in_range(UINT message, UINT min, UINT max)
{
    // A range of 0..0 means no filter: in_range(WM_QUIT, 0, 0) is true, while in_range(0x200,
    // 0x100, 0x1FF) is false.
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool matches_window(HWND msg_hwnd, HWND filter)
{
    // A null filter takes any message, including those with a null hwnd; a non-null filter takes
    // the window itself or a descendant, never a null-hwnd message.
    if (!filter || msg_hwnd == filter)
        return true;
    return msg_hwnd && IsChild(filter, msg_hwnd);
}

}

MessageQueue::MessageQueue(DWORD thread_id)
    : m_thread_id(thread_id)
{
}

std::shared_ptr<MessageQueue> MessageQueue::current_shared()
{
    // Registered under the registry lock so that of_thread can find the queue from other threads.
    if (!t_holder.queue) {
        auto queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.queues[queue->thread_id()] = queue;
        t_holder.queue = queue;
    }
    return t_holder.queue;
}

MessageQueue* MessageQueue::ui()
{
    return g_ui_queue.load(std::memory_order_acquire);
}

void MessageQueue::set_ui(std::shared_ptr<MessageQueue> queue)
{
    // Never destroyed: threads that outlive main (signal watchers, library threads) may
    // still post to it while the process exits.
    static auto* kept = new std::shared_ptr<MessageQueue>;
    // Only the first call takes effect; later calls are ignored.
    if (g_ui_queue.load())
        return;
    *kept = queue;
    // The release store pairs with the acquire load in ui(), so a reader sees a fully built queue.
    g_ui_queue.store(queue.get(), std::memory_order_release);
}

MessageQueue& MessageQueue::current()
{
    if (!t_holder.queue)
        current_shared();
    return *t_holder.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::of_thread(DWORD thread_id)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(thread_id);
    return it == r.queues.end() ? nullptr : it->second;
}

void MessageQueue::wake_all()
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [id, queue] : r.queues)
        queue->wake();
}

bool MessageQueue::post(MSG const& msg)
{
    bool waiting;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_posted.push_back(msg);
        // Notify only if a thread is blocked; wait and send_and_wait count themselves in
        // m_waiters.
        waiting = m_waiters > 0;
    }
    if (waiting)
        m_arrived.notify_all();
    return true;
}

void MessageQueue::post_quit(int exit_code)
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_quit_code = exit_code;
    }
    m_arrived.notify_all();
}

bool MessageQueue::send_and_wait(std::shared_ptr<SentMessage> const& sent)
{
    auto mine = current_shared();
    // Held weakly: complete locks it and drops the result when the sending thread's queue is gone.
    sent->sender = mine;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_incoming.push_back(sent);
        m_has_incoming = true;
        wake_parked(this);
    }
    m_arrived.notify_all();
    before_block();
    // Parked while it waits: the receiver may be the thread that moves a test's clock.
    ParkedScope parked(mine.get(), "a SendMessage to another thread");
    for (;;) {
        // Serving sends made to this thread while it waits keeps two threads that send to each
        // other from deadlocking; it sleeps only when it has nothing incoming and its own send is
        // not done.
        mine->handle_incoming_sends();
        std::unique_lock lock(mine->m_mutex);
        if (sent->done)
            return !sent->failed;
        if (mine->m_incoming.empty()) {
            parked.park();
            ++mine->m_waiters;
            mine->m_arrived.wait(lock);
            --mine->m_waiters;
        }
    }
}

bool MessageQueue::send_later(std::shared_ptr<SentMessage> const& sent)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_incoming.push_back(sent);
        m_has_incoming = true;
        wake_parked(this);
    }
    m_arrived.notify_all();
    return true;
}

void MessageQueue::complete(std::shared_ptr<SentMessage> const& sent, LRESULT result, bool failed)
{
    auto sender = sent->sender.lock();
    if (!sender)
        return;
    {
        std::lock_guard lock(sender->m_mutex);
        sent->result = result;
        sent->failed = failed;
        sent->done = true;
        wake_parked(sender.get());
    }
    sender->m_arrived.notify_all();
}

void MessageQueue::handle_incoming_sends()
{
    // The atomic flag lets the common empty case skip the lock.
    while (m_has_incoming.load(std::memory_order_acquire)) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(m_mutex);
            if (m_incoming.empty()) {
                m_has_incoming = false;
                return;
            }
            sent = m_incoming.front();
            m_incoming.pop_front();
            m_has_incoming = !m_incoming.empty();
        }
        ++m_in_send_depth;
        LRESULT result = 0;
        bool failed = false;
        // A send that carries a call runs it in place of a window procedure; a window missing from
        // the table fails the send with result 0.
        if (sent->call) {
            result = sent->call();
        } else if (WindowTable::the().get(sent->hwnd)) {
            result = call_window(sent->hwnd, sent->message, sent->wparam, sent->lparam);
        } else {
            trace("Receiver gone, send of message 0x%x to %p fails", sent->message, static_cast<void*>(sent->hwnd));
            failed = true;
        }
        --m_in_send_depth;
        complete(sent, result, failed);
    }
}

bool MessageQueue::take_posted(MSG& out, HWND filter, UINT min, UINT max, bool remove)
{
    bool const any = !filter && min == 0 && max == 0;
    // Unfiltered takes serve m_taken without the lock; posting threads touch only m_posted.
    if (any && !m_taken.empty()) {
        out = m_taken.front();
        if (remove)
            m_taken.pop_front();
        return true;
    }
    std::lock_guard lock(m_mutex);
    // Every posted message moves to m_taken in order; ones the filter skips stay there for later
    // takes.
    std::move(m_posted.begin(), m_posted.end(), std::back_inserter(m_taken));
    m_posted.clear();
    for (auto it = m_taken.begin(); it != m_taken.end(); ++it) {
        if (!in_range(it->message, min, max) || !matches_window(it->hwnd, filter))
            continue;
        out = *it;
        if (remove)
            m_taken.erase(it);
        return true;
    }
    // WM_QUIT comes only when no posted message matches; a peek without remove leaves it set.
    if (m_quit && in_range(WM_QUIT, min, max)) {
        out = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(m_quit_code), 0, GetTickCount(), {} };
        if (remove)
            m_quit = false;
        return true;
    }
    return false;
}

bool MessageQueue::has_posted()
{
    std::lock_guard lock(m_mutex);
    return !m_taken.empty() || !m_posted.empty() || !m_incoming.empty() || m_quit;
}

void MessageQueue::clear()
{
    std::lock_guard lock(m_mutex);
    m_posted.clear();
    m_taken.clear();
    m_quit = false;
    // Timers go too; incoming sends are left for handle_incoming_sends.
    m_timers.clear();
}

std::uint64_t MessageQueue::wake_ticket()
{
    std::lock_guard lock(m_mutex);
    return m_wake_count;
}

void MessageQueue::wait(std::uint64_t deadline_ms, std::uint64_t ticket)
{
    before_block();
    Clock& time = clock();
    std::unique_lock lock(m_mutex);
    // The caller reads wake_ticket before checking for work, so a wake() in between leaves
    // m_wake_count != ticket and this returns at once instead of losing the wake-up.
    auto ready = [&] { return !m_posted.empty() || !m_incoming.empty() || m_quit || m_closed || m_wake_count != ticket; };
    if (ready())
        return;
    ++m_waiters;
    // A deadline of 0 waits without limit. On a real clock the wait lasts the time left: deadline
    // 1500 with now 1200 waits 300 ms; a deadline already passed returns without waiting.
    if (deadline_ms == 0 || time.is_manual()) {
        // A manual clock wakes every queue when it moves, so waiting for that is enough.
        if (deadline_ms == 0 || time.now_ms() < deadline_ms)
            m_arrived.wait(lock, ready);
    } else if (std::uint64_t now = time.now_ms(); now < deadline_ms) {
        m_arrived.wait_for(lock, std::chrono::milliseconds(deadline_ms - now), ready);
    }
    --m_waiters;
}

void MessageQueue::wake()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_wake_count;
    }
    m_arrived.notify_all();
}

void MessageQueue::close()
{
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Closed queues refuse posts and sends; the pending sends are failed outside the lock,
        // since complete takes the sender's mutex.
        pending.swap(m_incoming);
        m_has_incoming = false;
    }
    for (auto& sent : pending)
        complete(sent, 0, true);
}

LRESULT call_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto window = WindowTable::the().find(hwnd);
    // An unknown window or one without a procedure gives 0 and ERROR_INVALID_WINDOW_HANDLE.
    if (!window || !window->proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->proc(hwnd, message, wparam, lparam);
}

}
