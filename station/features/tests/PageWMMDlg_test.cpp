// The WMM page on the in-memory library: the record each toggle sends, the status texts and enabling,
// the re-join by encryption value and system, the notice to the configuration window, the
// direct-link list refreshed by its timer, the set-up form's refusals and what a set-up stores
// and sends, the selection, the double-click and the tear-down.
#include "FeaturesFixture.h"

#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/features/PageWMMDlg.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The in-memory library with the WMM and direct-link exports; the active profile "Home" is bound
// to its access point's BSSID.
struct FakeWmm : station::testing::ContractLibrary {
    // [SECTION] What the library answers
    WMM_SETTING stored {};
    // The value VXWL_IsSupportTDLS returns. Nonzero hides the direct-link controls and keeps
    // direct links on when WMM is switched off.
    int tdls { 0 };
    // VXWL_QueryDLSParameter copies this whole table out on each query. Tests fill rows with
    // `link` between timer ticks.
    DLS_ENTRY table[DLS_TABLE_ENTRIES] {};
    // What VXWL_ReadWMMMacAddr returns as text. When it is empty that read reports failure.
    std::string mac_text;
    // When false the timeout read reports failure, though `timeout` is still written to the
    // output.
    bool timeout_stored { false };
    VXWL_U32 timeout { 0 };

    // [SECTION] What the page did, in order
    std::vector<std::string> steps;
    // Every WMM_SETTING passed to the four setting exports, in the same order as the matching
    // `steps` entries.
    std::vector<WMM_SETTING> sent;
    // Each entry given to VXWL_SetDLSParameter, from both set-up and tear-down.
    std::vector<DLS_ENTRY> dls;
    std::vector<std::string> written_macs;
    std::vector<int> written_timeouts;

