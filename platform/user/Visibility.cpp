/*
 * Shows, hides, minimises, maximises, enables and activates windows on the user-interface thread,
 * keeping at most one active top-level window in g_active and telling observers of each change.
 * set_visible is the common path: it sends WM_SHOWWINDOW, flips WS_VISIBLE under the table's write
 * lock, releases capture and focus when hiding, marks the window or its uncovered part of the
 * parent for repaint, and for top-level windows reports the showing and moves activation. After
 * each sent message it looks the handle up again, since a handler may have destroyed the window.
 * While a HoldShowing lives, shown reports for its hidden top-level window are only recorded, and
 * at most one is passed on when it ends.
 */
#include "platform/user/Visibility.h"

#include "platform/user/Input.h"
#include "platform/user/MenuCapture.h"
#include "platform/user/Observers.h"
#include "platform/user/Paint.h"
#include "platform/user/Trace.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::user {

void focus_leaves(HWND hwnd);

namespace {

// The active top-level window, or null. activate stores the top of whatever window it is given,
// and activate_next clears it when no other window qualifies.
Window* g_active = nullptr;

// Windows whose showing is held back, and whether they show now.
struct Held {
    HWND hwnd;
    bool shown;
};
// One entry per HoldShowing that holds, pushed by its constructor and erased by its destructor;
// shown starts false.
std::vector<Held> g_held;

// A held window only records its latest state here, so a show followed by a hide while held leaves
// false and nothing reaches observers; any other window is reported at once.
void tell_shown(HWND hwnd, bool visible)
{
    for (Held& held : g_held) {
        if (held.hwnd == hwnd) {
            held.shown = visible;
            return;
        }
    }
    for_each_observer([&](WindowObserver& o) { o.window_shown(hwnd, visible); });
}

// Follows parent links, not owner links, up to the top-level window; null stays null.
Window* top_of(Window* w)
{
    while (w && w->parent)
        w = w->parent;
    return w;
}

// A hidden window, or one inside it, keeps no capture: the pointer cannot reach what it
// tracks.
void release_capture_within(HWND hwnd)
{
    // Only a capture held by the window itself or a window inside it is released; a capture
    // elsewhere stays.
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        ReleaseCapture();
}

// A handler of WM_SIZE may have destroyed the window. With ZORVEL_TRACE_WINDOW_STATES set, a
// trace line says which window was minimised or restored, and where it is now, for tests that
// minimise it as a user does and see the program follow.
void tell_iconic(HWND hwnd, bool iconic)
{
    Window* w = window_from(hwnd);
    // Only top-level windows are reported; a child, or a window a WM_SIZE handler destroyed,
    // returns with no trace and no report.
    if (!w || w->parent)
        return;
    // The environment is read once, on the first call, and the answer is kept for the rest of the
    // process.
    static bool const traced = std::getenv("ZORVEL_TRACE_WINDOW_STATES") != nullptr;
    if (traced) {
        std::string const title = stored_text(hwnd);
        RECT r {};
        GetWindowRect(hwnd, &r);
        platform::trace("window %s: \"%s\" at %ld,%ld", iconic ? "minimised" : "restored", title.c_str(), static_cast<long>(r.left),
            static_cast<long>(r.top));
    }
    for_each_observer([&](WindowObserver& o) { o.window_iconic(hwnd, iconic); });
}

// A handler of WM_ACTIVATE may have destroyed the window.
void tell_activated(HWND hwnd, bool active)
{
    if (window_from(hwnd))
        for_each_observer([&](WindowObserver& o) { o.window_activated(hwnd, active); });
}

}

