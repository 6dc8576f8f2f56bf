// The X11 presenter under a window manager (the test's own, TestWindowManager, on a private
// Xvfb): minimising and restoring in both directions, activation asked of the manager, the
// hints that say what the manager may do with a window (its size, its buttons, its owner, its
// group), and pixels put through shared memory while windows change size. The test process is
// the program, the user (a second connection) and, through the manager's own connection, the
// desktop. Nothing waits in real time: each step is a round trip on every connection.
#include "TestWindowManager.h"
#include "XvfbServer.h"

#include "platform/display/tests/DisplayFixture.h"
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/SystemParameters.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/system/FileDialog.h"
#include "platform/system/FileDialogModel.h"
#include "platform/system/FileDialogWindow.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Testing.h"
#include "platform/user/WindowCore.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <dlfcn.h>
#include <unistd.h>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

std::vector<WPARAM> g_sizes; // the WM_SIZE kinds the windows received

LRESULT sizes_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_SIZE)
        g_sizes.push_back(wparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

std::atomic<int> g_x_errors { 0 };

int count_error(Display*, XErrorEvent*)
{
    ++g_x_errors;
    return 0;
}

// XTest is loaded at run time: its development headers are not needed to build the tests.
struct XTest {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    Motion motion = library ? reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
    Button button = library ? reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    bool available() const { return motion && button; }
};

constexpr DWORD fixed_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr TestWindowManager::Extents frame { 1, 1, 20, 1 };

class X11WindowManagerTest : public XvfbSuite<DisplayTest> {
protected:
    void SetUp() override
    {
        XVFB_SKIP_WITHOUT_SERVER();
        DisplayTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpszClassName = "WmTop";
            wc.lpfnWndProc = sizes_proc;
            RegisterClass(&wc);
            registered = true;
        }
        g_sizes.clear();
        platform::user::input::reset();
        manager = std::make_unique<TestWindowManager>(server->display(), frame);
        ASSERT_TRUE(manager->running());
        std::string error;
        auto made = make_x11_presenter(server->display(), error);
        ASSERT_TRUE(made) << error;
        presenter = static_cast<x11::X11Display*>(made.get());
        install_presenter(std::move(made));
        user = XOpenDisplay(server->display().c_str());
        ASSERT_NE(user, nullptr);
    }

    void TearDown() override
    {
        if (!server->available())
            return;
        DisplayTest::TearDown();
        manager.reset();
        if (user)
            XCloseDisplay(user);
        user = nullptr;
    }

    // Every connection has handled what the others asked: the program's core and X thread,
    // the manager, the user.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            XSync(user, False);
            platform::testing::pump_until_idle();
            presenter->sync_with_server();
            manager->take_events();
        }
        platform::testing::pump_until_idle();
        presenter->sync_with_server();
        platform::testing::pump_until_idle();
    }

    HWND make(char const* title, DWORD style, RECT r, HWND owner = nullptr)
    {
        HWND hwnd = CreateWindowEx(0, "WmTop", title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner,
            nullptr, nullptr, nullptr);
        surfaces->set_colour(hwnd, 0x00406080);
        return hwnd;
    }

    Window x_window(HWND hwnd) { return presenter->x_window_of(hwnd); }

    std::vector<long> property(Window id, char const* name, Atom type)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(user, id, XInternAtom(user, name, False), 0, 64, False, type, &actual, &format, &count,
            &after, &data);
        std::vector<long> values;
        for (unsigned long i = 0; data && format == 32 && i < count; ++i)
            values.push_back(reinterpret_cast<long*>(data)[i]);
        if (data)
            XFree(data);
        return values;
    }

    long wm_state(Window id)
    {
        Atom atom = XInternAtom(user, "WM_STATE", False);
        auto values = property(id, "WM_STATE", atom);
        return values.empty() ? WithdrawnState : values[0];
    }

    bool viewable(Window id)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(user, id, &attributes) && attributes.map_state == IsViewable;
    }

    // Where the X window's top-left corner is on the screen.
    POINT x_origin(Window id)
    {
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(user, id, DefaultRootWindow(user), 0, 0, &x, &y, &child);
        return POINT { x, y };
    }

    static POINT client_origin(HWND hwnd)
    {
        POINT origin { 0, 0 };
        ClientToScreen(hwnd, &origin);
        return origin;
    }

    XSizeHints normal_hints(Window id)
    {
        XSizeHints hints {};
        long supplied = 0;
        XGetWMNormalHints(user, id, &hints, &supplied);
        return hints;
    }

    // The server's time now, read as ICCCM suggests: the time stamp of a property change.
    Time server_now()
    {
        XSetWindowAttributes attributes {};
        attributes.event_mask = PropertyChangeMask;
        Window probe = XCreateWindow(user, DefaultRootWindow(user), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
            CopyFromParent, CWEventMask, &attributes);
        XChangeProperty(user, probe, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event {};
        XWindowEvent(user, probe, PropertyChangeMask, &event);
        XDestroyWindow(user, probe);
        return event.xproperty.time;
    }

    std::unique_ptr<TestWindowManager> manager;
    x11::X11Display* presenter = nullptr;
    Display* user = nullptr;
};

