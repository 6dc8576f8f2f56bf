/*
 * Tests of the tracked pop-up menu, run through the menu hook that TrackPopupMenu calls once the
 * menu is open. The fixture's menu holds "&Open" 10, a separator, grey "Grey" 11 and owner-drawn
 * item 12, which is checked and carries data 0x55. Each test sets a hook and then calls
 * TrackPopupMenu, which returns only when the hook, posted keys or injected mouse input end the
 * loop. The owner's replies to WM_MENUCHAR, WM_MEASUREITEM and WM_DRAWITEM come from the fixture's
 * handler.
 */
#include "platform/controls/common/Menu.h"
#include "platform/controls/common/tests/Canvas.h"
#include "platform/controls/tests/LabelFit.h"
#include "platform/user/Input.h"
#include "platform/user/InputDriver.h"
#include "platform/user/tests/CoreFixture.h"

#include <vector>

namespace {

using platform::commctrl::OpenMenu;
using platform::commctrl::set_menu_hook;

// "&Open" 10, separator, "Grey" 11 (grey), owner-drawn 12 (checked, data 0x55).
class MenuTrackingTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InitCommonControls();
        owner = make_top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 10, "&Open");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING | MF_GRAYED, 11, "Grey");
        // For an owner-drawn item the string argument carries the item data, so 0x55 reaches the
        // owner as itemData in WM_MEASUREITEM and WM_DRAWITEM.
        AppendMenu(menu, MF_OWNERDRAW | MF_CHECKED, 12, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x55)));
    }
    void TearDown() override
    {
        set_menu_hook(nullptr);
        DestroyMenu(menu);
        CoreTest::TearDown();
    }
    // The menu opens at screen point (50, 60); the pointer test below relies on (60, 65) lying
    // over "&Open". With TPM_RETURNCMD the command is returned rather than sent to the owner.
    UINT track(UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD)
    {
        return static_cast<UINT>(TrackPopupMenu(menu, flags, 50, 60, 0, owner, nullptr));
    }
    // The keys are posted, not sent, so they wait in the queue until the menu loop reads them; the
    // hook calls this after the menu has opened.
    void post_keys(std::vector<int> keys)
    {
        for (int key : keys)
            PostMessage(owner, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    }

    HWND owner {};
    HMENU menu {};
};

TEST_F(MenuTrackingTest, TheHookChoosesOrCancels)
{
    std::vector<UINT> seen;
    set_menu_hook([&](OpenMenu& open) {
        for (auto const& item : open.items())
            seen.push_back(item.id);
        // A refused choice leaves the menu open, so the following choose(10) still decides the
        // result.
        EXPECT_FALSE(open.choose(11)) << "grey items cannot be chosen";
        EXPECT_TRUE(open.choose(10));
    });
    EXPECT_EQ(track(), 10u);
    // The separator is listed too, with id 0.
    EXPECT_EQ(seen, (std::vector<UINT> { 10, 0, 11, 12 }));
    set_menu_hook([](OpenMenu& open) { open.cancel(); });
    EXPECT_EQ(track(), 0u);
}

TEST_F(MenuTrackingTest, WithoutReturnCommandTheOwnerGetsWmCommand)
{
    // Without TPM_RETURNCMD, TrackPopupMenu returns nonzero and the command reaches the owner as
    // WM_COMMAND; pumping first lets a queued WM_COMMAND be counted.
    set_menu_hook([](OpenMenu& open) { open.choose(12); });
    watch({ WM_COMMAND, WM_ENTERMENULOOP, WM_EXITMENULOOP });
    EXPECT_TRUE(track(TPM_LEFTALIGN));
    platform::testing::pump_until_idle();
    ASSERT_EQ(count_of(owner, WM_COMMAND), 1);
    EXPECT_EQ(count_of(owner, WM_ENTERMENULOOP), 1);
    EXPECT_EQ(count_of(owner, WM_EXITMENULOOP), 1);
    for (auto const& r : log) {
        if (r.message == WM_COMMAND) {
            EXPECT_EQ(LOWORD(r.wparam), 12);
        }
    }
}

