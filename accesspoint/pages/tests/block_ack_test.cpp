// The block acknowledgement tab and its two modal dialogs on the simulated access point: the
// capability it applies and stores, the tables it refreshes while shown, and the requests the
// library receives after each dialog.
#include "ConfigFixture.h"

#include "accesspoint/pages/BlockAckDialogs.h"

using namespace hotvane;
using BP = CBlockAck;
using BD = CBlockAckDialogBase;

namespace {

// Return value of fake_read, set to 0 to report a failed read. The fake writes its packed word
// whatever it returns, so a test that expects the defaults shows that the page ignores that word
// when the read reports failure.
int g_read_result = 1;
int fake_read(VXAP_U32* packed)
{
    *packed = 0x0FFFFFFF;
    return g_read_result;
}

// Bound into VXAP_Is80211NSupport to report an adapter without 802.11n, after which a refresh of
// the sheet drops the block acknowledgement tab.
int no_11n() { return 0; }

// A table whose only entry sits at originator index 3 while OriginatorCount is 1. TidBitmap 0x21
// sets bits 0 and 5, so only TIDs 0 and 5 carry windows (32 and 64). The table test expects one
// row: the MAC, then one column per TID 0 to 7, with "-" for every TID whose bit is clear.
int fake_table(BA_TABLE* table)
{
    *table = BA_TABLE {};
    BA_ENTRY& e = table->Originator[3];
    e.Mac[0] = 0x02;
    e.Mac[5] = 0x09;
    e.TidBitmap = 0x21; // TIDs 0 and 5
    e.WindowSize[0] = 32;
    e.WindowSize[5] = 64;
    table->OriginatorCount = 1;
    return 1;
}

}

class BlockAckTest : public ConfigTest {
protected:
    // The sheet's block acknowledgement page, reached through the sheet so it is valid only while
    // `sheet` is open.
    CBlockAck& page() { return sheet->m_pageBlockAck; }

    void open_page()
    {
        // RefreshPages and a pump come before SetActivePage so the sheet's set of tabs follows the
        // adapter before the block acknowledgement page is activated.
        open_sheet();
        sheet->RefreshPages();
        pump();
        sheet->SetActivePage(&sheet->m_pageBlockAck);
        advance(2000); // the stations have joined
    }

