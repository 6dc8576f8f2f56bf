// Keys through a real X server into dialogs of the framework: XTest presses reach the X11
// presenter, the message filter (CDialog::PreTranslateMessage, IsDialogMessage) and the real
// controls, as a user's keyboard does. The test process plays the program and the user.
#include "platform/display/tests/DisplayFixture.h"
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/tests/ControlPicture.h"
#include "platform/display/x11/tests/TabSweep.h"
#include "platform/display/x11/tests/TestDesktop.h"
#include "platform/display/x11/tests/XvfbServer.h"
#include "platform/controls/TabMessages.h"
#include "platform/controls/common/ListView.h"
#include "platform/framework/Afx.h"
#include "platform/gdi/Testing.h"
#include "platform/system/FileDialog.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowCore.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

constexpr int list_combo = 10;
constexpr int editable_combo = 11;
constexpr int text_edit = 12;

// Records what the user's keys made of the dialog: the drop-down notifications and the
// dialog commands. OK and Cancel are counted, not obeyed, so the dialog stays for the next
// case.
class KeysDialog : public CDialog {
public:
    KeysDialog()
        : CDialog(300)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int id : { list_combo, editable_combo }) {
            for (char const* item : { "2.4 GHz", "5 GHz", "Auto" })
                SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        int const id = LOWORD(wParam);
        if (id == text_edit && HIWORD(wParam) == EN_CHANGE && destroy_field_on_change)
            ::DestroyWindow(reinterpret_cast<HWND>(lParam));
        if (id == list_combo || id == editable_combo) {
            switch (HIWORD(wParam)) {
            case CBN_DROPDOWN: notes += "drop "; break;
            case CBN_SELCHANGE: notes += "change "; break;
            case CBN_SELENDOK: notes += "ok "; break;
            case CBN_SELENDCANCEL: notes += "cancel "; break;
            case CBN_CLOSEUP: notes += "close "; break;
            default: break;
            }
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override
    {
        notes += "OnOK ";
        if (box_on_ok)
            ::MessageBox(m_hWnd, "The key is refused.", "Keys", MB_OK);
    }
    void OnCancel() override { notes += "OnCancel "; }

    std::string notes;
    bool box_on_ok = false;
    // The field goes as its text changes, while the rest of the user's keys are on their way.
    bool destroy_field_on_change = false;
};

class DialogKeysOnX11 : public XvfbSuite<DisplayTest> {
protected:
    void SetUp() override
    {
        XVFB_SKIP_WITHOUT_SERVER();
        DisplayTest::SetUp();
        platform::gdi::testing::use_test_drawing(GDI_TEST_FONT);
        ASSERT_TRUE(platform::framework::load_resources(DIALOG_KEYS_RES));
        AfxInstallMessageFilter();
        platform::user::input::reset();
        std::string error;
        auto made = make_x11_presenter(server->display(), error);
        ASSERT_TRUE(made) << error;
        presenter = static_cast<x11::X11Display*>(made.get());
        install_presenter(std::move(made));
        user = XOpenDisplay(server->display().c_str());
        ASSERT_NE(user, nullptr);
        desktop = std::make_unique<TestDesktop>(server->display());
        if (!desktop->can_fake_input())
            GTEST_SKIP() << "libXtst is not installed";
        ASSERT_TRUE(dialog.Create(m_template, nullptr));
        dialog.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        settle();
        XSetInputFocus(user, presenter->x_window_of(dialog.m_hWnd), RevertToPointerRoot, CurrentTime);
        settle();
    }

    void TearDown() override
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        desktop.reset();
        if (user)
            XCloseDisplay(user);
        user = nullptr;
        if (server->available())
            DisplayTest::TearDown();
    }

    // Everything the user did so far has reached the server, the presenter and the dialog.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            if (desktop)
                desktop->sync();
            XSync(user, False);
            platform::testing::pump_until_idle();
            presenter->sync_with_server();
        }
        platform::testing::pump_until_idle();
    }

    void keys(std::vector<std::string> const& chords)
    {
        for (auto const& chord : chords)
            ASSERT_TRUE(desktop->key_chord(chord)) << chord;
        settle();
    }

    HWND item(int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }

    std::string text_of(int id) const
    {
        char buffer[64] {};
        ::GetWindowText(item(id), buffer, sizeof buffer);
        return buffer;
    }

    x11::X11Display* presenter = nullptr;
    Display* user = nullptr;
    std::unique_ptr<TestDesktop> desktop;
    KeysDialog dialog;
    int m_template = 300;
};

}

