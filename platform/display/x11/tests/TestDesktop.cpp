#include "TestDesktop.h"

#include "TestTrayManager.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <dlfcn.h>
#include <poll.h>

namespace {

// The icon slots of the test tray manager are this many pixels a side.
constexpr int slot_middle = 12;

// Windows of the program come and go while the test looks at them: a request about a window
// that is gone fails quietly instead of ending the test process.
int ignore_errors(Display*, XErrorEvent*)
{
    return 0;
}

}

// XTest is loaded at run time: its development headers are not needed to build the tests.
// libXtst stays loaded: it hooks the closing of the connections it was used on.
struct TestDesktop::XTestCalls {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    using Key = int (*)(Display*, unsigned, int, unsigned long);
    // A missing library leaves all three pointers null, so available() is false and every
    // fake-input method refuses.
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    Motion motion = library ? reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
    Button button = library ? reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    Key key = library ? reinterpret_cast<Key>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
    bool available() const { return motion && button && key; }
};

TestDesktop::TestDesktop(std::string const& display)
    : m_user(XOpenDisplay(display.c_str()))
    , m_tray(std::make_unique<TestTrayManager>(display))
    , m_xtest(std::make_unique<XTestCalls>())
{
    // Xlib's error handler is process-wide, so it covers every connection in the test process, and
    // it is set even when this connection failed.
    XSetErrorHandler(ignore_errors);
    if (m_user) {
        // Top-level windows that appear or go wake the waits.
        XSelectInput(m_user, DefaultRootWindow(m_user), SubstructureNotifyMask);
        // The sync makes the root selection take effect on the server before the constructor
        // returns, so later window changes are reported.
        XSync(m_user, False);
    }
}

TestDesktop::~TestDesktop()
{
    m_tray.reset();
    if (m_user)
        XCloseDisplay(m_user);
}

bool TestDesktop::connected() const
{
    // Both connections must be open; a negative connection number from the tray manager means it
    // has none.
    return m_user && m_tray->connection_number() >= 0;
}

bool TestDesktop::can_fake_input() const
{
    return m_xtest->available();
}

bool TestDesktop::start_tray()
{
    if (!connected() || !m_tray->start())
        return false;
    // A panel at the bottom-right corner, as desktops have it: the corner at 0,0 is where
    // windows without a position of their own appear, and they must not cover the icons.
    XWindowAttributes tray {};
    // Example: on a 1024×768 screen a 48×24 tray window is moved to 976,744, flush with the
    // bottom-right corner.
    XGetWindowAttributes(m_user, m_tray->window(), &tray);
    int const screen = DefaultScreen(m_user);
    XMoveWindow(m_user, m_tray->window(), DisplayWidth(m_user, screen) - tray.width,
        DisplayHeight(m_user, screen) - tray.height);
    // Icons that dock, leave or end wake the waits.
    XSelectInput(m_user, m_tray->window(), SubstructureNotifyMask);
    XSync(m_user, False);
    return true;
}

std::vector<unsigned long> TestDesktop::docked_windows()
{
    // The docked icons are the tray window's children, in the order XQueryTree gives them; the
    // list is empty when the tray is not running or the query fails.
    std::vector<unsigned long> icons;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!m_tray->running() || !XQueryTree(m_user, m_tray->window(), &root, &parent, &children, &count))
        return icons;
    icons.assign(children, children + count);
    if (children)
        XFree(children);
    return icons;
}

int TestDesktop::docked_icons()
{
    return static_cast<int>(docked_windows().size());
}

bool TestDesktop::wait_for_docked_icons(int count, int timeout_ms)
{
    // A count of 0 waits for no icon at all; any other count is a minimum, so extra icons still
    // pass.
    return wait_until([&] { return count == 0 ? docked_icons() == 0 : docked_icons() >= count; }, timeout_ms);
}

