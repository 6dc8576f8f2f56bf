// The X11 presenter's X thread: it owns the connection, makes and moves the X windows, blits
// damaged areas, and turns X events into input (the input module) or window calls (queued
// on the user-interface thread). It blocks in one poll() on the X connection and the wake-up
// pipe, and wakes for nothing else.
#include "platform/display/x11/X11Display.h"

#include "platform/display/x11/KeyMap.h"
#include "platform/display/x11/PutPixels.h"
#include "platform/display/x11/WmIdentity.h"
#include "platform/user/InputDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::display::x11 {

namespace {

constexpr long event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask
    | EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask | PropertyChangeMask;

// The connection reads as ended: a read of it gives nothing, or fails for another reason than
// having nothing yet.
bool server_closed(int fd)
{
    char byte = 0;
    ssize_t const n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int width_of(RECT const& r) { return r.right - r.left; }
int height_of(RECT const& r) { return r.bottom - r.top; }

}

unsigned button_mask(unsigned button)
{
    switch (button) {
    case Button1:
        return Button1Mask;
    case Button2:
        return Button2Mask;
    case Button3:
        return Button3Mask;
    default:
        return 0;
    }
}

void Atoms::intern(Display* display)
{
    char const* names[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_ICON",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WORKAREA", "WM_STATE", "_NET_ACTIVE_WINDOW",
        "_PRESENTER_TIME" };
    Atom* slots[] = { &wm_protocols, &wm_delete_window, &net_wm_name, &utf8_string, &net_wm_icon,
        &net_wm_window_type, &net_wm_window_type_normal, &net_wm_window_type_dialog, &net_wm_window_type_utility,
        &net_wm_window_type_popup_menu, &net_wm_state, &net_wm_state_skip_taskbar, &net_wm_state_above,
        &net_workarea, &wm_state, &net_active_window, &time_probe };
    static_assert(std::size(names) == std::size(slots));
    Atom atoms[std::size(names)] {};
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    for (std::size_t i = 0; i < std::size(names); ++i)
        *slots[i] = atoms[i];
}

void X11Display::run()
{
    // Whoever waits for a command hears when none will run any more.
    struct Stopped {
        X11Display& display;
        ~Stopped()
        {
            {
                std::lock_guard lock(display.m_mutex);
                display.m_x_stopped = true;
            }
            display.m_x_done.notify_all();
        }
    } const stopped { *this };
    int x_fd = ConnectionNumber(m_display);
    m_tray->start();
    for (;;) {
        run_commands();
        while (!m_lost && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (!filtered_by_input_method(event))
                handle_event(event);
        }
        if (!m_lost)
            XFlush(m_display);
        if (m_quit || m_lost)
            return;
        pollfd fds[2] = { { x_fd, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN) {
            char bytes[64];
            [[maybe_unused]] auto n = ::read(m_wake[0], bytes, sizeof(bytes));
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && server_closed(x_fd)) {
            connection_lost();
            return;
        }
    }
}

// Once: the line on stderr, the exit status noted, and the user-interface thread's loops
// ended as a stop signal ends them (a thread without a queue has shown nothing: the program
// ends at once). Runs on the X thread, or in Xlib's I/O error exit handler on the thread whose
// call met the error.
void X11Display::connection_lost()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lost)
            return;
        m_lost = true;
        m_commands.clear();
        m_dirty.clear();
    }
    std::fprintf(stderr, "display lost: %s\n", m_name.c_str());
    note_display_lost();
    if (!PostThreadMessage(m_ui_thread, WM_QUIT, 0, 0))
        std::_Exit(1);
}

// Xlib calls it after an I/O error on the connection instead of ending the process; Xlib then
// treats the connection as gone and sends nothing more on it.
void X11Display::io_error_exit(Display*, void* self)
{
    static_cast<X11Display*>(self)->connection_lost();
}

void X11Display::run_commands()
{
    for (;;) {
        std::deque<std::function<void()>> commands;
        std::set<HWND> dirty;
        {
            std::lock_guard lock(m_mutex);
            commands.swap(m_commands);
            dirty.swap(m_dirty);
        }
        if (commands.empty() && dirty.empty())
            return;
        for (auto& call : commands) {
            if (m_lost)
                return;
            call();
        }
        for (HWND hwnd : dirty) {
            if (m_lost)
                return;
            flush(hwnd);
        }
    }
}

void X11Display::flush_dirty()
{
    std::set<HWND> dirty;
    {
        std::lock_guard lock(m_mutex);
        dirty.swap(m_dirty);
    }
    for (HWND hwnd : dirty)
        flush(hwnd);
}

X11Display::XWin* X11Display::find(Window id)
{
    auto it = m_by_id.find(id);
    if (it == m_by_id.end())
        return nullptr;
    auto win = m_windows.find(it->second);
    return win == m_windows.end() ? nullptr : &win->second;
}