    // The bound lambdas capture nothing, so they reach the instance through the library singleton.
    // The cast holds while a FakeWmm is the library in use.
    static FakeWmm& the() { return static_cast<FakeWmm&>(ContractLibrary::the()); }
    FakeWmm()
    {
        // 10 selects the newer re-join path by default; the re-join test also runs with 9.
        win_os = 10;
        // The active profile is bound to its BSSID. On the older path that makes the CCX switch 0.
        add("Home", "HomeNet 5G").bBssid = 1;
        active = "Home";
        auto& l = G_VxWlLib;
        // Each binding uses a comma expression to record the call, then returns 1 as success.
        l.VXWL_QueryAndReadWMMCapability.bind([](WMM_SETTING* s) { return *s = the().stored, 1; });
        l.VXWL_UpdateWMMEnable.bind([](WMM_SETTING s) { return the().steps.push_back("wmm"), the().sent.push_back(s), 1; });
        l.VXWL_EnableDLSetup.bind([](WMM_SETTING s) { return the().steps.push_back("dls"), the().sent.push_back(s), 1; });
        l.VXWL_EnableAPSD.bind([](WMM_SETTING s) { return the().steps.push_back("apsd"), the().sent.push_back(s), 1; });
        l.VXWL_SetAndWriteAPSDSetting.bind([](WMM_SETTING s) {
            return the().steps.push_back("categories"), the().sent.push_back(s), 1;
        });
        l.VXWL_IsSupportTDLS.bind([] { return the().tdls; });
        // The request's Switch[1] is recorded as "status N", so the tests see which status part
        // the page asked for.
        l.VXWL_QueryWLANStatus.bind([](WLAN_STATUS* s, WLAN_STATUS_REQUEST request) {
            the().steps.push_back("status " + std::to_string(request.Switch[1]));
            return *s = the().status, 1;
        });
        l.VXWL_WlanDisconnect.bind([] { return the().steps.push_back("disconnect"), 1; });
        l.VXWL_WlanConnect.bind([](const char* profile, int network, NDIS_802_11_SSID ssid, int mode, int auth, int enc) {
            the().steps.push_back("connect " + std::string(profile) + " "
                + std::string(reinterpret_cast<char const*>(ssid.Ssid), ssid.SsidLength) + " " + std::to_string(network) + " "
                + std::to_string(mode) + " " + std::to_string(auth) + " " + std::to_string(enc));
            return 1;
        });
        l.VXWL_Disassociate.bind([] { return the().steps.push_back("disassociate"), 1; });
        l.VXWL_SetSSID.bind([](NDIS_802_11_SSID ssid) {
            return the().steps.push_back("ssid " + std::string(reinterpret_cast<char const*>(ssid.Ssid), ssid.SsidLength)), 1;
        });
        // The page passes this word through unchanged: the older path's expected "ccx 0 33" ends
        // in 0x21 written in decimal.
        l.VXWL_ReadCCX2Cont.bind([](VXWL_U32* w) { return *w = 0x21, 1; });
        l.VXWL_SetCCXInfo.bind([](int on, VXWL_U32 w) {
            return the().steps.push_back("ccx " + std::to_string(on) + " " + std::to_string(w)), 1;
        });
        l.VXWL_QueryDLSParameter.bind([](DLS_ENTRY* entries) {
            std::memcpy(entries, the().table, sizeof the().table);
            return 1;
        });
        l.VXWL_SetDLSParameter.bind([](DLS_ENTRY e) { return the().steps.push_back("set link"), the().dls.push_back(e), 1; });
        // Writes at most 128 bytes including the terminator, then returns 0 when mac_text is
        // empty.
        l.VXWL_ReadWMMMacAddr.bind([](char* text) {
            std::snprintf(text, 128, "%s", the().mac_text.c_str());
            return the().mac_text.empty() ? 0 : 1;
        });
        l.VXWL_WriteWMMMacAddr.bind([](const char* text) { return the().written_macs.push_back(text), 1; });
        l.VXWL_ReadWMMTimeout.bind([](VXWL_U32* t) {
            *t = the().timeout;
            return the().timeout_stored ? 1 : 0;
        });
        // The parameter is 16 bits, so the largest timeout that can be recorded is 65535.
        l.VXWL_WriteWMMTimeout.bind([](std::uint16_t t) { return the().written_timeouts.push_back(t), 1; });
        // The station's own address. A set-up to 00-1A-2B-3C-4D-5E is refused as "bad mac".
        l.VXWL_QueryMacAddrs.bind([](std::uint8_t* mac) {
            std::uint8_t const own[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
            return std::memcpy(mac, own, 6), 1;
        });
    }
};

// Registers itself as the hide-dialog services when built and unregisters when destroyed. Its
// config_window is the fixture's parent, so notices the page sends there land in
// `parent.privates`.
class WindowServices : public HideDlgServices {
public:
    explicit WindowServices(HWND window)
        : m_window(window)
    {
        set_hide_dlg_services(this);
    }
    ~WindowServices() override { set_hide_dlg_services(nullptr); }
    HWND config_window() const override { return m_window; }

private:
    HWND m_window;
};

// Fills one table row with address 02-30-00-00-00-<last>, the given state and timeout, and InUse
// set to 1.
void link(DLS_ENTRY& e, std::uint8_t last, std::uint8_t state, std::uint16_t timeout)
{
    std::uint8_t const mac[6] = { 0x02, 0x30, 0x00, 0x00, 0x00, last };
    std::memcpy(e.MacAddr, mac, 6);
    e.State = state;
    e.InUse = 1;
    e.TimeOut = timeout;
}

using Calls = std::vector<std::string>;

class PageWmmTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        // The library is created after the base SetUp and reset in TearDown after `page`, so the
        // page never outlives the bound exports.
        library.emplace();
        saved_ui = G_UiStr;
        saved_list = G_VxWlLib.bDLSStatusList;
        // The list option starts at 0 in every test; tests that need the list set it themselves.
        // The saved value is restored in TearDown.
        G_VxWlLib.bDLSStatusList = 0;
        G_UiStr.IDS_ENABLED = "On";
        G_UiStr.IDS_DISABLED = "Off";
        G_UiStr.IDS_INVALIDMACADDR = "bad mac";
        G_UiStr.IDS_NOTACCEPTB = "group";
        G_UiStr.IDS_INVALIDTIMEOUT = "bad timeout";
        G_UiStr.IDS_NOSELECTEDITEM = "select";
        // The selection globals outlive any page. They are reset so the tear-down test starts from
        // row 0 with an empty address.
        g_nDlsSelectedIndex = 0;
        g_strDlsSelectedMac.clear();
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        // Created after the message-box handler and destroyed after `page` in TearDown, so the
        // page always has a config window to notify.
        services = std::make_unique<WindowServices>(parent.m_hWnd);
        fake().stored.WMMEnable = 1;
        // Connected to a WPA2 network with AES.
        fake().status.EncryptionStatus = 6;
        // The profile name and SSID set here are the ones the re-join cases expect to see in
        // "connect" and "ssid" steps.
        fake().status.AuthMode = 7;
        fake().status.NetworkType = 2;
        fake().status.ConnectMode = 1;
        fake().status.Ssid.SsidLength = 10;
        std::memcpy(fake().status.Ssid.Ssid, "HomeNet 5G", 10);
        std::strcpy(fake().status.ProfileName, "Home");
    }
    void TearDown() override
    {
        page.reset();
        services.reset();
        SetMessageBoxHandler(nullptr);
        library.reset();
        G_VxWlLib.bDLSStatusList = saved_list;
        G_UiStr = saved_ui;
        FeaturesTest::TearDown();
    }
    FakeWmm& fake() { return *library; }
    std::optional<FakeWmm> library;

    // The load on showing calls exports too. `steps`, `sent` and the parent's messages are cleared
    // after it, so tests see only what their own actions cause.
    void open()
    {
        page = std::make_unique<CPageWMMDlg>(&host);
        ASSERT_TRUE(page->Create(CPageWMMDlg::IDD, &host));
        page->ShowWindow(SW_SHOW);
        pump();
        fake().steps.clear();
        fake().sent.clear();
        parent.privates.clear();
    }
    HWND item(int id) const { return ::GetDlgItem(page->m_hWnd, id); }
    std::string shown(int id) const { return text_of(item(id)); }
    bool enabled(int id) const { return ::IsWindowEnabled(item(id)) != FALSE; }
    // Reads the control's own WS_VISIBLE bit. Unlike IsWindowVisible, this does not depend on
    // whether the page or host is shown.
    bool visible(int id) const { return (::GetWindowLong(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Sets the check state first, then sends the click, so the handler sees the new state as it
    // would after a user toggle.
    void check(int id, bool on)
    {
        ::CheckDlgButton(page->m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
        click(id);
    }
    void click(int id)
    {
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(item(id)));
        pump();
    }
    // The six octet edits have consecutive IDs starting at IDC_MAC1; the timeout goes in its own
    // edit.
    void form(std::array<char const*, 6> mac, char const* timeout)
    {
        for (int i = 0; i < 6; ++i)
            ::SetWindowText(item(CPageWMMDlg::IDC_MAC1 + i), mac[std::size_t(i)]);
        ::SetWindowText(item(CPageWMMDlg::IDC_TIMEOUT), timeout);
    }
    int rows() const { return int(::SendMessage(item(CPageWMMDlg::IDC_LIST), LVM_GETITEMCOUNT, 0, 0)); }
    // The selection is set first, cleared entirely when row is -1, because the page may read the
    // selection as well as iItem.
    void list_notify(UINT code, int row)
    {
        HWND list = item(CPageWMMDlg::IDC_LIST);
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        if (row >= 0)
            ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
        // As the list sends them: clicks carry the item-activation record.
        NMITEMACTIVATE activate {};
        activate.hdr = NMHDR { list, UINT_PTR(CPageWMMDlg::IDC_LIST), code };
        activate.iItem = row;
        // LVM_GETITEMRECT takes the wanted part in `left`, so LVIR_BOUNDS is placed there. The
        // click point is 2 pixels into the row at half its height. For row -1 ptAction stays zero.
        RECT cell { LVIR_BOUNDS, 0, 0, 0 };
        if (row >= 0 && ::SendMessage(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)))
            activate.ptAction = POINT { cell.left + 2, (cell.top + cell.bottom) / 2 };
        ::SendMessage(page->m_hWnd, WM_NOTIFY, WPARAM(CPageWMMDlg::IDC_LIST), reinterpret_cast<LPARAM>(&activate));
        pump();
    }
    int exchanges() const
    {
        // Counts only DLG_MSG_EXCHANGE notices naming PAGE_WMM_DLG with lParam 0; other messages
        // to the parent are ignored.
        return int(std::count_if(parent.privates.begin(), parent.privates.end(), [](auto const& m) {
            return m.message == DLG_MSG_EXCHANGE && m.wParam == WPARAM(PAGE_WMM_DLG) && m.lParam == 0;
        }));
    }

    std::unique_ptr<CPageWMMDlg> page;
    std::unique_ptr<WindowServices> services;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
    int saved_list {};
};

}

