/*
 * Tests how the display presenter is chosen from the environment and how a desktop size string is
 * parsed. Through a headless presenter, they check that paints and released DCs report damage in
 * top-level window coordinates. The damage is read back with take_damage, which empties it. Other
 * tests cover UiMarshal running posted calls on the UI thread in order and behind earlier
 * messages, and tray mouse input reaching the owner as its callback message.
 */
#include "DisplayFixture.h"
#include "platform/user/BoundedWaits.h"

#include "platform/display/DisplaySession.h"
#include "platform/display/UiMarshal.h"
#include "platform/display/headless/HeadlessPresenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/user/WindowCore.h"

#include <functional>
#include <thread>

using namespace platform::display;
using display_test::DisplayTest;

TEST(PresenterChoice, FollowsForcingThenDisplayThenTestRuns)
{
    struct Case {
        char const* name;
        PresenterEnvironment environment;
        PresenterKind expected;
    };
    // The fields read as forcing, display and under test. A recognised forcing wins over
    // everything. Otherwise a non-empty display gives X11 unless under test. An unknown forcing
    // such as "wayland" is ignored, so ":0" still gives X11.
    Case const cases[] = {
        { "nothing set", {}, PresenterKind::Headless },
        { "display", { {}, ":0", false }, PresenterKind::X11 },
        { "empty display", { {}, "", false }, PresenterKind::Headless },
        { "display under test", { {}, ":0", true }, PresenterKind::Headless },
        { "forced x11 under test", { "x11", {}, true }, PresenterKind::X11 },
        { "forced headless on a desktop", { "headless", ":0", false }, PresenterKind::Headless },
        { "unknown forcing ignored", { "wayland", ":0", false }, PresenterKind::X11 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_presenter(c.environment), c.expected);
    }
}