bool received(WPARAM kind)
{
    return std::find(g_sizes.begin(), g_sizes.end(), kind) != g_sizes.end();
}

}

// The program minimises, asks for activation (as the tray and a second start do), the manager
// minimises by its own button, the program restores: each time both sides agree, and the
// window comes back at its place.
TEST_F(X11WindowManagerTest, MinimisedByEitherSideAndBroughtBackAtItsPlace)
{
    HWND top = make("configuration", fixed_style | WS_VISIBLE, RECT { 300, 200, 620, 440 });
    settle();
    Window id = x_window(top);
    ASSERT_NE(id, 0u);
    RECT place {};
    GetWindowRect(top, &place);
    POINT const origin = client_origin(top);
    EXPECT_EQ(x_origin(id).x, origin.x);
    EXPECT_EQ(x_origin(id).y, origin.y);
    auto at_its_place = [&] {
        RECT now {};
        GetWindowRect(top, &now);
        EXPECT_TRUE(EqualRect(&now, &place));
        EXPECT_EQ(x_origin(id).x, origin.x);
        EXPECT_EQ(x_origin(id).y, origin.y);
    };

    ShowWindow(top, SW_MINIMIZE);
    settle();
    EXPECT_TRUE(manager->iconic(id));
    EXPECT_EQ(wm_state(id), IconicState);
    EXPECT_FALSE(viewable(id));
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(received(SIZE_MINIMIZED));

    g_sizes.clear();
    SetForegroundWindow(top);
    settle();
    EXPECT_EQ(manager->last_activation().window, id);
    EXPECT_EQ(manager->last_activation().source, 2); // on the user's behalf
    EXPECT_FALSE(manager->iconic(id));
    EXPECT_TRUE(viewable(id));
    EXPECT_FALSE(IsIconic(top));
    EXPECT_TRUE(received(SIZE_RESTORED));
    at_its_place();

    g_sizes.clear();
    manager->iconify(id);
    settle();
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(received(SIZE_MINIMIZED));

    ShowWindow(top, SW_RESTORE);
    settle();
    EXPECT_FALSE(manager->iconic(id));
    EXPECT_EQ(wm_state(id), NormalState);
    EXPECT_TRUE(viewable(id));
    EXPECT_FALSE(IsIconic(top));
    at_its_place();
}