// [SECTION] Status and records

TEST_F(PageWmmTest, ShowsTheStoredSettingWithItsStatusTexts)
{
    fake().stored = { 1, 1, 1, 1, 0, 0, 1, 0 };
    fake().mac_text = "023000000001";
    fake().timeout_stored = true;
    fake().timeout = 90;
    open();
    EXPECT_EQ(shown(CPageWMMDlg::IDC_WMM_STATUS), "On");
    // The power-save text is "On" followed by each enabled category, joined by colons.
    EXPECT_EQ(shown(CPageWMMDlg::IDC_PS_STATUS), "On:AC_BE:AC_VO");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_DL_STATUS), "On");
    // The stored address text "023000000001" is split into two-character octets, first to last.
    EXPECT_EQ(shown(CPageWMMDlg::IDC_MAC1), "02");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_MAC1 + 5), "01");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_TIMEOUT), "90");
    EXPECT_TRUE(enabled(CPageWMMDlg::IDC_AC_VI));
    EXPECT_TRUE(enabled(CPageWMMDlg::IDC_SETUP));
    EXPECT_TRUE(enabled(CPageWMMDlg::IDC_LIST));
}

TEST_F(PageWmmTest, WmmOffShowsEverythingDisabled)
{
    fake().stored = { 1, 0, 1, 1, 1, 1, 1, 0 };
    open();
    for (int id : { CPageWMMDlg::IDC_WMM_STATUS, CPageWMMDlg::IDC_PS_STATUS, CPageWMMDlg::IDC_DL_STATUS })
        EXPECT_EQ(shown(id), "Off");
    for (int id : { CPageWMMDlg::IDC_APSD, CPageWMMDlg::IDC_DLS, CPageWMMDlg::IDC_AC_BE, CPageWMMDlg::IDC_LIST,
             CPageWMMDlg::IDC_SETUP, CPageWMMDlg::IDC_MAC1, CPageWMMDlg::IDC_TIMEOUT })
        EXPECT_FALSE(enabled(id)) << id;
    // No timeout is stored, so the edit shows "0".
    EXPECT_EQ(shown(CPageWMMDlg::IDC_TIMEOUT), "0");
}

