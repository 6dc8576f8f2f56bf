// The access point utility's modal dialogs from the keyboard, with real keys on a private X
// server: in each, Tab and Shift+Tab go round its tab stops, a drop-down list keeps Escape and
// Return while it is open, each access key is one control's, its underline shows only after
// Alt and Alt+letter reaches its control, Escape ends the dialog as Cancel and Return sends
// it IDOK. One run of the program per ending key opens every modal dialog of the dialog
// catalogue in turn; as each opens, its window-tree dump shows no text cut but for the
// allowance list's. Once a dialog a page's button opened has ended, the focus is back on that
// button; after a refusal box, on the field Return was pressed in.
#include "HotvaneAppHarness.h"

#include "accesspoint/app/HotvaneIds.h"
#include "accesspoint/pages/BlockAckPage.h"
#include "accesspoint/pages/ConfigPage.h"
#include "accesspoint/pages/VxPropSheet.h"
#include "platform/display/x11/tests/ModalKeysRun.h"
#include "platform/display/WindowTreeDump.h"
#include "tests/DialogCatalogue.h"
#include "tests/DumpFit.h"

#include <set>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;

namespace {

using Run = x11_testing::ModalKeysRun<HotvaneAppHarness, CHideDlg>;

void click(CWnd& page, int id)
{
    ::SendMessage(::GetDlgItem(page.m_hWnd, id), BM_CLICK, 0, 0);
}

class HotvaneModalKeys : public Run {
protected:
    // The block acknowledgement page set to manual agreements, which enables its add and
    // delete buttons.
    void manual_block_ack(CHideDlg& hidden)
    {
        CBlockAck& page = hidden.sheet()->m_pageBlockAck;
        hidden.sheet()->SetActivePage(&page);
        advance(1000);
        if (::SendMessage(::GetDlgItem(page.m_hWnd, CBlockAck::IDC_AGGREGATION), BM_GETCHECK, 0, 0) != BST_CHECKED)
            click(page, CBlockAck::IDC_AGGREGATION);
        click(page, CBlockAck::IDC_MANUAL);
        click(page, CBlockAck::IDC_APPLY);
        settle();
    }

    std::vector<Modal> modals()
    {
        auto on_sheet = [this](auto open) {
            return [this, open](CHideDlg& hidden) {
                advance(2000);
                ASSERT_TRUE(hidden.sheet_open());
                open(hidden);
            };
        };
        return {
            { 116, "Select wireless lan card", nullptr, Return::Ends },
            { 115, "Security Setting", on_sheet([this](CHideDlg& h) {
                 h.sheet()->SetActivePage(&h.sheet()->m_pageConfig);
                 press_opener(::GetDlgItem(h.sheet()->m_pageConfig.m_hWnd, CConfigPage::IDC_SECURITY));
             }),
                Return::Ends },
            { 118, "Add Block Ack", on_sheet([this](CHideDlg& h) {
                 manual_block_ack(h);
                 press_opener(::GetDlgItem(h.sheet()->m_pageBlockAck.m_hWnd, CBlockAck::IDC_ORIGINATOR_ADD));
             }),
                Return::Ends },
            { 119, "Delete Block Ack", on_sheet([this](CHideDlg& h) {
                 manual_block_ack(h);
                 press_opener(::GetDlgItem(h.sheet()->m_pageBlockAck.m_hWnd, CBlockAck::IDC_ORIGINATOR_DELETE));
             }),
                Return::Ends },
            // An empty key is refused.
            { 154, "Extended AP Settings", [](CHideDlg& h) { h.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_APCLIENT); },
                Return::Refused },
        };
    }

    void run_all(char const* key, bool sweep)
    {
        // The default world with a second adapter, so that the selection dialog opens at start.
        world(hotvane::testing::ready_world()
            + "\n[adapter:pci]\nname = PCIe Wireless\ndescription = Vexlor PCIe\nmac = 00:1A:2B:3C:4D:02\ninit_delay_ms = 0\n");
        m_table = modals();
        // Each dialog shows its texts whole, as its window-tree dump measures them.
        on_opened = [](HWND dialog) {
            for (std::string const& cut : dump_fit::cut_texts(dump_fit::lines_of(platform::display::dump_window(dialog))))
                ADD_FAILURE() << "cut where it is drawn: " << cut;
        };
        Run::run_all(m_table, "Hotvane", key, sweep, {});
        // Every modal dialog of the catalogue a whole-program test can open is in the table.
        std::set<int> ids;
        for (Modal const& m : m_table)
            ids.insert(m.template_id);
        for (auto const& d : dialog_catalogue::dialogs()) {
            bool const modal = d.opening == dialog_catalogue::Opening::ModalHook
                || d.opening == dialog_catalogue::Opening::ModalOpener;
            if (d.program == dialog_catalogue::Program::AccessPoint && modal && !d.cannot) {
                EXPECT_TRUE(ids.count(d.template_id)) << d.what << " is not swept";
            }
        }
    }

    std::vector<Modal> m_table;
};

}

TEST_F(HotvaneModalKeys, TabGoesRoundEachModalDialogAndEscapeCancelsIt)
{
    run_all("Escape", true);
}

TEST_F(HotvaneModalKeys, ReturnSendsEachModalDialogItsDefaultCommand)
{
    run_all("Return", false);
}
