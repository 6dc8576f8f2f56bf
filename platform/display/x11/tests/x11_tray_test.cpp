// The tray, window icons and typed text against a private Xvfb. A test tray manager plays the
// desktop's tray; the test process is also the program and the user. Nothing waits in real
// time: each side handles what the server has for it after a round trip.
// gtest goes before the X11 headers, whose None and Bool macros it would trip over.
#include "platform/display/tests/DisplayFixture.h"
#include "platform/display/tests/TestIcons.h"

#include "TestTrayManager.h"
#include "XvfbServer.h"

#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/KeyMap.h"
#include "platform/gdi/SysPaint.h"
#include "platform/user/InputDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dlfcn.h>
#include <fstream>
#include <unistd.h>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

// Message number the owner window gets for tray callbacks; WM_USER + 100 keeps it in the range a
// program may define for itself, and owner_proc matches on it together with icon_id.
constexpr UINT tray_callback = WM_USER + 100;
constexpr UINT icon_id = 222;

// What owner_proc saw during one test; SetUp clears it, so each test starts with empty lists.
struct Received {
    std::vector<LPARAM> tray; // the mouse messages of tray callbacks
    // One byte per WM_CHAR, because the cast keeps only the low byte of wparam; a two-byte UTF-8
    // result therefore needs two WM_CHAR messages of one byte each.
    std::string chars;
};
// A global, because owner_proc is a plain window procedure with nowhere else to keep state.
Received g_received;