TEST_F(PageWmmTest, EachToggleSendsTheRecordWithItsFields)
{
    open();
    check(CPageWMMDlg::IDC_APSD, true);
    check(CPageWMMDlg::IDC_AC_VO, true);
    check(CPageWMMDlg::IDC_DLS, true);
    EXPECT_EQ(shown(CPageWMMDlg::IDC_PS_STATUS), "On:AC_VO");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_DL_STATUS), "On");
    // Power save on applies the categories first, then turns APSD on.
    ASSERT_EQ(fake().sent.size(), 4u);
    std::vector<std::string> kinds;
    for (auto const& c : fake().steps)
        if (c == "wmm" || c == "dls" || c == "apsd" || c == "categories")
            kinds.push_back(c);
    EXPECT_EQ(kinds, (Calls { "categories", "apsd", "categories", "dls" }));
    // sent[0] and sent[2] are category records, sent[1] switches APSD on, and sent[3] switches DLS
    // on while WMM stays on.
    EXPECT_EQ(fake().sent[1].APSDEnable, 1u);
    EXPECT_EQ(fake().sent[2].AC_VO, 1u);
    EXPECT_EQ(fake().sent[2].AC_BE, 0u);
    EXPECT_EQ(fake().sent[3].DLSEnable, 1u);
    EXPECT_EQ(fake().sent[3].WMMEnable, 1u);

    // WMM off clears power save and, without TDLS, direct links; the window hears of it.
    check(CPageWMMDlg::IDC_WMM, false);
    WMM_SETTING const& off = fake().sent.back();
    EXPECT_EQ(off.WMMEnable, 0u);
    EXPECT_EQ(off.APSDEnable, 0u);
    EXPECT_EQ(off.DLSEnable, 0u);
    // Switching WMM off resets the timeout edit to 60 and disables set-up.
    EXPECT_EQ(shown(CPageWMMDlg::IDC_TIMEOUT), "60");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_PS_STATUS), "Off");
    EXPECT_FALSE(enabled(CPageWMMDlg::IDC_SETUP));
    // Exactly one exchange notice is sent per WMM toggle.
    EXPECT_EQ(exchanges(), 1);
}

