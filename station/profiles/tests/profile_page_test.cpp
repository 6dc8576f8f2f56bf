// The profile page over a scripted library: the rows and the detail panel, the rights, Delete
// with its question and flag, Activate's calls up to the queued record, SetOidFromReg with and
// without the WPS flag, the active row's mark, and Import and Export through scripted file
// dialogs.
#include "FakeProfileLibrary.h"

#include "station/controls/tests/DialogsFixture.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/ConnectionFlags.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/profiles/PageProfileDlg.h"

#include "platform/framework/MessageBox.h"
#include "platform/system/FileDialog.h"
#include "platform/system/FileDialogModel.h"
#include "platform/user/WindowCore.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Fixture for the profile page over a FakeProfileLibrary. SetUp replaces UI strings with their own
// key names, so message texts can be compared to the key, and it makes a scratch folder for import
// and export files. Each test scripts `lib` first and then calls open(), because open() discards
// the library calls made while the page is created.
class ProfilePageTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // `lib` is built with a null window in its initializer, and it gets the parent's handle
        // only after the base SetUp has run.
        lib.window = parent.m_hWnd;
        // G_UiStr is global and the tests overwrite its entries, so the whole set is saved here
        // and restored in TearDown.
        saved_ui = G_UiStr;
        // Each message string becomes its own identifier, so `boxes` and message_box_log entries
        // can be checked against the key name.
        G_UiStr.IDS_DELCURRENTPROF = "IDS_DELCURRENTPROF";
        G_UiStr.IDS_IM_EXPORT_EXPORT_FILE_EXIST = "IDS_IM_EXPORT_EXPORT_FILE_EXIST";
        G_UiStr.IDS_NOSELECTEDITEM = "IDS_NOSELECTEDITEM";
        G_UiStr.IDS_IM_EXPORT_PROFILE_OPEN_FILE_FAIL = "IDS_IM_EXPORT_PROFILE_OPEN_FILE_FAIL";
        G_UiStr.IDS_IM_EXPORT_PROFILE_NO_PROFILE = "IDS_IM_EXPORT_PROFILE_NO_PROFILE";
        G_UiStr.IDS_IM_EXPORT_PROFILE_MORE_THAN_ONE = "IDS_IM_EXPORT_PROFILE_MORE_THAN_ONE";
        G_UiStr.IDS_IM_EXPORT_PROFILE_PROFILE_EXIST = "IDS_IM_EXPORT_PROFILE_PROFILE_EXIST";
        G_UiStr.IDS_IM_EXPORT_PROFILE_NO_NAME = "IDS_IM_EXPORT_PROFILE_NO_NAME";
        G_UiStr.IDS_IM_EXPORT_PROFILE_CANNOT_WRITE = "IDS_IM_EXPORT_PROFILE_CANNOT_WRITE";
        G_UiStr.IDS_REGISTRYFAIL = "IDS_REGISTRYFAIL";
        // The prefix for proposed profile names: with two profiles stored, the first test expects
        // "PROF1".
        G_UiStr.IDS_PROF = "PROF";
        // The names the detail panel shows for network type and authentication; the tests compare
        // panel text against them.
        G_UiStr.IDS_INFRA = "Infrastructure";
        G_UiStr.IDS_ADHOC = "Ad hoc";
        G_UiStr.IDS_OPENSYSTEM = "Open";
        G_UiStr.IDS_WPA2PSK = "WPA2-PSK";
        // Boxes raised through this handler are recorded and answered IDOK at once. Boxes raised
        // through the framework message box go instead to message_box_log and the modal hook, as
        // the delete tests show, where `boxes` stays empty while the log holds the question.
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        // The framework log outlives a test, so it is emptied here; tests check that it is empty
        // or read its last entry.
        platform::framework::message_box_log().clear();
        // mkdtemp replaces the X's with a unique name and creates the directory; `folder` keeps a
        // copy of the path after `templ` goes out of scope.
        char templ[] = "/tmp/profile-page-XXXXXX";
        folder = ::mkdtemp(templ);
    }
    void TearDown() override
    {
        // The page is destroyed first, while the hooks, strings and parent window it may still use
        // are in place.
        page.reset();
        // Clears the scripted file dialog and the box handler so neither carries into the next
        // test.
        platform::system::set_file_dialog_ui(nullptr);
        SetMessageBoxHandler(nullptr);
        G_UiStr = saved_ui;
        // Activate and Delete set this global; it is reset so each test starts with FALSE.
        G_bManualConnect = FALSE;
        // Removes the scratch folder along with any files that import or export tests wrote into
        // it.
        std::filesystem::remove_all(folder);
        DialogsTest::TearDown();
    }

    CPageProfileDlg& open()
    {
        // A fresh page on every call; a second open() replaces the earlier page, and looping tests
        // also reset `page` between cases.
        page = std::make_unique<CPageProfileDlg>(&parent);
        EXPECT_TRUE(page->Create(CPageProfileDlg::IDD, &parent));
        page->ShowWindow(SW_SHOW);
        // Runs the messages posted during creation, so the list and detail panel are filled before
        // the test looks.
        pump();
        // Library calls made while opening are dropped, so call-order checks only see what the
        // test triggers.
        lib.calls.clear();
        return *page;
    }
    void click(int id)
    {
        // Sends the WM_COMMAND a button click produces, with the control's handle as lParam, then
        // pumps so any posted follow-up work finishes.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, id)));
        pump();
    }
    void select(int row)
    {
        // Item -1 applies the change to every row, so all selection and focus is cleared first; a
        // row of -1 then leaves nothing selected.
        page->m_listProfile.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (row >= 0)
            page->m_listProfile.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The notice a click sends: a whole NMITEMACTIVATE, which the list reads too.
        NMITEMACTIVATE click {};
        // NM_CLICK is a negative constant, so it is cast to fit the UINT code field.
        click.hdr = { page->m_listProfile.m_hWnd, CPageProfileDlg::IDC_LIST, UINT(NM_CLICK) };
        click.iItem = row;
        // wParam carries the control ID and lParam the header address. The struct lives on this
        // stack, which works because SendMessage returns only after the page has handled it.
        page->SendMessage(WM_NOTIFY, CPageProfileDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
        pump();
    }
    // Index of the first selected row, or -1 when none is selected.
    int selected() const { return page->m_listProfile.GetNextItem(-1, LVNI_SELECTED); }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
    std::string shown(int id) const { return text_of(::GetDlgItem(page->m_hWnd, id)); }
    // Answers every framework message box with `button`.
    void answer_boxes(int button)
    {
        // Runs when a modal box opens and posts the click into it, so the box closes with `button`
        // once its loop runs. The hook stays in place until a test passes nullptr.
        platform::user::set_modal_hook([button](HWND box) { ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); });
    }
    // Counts the private messages the parent recorded with this message and wParam. For example,
    // ACTION_INSERT_EXEC with SEND_BY_PROFILE_DLG counts records queued by the page.
    int sent(UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (auto const& m : parent.privates)
            n += m.message == message && m.wParam == wParam;
        return n;
    }
    // A user who types `name` in the file dialog, or cancels when it is empty.
    void answer_file_dialog(std::string name)
    {
        // The model checks the typed name; only an accepted outcome is reported as accepted, and
        // any other outcome reads as a cancel.
        platform::system::set_file_dialog_ui([name](platform::system::FileDialogModel& model, auto const&) {
            if (name.empty())
                return platform::system::FileDialogAnswer::cancelled;
            auto outcome = model.submit(name);
            return outcome == platform::system::FileDialogModel::Outcome::accepted
                ? platform::system::FileDialogAnswer::accepted
                : platform::system::FileDialogAnswer::cancelled;
        });
    }

    FakeProfileLibrary lib { nullptr };
    std::unique_ptr<CPageProfileDlg> page;
    // Texts shown through the message box handler, in order.
    std::vector<std::string> boxes;
    CUISTR saved_ui;
    std::string folder;
};