// Records the tray callbacks of icon_id (their lparam is the mouse message) and every WM_CHAR,
// then lets DefWindowProc handle the message as usual, so the owner still behaves like an ordinary
// window.
LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == tray_callback && wparam == icon_id)
        g_received.tray.push_back(lparam);
    if (message == WM_CHAR)
        g_received.chars += static_cast<char>(wparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class X11TrayTest : public XvfbSuite<DisplayTest> {
protected:
    void SetUp() override
    {
        // Leaves SetUp at once when no Xvfb runs; TearDown checks available() for the same reason.
        XVFB_SKIP_WITHOUT_SERVER();
        DisplayTest::SetUp();
        // A window class outlives a single test, so it is registered once per process; if
        // RegisterClass fails, the next SetUp tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpszClassName = "X11TrayOwner";
            wc.lpfnWndProc = owner_proc;
            registered = RegisterClass(&wc) != 0;
        }
        g_received = {};
        platform::user::input::reset();
        // A second connection of its own that acts as the user and as other clients; its requests
        // reach the server independently of the presenter's, which is why settle() starts with
        // XSync on it.
        user = XOpenDisplay(server->display().c_str());
        ASSERT_NE(user, nullptr);
        // Built but not started: tests that want a tray call start() themselves, and a test that
        // never does sees the presenter without a manager.
        manager = std::make_unique<TestTrayManager>(server->display());
        // A hidden 1 x 1 popup that owns the icon and receives its callbacks.
        owner = CreateWindowEx(0, "X11TrayOwner", "hidden owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
            nullptr);
    }

    void TearDown() override
    {
        if (!server->available())
            return;
        DisplayTest::TearDown(); // the presenter goes first: its icons leave the tray
        // Reset only after the presenter is gone, and the icons destroyed after that, so nothing
        // still drawing uses a freed HICON.
        manager.reset();
        for (HICON icon : icons)
            DestroyIcon(icon);
        if (user)
            XCloseDisplay(user);
    }

    void start_presenter()
    {
        std::string error;
        auto made = make_x11_presenter(server->display(), error);
        ASSERT_TRUE(made) << error;
        // The raw pointer gives the tests the X11-only queries; the fixture owns the object
        // through install_presenter.
        presenter = static_cast<x11::X11Display*>(made.get());
        install_presenter(std::move(made));
    }

    // Each call keeps its new HICON in icons until TearDown; set() replaces the whole tray list
    // with one entry of the same owner and id, so a second call changes the existing icon instead
    // of adding one.
    void show_icon(std::uint32_t colour, std::string tip)
    {
        icons.push_back(display_test::make_icon(colour));
        tray->set({ TrayIcon { owner, icon_id, tray_callback, icons.back(), std::move(tip) } });
        report_tray_changed();
    }

    void settle()
    {
        // Makes the server finish every request of the user connection before the program looks.
        XSync(user, False);
        // One round's handling can send new requests whose answers arrive only in the next round,
        // as in dock, embed, expose, draw; the final pump handles messages posted by the last
        // sync.
        for (int round = 0; round < 3; ++round) {
            platform::testing::pump_until_idle();
            presenter->sync_with_server();
        }
        platform::testing::pump_until_idle();
    }

    // Settles, lets the manager dock what asked, and settles again (the icon is drawn).
    std::vector<Window> settle_with_manager()
    {
        settle();
        // Returns only the windows docked in this call; the second settle lets the presenter
        // answer the embedding and draw.
        auto docked = manager->handle_requests();
        settle();
        return docked;
    }

    // Asked anew each time, because the window changes when the icon moves between fallback and
    // dock.
    Window icon_window() { return presenter->tray_window(owner, icon_id); }

    // Reads one pixel through the user connection and keeps 24 bits of RGB; the failure value
    // 0xFFFFFFFF can never equal a masked colour, so a failed read shows up as a mismatch.
    std::uint32_t pixel(Window window, int x, int y)
    {
        XImage* image = XGetImage(user, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFFu;
        auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return value;
    }

    // A failed query yields None, which the tests take to mean the window was destroyed.
    Window parent_of(Window window)
    {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(user, window, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        return parent;
    }

    // Reads up to 4096 items, enough for a 16 x 16 _NET_WM_ICON of 2 + 256 values; a missing
    // property, or one not of format 32, gives an empty vector.
    std::vector<unsigned long> property(Window window, char const* name, Atom type)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(user, window, XInternAtom(user, name, False), 0, 4096, False, type, &actual, &format,
            &count, &after, &data);
        std::vector<unsigned long> values;
        // Xlib hands 32-bit values over as longs, sign-extended.
        for (unsigned long i = 0; data && format == 32 && i < count; ++i)
            values.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFFul);
        if (data)
            XFree(data);
        return values;
    }

    // Raw bytes of _NET_WM_NAME of any type; for 8-bit data count is the byte length.
    std::string name_of(Window window)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(user, window, XInternAtom(user, "_NET_WM_NAME", False), 0, 1024, False, AnyPropertyType,
            &actual, &format, &count, &after, &data);
        std::string text = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data)
            XFree(data);
        return text;
    }

    bool viewable(Window window)
    {
        XWindowAttributes attributes {};
        // IsViewable needs the window and all its ancestors mapped, so a docked icon counts only
        // while the tray window is mapped too.
        return XGetWindowAttributes(user, window, &attributes) && attributes.map_state == IsViewable;
    }

    // A synthetic press or release sent straight to the window; the caller's timestamps decide
    // double clicks, and the root position 50,12 is where the owner later finds the cursor.
    void send_button(Window window, unsigned button, bool press, Time time)
    {
        XEvent event {};
        event.xbutton.type = press ? ButtonPress : ButtonRelease;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(user);
        event.xbutton.button = button;
        event.xbutton.time = time;
        event.xbutton.x = event.xbutton.y = 8;
        event.xbutton.x_root = 50;
        event.xbutton.y_root = 12;
        event.xbutton.same_screen = True;
        XSendEvent(user, window, False, press ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    // The pointer crossing into (or out of) `window` at 50,12 of the root, or moving there.
    void send_pointer(Window window, int type)
    {
        XEvent event {};
        event.type = type;
        event.xany.window = window;
        if (type == MotionNotify) {
            event.xmotion.root = DefaultRootWindow(user);
            event.xmotion.x_root = 50;
            event.xmotion.y_root = 12;
            event.xmotion.same_screen = True;
        } else {
            event.xcrossing.root = DefaultRootWindow(user);
            event.xcrossing.x_root = 50;
            event.xcrossing.y_root = 12;
            event.xcrossing.same_screen = True;
        }
        // Only clients that selected this mask on the window receive the event, so the mask has to
        // match the event type.
        long const mask = type == MotionNotify ? PointerMotionMask : type == EnterNotify ? EnterWindowMask : LeaveWindowMask;
        XSendEvent(user, window, False, mask, &event);
    }

    // The visible tool tip windows of the process.
    static std::vector<HWND> shown_tips()
    {
        std::vector<HWND> tips;
        // Walks the top-level windows of the tool tip class, each search continuing after the
        // previous hit.
        for (HWND hwnd = FindWindowEx(nullptr, nullptr, "tooltips_class32", nullptr); hwnd;
             hwnd = FindWindowEx(nullptr, hwnd, "tooltips_class32", nullptr)) {
            if (IsWindowVisible(hwnd))
                tips.push_back(hwnd);
        }
        return tips;
    }

    static std::uint32_t face()
    {
        // COLORREF is 0x00BBGGRR; this reorders it into the 0xRRGGBB that pixel() returns, so
        // RGB(0xD4, 0xD0, 0xC8) becomes 0xD4D0C8.
        COLORREF c = GetSysColor(COLOR_3DFACE);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    // Not owned; the fixture holds the object.
    x11::X11Display* presenter = nullptr;
    Display* user = nullptr;
    std::unique_ptr<TestTrayManager> manager;
    HWND owner {};
    std::vector<HICON> icons;
};

}

TEST_F(X11TrayTest, IconDocksWithTheManagerAndFollowsImageAndTip)
{
    ASSERT_TRUE(manager->start());
    start_presenter();
    show_icon(0x00CC2211, "Link is up");
    auto docked = settle_with_manager();

    // Exactly one request was handled: the icon docked once.
    ASSERT_EQ(docked.size(), 1u);
    EXPECT_EQ(presenter->tray_manager(), manager->window());
    EXPECT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Docked);
    Window window = icon_window();
    EXPECT_EQ(docked[0], window);
    EXPECT_EQ(parent_of(window), manager->window());
    EXPECT_TRUE(viewable(window));
    auto xembed = property(window, "_XEMBED_INFO", XInternAtom(user, "_XEMBED_INFO", False));
    ASSERT_EQ(xembed.size(), 2u);
    EXPECT_EQ(xembed[1], 1u); // mapped once embedded
    EXPECT_EQ(name_of(window), "Link is up");
    // The manager made the slot 24 x 24: the 16 x 16 image sits in its middle, its
    // transparent rows and the slot around it on the tray's own background.
    EXPECT_EQ(pixel(window, 12, 16), 0xCC2211u);
    EXPECT_EQ(pixel(window, 12, 5), TestTrayManager::background);
    EXPECT_EQ(pixel(window, 1, 1), TestTrayManager::background);

    // Same owner and id: the tray keeps the same window and redraws it with the new image and
    // name.
    show_icon(0x001144EE, "Weak signal");
    settle_with_manager();
    EXPECT_EQ(icon_window(), window);
    EXPECT_EQ(pixel(window, 12, 16), 0x1144EEu);
    EXPECT_EQ(name_of(window), "Weak signal");

    // An empty list removes the icon; no docking is involved, so a plain settle is enough.
    tray->set({});
    report_tray_changed();
    settle();
    EXPECT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Absent);
    EXPECT_EQ(parent_of(window), None); // destroyed
}

