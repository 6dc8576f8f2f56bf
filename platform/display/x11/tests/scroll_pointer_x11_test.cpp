// Scroll bars under a real pointer: XTest presses on a private X server reach the X11
// presenter and the real controls, and the repeat of a held arrow runs on the manual clock the
// test moves. The test process plays the program and the user.
#include "platform/controls/ScrollMessages.h"
#include "platform/display/tests/DisplayFixture.h"
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/tests/TestDesktop.h"
#include "platform/display/x11/tests/XvfbServer.h"
#include "platform/gdi/Testing.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/user/InputDriver.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

// A held arrow repeats its line after this delay, then at this period.
constexpr unsigned kFirstRepeatMs = 400;
constexpr unsigned kRepeatMs = 50;

struct Scroll {
    HWND to;
    WORD code;
    WORD position;
};

// The scroll messages every window of the class got, in order.
std::vector<Scroll> g_scrolls;

// An owner that pages as a list does: a page code moves its bar (the control's, or its own)
// by a page. Line codes only get recorded.
void page(HWND hwnd, LPARAM control, WORD code)
{
    if (code != SB_PAGEUP && code != SB_PAGEDOWN)
        return;
    HWND const bar_window = control ? reinterpret_cast<HWND>(control) : hwnd;
    int const bar = control ? SB_CTL : SB_VERT;
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS | SIF_PAGE, 0, 0, 0, 0, 0 };
    GetScrollInfo(bar_window, bar, &info);
    info.fMask = SIF_POS;
    info.nPos += code == SB_PAGEUP ? -static_cast<int>(info.nPage) : static_cast<int>(info.nPage);
    SetScrollInfo(bar_window, bar, &info, TRUE);
}

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_VSCROLL) {
        g_scrolls.push_back({ hwnd, LOWORD(wparam), HIWORD(wparam) });
        page(hwnd, lparam, LOWORD(wparam));
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class ScrollPointerOnX11 : public XvfbSuite<DisplayTest> {
protected:
    void SetUp() override
    {
        XVFB_SKIP_WITHOUT_SERVER();
        DisplayTest::SetUp();
        platform::gdi::testing::use_test_drawing(GDI_TEST_FONT);
        platform::user::input::reset();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpfnWndProc = recording_proc;
            wc.lpszClassName = "ScrollRecorder";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        g_scrolls.clear();
        std::string error;
        auto made = make_x11_presenter(server->display(), error);
        ASSERT_TRUE(made) << error;
        presenter = static_cast<x11::X11Display*>(made.get());
        install_presenter(std::move(made));
        desktop = std::make_unique<TestDesktop>(server->display());
        if (!desktop->can_fake_input())
            GTEST_SKIP() << "libXtst is not installed";
        window = CreateWindowEx(0, "ScrollRecorder", "Scrolling", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 360, 300,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        settle();
    }

    void TearDown() override
    {
        if (desktop)
            desktop->release_button(1);
        desktop.reset();
        if (server->available())
            DisplayTest::TearDown();
    }

    // Everything the user did so far has reached the server, the presenter and the windows.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            if (desktop)
                desktop->sync();
            platform::testing::pump_until_idle();
            presenter->sync_with_server();
        }
        platform::testing::pump_until_idle();
    }

    // A screen point of a window, from a point of its window rectangle.
    static POINT on_window(HWND hwnd, int x, int y)
    {
        RECT r {};
        GetWindowRect(hwnd, &r);
        return POINT { r.left + x, r.top + y };
    }

    // The codes the window `to` got since the mark.
    static std::vector<WORD> codes_to(HWND to, std::size_t from = 0)
    {
        std::vector<WORD> codes;
        for (std::size_t i = from; i < g_scrolls.size(); ++i)
            if (g_scrolls[i].to == to)
                codes.push_back(g_scrolls[i].code);
        return codes;
    }

    // Where the thumb of the vertical bar that runs down window `bar` at screen column `x` is
    // drawn, as the screen rows [top, bottom] it covers; {0, -1} when none shows. Read from the
    // pixels: the column meets three raised boxes (the arrows and, between them, the thumb),
    // each beginning with a lit edge and ending with a shaded one, on a flat track.
    std::pair<int, int> thumb_rows(HWND bar, int x) const
    {
        RECT r {};
        GetWindowRect(window, &r);
        RECT b {};
        GetWindowRect(bar, &b);
        auto red = [&](int y) { return GetRValue(platform::gdi::window_pixel(window, x - r.left, y - r.top)); };
        int const face = GetRValue(GetSysColor(COLOR_3DFACE));
        auto lit = [&](int y) { return red(y) > face; };
        std::vector<int> box_starts;
        for (int y = b.top; y < b.bottom; ++y) {
            if (lit(y) && (y == b.top || !lit(y - 1)))
                box_starts.push_back(y);
        }
        if (box_starts.size() != 3)
            return { 0, -1 };
        // The thumb ends with its shaded edge; the track after it is flat.
        int bottom = box_starts[2] - 1;
        while (bottom > box_starts[1] && red(bottom) == face)
            --bottom;
        return { box_starts[1], bottom };
    }

    x11::X11Display* presenter = nullptr;
    std::unique_ptr<TestDesktop> desktop;
    HWND window {};
};

