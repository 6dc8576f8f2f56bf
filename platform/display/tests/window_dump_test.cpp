/*
 * Tests the text dump of the window tree, one tab-separated line per window giving its depth,
 * handle, class, id, screen rectangle, flags, escaped text, the width its text needs and the room
 * its drawing leaves that text. List views and list boxes add one item line per row after their
 * own line. Every test builds windows under the fixture, then reads the dump back through
 * `dump_window_tree` or `dump_window`. The helpers `needed` and `room` parse the last two fields
 * of one window's line. One test runs a `SnapshotSession` and checks the PNG, tray and tree files
 * it leaves in its folder.
 */
#include "DisplayFixture.h"

#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/common/CommonControls.h"
#include "platform/controls/common/ListView.h"
#include "platform/controls/common/Registration.h"
#include "platform/controls/OwnerTextRoom.h"
#include "platform/display/Snapshots.h"
#include "platform/display/WindowTreeDump.h"
#include "platform/display/headless/HeadlessPresenter.h"
#include "platform/user/Input.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

// Each test starts with the control and common-control classes registered and a headless 800 by
// 600 presenter installed, so controls can be created and drawn without a screen.
class WindowDumpTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        platform::controls::register_control_classes();
        platform::commctrl::register_classes();
        install_presenter(std::make_unique<HeadlessPresenter>(SIZE { 800, 600 }));
    }

    // The id travels through the menu handle as every child's control id, which is the number the
    // dump writes after the class name, for example 1164 for the button below.
    static HWND child(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, int id, RECT r)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
            r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // Every column is 60 pixels wide; `index` is both the wparam position and the column's place
    // in each item line.
    static void add_column(HWND list, int index, char const* title)
    {
        LVCOLUMN column {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 60;
        column.pszText = const_cast<char*>(title);
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }

    // The second cell is set by a separate LVM_SETITEMTEXT on subitem 1 of the same row, so each
    // item line carries two texts, possibly the second empty.
    static void add_row(HWND list, int row, char const* first, char const* second)
    {
        LVITEM item {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(first);
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(second);
        SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    // The handle as the dump writes it.
    static std::string h(HWND hwnd)
    {
        char text[32];
        // Uses the same `%p` form as the dump, so expected lines can splice handles in and compare
        // whole strings.
        std::snprintf(text, sizeof(text), "%p", static_cast<void*>(hwnd));
        return text;
    }

    // The last two fields of a window's dump line: the width its text needs, and the room the
    // control's drawing leaves it.
    static std::pair<int, int> widths(HWND hwnd)
    {
        // Only the first line is kept, because a list view or list box dump continues with its
        // item lines.
        std::string const line = dump_window(hwnd, 1);
        std::string const first = line.substr(0, line.find('\n'));
        // Splits on the last two tabs: for a line ending `Re&scan\t42\t66`, `before` and `last`
        // bracket `42`, giving needed 42 and room 66.
        std::size_t const last = first.rfind('\t');
        std::size_t const before = first.rfind('\t', last - 1);
        return { std::atoi(first.substr(before + 1, last - before - 1).c_str()), std::atoi(first.substr(last + 1).c_str()) };
    }
    static int needed(HWND hwnd) { return widths(hwnd).first; }
    static int room(HWND hwnd) { return widths(hwnd).second; }
};

// An owner-drawn button that says it draws its caption in `g_caption_room`.
WNDPROC g_button_proc {};
RECT g_caption_room {};
// Answers the registered text-room message by writing `g_caption_room` into the RECT that lparam
// points to and returning TRUE. Every other message goes on to the button procedure saved in
// `g_button_proc`, which must be set before this runs.
LRESULT says_where_it_draws_its_caption(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // RegisterWindowMessage gives the same number for the same string on every call, so comparing
    // against it each time matches what the dump sends.
    if (message == RegisterWindowMessage(OWNER_TEXT_ROOM_MESSAGE)) {
        *reinterpret_cast<RECT*>(lparam) = g_caption_room;
        return TRUE;
    }
    return CallWindowProc(g_button_proc, hwnd, message, wparam, lparam);
}

}

// The top window sits at 100,50 and its children's rectangles come out in screen terms. The button
// at 10,10 to 80,30 is therefore written as 110,60,180,80.
TEST_F(WindowDumpTest, SmallDialogWithAListAndItsItems)
{
    HWND top = make_top("Survey\tnow", { 100, 50, 300, 250 });
    HWND button = child(top, "Button", "Re&scan", WS_DISABLED, 1164, { 10, 10, 80, 30 });
    HWND list = child(top, WC_LISTVIEW, "", LVS_REPORT, 1160, { 10, 40, 190, 140 });
    add_column(list, 0, "SSID");
    add_column(list, 1, "Channel");
    add_row(list, 0, "Corner Cafe", "6");
    add_row(list, 1, "Home\\Net", "");
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    HWND box = child(top, "ListBox", "", 0, 1200, { 10, 150, 90, 190 });
    SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SendMessage(box, LB_SETCURSEL, 0, 0);
    SetFocus(box);

    // The list view's header is a child of its own and comes right after it.
    HWND header = GetWindow(list, GW_CHILD);
    ASSERT_NE(header, nullptr);
    // The title's tab is written as `\t` and the row text's backslash is doubled, so a line always
    // splits cleanly on real tabs. The flags read V for visible, E or e for enabled or disabled,
    // and F or f for focus. Room 66 is the 70-pixel button less 4 for its edges.
    std::string expected = "window\t0\t" + h(top) + "\tDisplayTestWindow\t0\t100,50,300,250\tVEf\tSurvey\\tnow\t0\t0\n"
        + "window\t1\t" + h(button) + "\tButton\t1164\t110,60,180,80\tVef\tRe&scan\t" + std::to_string(needed(button)) + "\t66\n"
        + "window\t1\t" + h(list) + "\tSysListView32\t1160\t110,90,290,190\tVEf\t\t0\t0\n"
        + "item\t" + h(list) + "\t0\t0\tCorner Cafe\t6\n"
        + "item\t" + h(list) + "\t1\t1\tHome\\\\Net\t\n";
    std::string dump = dump_window_tree();
    ASSERT_EQ(dump.substr(0, expected.size()), expected);
    std::string rest = dump.substr(expected.size());
    // The header must be the very next window line, at depth 2. This shows that a list view's item
    // lines come before its child windows.
    EXPECT_EQ(rest.substr(0, rest.find('\n') + 1).rfind("window\t2\t" + h(header) + "\t", 0), 0u) << rest;
    // SetFocus gives the list box its capital F. Its item lines carry the row, then 1 for the row
    // LB_SETCURSEL selected and 0 for the other.
    EXPECT_NE(rest.find("window\t1\t" + h(box) + "\tListBox\t1200\t110,200,190,240\tVEF\t\t0\t0\n"
                  + "item\t" + h(box) + "\t0\t1\tone\n" + "item\t" + h(box) + "\t1\t0\ttwo\n"),
        std::string::npos)
        << rest;
}

TEST_F(WindowDumpTest, HiddenParentsMakeTheirChildrenInvisible)
{
    // The top window lacks WS_VISIBLE, so the button is dumped with v even though `child` gives it
    // WS_VISIBLE.
    HWND top = make_top("hidden", { 0, 0, 50, 50 }, WS_POPUP);
    HWND button = child(top, "Button", "OK", 0, 1, { 0, 0, 10, 10 });
    EXPECT_NE(dump_window(button, 1).find("\tvEf\tOK\t" + std::to_string(needed(button)) + "\t"), std::string::npos);
}

// The program's last look survives its tear-down: the windows are written while they still
// show, and the end of the session neither empties the folder nor writes an empty tray.
TEST_F(WindowDumpTest, SessionKeepsTheLastLookWhenWindowsGoAtExit)
{
    // The folder name carries the process id and is emptied first, so files left by an earlier run
    // cannot satisfy the checks.
    std::string folder = (std::filesystem::temp_directory_path() / ("window_dump_exit_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(folder);
    {
        // The session ends at the closing brace of this block, so every file checked below must
        // already have been written before the windows were destroyed.
        SnapshotSession session(folder);
        HWND main = make_top("Main", { 0, 0, 20, 20 });
        HWND owned = CreateWindowEx(0, "DisplayTestWindow", "Owned", WS_POPUP | WS_VISIBLE, 30, 0, 10, 10, main, nullptr,
            nullptr, nullptr);
        ASSERT_NE(owned, nullptr);
        surfaces->set_colour(main, 0x00112233);
        surfaces->set_colour(owned, 0x00445566);
        tray->set({ TrayIcon { main, 100, WM_APP, nullptr, "Connected" } });
        // Snapshot files are numbered in the order the windows went, the owned window first as 01
        // and its owner as 02.
        DestroyWindow(main);  // takes its owned window with it
        // Emptying the tray after the windows are gone must not overwrite tray.txt. It keeps the
        // last set as id and tip, `100\tConnected`.
        tray->set({});
        EXPECT_FALSE(IsWindow(owned));
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/01-Owned.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/02-Main.png"));
    std::ifstream tray_file(folder + "/tray.txt");
    std::stringstream tray_text;
    tray_text << tray_file.rdbuf();
    EXPECT_EQ(tray_text.str(), "100\tConnected\n");
    std::ifstream tree_file(folder + "/windows.txt");
    std::stringstream tree;
    tree << tree_file.rdbuf();
    // Main's line stays in windows.txt although Main no longer exists by the time the session
    // ends.
    EXPECT_NE(tree.str().find("\tDisplayTestWindow\t0\t0,0,20,20\tVEf\tMain\t0\t0\n"), std::string::npos) << tree.str();
    std::filesystem::remove_all(folder);
}

// A key typed into an edit that was ever masked stays out of the dump, whatever the edit shows
// now; the program still reads the real text.
TEST_F(WindowDumpTest, SecretEditsShowOneStarPerByte)
{
    enum class Make { PasswordStyle, MaskedThenShown, Marked, Plain };
    struct Case {
        char const* name;
        Make make;
        bool secret;
    };
    constexpr Case cases[] = {
        { "ES_PASSWORD at creation", Make::PasswordStyle, true },
        { "masked by EM_SETPASSWORDCHAR, then shown in clear", Make::MaskedThenShown, true },
        { "marked secret, never masked", Make::Marked, true },
        { "plain edit", Make::Plain, false },
    };
    // An empty key and a 64-byte key; a secret shows one star per byte, so no stars at all for the
    // empty one.
    std::string const keys[] = { "", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789ABCDEF" };
    HWND top = make_top("Keys", { 0, 0, 400, 300 });
    int id = 1000;
    for (Case const& c : cases) {
        for (std::string const& key : keys) {
            SCOPED_TRACE(std::string(c.name) + ", key of " + std::to_string(key.size()));
            DWORD style = ES_AUTOHSCROLL | (c.make == Make::PasswordStyle ? ES_PASSWORD : 0);
            HWND edit = child(top, "Edit", "", style, ++id, { 10, 10, 390, 30 });
            ASSERT_NE(edit, nullptr);
            if (c.make == Make::MaskedThenShown) {
                // Setting and then clearing the mask leaves the edit showing clear text, yet the
                // case still counts as secret.
                SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0);
                SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
                EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
            }
            if (c.make == Make::Marked) {
                EXPECT_TRUE(MarkEditSecret(edit));
            }
            SetWindowText(edit, key.c_str());

            std::string line = dump_window(edit, 1);
            std::string shown = c.secret ? std::string(key.size(), '*') : key;
            // The `+ 4` keeps the tab that opens the text field. With the closing tab included, a
            // 64-byte secret compares as a tab, 64 stars and a tab.
            std::string const fields = line.substr(line.rfind("\tVEf\t") + 4);
            EXPECT_EQ(fields.substr(0, fields.find('\t', 1) + 1), "\t" + shown + "\t");
            // A plain edit's width is checked only when its key is empty; a secret always needs 0.
            if (c.secret || key.empty()) {
                EXPECT_EQ(needed(edit), 0) << "a secret's width would tell its letters apart";
            }
            EXPECT_EQ(IsEditSecret(edit), c.secret ? TRUE : FALSE);
            char text[128] {};
            // The dump's masking leaves GetWindowText returning the full key and its length.
            EXPECT_EQ(GetWindowText(edit, text, sizeof(text)), static_cast<int>(key.size()));
            EXPECT_EQ(std::string(text), key);
            DestroyWindow(edit);
        }
    }
    HWND button = child(top, "Button", "Key", 0, 1, { 0, 0, 10, 10 });
    // Only edits can be marked: the button refuses, and its text and width are dumped unmasked.
    EXPECT_FALSE(MarkEditSecret(button));
    EXPECT_FALSE(IsEditSecret(button));
    EXPECT_NE(dump_window(button, 1).find("\tKey\t" + std::to_string(needed(button)) + "\t"), std::string::npos);
}

// The width a control's text needs is that of the text as the control draws it, in its own
// font: a button drops its access-key mark, a static of several lines needs its widest line,
// a static that shows "&" keeps it; a top-level window and a control without text need none.
TEST_F(WindowDumpTest, EachControlGivesTheWidthItsDrawnTextNeeds)
{
    HWND top = make_top("Widths", { 0, 0, 400, 300 });
    auto make = [&](LPCSTR cls, LPCSTR text, DWORD style = 0) { return child(top, cls, text, style, 1, { 0, 0, 300, 40 }); };
    // Every later width is compared with the plain button's width for "Rescan".
    int const rescan = needed(make("Button", "Rescan"));
    EXPECT_GT(rescan, 0);
    EXPECT_EQ(needed(make("Button", "Re&scan")), rescan);
    EXPECT_GT(needed(make("Button", "Rescan now")), rescan);
    // A static drops the `&` of an access key and needs only its widest line. With SS_NOPREFIX the
    // `&` is drawn, so it needs more.
    EXPECT_EQ(needed(make("Static", "Re&scan")), rescan);
    EXPECT_EQ(needed(make("Static", "Re\nRescan\nRes")), rescan);
    EXPECT_GT(needed(make("Static", "Re&scan", SS_NOPREFIX)), rescan);
    EXPECT_EQ(needed(make("Static", "")), 0);
    EXPECT_EQ(needed(top), 0);
    // The edit is marked before its text is set, and still needs 0 once it holds "Rescan".
    HWND secret = make("Edit", "");
    MarkEditSecret(secret);
    SetWindowText(secret, "Rescan");
    EXPECT_EQ(needed(secret), 0);
}

// The room each control's drawing leaves its text on a line, and the width a wrapped text needs
// as wrapped there: a text cut where it is drawn needs more than its room, a text that wraps
// within it does not.
TEST_F(WindowDumpTest, EachControlGivesTheRoomItsDrawingLeavesItsText)
{
    HWND top = make_top("Rooms", { 0, 0, 400, 300 });
    struct Case {
        char const* name;
        LPCSTR cls;
        LPCSTR text;
        DWORD style;
        int room;
        bool cut;
    };
    // Every control is 100 pixels wide, so each room is 100 less what the control draws beside its
    // text. A room of 0 means the dump does not judge that control's text.
    Case const cases[] = {
        { "push button, its edges", "Button", "Apply", BS_PUSHBUTTON, 100 - 4, false },
        { "push button too narrow", "Button", "Apply this profile to the adapter now", BS_PUSHBUTTON, 100 - 4, true },
        { "multi-line button wraps", "Button", "Apply this profile now", BS_PUSHBUTTON | BS_MULTILINE, 100 - 4, false },
        { "check box, its box and gap", "Button", "Show", BS_AUTOCHECKBOX, 100 - 17, false },
        { "radio button", "Button", "Long preamble only", BS_AUTORADIOBUTTON, 100 - 17, true },
        { "group box, its indents", "Button", "Key", BS_GROUPBOX, 100 - 16, false },
        { "owner-drawn button: not laid out here", "Button", "Setup", BS_OWNERDRAW, 0, false },
        { "wrapping static", "Static", "64-bit keys take ten hex digits", SS_LEFT, 100, false },
        { "wrapping static, a word alone too wide", "Static", "Authenticationauthentication", SS_LEFT, 100, true },
        { "static that does not wrap", "Static", "64-bit keys take ten hex digits", SS_LEFTNOWORDWRAP, 100, true },
        { "static showing an icon", "Static", "Logo", SS_ICON, 0, false },
        { "edit", "Edit", "Home network", 0, 0, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const control = child(top, c.cls, c.text, c.style, 1, { 0, 0, 100, 60 });
        EXPECT_EQ(room(control), c.room);
        // `cut` can only hold where there is room to judge. For a wrapped text `needed` is its
        // width as wrapped, so a multi-line button's long caption fits.
        EXPECT_EQ(room(control) > 0 && needed(control) > room(control), c.cut) << "needs " << needed(control);
        DestroyWindow(control);
    }
}

// An owner-drawn button lays out its own caption: one that says where it draws it is judged
// there, its caption wrapped at word breaks; one that does not say is not judged.
TEST_F(WindowDumpTest, AnOwnerDrawnButtonIsJudgedWhereItSaysItDrawsItsCaption)
{
    HWND top = make_top("Owner-drawn", { 0, 0, 400, 300 });
    // The room runs from x = 30 to x = 100, which gives the 70 pixels checked below.
    g_caption_room = RECT { 30, 4, 100, 36 }; // an icon takes the first 30 pixels
    struct Case {
        char const* text;
        bool cut;
    };
    Case const cases[] = { { "Set&up", false }, { "Set up the network", false }, { "Authenticationauthentication", true } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        HWND const button = child(top, "Button", c.text, BS_OWNERDRAW, 1, { 0, 0, 100, 40 });
        // The original procedure is saved before the new one answers, because
        // `says_where_it_draws_its_caption` forwards every other message to it.
        g_button_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&says_where_it_draws_its_caption)));
        EXPECT_EQ(room(button), 70);
        EXPECT_EQ(needed(button) > room(button), c.cut) << "needs " << needed(button);
        // Restoring the original procedure leaves no one to answer the message, so the same
        // button's room falls to 0.
        SetWindowLongPtr(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_button_proc));
        EXPECT_EQ(room(button), 0) << "a button that does not say";
        DestroyWindow(button);
    }
}