// Another client may give the icon's window any size: the icon is drawn into at most 256 x 256
// in its middle, the rest is the server's background, and a huge window costs no memory.
TEST_F(X11TrayTest, AnIconWindowResizedByAnotherClientDrawsAtMost256Square)
{
    ASSERT_TRUE(manager->start());
    start_presenter();
    show_icon(0x00CC2211, "Link is up");
    settle_with_manager();
    Window window = icon_window();
    ASSERT_NE(window, None);
    // The tray is grown first, because XGetImage fails unless the read rectangle is visible on
    // screen, and a 300 x 300 child inside a 24 x 24 parent would be clipped.
    XResizeWindow(user, manager->window(), 400, 400);
    XResizeWindow(user, window, 300, 300);
    settle();
    // The drawn square is (22, 22) to (278, 278); the image's opaque part sits at its middle.
    EXPECT_EQ(pixel(window, 150, 154), 0xCC2211u);
    EXPECT_EQ(pixel(window, 30, 30), TestTrayManager::background);
    EXPECT_EQ(pixel(window, 2, 2), TestTrayManager::background);

    auto resident_bytes = [] {
        long pages = 0;
        long resident = 0;
        // statm gives the total and resident sizes in pages, so resident pages times the page size
        // is bytes.
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return resident * ::sysconf(_SC_PAGESIZE);
    };
    long const before = resident_bytes();
    // At four bytes a pixel this window would take 32000 × 32000 × 4 ≈ 4 GB, so staying under 100
    // MiB shows drawing never allocates the whole window.
    XResizeWindow(user, window, 32000, 32000);
    settle();
    // Width and height of zero reach to the window's edges, and True makes the server send Expose,
    // forcing a full redraw.
    XClearArea(user, window, 0, 0, 0, 0, True); // the whole window exposed again
    settle();
    EXPECT_LT(resident_bytes() - before, 100l * 1024 * 1024);
    EXPECT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Docked);
}