bool TestDesktop::click_icon(int index, int button, int clicks)
{
    auto const docked = docked_windows();
    if (!can_fake_input() || index < 0 || index >= static_cast<int>(docked.size()))
        return false;
    int x = 0;
    int y = 0;
    Window child = None;
    // The point `slot_middle` pixels in from the icon window's corner is turned into root
    // coordinates for XTest.
    if (!XTranslateCoordinates(m_user, docked[static_cast<std::size_t>(index)], DefaultRootWindow(m_user), slot_middle,
            slot_middle, &x, &y, &child))
        return false;
    // Screen -1 tells XTest to use the pointer's current screen.
    m_xtest->motion(m_user, -1, x, y, CurrentTime);
    // Each click is a press and a release at the same spot with no pause, so clicks = 2 plays a
    // double click.
    for (int i = 0; i < clicks; ++i) {
        m_xtest->button(m_user, static_cast<unsigned>(button), True, CurrentTime);
        m_xtest->button(m_user, static_cast<unsigned>(button), False, CurrentTime);
    }
    XSync(m_user, False);
    return true;
}

// Needs no XTest: the icon's window is resized directly, as its tray would do it.
bool TestDesktop::resize_icon(int index, int width, int height)
{
    auto const docked = docked_windows();
    if (index < 0 || index >= static_cast<int>(docked.size()) || width <= 0 || height <= 0)
        return false;
    XResizeWindow(m_user, docked[static_cast<std::size_t>(index)], static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(m_user, False);
    return true;
}

bool TestDesktop::move_pointer(int x, int y, int steps)
{
    if (!can_fake_input() || steps < 1)
        return false;
    Window root = None;
    Window child = None;
    int from_x = 0;
    int from_y = 0;
    int ignored = 0;
    unsigned buttons = 0;
    XQueryPointer(m_user, DefaultRootWindow(m_user), &root, &child, &from_x, &from_y, &ignored, &ignored, &buttons);
    // The path is split evenly and ends exactly on the target: from 0,0 to 100,50 in 4 steps the
    // pointer visits 25,12; 50,25; 75,37; 100,50, since integer division rounds down.
    for (int i = 1; i <= steps; ++i)
        m_xtest->motion(m_user, -1, from_x + (x - from_x) * i / steps, from_y + (y - from_y) * i / steps, CurrentTime);
    XSync(m_user, False);
    return true;
}

bool TestDesktop::press_key(unsigned long window, char const* name)
{
    KeySym const keysym = XStringToKeysym(name);
    KeyCode const code = keysym == NoSymbol ? 0 : XKeysymToKeycode(m_user, keysym);
    if (!can_fake_input() || code == 0)
        return false;
    // The X focus is moved to `window` first, so the faked key goes to it and to no other window.
    XSetInputFocus(m_user, window, RevertToPointerRoot, CurrentTime);
    m_xtest->key(m_user, code, True, CurrentTime);
    m_xtest->key(m_user, code, False, CurrentTime);
    XSync(m_user, False);
    return true;
}

bool TestDesktop::press_button(int x, int y, int button)
{
    if (!can_fake_input())
        return false;
    // Only the press happens here; release_button lifts the button wherever the pointer then is,
    // so press_button, move_pointer and release_button make a drag.
    m_xtest->motion(m_user, -1, x, y, CurrentTime);
    m_xtest->button(m_user, static_cast<unsigned>(button), True, CurrentTime);
    XSync(m_user, False);
    return true;
}

bool TestDesktop::release_button(int button)
{
    if (!can_fake_input())
        return false;
    m_xtest->button(m_user, static_cast<unsigned>(button), False, CurrentTime);
    XSync(m_user, False);
    return true;
}

bool TestDesktop::click_at(int x, int y, int button, int clicks)
{
    // Stops at the first failure; a count of zero or less fakes nothing and returns true.
    for (int i = 0; i < clicks; ++i) {
        if (!press_button(x, y, button) || !release_button(button))
            return false;
    }
    return true;
}

bool TestDesktop::turn_wheel(int x, int y, int notches)
{
    // Positive notches use button 4 and negative ones button 5, the X wheel buttons; e.g. -3 gives
    // three clicks of button 5, and 0 gives none.
    int const button = notches > 0 ? 4 : 5;
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        if (!press_button(x, y, button) || !release_button(button))
            return false;
    }
    return true;
}

