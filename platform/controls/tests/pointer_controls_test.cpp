// The pointer among the standard controls: a group box lets presses through to the controls
// it frames, a list box that is disabled from its own double click gives up its capture, and
// window scroll bars come and go with what there is to scroll.
#include "ControlFixture.h"

#include "platform/controls/ScrollMessages.h"
#include "platform/gdi/SysPaint.h"

#include <string>

namespace in = platform::user::input;

namespace {

// Fixture for the pointer tests, adding two readers that the scroll-bar tests compare before and
// after each change.
class PointerControlsTest : public ControlTest {
protected:
    // GetWindowLong returns a signed LONG; the cast lets the style be masked and compared against
    // unsigned flags such as 0u.
    static DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
    static int client_width(HWND h)
    {
        // GetClientRect always reports a left of 0, so right is the client width.
        RECT r {};
        GetClientRect(h, &r);
        return r.right;
    }
};

TEST_F(PointerControlsTest, APressInsideAGroupBoxReachesTheControlUnderIt)
{
    // As in a template: the group box first, so above the controls it frames.
    make("Button", "Security", BS_GROUPBOX, 20, { 10, 10, 300, 200 });
    // Made after the group box, so it sits below it in the z-order and the press must pass through
    // the group box to reach it.
    HWND check = make("Button", "Hide SSID", BS_AUTOCHECKBOX, 21, { 30, 40, 150, 60 });
    pump();
    in::click(at(check, 10, 10));
    pump();
    EXPECT_EQ(platform::user::last_press_target(), check);
    EXPECT_EQ(commands(21), (std::vector<WORD> { BN_CLICKED }));
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);

    // On the group box's empty area the press goes through it to the dialog.
    in::click(POINT { 100 + 200, 100 + 150 });
    pump();
    // The press outside the check box lands on the dialog itself, not on the group box that covers
    // that point.
    EXPECT_EQ(platform::user::last_press_target(), parent);
}

TEST_F(PointerControlsTest, AListDisabledByItsOwnDoubleClickLetsTheNextClicksThrough)
{
    // LBS_NOTIFY is what makes the list send LBN_DBLCLK to its parent; without it the handler
    // below never disables the list.
    HWND list = make("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 30, { 10, 10, 200, 120 });
    for (char const* entry : { "00:11:22:33:44:55", "66:77:88:99:AA:BB" })
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    HWND modify = make("Button", "Modify", BS_PUSHBUTTON, 31, { 220, 10, 300, 40 });
    // Editing an entry in place starts by disabling the list, from its double click.
    handler = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        // Only the double click of list 30 disables it; every other message gets no result from
        // the handler.
        if (message == WM_COMMAND && LOWORD(wparam) == 30 && HIWORD(wparam) == LBN_DBLCLK)
            EnableWindow(list, FALSE);
        return std::nullopt;
    };
    pump();
    RECT item {};
    // LB_GETITEMRECT gives entry 1's rectangle in the list's client coordinates; 2 pixels below
    // its top is inside the second entry.
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT entry = at(list, 10, item.top + 2);
    in::click(entry);
    // The second click at the same point makes the double click, so the list is disabled while it
    // still holds the capture from that press.
    in::click(entry);
    pump();
    EXPECT_FALSE(IsWindowEnabled(list));
    EXPECT_EQ(GetCapture(), nullptr);
    // Cleared so that commands(31) below sees only what the Modify click adds.
    events.clear();
    in::click(at(modify, 10, 10));
    pump();
    EXPECT_EQ(commands(31), (std::vector<WORD> { BN_CLICKED }));
}