TEST_F(PageWmmTest, WithTdlsWmmOffKeepsDirectLinks)
{
    fake().tdls = 1;
    fake().stored = { 1, 1, 1, 0, 0, 0, 0, 0 };
    // With TDLS, WMM off clears only power save; with the list option on, the list stays enabled.
    G_VxWlLib.bDLSStatusList = 1;
    open();
    check(CPageWMMDlg::IDC_WMM, false);
    EXPECT_EQ(fake().sent.back().DLSEnable, 1u);
    EXPECT_EQ(fake().sent.back().APSDEnable, 0u);
    // The option keeps the list usable.
    EXPECT_TRUE(enabled(CPageWMMDlg::IDC_LIST));
}

TEST_F(PageWmmTest, TdlsHidesTheDirectLinkArea)
{
    // The list's visibility follows the option. Every other direct-link control stays hidden
    // either way, while the power-save controls stay visible.
    for (int list_option : { 0, 1 }) {
        SCOPED_TRACE(list_option);
        fake().tdls = 1;
        G_VxWlLib.bDLSStatusList = list_option;
        open();
        for (int id : std::initializer_list<int> { CPageWMMDlg::IDC_DLS, CPageWMMDlg::IDC_DLS_LABEL, CPageWMMDlg::IDC_MAC_LABEL, CPageWMMDlg::IDC_MAC1,
                 CPageWMMDlg::IDC_MAC1 + 5, CPageWMMDlg::IDC_TIMEOUT, CPageWMMDlg::IDC_SETUP, CPageWMMDlg::IDC_TEAR_DOWN })
            EXPECT_FALSE(visible(id)) << id;
        EXPECT_EQ(visible(CPageWMMDlg::IDC_LIST), list_option == 1);
        EXPECT_TRUE(visible(CPageWMMDlg::IDC_APSD));
        // Each pass creates a fresh page so the option is read again.
        page.reset();
    }
}

