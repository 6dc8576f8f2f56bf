// The access point utility's drop-down lists from the keyboard, with real keys on a private X
// server: while a list is dropped, Escape and Return are the list's (the sheet and the
// security dialog stay open, neither runs OK or Cancel); Escape keeps the earlier choice,
// Return takes the highlighted row; F4 and Alt+Down open the list and F4 and Alt+Up close it.
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/AuthSecuDlg.h"
#include "accesspoint/pages/ConfigPage.h"
#include "accesspoint/pages/VxPropSheet.h"
#include "platform/display/x11/tests/HarnessOnX11.h"
#include "platform/display/x11/tests/ModalKeySweep.h"
#include "platform/system/DebugOutput.h"

#include <string>
#include <vector>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using modal_key_sweep::CommandLog;
using modal_key_sweep::dropped;
using modal_key_sweep::shown;
using modal_key_sweep::ShownCombo;

namespace {

// A row of the table: in the list `list`, the keys; which row is chosen after them (the
// first, or the second); the notifications the list sent its dialog.
struct DropRow {
    char const* what;
    int list;
    std::vector<std::string> keys;
    bool next_chosen;
    std::vector<int> notifications;
};

std::vector<int> const kCancelled { CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP };
std::vector<int> const kTaken { CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP };

class HotvaneDropDowns : public x11_testing::HarnessOnX11<HotvaneAppHarness> {
protected:
    // A server without key repeat: a key held a moment too long on a loaded machine would
    // press itself again.
    static void SetUpTestSuite() { XvfbSuite<HotvaneAppHarness>::server = new XvfbServer({ "-r" }); }

    // Plays each row in `dialog`, from the list with the focus and closed on its first row;
    // after each, the list is shut, `open()` still holds and no button of the dialog was
    // clicked (neither OK nor Cancel ran).
    void play(HWND dialog, std::vector<DropRow> const& rows, std::function<bool()> const& open)
    {
        for (DropRow const& row : rows) {
            SCOPED_TRACE(row.what);
            HWND const list = ::GetDlgItem(dialog, row.list);
            ASSERT_NE(list, nullptr);
            ASSERT_GE(::SendMessage(list, CB_GETCOUNT, 0, 0), 2);
            ::SendMessage(list, CB_SETCURSEL, 0, 0);
            ::SetFocus(list);
            settle_input();
            CommandLog log(dialog);
            keys(row.keys);
            EXPECT_FALSE(dropped(list)) << "the list is still dropped";
            // What the list shows: the text of the row expected, and the focus.
            ShownCombo const seen = shown(list);
            ASSERT_GE(seen.rows.size(), 2u);
            EXPECT_EQ(seen.text, seen.rows[row.next_chosen ? 1 : 0]);
            EXPECT_TRUE(seen.focused) << "the focus left the list";
            EXPECT_EQ(log.notifications(row.list), row.notifications);
            EXPECT_EQ(log.commands(), std::vector<int> {}) << "a button of the dialog was clicked";
            EXPECT_TRUE(open()) << "the dialog went";
        }
    }
};

}

TEST_F(HotvaneDropDowns, TheConfigurationPagesWirelessModeListKeepsEscapeAndReturn)
{
    world(hotvane::testing::ready_world());
    bool ran = false;
    on_running([&](CHideDlg& hidden) {
        advance(2000);
        ASSERT_TRUE(hidden.sheet_open());
        CVxPropSheet& sheet = *hidden.sheet();
        sheet.SetActivePage(&sheet.m_pageConfig);
        advance(1000);
        focus_on(sheet.m_hWnd);
        int const mode = CConfigPage::IDC_BAND;
        play(sheet.m_pageConfig.m_hWnd,
            {
                { "Alt+Down, Down, Escape", mode, { "Alt+Down", "Down", "Escape" }, false, kCancelled },
                { "F4, Down, Escape", mode, { "F4", "Down", "Escape" }, false, kCancelled },
                { "F4, Down, Return", mode, { "F4", "Down", "Return" }, true, kTaken },
                { "Alt+Down, Alt+Up", mode, { "Alt+Down", "Alt+Up" }, false, kCancelled },
                { "F4, F4", mode, { "F4", "F4" }, false, kCancelled },
            },
            [&] { return hidden.sheet_open() && sheet.IsWindowVisible(); });
        ran = true;
    });
    run({});
    EXPECT_TRUE(ran);
}

TEST_F(HotvaneDropDowns, TheSecurityDialogsListTakesReturnWithoutRunningOk)
{
    world(hotvane::testing::ready_world());
    // Traced: the dialog's OnOK writes a line, and none may show.
    set_option("Settings", "DebugMode", "1");
    platform::system::TraceCapture trace;
    bool shown = false;
    on_dialog("Security Setting", [&](HWND dialog) {
        shown = true;
        focus_on(dialog);
        auto const traced = [&](std::string const& part) {
            for (std::string const& line : trace.lines())
                if (line.find(part) != std::string::npos)
                    return true;
            return false;
        };
        int const auth = CAuthSecuDlg::IDC_AUTH;
        play(dialog,
            {
                { "F4, Down, Return", auth, { "F4", "Down", "Return" }, true, kTaken },
                { "Alt+Down, Down, Escape", auth, { "Alt+Down", "Down", "Escape" }, false, kCancelled },
            },
            [&] { return platform::user::in_modal_loop(dialog) && ::IsWindowVisible(dialog); });
        EXPECT_TRUE(traced("CAuthSecuDlg::OnInitDialog")) << "the dialog is not traced";
        EXPECT_FALSE(traced("CAuthSecuDlg::OnOK")) << "the dialog's OK ran";
        keys({ "Escape" });
        EXPECT_FALSE(platform::user::in_modal_loop(dialog)) << "Escape with the list shut did not cancel";
        if (platform::user::in_modal_loop(dialog))
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    on_running([&](CHideDlg& hidden) {
        advance(2000);
        ASSERT_TRUE(hidden.sheet_open());
        CVxPropSheet& sheet = *hidden.sheet();
        sheet.SetActivePage(&sheet.m_pageConfig);
        advance(1000);
        ::SendMessage(::GetDlgItem(sheet.m_pageConfig.m_hWnd, CConfigPage::IDC_SECURITY), BM_CLICK, 0, 0);
        settle_input();
    });
    run({});
    EXPECT_TRUE(shown) << "the security dialog did not open";
}