TEST_F(PointerControlsTest, SetScrollInfoRemovesANeedlessBarAndBringsItBack)
{
    // Each step sets a range from 0 to max with the given page; bar is whether the vertical bar
    // should then be shown.
    struct Step {
        char const* name;
        int max;
        UINT page;
        UINT extra_mask;
        bool bar;
    };
    // The bar shows when the range is longer than the page: max 99 gives 100 positions over a page
    // of 10, max 9 gives 10 positions that fit a page of 10, max 10 gives 11 that do not. With no
    // page any range above 0 needs the bar, while SIF_DISABLENOSCROLL keeps it even for 4
    // positions in a page of 10.
    static constexpr Step steps[] = {
        { "range longer than the page", 99, 10, 0, true },
        { "range within the page", 9, 10, 0, false },
        { "needed again", 10, 10, 0, true },
        { "no page, some range", 5, 0, 0, true },
        { "no page, no range", 0, 0, 0, false },
        { "kept while needless with SIF_DISABLENOSCROLL", 3, 10, SIF_DISABLENOSCROLL, true },
    };
    HWND window = make("ControlTestParent", "", WS_VSCROLL | WS_BORDER, 40, { 10, 10, 210, 110 });
    pump();
    // The window starts with its bar, so adding the bar's width back gives the client width with
    // no bar, against which every step is measured.
    int const full = client_width(window) + GetSystemMetrics(SM_CXVSCROLL);
    for (Step const& s : steps) {
        SCOPED_TRACE(s.name);
        // SCROLLINFO in field order: size, mask, min 0, max, page, position 0, track position 0.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | s.extra_mask, 0, s.max, s.page, 0, 0 };
        SetScrollInfo(window, SB_VERT, &info, TRUE);
        pump();
        EXPECT_EQ((style_of(window) & WS_VSCROLL) != 0, s.bar);
        EXPECT_EQ(client_width(window), s.bar ? full - GetSystemMetrics(SM_CXVSCROLL) : full);
    }

    // A window made without a bar gets none from SetScrollInfo.
    HWND plain = make("ControlTestParent", "", WS_BORDER, 41, { 10, 120, 210, 200 });
    // A range of 100 positions over a page of 10 would need a bar, yet the style stays without
    // one.
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0 };
    SetScrollInfo(plain, SB_VERT, &info, TRUE);
    EXPECT_EQ(style_of(plain) & WS_VSCROLL, 0u);
}

TEST_F(PointerControlsTest, ADropDownListShowsABarOnlyWhenItsEntriesDoNotFit)
{
    struct Case {
        char const* name;
        int entries;
        bool bar;
    };
    static constexpr Case cases[] = {
        { "two entries", 2, false },
        { "thirty entries", 30, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // WS_VSCROLL is asked for in every case; whether the dropped list really shows a bar
        // depends only on the entry count.
        HWND combo = make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 50, { 10, 10, 160, 200 });
        for (int i = 0; i < c.entries; ++i)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Channel " + std::to_string(i + 1)).c_str()));
        pump();
        in::click(at(combo, 20, 8));
        pump();
        RECT dropped {};
        // CB_GETDROPPEDCONTROLRECT gives the dropped list's rectangle in screen coordinates, which
        // WindowFromPoint takes; 5 pixels in lands on the list window.
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        HWND list = WindowFromPoint(POINT { dropped.left + 5, dropped.top + 5 });
        ASSERT_NE(list, nullptr);
        RECT r {};
        GetWindowRect(list, &r);
        // Probe the middle of where a bar would be, inside the border, against the list's
        // own background.
        HDC dc = GetWindowDC(list);
        // GetWindowDC coordinates include the border, where the bar lives: for a list 150 wide and
        // a bar 17 wide, x is 150 - 1 - 8 = 141, halfway down the window.
        COLORREF const probe = GetPixel(dc, (r.right - r.left) - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, (r.bottom - r.top) / 2);
        ReleaseDC(list, dc);
        EXPECT_EQ(probe != GetSysColor(COLOR_WINDOW), c.bar);
        EXPECT_EQ((style_of(list) & WS_VSCROLL) != 0, c.bar);
        // Escape closes the dropped list before the combo is destroyed, so the next case starts
        // with no list open.
        in::tap_key(VK_ESCAPE);
        pump();
        DestroyWindow(combo);
        pump();
    }
}

TEST_F(PointerControlsTest, WheelScrollsTheListUnderThePointerNotTheFocus)
{
    struct Case {
        char const* name;
        bool disabled;
        int expected_top;
    };
    // One wheel notch down moves an enabled list's top entry from 0 to 3; a disabled list keeps 0.
    static constexpr Case cases[] = {
        { "unfocused list", false, 3 },
        { "disabled list stays", true, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = make("Edit", "", WS_BORDER, 60, { 220, 10, 300, 30 });
        HWND list = make("ListBox", "", WS_VSCROLL | WS_BORDER, 61, { 10, 10, 200, 80 });
        for (int i = 0; i < 30; ++i)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Station " + std::to_string(i)).c_str()));
        EnableWindow(list, c.disabled ? FALSE : TRUE);
        // The focus goes to the edit, so any scrolling of the list can come only from the pointer
        // being over it.
        SetFocus(edit);
        pump();
        in::move_mouse(at(list, 40, 20));
        // A negative delta of one WHEEL_DELTA is one notch turned toward the user, which scrolls
        // down.
        in::turn_wheel(-WHEEL_DELTA);
        pump();
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.expected_top);
        EXPECT_EQ(GetFocus(), edit);
        DestroyWindow(list);
        DestroyWindow(edit);
        pump();
    }
}

}