// Shorthands for the two buttons the tests click most.
constexpr int kDelete = CPageProfileDlg::IDC_DELETE;
constexpr int kActivate = CPageProfileDlg::IDC_ACTIVATE;

}

// Network type 0 is drawn with the ad hoc image. The open row is unsecured, while the WPA2-PSK/AES
// row is secured.
TEST_F(ProfilePageTest, ListsTheStoredProfilesWithTheirImages)
{
    lib.add("Corner Cafe", "Corner Cafe");
    lib.add("HomeNet 5G", "HomeNet 5G", AUTH_WPA2_PSK, ENC_AES).enumNetworkType = 0;
    open();
    ASSERT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->Row(0).strID, "1");
    EXPECT_EQ(page->Row(1).strName, "HomeNet 5G");
    EXPECT_EQ(page->Row(0).bSecured, 0);
    EXPECT_EQ(page->Row(1).bSecured, 1);
    EXPECT_EQ(page->Row(1).nNetworkType, 0);
    // With rows present, open() leaves the first row selected.
    EXPECT_EQ(selected(), 0);
    // FillCellRequest returns one cell's content as the list would draw it: its image index or its
    // text.
    auto* cell = page->m_listProfile.FillCellRequest(1, CPageProfileDlg::COL_SECURED);
    EXPECT_EQ(cell->m_nImage, CPageProfileDlg::IMAGE_SECURED);
    cell = page->m_listProfile.FillCellRequest(1, CPageProfileDlg::COL_NETWORK);
    EXPECT_EQ(cell->m_nImage, CPageProfileDlg::IMAGE_ADHOC);
    cell = page->m_listProfile.FillCellRequest(0, CPageProfileDlg::COL_SSID);
    EXPECT_EQ(cell->m_strText, "Corner Cafe");
    // The name proposed for a new profile and its ID.
    EXPECT_EQ(page->GetDefaultProfileName(), "PROF1");
    EXPECT_EQ(page->GetNextProfileIDText(), "7");
}

