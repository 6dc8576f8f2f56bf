// The block-acknowledgement add and delete dialogs over a fake library: the peer list (connected
// access point first, table order, the 32-peer clamp), the requests byte for byte with the
// system's identifiers, the refusals, and the return of the lower area to link status before
// each close handler returns.
#include "FakeBlockAckLibrary.h"
#include "FeaturesFixture.h"

#include "platform/framework/MessageBox.h"
#include "platform/user/InputDriver.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/features/AddBlockAckDlg.h"
#include "station/features/DeleteBlockAckDlg.h"

#include <string>
#include <vector>

namespace {

using Mac = std::array<BYTE, 6>;
// The table lists peer A, the access point and peer B in that order, so moving the access point to
// the front is visible.
constexpr Mac kPeerA { 0x02, 0x10, 0, 0, 0, 0x0A };
constexpr Mac kPeerB { 0x02, 0x10, 0, 0, 0, 0x0B };
// The same address as kAccessPointMac, kept as a plain array for connect_to.
constexpr BYTE kAccessPoint[6] { 0x02, 0x10, 0, 0, 0, 0x05 };
constexpr Mac kAccessPointMac { 0x02, 0x10, 0, 0, 0, 0x05 };

class BlockAckDlgTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        // The fake library sends its window requests to the test parent, whose privates the tests
        // inspect.
        lib.config_window = parent.m_hWnd;
        // Each refusal text is replaced by its own identifier, so assertions can tell which
        // message appeared. TearDown restores the saved strings.
        saved_ui = G_UiStr;
        G_UiStr.IDS_ADD_BLOCKACK_BSSID_ERR_MSG = "IDS_ADD_BLOCKACK_BSSID_ERR_MSG";
        G_UiStr.IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG = "IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG";
        G_UiStr.IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG = "IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG";
        // Every message box is recorded and answered with IDOK, so no modal loop blocks the test.
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        lib.set_peers({ kPeerA, kAccessPointMac, kPeerB }, 3);
    }
    void TearDown() override
    {
        // The dialogs are destroyed before the box handler and the strings they might use are
        // removed.
        add.reset();
        del.reset();
        SetMessageBoxHandler(nullptr);
        G_UiStr = saved_ui;
        FeaturesTest::TearDown();
    }

    template<typename Dialog>
    Dialog& open(std::unique_ptr<Dialog>& dialog)
    {
        // Creates the dialog modelessly as a child of the test parent from its own template id.
        dialog = std::make_unique<Dialog>(&parent);
        EXPECT_TRUE(dialog->Create(Dialog::IDD, &parent));
        return *dialog;
    }
    static void show(CWnd& dialog)
    {
        // Hiding and then showing makes the dialog refresh as if newly shown, so every call
        // rereads the fake library.
        dialog.ShowWindow(SW_HIDE);
        dialog.ShowWindow(SW_SHOW);
        pump();
    }
    static std::vector<std::string> peers(CWnd& dialog)
    {
        // Both dialogs' lists are read through the add dialog's list id, so the two must share it.
        HWND list = ::GetDlgItem(dialog.m_hWnd, CAddBlockAckDlg::IDC_PEERS);
        std::vector<std::string> out;
        auto* l = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(list));
        for (int i = 0; i < l->GetItemCount(); ++i)
            out.push_back(l->GetItemText(i, 0).str());
        return out;
    }
    static int selected(CWnd& dialog)
    {
        // Index of the first selected item, or -1 when none is selected.
        return int(::SendMessage(::GetDlgItem(dialog.m_hWnd, CAddBlockAckDlg::IDC_PEERS), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    }
    // Sets the TID combo's index directly; index n stands for TID n.
    static void choose_tid(CWnd& dialog, int tid) { ::SendDlgItemMessage(dialog.m_hWnd, CAddBlockAckDlg::IDC_TID, CB_SETCURSEL, WPARAM(tid), 0); }
    // Sends the click as the notification a button would, without real input.
    static void press(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The window's request to return to link status, sent before the close handler returned.
    bool returned_to_link_status(UINT message) const
    {
        // True only for exactly one private message with this id and zero parameters. Callers
        // clear privates first.
        return parent.privates.size() == 1 && parent.privates[0].message == message && parent.privates[0].wParam == 0
            && parent.privates[0].lParam == 0;
    }
    static std::vector<int> bytes(BA_REQUEST const& r)
    {
        BYTE raw[sizeof r];
        std::memcpy(raw, &r, sizeof r);
        return std::vector<int>(raw, raw + sizeof r);
    }

    FakeBlockAckLibrary lib;
    std::unique_ptr<CAddBlockAckDlg> add;
    std::unique_ptr<CDeleteBlockAckDlg> del;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
};

}

// [SECTION] The peer list

TEST_F(BlockAckDlgTest, PeerListPutsTheConnectedAccessPointFirst)
{
    struct Case {
        char const* name;
        bool connected;
        int radio;
        std::vector<std::string> expected;
    };
    Case const cases[] = {
        { "connected", true, 1, { "02-10-00-00-00-05", "02-10-00-00-00-0A", "02-10-00-00-00-0B" } },
        { "not connected", false, 1, { "02-10-00-00-00-0A", "02-10-00-00-00-05", "02-10-00-00-00-0B" } },
        { "connected with the radio off", true, 0, { "02-10-00-00-00-0A", "02-10-00-00-00-05", "02-10-00-00-00-0B" } },
    };
    open(add);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Status is reset each case so a previous connection does not carry over.
        lib.status = {};
        if (c.connected)
            lib.connect_to(kAccessPoint);
        lib.radio = c.radio;
        show(*add);
        EXPECT_EQ(peers(*add), c.expected);
        // The first item, whichever peer it is, is always selected after showing.
        EXPECT_EQ(selected(*add), 0);
    }
}