    // Clicks `button` on the page; the dialog that opens runs `script` and is cancelled unless
    // it ended. Answers whether the library got a request.
    bool through_dialog(int button, std::function<void(HWND)> const& script)
    {
        // The wrapper posts IDCANCEL after the script. The modal dialog therefore ends even when
        // the script leaves it open, and the posted message queues behind whatever the script
        // sent.
        dialog_script = [script](HWND dialog) {
            script(dialog);
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        // Clears the recorded calls so that last_call below sees only requests made while this
        // dialog ran.
        clear_calls();
        // Some of the buttons are hidden: the command the button would send.
        ::SendMessage(page().m_hWnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(item(page(), button)));
        pump();
        // Reset because the script captures the caller's locals by reference and must not run for
        // a later dialog.
        dialog_script = nullptr;
        return last_call("SetIMMEBA").has_value();
    }

    // The pump lets the dialog's checks and any message box they raise run before the script goes
    // on.
    static void press_ok(HWND dialog)
    {
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        pump();
    }

    // Number of rows in the dialog's peer list, read by message because only the dialog's HWND is
    // at hand.
    static int peers(HWND dialog) { return static_cast<int>(::SendMessage(item(dialog, BD::IDC_PEERS), LVM_GETITEMCOUNT, 0, 0)); }
};

TEST_F(BlockAckTest, ApplyPacksTheCapability)
{
    open_page();
    clear_calls();
    click(item(page(), BP::IDC_APPLY));
    auto stored = last_call("WriteBACap");
    ASSERT_TRUE(stored);
    // The default capability as WriteBACap stores it, packed into the first word of the call's
    // bytes.
    EXPECT_EQ(word(*stored, 0), 0x03432020u);
    click(item(page(), BP::IDC_SMPS_DYNAMIC));
    click(item(page(), BP::IDC_APPLY));
    // Dynamic power save changes only the top byte of the packed word (0x03 to 0x01). Byte 6 of
    // the record handed to SetBACap becomes 1.
    EXPECT_EQ(word(*last_call("WriteBACap"), 0), 0x01432020u);
    auto const applied = last_call("SetBACap");
    ASSERT_TRUE(applied);
    EXPECT_EQ((*applied)[6], 1) << "dynamic power save in the applied record";
}

TEST_F(BlockAckTest, FailedStoredReadKeepsTheDefaultsAndAppliesThem)
{
    auto const saved = G_VxApApi.VXAP_ReadBACap.get();
    G_VxApApi.VXAP_ReadBACap.bind(fake_read);
    g_read_result = 0;
    clear_calls();
    open_page();
    auto const applied = last_call("SetBACap");
    ASSERT_TRUE(applied);
    // With the read failed, the record applied at start packs to the same default word that Apply
    // stores.
    EXPECT_EQ(PackBACap(*reinterpret_cast<BA_CAP_SETTING const*>(applied->data())), 0x03432020u);
    G_VxApApi.VXAP_ReadBACap.bind(saved);
}

TEST_F(BlockAckTest, TableRowsAndRefreshOnlyWhileShown)
{
    auto const saved = G_VxApApi.VXAP_QueryBATable.get();
    G_VxApApi.VXAP_QueryBATable.bind(fake_table);
    open_page();
    advance(1000);
    // Nine columns: the originator's MAC and one per TID 0 to 7.
    auto const listed = rows(page().m_listOriginator, 9);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], (std::vector<std::string> { "02-00-00-00-00-09", "32", "-", "-", "-", "-", "64", "-", "-" }));
    EXPECT_EQ(page().m_listRecipient.GetItemCount(), 0);

    // The list is emptied by hand so that any later row must come from a refresh.
    page().m_listOriginator.DeleteAllItems();
    sheet->SetActivePage(&sheet->m_pageConfig);
    // Three seconds on another page; an empty list afterwards shows the table is refreshed only
    // while its page is shown.
    advance(3000);
    EXPECT_EQ(page().m_listOriginator.GetItemCount(), 0) << "no refresh while another page shows";
    clear_calls();
    sheet->SetActivePage(&sheet->m_pageBlockAck);
    advance(1000);
    EXPECT_EQ(page().m_listOriginator.GetItemCount(), 1);
    G_VxApApi.VXAP_QueryBATable.bind(saved);
}

TEST_F(BlockAckTest, ReturningShowsTheAdaptersCurrentCapability)
{
    open_page();
    sheet->SetActivePage(&sheet->m_pageConfig);
    BA_CAP_SETTING cap = BACapFromMembers(BlockAckMembers {});
    cap.MpduDensity = 5;
    cap.Aggregation = 2;
    // The capability is changed in the library directly, behind the page, so returning to the tab
    // must read it again to show it.
    G_VxApApi.VXAP_SetBACap(cap);
    sheet->SetActivePage(&sheet->m_pageBlockAck);
    pump();
    EXPECT_EQ(selected(item(page(), BP::IDC_DENSITY)), "5");
    // An aggregation value of 2 shows unticked and leaves the originator Add button disabled.
    EXPECT_FALSE(checked(item(page(), BP::IDC_AGGREGATION)));
    EXPECT_FALSE(enabled(item(page(), BP::IDC_ORIGINATOR_ADD)));
}

TEST_F(BlockAckTest, AddSendsTheRequestAndRefusesAWindowOutsideOneToSixtyFour)
{
    open_page();
    struct Case {
        const char* window;
        bool sent;
        std::uint8_t byte8;
    } const cases[] = { { "300", false, 0 }, { "256", false, 0 }, { "0", false, 0 }, { "65", false, 0 }, { "64", true, 64 },
        { "1", true, 1 }, { "x", false, 0 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.window);
        platform::framework::message_box_log().clear();
        int listed = 0;
        bool const sent = through_dialog(BP::IDC_ORIGINATOR_ADD, [&](HWND d) {
            listed = peers(d);
            choose(item(d, BD::IDC_TID), "3");
            type(item(d, BD::IDC_WINDOW), c.window);
            press_ok(d);
        });
        // Three peers: the stations of the default world, joined during open_page.
        EXPECT_EQ(listed, 3) << "the associated stations";
        ASSERT_EQ(sent, c.sent);
        if (c.byte8 == 0 && std::string(c.window) != "x") {
            EXPECT_EQ(boxes(), (std::vector<std::string> { G_UiStr.IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG }));
        }
        if (!sent)
            continue;
        auto const request = *last_call("SetIMMEBA");
        ASSERT_EQ(request.size(), 14u);
        // A 14-byte request: TID 3 in byte 7, the window in byte 8, byte 12 zero for an add.
        EXPECT_EQ(request, (std::vector<std::uint8_t> { 0, 0x02, 0x30, 0, 0, 0, 0x01, 3, c.byte8, 0, 0, 0, 0, 0 }));
    }
}