TEST_F(MenuTrackingTest, Keyboard)
{
    struct Case {
        char const* name;
        std::vector<int> keys;
        UINT chosen;
    } const cases[] = {
        { "escape", { VK_ESCAPE }, 0 },
        { "down, enter", { VK_DOWN, VK_RETURN }, 10 },
        { "down skips the separator; grey stays open", { VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN }, 12 },
        { "up wraps to the last item", { VK_UP, VK_RETURN }, 12 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook captures `c` by reference and runs once for each track. Trace of the third
        // case: no item is selected, Down selects "&Open", Down skips the separator to "Grey",
        // Return on grey does nothing, Down selects 12, Return chooses 12.
        set_menu_hook([&](OpenMenu&) { post_keys(c.keys); });
        EXPECT_EQ(track(), c.chosen);
    }
}

TEST_F(MenuTrackingTest, MnemonicsAndMenuChar)
{
    int menu_chars = 0;
    // WM_MENUCHAR is asked only for a character that matches no mnemonic: 'o' matches "&Open" and
    // never reaches it, 'q' gets MNC_IGNORE and the menu stays open.
    handler = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_MENUCHAR)
            return std::nullopt;
        ++menu_chars;
        // Position 3 counts the separator, so it is the owner-drawn item 12.
        return LOWORD(wparam) == 'z' ? MAKELRESULT(3, MNC_EXECUTE) : MAKELRESULT(0, MNC_IGNORE);
    };
    set_menu_hook([&](OpenMenu&) { PostMessage(owner, WM_CHAR, 'o', 0); });
    EXPECT_EQ(track(), 10u) << "the mnemonic of \"&Open\"";
    EXPECT_EQ(menu_chars, 0);
    set_menu_hook([&](OpenMenu&) {
        PostMessage(owner, WM_CHAR, 'q', 0);
        PostMessage(owner, WM_CHAR, 'z', 0);
    });
    EXPECT_EQ(track(), 12u) << "MNC_IGNORE keeps the menu open, MNC_EXECUTE chooses";
    EXPECT_EQ(menu_chars, 2);
}

TEST_F(MenuTrackingTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    MEASUREITEMSTRUCT measured {};
    std::vector<DRAWITEMSTRUCT> drawn;
    handler = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
            measured = *mis;
            // Item 12 becomes 120 by 30, and the menu widens every item to at least this width.
            mis->itemWidth = 120;
            mis->itemHeight = 30;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        }
        return std::nullopt;
    };
    set_menu_hook([&](OpenMenu& open) {
        auto items = open.items();
        EXPECT_EQ(items[3].rect.bottom - items[3].rect.top, 30);
        EXPECT_GE(items[0].rect.right, 120) << "every item is as wide as the widest";
        Canvas canvas(200, 200);
        // Printing the client area is what makes the tracker ask the owner to draw item 12; plain
        // items are drawn by the tracker, so one WM_DRAWITEM is expected.
        SendMessage(open.window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        // Up from no selection wraps to the last item, 12.
        PostMessage(owner, WM_KEYDOWN, VK_UP, 0);
        PostMessage(owner, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(track(), 12u);
    EXPECT_EQ(measured.CtlType, ODT_MENU);
    EXPECT_EQ(measured.itemID, 12u);
    EXPECT_EQ(measured.itemData, 0x55u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].CtlType, ODT_MENU);
    // Only ODS_CHECKED, because nothing was selected when the print ran.
    EXPECT_EQ(drawn[0].itemState, ODS_CHECKED);
    EXPECT_EQ(drawn[0].itemData, 0x55u);
    EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 30);
}

}