TEST_F(BlockAckDlgTest, PeerListHoldsThirtyTwoAndReadsWithTheSystemsIdentifier)
{
    std::vector<Mac> forty;
    for (BYTE i = 1; i <= 40; ++i)
        forty.push_back(Mac { 0x02, 0x30, 0, 0, 0, i });
    // Forty peers with count 40 must still give a 32-item list.
    lib.set_peers(forty, 40);
    open(del);
    show(*del);
    EXPECT_EQ(peers(*del).size(), 32u);
    EXPECT_EQ(lib.peer_oids.back(), OID_BA_PEER_TABLE);
    // System 9 reads the peer table under the legacy identifier; the list still clamps to 32.
    lib.win_os = 9;
    show(*del);
    EXPECT_EQ(lib.peer_oids.back(), OID_BA_PEER_TABLE_LEGACY);
    EXPECT_EQ(peers(*del).size(), 32u);
    lib.win_os = 12;
    lib.peer_oids.clear();
    // With the system reset and an empty table, the list comes up empty.
    lib.set_peers({}, 0);
    show(*del);
    EXPECT_TRUE(peers(*del).empty());
}

// [SECTION] Add

TEST_F(BlockAckDlgTest, AddSendsTheRequestAndReturnsToLinkStatus)
{
    struct Case {
        char const* name;
        int direction_flag;
        int tid;
        char const* window;
        std::vector<int> bytes;
    };
    // Direction flag 1 gives byte 0 value 0 and flag 0 gives 1. The TID goes to byte 7 and the
    // window size to byte 8, with the connected access point as the peer.
    Case const cases[] = {
        { "originator", 1, 0, "32", { 0, 2, 0x10, 0, 0, 0, 5, 0, 32, 0, 0, 0, 0, 0 } },
        { "recipient, window 64", 0, 5, "64", { 1, 2, 0x10, 0, 0, 0, 5, 5, 64, 0, 0, 0, 0, 0 } },
    };
    // Connecting puts the access point first, so it is the selected peer that the requests carry.
    lib.connect_to(kAccessPoint);
    open(add);
    EXPECT_EQ(::GetDlgItemInt(add->m_hWnd, CAddBlockAckDlg::IDC_WINDOW_SIZE, nullptr, FALSE), 32u) << "the initial window";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        lib.adds.clear();
        parent.privates.clear();
        // The direction is set before showing so the dialog picks it up for this case.
        add->m_nDirection = c.direction_flag;
        show(*add);
        choose_tid(*add, c.tid);
        ::SetDlgItemText(add->m_hWnd, CAddBlockAckDlg::IDC_WINDOW_SIZE, c.window);
        press(*add, CAddBlockAckDlg::IDC_CONFIRM);
        EXPECT_TRUE(returned_to_link_status(MSG_SHOW_ADDBADLG));
        ASSERT_EQ(lib.adds.size(), 1u);
        EXPECT_EQ(bytes(lib.adds[0]), c.bytes);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BlockAckDlgTest, AddRefusesWithoutAPeerAndSendsNothing)
{
    struct Case {
        char const* name;
        bool fail_read;
        bool clear_selection;
    };
    Case const cases[] = { { "peer table read fails", true, false }, { "nothing selected", false, true } };
    open(add);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        parent.privates.clear();
        // A failed read or a cleared selection both leave confirm without a peer.
        lib.peers_ok = !c.fail_read;
        lib.set_peers({ kPeerA }, 1);
        show(*add);
        if (c.clear_selection) {
            LVITEM state {};
            state.stateMask = LVIS_SELECTED;
            ::SendDlgItemMessage(add->m_hWnd, CAddBlockAckDlg::IDC_PEERS, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
        }
        press(*add, CAddBlockAckDlg::IDC_CONFIRM);
        EXPECT_EQ(boxes, std::vector<std::string> { "IDS_ADD_BLOCKACK_BSSID_ERR_MSG" });
        EXPECT_TRUE(lib.adds.empty());
        EXPECT_TRUE(parent.privates.empty()) << "the dialog stays";
    }
}