// Changes WS_VISIBLE together with the messages and repaints that go with it; activate_it matters
// only when showing a top-level window. Nothing happens when the bit already matches.
void set_visible(Window& w, bool visible, bool activate_it)
{
    if (w.visible_bit() == visible)
        return;
    HWND hwnd = w.handle;
    // WM_SHOWWINDOW goes before the bit changes, so the procedure sees the old state; if it
    // destroys the window or sets the new state itself (a nested ShowWindow), the check below ends
    // this call.
    SendMessage(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    if (!window_from(hwnd) || w.visible_bit() == visible)
        return;
    // The style changes under the table's write lock, since other threads read windows under its
    // read lock.
    WindowTable::the().write([&] {
        if (visible)
            w.style |= WS_VISIBLE;
        else
            w.style &= ~WS_VISIBLE;
    });
    if (!visible) {
        release_capture_within(hwnd);
        // WM_CAPTURECHANGED may have destroyed the window.
        if (!window_from(hwnd))
            return;
        focus_leaves(hwnd);
        // So may WM_KILLFOCUS and WM_SETFOCUS, or show it again.
        if (!window_from(hwnd) || w.visible_bit())
            return;
    }
    // Showing marks the whole window for repaint; hiding a child exposes its rectangle, which is
    // in the parent's client coordinates, so the parent repaints what it covered; a hidden
    // top-level window leaves nothing to repaint here.
    if (visible) {
        invalidate_all(w);
    } else if (w.parent) {
        expose(*w.parent, w.rect);
    }
    // Observers and activation follow top-level windows only.
    if (!w.parent) {
        tell_shown(hwnd, visible);
        if (visible && activate_it)
            activate(&w);
        // Hiding the active window hands activation on through activate_next, to its owner or to
        // another top-level window.
        if (!visible && g_active == &w)
            activate_next(w);
    }
}

// Holds only for an existing, hidden top-level window and only on the user-interface thread;
// otherwise the object does nothing.
HoldShowing::HoldShowing(HWND hwnd)
    : m_hwnd(hwnd)
    , m_holding(on_ui_thread() && IsWindow(hwnd) && top_level_of(hwnd) == hwnd && !IsWindowVisible(hwnd))
{
    if (m_holding)
        g_held.push_back(Held { hwnd, false });
}

HoldShowing::~HoldShowing()
{
    if (!m_holding)
        return;
    auto it = std::find_if(g_held.begin(), g_held.end(), [&](Held const& h) { return h.hwnd == m_hwnd; });
    bool const shown = it != g_held.end() && it->shown;
    if (it != g_held.end())
        g_held.erase(it);
    // At most one report, and only when the last state recorded while holding was shown and the
    // window still shows, ancestors included; a window that stayed hidden was never reported
    // shown, so nothing is said.
    if (shown && IsWindowVisible(m_hwnd))
        for_each_observer([&](WindowObserver& o) { o.window_shown(m_hwnd, true); });
}

// Activation always goes to the top-level window of w. The old window gets WM_NCACTIVATE(FALSE)
// and WM_ACTIVATE(WA_INACTIVE) carrying the new handle, then the new one gets the TRUE pair
// carrying the old handle; a null w only deactivates.
void activate(Window* w)
{
    w = top_of(w);
    if (w == g_active)
        return;
    Window* old = g_active;
    HWND old_hwnd = old ? old->handle : nullptr;
    HWND new_hwnd = w ? w->handle : nullptr;
    // g_active changes before any message, so a handler calling GetActiveWindow sees the new
    // window and a nested activate compares against it.
    g_active = w;
    // Messages go only to windows still in the table.
    if (old_hwnd && window_from(old_hwnd)) {
        SendMessage(old_hwnd, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old_hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(new_hwnd));
        tell_activated(old_hwnd, false);
    }
    if (new_hwnd && window_from(new_hwnd)) {
        SendMessage(new_hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(new_hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old_hwnd));
        tell_activated(new_hwnd, true);
    }
}

// Only the active window passes activation on. Its owner wins when visible and alive; otherwise
// the first other top-level window in z-order that is visible, alive and enabled.
void activate_next(Window& w)
{
    if (g_active != &w)
        return;
    if (w.owner && w.owner->visible_bit() && w.owner->alive) {
        activate(w.owner);
        return;
    }
    for (Window* top : WindowTable::the().top_levels()) {
        if (top != &w && top->visible_bit() && top->alive && top->enabled()) {
            activate(top);
            return;
        }
    }
    // With no candidate nothing is active, and w gets no deactivation messages.
    g_active = nullptr;
}

}

using namespace platform::user;

