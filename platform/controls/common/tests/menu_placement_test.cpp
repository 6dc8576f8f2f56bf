// Where a pop-up menu opens: on the side its flags ask, flipped to the other side of the point
// when it does not fit, never over the point; and a release where no item was entered picks
// nothing, so a right click at a screen corner chooses no command.
#include "platform/controls/common/Menu.h"
#include "platform/controls/common/MenuTracker.h"
#include "platform/user/InputDriver.h"
#include "platform/user/tests/CoreFixture.h"

#include <string>

namespace {

using platform::commctrl::OpenMenu;
using platform::commctrl::set_menu_hook;
namespace input = platform::user::input;

class MenuPlacementTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InitCommonControls();
        owner = make_top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 10, "Open configuration");
        AppendMenu(menu, MF_STRING, 11, "About");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, 12, "Exit");
        screen_w = GetSystemMetrics(SM_CXSCREEN);
        screen_h = GetSystemMetrics(SM_CYSCREEN);
    }
    void TearDown() override
    {
        set_menu_hook(nullptr);
        DestroyMenu(menu);
        CoreTest::TearDown();
    }

    // The screen rectangle of the menu opened at `at` with `flags`.
    RECT open_at(POINT at, UINT flags)
    {
        RECT shown {};
        set_menu_hook([&](OpenMenu& open) {
            GetWindowRect(open.window(), &shown);
            open.cancel();
        });
        TrackPopupMenu(menu, flags | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
        return shown;
    }

    HWND owner {};
    HMENU menu {};
    int screen_w {};
    int screen_h {};
};

TEST_F(MenuPlacementTest, NearEachCornerTheMenuOpensOnTheScreenAndLeavesThePointFree)
{
    struct Case {
        char const* name;
        int x, y; // negative: from the right or bottom edge
        UINT flags;
        bool left_of_point;
        bool above_point;
    };
    static constexpr Case cases[] = {
        { "top-left", 3, 3, TPM_LEFTALIGN, false, false },
        { "top-right", -3, 3, TPM_LEFTALIGN, true, false },
        { "bottom-left", 3, -3, TPM_LEFTALIGN, false, true },
        { "bottom-right (tray)", -3, -3, TPM_LEFTALIGN, true, true },
        { "right-aligned at the left edge", 3, 3, TPM_RIGHTALIGN, false, false },
        { "bottom-aligned at the top edge", -3, 3, TPM_BOTTOMALIGN, true, false },
        { "right- and bottom-aligned with room", -3, -3, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        POINT at { c.x < 0 ? screen_w + c.x : c.x, c.y < 0 ? screen_h + c.y : c.y };
        RECT r = open_at(at, c.flags);
        ASSERT_FALSE(IsRectEmpty(&r));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, screen_w);
        EXPECT_LE(r.bottom, screen_h);
        if (c.left_of_point)
            EXPECT_LE(r.right, at.x);
        else
            EXPECT_GE(r.left, at.x);
        if (c.above_point)
            EXPECT_LE(r.bottom, at.y);
        else
            EXPECT_GE(r.top, at.y);
        // Only the menu's corner pixel may touch the point, never an item.
        RECT inner { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
        EXPECT_FALSE(PtInRect(&inner, at));
    }
}

TEST_F(MenuPlacementTest, SpanFlipsOnlyWhenThePreferredSideDoesNotFit)
{
    using platform::commctrl::MenuSpan;
    using platform::commctrl::place_span;
    struct Case {
        char const* name;
        MenuSpan span;
        int size;
        int expected;
    };
    static constexpr Case cases[] = {
        { "fits after", { 100, 100, false }, 50, 100 },
        { "after would overflow: flips before", { 980, 980, false }, 50, 930 },
        { "fits before", { 100, 100, true }, 50, 50 },
        { "before would underflow: flips after", { 20, 20, true }, 50, 20 },
        { "submenu flips to the parent's left", { 400, 990, false }, 60, 340 },
        { "fits on neither side: pushed into the screen", { 500, 500, false }, 900, 100 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_span(c.span, c.size, 0, 1000), c.expected);
    }
}

TEST_F(MenuPlacementTest, ReleaseOfTheButtonThatOpenedTheMenuPicksNothing)
{
    struct Case {
        char const* name;
        POINT pointer;
        POINT menu_at;
    };
    // At the tray's corner the menu flips away from the pointer; a menu opened beside the
    // pointer may lie under it, with no move onto the item.
    Case const cases[] = {
        { "bottom-right corner", { screen_w - 2, screen_h - 2 }, { screen_w - 2, screen_h - 2 } },
        { "menu opened under the pointer", { 120, 110 }, { 100, 100 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        input::move_mouse(c.pointer);
        input::press_mouse(input::MouseButton::Right);
        platform::testing::pump_until_idle();
        set_menu_hook([&](OpenMenu&) {
            // The button comes up where it went down; then the user closes the menu.
            input::release_mouse(input::MouseButton::Right);
            input::press_key(VK_ESCAPE);
        });
        UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, c.menu_at.x, c.menu_at.y, 0, owner, nullptr));
        EXPECT_EQ(chosen, 0u) << "the release chose a command";
        input::release_key(VK_ESCAPE);
        platform::testing::pump_until_idle();
    }
}

TEST_F(MenuPlacementTest, ReleaseOnAnItemTheMouseCameToChoosesIt)
{
    POINT at { 100, 100 };
    input::move_mouse(at);
    set_menu_hook([&](OpenMenu& open) {
        RECT r {};
        GetWindowRect(open.window(), &r);
        RECT about = open.items()[1].rect;
        input::move_mouse(POINT { r.left + 1 + about.left + 5, r.top + 1 + (about.top + about.bottom) / 2 });
        input::release_mouse(input::MouseButton::Right);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr), 11);
}

}