// The framework's integer exchange refuses the text with its own message; nothing goes out.
TEST_F(BlockAckDlgTest, AWindowSizeThatIsNotANumberSendsNothing)
{
    // Each framework modal box is closed as soon as it appears, so pressing confirm returns.
    platform::user::set_modal_hook([](HWND box) { ::PostMessage(box, WM_CLOSE, 0, 0); });
    open(add);
    show(*add);
    ::SetDlgItemText(add->m_hWnd, CAddBlockAckDlg::IDC_WINDOW_SIZE, "12x");
    // The framework's box log is counted before the press, so only the box raised by this confirm
    // is checked.
    auto const shown = platform::framework::message_box_log().size();
    press(*add, CAddBlockAckDlg::IDC_CONFIRM);
    pump();
    ASSERT_EQ(platform::framework::message_box_log().size(), shown + 1);
    EXPECT_EQ(platform::framework::message_box_log().back().text, "Please enter an integer.");
    EXPECT_TRUE(lib.adds.empty());
    EXPECT_TRUE(parent.privates.empty());
}

// Sizes typed key by key: outside 1-64 the direction's message, the dialog stays with the text
// as typed and nothing goes out; 64 is sent.
TEST_F(BlockAckDlgTest, WindowSizesOutsideOneToSixtyFourAreRefusedWithTheDirectionsMessage)
{
    namespace input = platform::user::input;
    // Clicks the control's centre with real input, so focus changes and edit validation run as
    // they would for a user.
    auto click_on = [](HWND control) {
        RECT r {};
        ::GetWindowRect(control, &r);
        input::click({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
        pump();
    };
    auto text = [&] {
        char buffer[32] {};
        ::GetDlgItemText(add->m_hWnd, CAddBlockAckDlg::IDC_WINDOW_SIZE, buffer, sizeof buffer);
        return std::string(buffer);
    };
    struct Case {
        char const* name;
        int direction_flag;
        char const* typed;
        char const* message; // none: sent
    };
    // 0, 65 and 300 are refused. The message follows the direction flag, with 1 giving the
    // originator text and 0 the recipient text; 64 is the accepted upper bound.
    Case const cases[] = {
        { "originator 300", 1, "300", "IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG" },
        { "originator 0", 1, "0", "IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG" },
        { "recipient 300", 0, "300", "IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG" },
        { "recipient 0", 0, "0", "IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG" },
        { "recipient 65", 0, "65", "IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG" },
        { "originator 64", 1, "64", nullptr },
    };
    lib.connect_to(kAccessPoint);
    open(add);
    // The window shows the dialog in its lower area, above the page host.
    ::SetWindowPos(add->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        lib.adds.clear();
        boxes.clear();
        parent.privates.clear();
        add->m_nDirection = c.direction_flag;
        show(*add);
        click_on(::GetDlgItem(add->m_hWnd, CAddBlockAckDlg::IDC_WINDOW_SIZE));
        input::tap_key(VK_END);
        // After End, one backspace per existing character clears the edit before the size is
        // typed.
        ASSERT_TRUE(input::type_text(std::string(text().size(), '\b') + c.typed));
        pump();
        ASSERT_EQ(text(), c.typed);
        click_on(::GetDlgItem(add->m_hWnd, CAddBlockAckDlg::IDC_CONFIRM));
        if (c.message) {
            EXPECT_EQ(boxes, std::vector<std::string> { c.message });
            EXPECT_TRUE(lib.adds.empty());
            EXPECT_TRUE(parent.privates.empty()) << "the dialog stays";
            EXPECT_EQ(text(), c.typed) << "the edit keeps the text";
        } else {
            EXPECT_TRUE(boxes.empty());
            ASSERT_EQ(lib.adds.size(), 1u);
            EXPECT_EQ(lib.adds[0].WindowSize, 64);
            EXPECT_TRUE(returned_to_link_status(MSG_SHOW_ADDBADLG));
        }
    }
}

TEST_F(BlockAckDlgTest, CancelOnlyReturnsToLinkStatus)
{
    open(add);
    show(*add);
    press(*add, CAddBlockAckDlg::IDC_CANCEL);
    EXPECT_TRUE(returned_to_link_status(MSG_SHOW_ADDBADLG));
    open(del);
    show(*del);
    // Cleared so the delete dialog's cancel is the only private message checked.
    parent.privates.clear();
    press(*del, CDeleteBlockAckDlg::IDC_CANCEL);
    EXPECT_TRUE(returned_to_link_status(MSG_SHOW_DELBADLG));
    EXPECT_TRUE(lib.adds.empty());
    EXPECT_TRUE(lib.deletes.empty());
}

// [SECTION] Delete

TEST_F(BlockAckDlgTest, DeleteSendsTheScopeUnderTheSystemsIdentifier)
{
    struct Case {
        char const* name;
        int os;
        int direction, all, one;
        VXWL_U32 oid;
        bool tid_shown;
        std::vector<int> bytes; // 0-7 and 12
    };
    // The peer is 0x0A because nothing is connected, so peer A stays first in table order. The
    // identifiers are the ones expected for systems 9 and 10.
    Case const cases[] = {
        { "system 9, originator, one", 9, 1, 0, 1, 0x0DF1013A, true, { 0, 2, 0x10, 0, 0, 0, 0x0A, 6, 0 } },
        { "system 10, recipient, all keeps the TID", 10, 0, 1, 0, 0xFF8C0027, false, { 1, 2, 0x10, 0, 0, 0, 0x0A, 6, 1 } },
    };
    open(del);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        lib.deletes.clear();
        parent.privates.clear();
        lib.win_os = c.os;
        del->m_nDirection = c.direction;
        del->m_nDeleteAll = c.all;
        del->m_nDeleteOne = c.one;
        show(*del);
        // The TID combo and its label are hidden when deleting all, yet byte 7 still carries the
        // TID chosen below.
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(del->m_hWnd, CDeleteBlockAckDlg::IDC_TID)) != FALSE, c.tid_shown);
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(del->m_hWnd, CDeleteBlockAckDlg::IDC_TID_LABEL)) != FALSE, c.tid_shown);
        choose_tid(*del, 6);
        press(*del, CDeleteBlockAckDlg::IDC_CONFIRM);
        EXPECT_TRUE(returned_to_link_status(MSG_SHOW_DELBADLG));
        ASSERT_EQ(lib.deletes.size(), 1u);
        EXPECT_EQ(lib.deletes[0].oid, c.oid);
        // The delete always goes out as the full 14-byte request.
        EXPECT_EQ(lib.deletes[0].length, 14u);
        std::vector<int> const sent = bytes(lib.deletes[0].request);
        // Only bytes 0-7 and the scope at byte 12 are compared.
        std::vector<int> got(sent.begin(), sent.begin() + 8);
        got.push_back(sent[12]);
        EXPECT_EQ(got, c.bytes);
    }
}

TEST_F(BlockAckDlgTest, DeleteRefusesAnEmptyList)
{
    // An empty peer table leaves the delete dialog nothing to confirm, so it shows the peer
    // refusal and sends nothing.
    lib.set_peers({}, 0);
    open(del);
    show(*del);
    press(*del, CDeleteBlockAckDlg::IDC_CONFIRM);
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_ADD_BLOCKACK_BSSID_ERR_MSG" });
    EXPECT_TRUE(lib.deletes.empty());
    EXPECT_TRUE(parent.privates.empty());
}