TEST(PresenterChoice, ParsesDesktopSizes)
{
    struct Case {
        char const* text;
        SIZE expected;
    };
    // Only "<width>x<height>" with both parts positive and nothing after them is accepted; any
    // other text gives {0, 0}. "20000x10" shows there is an upper bound on width somewhere between
    // 1024 and 20000.
    Case const cases[] = {
        { "1024x768", { 1024, 768 } },
        { "1x1", { 1, 1 } },
        { "800x600px", { 0, 0 } },
        { "0x600", { 0, 0 } },
        { "-5x600", { 0, 0 } },
        { "20000x10", { 0, 0 } },
        { "800", { 0, 0 } },
        { "", { 0, 0 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        SIZE size = parse_desktop_size(c.text);
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
    // A null pointer is treated like bad text rather than dereferenced.
    EXPECT_EQ(parse_desktop_size(nullptr).cx, 0);
}

TEST_F(DisplayTest, HeadlessPresenterSetsTheScreen)
{
    // Installing a headless presenter sets both the desktop rectangle and SM_CXSCREEN to its size.
    install_presenter(std::make_unique<HeadlessPresenter>(SIZE { 640, 480 }));
    RECT desktop = platform::user::desktop_rect();
    EXPECT_EQ(desktop.right - desktop.left, 640);
    EXPECT_EQ(desktop.bottom - desktop.top, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

TEST_F(DisplayTest, HeadlessSessionUnderTestStaysHeadless)
{
    // Even with a display of ":0", a session under test builds a headless presenter and installs
    // it as the current one.
    DisplaySession session(PresenterEnvironment { {}, ":0", true });
    EXPECT_EQ(session.kind(), PresenterKind::Headless);
    ASSERT_NE(current_presenter(), nullptr);
    EXPECT_EQ(current_presenter()->name(), "headless");
}

// Painting a child reports the painted area in the top-level window's coordinates, once per
// paint, whatever hooks the drawing module installed (here: hooks that draw nothing).
TEST_F(DisplayTest, PaintingReportsDamageInTopLevelCoordinates)
{
    // The hooks below point at this test's locals: the ones before come back at its end.
    struct RestoreHooks {
        platform::user::PaintHooks saved = platform::user::paint_hooks();
        // The saved hooks come back in the destructor, which also runs when an assertion returns
        // early.
        ~RestoreHooks() { platform::user::set_paint_hooks(saved); }
    } restore;
    int inner_end_calls = 0;
    platform::user::PaintHooks hooks;
    // Any non-null HDC satisfies the paint path, and nothing ever draws on this one.
    hooks.begin_paint = [](HWND, platform::Region const&) { return reinterpret_cast<HDC>(std::uintptr_t { 1 }); };
    // Counts inner end_paint calls. If installing the presenter a second time wrapped the hooks
    // again, one paint would count twice.
    hooks.end_paint = [&](HWND, HDC) { ++inner_end_calls; };
    platform::user::set_paint_hooks(hooks);
    install_presenter(std::make_unique<HeadlessPresenter>(SIZE { 800, 600 }));
    auto presenter = std::make_unique<HeadlessPresenter>(SIZE { 800, 600 });
    HeadlessPresenter* headless = presenter.get();
    install_presenter(std::move(presenter)); // the hooks are wrapped once, not again

    HWND top = make_top("top", { 50, 50, 250, 200 });
    // The child sits at (10, 20) in top, 30 wide and 40 high. Those offsets are what the damage
    // checks below add.
    HWND child = CreateWindowEx(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, top, nullptr,
        nullptr, nullptr);
    platform::testing::pump_until_idle();
    headless->take_damage(top);
    // Damage and end_paint calls from creating and first showing the windows are drained, so only
    // the next paint is measured.
    inner_end_calls = 0;

    RECT part { 5, 5, 15, 10 };
    InvalidateRect(child, &part, FALSE);
    platform::testing::pump_until_idle();
    RECT damage = headless->take_damage(top);
    EXPECT_EQ(inner_end_calls, 1);
    // The invalid part {5, 5, 15, 10} of the child, shifted by the child's (10, 20), gives {15,
    // 25, 25, 30}.
    EXPECT_EQ(damage.left, 15);
    EXPECT_EQ(damage.top, 25);
    EXPECT_EQ(damage.right, 25);
    EXPECT_EQ(damage.bottom, 30);
    // take_damage hands the damage over and empties it, so asking again straight away gives an
    // empty rectangle.
    EXPECT_TRUE(IsRectEmpty(&(damage = headless->take_damage(top))));

    RECT drawn { 0, 0, 4, 4 };
    // Damage reported directly, outside any paint, is shifted the same way: (0, 0) in the child is
    // (10, 20) in top.
    report_damage(child, drawn);
    damage = headless->take_damage(top);
    EXPECT_EQ(damage.left, 10);
    EXPECT_EQ(damage.top, 20);
}

// Drawing outside a paint reaches the presenter when the DC is released: the area the DC
// could draw on, in the top-level window's coordinates. A DC that only measured or read
// pixels reports nothing.
TEST_F(DisplayTest, ReleasedWindowDcReportsWhatItCouldDrawOn)
{
    auto presenter = std::make_unique<HeadlessPresenter>(SIZE { 800, 600 });
    HeadlessPresenter* headless = presenter.get();
    install_presenter(std::move(presenter));
    HWND top = make_top("top", { 50, 50, 250, 200 });
    HWND child = CreateWindowEx(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, top, nullptr,
        nullptr, nullptr);
    platform::testing::pump_until_idle();
    headless->take_damage(top);

    HDC dc = GetDC(child);
    SIZE extent {};
    GetTextExtentPoint32(dc, "abc", 3, &extent);
    GetPixel(dc, 1, 1);
    ReleaseDC(child, dc);
    RECT damage = headless->take_damage(top);
    // Text measurement and GetPixel only read, so releasing that DC must report nothing.
    EXPECT_TRUE(IsRectEmpty(&damage)) << "measuring and reading draw nothing";

    dc = GetDC(child);
    RECT const dot { 2, 2, 3, 3 };
    FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    damage = headless->take_damage(top);
    EXPECT_TRUE(IsRectEmpty(&damage)) << "nothing shows before the DC is released";
    ReleaseDC(child, dc);
    damage = headless->take_damage(top);
    // Releasing the DC reports the child's whole area, {10, 20, 10+30, 20+40}, not just the 1x1
    // dot that was filled.
    EXPECT_EQ(damage.left, 10);
    EXPECT_EQ(damage.top, 20);
    EXPECT_EQ(damage.right, 40);
    EXPECT_EQ(damage.bottom, 60);
}

TEST_F(DisplayTest, MarshalRunsCallsOnTheUiThreadInOrder)
{
    UiMarshal marshal;
    std::vector<int> order;
    std::vector<bool> on_ui;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            marshal.post([&order, &on_ui, i] {
                order.push_back(i);
                on_ui.push_back(platform::user::on_ui_thread());
            });
    });
    platform::testing::join_within(other, "posting calls through the marshal");
    // Posting only queues the calls; none runs until the UI thread pumps.
    EXPECT_TRUE(order.empty());
    platform::testing::pump_until_idle();
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(on_ui, (std::vector<bool> { true, true, true }));
    // The marshal's window is recognisable as a marshal window.
    EXPECT_TRUE(is_marshal_window(marshal.window()));
}

// Calls that keep coming while the marshal runs (a snapshot asked for again each time the last
// one is written) take their turn behind what was posted before them: a command posted during
// a call is handled before the next call, not after the calls stop coming.
TEST_F(DisplayTest, MarshalCallsQueuedWhileItRunsWaitBehindMessagesPostedBeforeThem)
{
    // Static because the window procedure is a lambda without captures.
    static std::vector<int> order;
    order.clear();
    WNDCLASS wc {};
    wc.lpszClassName = "MarshalNeighbour";
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_COMMAND)
            order.push_back(-static_cast<int>(wparam));
        return DefWindowProc(hwnd, message, wparam, lparam);
    };
    RegisterClass(&wc);
    HWND neighbour = CreateWindowEx(0, "MarshalNeighbour", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(neighbour, nullptr);
    UiMarshal marshal;
    constexpr int kRequests = 20;
    // Each request posts the next one through the marshal, up to 20, and request 1 also posts
    // WM_COMMAND 7 to the neighbour. The list ends with 21 entries: 20 requests plus the one
    // command.
    std::function<void(int)> request = [&](int n) {
        order.push_back(n);
        if (n == 1)
            PostMessage(neighbour, WM_COMMAND, 7, 0);
        if (n < kRequests)
            marshal.post([&request, n] { request(n + 1); });
    };
    marshal.post([&request] { request(1); });
    platform::testing::pump_until_idle();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kRequests + 1));
    EXPECT_EQ(order[0], 1);
    // The command must come second, straight after request 1 and before request 2, even though
    // requests keep being posted.
    EXPECT_EQ(order[1], -7) << "the command waited for the calls to stop coming";
    EXPECT_EQ(order.back(), kRequests);
    DestroyWindow(neighbour);
}