TEST_F(X11TrayTest, DoubleClickAndRightPressReachTheOwnersCallback)
{
    ASSERT_TRUE(manager->start());
    start_presenter();
    show_icon(0x00CC2211, "Link is up");
    settle_with_manager();
    Window window = icon_window();
    ASSERT_NE(window, None);

    // Each release follows its press by 40 ms and the second press comes 200 ms after the first,
    // close enough to turn into WM_LBUTTONDBLCLK; the right press at 5000 is far later.
    send_button(window, Button1, true, 1000);
    send_button(window, Button1, false, 1040);
    send_button(window, Button1, true, 1200);
    send_button(window, Button1, false, 1240);
    send_button(window, Button3, true, 5000);
    settle();
    std::vector<LPARAM> expected { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONDOWN };
    EXPECT_EQ(g_received.tray, expected);
    // The owner opens its menu at the pointer.
    POINT cursor {};
    // The cursor position comes from the events' x_root and y_root, 50 and 12.
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 50);
    EXPECT_EQ(cursor.y, 12);
}

// The pointer resting on a docked icon shows the icon's tip after the tool tips' initial delay,
// 20 pixels below the pointer, as a window of its own on the server; leaving the icon ends it.
// The owner hears the moves, as the taskbar tells them.
TEST_F(X11TrayTest, PointerRestingOnTheIconShowsItsTipUntilItLeaves)
{
    ASSERT_TRUE(manager->start());
    start_presenter();
    show_icon(0x00CC2211, "Link is up");
    settle_with_manager();
    Window const window = icon_window();
    ASSERT_NE(window, None);

    send_pointer(window, EnterNotify);
    send_pointer(window, MotionNotify);
    settle();
    // Entering and moving each give one WM_MOUSEMOVE.
    EXPECT_EQ(g_received.tray, (std::vector<LPARAM> { WM_MOUSEMOVE, WM_MOUSEMOVE }));
    // The tip's initial delay equals the double-click time here: one millisecond short shows
    // nothing, the next millisecond shows the tip.
    platform::manual_clock()->advance(GetDoubleClickTime() - 1);
    settle();
    EXPECT_TRUE(shown_tips().empty()) << "not before the initial delay";
    platform::manual_clock()->advance(1);
    settle();
    auto tips = shown_tips();
    ASSERT_EQ(tips.size(), 1u);
    char text[64] {};
    GetWindowText(tips[0], text, sizeof(text));
    EXPECT_STREQ(text, "Link is up");
    RECT r {};
    GetWindowRect(tips[0], &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 12 + 20);
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    bool on_server = false;
    // Looks among the root's top-level windows for a viewable one named with the tip's text.
    XQueryTree(user, DefaultRootWindow(user), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i)
        on_server = on_server || (viewable(children[i]) && name_of(children[i]) == "Link is up");
    if (children)
        XFree(children);
    EXPECT_TRUE(on_server) << "the tip shows on the server";

    send_pointer(window, LeaveNotify);
    settle();
    EXPECT_TRUE(shown_tips().empty());
    EXPECT_EQ(g_received.tray.size(), 2u) << "leaving is not a callback message";

    // After the auto-pop delay the tip goes, and comes back only once the pointer has left.
    send_pointer(window, EnterNotify);
    settle();
    platform::manual_clock()->advance(GetDoubleClickTime());
    settle();
    ASSERT_EQ(shown_tips().size(), 1u);
    // Ten double-click times pass the auto-pop delay while the pointer stays on the icon.
    platform::manual_clock()->advance(GetDoubleClickTime() * 10);
    settle();
    EXPECT_TRUE(shown_tips().empty()) << "auto-pop";
    // Moving without leaving first must not bring the tip back.
    send_pointer(window, MotionNotify);
    settle();
    platform::manual_clock()->advance(GetDoubleClickTime());
    settle();
    EXPECT_TRUE(shown_tips().empty()) << "not again while the pointer stays";
}