// A held arrow sends its line code at once, again after the first delay and then at the
// shorter period, only while the pointer is on it; the release ends it, and no more come.
// The same for the "ScrollBar" control (codes to its parent) and a window's own bar.
TEST_F(ScrollPointerOnX11, AHeldArrowRepeatsWhileThePointerStaysOnIt)
{
    HWND control = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, window,
        reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HWND barred = CreateWindowEx(0, "ScrollRecorder", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 100, 10, 120, 200, window,
        nullptr, nullptr, nullptr);
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0 };
    SetScrollInfo(control, SB_CTL, &info, TRUE);
    SetScrollInfo(barred, SB_VERT, &info, TRUE);
    settle();
    struct Case {
        char const* name;
        HWND gets;
        POINT down_arrow; // screen points
        POINT off_arrow;
        POINT up_arrow;
    };
    Case const cases[] = {
        { "control", window, on_window(control, 8, 195), on_window(control, 8, 100), on_window(control, 8, 4) },
        { "window bar", barred, on_window(barred, 112, 195), on_window(barred, 40, 195), on_window(barred, 112, 4) },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto const& [arrow, code] : { std::pair { c.down_arrow, WORD { SB_LINEDOWN } }, std::pair { c.up_arrow, WORD { SB_LINEUP } } }) {
            g_scrolls.clear();
            ASSERT_TRUE(desktop->press_button(arrow.x, arrow.y, 1));
            settle();
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>({ code }));
            platform::testing::advance(kFirstRepeatMs - 1);
            EXPECT_EQ(codes_to(c.gets).size(), 1u) << "repeated before the delay";
            platform::testing::advance(1);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>({ code, code }));
            platform::testing::advance(3 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>(5, code));

            // Off the arrow, the button still down: no repeat; back on it, the repeat goes on.
            ASSERT_TRUE(desktop->move_pointer(c.off_arrow.x, c.off_arrow.y, 1));
            settle();
            platform::testing::advance(4 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets).size(), 5u) << "repeated with the pointer off the arrow";
            ASSERT_TRUE(desktop->move_pointer(arrow.x, arrow.y, 1));
            settle();
            platform::testing::advance(kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>(6, code));

            ASSERT_TRUE(desktop->release_button(1));
            settle();
            std::vector<WORD> ended(6, code);
            ended.push_back(SB_ENDSCROLL);
            EXPECT_EQ(codes_to(c.gets), ended);
            platform::testing::advance(kFirstRepeatMs + 10 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), ended) << "repeated after the release";
            EXPECT_EQ(GetCapture(), nullptr);
        }
    }
}