// With an empty store the proposed ID is "0", and only Add is enabled.
TEST_F(ProfilePageTest, WithoutProfilesTheProposedIdIsZeroAndTheButtonsRest)
{
    open();
    EXPECT_EQ(page->GetNextProfileIDText(), "0");
    // The streamed id names the button that failed the check.
    for (int id : { kDelete, kActivate, int(CPageProfileDlg::IDC_EDIT), int(CPageProfileDlg::IDC_EXPORT) })
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(CPageProfileDlg::IDC_ADD));
}

// A 14-character name fits whole, but the 15-character SSID "fifteen chars!!" loses its last two
// characters to "..", giving "fifteen chars..", still 15 long.
TEST_F(ProfilePageTest, DetailPanelShortensLongNames)
{
    lib.add("Fourteen chars", "fifteen chars!!");
    lib.add("x", "y");
    open();
    select(0);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "Fourteen chars");
    EXPECT_EQ(shown(CPageProfileDlg::IDC_SSID_VALUE), "fifteen chars..");
    EXPECT_EQ(shown(1056), "Infrastructure");
    EXPECT_EQ(shown(1061), "Auto");
    // With two rows and none selected, the panel empties and Activate is disabled. The
    // single-profile test below shows the opposite.
    select(-1);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "");
    EXPECT_FALSE(enabled(kActivate));
}

// The list read again selects its first row, and the panel describes that row as stored now.
TEST_F(ProfilePageTest, TheDetailFollowsTheRowTheListSelects)
{
    lib.add("Home", "HomeNet 5G");
    lib.add("Cafe", "Corner Cafe");
    open();
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "Home") << "the first row, unclicked";
    // Control 1057 shows the authentication name from G_UiStr: "Open" now, "WPA2-PSK" after the
    // change below.
    EXPECT_EQ(shown(1057), "Open");
    select(1);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "Cafe");
    // Home saved as WPA2-PSK by the editor, then the list is read again.
    lib.find("Home")->enumAuthenMode = AUTH_WPA2_PSK;
    lib.find("Home")->enumEncryStatus = ENC_AES;
    page->RefreshProfileList(TRUE);
    pump();
    // Row 1 was selected before the refresh, yet the panel shows Home again. RefreshProfileList
    // selects row 0 and reads that row's current record.
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "Home");
    EXPECT_EQ(shown(1057), "WPA2-PSK");
}