// While the list is down, Enter takes the highlighted item and Escape the earlier choice, and
// the dialog sees neither; closed, both are the dialog's. The editable kind's field hands the
// box its keys.
TEST_F(DialogKeysOnX11, DropDownListsTakeEnterAndEscapeOnlyWhileDropped)
{
    struct Case {
        char const* name;
        int combo;
        bool dropped_by_message;
        std::vector<std::string> keys;
        char const* choice;
        char const* notes;
        bool dropped_after;
    };
    Case const cases[] = {
        { "F4, Down, Return", list_combo, false, { "F4", "Down", "Return" }, "5 GHz", "drop change ok close ", false },
        { "Alt+Down, Down, Escape", list_combo, false, { "Alt+Down", "Down", "Escape" }, "2.4 GHz",
            "drop cancel close ", false },
        { "Alt+Down, Alt+Up", list_combo, false, { "Alt+Down", "Down", "Alt+Up" }, "2.4 GHz", "drop cancel close ",
            false },
        { "F4 opens, Down moves only the highlight", list_combo, false, { "F4", "Down", "Down" }, "Auto", "drop ",
            true },
        { "dropped by CB_SHOWDROPDOWN, Escape", list_combo, true, { "Down", "Escape" }, "2.4 GHz", "drop cancel close ",
            false },
        { "dropped by CB_SHOWDROPDOWN, Return", list_combo, true, { "Down", "Return" }, "5 GHz",
            "drop change ok close ", false },
        { "closed, Return", list_combo, false, { "Return" }, "2.4 GHz", "OnOK ", false },
        { "closed, Escape", list_combo, false, { "Escape" }, "2.4 GHz", "OnCancel ", false },
        { "closed, Down", list_combo, false, { "Down" }, "5 GHz", "change ", false },
        { "editable, F4, Down, Return", editable_combo, false, { "F4", "Down", "Return" }, "5 GHz",
            "drop change ok close ", false },
        { "editable, Alt+Down, Down, Escape", editable_combo, false, { "Alt+Down", "Down", "Escape" }, "2.4 GHz",
            "drop cancel close ", false },
        { "editable, closed, Return", editable_combo, false, { "Return" }, "2.4 GHz", "OnOK ", false },
        { "editable, closed, Escape", editable_combo, false, { "Escape" }, "2.4 GHz", "OnCancel ", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const combo = item(c.combo);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        ::SetFocus(combo);
        settle();
        dialog.notes.clear();
        if (c.dropped_by_message)
            SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        keys(c.keys);
        EXPECT_EQ(text_of(c.combo), c.choice);
        EXPECT_EQ(dialog.notes, c.notes);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped_after);
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
}

// Ctrl+A selects the whole text, so what is typed next replaces it: in an edit and in an
// editable combo box's field.
TEST_F(DialogKeysOnX11, CtrlASelectsAllSoTypingReplacesTheText)
{
    ::SetFocus(item(editable_combo));
    SendMessage(item(editable_combo), CB_SETCURSEL, 1, 0);
    settle();
    keys({ "End", "Ctrl+A" });
    ASSERT_TRUE(desktop->type_text("Any"));
    settle();
    EXPECT_EQ(text_of(editable_combo), "Any");

    // From the combo box, Tab goes to the edit (which selects its text), Left drops that
    // selection, Ctrl+A makes it again.
    keys({ "Tab", "Left", "Ctrl+A" });
    ASSERT_EQ(::GetFocus(), item(text_edit));
    ASSERT_TRUE(desktop->type_text("fresh"));
    settle();
    EXPECT_EQ(text_of(text_edit), "fresh");
}

// A box takes the focus on its button; answered with Return, it gives the activation back to
// the dialog, and the focus to the control that held it.
TEST_F(DialogKeysOnX11, FocusReturnsWhereItWasAfterABox)
{
    ::SetFocus(item(text_edit));
    settle();
    dialog.box_on_ok = true;
    HWND box_focus = nullptr;
    bool box_ended = false;
    platform::user::set_modal_hook([&](HWND box) {
        box_focus = ::GetFocus() && ::GetParent(::GetFocus()) == box ? ::GetFocus() : nullptr;
        keys({ "Return" });
        box_ended = !::IsWindowVisible(box);
        if (!box_ended)
            ::PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    });
    keys({ "Return" });
    platform::user::set_modal_hook(nullptr);
    EXPECT_NE(box_focus, nullptr) << "the box's button had the focus";
    EXPECT_TRUE(box_ended) << "Return answered the box";
    EXPECT_EQ(dialog.notes, "OnOK ");
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    EXPECT_EQ(::GetFocus(), item(text_edit));
}

// The file dialog's keys go through the dialog manager: its name field has the focus, a typed
// name and Return save under that name, Escape cancels.
TEST_F(DialogKeysOnX11, FileDialogTakesReturnAndEscape)
{
    std::filesystem::path const folder
        = std::filesystem::temp_directory_path() / ("dialog_keys_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string const folder_text = folder.string();
    struct Case {
        char const* name;
        char const* typed;
        char const* key;
        BOOL answer;
        std::string path;
    };
    Case const cases[] = {
        { "a name and Return", "export", "Return", TRUE, (folder / "export").string() },
        { "Escape", "other", "Escape", FALSE, "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        char file[260] = "";
        OPENFILENAME ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = dialog.m_hWnd;
        ofn.lpstrFilter = "Text (*.txt)\0*.txt\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = folder_text.c_str();
        bool still_open = false;
        platform::user::set_modal_hook([&](HWND window) {
            EXPECT_TRUE(desktop->type_text(c.typed));
            keys({ c.key });
            // A key that did not end the dialog fails the case instead of leaving it open.
            still_open = platform::user::in_modal_loop(window);
            if (still_open)
                ::PostMessage(window, WM_CLOSE, 0, 0);
        });
        BOOL const answer = GetSaveFileName(&ofn);
        platform::user::set_modal_hook(nullptr);
        EXPECT_FALSE(still_open);
        EXPECT_EQ(answer, c.answer);
        if (c.answer)
            EXPECT_EQ(std::string(file), c.path);
        else
            EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_TRUE(dialog.notes.empty()) << "the keys stayed in the file dialog: " << dialog.notes;
    }
    std::filesystem::remove_all(folder);
}

// Keys the dialog cannot use go nowhere, and the keys after them work as before: typing into a
// field its dialog destroys on the first character, Alt pressed and let go alone, keys while
// the dialog is disabled.
TEST_F(DialogKeysOnX11, KeysTheDialogCannotUseAreDroppedAndLeaveTheNextKeysWorking)
{
    // The field dies under the first character: the dialog takes the focus and hands it to
    // its first stop, which the rest of the typing leaves as it is (a drop-down list has no
    // "b" or "c" item); Tab goes on from there and Return reaches the dialog.
    ::SetFocus(item(text_edit));
    settle();
    dialog.destroy_field_on_change = true;
    ASSERT_TRUE(desktop->type_text("abc"));
    settle();
    EXPECT_FALSE(::IsWindow(item(text_edit)));
    EXPECT_EQ(::GetFocus(), item(list_combo)) << tab_sweep::describe(::GetFocus());
    EXPECT_EQ(text_of(list_combo), "");
    EXPECT_EQ(dialog.notes, "");
    keys({ "Tab" });
    EXPECT_TRUE(::IsChild(item(editable_combo), ::GetFocus())) << tab_sweep::describe(::GetFocus());
    EXPECT_EQ(text_of(editable_combo), "");
    keys({ "Return" });
    EXPECT_EQ(dialog.notes, "OnOK ");
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.notes.clear();

    // Alt alone moves nothing and leaves no key held: the letters after it are typed.
    keys({ "Ctrl+A", "Alt" });
    EXPECT_TRUE(::IsChild(item(editable_combo), ::GetFocus())) << "the field kept the focus";
    ASSERT_TRUE(desktop->type_text("ok"));
    settle();
    EXPECT_EQ(text_of(editable_combo), "ok");

    // Disabled, the dialog takes no key: no text, no command. Enabled again, it does.
    dialog.EnableWindow(FALSE);
    settle();
    ASSERT_TRUE(desktop->type_text("zz"));
    keys({ "Return", "Escape", "Tab" });
    EXPECT_EQ(text_of(editable_combo), "ok");
    EXPECT_EQ(dialog.notes, "");
    dialog.EnableWindow(TRUE);
    ::SetFocus(item(editable_combo));
    keys({ "Ctrl+A" });
    ASSERT_TRUE(desktop->type_text("on"));
    keys({ "Escape" });
    EXPECT_EQ(text_of(editable_combo), "on");
    EXPECT_EQ(dialog.notes, "OnCancel ");
}

// A path wider than the name field scrolls in it: all 70 typed characters reach the field and
// Return opens the file they name.
TEST_F(DialogKeysOnX11, FileDialogNameFieldTakesAPathWiderThanItself)
{
    std::filesystem::path const folder
        = std::filesystem::temp_directory_path() / ("dialog_keys_wide_" + std::to_string(::getpid())) / "profiles";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "office-").string();
    path += std::string(70 - path.size() - 5, 'x') + ".prof";
    ASSERT_EQ(path.size(), 70u);
    std::ofstream(path) << "profile";
    char file[260] = "";
    OPENFILENAME ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog.m_hWnd;
    ofn.lpstrFilter = "Profiles (*.prof)\0*.prof\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_FILEMUSTEXIST;
    std::string const start = folder.parent_path().string();
    ofn.lpstrInitialDir = start.c_str();
    bool still_open = false;
    platform::user::set_modal_hook([&](HWND window) {
        EXPECT_TRUE(desktop->type_text(path));
        keys({ "Return" });
        still_open = platform::user::in_modal_loop(window);
        if (still_open)
            ::PostMessage(window, WM_CLOSE, 0, 0);
    });
    BOOL const answer = GetOpenFileName(&ofn);
    platform::user::set_modal_hook(nullptr);
    EXPECT_FALSE(still_open);
    EXPECT_EQ(answer, TRUE);
    EXPECT_EQ(std::string(file), path);
    std::filesystem::remove_all(folder.parent_path());
}

namespace {

constexpr int cue_list_box = 60;
constexpr int cue_tabs = 62;
constexpr int cue_list_view = 63;
constexpr int cue_apply = 64;

// A dialog of the controls that draw their focus, filled with a few items each.
class FocusCuesOnX11 : public DialogKeysOnX11 {
protected:
    FocusCuesOnX11() { m_template = 320; }

    void SetUp() override
    {
        DialogKeysOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (char const* text : { "Office", "Attic" })
            SendMessage(item(cue_list_box), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(item(cue_list_box), LB_SETCURSEL, 0, 0);
        SendMessage(item(list_combo), CB_SETCURSEL, 0, 0);
        for (char const* text : { "General", "Security" }) {
            TCITEM tab { TCIF_TEXT, 0, 0, const_cast<LPSTR>(text), 0, -1, 0 };
            SendMessage(item(cue_tabs), TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(item(cue_tabs), TCM_GETITEMCOUNT, 0, 0)),
                reinterpret_cast<LPARAM>(&tab));
        }
        LVCOLUMN column {};
        column.mask = LVCF_WIDTH;
        column.cx = 120;
        SendMessage(item(cue_list_view), LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        int row = 0;
        for (char const* text : { "Old Router", "Cellar" }) {
            LVITEM entry {};
            entry.mask = LVIF_TEXT;
            entry.iItem = row++;
            entry.pszText = const_cast<LPSTR>(text);
            SendMessage(item(cue_list_view), LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&entry));
        }
        settle();
    }

    // The look a dialog opened by the mouse has: no focus shown.
    void hide_focus()
    {
        SendMessage(dialog.m_hWnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        settle();
    }
};

}

// In a dialog the mouse opened, a control the dialog gives the focus shows nothing of it; the
// first Tab or arrow key shows it, and from then on the control draws its focus. Tabs and
// push buttons show the focus by a rectangle alone, so hidden they look unfocused.
TEST_F(FocusCuesOnX11, ControlsDrawTheirFocusOnlyAfterTheFirstTabOrArrow)
{
    struct Case {
        char const* name;
        int control;
        std::vector<std::string> keys;
        bool rectangle_only;
    };
    Case const cases[] = {
        { "list box, Down", cue_list_box, { "Down" }, false },
        { "list box, Tab there and back", cue_list_box, { "Shift+Tab", "Tab" }, false },
        { "drop-down list, Down", list_combo, { "Down" }, false },
        { "tabs, Right", cue_tabs, { "Right" }, true },
        { "list view, Down", cue_list_view, { "Down" }, false },
        { "list view, Tab there and back", cue_list_view, { "Tab", "Shift+Tab" }, false },
        { "push button, Tab there and back", cue_apply, { "Tab", "Shift+Tab" }, true },
        { "default push button, Tab there and back", IDOK, { "Tab", "Shift+Tab" }, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const control = item(c.control);
        ::SetFocus(item(c.control == cue_apply ? IDCANCEL : cue_apply));
        hide_focus();
        control_picture::Picture const unfocused = control_picture::of(control);
        ::SetFocus(control);
        settle();
        control_picture::Picture const hidden = control_picture::of(control);
        if (c.rectangle_only) {
            EXPECT_TRUE(hidden == unfocused) << "the focus is hidden";
        }
        keys(c.keys);
        ASSERT_EQ(::GetFocus(), control);
        control_picture::Picture const shown = control_picture::of(control);
        // The same state with the focus hidden again: what differs is the focus alone.
        hide_focus();
        EXPECT_TRUE(shown != control_picture::of(control)) << "the key showed the focus";
    }
}

namespace {

// A dialog that counts its OK and Cancel instead of obeying them, and the commands its
// controls send.
class CountingDialog : public CDialog {
public:
    CountingDialog(char const* name, std::string& notes)
        : m_name(name)
        , m_notes(notes)
    {
    }

    void OnOK() override { m_notes += m_name + ".OnOK "; }
    void OnCancel() override { m_notes += m_name + ".OnCancel "; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        int const id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL && HIWORD(wParam) == BN_CLICKED)
            m_notes += m_name + ".clicked " + std::to_string(id) + " ";
        if (HIWORD(wParam) == EN_CHANGE && on_change == OnChange::hide)
            ShowWindow(SW_HIDE);
        if (HIWORD(wParam) == EN_CHANGE && on_change == OnChange::destroy)
            DestroyWindow();
        return CDialog::OnCommand(wParam, lParam);
    }

    // What the dialog does when a field of it changes: nothing, hide, or go.
    enum class OnChange { nothing, hide, destroy };
    OnChange on_change = OnChange::nothing;

private:
    std::string m_name;
    std::string& m_notes;
};

constexpr int window_field = 20;
constexpr int first_page_button = 30;
constexpr int page_field = 40;
constexpr int radio_24 = 41;
constexpr int radio_5 = 42;
constexpr int radio_auto = 43;
constexpr int preamble = 44;

// A window, a host in it and two pages in the host, the host and pages made from DS_CONTROL
// templates; the second page is hidden, as a page host shows one page at a time.
class NestedDialogsOnX11 : public DialogKeysOnX11 {
protected:
    void SetUp() override
    {
        DialogKeysOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(window.Create(310, nullptr));
        ASSERT_TRUE(host.Create(311, &window));
        ASSERT_TRUE(page.Create(312, &host));
        ASSERT_TRUE(hidden_page.Create(313, &host));
        host.ShowWindow(SW_SHOW);
        page.ShowWindow(SW_SHOW);
        window.SetWindowPos(nullptr, 360, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        window.ShowWindow(SW_SHOW);
        settle();
        XSetInputFocus(user, presenter->x_window_of(window.m_hWnd), RevertToPointerRoot, CurrentTime);
        settle();
    }

    void TearDown() override
    {
        for (CDialog* d : { static_cast<CDialog*>(&hidden_page), static_cast<CDialog*>(&page),
                 static_cast<CDialog*>(&host), static_cast<CDialog*>(&window) }) {
            if (d->m_hWnd)
                d->DestroyWindow();
        }
        DialogKeysOnX11::TearDown();
    }

    std::vector<std::string> sweep()
    {
        return tab_sweep::run(window.m_hWnd, [this](char const* key) { keys({ key }); });
    }

    bool checked(int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

    std::string notes;
    CountingDialog window { "window", notes };
    CountingDialog host { "host", notes };
    CountingDialog page { "page", notes };
    CountingDialog hidden_page { "hidden", notes };
};

}

// DS_CONTROL makes a child dialog a control parent without a caption.
TEST_F(NestedDialogsOnX11, ControlTemplatesMakeCaptionlessControlParents)
{
    for (CDialog* d : { static_cast<CDialog*>(&host), static_cast<CDialog*>(&page) }) {
        EXPECT_TRUE(::GetWindowLong(d->m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
        EXPECT_FALSE(::GetWindowLong(d->m_hWnd, GWL_STYLE) & WS_CAPTION);
    }
}

// Tab goes round the window, the host's buttons and the shown page as one dialog, wherever
// the focus starts; the hidden page, a hidden and a disabled control are left out, and the
// radio group is one stop at its checked button.
TEST_F(NestedDialogsOnX11, TabWalksTheWindowHostAndShownPageAsOne)
{
    HWND const stops[] = { ::GetDlgItem(window.m_hWnd, window_field), ::GetDlgItem(window.m_hWnd, IDOK),
        ::GetDlgItem(window.m_hWnd, IDCANCEL), ::GetDlgItem(host.m_hWnd, first_page_button),
        ::GetDlgItem(host.m_hWnd, 31), ::GetDlgItem(page.m_hWnd, page_field), ::GetDlgItem(page.m_hWnd, radio_24),
        ::GetDlgItem(page.m_hWnd, preamble) };
    EXPECT_EQ(tab_sweep::expected_stops(window.m_hWnd), std::vector<HWND>(std::begin(stops), std::end(stops)));
    for (std::string const& failure : sweep())
        ADD_FAILURE() << failure;

    // From a control of the page, Tab leaves the page for the window's first control.
    ::SetFocus(::GetDlgItem(page.m_hWnd, preamble));
    keys({ "Tab" });
    EXPECT_EQ(::GetFocus(), stops[0]);
    keys({ "Shift+Tab" });
    EXPECT_EQ(::GetFocus(), stops[7]);

    // A push button looks like the default one while it has the focus, and gives that look
    // back when Tab leaves it for the page.
    ::SetFocus(stops[3]);
    keys({ "Tab" });
    ASSERT_EQ(::GetFocus(), stops[4]);
    EXPECT_TRUE(::SendMessage(stops[4], WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    keys({ "Tab" });
    ASSERT_EQ(::GetFocus(), stops[5]);
    EXPECT_TRUE(::SendMessage(stops[4], WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
}

// Tab enters a radio group on its checked button and the next Tab leaves the group; the
// arrows move and check inside it, pass over the label in it, and never leave it.
TEST_F(NestedDialogsOnX11, RadioGroupIsOneStopAtItsCheckedButton)
{
    ::CheckRadioButton(page.m_hWnd, radio_24, radio_auto, radio_5);
    for (std::string const& failure : sweep())
        ADD_FAILURE() << failure;

    ::SetFocus(::GetDlgItem(page.m_hWnd, page_field));
    keys({ "Tab" });
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, radio_5));
    keys({ "Down" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, radio_auto));
    EXPECT_TRUE(checked(radio_auto));
    EXPECT_FALSE(checked(radio_5));
    keys({ "Down" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, radio_24)) << "the arrows wrap inside the group";
    EXPECT_TRUE(checked(radio_24));
    keys({ "Up" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, radio_auto));
    keys({ "Tab" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, preamble)) << "one Tab leaves the group";
    keys({ "Shift+Tab" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, radio_auto)) << "back on the checked button";
}

// Enter and Escape go to the dialog that holds the focus, not to the window navigation runs
// in: a page's field gives them to the page, the host's push button is clicked by Enter, and
// the window's own field gives them to the window.
TEST_F(NestedDialogsOnX11, EnterAndEscapeGoToTheInnermostDialog)
{
    struct Case {
        char const* name;
        CDialog* holder;
        int control;
        char const* key;
        char const* notes;
    };
    Case const cases[] = {
        { "page field, Return", &page, page_field, "Return", "page.OnOK " },
        { "page field, Escape", &page, page_field, "Escape", "page.OnCancel " },
        { "host button, Return", &host, first_page_button, "Return", "host.clicked 30 " },
        { "host button, Escape", &host, first_page_button, "Escape", "host.OnCancel " },
        { "window field, Return", &window, window_field, "Return", "window.OnOK " },
        { "window field, Escape", &window, window_field, "Escape", "window.OnCancel " },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetFocus(::GetDlgItem(c.holder->m_hWnd, c.control));
        settle();
        notes.clear();
        keys({ c.key });
        EXPECT_EQ(notes, c.notes);
    }
}

// Access keys act over the window, the host and the shown page as one: Alt+letter clicks a
// push button, focuses and checks a radio button, takes a label's key to the field after it;
// a key two controls share moves the focus between them; the letter alone acts when the
// focused control takes no characters.
TEST_F(NestedDialogsOnX11, AccessKeysReachTheirControlsAcrossNestedDialogs)
{
    struct Case {
        char const* name;
        CDialog* from_holder;
        int from;
        std::vector<std::string> keys;
        CDialog* to_holder;
        int to;
        char const* notes;
    };
    Case const cases[] = {
        { "a push button is clicked, the focus stays", &page, page_field, { "Alt+f" }, &page, page_field,
            "host.clicked 30 " },
        { "a label's key focuses the field after it", &window, window_field, { "Alt+n" }, &page, page_field, "" },
        { "a radio button is focused and checked", &window, window_field, { "Alt+a" }, &page, radio_auto,
            "page.clicked 43 " },
        { "a shared key moves the focus, clicking nothing", &window, window_field, { "Alt+s" }, &host, 31, "" },
        { "a shared key, pressed again", &window, window_field, { "Alt+s", "Alt+s" }, &page, preamble, "" },
        { "a shared key, round again", &window, window_field, { "Alt+s", "Alt+s", "Alt+s" }, &host, 31, "" },
        { "the letter alone from a push button", &host, first_page_button, { "a" }, &page, radio_auto,
            "page.clicked 43 " },
        { "a key only a hidden page has", &window, window_field, { "Alt+h" }, &window, window_field, "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ::CheckRadioButton(page.m_hWnd, radio_24, radio_auto, radio_24);
        ::CheckDlgButton(page.m_hWnd, preamble, BST_UNCHECKED);
        ::SetFocus(::GetDlgItem(c.from_holder->m_hWnd, c.from));
        settle();
        notes.clear();
        keys(c.keys);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(c.to_holder->m_hWnd, c.to));
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(checked(radio_auto), c.to == radio_auto);
        EXPECT_FALSE(checked(preamble));
    }

    // In a field, the letter is typed.
    ::SetFocus(::GetDlgItem(page.m_hWnd, page_field));
    settle();
    ASSERT_TRUE(desktop->type_text("a"));
    settle();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, page_field));
    EXPECT_FALSE(checked(radio_auto));
    char text[64] {};
    ::GetDlgItemText(page.m_hWnd, page_field, text, sizeof text);
    EXPECT_EQ(std::string(text), "a");

    // A field's own text with an ampersand ("USB&PID") gives no key: Alt+P leaves the focus.
    ::SetDlgItemText(page.m_hWnd, page_field, "USB&PID");
    ::SetFocus(::GetDlgItem(window.m_hWnd, window_field));
    keys({ "Alt+p" });
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window.m_hWnd, window_field));
}

// Typing into the page's field hides the page, or destroys it, under the first character: the
// host the page was in takes the focus and gives it to its first stop, a page button, which
// the rest of the typing leaves alone and Return clicks.
TEST_F(NestedDialogsOnX11, KeysGoOnInTheHostWhenThePageWithTheFocusGoes)
{
    struct Case {
        char const* name;
        CountingDialog::OnChange on_change;
    };
    Case const cases[] = {
        { "hidden", CountingDialog::OnChange::hide },
        { "destroyed", CountingDialog::OnChange::destroy },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const field = ::GetDlgItem(page.m_hWnd, page_field);
        ::SetFocus(field);
        settle();
        notes.clear();
        page.on_change = c.on_change;
        ASSERT_TRUE(desktop->type_text("abc"));
        settle();
        page.on_change = CountingDialog::OnChange::nothing;
        EXPECT_FALSE(::IsWindowVisible(field));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(host.m_hWnd, first_page_button)) << tab_sweep::describe(::GetFocus());
        EXPECT_EQ(notes, "");
        keys({ "Return" });
        EXPECT_EQ(notes, "host.clicked 30 ");
        if (page.m_hWnd)
            page.ShowWindow(SW_SHOW);
    }
    EXPECT_EQ(page.m_hWnd, nullptr);
}