// Activation is stamped with the time of the user's last press the program saw, and before
// any input with the server's current time, never with "current time" (0), which managers
// weigh as no user act at all.
TEST_F(X11WindowManagerTest, ActivationCarriesTheTimeOfTheLastInputElseTheServersTime)
{
    XTest xtest;
    if (!xtest.available())
        GTEST_SKIP() << "libXtst is not installed";
    HWND top = make("configuration", fixed_style | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    settle();
    Window id = x_window(top);
    ASSERT_NE(id, 0u);

    Time const before_asking = server_now();
    SetForegroundWindow(top);
    settle();
    Time const after_asking = server_now();
    EXPECT_EQ(manager->activations(), 1);
    EXPECT_GE(manager->last_activation().time, before_asking);
    EXPECT_LE(manager->last_activation().time, after_asking);

    POINT const inside = client_origin(top);
    Time const before_press = server_now();
    xtest.motion(user, -1, inside.x + 20, inside.y + 20, 0);
    xtest.button(user, 1, True, 0);
    xtest.button(user, 1, False, 0);
    settle();
    Time const after_press = server_now();
    SetForegroundWindow(top);
    settle();
    EXPECT_EQ(manager->activations(), 2);
    EXPECT_GE(manager->last_activation().time, before_press);
    EXPECT_LE(manager->last_activation().time, after_press);
}

// A window minimised while hidden maps minimised, as the manager's WM_STATE shows, and comes
// back when restored.
TEST_F(X11WindowManagerTest, AHiddenWindowMinimisedMapsMinimised)
{
    HWND top = make("hidden", fixed_style, RECT { 200, 150, 400, 300 });
    ShowWindow(top, SW_MINIMIZE);
    settle();
    Window id = x_window(top);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(manager->iconic(id));
    EXPECT_EQ(wm_state(id), IconicState);
    EXPECT_FALSE(viewable(id));

    ShowWindow(top, SW_RESTORE);
    settle();
    EXPECT_FALSE(IsIconic(top));
    EXPECT_FALSE(manager->iconic(id));
    EXPECT_TRUE(viewable(id));
    RECT now {};
    GetWindowRect(top, &now);
    EXPECT_EQ(now.left, 200);
    EXPECT_EQ(now.top, 150);
}

// A window without a sizing border has its size as both minimum and maximum: a manager's
// maximise leaves it as it is. The hint follows each size change the program makes (a
// window growing by a toggle) before the change is asked, so a manager that keeps windows
// within their hints lets it through. A sizable window has no such bounds and maximises.
TEST_F(X11WindowManagerTest, FixedSizeWindowsKeepTheirSizeAndTheHintFollowsTheProgramsResizes)
{
    HWND fixed = make("fixed", fixed_style | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    HWND sizable = make("sizable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 500, 100, 700, 300 });
    settle();
    Window fixed_id = x_window(fixed);
    Window sizable_id = x_window(sizable);
    ASSERT_NE(fixed_id, 0u);
    ASSERT_NE(sizable_id, 0u);
    auto expect_bounds = [&](SIZE client) {
        XSizeHints hints = normal_hints(fixed_id);
        ASSERT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
        EXPECT_EQ(hints.min_width, client.cx);
        EXPECT_EQ(hints.max_width, client.cx);
        EXPECT_EQ(hints.min_height, client.cy);
        EXPECT_EQ(hints.max_height, client.cy);
        XWindowAttributes attributes {};
        XGetWindowAttributes(user, fixed_id, &attributes);
        EXPECT_EQ(attributes.width, client.cx);
        EXPECT_EQ(attributes.height, client.cy);
    };
    RECT client {};
    GetClientRect(fixed, &client);
    expect_bounds(SIZE { client.right, client.bottom });
    EXPECT_EQ(normal_hints(sizable_id).flags & (PMinSize | PMaxSize), 0);

    for (int height : { 380, 200 }) {
        SCOPED_TRACE(height);
        SetWindowPos(fixed, nullptr, 0, 0, 300, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        settle();
        RECT now {};
        GetWindowRect(fixed, &now);
        EXPECT_EQ(now.bottom - now.top, height);
        GetClientRect(fixed, &client);
        expect_bounds(SIZE { client.right, client.bottom });
    }

    RECT before {};
    GetWindowRect(fixed, &before);
    manager->maximise(fixed_id);
    settle();
    RECT after {};
    GetWindowRect(fixed, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);

    GetWindowRect(sizable, &before);
    manager->maximise(sizable_id);
    settle();
    GetWindowRect(sizable, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
}

// The manager offers minimise, maximise and resizing by the style bits alone (Motif hints:
// functions resize 2, minimise 8, maximise 16; decorations resize handles 4, minimise 32,
// maximise 64).
TEST_F(X11WindowManagerTest, MotifHintsOfferWhatTheStyleHas)
{
    struct Case {
        char const* name;
        DWORD style;
        bool resize, minimize, maximize;
    } const cases[] = {
        { "sizable window", WS_OVERLAPPEDWINDOW, true, true, true },
        { "fixed window with a minimise button", fixed_style, false, true, false },
        { "modal dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = make(c.name, c.style | WS_VISIBLE, RECT { 50, 50, 250, 200 });
        settle();
        Atom motif = XInternAtom(user, "_MOTIF_WM_HINTS", False);
        auto hints = property(x_window(top), "_MOTIF_WM_HINTS", motif);
        ASSERT_EQ(hints.size(), 5u);
        EXPECT_EQ(hints[0] & 3, 3); // functions and decorations given
        EXPECT_EQ((hints[1] & 2) != 0, c.resize);
        EXPECT_EQ((hints[1] & 8) != 0, c.minimize);
        EXPECT_EQ((hints[1] & 16) != 0, c.maximize);
        EXPECT_EQ((hints[2] & 4) != 0, c.resize);
        EXPECT_EQ((hints[2] & 32) != 0, c.minimize);
        EXPECT_EQ((hints[2] & 64) != 0, c.maximize);
        DestroyWindow(top);
        settle();
    }
}

// A window owned only by windows never shown (the programs' hidden dialog) is a task-bar
// window of its own; a dialog is transient for its nearest shown owner, which changes as its
// owners hide and show. All windows are one group, whose leader names the process.
TEST_F(X11WindowManagerTest, DialogsStayOverTheirNearestShownOwnerInOneGroup)
{
    HWND hidden = make("hidden dialog", WS_POPUP, RECT { 0, 0, 10, 10 });
    HWND main = make("main", fixed_style | WS_VISIBLE, RECT { 100, 100, 500, 400 }, hidden);
    HWND sheet = make("sheet", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT { 150, 150, 450, 350 }, main);
    HWND box = make("box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT { 200, 200, 300, 280 }, sheet);
    settle();
    Window transient = None;
    EXPECT_FALSE(XGetTransientForHint(user, x_window(main), &transient));
    EXPECT_EQ(property(x_window(main), "_NET_WM_WINDOW_TYPE", XA_ATOM),
        std::vector<long> { static_cast<long>(XInternAtom(user, "_NET_WM_WINDOW_TYPE_NORMAL", False)) });
    ASSERT_TRUE(XGetTransientForHint(user, x_window(sheet), &transient));
    EXPECT_EQ(transient, x_window(main));
    ASSERT_TRUE(XGetTransientForHint(user, x_window(box), &transient));
    EXPECT_EQ(transient, x_window(sheet));

    ShowWindow(sheet, SW_HIDE);
    settle();
    ASSERT_TRUE(XGetTransientForHint(user, x_window(box), &transient));
    EXPECT_EQ(transient, x_window(main));
    ShowWindow(sheet, SW_SHOWNA);
    settle();
    ASSERT_TRUE(XGetTransientForHint(user, x_window(box), &transient));
    EXPECT_EQ(transient, x_window(sheet));

    Window group = None;
    for (HWND hwnd : { main, sheet, box }) {
        XWMHints* hints = XGetWMHints(user, x_window(hwnd));
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE(hints->flags & WindowGroupHint);
        if (group == None)
            group = hints->window_group;
        EXPECT_EQ(hints->window_group, group);
        XFree(hints);
    }
    ASSERT_NE(group, None);
    auto pid = property(group, "_NET_WM_PID", XA_CARDINAL);
    ASSERT_EQ(pid.size(), 1u);
    EXPECT_EQ(pid[0], static_cast<long>(getpid()));
}

// A surface shrunk and grown again before its pixels reached the server is put whole and
// within its memory: no X error, and the server shows the last colour everywhere.
TEST_F(X11WindowManagerTest, NoXErrorWhenAWindowShrinksAndGrowsBetweenPresents)
{
    g_x_errors = 0;
    auto previous = XSetErrorHandler(count_error);
    HWND top = make("resized", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 626, 404 });
    report_damage(top, RECT { 0, 0, 626, 404 });
    settle();
    std::uint32_t colour = 0x00101010;
    for (SIZE size : { SIZE { 620, 383 }, SIZE { 626, 404 }, SIZE { 300, 200 }, SIZE { 700, 500 }, SIZE { 10, 10 } }) {
        SCOPED_TRACE(size.cx);
        RECT r {};
        GetWindowRect(top, &r);
        colour += 0x00101010;
        surfaces->set_colour(top, colour);
        report_damage(top, RECT { 0, 0, r.right - r.left, r.bottom - r.top });
        SetWindowPos(top, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        report_damage(top, RECT { 3, 2, size.cx - 1, size.cy - 1 });
        settle();
        Window id = x_window(top);
        for (POINT p : { POINT { 0, 0 }, POINT { size.cx - 1, size.cy - 1 } }) {
            XImage* image = XGetImage(user, id, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu, colour) << p.x << "," << p.y;
            XDestroyImage(image);
        }
    }
    EXPECT_EQ(g_x_errors.load(), 0);
    XSetErrorHandler(previous);
}

namespace {

class BackingTest : public DisplayTest { };

}

// What the X thread is handed to put never reaches past the memory it reads, whichever of a
// new size and old damage came first: the server refuses a put whose image is larger than the
// shared segment.
TEST_F(BackingTest, AreaHandedOverStaysInsideTheMemoryAfterTheSurfaceShrinks)
{
    HWND top = make_top("backing", RECT { 0, 0, 626, 404 });
    surfaces->set_colour(top, 0x00123456);
    x11::Backing backing(false);
    backing.update(top, RECT { 0, 0, 626, 404 }, SIZE { 626, 404 });
    SetWindowPos(top, nullptr, 0, 0, 620, 383, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    backing.update(top, RECT { 3, 21, 10, 30 }, SIZE { 620, 383 });
    int calls = 0;
    backing.flush([&](std::shared_ptr<x11::PixelMemory> const& pixels, int stride, RECT const& area) {
        ++calls;
        EXPECT_EQ(stride, 620);
        EXPECT_GE(area.left, 0);
        EXPECT_GE(area.top, 0);
        EXPECT_LE(area.right, 620);
        EXPECT_LE(area.bottom, 383);
        // The new memory is all copied: its last pixel shows the surface.
        EXPECT_EQ(pixels->data()[383 * 620 - 1], 0x00123456u);
    });
    EXPECT_EQ(calls, 1);
}

// A message box as the user sees it under a manager: the icon its type names (a picture, not
// the face), centred over its owner and transient for it, a dialog of fixed size that offers
// no resizing, minimising or maximising, and wide enough to show its whole title.
TEST_F(X11WindowManagerTest, MessageBoxShowsItsIconCentredOverItsOwnerWithItsWholeTitle)
{
    set_surface_source(nullptr); // what the drawing module drew
    HWND owner = make("owner", fixed_style | WS_VISIBLE, RECT { 120, 90, 720, 520 });
    settle();
    char const* const title = "Tarsel SoftAP Utility - access point configuration";
    struct Case {
        char const* name;
        UINT type;
    } const cases[] = {
        { "error", MB_OK | MB_ICONERROR },
        { "question", MB_YESNO | MB_ICONQUESTION },
        { "warning", MB_OKCANCEL | MB_ICONWARNING },
        { "information", MB_OK | MB_ICONINFORMATION },
    };
    std::vector<std::vector<COLORREF>> icons;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        platform::user::set_modal_hook([&](HWND box) {
            opened = true;
            settle();
            RECT over {};
            GetWindowRect(owner, &over);
            RECT r {};
            GetWindowRect(box, &r);
            EXPECT_NEAR((r.left + r.right) / 2, (over.left + over.right) / 2, 1);
            EXPECT_NEAR((r.top + r.bottom) / 2, (over.top + over.bottom) / 2, 1);

            Window id = x_window(box);
            ASSERT_NE(id, 0u);
            Window transient = None;
            ASSERT_TRUE(XGetTransientForHint(user, id, &transient));
            EXPECT_EQ(transient, x_window(owner));
            EXPECT_EQ(property(id, "_NET_WM_WINDOW_TYPE", XA_ATOM),
                std::vector<long> { static_cast<long>(XInternAtom(user, "_NET_WM_WINDOW_TYPE_DIALOG", False)) });
            XSizeHints hints = normal_hints(id);
            EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
            EXPECT_EQ(hints.min_width, hints.max_width);
            EXPECT_EQ(hints.min_height, hints.max_height);
            Atom motif = XInternAtom(user, "_MOTIF_WM_HINTS", False);
            auto functions = property(id, "_MOTIF_WM_HINTS", motif);
            ASSERT_EQ(functions.size(), 5u);
            EXPECT_EQ(functions[1] & (2 | 8 | 16), 0);

            // The icon: 32 x 32, mostly not the dialog's face, which shows around it.
            HWND icon = GetDlgItem(box, message_box_icon_id);
            ASSERT_NE(icon, nullptr);
            RECT at {};
            GetWindowRect(icon, &at);
            OffsetRect(&at, -r.left, -r.top);
            COLORREF const face = platform::gdi::window_pixel(box, at.left - 2, at.top - 2);
            EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
            std::vector<COLORREF> pixels;
            int not_face = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    pixels.push_back(platform::gdi::window_pixel(box, at.left + x, at.top + y));
                    not_face += pixels.back() != face;
                }
            }
            EXPECT_GT(not_face, 32 * 32 / 3);
            icons.push_back(pixels);

            // The whole title: the caption bar holds the title in the caption font, 4 pixels
            // in from its left end, and the close button, a square of the bar's height less 4
            // standing 2 pixels from its right end.
            NONCLIENTMETRICS metrics = platform::gdi::nonclient_metrics();
            HFONT font = CreateFontIndirect(&metrics.lfCaptionFont);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, font);
            SIZE text {};
            GetTextExtentPoint32(dc, title, static_cast<int>(strlen(title)), &text);
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(font);
            RECT client {};
            GetClientRect(box, &client);
            RECT const frame_insets = platform::user::frame_insets(static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), 0);
            int const bar = frame_insets.top - frame_insets.left - 1;
            EXPECT_GE(client.right, 4 + text.cx + 2 + (bar - 4) + 2);
            PostMessage(box, WM_CLOSE, 0, 0);
        });
        MessageBox(owner, "Apply?", title, c.type);
        platform::user::set_modal_hook(nullptr);
        EXPECT_TRUE(opened);
    }
    ASSERT_EQ(icons.size(), 4u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_NE(icons[i], icons[j]) << cases[i].name << " and " << cases[j].name;
    }
}

// The platform's file dialog as the user meets it: the dialog face behind its controls,
// centred over its owner; without a folder asked for it starts at home, then where the user
// last chose a file in this run; a folder asked for wins.
TEST_F(X11WindowManagerTest, FileDialogHasTheFaceOpensCentredAndStartsAtHomeThenAtTheLastChoice)
{
    XTest xtest;
    if (!xtest.available())
        GTEST_SKIP() << "libXtst is not installed";
    set_surface_source(nullptr); // what the drawing module drew
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "file-dialog-XXXXXX").string();
    fs::path const root = ::mkdtemp(pattern.data());
    fs::path const home = root / "home";
    fs::path const asked = root / "asked";
    fs::create_directories(home / "chosen");
    fs::create_directories(asked);
    std::ofstream(home / "chosen" / "b.prof") << "x";
    char const* const old_home = std::getenv("HOME");
    std::string const kept_home = old_home ? old_home : "";
    ::setenv("HOME", home.c_str(), 1);
    platform::system::forget_last_file_dialog_folder();

    HWND owner = make("owner", fixed_style | WS_VISIBLE, RECT { 60, 40, 760, 560 });
    settle();
    struct Step {
        char const* name;
        std::string initial_dir;
        fs::path starts_in;
        char const* choose; // a file to pick with the Open button, or null to cancel
    } const steps[] = {
        { "home first", "", home, "chosen/b.prof" },
        { "then the last choice", "", home / "chosen", nullptr },
        { "the asked folder wins", asked.string(), asked, nullptr },
    };
    for (auto const& step : steps) {
        SCOPED_TRACE(step.name);
        char path[512] = "";
        OPENFILENAME ofn {};
        ofn.lStructSize = 88;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = "PROF (*.prof)\0*.prof\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = sizeof path;
        ofn.lpstrInitialDir = step.initial_dir.empty() ? nullptr : step.initial_dir.c_str();
        bool opened = false;
        platform::user::set_modal_hook([&](HWND dialog) {
            opened = true;
            // The loop shows the dialog when it first goes idle; the hook runs before that.
            ShowWindow(dialog, SW_SHOWNORMAL);
            settle();
            char folder[512] = "";
            GetWindowText(GetDlgItem(dialog, platform::system::file_dialog_folder_id), folder, sizeof folder);
            EXPECT_EQ(fs::path(folder), fs::weakly_canonical(step.starts_in));

            RECT over {};
            GetWindowRect(owner, &over);
            RECT r {};
            GetWindowRect(dialog, &r);
            EXPECT_NEAR((r.left + r.right) / 2, (over.left + over.right) / 2, 1);
            EXPECT_NEAR((r.top + r.bottom) / 2, (over.top + over.bottom) / 2, 1);
            // Left of the list, below the folder line: the dialog's own background.
            POINT gap { 3, 100 };
            ClientToScreen(dialog, &gap);
            EXPECT_EQ(platform::gdi::window_pixel(dialog, gap.x - r.left, gap.y - r.top), GetSysColor(COLOR_3DFACE));

            HWND button = GetDlgItem(dialog, step.choose ? IDOK : IDCANCEL);
            if (step.choose)
                SetWindowText(GetDlgItem(dialog, platform::system::file_dialog_name_id), step.choose);
            RECT b {};
            GetWindowRect(button, &b);
            xtest.motion(user, -1, (b.left + b.right) / 2, (b.top + b.bottom) / 2, 0);
            xtest.button(user, 1, True, 0);
            xtest.button(user, 1, False, 0);
            settle();
        });
        BOOL const chosen = GetOpenFileName(&ofn);
        platform::user::set_modal_hook(nullptr);
        EXPECT_TRUE(opened);
        EXPECT_EQ(chosen != FALSE, step.choose != nullptr);
        if (step.choose) {
            EXPECT_EQ(fs::path(path), fs::weakly_canonical(home / step.choose));
        }
    }
    if (old_home)
        ::setenv("HOME", kept_home.c_str(), 1);
    else
        ::unsetenv("HOME");
    platform::system::forget_last_file_dialog_folder();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