// One configuration per row, with the page reopened each time so it reads that case's settings.
// Edit and Import share one expectation. A right of 2 blocks both Edit and Activate. Without
// rights, Activate stays enabled for open or WPA-capable profiles but not for 802.1X or plain
// WPA2-PSK. In access point mode with ad hoc, code 12 disables Activate while code 11 enables it.
TEST_F(ProfilePageTest, RightsAndActivateEnablingAsOneTable)
{
    struct Case {
        char const* name;
        int admin, right, wpa_capable, os, op_mode;
        std::uint32_t network, auth, dot1x;
        bool edit, activate;
    };
    // Fields in order: name, admin, right, wpa_capable, os, op_mode, network, auth, dot1x,
    // expected Edit/Import, expected Activate.
    Case const cases[] = {
        { "administrator", 1, 0, 0, 12, 0, 1, AUTH_WPA2_PSK, 0, true, true },
        { "profile right", 0, 1, 0, 12, 0, 1, AUTH_WPA2_PSK, 0, true, true },
        { "profile right other than 1: the panel refuses", 0, 2, 0, 12, 0, 1, AUTH_WPA2_PSK, 0, false, false },
        { "no rights, WPA capable", 0, 0, 1, 12, 0, 1, AUTH_WPA2_PSK, 0, false, true },
        { "no rights, open", 0, 0, 0, 12, 0, 1, AUTH_OPEN, 0, false, true },
        { "no rights, 802.1X", 0, 0, 0, 12, 0, 1, AUTH_OPEN, 1, false, false },
        { "no rights, WPA2-PSK", 0, 0, 0, 12, 0, 1, AUTH_WPA2_PSK, 0, false, false },
        { "code 12, access point mode, ad hoc", 1, 0, 1, 12, 1, 0, AUTH_OPEN, 0, true, false },
        { "code 11, access point mode, ad hoc", 1, 0, 1, 11, 1, 0, AUTH_OPEN, 0, true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so each case has exactly one row, the one selected below.
        lib.profiles.clear();
        auto& p = lib.add("P", "P", c.auth);
        p.enumNetworkType = c.network;
        p.b8021X = c.dot1x;
        lib.admin = c.admin;
        lib.standard_user_profile = c.right;
        lib.wpa_capable = c.wpa_capable;
        lib.win_os = c.os;
        lib.op_mode = c.op_mode;
        open();
        select(0);
        EXPECT_EQ(enabled(CPageProfileDlg::IDC_EDIT), c.edit);
        EXPECT_EQ(enabled(CPageProfileDlg::IDC_IMPORT), c.edit);
        EXPECT_EQ(enabled(kActivate), c.activate);
        page.reset();
    }
}

TEST_F(ProfilePageTest, DeletingTheActiveProfileAsksAndCancelKeepsIt)
{
    lib.add("A", "A");
    lib.add("B", "B");
    lib.add("C", "C");
    lib.active = "B";
    open();
    // A lower-case "b" against the stored active "B": the page still asks, and on cancel it leaves
    // m_strProfile as it was.
    page->m_strProfile = "b";
    select(1);
    answer_boxes(IDCANCEL);
    click(kDelete);
    EXPECT_EQ(platform::framework::message_box_log().size(), 1u);
    // MB_TYPEMASK keeps only the button set, dropping icon and other flags.
    EXPECT_EQ(platform::framework::message_box_log().back().type & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_EQ(platform::framework::message_box_log().back().text, "IDS_DELCURRENTPROF");
    EXPECT_TRUE(lib.deleted.empty());
    EXPECT_EQ(page->m_strProfile, "b");

    // On OK the active profile is deleted and the stored active record zeroed once. The page
    // forgets its active name, sets manual connect, and queues the zeroed record.
    answer_boxes(IDOK);
    lib.win_os = 9; // below 10 the page re-applies the (now empty) active profile
    click(kDelete);
    platform::user::set_modal_hook(nullptr);
    ASSERT_EQ(lib.deleted.size(), 1u);
    EXPECT_EQ(lib.deleted[0].first, "B");
    EXPECT_EQ(lib.zeroed, 1);
    EXPECT_TRUE(page->m_strProfile.IsEmpty());
    EXPECT_FALSE(page->m_bActiveProfile);
    EXPECT_TRUE(G_bManualConnect);
    EXPECT_EQ(lib.active, "");
    // The zeroed record is queued, which drops the link quietly.
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 1);
    EXPECT_EQ(page->m_pActionProfile->SSID.SsidLength, 0u);
    // The row at the old index is selected and shown, and the editor area goes back.
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "C");
    EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 0), 1);
}