bool TestDesktop::fake_key(char const* name, bool down)
{
    KeySym const keysym = XStringToKeysym(name);
    KeyCode const code = keysym == NoSymbol || !m_user ? 0 : XKeysymToKeycode(m_user, keysym);
    if (!can_fake_input() || code == 0)
        return false;
    // Only one half of a keystroke is sent, so a key can stay held across calls; the caller must
    // send the matching key_up.
    m_xtest->key(m_user, code, down ? True : False, CurrentTime);
    XSync(m_user, False);
    return true;
}

bool TestDesktop::key_down(char const* name)
{
    return fake_key(name, true);
}

bool TestDesktop::key_up(char const* name)
{
    return fake_key(name, false);
}

namespace {

// The keysym a chord's part names: modifiers by their usual names, letters as typed.
std::string keysym_name(std::string part)
{
    std::string lower = part;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "shift")
        return "Shift_L";
    if (lower == "ctrl" || lower == "control")
        return "Control_L";
    if (lower == "alt")
        return "Alt_L";
    if (lower == "super")
        return "Super_L";
    // A single character is lowered, so "A" becomes "a", the letter key's own keysym, and Alt+A
    // holds no Shift; longer names such as "F4" or "Return" pass unchanged.
    if (part.size() == 1)
        return lower;
    return part;
}

} // namespace

bool TestDesktop::key_chord(std::string const& chord)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The search for '+' starts one past each part's start, so a '+' that opens a part is a key:
    // "Ctrl++" splits into "Ctrl" and "+".
    for (std::size_t plus = chord.find('+', 1); plus != std::string::npos; plus = chord.find('+', start + 1)) {
        parts.push_back(keysym_name(chord.substr(start, plus - start)));
        start = plus + 1;
    }
    parts.push_back(keysym_name(chord.substr(start)));
    std::size_t held = 0;
    bool ok = true;
    // Every part but the last is pressed in order; `held` counts each one tried, the failed one
    // included, so all of them are released below.
    for (; ok && held + 1 < parts.size(); ++held)
        ok = key_down(parts[held].c_str());
    // The last part is pressed and released while the others are held, and is skipped when a
    // modifier already failed.
    ok = ok && key_down(parts.back().c_str()) && key_up(parts.back().c_str());
    while (held > 0)
        ok = key_up(parts[--held].c_str()) && ok;
    return ok;
}

bool TestDesktop::type_text(std::string const& text)
{
    for (char const c : text) {
        // Printable ASCII characters are their own Latin-1 keysyms.
        if (c < 0x20 || c > 0x7E)
            return false;
        KeySym const keysym = static_cast<KeySym>(c);
        KeyCode const code = keysym == NoSymbol || !m_user ? 0 : XKeysymToKeycode(m_user, keysym);
        if (code == 0)
            return false;
        // The keysym is the first on its key without Shift, the second with it.
        bool const shifted = XkbKeycodeToKeysym(m_user, code, 0, 0) != keysym;
        std::string const chord = shifted ? "Shift+" : "";
        // The chord names the key by its unshifted keysym: with a US layout 'A' becomes "Shift+a"
        // and '!' becomes "Shift+1".
        char const* key_name = XKeysymToString(XkbKeycodeToKeysym(m_user, code, 0, 0));
        if (!key_name || !key_chord(chord + key_name))
            return false;
    }
    return true;
}

void TestDesktop::sync()
{
    if (m_user)
        XSync(m_user, False);
}