TEST_F(BlockAckTest, AddWithoutStationsRefusesOk)
{
    // Every station leaves through wlansim, so the dialog's peer list is empty and OK has no peer
    // to send to.
    world("sta-leave laptop");
    world("sta-leave phone");
    world("sta-leave printer");
    open_page();
    int listed = -1;
    bool const sent = through_dialog(BP::IDC_RECIPIENT_ADD, [&](HWND d) {
        listed = peers(d);
        press_ok(d);
    });
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(sent);
    EXPECT_EQ(boxes(), (std::vector<std::string> { G_UiStr.IDS_ADD_BLOCKACK_BSSID_ERR_MSG }));
}

TEST_F(BlockAckTest, DeleteAllAndDeleteFromAnEmptyTable)
{
    auto const saved = G_VxApApi.VXAP_QueryBATable.get();
    G_VxApApi.VXAP_QueryBATable.bind(fake_table);
    open_page();
    advance(1000);
    bool tid_shown = true;
    bool sent = through_dialog(BP::IDC_ORIGINATOR_DELETE_ALL, [&](HWND d) {
        // The TID list is hidden for Delete All, yet the selection made in it still reaches byte 7
        // of the request.
        tid_shown = shown(item(d, BD::IDC_TID));
        ::SendMessage(item(d, BD::IDC_TID), CB_SETCURSEL, 6, 0);
        press_ok(d);
    });
    ASSERT_TRUE(sent);
    EXPECT_FALSE(tid_shown);
    // Compared with an add, byte 6 is 0x09 instead of 0x01, byte 7 holds TID 6, the window byte is
    // 0, and byte 12 is 1.
    EXPECT_EQ(*last_call("SetIMMEBA"), (std::vector<std::uint8_t> { 0, 0x02, 0, 0, 0, 0, 0x09, 6, 0, 0, 0, 0, 1, 0 }));

    platform::framework::message_box_log().clear();
    int listed = -1;
    // fake_table fills only the originator side, so the recipient delete dialog has no peers and
    // refuses OK with the BSSID message.
    sent = through_dialog(BP::IDC_RECIPIENT_DELETE, [&](HWND d) {
        listed = peers(d);
        press_ok(d);
    });
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(sent);
    EXPECT_EQ(boxes(), (std::vector<std::string> { G_UiStr.IDS_ADD_BLOCKACK_BSSID_ERR_MSG }));
    G_VxApApi.VXAP_QueryBATable.bind(saved);
}

// The adapter loses 802.11n while the add dialog runs: the page stays until the dialog ends and
// goes on the next refresh.
TEST_F(BlockAckTest, PageOutlivesItsDialogWhen80211nGoes)
{
    open_page();
    auto const saved = G_VxApApi.VXAP_Is80211NSupport.get();
    bool ran = false;
    through_dialog(BP::IDC_ORIGINATOR_ADD, [&](HWND) {
        ran = true;
        // Support is withdrawn and a refresh is asked for while the dialog is still open; the tab
        // count staying at 7 shows the page is kept while its dialog runs.
        G_VxApApi.VXAP_Is80211NSupport.bind(no_11n);
        sheet->RefreshPages();
        EXPECT_EQ(tabs().size(), 7u);
    });
    EXPECT_TRUE(ran);
    // After the dialog has ended, the same refresh removes the tab, leaving 6.
    sheet->RefreshPages();
    pump();
    EXPECT_EQ(tabs().size(), 6u);
    G_VxApApi.VXAP_Is80211NSupport.bind(saved);
}