TEST_F(PageWmmTest, ChangesRejoinByEncryptionAndSystem)
{
    struct Case {
        std::uint32_t encryption;
        int os;
        Calls expected;
    };
    Case const cases[] = {
        { 0, 10, { "status 1" } },
        { 0, 9, { "status 1" } },
        // The join takes the platform's codes: any network type 3, WPA2-PSK 7, TKIP 2, AES 4; AES
        // with management frame protection has no code, so the cipher stays 0.
        { 4, 10, { "status 1", "disconnect", "connect Home HomeNet 5G 3 1 7 2" } },
        { 6, 10, { "status 1", "disconnect", "connect Home HomeNet 5G 3 1 7 4" } },
        { 11, 10, { "status 1", "disconnect", "connect Home HomeNet 5G 3 1 7 0" } },
        // Older systems: the CCX word with the active profile's switch (bound to its BSSID: 0).
        { 4, 9, { "status 1", "disassociate", "ssid HomeNet 5G", "ccx 0 33" } },
        { 6, 9, { "status 1", "disassociate", "ssid HomeNet 5G", "ccx 0 33" } },
        { 11, 9, { "status 1", "disassociate", "ssid HomeNet 5G", "ccx 0 33" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.encryption) + " on " + std::to_string(c.os));
        fake().status.EncryptionStatus = c.encryption;
        // 10 and 9 choose between the connect path and the disassociate and CCX path. Encryption 0
        // on either path only reads status.
        fake().win_os = c.os;
        open();
        check(CPageWMMDlg::IDC_DLS, true);
        // Every case expects the "dls" record first; the re-join steps, if any, follow it.
        Calls expected { "dls" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(fake().steps, expected);
        page.reset();
    }
}

// [SECTION] Direct links

TEST_F(PageWmmTest, TheListShowsLinksThatAreUpAndFollowsTheTimer)
{
    fake().stored = { 1, 1, 0, 0, 0, 0, 0, 0 };
    open();
    EXPECT_EQ(rows(), 0);
    // Row 0 is in state 2 and row 1 in state 1. Only state-2 rows become list rows, so one row
    // appears after a 1000 ms tick.
    link(fake().table[0], 0x01, 2, 60);
    link(fake().table[1], 0x02, 1, 30);
    platform::testing::advance(1000);
    EXPECT_EQ(rows(), 1);
    ASSERT_EQ(page->m_rows.size(), 1u);
    // Rows hold the address as six upper-case hexadecimal octets joined by hyphens.
    EXPECT_EQ(page->m_rows[0].strMac, "02-30-00-00-00-01");
    fake().table[1].State = 2;
    platform::testing::advance(1000);
    EXPECT_EQ(rows(), 2);
    // Clearing InUse drops the row at the next tick even though its state is still 2.
    fake().table[0].InUse = 0;
    platform::testing::advance(1000);
    EXPECT_EQ(rows(), 1);
    // Hidden, the page stops refreshing.
    page->ShowWindow(SW_HIDE);
    pump();
    fake().table[1].InUse = 0;
    platform::testing::advance(3000);
    EXPECT_EQ(rows(), 1);
}

TEST_F(PageWmmTest, SetUpRefusalsStoreAndSendNothing)
{
    struct Case {
        std::array<char const*, 6> mac;
        char const* timeout;
        char const* message;
    };
    // An odd first octet is refused as "group". The station's own address, all zeros, all FF, a
    // one-digit octet and a non-hex octet are refused as "bad mac". Timeouts of 20 and 65536 are
    // refused as "bad timeout".
    Case const cases[] = {
        { { "01", "30", "00", "00", "00", "01" }, "60", "group" },
        { { "00", "1A", "2B", "3C", "4D", "5E" }, "60", "bad mac" },
        { { "00", "00", "00", "00", "00", "00" }, "60", "bad mac" },
        { { "FF", "FF", "FF", "FF", "FF", "FF" }, "60", "bad mac" },
        { { "02", "3", "00", "00", "00", "01" }, "60", "bad mac" },
        { { "02", "zz", "00", "00", "00", "01" }, "60", "bad mac" },
        { { "02", "30", "00", "00", "00", "01" }, "20", "bad timeout" },
        { { "02", "30", "00", "00", "00", "01" }, "65536", "bad timeout" },
    };
    fake().stored = { 1, 1, 0, 0, 0, 0, 0, 0 };
    open();
    // One page and form serve every case. Each must raise exactly its own box, and nothing may be
    // written or sent across any case.
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.mac[1]) + " " + c.timeout);
        boxes.clear();
        form(c.mac, c.timeout);
        click(CPageWMMDlg::IDC_SETUP);
        EXPECT_EQ(boxes, std::vector<std::string> { c.message });
    }
    EXPECT_TRUE(fake().dls.empty());
    EXPECT_TRUE(fake().written_macs.empty());
    EXPECT_TRUE(fake().written_timeouts.empty());
}