long TestDesktop::screen_pixel(int x, int y)
{
    if (!m_user)
        return -1;
    // Reading from the root window gives what the screen shows at that point, whichever window
    // covers it.
    XImage* image = XGetImage(m_user, DefaultRootWindow(m_user), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    // The test server's 24-bit true colour: red, green and blue bytes from high to low.
    bool const rgb24 = image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    // The result is 0xRRGGBB, e.g. 0xFF0000 for pure red; -1 means no connection, a failed read or
    // a visual with another channel layout.
    long const rgb = rgb24 ? static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF) : -1;
    XDestroyImage(image);
    return rgb;
}

std::vector<long> TestDesktop::screen_row(int x, int y, int width)
{
    std::vector<long> row;
    if (!m_user || width <= 0)
        return row;
    XImage* image = XGetImage(m_user, DefaultRootWindow(m_user), x, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!image)
        return row;
    bool const rgb24 = image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    // With any other channel layout the row stays empty instead of holding -1 values.
    for (int i = 0; rgb24 && i < width; ++i)
        row.push_back(static_cast<long>(XGetPixel(image, i, 0) & 0xFFFFFF));
    XDestroyImage(image);
    return row;
}

bool TestDesktop::wait_for_pixel(int x, int y, long rgb, int timeout_ms)
{
    // Only an exact 0xRRGGBB match ends the wait.
    return wait_until([&] { return screen_pixel(x, y) == rgb; }, timeout_ms);
}

std::vector<unsigned long> TestDesktop::top_level_windows()
{
    std::vector<unsigned long> shown;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!m_user || !XQueryTree(m_user, DefaultRootWindow(m_user), &root, &parent, &children, &count))
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes {};
        // Only viewable windows count, so unmapped and iconified ones are left out; under a window
        // manager these root children are frames.
        if (XGetWindowAttributes(m_user, children[i], &attributes) && attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

std::vector<unsigned long> TestDesktop::program_windows()
{
    std::vector<unsigned long> windows;
    // The tray panel is the desktop's own and is dropped; the docked icons are not root children
    // and are added from the tray.
    for (unsigned long w : top_level_windows())
        if (!m_tray->running() || w != m_tray->window())
            windows.push_back(w);
    auto const docked = docked_windows();
    windows.insert(windows.end(), docked.begin(), docked.end());
    return windows;
}

std::vector<long> TestDesktop::numbers_of(unsigned long window, char const* property)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most 64 numbers are read; a property of another
    // format gives an empty list.
    XGetWindowProperty(m_user, window, XInternAtom(m_user, property, False), 0, 64, False, AnyPropertyType, &actual,
        &format, &count, &after, &data);
    std::vector<long> numbers;
    if (data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        auto const* items = reinterpret_cast<long const*>(data);
        numbers.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return numbers;
}

std::string TestDesktop::text_of(unsigned long window, char const* property)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The text is cut at 4096 bytes, since the length is counted in 32-bit units; only 8-bit
    // properties give text.
    XGetWindowProperty(m_user, window, XInternAtom(m_user, property, False), 0, 1024, False, AnyPropertyType, &actual,
        &format, &count, &after, &data);
    std::string text = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
    if (data)
        XFree(data);
    return text;
}

bool TestDesktop::size_limits(unsigned long window, int min[2], int max[2])
{
    XSizeHints hints {};
    long supplied = 0;
    if (!XGetWMNormalHints(m_user, window, &hints, &supplied) || !(hints.flags & (PMinSize | PMaxSize)))
        return false;
    // A bound without its flag is reported as 0: hints with only a minimum of 200×100 give min
    // {200, 100} and max {0, 0}.
    min[0] = hints.flags & PMinSize ? hints.min_width : 0;
    min[1] = hints.flags & PMinSize ? hints.min_height : 0;
    max[0] = hints.flags & PMaxSize ? hints.max_width : 0;
    max[1] = hints.flags & PMaxSize ? hints.max_height : 0;
    return true;
}