TEST_F(X11TrayTest, WithoutManagerAFallbackWindowShowsUntilOneAppearsAndAgainWhenItGoes)
{
    start_presenter();
    // The manager was never started, so no tray exists.
    show_icon(0x0022AA44, "Zorvel");
    settle();
    EXPECT_EQ(presenter->tray_manager(), None);
    ASSERT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Fallback);
    Window fallback = icon_window();
    EXPECT_TRUE(viewable(fallback));
    EXPECT_EQ(parent_of(fallback), DefaultRootWindow(user));
    auto states = property(fallback, "_NET_WM_STATE", XA_ATOM);
    EXPECT_NE(std::find(states.begin(), states.end(), XInternAtom(user, "_NET_WM_STATE_ABOVE", False)), states.end());
    EXPECT_EQ(pixel(fallback, 12, 16), 0x22AA44u);
    EXPECT_EQ(pixel(fallback, 12, 5), face()); // no tray behind: the button face
    auto wm_icon = property(fallback, "_NET_WM_ICON", XA_CARDINAL);
    // _NET_WM_ICON is width, height, then width × height ARGB values: 2 + 256 = 258.
    ASSERT_EQ(wm_icon.size(), 2u + 16 * 16);
    // Index 2 + 16 × 10 is row 10, column 0, opaque, so its alpha byte is FF.
    EXPECT_EQ(wm_icon[2 + 16 * 10], 0xFF22AA44u);

    ASSERT_TRUE(manager->start());
    auto docked = settle_with_manager();
    ASSERT_EQ(docked.size(), 1u);
    EXPECT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Docked);
    EXPECT_EQ(icon_window(), docked[0]);
    EXPECT_EQ(parent_of(fallback), None); // the fallback window is gone

    // The manager dies, and the icon windows it embedded with it.
    manager->stop();
    settle();
    EXPECT_EQ(presenter->tray_manager(), None);
    ASSERT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Fallback);
    EXPECT_TRUE(viewable(icon_window()));
    EXPECT_EQ(pixel(icon_window(), 12, 16), 0x22AA44u);
    // Changing placement sends the owner no callback.
    EXPECT_TRUE(g_received.tray.empty());
}

TEST_F(X11TrayTest, WindowIconsBecomeNetWmIcon)
{
    start_presenter();
    HWND top = CreateWindowEx(0, "X11TrayOwner", "with icon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
        nullptr, nullptr, nullptr, nullptr);
    settle();
    // The X window the presenter made for this top-level HWND.
    Window window = presenter->x_window_of(top);
    ASSERT_NE(window, None);
    // No _NET_WM_ICON until the program sets an icon.
    EXPECT_TRUE(property(window, "_NET_WM_ICON", XA_CARDINAL).empty());

    icons.push_back(display_test::make_icon(0x00ABCDEF));
    SendMessage(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.back()));
    settle();
    auto values = property(window, "_NET_WM_ICON", XA_CARDINAL);
    ASSERT_EQ(values.size(), 2u + 16 * 16);
    EXPECT_EQ(values[0], 16u);
    EXPECT_EQ(values[1], 16u);
    EXPECT_EQ(values[2], 0u);                         // a transparent top row
    EXPECT_EQ(values[2 + 16 * 15 + 15], 0xFFABCDEFu); // an opaque bottom corner
}