// Only the active profile triggers the question. After row 1 of two is deleted, the selection
// moves to the last remaining row, index 0.
TEST_F(ProfilePageTest, DeletingAnotherProfileDoesNotAskAndSelectsTheLastRow)
{
    lib.add("A", "A");
    lib.add("B", "B");
    lib.active = "A";
    open();
    page->m_strProfile = "A";
    select(1);
    click(kDelete);
    EXPECT_TRUE(platform::framework::message_box_log().empty());
    EXPECT_EQ(lib.deleted.size(), 1u);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "A");
    // A is still the active profile, so this delete asks, and the hook answers OK.
    select(0);
    answer_boxes(IDOK);
    click(kDelete);
    platform::user::set_modal_hook(nullptr);
    // With zero rows left, the panel is empty and Activate is disabled, unlike the one-row case
    // where buttons act without a selection.
    EXPECT_EQ(page->RowCount(), 0);
    EXPECT_EQ(shown(CPageProfileDlg::IDC_PROFILE_VALUE), "");
    EXPECT_FALSE(enabled(kActivate));
}

// A store that cannot be written keeps the profile: the page says so and keeps its row.
TEST_F(ProfilePageTest, AFailedDeleteSaysSoAndKeepsTheRow)
{
    lib.add("A", "A");
    lib.add("B", "B");
    // A zero delete result makes the library report failure. The delete is still attempted once,
    // and the error goes through the box handler.
    lib.delete_result = 0;
    open();
    select(1);
    click(kDelete);
    EXPECT_EQ(lib.deleted.size(), 1u);
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_REGISTRYFAIL" });
    EXPECT_EQ(page->RowCount(), 2);
    EXPECT_EQ(selected(), 1);
}

// The flag passed to the library's delete, also returned by DeleteFlag, is 1 only when the row's
// SSID is the link's SSID and the row is not the active profile. Traced: Net/Other gives 1,
// Net/Row gives 0, and Elsewhere/Other gives 0.
TEST_F(ProfilePageTest, DeleteFlagTable)
{
    struct Case {
        char const* name;
        char const* link_ssid;
        char const* active;
        int flag;
    };
    Case const cases[] = {
        { "the link's network, another profile", "Net", "Other", 1 },
        { "the link's network, the active one", "Net", "Row", 0 },
        { "another network", "Elsewhere", "Other", 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        lib.profiles.clear();
        lib.deleted.clear();
        lib.add("Row", "Net");
        lib.add("Keep", "Keep");
        lib.active = c.active;
        // Makes the library report a link to this SSID.
        lib.connect_to(c.link_ssid);
        open();
        select(0);
        click(kDelete);
        ASSERT_EQ(lib.deleted.size(), 1u);
        EXPECT_EQ(lib.deleted[0].second, c.flag);
        EXPECT_EQ(page->DeleteFlag(), c.flag);
        page.reset();
    }
}

TEST_F(ProfilePageTest, ActivateQueuesTheStoredRecordWithTheCcxWord)
{
    lib.add("Corner Cafe", "Corner Cafe");
    lib.add("HomeNet 5G", "HomeNet 5G", AUTH_WPA2_PSK, ENC_AES).lRtsThre = 1234;
    lib.ccx = 0x41;
    lib.wps_flag = 1;
    open();
    select(1);
    lib.calls.clear();
    click(kActivate);
    // Last, the list read again and the detail of its first row.
    std::vector<std::string> const order = { "WriteWPSFlag", "CopyProfileToCurrentSetting", "ReadWPSFlag", "ReadWPSProfile",
        "ReadCCX2Cont", "ReadActiveProfileName", "ReadProfileData", "ReadProfileList", "ReadProfileData" };
    // lib.calls may hold other calls and repeats. Only calls named in `order` are kept, and
    // back-to-back duplicates collapse, so the two ReadProfileData calls count separately only
    // because ReadProfileList lies between them.
    std::vector<std::string> calls;
    for (auto const& c : lib.calls)
        if (std::find(order.begin(), order.end(), c) != order.end() && (calls.empty() || calls.back() != c))
            calls.push_back(c);
    EXPECT_EQ(calls, order);
    EXPECT_EQ(lib.active, "HomeNet 5G");
    EXPECT_TRUE(G_bManualConnect);
    EXPECT_EQ(page->m_strProfile, "HomeNet 5G");
    EXPECT_TRUE(page->m_bActiveProfile);
    EXPECT_EQ(page->m_nActionType, actionTypeProfile);
    WLANPROFILE const& queued = *page->m_pActionProfile;
    EXPECT_EQ(wlan::profile::name_of(queued), "HomeNet 5G");
    EXPECT_EQ(queued.lRtsThre, 1234);
    // The word from ReadCCX2Cont reaches the queued record unchanged. bSetAdvance 0 means no
    // advanced settings were laid over it, unlike SetOidFromReg below.
    EXPECT_EQ(queued.CCX2Control, 0x41u);
    EXPECT_EQ(queued.bSetAdvance, 0u);
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 1);
}