void X11Display::create_x_window(XWindowSpec const& spec, std::shared_ptr<Backing> backing)
{
    if (m_windows.count(spec.hwnd))
        return;
    XSetWindowAttributes attributes {};
    attributes.event_mask = event_mask;
    attributes.override_redirect = spec.kind == XWindowKind::OverrideRedirect;
    attributes.background_pixmap = None;
    Window id = XCreateWindow(m_display, DefaultRootWindow(m_display), spec.screen.x, spec.screen.y,
        static_cast<unsigned>(std::max(1, width_of(spec.shown))),
        static_cast<unsigned>(std::max(1, height_of(spec.shown))), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWEventMask | CWOverrideRedirect | CWBackPixmap, &attributes);
    m_windows[spec.hwnd] = XWin { id, spec, std::move(backing), nullptr };
    m_by_id[id] = spec.hwnd;

    bool const managed = spec.kind != XWindowKind::OverrideRedirect;
    set_wm_normal_hints(m_display, id, spec.screen.x, spec.screen.y, width_of(spec.shown), height_of(spec.shown),
        managed && !spec.resizable);
    set_wm_identity(m_display, id, m_identity);
    set_wm_hints(m_display, id, m_group, spec.iconic);
    m_windows[spec.hwnd].iconic = m_windows[spec.hwnd].requested = spec.iconic;
    if (managed)
        set_wm_functions(m_display, id, WmFunctions { spec.resizable, spec.minimize_box, spec.maximize_box });
    Atom protocols[] = { m_atoms.wm_delete_window };
    XSetWMProtocols(m_display, id, protocols, 1);
    Atom type = m_atoms.net_wm_window_type_normal;
    std::vector<Atom> states;
    switch (spec.kind) {
    case XWindowKind::Normal:
        break;
    case XWindowKind::Dialog:
        type = m_atoms.net_wm_window_type_dialog;
        break;
    case XWindowKind::Utility:
        type = m_atoms.net_wm_window_type_utility;
        states.push_back(m_atoms.net_wm_state_skip_taskbar);
        break;
    case XWindowKind::OverrideRedirect:
        type = m_atoms.net_wm_window_type_popup_menu;
        break;
    }
    if (spec.topmost)
        states.push_back(m_atoms.net_wm_state_above);
    XChangeProperty(m_display, id, m_atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&type), 1);
    if (!states.empty())
        XChangeProperty(m_display, id, m_atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    set_transient(spec.hwnd, spec.transient_for);
    set_title(id, spec.title);
    XMapRaised(m_display, id);
}

// A pop-up holds the pointer while it holds the capture. When the capture leaves a pop-up for
// another window while a button is held (pressed in a menu, dragged out), the grab moves to
// that window's X window and lasts until the release: the release then comes here wherever the
// pointer is, and goes to the capture window, as a held button's release does. Without a
// capture, or with no button held, the pointer is let go.
void X11Display::grab_pointer(HWND top, bool popup)
{
    auto it = top ? m_windows.find(top) : m_windows.end();
    if (it != m_windows.end() && popup) {
        if (grab_window(it->second)) {
            m_grab = top;
            m_grab_until_release = false;
        }
        return;
    }
    if (m_grab && top && buttons_held()) {
        // A capture window not shown keeps the grab where it is, until the release.
        if (it != m_windows.end() && grab_window(it->second))
            m_grab = top;
        m_grab_until_release = true;
        return;
    }
    ungrab_pointer();
}

// Events over the program's own windows still go to them (owner_events); the rest come to
// `win`, with their root coordinates.
bool X11Display::grab_window(XWin const& win)
{
    unsigned const mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    return XGrabPointer(m_display, win.id, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
        == GrabSuccess;
}

// Asked of the server: a release it has already sent is in our queue, and came to the grab.
bool X11Display::buttons_held()
{
    Window root = None;
    Window child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return (mask & kButtonMasks) != 0;
}

void X11Display::ungrab_pointer()
{
    if (m_grab)
        XUngrabPointer(m_display, CurrentTime);
    m_grab = nullptr;
    m_grab_until_release = false;
}

void X11Display::destroy_x_window(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    if (m_grab == hwnd)
        ungrab_pointer();
    m_by_id.erase(it->second.id);
    it->second.shm.detach(m_display);
    if (it->second.input_context)
        XDestroyIC(it->second.input_context);
    XDestroyWindow(m_display, it->second.id);
    m_windows.erase(it);
}

void X11Display::configure_x_window(XWindowSpec const& spec)
{
    auto it = m_windows.find(spec.hwnd);
    if (it == m_windows.end())
        return;
    XWindowSpec& known = it->second.spec;
    bool same = known.screen.x == spec.screen.x && known.screen.y == spec.screen.y
        && width_of(known.shown) == width_of(spec.shown) && height_of(known.shown) == height_of(spec.shown);
    known = spec;
    if (same)
        return;
    // A window of fixed size gets its new size as its only size before it asks for it.
    set_wm_normal_hints(m_display, it->second.id, spec.screen.x, spec.screen.y, width_of(spec.shown),
        height_of(spec.shown), spec.kind != XWindowKind::OverrideRedirect && !spec.resizable);
    XMoveResizeWindow(m_display, it->second.id, spec.screen.x, spec.screen.y,
        static_cast<unsigned>(std::max(1, width_of(spec.shown))), static_cast<unsigned>(std::max(1, height_of(spec.shown))));
}

void X11Display::set_title(Window id, std::string const& title)
{
    XChangeProperty(m_display, id, m_atoms.net_wm_name, m_atoms.utf8_string, 8, PropModeReplace,
        reinterpret_cast<unsigned char const*>(title.data()), static_cast<int>(title.size()));
    XStoreName(m_display, id, title.c_str());
}

void X11Display::blit(XWin& win, std::shared_ptr<PixelMemory> const& pixels, int stride, RECT const& area)
{
    // `area` is in surface coordinates; only the shown part reaches the X window.
    RECT visible {};
    if (!IntersectRect(&visible, &area, &win.spec.shown))
        return;
    int const x = visible.left - win.spec.shown.left;
    int const y = visible.top - win.spec.shown.top;
    if (!win.shm.put(m_display, win.id, m_gc, pixels, stride, visible, x, y))
        put_pixels(m_display, win.id, m_gc, pixels->data(), stride, visible, x, y);
}

void X11Display::flush(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    XWin& win = it->second;
    win.backing->flush(
        [&](std::shared_ptr<PixelMemory> const& pixels, int stride, RECT const& area) { blit(win, pixels, stride, area); });
}

}