// A press held on the track pages at once, again after the arrows' delay and then at their
// period, while the pointer stays on that side of the thumb: off the bar it pauses, and once
// the thumb has come to the pointer it stops, short of the bar's end. Downwards below the
// thumb, then upwards above it; for the "ScrollBar" control and a window's own bar.
TEST_F(ScrollPointerOnX11, AHeldTrackPagesUntilTheThumbReachesThePointer)
{
    HWND control = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, window,
        reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HWND barred = CreateWindowEx(0, "ScrollRecorder", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 100, 10, 120, 200, window,
        nullptr, nullptr, nullptr);
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0 };
    SetScrollInfo(control, SB_CTL, &info, TRUE);
    SetScrollInfo(barred, SB_VERT, &info, TRUE);
    settle();
    struct Case {
        char const* name;
        HWND bar;
        int kind;
        HWND gets;
        int bar_x; // the bar's middle, in the window
        int off_x; // beside the bar, in the window
    };
    Case const cases[] = {
        { "control", control, SB_CTL, window, 8, 40 },
        { "window bar", barred, SB_VERT, barred, 112, 40 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto position = [&] { return GetScrollPos(c.bar, c.kind); };
        for (auto const& [y, code] : { std::pair { 150, WORD { SB_PAGEDOWN } }, std::pair { 50, WORD { SB_PAGEUP } } }) {
            SCOPED_TRACE(y);
            POINT const held = on_window(c.bar, c.bar_x, y);
            POINT const off = on_window(c.bar, c.off_x, y);
            // Whether the thumb has come to the pointer (or past it), going the way the press pages.
            auto thumb_came = [&] {
                auto const [top, bottom] = thumb_rows(c.bar, held.x);
                EXPECT_LE(top, bottom) << "no thumb shows";
                return code == SB_PAGEDOWN ? bottom >= held.y : top <= held.y;
            };
            ASSERT_FALSE(thumb_came()) << "the thumb starts at the pointer";
            int const start = position();
            g_scrolls.clear();
            ASSERT_TRUE(desktop->press_button(held.x, held.y, 1));
            settle();
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>({ code }));
            platform::testing::advance(kFirstRepeatMs - 1);
            EXPECT_EQ(codes_to(c.gets).size(), 1u) << "repeated before the delay";
            platform::testing::advance(1);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>(2, code));

            // Off the bar, the button still down: no page; back on the track, the paging goes on.
            ASSERT_TRUE(desktop->move_pointer(off.x, off.y, 1));
            settle();
            platform::testing::advance(4 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets).size(), 2u) << "paged with the pointer off the bar";
            ASSERT_TRUE(desktop->move_pointer(held.x, held.y, 1));
            settle();
            platform::testing::advance(kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>(3, code));

            // Held on: the thumb comes to the pointer, and the paging stops there.
            platform::testing::advance(20 * kRepeatMs);
            std::size_t const paged = codes_to(c.gets).size();
            platform::testing::advance(10 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), std::vector<WORD>(paged, code)) << "paged on past the pointer";
            EXPECT_TRUE(thumb_came()) << "stopped before the thumb came to the pointer";
            EXPECT_NE(position(), code == SB_PAGEDOWN ? 90 : 0) << "paged to the end, past the pointer";
            EXPECT_EQ(std::abs(position() - start), static_cast<int>(paged) * 10);

            ASSERT_TRUE(desktop->release_button(1));
            settle();
            std::vector<WORD> ended(paged, code);
            ended.push_back(SB_ENDSCROLL);
            EXPECT_EQ(codes_to(c.gets), ended);
            platform::testing::advance(kFirstRepeatMs + 10 * kRepeatMs);
            EXPECT_EQ(codes_to(c.gets), ended) << "paged after the release";
            EXPECT_EQ(GetCapture(), nullptr);
        }
    }
}