TEST_F(ProfilePageTest, ActivateNeedsTheRadioAndARow)
{
    lib.add("A", "A");
    lib.add("B", "B");
    open();
    // With two rows, Activate without a selection shows IDS_NOSELECTEDITEM through the handler.
    select(-1);
    click(kActivate);
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_NOSELECTEDITEM" });
    // With the radio off, even a selected row is not activated and no record is queued.
    lib.radio = 0;
    select(0);
    click(kActivate);
    EXPECT_EQ(lib.active, "");
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 0);
}

TEST_F(ProfilePageTest, SetOidFromRegQueuesNothingWhileTheWpsFlagIsSet)
{
    lib.add("A", "A");
    lib.active = "A";
    open();
    lib.wps_flag = 1;
    // While the WPS flag is set, SetOidFromReg(TRUE) queues nothing and leaves m_bActiveProfile
    // FALSE; clearing the flag queues exactly one record.
    page->SetOidFromReg(TRUE);
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 0);
    EXPECT_FALSE(page->m_bActiveProfile);
    lib.wps_flag = 0;
    page->SetOidFromReg(TRUE);
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 1);
    EXPECT_TRUE(page->m_bActiveProfile);
    // The advanced settings lie over the stored record rather than under it.
    EXPECT_EQ(page->m_pActionProfile->bSetAdvance, 1u);
    EXPECT_EQ(page->m_pActionProfile->configSta.AdhocMode, 3u);
    EXPECT_EQ(page->m_pActionProfile->nCountryRegion, 2u * 256 + 1);
    EXPECT_EQ(wlan::profile::name_of(*page->m_pActionProfile), "A");
}

