// The X11 presenter and the window manager: the program's requests (minimise, restore, bring
// to the foreground, who a dialog belongs to) passed on as ICCCM and EWMH ask, and the
// manager's own changes of a window's state (WM_STATE) brought back to the window core.
#include "platform/display/x11/X11Display.h"

#include "platform/user/Trace.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace platform::display::x11 {

namespace {

// The state in WM_STATE (NormalState, IconicState), or WithdrawnState when there is none.
long read_wm_state(Display* display, Window id, Atom wm_state)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(display, id, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data)
        XFree(data);
    return state;
}

struct TimeProbe {
    Window window;
    Atom atom;
};

Bool is_time_probe(Display*, XEvent* event, XPointer arg)
{
    auto const* probe = reinterpret_cast<TimeProbe const*>(arg);
    return event->type == PropertyNotify && event->xproperty.window == probe->window
        && event->xproperty.atom == probe->atom;
}

}

// [SECTION] User-interface thread

// The owner chain's first window that has an X window; null when none is shown.
HWND X11Display::nearest_shown_owner(HWND hwnd)
{
    for (HWND owner = GetWindow(hwnd, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (m_shown.count(owner))
            return owner;
    }
    return nullptr;
}

// An owner shown or hidden changes which window a dialog stays over.
void X11Display::refresh_transients()
{
    for (auto const& [hwnd, backing] : m_shown) {
        HWND const owner = nearest_shown_owner(hwnd);
        auto [it, added] = m_transient.try_emplace(hwnd, owner);
        if (!added && it->second == owner)
            continue;
        it->second = owner;
        command([this, hwnd, owner] { set_transient(hwnd, owner); });
    }
}

void X11Display::window_iconic(HWND hwnd, bool iconic)
{
    // What the manager did itself is not asked of it again.
    if (m_following_desktop || !m_shown.count(hwnd))
        return;
    command([this, hwnd, iconic] { set_iconic(hwnd, iconic); });
}

// With ZORVEL_TRACE_WINDOW_STATES set, a trace line says when the activation request has
// reached the server: what another client asks of the manager after that line (a task bar's
// minimise) comes to the manager after it, so a test that minimises the window knows that no
// activation still on its way will bring it back.
void X11Display::window_foreground(HWND hwnd)
{
    if (!m_shown.count(hwnd))
        return;
    static bool const traced = std::getenv("ZORVEL_TRACE_WINDOW_STATES") != nullptr;
    if (!traced) {
        command([this, hwnd] { ask_activation(hwnd); });
        return;
    }
    char title[512] {};
    GetWindowText(hwnd, title, sizeof(title));
    command([this, hwnd, text = std::string(title)] {
        ask_activation(hwnd);
        XSync(m_display, False);
        platform::trace("window activation asked: \"%s\"", text.c_str());
    });
}

// The manager minimised or restored the window (its button, the task bar, our own request):
// the window core follows, with the WM_SIZE the program expects.
void X11Display::follow_desktop_state(HWND hwnd, bool iconic)
{
    if (!IsWindow(hwnd) || !IsWindowVisible(hwnd) || (IsIconic(hwnd) != FALSE) == iconic)
        return;
    m_following_desktop = true;
    ShowWindow(hwnd, iconic ? SW_SHOWMINNOACTIVE : SW_RESTORE);
    m_following_desktop = false;
}

// [SECTION] X thread

void X11Display::note_input_time(XEvent const& event)
{
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        m_last_input = event.xbutton.time;
        break;
    case KeyPress:
    case KeyRelease:
        m_last_input = event.xkey.time;
        break;
    default:
        break;
    }
}

void X11Display::handle_property(XPropertyEvent const& event)
{
    if (event.atom != m_atoms.wm_state)
        return;
    XWin* win = find(event.window);
    if (!win)
        return;
    long const state = read_wm_state(m_display, win->id, m_atoms.wm_state);
    if (state != IconicState && state != NormalState)
        return;
    bool const iconic = state == IconicState;
    if (win->iconic == iconic)
        return;
    win->iconic = iconic;
    HWND const hwnd = win->spec.hwnd;
    m_marshal.post([this, hwnd, iconic] { follow_desktop_state(hwnd, iconic); });
}

// ICCCM: a normal window is minimised by asking the manager (WM_CHANGE_STATE, which
// XIconifyWindow sends) and brought back by mapping it again.
void X11Display::set_iconic(HWND hwnd, bool iconic)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    XWin& win = it->second;
    if (win.iconic == iconic && win.requested == iconic)
        return;
    win.requested = iconic;
    if (iconic)
        XIconifyWindow(m_display, win.id, DefaultScreen(m_display));
    else
        XMapWindow(m_display, win.id);
}

// EWMH: activation asked of the manager, which raises the window and brings it back when
// minimised. It is asked on the user's behalf (source 2: the program acts on a tray click or
// a second start), stamped with the time of the user's last input the program saw, so that
// a manager's focus-stealing rules weigh it as that input.
void X11Display::ask_activation(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    Window const id = it->second.id;
    Time const time = m_last_input != CurrentTime ? m_last_input : server_time(id);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = m_atoms.net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = static_cast<long>(time);
    event.xclient.data.l[2] = 0;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
}

void X11Display::set_transient(HWND hwnd, HWND owner)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    auto shown_owner = owner ? m_windows.find(owner) : m_windows.end();
    if (shown_owner != m_windows.end())
        XSetTransientForHint(m_display, it->second.id, shown_owner->second.id);
    else
        XDeleteProperty(m_display, it->second.id, XA_WM_TRANSIENT_FOR);
}

// The server's time now, as ICCCM suggests reading it: a zero-length append to a property of
// our own window, whose PropertyNotify carries the time. The event is in the queue once the
// round trip returns.
Time X11Display::server_time(Window id)
{
    XChangeProperty(m_display, id, m_atoms.time_probe, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XSync(m_display, False);
    TimeProbe probe { id, m_atoms.time_probe };
    XEvent event {};
    if (XCheckIfEvent(m_display, &event, is_time_probe, reinterpret_cast<XPointer>(&probe)))
        return event.xproperty.time;
    return CurrentTime;
}

}