std::string TestDesktop::title_of(unsigned long window)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // _NET_WM_NAME is tried first, then WM_NAME through XFetchName.
    XGetWindowProperty(m_user, window, XInternAtom(m_user, "_NET_WM_NAME", False), 0, 1024, False, AnyPropertyType,
        &actual, &format, &count, &after, &data);
    std::string title = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
    if (data)
        XFree(data);
    if (!title.empty())
        return title;
    char* name = nullptr;
    if (XFetchName(m_user, window, &name) && name) {
        title = name;
        XFree(name);
    }
    if (!title.empty())
        return title;
    // A manager's frame: the title of the client inside.
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned inside = 0;
    if (XQueryTree(m_user, window, &root, &parent, &children, &inside) && parent == DefaultRootWindow(m_user)) {
        // A child's parent is the frame, not the root, so the recursion goes down at most one
        // level and takes the first child with a title.
        for (unsigned i = 0; title.empty() && i < inside; ++i)
            title = title_of(children[i]);
    }
    if (children)
        XFree(children);
    return title;
}

unsigned long TestDesktop::window_titled(std::string const& title)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!m_user || !XQueryTree(m_user, DefaultRootWindow(m_user), &root, &parent, &children, &count))
        return 0;
    // The list is copied before XFree; the loop below runs only over the first `count` entries, so
    // only the root's own children are expanded, one level down.
    std::vector<Window> candidates(children, children + count);
    if (children)
        XFree(children);
    for (std::size_t i = 0; i < count; ++i) {
        Window* inner = nullptr;
        unsigned inner_count = 0;
        if (XQueryTree(m_user, candidates[i], &root, &parent, &inner, &inner_count))
            candidates.insert(candidates.end(), inner, inner + inner_count);
        if (inner)
            XFree(inner);
    }
    // The root's children are tried before their children, and the first match wins; 0 means no
    // window has that title.
    for (Window w : candidates) {
        char* name = nullptr;
        bool const named = XFetchName(m_user, w, &name) && name;
        if (name)
            XFree(name);
        // Only a window named itself: a frame borrows its client's title.
        if (named && title_of(w) == title)
            return w;
    }
    return 0;
}

bool TestDesktop::window_rect(unsigned long window, int rect[4], bool* viewable)
{
    XWindowAttributes attributes {};
    if (!m_user || !XGetWindowAttributes(m_user, window, &attributes))
        return false;
    Window child = None;
    int x = 0;
    int y = 0;
    if (!XTranslateCoordinates(m_user, window, DefaultRootWindow(m_user), 0, 0, &x, &y, &child))
        return false;
    rect[0] = x;
    rect[1] = y;
    // The rectangle is left, top, right, bottom in root coordinates, the border left out: a window
    // at 10,20 of 300×200 gives {10, 20, 310, 220}.
    rect[2] = x + attributes.width;
    rect[3] = y + attributes.height;
    if (viewable)
        *viewable = attributes.map_state == IsViewable;
    return true;
}

bool TestDesktop::wait_for_window_manager(int timeout_ms)
{
    Atom const selection = XInternAtom(m_user, "WM_S0", False);
    Atom const check = XInternAtom(m_user, "_NET_SUPPORTING_WM_CHECK", False);
    return wait_until(
        [&] {
            // A window manager counts as ready once some client owns WM_S0 and the root's
            // _NET_SUPPORTING_WM_CHECK names one window.
            if (XGetSelectionOwner(m_user, selection) == None)
                return false;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(m_user, DefaultRootWindow(m_user), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                &after, &data);
            bool const announced = data && count == 1;
            if (data)
                XFree(data);
            return announced;
        },
        timeout_ms);
}

bool TestDesktop::ask_iconify(unsigned long window)
{
    // XIconifyWindow only asks the window manager to iconify the window; whether and when it does
    // so is the manager's choice.
    if (!m_user || !XIconifyWindow(m_user, window, DefaultScreen(m_user)))
        return false;
    XSync(m_user, False);
    return true;
}