TEST_F(DisplayTest, TrayMouseReachesTheOwnerAsItsCallbackMessage)
{
    static std::vector<std::pair<WPARAM, LPARAM>> received;
    received.clear();
    WNDCLASS wc {};
    wc.lpszClassName = "TrayOwner";
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_APP + 7)
            received.emplace_back(wparam, lparam);
        return DefWindowProc(hwnd, message, wparam, lparam);
    };
    // Registered once per process, because the class stays registered across tests.
    static bool registered = RegisterClass(&wc) != 0;
    ASSERT_TRUE(registered);
    HWND owner = CreateWindowEx(0, "TrayOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The fields are owner, id 42, callback WM_APP+7, no icon, and the tip.
    TrayIcon icon { owner, 42, WM_APP + 7, nullptr, "tip" };
    std::thread other([&] { deliver_tray_mouse(icon, WM_LBUTTONDBLCLK); });
    platform::testing::join_within(other, "delivering tray mouse input from another thread");
    // With callback message 0, nothing reaches the owner, so only the double click from the other
    // thread is received.
    deliver_tray_mouse(TrayIcon { owner, 43, 0, nullptr, "no callback" }, WM_RBUTTONUP);
    platform::testing::pump_until_idle();
    ASSERT_EQ(received.size(), 1u);
    // wParam carries the icon's id and lParam the mouse message.
    EXPECT_EQ(received[0].first, 42u);
    EXPECT_EQ(received[0].second, static_cast<LPARAM>(WM_LBUTTONDBLCLK));
}
