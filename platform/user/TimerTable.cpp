#include "platform/user/TimerTable.h"

#include "platform/user/Clock.h"
#include "platform/user/User.h"

#include <algorithm>
#include <limits>

namespace platform::user {

UINT_PTR TimerTable::set(HWND hwnd, UINT_PTR id, UINT period_ms, TIMERPROC proc)
{
    UINT period = std::max(period_ms, USER_TIMER_MINIMUM);
    std::uint64_t due = clock().now_ms() + period;
    for (auto& t : m_timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = due;
            t.sequence = ++m_sequence;
            return id;
        }
    }
    if (!hwnd && id == 0)
        id = ++m_next_thread_timer_id;
    m_timers.push_back({ hwnd, id, period, proc, due, ++m_sequence });
    return id;
}

bool TimerTable::kill(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](Timer const& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

std::optional<UINT> TimerTable::period_of(HWND hwnd, UINT_PTR id) const
{
    for (auto const& t : m_timers)
        if (t.hwnd == hwnd && t.id == id)
            return t.period;
    return std::nullopt;
}

void TimerTable::kill_all(HWND hwnd)
{
    std::erase_if(m_timers, [&](Timer const& t) { return t.hwnd == hwnd; });
}

std::optional<MSG> TimerTable::take_due(HWND filter, bool remove)
{
    std::uint64_t now = clock().now_ms();
    Timer* best = nullptr;
    for (auto& t : m_timers) {
        if (t.due > now || (filter && t.hwnd != filter))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.sequence < best->sequence))
            best = &t;
    }
    if (!best)
        return std::nullopt;
    MSG msg { best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {} };
    if (remove)
        best->due = rearmed(*best, now);
    return msg;
}

std::optional<std::uint64_t> TimerTable::next_due() const
{
    std::optional<std::uint64_t> earliest;
    for (auto const& t : m_timers) {
        if (!earliest || t.due < *earliest)
            earliest = t.due;
    }
    return earliest;
}

std::uint64_t TimerTable::rearmed(Timer const& t, std::uint64_t now)
{
    // Taken a little after the whole second it woke for (the thread runs a moment after its
    // wake-up, earlier handlers take their time, or it waited for a shorter timer's wake-up),
    // the timer counts from that second, or its next wake-up would round up to the second
    // after.
    std::uint64_t const second = now / kSecondMs * kSecondMs;
    if (is_whole_seconds(t) && now - second < kSecondSlackMs + kCoalesceMs && !clock().is_manual())
        return second + t.period;
    return now + t.period;
}

bool TimerTable::is_whole_seconds(Timer const& t)
{
    return t.period % kSecondMs == 0;
}

std::uint64_t TimerTable::wake_for(Timer const& t)
{
    if (!is_whole_seconds(t))
        return t.due;
    return (t.due + kSecondMs - 1) / kSecondMs * kSecondMs;
}

// Each timer may be served from its wake-up on, and must be by its wake-up plus its slack
// (none but a whole-second timer's). The thread wakes once the first of them must be served,
// at the last wake-up falling within kCoalesceMs of that moment, so that one wake-up serves
// them all.
std::optional<std::uint64_t> TimerTable::wake_time() const
{
    if (m_timers.empty() || clock().is_manual())
        return next_due();
    std::uint64_t deadline = std::numeric_limits<std::uint64_t>::max();
    for (auto const& t : m_timers)
        deadline = std::min(deadline, wake_for(t) + (is_whole_seconds(t) ? kSecondSlackMs : 0));
    std::uint64_t wake = 0;
    for (auto const& t : m_timers) {
        std::uint64_t const at = wake_for(t);
        if (at <= deadline + kCoalesceMs)
            wake = std::max(wake, at);
    }
    return wake;
}

}