// The bar's window is disabled while an arrow is held (its capture taken away): the repeat
// ends by the next tick, and the release, which reaches nobody, starts nothing. For the
// "ScrollBar" control and a window's own bar.
TEST_F(ScrollPointerOnX11, AHeldArrowStopsWhenItsBarLosesTheCapture)
{
    HWND control = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, window,
        reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HWND barred = CreateWindowEx(0, "ScrollRecorder", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 100, 10, 120, 200, window,
        nullptr, nullptr, nullptr);
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0 };
    SetScrollInfo(control, SB_CTL, &info, TRUE);
    SetScrollInfo(barred, SB_VERT, &info, TRUE);
    settle();
    struct Case {
        char const* name;
        HWND bar;
        HWND gets;
        POINT arrow;
    };
    Case const cases[] = {
        { "control", control, window, on_window(control, 8, 195) },
        { "window bar", barred, barred, on_window(barred, 112, 195) },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        g_scrolls.clear();
        ASSERT_TRUE(desktop->press_button(c.arrow.x, c.arrow.y, 1));
        settle();
        platform::testing::advance(kFirstRepeatMs);
        ASSERT_EQ(codes_to(c.gets), std::vector<WORD>({ SB_LINEDOWN, SB_LINEDOWN }));
        EnableWindow(c.bar, FALSE);
        settle();
        platform::testing::advance(kRepeatMs);
        std::vector<WORD> const ended { SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL };
        EXPECT_EQ(codes_to(c.gets), ended);
        platform::testing::advance(10 * kRepeatMs);
        ASSERT_TRUE(desktop->release_button(1));
        settle();
        platform::testing::advance(kFirstRepeatMs);
        EXPECT_EQ(codes_to(c.gets), ended);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// A dropped list's bar takes the pointer as a bar does: its thumb grabbed and dragged down
// moves the list's first row, the list staying down with its highlight where it was; a held
// arrow repeats. A press outside afterwards closes the list as before.
TEST_F(ScrollPointerOnX11, ADroppedListsThumbFollowsThePointerAndItsArrowRepeats)
{
    HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 10, 10, 200, 160,
        window, reinterpret_cast<HMENU>(8), nullptr, nullptr);
    for (int i = 0; i < 40; ++i)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Channel " + std::to_string(i + 1)).c_str()));
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    settle();
    RECT field {};
    GetWindowRect(combo, &field);
    ASSERT_TRUE(desktop->click_at(field.right - 5, (field.top + field.bottom) / 2));
    settle();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT dropped {};
    GetWindowRect(combo, &dropped);
    dropped.top = dropped.bottom;
    HWND const list = WindowFromPoint(POINT { dropped.left + 10, dropped.top + 10 });
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list, window);
    GetWindowRect(list, &dropped);
    auto top = [&] { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); };
    ASSERT_EQ(top(), 0);

    // The thumb sits at the top of the bar, just below its up arrow; drag it to the bottom.
    int const bar_x = dropped.right - 1 - 8;
    int const thumb_y = dropped.top + 1 + 16 + 3;
    ASSERT_TRUE(desktop->press_button(bar_x, thumb_y, 1));
    settle();
    ASSERT_TRUE(desktop->move_pointer(bar_x, (dropped.top + dropped.bottom) / 2, 3));
    settle();
    int const midway = top();
    EXPECT_GT(midway, 0) << "the thumb did not follow the pointer";
    ASSERT_TRUE(desktop->move_pointer(bar_x, dropped.bottom + 200, 3));
    settle();
    EXPECT_GT(top(), midway);
    int const last_top = top();
    ASSERT_TRUE(desktop->release_button(1));
    settle();
    EXPECT_EQ(top(), last_top);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the drag closed the list";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetCapture(), combo);

    // The up arrow held: a row at once, another after the delay, one per period after that.
    ASSERT_TRUE(desktop->press_button(bar_x, dropped.top + 1 + 4, 1));
    settle();
    EXPECT_EQ(top(), last_top - 1);
    platform::testing::advance(kFirstRepeatMs + 2 * kRepeatMs);
    EXPECT_EQ(top(), last_top - 4);
    ASSERT_TRUE(desktop->release_button(1));
    settle();
    platform::testing::advance(kFirstRepeatMs);
    EXPECT_EQ(top(), last_top - 4) << "the repeat went on after the release";
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));

    // A press on the window's empty area closes the list, the choice as it was.
    RECT outer {};
    GetWindowRect(window, &outer);
    ASSERT_TRUE(desktop->click_at(outer.right - 20, outer.bottom - 20));
    settle();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

}