// Only row 1 ("Net") is ever marked; row 0 stays at -1. Mark 0 (connected image) needs a link up,
// a non-zero BSSID, no WPS flag and a matching SSID. For ad hoc it also needs the profile's lFreq
// to equal the link's 2412000 kHz. Every other case gives mark 1 (active image). Infrastructure
// rows with lFreq 0 ignore the frequency.
TEST_F(ProfilePageTest, ActiveMarkTable)
{
    struct Case {
        char const* name;
        bool connected;
        bool zero_bssid;
        VXWL_U32 wps;
        char const* link_ssid;
        std::uint32_t network;
        std::int32_t freq;
        int mark;
    };
    Case const cases[] = {
        { "connected", true, false, 0, "Net", 1, 0, 0 },
        { "link down", false, false, 0, "Net", 1, 0, 1 },
        { "zero BSSID", true, true, 0, "Net", 1, 0, 1 },
        { "WPS flag", true, false, 1, "Net", 1, 0, 1 },
        { "other SSID", true, false, 0, "Other", 1, 0, 1 },
        { "ad hoc on the link's channel", true, false, 0, "Net", 0, 2412000, 0 },
        { "ad hoc on another channel", true, false, 0, "Net", 0, 2437000, 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        lib.profiles.clear();
        lib.add("Other row", "Elsewhere");
        auto& p = lib.add("Net", "Net");
        p.enumNetworkType = c.network;
        p.lFreq = c.freq;
        lib.connect_to(c.link_ssid);
        lib.status.FrequencyKHz = 2412000;
        if (c.zero_bssid)
            std::memset(lib.status.Bssid, 0, 6);
        if (!c.connected)
            lib.status.Status = VxStatus_Disconnected;
        lib.wps_flag = c.wps;
        open();
        // "NET" against the stored "Net" still marks row 1, so the name comparison ignores case.
        page->m_strProfile = "NET";
        page->m_bActiveProfile = TRUE;
        // Moves the test clock forward by the mark timer's period, so the timer fires and the
        // marks are recomputed.
        platform::testing::advance(CPageProfileDlg::kActiveMarkMs);
        EXPECT_EQ(page->Row(1).nMark, c.mark);
        EXPECT_EQ(page->Row(0).nMark, -1);
        auto* cell = page->m_listProfile.FillCellRequest(1, CPageProfileDlg::COL_MARK);
        EXPECT_EQ(cell->m_nImage, c.mark == 0 ? CPageProfileDlg::IMAGE_CONNECTED : CPageProfileDlg::IMAGE_ACTIVE);
        page.reset();
    }
    // Systems of code 10 and above mark only with the option ActiveProfileIcon 1.
    lib.wps_flag = 0;
    // With the option off, UpdateActiveMark leaves every row unmarked.
    G_VxWlLib.bActiveProfileIcon = 0;
    open();
    page->m_strProfile = "Net";
    page->UpdateActiveMark();
    EXPECT_EQ(page->Row(1).nMark, -1);
    // Restores the global option for later tests.
    G_VxWlLib.bActiveProfileIcon = 1;
}

TEST_F(ProfilePageTest, ImportAnswersThroughTheFileDialog)
{
    lib.add("A", "A");
    std::string const file = folder + "/in.prof";
    std::ofstream(file) << "x";
    open();
    // Captures trace output at level 3, where the page logs a cancelled file dialog.
    station::testing::TraceAt trace(3);
    // An empty name makes the dialog cancel: nothing is imported, and the page only writes a trace
    // line.
    answer_file_dialog("");
    click(CPageProfileDlg::IDC_IMPORT);
    EXPECT_TRUE(lib.imported.empty());
    EXPECT_TRUE(trace.contains("[Kivra] GetOpenFileName() return FALSE, GetLastError() return 0"));
    struct Case {
        int result;
        char const* box;
    };
    // Result 0 imports silently. Each listed negative code maps to its own box, and the other
    // value tried, 1, falls back to the open-file failure box. Only 0 reads the list again.
    Case const cases[] = { { 0, nullptr }, { -15, "IDS_IM_EXPORT_PROFILE_NO_PROFILE" }, { -14, "IDS_IM_EXPORT_PROFILE_MORE_THAN_ONE" },
        { -16, "IDS_IM_EXPORT_PROFILE_PROFILE_EXIST" }, { -17, "IDS_IM_EXPORT_PROFILE_OPEN_FILE_FAIL" },
        { -18, "IDS_IM_EXPORT_PROFILE_NO_NAME" }, { -19, "IDS_IM_EXPORT_PROFILE_CANNOT_WRITE" },
        { 1, "IDS_IM_EXPORT_PROFILE_OPEN_FILE_FAIL" } };
    answer_file_dialog(file);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.result);
        boxes.clear();
        lib.import_result = c.result;
        lib.calls.clear();
        click(CPageProfileDlg::IDC_IMPORT);
        EXPECT_EQ(lib.imported.back(), file);
        EXPECT_EQ(boxes, c.box ? std::vector<std::string> { c.box } : std::vector<std::string> {});
        // True when ReadProfileList ran after this click, meaning the page reloaded its rows.
        bool const refreshed = std::count(lib.calls.begin(), lib.calls.end(), "ReadProfileList") > 0;
        EXPECT_EQ(refreshed, c.result == 0);
    }
}

