/*
 * Runs a small reparenting window manager over its own Xlib connection: the constructor claims
 * substructure redirection on the root, and take_events() drains queued events and routes them to
 * the manage, configure, forget, key and client-message handlers. State is shared through maps
 * keyed by client window: the frame each client sits in, whether it is minimised, and how many
 * unmaps the manager caused itself, so those are not taken as the client withdrawing. A frame's
 * size is the client size plus the fixed extents, and moves and resizes end with a synthetic
 * ConfigureNotify in root coordinates. Alt+F4 and Alt+Tab use a passive grab that becomes an
 * active keyboard grab, held until Alt is released.
 */
#include "TestWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Set by note_refusal while the constructor's synchronous check runs; it lives at file scope
// because an Xlib error handler receives no user data.
bool g_redirect_refused = false;

// Only BadAccess counts, which the server sends when another client already selects
// SubstructureRedirect on the root; any other error during the check is ignored instead of
// reaching the previous handler.
int note_refusal(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        g_redirect_refused = true;
    return 0;
}

}

TestWindowManager::TestWindowManager(std::string const& display, Extents extents)
    : m_extents(extents)
{
    m_display = XOpenDisplay(display.c_str());
    // With no connection, m_running keeps its false default, and take_events and bind_alt_chord
    // return at once.
    if (!m_display)
        return;
    // Reset first so that a refusal seen by an earlier instance does not carry over to this one.
    g_redirect_refused = false;
    // The XSync below makes the server process the selection and report any error while
    // note_refusal is installed; without it the BadAccess could arrive after the previous handler
    // is back.
    auto previous = XSetErrorHandler(note_refusal);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    m_running = !g_redirect_refused;
}

TestWindowManager::~TestWindowManager()
{
    // Closing the connection gives the windows back to the root (they are in the save set)
    // and destroys the frames.
    if (m_display)
        XCloseDisplay(m_display);
}

void TestWindowManager::take_events()
{
    if (!m_display)
        return;
    // Makes the server answer every request sent so far, so XPending sees all the events they
    // caused; the loop then handles only what is queued and never blocks.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        switch (event.type) {
        case MapRequest:
            manage(event.xmaprequest.window);
            break;
        case ConfigureRequest:
            configure(event.xconfigurerequest);
            break;
        case DestroyNotify:
            forget(event.xdestroywindow.window);
            break;
        case KeyPress:
        case KeyRelease:
            handle_key(event.xkey, event.type == KeyPress);
            break;
        case UnmapNotify: {
            // Root reports concern its direct children, such as the frames; a framed client's
            // unmap arrives through its frame's SubstructureNotify selection.
            if (event.xunmap.event == DefaultRootWindow(m_display))
                break;
            // operator[] inserts 0 for an unseen window. An unmap the manager made is absorbed;
            // any other means the client withdrew. Example: iconify sets the count to 1, its event
            // brings it to 0, and a later unmap by the client finds 0 and calls forget.
            int& own = m_own_unmaps[event.xunmap.window];
            if (own > 0)
                --own;
            else
                forget(event.xunmap.window);
            break;
        }
        case ClientMessage:
            handle_client_message(event.xclient);
            break;
        default:
            break;
        }
    }
    // Pushes the manager's own maps, reparents and configures to the server before the test goes
    // on.
    XSync(m_display, False);
}

Window TestWindowManager::frame_of(Window client) const
{
    auto it = m_frames.find(client);
    return it == m_frames.end() ? None : it->second;
}

int TestWindowManager::gravity_of(Window client)
{
    XSizeHints hints {};
    long supplied = 0;
    // win_gravity is used only when the client set PWinGravity; otherwise north-west, the ICCCM
    // default.
    if (XGetWMNormalHints(m_display, client, &hints, &supplied) && (hints.flags & PWinGravity))
        return hints.win_gravity;
    return NorthWestGravity;
}