extern "C" {

BOOL ShowWindow(HWND hwnd, int command)
{
    // Runs on the user-interface thread and returns whether the window was visible before, FALSE
    // for an unknown handle.
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        bool was_visible = w->visible_bit();
        switch (command) {
        case SW_HIDE:
            set_visible(*w, false, false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: {
            // WS_MINIMIZE is set and WS_MAXIMIZE cleared before showing; only SW_SHOWMINIMIZED
            // activates. WM_SIZE goes on every call, but observers hear only of the change, so
            // SW_MINIMIZE on a window already minimised sends WM_SIZE and no window_iconic.
            bool const was_minimized = (w->style & WS_MINIMIZE) != 0;
            WindowTable::the().write([&] { w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE; });
            set_visible(*w, true, command == SW_SHOWMINIMIZED);
            if (w->alive)
                SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            if (!was_minimized)
                tell_iconic(hwnd, true);
            break;
        }
        case SW_SHOWMAXIMIZED: {
            bool const was_minimized = (w->style & WS_MINIMIZE) != 0;
            WindowTable::the().write([&] { w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE; });
            set_visible(*w, true, true);
            // A minimised window recorded nothing to paint: all of it comes into view.
            if (was_minimized && w->alive)
                invalidate_all(*w);
            break;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT: {
            // A minimised or maximised window is repainted and gets WM_SIZE with its client size;
            // observers hear only of a restore from minimised, so restoring a maximised window
            // sends WM_SIZE and no window_iconic.
            bool was_iconic = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
            bool const was_minimized = (w->style & WS_MINIMIZE) != 0;
            WindowTable::the().write([&] { w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE); });
            set_visible(*w, true, true);
            if (was_iconic && w->alive) {
                invalidate_all(*w);
                RECT c = w->client_in_window();
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
            }
            if (was_minimized)
                tell_iconic(hwnd, false);
            break;
        }
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            set_visible(*w, true, false);
            break;
        // SW_SHOW and any other command show and activate.
        default:
            set_visible(*w, true, true);
            break;
        }
        return was_visible;
    }));
}

BOOL IsWindowVisible(HWND hwnd)
{
    // The window and every ancestor must carry WS_VISIBLE; the walk holds the read lock, so any
    // thread may ask.
    auto w = WindowTable::the().find(hwnd);
    if (!w)
        return FALSE;
    auto lock = WindowTable::the().read_lock();
    for (Window const* cur = w.get(); cur; cur = cur->parent) {
        if (!cur->visible_bit())
            return FALSE;
    }
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    // Returns whether the window was disabled before. When the state already matches no message
    // goes: enabling an enabled window returns FALSE at once.
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        bool was_disabled = !w->enabled();
        if (was_disabled == !enable)
            return was_disabled;
        if (!enable) {
            // A window about to be disabled ends what it tracks (a press, a drag): input no
            // longer reaches it, so a capture it kept would swallow every click after.
            SendMessage(hwnd, WM_CANCELMODE, 0, 0);
            // A WM_CANCELMODE handler may destroy the window; then it is not disabled and nothing
            // more is sent.
            w = window_from(hwnd);
            if (!w)
                return was_disabled;
        }
        WindowTable::the().write([&] {
            if (enable)
                w->style &= ~WS_DISABLED;
            else
                w->style |= WS_DISABLED;
        });
        // WM_ENABLE follows the style change, so the procedure sees the new state.
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return was_disabled;
    }));
}

BOOL IsWindowEnabled(HWND hwnd)
{
    auto w = WindowTable::the().find(hwnd);
    if (!w)
        return FALSE;
    auto lock = WindowTable::the().read_lock();
    return w->enabled();
}

BOOL IsIconic(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        // A menu read for the desktop's tray opens nothing to bring forward.
        if (capturing_menus())
            return TRUE;
        // The top-level handle is taken before activate, whose handlers may destroy the window, so
        // the check below can tell.
        HWND const top = top_of(w)->handle;
        activate(w);
        // The desktop's activation raises the window, and brings it back when minimised.
        if (window_from(top))
            for_each_observer([&](WindowObserver& o) { o.window_foreground(top); });
        return TRUE;
    }));
}

HWND GetForegroundWindow()
{
    // The active window stands for the foreground window.
    return GetActiveWindow();
}

HWND SetActiveWindow(HWND hwnd)
{
    return reinterpret_cast<HWND>(run_on_ui_thread([=]() -> LRESULT {
        // Answers the previously active window even when hwnd is unknown and activation stays as
        // it was.
        HWND old = GetActiveWindow();
        Window* w = window_from(hwnd);
        if (w)
            activate(w);
        return reinterpret_cast<LRESULT>(old);
    }));
}

HWND GetActiveWindow()
{
    // g_active is read on the user-interface thread, where the shown callers of activate run, so
    // no table lock is taken.
    return reinterpret_cast<HWND>(run_on_ui_thread([]() -> LRESULT {
        return reinterpret_cast<LRESULT>(g_active ? g_active->handle : nullptr);
    }));
}

}