// Cancel only traces. A new path passes the profile name and path to the library without a
// question, and the page itself never creates the file. An existing file brings an OK/Cancel
// question: Cancel skips the export. OK exports, and a zero result shows the open-file failure box
// while "old" stays intact.
TEST_F(ProfilePageTest, ExportAsksBeforeReplacingAndNeverEmptiesTheFileItself)
{
    lib.add("A", "A");
    open();
    std::string const file = folder + "/out.prof";
    station::testing::TraceAt trace(3);
    answer_file_dialog("");
    click(CPageProfileDlg::IDC_EXPORT);
    EXPECT_TRUE(lib.exported.empty());
    EXPECT_TRUE(trace.contains("[Kivra] GetSaveFileName() return FALSE, GetLastError() return 0"));

    answer_file_dialog(file);
    click(CPageProfileDlg::IDC_EXPORT);
    ASSERT_EQ(lib.exported.size(), 1u);
    EXPECT_EQ(lib.exported[0], std::make_pair(std::string("A"), file));
    EXPECT_TRUE(platform::framework::message_box_log().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "the page leaves the file to the library";

    std::ofstream(file) << "old";
    answer_boxes(IDCANCEL);
    click(CPageProfileDlg::IDC_EXPORT);
    EXPECT_EQ(lib.exported.size(), 1u);
    EXPECT_EQ(platform::framework::message_box_log().back().type & MB_TYPEMASK, MB_OKCANCEL);
    answer_boxes(IDOK);
    lib.export_result = 0;
    click(CPageProfileDlg::IDC_EXPORT);
    platform::user::set_modal_hook(nullptr);
    EXPECT_EQ(lib.exported.size(), 2u);
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_IM_EXPORT_PROFILE_OPEN_FILE_FAIL" });
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

// Add sends MSG_SHOW_PROFILEEDITOR with wParam 4. Edit sends wParam 5 with the selected row index,
// 1, as lParam.
TEST_F(ProfilePageTest, AddAndEditAskTheWindowForTheEditor)
{
    lib.add("A", "A");
    lib.add("B", "B");
    open();
    click(CPageProfileDlg::IDC_ADD);
    EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 4), 1);
    select(1);
    click(CPageProfileDlg::IDC_EDIT);
    ASSERT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 5), 1);
    EXPECT_EQ(parent.privates.back().lParam, 1);
    // With ms_config_service 0, Edit sends nothing further, so the count stays at 1.
    lib.ms_config_service = 0;
    click(CPageProfileDlg::IDC_EDIT);
    EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 5), 1);
}

// With a single stored profile nothing needs to be selected: Edit, Export, Activate and Delete
// take that profile, and none asks which one.
TEST_F(ProfilePageTest, WithOneProfileAndNoSelectionTheButtonsActOnIt)
{
    lib.add("Only", "OnlyNet");
    open();
    std::string const file = folder + "/only.prof";
    answer_file_dialog(file);
    // Clears the selection and checks that the four buttons stay enabled with a single row.
    auto unselect = [&] {
        select(-1);
        ASSERT_EQ(selected(), -1);
        for (int id : { int(CPageProfileDlg::IDC_EDIT), int(CPageProfileDlg::IDC_EXPORT), kActivate, kDelete })
            EXPECT_TRUE(enabled(id)) << id;
    };

    unselect();
    click(CPageProfileDlg::IDC_EDIT);
    ASSERT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 5), 1);
    // lParam 0 is the index of the only row.
    EXPECT_EQ(parent.privates.back().lParam, 0);

    unselect();
    click(CPageProfileDlg::IDC_EXPORT);
    EXPECT_EQ(lib.exported, (std::vector<std::pair<std::string, std::string>> { { "Only", file } }));

    unselect();
    click(kActivate);
    EXPECT_EQ(lib.active, "Only");
    EXPECT_EQ(sent(ACTION_INSERT_EXEC, SEND_BY_PROFILE_DLG), 1);
    EXPECT_EQ(boxes, std::vector<std::string> {});

    // The profile is now the active one: Delete asks first, then removes it.
    unselect();
    answer_boxes(IDOK);
    click(kDelete);
    platform::user::set_modal_hook(nullptr);
    ASSERT_FALSE(platform::framework::message_box_log().empty());
    EXPECT_EQ(platform::framework::message_box_log().back().text, "IDS_DELCURRENTPROF");
    EXPECT_EQ(boxes, std::vector<std::string> {});
    ASSERT_EQ(lib.deleted.size(), 1u);
    EXPECT_EQ(lib.deleted[0].first, "Only");
    EXPECT_EQ(page->m_listProfile.GetItemCount(), 0);

    // With two profiles and none selected the page asks for a choice instead.
    lib.add("A", "A");
    lib.add("B", "B");
    // Reads the two new rows, so the next clicks see more than one profile.
    page->RefreshProfileList(1);
    select(-1);
    boxes.clear();
    click(CPageProfileDlg::IDC_EDIT);
    click(CPageProfileDlg::IDC_EXPORT);
    click(kDelete);
    // Each of the three clicks shows IDS_NOSELECTEDITEM, and none deletes or exports, as the
    // unchanged counts show.
    EXPECT_EQ(boxes, std::vector<std::string>(3, "IDS_NOSELECTEDITEM"));
    EXPECT_EQ(lib.deleted.size(), 1u);
    EXPECT_EQ(lib.exported.size(), 1u);
}