TEST_F(PageWmmTest, SetUpStoresTheAddressAndTimeoutAndSendsTheEntry)
{
    fake().stored = { 1, 1, 0, 0, 0, 0, 0, 0 };
    open();
    // 0, 21 and 65535 are all accepted, so 0 is allowed although 20 is refused.
    for (char const* timeout : { "0", "21", "65535" }) {
        form({ "02", "30", "00", "00", "00", "01" }, timeout);
        click(CPageWMMDlg::IDC_SETUP);
    }
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(fake().dls.size(), 3u);
    EXPECT_EQ(fake().dls[2].TimeOut, 65535);
    EXPECT_EQ(fake().dls[2].InUse, 1);
    EXPECT_EQ(fake().dls[2].MacAddr[5], 1);
    EXPECT_EQ(fake().written_macs, std::vector<std::string>(3, "023000000001"));
    // Each set-up writes the address text without separators and the timeout, and sends an entry
    // with InUse 1.
    EXPECT_EQ(fake().written_timeouts, (std::vector<int> { 0, 21, 65535 }));

    // An empty timeout: the message, then 60 and the set-up goes on.
    form({ "02", "30", "00", "00", "00", "02" }, "");
    click(CPageWMMDlg::IDC_SETUP);
    EXPECT_EQ(boxes, std::vector<std::string> { "bad timeout" });
    EXPECT_EQ(shown(CPageWMMDlg::IDC_TIMEOUT), "60");
    EXPECT_EQ(fake().dls.back().TimeOut, 60);
    EXPECT_EQ(fake().written_timeouts.back(), 60);
}

TEST_F(PageWmmTest, SelectionDoubleClickAndTearDown)
{
    fake().stored = { 1, 1, 0, 0, 0, 0, 0, 0 };
    // Rows 0 and 2 are in state 2, with row 1 empty between them; the first tick lists two rows.
    link(fake().table[0], 0x01, 2, 60);
    link(fake().table[2], 0x0A, 2, 300);
    open();
    platform::testing::advance(1000);
    ASSERT_EQ(rows(), 2);

    // Before any click the stored selection is row 0 with an empty address: nothing happens.
    click(CPageWMMDlg::IDC_TEAR_DOWN);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(fake().dls.empty());

    // A double-click on row 1 stores its index and address in the globals and fills the form from
    // the row, its timeout included.
    list_notify(NM_DBLCLK, 1);
    EXPECT_EQ(g_nDlsSelectedIndex, 1);
    EXPECT_EQ(g_strDlsSelectedMac, "02-30-00-00-00-0A");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_MAC1 + 5), "0A");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_MAC1), "02");
    EXPECT_EQ(shown(CPageWMMDlg::IDC_TIMEOUT), "300");

    // Tear down sends the selected entry with InUse 0, keeping its address and timeout.
    click(CPageWMMDlg::IDC_TEAR_DOWN);
    ASSERT_EQ(fake().dls.size(), 1u);
    EXPECT_EQ(fake().dls[0].InUse, 0);
    EXPECT_EQ(fake().dls[0].MacAddr[5], 0x0A);
    EXPECT_EQ(fake().dls[0].TimeOut, 300);

    // A click on no row: Tear Down asks for a selection.
    list_notify(NM_CLICK, -1);
    // A click on no row stores -1, which makes Tear Down ask for a selection and send nothing.
    EXPECT_EQ(g_nDlsSelectedIndex, -1);
    click(CPageWMMDlg::IDC_TEAR_DOWN);
    EXPECT_EQ(boxes, std::vector<std::string> { "select" });
    EXPECT_EQ(fake().dls.size(), 1u);
}