void TestWindowManager::manage(Window client)
{
    XWindowAttributes attributes {};
    // A failed read means the window is already gone; override-redirect windows are left unframed.
    if (!XGetWindowAttributes(m_display, client, &attributes) || attributes.override_redirect)
        return;
    // A repeat MapRequest, such as a minimised client mapping again, shows the existing frame
    // instead of making a second one.
    if (m_frames.count(client)) {
        restore(client);
        return;
    }
    // Static gravity keeps the client's own position, so the frame shifts by the extents: a client
    // at (100, 80) with left 4 and top 24 gets its frame at (96, 56) and stays at (100, 80) in
    // root coordinates.
    bool const fixed = gravity_of(client) == StaticGravity;
    int const x = fixed ? attributes.x - m_extents.left : attributes.x;
    int const y = fixed ? attributes.y - m_extents.top : attributes.y;
    // Client 200x100 with extents left 4, right 4, top 24, bottom 4 gives a 208x128 frame, with no
    // border.
    Window frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y,
        static_cast<unsigned>(attributes.width + m_extents.left + m_extents.right),
        static_cast<unsigned>(attributes.height + m_extents.top + m_extents.bottom), 0, 0, 0x808080);
    // Makes the client's later map and configure requests reach this manager as MapRequest and
    // ConfigureRequest after the reparent.
    XSelectInput(m_display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
    // If this connection closes, the server gives the client back to the root, which is what the
    // destructor relies on.
    XAddToSaveSet(m_display, client);
    XReparentWindow(m_display, client, frame, m_extents.left, m_extents.top);
    // _NET_FRAME_EXTENTS order is left, right, top, bottom; Xlib takes format-32 data as long even
    // where long is 64 bits.
    long extents[] = { m_extents.left, m_extents.right, m_extents.top, m_extents.bottom };
    XChangeProperty(m_display, client, XInternAtom(m_display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<unsigned char*>(extents), 4);
    m_frames[client] = frame;
    // A client asking to start iconic stays unmapped with its frame, and only WM_STATE and
    // m_iconic record it.
    if (maps_iconic(client)) {
        m_iconic[client] = true;
        set_state(client, IconicState);
    } else {
        XMapWindow(m_display, frame);
        XMapWindow(m_display, client);
        set_state(client, NormalState);
    }
    // The client's root position is the frame's corner plus the left and top extents.
    notify_client(client, x + m_extents.left, y + m_extents.top, attributes.width, attributes.height);
}

bool TestWindowManager::maps_iconic(Window client)
{
    XWMHints* hints = XGetWMHints(m_display, client);
    bool const iconic = hints && (hints->flags & StateHint) && hints->initial_state == IconicState;
    // XGetWMHints returns null when the client set no WM_HINTS; otherwise the result is freed
    // here.
    if (hints)
        XFree(hints);
    return iconic;
}

void TestWindowManager::set_state(Window client, long state)
{
    Atom wm_state = XInternAtom(m_display, "WM_STATE", False);
    // WM_STATE is typed by its own atom; the second item is the icon window, None here.
    long data[2] = { state, None };
    XChangeProperty(m_display, client, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
}

bool TestWindowManager::iconic(Window client) const
{
    auto it = m_iconic.find(client);
    return it != m_iconic.end() && it->second;
}

void TestWindowManager::iconify(Window client)
{
    auto it = m_frames.find(client);
    // Unframed or already minimised clients are skipped, so the own-unmap count rises once per
    // real unmap.
    if (it == m_frames.end() || iconic(client))
        return;
    m_iconic[client] = true;
    // Counted before the unmap so the UnmapNotify it causes is absorbed instead of making
    // take_events forget the client.
    ++m_own_unmaps[client];
    XUnmapWindow(m_display, client);
    XUnmapWindow(m_display, it->second);
    set_state(client, IconicState);
    XSync(m_display, False);
}

// Back from minimised, or raised: the frame keeps its place.
void TestWindowManager::restore(Window client)
{
    auto it = m_frames.find(client);
    // Reached from a repeat MapRequest and from _NET_ACTIVE_WINDOW; an unframed client is ignored.
    if (it == m_frames.end())
        return;
    m_iconic[client] = false;
    XMapWindow(m_display, client);
    XMapRaised(m_display, it->second);
    set_state(client, NormalState);
}

void TestWindowManager::maximise(Window client)
{
    auto it = m_frames.find(client);
    if (it == m_frames.end())
        return;
    int const screen = DefaultScreen(m_display);
    int width = DisplayWidth(m_display, screen) - m_extents.left - m_extents.right;
    int height = DisplayHeight(m_display, screen) - m_extents.top - m_extents.bottom;
    // On 1024x768 with extents 4, 4, 24, 4 the client asks for 1016x740 before the hints; a client
    // whose minimum and maximum are equal ends at its own size and returns just below with nothing
    // sent.
    clamp_to_hints(client, width, height);
    XWindowAttributes now {};
    XGetWindowAttributes(m_display, client, &now);
    if (now.width == width && now.height == height)
        return;
    XMoveResizeWindow(m_display, it->second, 0, 0, static_cast<unsigned>(width + m_extents.left + m_extents.right),
        static_cast<unsigned>(height + m_extents.top + m_extents.bottom));
    XResizeWindow(m_display, client, static_cast<unsigned>(width), static_cast<unsigned>(height));
    notify_client(client, m_extents.left, m_extents.top, width, height);
    XSync(m_display, False);
}

// As managers do, sizes stay within the window's minimum and maximum.
void TestWindowManager::clamp_to_hints(Window client, int& width, int& height)
{
    XSizeHints hints {};
    long supplied = 0;
    if (!XGetWMNormalHints(m_display, client, &hints, &supplied))
        return;
    if (hints.flags & PMaxSize) {
        width = std::min(width, hints.max_width);
        height = std::min(height, hints.max_height);
    }
    if (hints.flags & PMinSize) {
        width = std::max(width, hints.min_width);
        height = std::max(height, hints.min_height);
    }
}

void TestWindowManager::handle_client_message(XClientMessageEvent const& event)
{
    // Only 32-bit messages carry the longs read below.
    if (event.format != 32)
        return;
    if (event.message_type == XInternAtom(m_display, "WM_CHANGE_STATE", False) && event.data.l[0] == IconicState) {
        iconify(event.window);
    } else if (event.message_type == XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False)) {
        // Every request is recorded and counted, unmanaged windows included; only managed ones are
        // restored.
        m_activation = Activation { event.window, event.data.l[0], static_cast<unsigned long>(event.data.l[1]) };
        ++m_activations;
        if (m_frames.count(event.window))
            restore(event.window);
    }
}

void TestWindowManager::configure(XConfigureRequestEvent const& request)
{
    auto it = m_frames.find(request.window);
    if (it == m_frames.end()) {
        // An unmanaged window's request is passed through with its own value mask, so fields it
        // did not ask for stay untouched.
        XWindowChanges changes { request.x, request.y, request.width, request.height, request.border_width,
            request.above, request.detail };
        XConfigureWindow(m_display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        return;
    }
    Window frame = it->second;
    XWindowAttributes now {};
    XGetWindowAttributes(m_display, frame, &now);
    bool const fixed = gravity_of(request.window) == StaticGravity;
    // Fields the request leaves out keep the frame's current position and the client's current
    // size.
    int x = now.x;
    int y = now.y;
    if (request.value_mask & CWX)
        x = fixed ? request.x - m_extents.left : request.x;
    if (request.value_mask & CWY)
        y = fixed ? request.y - m_extents.top : request.y;
    XWindowAttributes client {};
    XGetWindowAttributes(m_display, request.window, &client);
    int width = (request.value_mask & CWWidth) ? request.width : client.width;
    int height = (request.value_mask & CWHeight) ? request.height : client.height;
    clamp_to_hints(request.window, width, height);
    XMoveResizeWindow(m_display, frame, x, y, static_cast<unsigned>(width + m_extents.left + m_extents.right),
        static_cast<unsigned>(height + m_extents.top + m_extents.bottom));
    XResizeWindow(m_display, request.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    notify_client(request.window, x + m_extents.left, y + m_extents.top, width, height);
}

void TestWindowManager::forget(Window client)
{
    auto it = m_frames.find(client);
    if (it == m_frames.end())
        return;
    // Also removes every per-client entry, so a window id the server reuses later starts fresh;
    // windows never framed are ignored.
    XDestroyWindow(m_display, it->second);
    m_frames.erase(it);
    m_iconic.erase(client);
    m_own_unmaps.erase(client);
}

void TestWindowManager::notify_client(Window client, int x, int y, int width, int height)
{
    XEvent event {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = client;
    event.xconfigure.window = client;
    event.xconfigure.x = x;
    event.xconfigure.y = y;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    // Synthetic, as ICCCM asks: a reparented client's real ConfigureNotify is relative to its
    // frame, so this tells it the root position.
    XSendEvent(m_display, client, False, StructureNotifyMask, &event);
}

void TestWindowManager::bind_alt_f4()
{
    bind_alt_chord(XK_F4);
}

void TestWindowManager::bind_alt_tab()
{
    bind_alt_chord(XK_Tab);
}

// The passive grab's keyboard mode is GrabModeSync, so a chord press freezes the keyboard until
// grab_keyboard_until_alt_up thaws it.
void TestWindowManager::bind_alt_chord(unsigned long keysym)
{
    if (!m_display)
        return;
    Window root = DefaultRootWindow(m_display);
    KeyCode key = XKeysymToKeycode(m_display, keysym);
    // The chord whatever the locks: Caps Lock (LockMask) and Num Lock (Mod2Mask here) add modifiers.
    for (unsigned locks : { 0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask) })
        XGrabKey(m_display, key, Mod1Mask | locks, root, True, GrabModeAsync, GrabModeSync);
    // The grabs are in place on the server before this returns.
    XSync(m_display, False);
}

void TestWindowManager::grab_keyboard_until_alt_up(XKeyEvent const& event)
{
    // Made active from the press's timestamp, so the releases of F4, Tab and Alt come here;
    // AsyncKeyboard then thaws the keyboard the passive grab froze.
    XGrabKeyboard(m_display, DefaultRootWindow(m_display), True, GrabModeAsync, GrabModeAsync, event.time);
    m_keyboard_grabbed = true;
    XAllowEvents(m_display, AsyncKeyboard, event.time);
}

void TestWindowManager::handle_key(XKeyEvent const& event, bool press)
{
    // Index 0 is the unshifted keysym, so Shift+Alt+Tab still reads as Tab.
    KeySym keysym = XLookupKeysym(const_cast<XKeyEvent*>(&event), 0);
    if (press && (keysym == XK_F4 || keysym == XK_Tab) && (event.state & Mod1Mask)) {
        grab_keyboard_until_alt_up(event);
        if (keysym == XK_F4)
            close_focused();
        else
            focus_next();
        return;
    }
    // The grab ends only when Alt goes up, not when F4 or Tab does.
    if (!press && m_keyboard_grabbed && (keysym == XK_Alt_L || keysym == XK_Alt_R)) {
        XUngrabKeyboard(m_display, event.time);
        m_keyboard_grabbed = false;
    }
}

// The managed window holding the input focus (or whose frame holds it), or None.
Window TestWindowManager::focused_client()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    for (auto const& [managed, frame] : m_frames) {
        if (focus == managed || focus == frame)
            return managed;
    }
    return None;
}

void TestWindowManager::focus_next()
{
    Window const current = focused_client();
    std::vector<Window> shown;
    for (auto const& [managed, frame] : m_frames) {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(m_display, managed, &attributes) && attributes.map_state == IsViewable)
            shown.push_back(managed);
    }
    if (shown.empty())
        return;
    auto it = std::find(shown.begin(), shown.end(), current);
    // Order is ascending window id over viewable clients; with the focus on none of them or on the
    // last, it wraps. Example: shown A, B, C with C focused picks A.
    Window const next = it == shown.end() || std::next(it) == shown.end() ? shown.front() : *std::next(it);
    XRaiseWindow(m_display, m_frames[next]);
    XSetInputFocus(m_display, next, RevertToPointerRoot, CurrentTime);
    XFlush(m_display);
}

void TestWindowManager::close_focused()
{
    Window const client = focused_client();
    if (client == None)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // NoEventMask with a client as destination delivers the message to the window's creator.
    XSendEvent(m_display, client, False, NoEventMask, &event);
}