bool TestDesktop::ask_maximise(unsigned long window)
{
    if (!m_user)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_user, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(m_user, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(m_user, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 2; // a pager or task bar asks
    // The request goes to the root window with both maximise atoms, so the window manager changes
    // the state, not the window itself; true means the request was sent.
    XSendEvent(m_user, DefaultRootWindow(m_user), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_user, False);
    return true;
}

unsigned long TestDesktop::active_window()
{
    if (!m_user)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_user, DefaultRootWindow(m_user), XInternAtom(m_user, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
        XA_WINDOW, &type, &format, &count, &after, &data);
    // Returns 0 when there is no connection or no window manager sets a single active window.
    unsigned long const active = data && format == 32 && count == 1 ? reinterpret_cast<unsigned long*>(data)[0] : 0;
    if (data)
        XFree(data);
    return active;
}

bool TestDesktop::framed(unsigned long window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    bool const known = m_user && XQueryTree(m_user, window, &root, &parent, &children, &count);
    if (children)
        XFree(children);
    // A window reparented into a frame has a parent other than the root; an unknown window or a
    // missing connection gives false.
    return known && parent != root;
}

void TestDesktop::serve_while_waiting(int connection, std::function<void()> take)
{
    // One served connection at a time: a new call replaces both the connection and the callback,
    // and a negative connection leaves the callback run but not polled.
    m_served_connection = connection;
    m_serve = std::move(take);
}

bool TestDesktop::window_shown(std::string const& title)
{
    auto const windows = top_level_windows();
    // title_of follows frames to their clients, so a title is found even when a window manager
    // framed the window.
    return std::any_of(windows.begin(), windows.end(), [&](unsigned long w) { return title_of(w) == title; });
}

bool TestDesktop::wait_for_window(std::string const& title, int timeout_ms)
{
    return wait_until([&] { return window_shown(title); }, timeout_ms);
}

bool TestDesktop::wait_until_no_window(std::string const& title, int timeout_ms)
{
    return wait_until([&] { return !window_shown(title); }, timeout_ms);
}

bool TestDesktop::wait_until_gone(unsigned long window, int timeout_ms)
{
    return wait_until(
        [&] {
            auto const shown = top_level_windows();
            return std::find(shown.begin(), shown.end(), window) == shown.end();
        },
        timeout_ms);
}

std::vector<unsigned long> TestDesktop::wait_for_new_windows(std::vector<unsigned long> const& before, int timeout_ms)
{
    std::vector<unsigned long> fresh;
    wait_until(
        [&] {
            fresh.clear();
            for (unsigned long w : top_level_windows())
                if (std::find(before.begin(), before.end(), w) == before.end())
                    fresh.push_back(w);
            // The list is rebuilt on each check, so it holds only windows still shown and is empty
            // after a timeout.
            return !fresh.empty();
        },
        timeout_ms);
    return fresh;
}

void TestDesktop::take_events(int wait_ms)
{
    // The user connection always takes slot 0; the tray's and the served connection are added only
    // when valid, so one to three descriptors are polled.
    pollfd fds[3] = { { ConnectionNumber(m_user), POLLIN, 0 }, { -1, POLLIN, 0 }, { -1, POLLIN, 0 } };
    nfds_t watched = 1;
    if (m_tray->connection_number() >= 0)
        fds[watched++].fd = m_tray->connection_number();
    if (m_served_connection >= 0)
        fds[watched++].fd = m_served_connection;
    // Events Xlib has already read sit in its queue and would not wake poll on the socket, so poll
    // waits only when nothing is pending; XPending also flushes queued requests.
    if (XPending(m_user) == 0)
        ::poll(fds, watched, wait_ms);
    while (XPending(m_user) > 0) {
        XEvent event;
        // The events are discarded: they were selected only to end the poll early when windows or
        // icons change.
        XNextEvent(m_user, &event);
    }
    if (m_tray->running())
        m_tray->handle_requests();
    if (m_serve)
        m_serve();
}
