// The station utility's modal dialogs from the keyboard, with real keys on a private X server:
// in each, Tab and Shift+Tab go round its tab stops, a drop-down list keeps Escape and Return
// while it is open, each access key is one control's, its underline shows only after Alt and
// Alt+letter reaches its control, Escape ends the dialog as Cancel and Return sends it IDOK.
// One run of the program per ending key opens every modal dialog of the dialog catalogue in
// turn; as each opens, its window-tree dump shows no text cut but for the allowance list's.
#include "AppHarness.h"

#include "platform/display/WindowTreeDump.h"
#include "platform/display/x11/tests/ModalKeysRun.h"
#include "station/core/CtrlHelpers.h"
#include "station/features/extap/ExtAPSsidPWDlg.h"
#include "tests/DialogCatalogue.h"
#include "tests/DumpFit.h"

#include <set>

using namespace station::testing;

namespace {

// Two adapters, so that the selection dialog opens at start, on the system code that offers
// the hosted network, with none stored, so that its prompt opens.
std::string const kTwoAdapters = R"([world]
os = 12
admin = 1
ap_mode = 1

[adapter:a01]
name = First
description = Card a01
hardware_id = HW\a01
location = Port a01
mac = 00:1A:2B:3C:4D:01
kind = 5
init_delay_ms = 0

[adapter:a02]
name = Second
description = Card a02
hardware_id = HW\a02
location = Port a02
mac = 00:1A:2B:3C:4D:02
kind = 5
init_delay_ms = 0
)";

using Run = x11_testing::ModalKeysRun<AppHarness, CHideDlg>;

void command(CHideDlg& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, id); }

std::vector<Run::Modal> const& modals()
{
    static std::vector<Run::Modal> const table {
        { 155, "Select a Wireless LAN card", nullptr, Run::Return::Ends },
        // The results' list keeps Enter for itself.
        { 439, "Diagnostic Test", [](CHideDlg& d) { command(d, ID_TRAY_DIAGNOSTIC); }, Run::Return::Kept },
        // An empty key is refused.
        { 448, "Extended AP Settings", [](CHideDlg& d) { command(d, ID_TRAY_SWITCH_APCLIENT_MODE); },
            Run::Return::Refused },
        { 125, "Pelka", [](CHideDlg&) { ShowMessageBox("The keys reach this box."); }, Run::Return::Ends },
    };
    return table;
}

class StationModalKeys : public Run {
protected:
    void run_all(char const* key, bool sweep)
    {
        world(kTwoAdapters);
        // Each dialog shows its texts whole, as its window-tree dump measures them.
        on_opened = [](HWND dialog) {
            for (std::string const& cut : dump_fit::cut_texts(dump_fit::lines_of(platform::display::dump_window(dialog))))
                ADD_FAILURE() << "cut where it is drawn: " << cut;
        };
        Run::run_all(modals(), "Pelka", key, sweep, { "-s" });
        // Every modal dialog of the catalogue a whole-program test can open is in the table.
        std::set<int> ids;
        for (Modal const& m : modals())
            ids.insert(m.template_id);
        for (auto const& d : dialog_catalogue::dialogs()) {
            bool const modal = d.opening == dialog_catalogue::Opening::ModalHook
                || d.opening == dialog_catalogue::Opening::ModalOpener;
            if (d.program == dialog_catalogue::Program::Station && modal && !d.cannot) {
                EXPECT_TRUE(ids.count(d.template_id)) << d.what << " is not swept";
            }
        }
    }
};

}

TEST_F(StationModalKeys, TabGoesRoundEachModalDialogAndEscapeCancelsIt)
{
    run_all("Escape", true);
}

TEST_F(StationModalKeys, ReturnSendsEachModalDialogItsDefaultCommand)
{
    run_all("Return", false);
}

// Ctrl+A and typing replace what a field holds: in the hosted-network prompt, the proposed
// network name (a field that filters what is typed) and the key typed over a first try. The
// selection dialog at start is answered by Return.
TEST_F(StationModalKeys, CtrlAAndTypingReplaceTheHostedNetworkNameAndKey)
{
    world(kTwoAdapters);
    std::string name, key;
    auto text_of = [](HWND field) {
        char text[128] {};
        ::GetWindowText(field, text, sizeof text);
        return std::string(text);
    };
    on_dialog("Select a Wireless LAN card", [this](HWND dialog) {
        focus_on(dialog);
        keys({ "Return" });
    });
    on_dialog("Extended AP Settings", [&](HWND dialog) {
        focus_on(dialog);
        HWND const name_field = ::GetDlgItem(dialog, CExtAPSsidPWDlg::IDC_SSID);
        HWND const key_field = ::GetDlgItem(dialog, CExtAPSsidPWDlg::IDC_KEY);
        ::SetFocus(name_field);
        keys({ "End", "Ctrl+A" });
        EXPECT_TRUE(desktop->type_text("Attic"));
        settle_input();
        ::SetFocus(key_field);
        EXPECT_TRUE(desktop->type_text("first try"));
        keys({ "Ctrl+A" });
        EXPECT_TRUE(desktop->type_text("attic key 1"));
        settle_input();
        name = text_of(name_field);
        key = text_of(key_field);
        keys({ "Escape" });
        if (platform::user::in_modal_loop(dialog))
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    on_running([](CHideDlg& d) { command(d, ID_TRAY_SWITCH_APCLIENT_MODE); });
    run({ "-s" });
    EXPECT_EQ(name, "Attic");
    EXPECT_EQ(key, "attic key 1");
}