TEST_F(X11TrayTest, TextWithoutAVirtualKeyArrivesAsUtf8Chars)
{
    using XTestKey = int (*)(Display*, unsigned, int, unsigned long);
    // Loaded at run time, so the test builds without libXtst and is skipped where it is missing.
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    auto key = library ? reinterpret_cast<XTestKey>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
    if (!key)
        GTEST_SKIP() << "libXtst is not installed";
    start_presenter();
    HWND top = CreateWindowEx(0, "X11TrayOwner", "typing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 300, 200, 100,
        nullptr, nullptr, nullptr, nullptr);
    settle();
    SetFocus(top);
    Window window = presenter->x_window_of(top);
    // Sets the server's focus through the user connection, so the fake key events reach the
    // program's window; SetFocus covers the program's own side.
    XSetInputFocus(user, window, RevertToParent, CurrentTime);

    // A key of another layout: an unused key code made to give "é".
    int min_code = 0;
    int max_code = 0;
    XDisplayKeycodes(user, &min_code, &max_code);
    KeySym eacute[] = { XK_eacute, XK_Eacute };
    // Gives the highest key code two keysyms, for unshifted and shifted.
    XChangeKeyboardMapping(user, max_code, 2, eacute, 1);
    XSync(user, False);
    settle();
    // Press then release through XTest, each with no delay.
    key(user, static_cast<unsigned>(max_code), True, 0);
    key(user, static_cast<unsigned>(max_code), False, 0);
    settle();
    // The two UTF-8 bytes, arriving one WM_CHAR each.
    EXPECT_EQ(g_received.chars, "\xC3\xA9");
    // libXtst stays loaded: it hooked the closing of `user`, which TearDown does.
}

TEST(KeyText, KeysymsGiveTheirCharacterAsUtf8)
{
    struct Case {
        char const* name;
        unsigned long keysym;
        char const* expected;
    };
    // A keysym of 0x01000000 plus a code point stands for that Unicode character: U+20AC takes
    // three UTF-8 bytes, U+1F600 takes four; control characters, surrogates and values past
    // U+10FFFF give nothing.
    Case const cases[] = {
        { "ascii", XK_a, "a" },
        { "latin-1", XK_eacute, "\xC3\xA9" },
        { "unicode keysym", 0x010020ACul, "\xE2\x82\xAC" },
        { "beyond the basic plane", 0x0101F600ul, "\xF0\x9F\x98\x80" },
        { "function key", XK_F1, "" },
        { "control character", 0x01000007ul, "" },
        { "surrogate", 0x0100D800ul, "" },
        { "past the last code point", 0x01110000ul, "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::display::x11::utf8_from_keysym(c.keysym), c.expected);
    }
}

// An icon's window, docked or standing alone, names the program's process and machine, as
// every top-level window of the program does, and belongs to the program's group of windows.
TEST_F(X11TrayTest, IconWindowsNameTheProcessMachineAndGroup)
{
    start_presenter();
    show_icon(0x0022AA44, "Zorvel");
    settle();
    char host[256] {};
    // One byte short of the buffer, so a truncated name still ends with a zero.
    gethostname(host, sizeof host - 1);
    // A failed ASSERT inside the lambda leaves only the lambda, so the other placement is still
    // checked.
    auto check = [&](Window window) {
        auto pid = property(window, "_NET_WM_PID", XA_CARDINAL);
        ASSERT_EQ(pid.size(), 1u);
        EXPECT_EQ(pid[0], static_cast<unsigned long>(getpid()));
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // WM_CLIENT_MACHINE is read as STRING and compared with the host name byte for byte.
        XGetWindowProperty(user, window, XInternAtom(user, "WM_CLIENT_MACHINE", False), 0, 256, False, XA_STRING,
            &actual, &format, &count, &after, &data);
        EXPECT_EQ(data ? std::string(reinterpret_cast<char*>(data), count) : std::string(), host);
        if (data)
            XFree(data);
        XWMHints* hints = XGetWMHints(user, window);
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE(hints->flags & WindowGroupHint);
        EXPECT_NE(hints->window_group, 0u);
        XFree(hints);
    };
    ASSERT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Fallback);
    {
        // Reports which placement a failure belongs to.
        SCOPED_TRACE("fallback");
        check(icon_window());
    }
    ASSERT_TRUE(manager->start());
    settle_with_manager();
    ASSERT_EQ(presenter->tray_placement(owner, icon_id), x11::TrayPlacement::Docked);
    {
        SCOPED_TRACE("docked");
        check(icon_window());
    }
}