// A menu opened under the pointer leaves the item there unselected until the pointer moves
// (the menu appearing under the pointer is no move); a press outside every level of the menu
// closes it.
TEST_F(MenuTrackingTest, OpenedUnderThePointerItSelectsOnlyAfterAMoveAndClosesOnAPressOutside)
{
    namespace input = platform::user::input;
    // Without TPM_RIGHTBUTTON the left button is the one that presses and chooses.
    UINT const flags = TPM_LEFTALIGN | TPM_RETURNCMD;
    watch({ WM_MENUSELECT });
    // The pointer is placed before the menu opens, so the menu appears under it.
    input::move_mouse(POINT { 60, 65 }); // over "&Open", once the menu is there
    platform::testing::pump_until_idle();
    set_menu_hook([](OpenMenu&) {
        // A move to the same point is not a move of the user's and selects nothing; the press at
        // (400, 300) is outside the menu and closes it with 0, so no WM_MENUSELECT is sent.
        input::move_mouse(POINT { 60, 65 });
        input::move_mouse(POINT { 400, 300 });
        input::press_mouse(input::MouseButton::Left);
        input::release_mouse(input::MouseButton::Left);
    });
    EXPECT_EQ(track(flags), 0u);
    EXPECT_EQ(count_of(owner, WM_MENUSELECT), 0);

    set_menu_hook([](OpenMenu&) {
        // A move of one pixel counts, selects "&Open", and the press and release choose it.
        input::move_mouse(POINT { 61, 65 });
        input::press_mouse(input::MouseButton::Left);
        input::release_mouse(input::MouseButton::Left);
    });
    EXPECT_EQ(track(flags), 10u);
    EXPECT_GE(count_of(owner, WM_MENUSELECT), 1);
}

// A menu is as wide as its widest item needs: the label, and the shortcut after a tab at a gap
// from it, between the item's indents, in the menu font; "&" marks take no room.
TEST_F(MenuTrackingTest, PlainItemsShowTheirLabelAndShortcutWholeInTheMenuFont)
{
    HMENU const shortcuts = CreatePopupMenu();
    AppendMenu(shortcuts, MF_STRING, 20, "&Open configuration\tCtrl+Shift+O");
    AppendMenu(shortcuts, MF_STRING, 21, "Switch to access point client mode");
    AppendMenu(shortcuts, MF_STRING | MF_GRAYED, 22, "E&xit\tAlt+F4");
    std::string misfits;
    int width = 0;
    set_menu_hook([&](OpenMenu& open) {
        misfits = platform::controls::testing::describe(platform::controls::testing::menu_misfits(open));
        // Item rects are in the menu's client coordinates, so right is the width the menu gives
        // its items.
        width = int(open.items()[0].rect.right);
        open.cancel();
    });
    EXPECT_EQ(TrackPopupMenu(shortcuts, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    EXPECT_EQ(misfits, "");
    using platform::controls::testing::menu_text_width;
    // The first row needs label + 12 + shortcut and the second its label alone; menu_text_width
    // leaves out the "&" marks, and 40 is the indents, 20 on each side.
    int const widest = std::max(menu_text_width("Open configuration") + 12 + menu_text_width("Ctrl+Shift+O"),
        menu_text_width("Switch to access point client mode"));
    EXPECT_EQ(width, widest + 40) << "no wider than the widest item either";
    DestroyMenu(shortcuts);
}

// The owner of an owner-drawn item measures its text in the menu font; the DC it draws in has
// that font selected, so the text it draws is as wide as it measured ("WPA-PSK" whole, not cut
// to "WPA-PS").
TEST_F(MenuTrackingTest, OwnerDrawnItemsDrawInTheMenuFontTheirOwnerMeasuresIn)
{
    int drawn_width = -1;
    handler = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
        if (message == WM_DRAWITEM) {
            auto const* dis = reinterpret_cast<DRAWITEMSTRUCT const*>(lparam);
            SIZE size {};
            // The width matches menu_text_width only if the DC handed to the owner has the menu
            // font selected.
            GetTextExtentPoint32(dis->hDC, "WPA-PSK", 7, &size);
            drawn_width = int(size.cx);
            return TRUE;
        }
        return std::nullopt;
    };
    set_menu_hook([&](OpenMenu& open) {
        Canvas canvas(200, 200);
        SendMessage(open.window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        open.cancel();
    });
    // The hook cancels, so the result is not checked.
    track();
    EXPECT_EQ(drawn_width, platform::controls::testing::menu_text_width("WPA-PSK"));
}
