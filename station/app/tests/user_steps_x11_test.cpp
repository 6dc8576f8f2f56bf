// What the station utility keeps and shows when a user works it with real presses and keys
// (XTest on a private X server, through the X11 presenter), the program run in the test's
// process on the shipped default world, the library stand-in and the manual clock: the
// clock moves only when the test moves it, so each wait is a bound of simulated time.
#include "PageRunHarness.h"
#include "StoredRecords.h"
#include "Wlansim.h"

#include "platform/display/x11/tests/HarnessOnX11.h"
#include "platform/display/x11/tests/ModalKeySweep.h"
#include "station/app/HideDlg.h"
#include "station/features/PageAdvanceDlg.h"
#include "station/features/PageWMMDlg.h"
#include "station/features/PageWPSDlg.h"
#include "station/features/PageWPSProfile.h"
#include "station/profiles/PageAuthEncryDlg.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageSSODlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/profiles/SecurityEditorDlg.h"
#include "station/survey/LinkStatusDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"
#include "wlan/profile/ProfileCodes.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/Store.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using station::testing::PageRunTest;

namespace {

// The shipped world's times of a join: association, then the address.
constexpr int kConnectMs = 600;
constexpr int kDhcpMs = 3000;
// A pre-shared key's handshake after the association.
constexpr int kHandshakeMs = 200;

WLAN_STATUS link_status()
{
    WLAN_STATUS status {};
    G_VxWlLib.VXWL_QueryWLANStatus(&status, WLAN_STATUS_REQUEST { { 1, 1, 1, 1, 1 } });
    return status;
}

std::string ssid_of(WLAN_STATUS const& s)
{
    return std::string(reinterpret_cast<char const*>(s.Ssid.Ssid), std::min<std::uint32_t>(s.Ssid.SsidLength, 32));
}

// Linked: associated to `ssid`, with an address.
bool linked_to(std::string const& ssid)
{
    WLAN_STATUS const s = link_status();
    bool const address = s.IpAddress[0] || s.IpAddress[1] || s.IpAddress[2] || s.IpAddress[3];
    return s.Status == VxStatus_Connected && ssid_of(s) == ssid && address;
}

std::string text_of(HWND dialog, int id)
{
    char buffer[256] {};
    ::GetWindowText(::GetDlgItem(dialog, id), buffer, sizeof buffer);
    return buffer;
}

class UserStepsOnX11 : public x11_testing::HarnessOnX11<PageRunTest> {
protected:
    void SetUp() override
    {
        HarnessOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        world(station::testing::shipped_world("default.ini"));
        // Profiles, site survey, advanced, WMM, WPS and radio: every page button shows at once.
        options("0,1,2,4,5,9", { { "HT Setting", "1" } });
    }

    // A press of the pointer in the middle of `control`, as the user clicks it.
    void press(CWnd* control)
    {
        ASSERT_TRUE(visible(control)) << "the control does not show";
        ASSERT_TRUE(enabled(control)) << "the control is disabled";
        CRect r;
        control->GetWindowRect(&r);
        ASSERT_TRUE(desktop->click_at((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        settle_input();
    }

    void press(CWnd& dialog, int id) { press(dialog.GetDlgItem(id)); }

    // The window's close (what a window manager's close button asks, with no manager on the
    // test's server) hides it; a double click on the tray icon shows it again.
    void hide_and_show(CHideDlg& hidden, CVxUI2008Dlg& window)
    {
        ::PostMessage(window.m_hWnd, WM_CLOSE, 0, 0);
        settle_input();
        ASSERT_FALSE(window.IsWindowVisible()) << "the window did not hide";
        platform::system::TrayModel::the().click(hidden.m_hWnd, TRAY_ICON_ID, WM_LBUTTONDBLCLK);
        settle_input();
        ASSERT_TRUE(window.IsWindowVisible()) << "the window did not show again";
        focus_on(window.m_hWnd);
    }

    // A click on row `row` of `list`, which shows it.
    void click_row(CListCtrl& list, int row)
    {
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
        list.ClientToScreen(&r);
        ASSERT_TRUE(desktop->click_at(r.left + 8, (r.top + r.bottom) / 2));
        settle_input();
        ASSERT_EQ(list.GetItemState(row, LVIS_SELECTED), UINT(LVIS_SELECTED)) << "row " << row;
    }

    // A click on the first row of `list`, then Down until row `row` is selected.
    void select_row(CListCtrl& list, int row)
    {
        CRect first;
        ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
        list.ClientToScreen(&first);
        ASSERT_TRUE(desktop->click_at(first.left + 8, (first.top + first.bottom) / 2));
        settle_input();
        for (int i = 0; i < row; ++i)
            keys({ "Down" });
        ASSERT_EQ(list.GetItemState(row, LVIS_SELECTED), UINT(LVIS_SELECTED)) << "row " << row;
    }

    // A click in edit `id` of `dialog`, its text selected and `text` typed over it.
    void type_into(CWnd& dialog, int id, std::string const& text)
    {
        press(dialog, id);
        keys({ "ctrl+a" });
        ASSERT_TRUE(desktop->type_text(text));
        settle_input();
    }

    // Profiles stored before the program starts, each as wlansim's profile-add words.
    void store_profiles(std::vector<std::pair<std::string, std::vector<std::string>>> const& profiles)
    {
        wlan::sim::Store store(folder() + "/store");
        for (auto const& [name, settings] : profiles)
            ASSERT_EQ(wlan::sim::add_profile(store, name, settings), "") << name;
    }

    // The row of the profile page's list named `name`; -1 when none is.
    static int profile_row(CPageProfileDlg& page, std::string const& name)
    {
        for (int i = 0; i < page.RowCount(); ++i)
            if (page.Row(i).strName == name.c_str())
                return i;
        return -1;
    }

    // The signal bars that show without a link, by antenna (beside the tests that read them).
    std::map<int, std::string> signal_bars_without_a_link(bool link_first);

    // The page of `kind` shown by its page button.
    void show_page(CVxUI2008Dlg& window, int kind, CWnd* page)
    {
        press(window.kind_button(kind));
        ASSERT_TRUE(visible(page)) << "page " << kind << " did not show";
    }

    // The site survey's row of `ssid` selected once a scan lists it, then Connect: the
    // security editor of a secured network shows.
    void connect_from_survey(CVxUI2008Dlg& window, std::string const& ssid)
    {
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_SITESURVEY, &survey));
        int row = -1;
        ASSERT_TRUE(run_until([&] {
            for (int i = 0; i < survey.RowCount(); ++i)
                if (survey.Row(i).strSsid == ssid.c_str())
                    row = i;
            return row >= 0 && enabled(survey.GetDlgItem(CPageSiteSurveyDlg::IDC_CONNECT));
        }, 12000));
        ASSERT_NO_FATAL_FAILURE(select_row(survey.List(), row));
        ASSERT_NO_FATAL_FAILURE(press(survey, CPageSiteSurveyDlg::IDC_CONNECT));
        ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_SECURITY_EDITOR);
    }

    // How many pixels of `r` (screen coordinates) the server shows in a colour (0xRRGGBB) that
    // `counts`.
    int pixels_where(CRect const& r, std::function<bool(long)> const& counts)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (long pixel : desktop->screen_row(r.left, y, r.Width()))
                count += counts(pixel);
        return count;
    }
    int pixels_of(CRect const& r, long rgb)
    {
        return pixels_where(r, [rgb](long pixel) { return pixel == rgb; });
    }

    // Input settled until `shown` holds of what the server shows, within a bound of rounds
    // (the program repaints and the presenter puts the surface on the server in between).
    bool screen_shows(std::function<bool()> const& shown)
    {
        for (int round = 0; round < 20; ++round) {
            if (shown())
                return true;
            settle_input();
        }
        return shown();
    }
};

}

// The WPS page gets the credential of a pressed shared-WEP access point and the station joins
// it. The buttons then follow the new, selected credential row; its detail shows the key as
// the access point has it. An advanced Apply that switches the radio (802.11n bandwidth 20)
// drops the link and joins again with the link's own credential, within one join's time
// (an open record would be refused by the shared-key access point). The stored bandwidth
// stays 20 when the window is hidden and shown again and applied once more.
TEST_F(UserStepsOnX11, APushButtonLinkKeepsItsCredentialThroughAnAdvancedApply)
{
    with_window([&](CHideDlg& hidden, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        // Only the warehouse's button is pressed: the printer room's is let go.
        station::testing::wlansim("ap-set wep-shared wps=1 wps_pbc=1");
        station::testing::wlansim("ap-set wps-button wps_pbc=0");
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        CPageWPSDlg& wps = *window.m_pPageWPSDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_WPS, &wps));
        ASSERT_TRUE(run_until([&] { return enabled(wps.GetDlgItem(CPageWPSDlg::IDC_PBC)); }, 10000));
        ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_PBC));
        ASSERT_TRUE(run_until([&] { return text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS) == "PBC - Get WPS profile successfully."; },
            30000))
            << text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS);

        // The new credential's row is selected, and the buttons follow it.
        ASSERT_EQ(wps.m_listProfile.GetItemCount(), 1);
        EXPECT_EQ(wps.m_listProfile.GetItemState(0, LVIS_SELECTED), UINT(LVIS_SELECTED));
        for (int id : { CPageWPSDlg::IDC_DETAIL, CPageWPSDlg::IDC_CONNECT, CPageWPSDlg::IDC_DELETE, CPageWPSDlg::IDC_ROTATE,
                 CPageWPSDlg::IDC_PBC })
            EXPECT_TRUE(enabled(wps.GetDlgItem(id))) << "button " << id << " after the run";
        ASSERT_TRUE(run_until([] { return linked_to("Warehouse"); }, kConnectMs + kDhcpMs + 4000));

        // The detail: the access point's 26 hexadecimal digits, key 1, no ASCII form.
        ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_DETAIL));
        ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_WPS_PROFILE);
        HWND const detail = window.m_pPageWPSProfile->m_hWnd;
        EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_SSID), "Warehouse");
        EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY_LENGTH_TEXT), "26");
        EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY_INDEX_TEXT), "Key#1");
        EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY), "0123456789abcdef0123456789");
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(detail, CPageWPSProfile::IDC_ASCII)));
        ASSERT_NO_FATAL_FAILURE(press(*window.m_pPageWPSProfile, CPageWPSProfile::IDC_CANCEL));

        // Bandwidth 20, Apply: the link goes and comes back with the same credential.
        CPageAdvanceDlg& advance = *window.m_pPageAdvanceDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_ADVANCE, &advance));
        ASSERT_NO_FATAL_FAILURE(press(advance, CPageAdvanceDlg::IDC_BW_20));
        ASSERT_NO_FATAL_FAILURE(press(advance, CPageAdvanceDlg::IDC_APPLY));
        EXPECT_FALSE(linked_to("Warehouse")) << "the link was not dropped";
        EXPECT_TRUE(run_until([] { return linked_to("Warehouse"); }, kConnectMs + kDhcpMs + 500))
            << "not linked again within one join's time";
        WLAN_STATUS const again = link_status();
        EXPECT_EQ(again.AuthMode, std::uint32_t(AUTH_SHARED));
        EXPECT_EQ(again.EncryptionStatus, std::uint32_t(ENC_WEP));

        // Hidden and shown again: 20 still; another Apply keeps it.
        ASSERT_NO_FATAL_FAILURE(hide_and_show(hidden, window));
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_ADVANCE, &advance));
        EXPECT_EQ(advance.IsDlgButtonChecked(CPageAdvanceDlg::IDC_BW_20), 1u) << "20 after showing again";
        ASSERT_NO_FATAL_FAILURE(press(advance, CPageAdvanceDlg::IDC_APPLY));
        ASSERT_NO_FATAL_FAILURE(hide_and_show(hidden, window));
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_ADVANCE, &advance));
        EXPECT_EQ(advance.IsDlgButtonChecked(CPageAdvanceDlg::IDC_BW_20), 1u) << "20 after a second Apply";
    });
}

namespace {

std::string language_text(std::string const& key)
{
    std::ifstream in(STATION_RESOURCES_DIR "/Languages/Lang0409.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

}

// The WPS profile dialog shows each credential a push-button run brings as the access point
// keeps it: the printer room's access point set up one way after another, its button pressed,
// the run's credential detailed. Key length, key index, the key material (a WEP key of 5 or 13
// characters as two lower-case hexadecimal digits per character, a key of digits as it was
// set) and the ASCII Format box, which only a WEP key of 5 or 13 characters offers; an open
// credential after a WEP one shows no key and no index.
TEST_F(UserStepsOnX11, TheWpsProfileDialogShowsEachPushButtonCredentialsKey)
{
    struct Case {
        char const* name;
        char const* setting; // wlansim ap-set words for the printer room's access point
        char const* length;
        char const* index;
        char const* material;
        bool ascii_box;
    };
    Case const cases[] = {
        { "open", "security=open cipher=none", "0", "", "", false },
        { "WPA2-PSK", "security=wpa2-psk cipher=aes 'key=correct horse'", "13", "Key#1", "correct horse", false },
        { "WEP of 5 characters", "security=wep cipher=wep wep_auth=open key=abcde", "10", "Key#1", "6162636465", true },
        { "WEP of 13 characters", "security=wep cipher=wep wep_auth=open key=abcdefghijklm", "26", "Key#1",
            "6162636465666768696a6b6c6d", true },
        { "WEP of 10 digits", "security=wep cipher=wep wep_auth=open key=0123456789", "10", "Key#1", "0123456789", false },
        { "WEP of 26 digits", "security=wep cipher=wep wep_auth=open key=00112233445566778899AABBCC", "26", "Key#1",
            "00112233445566778899AABBCC", false },
        { "shared WEP of 26 digits", "security=wep cipher=wep wep_auth=shared key=00112233445566778899AABBCC", "26", "Key#1",
            "00112233445566778899AABBCC", false },
        { "open after WEP", "security=open cipher=none", "0", "", "", false },
    };
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        CPageWPSDlg& wps = *window.m_pPageWPSDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_WPS, &wps));
        std::string const success = "PBC - Get WPS profile successfully.";
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            station::testing::wlansim(std::string("ap-set wps-button ") + c.setting);
            station::testing::wlansim("wps-press wps-button");
            ASSERT_TRUE(run_until([&] { return enabled(wps.GetDlgItem(CPageWPSDlg::IDC_PBC)); }, 10000));
            ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_PBC));
            ASSERT_NE(text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS), success) << "the run did not start";
            ASSERT_TRUE(run_until([&] { return text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS) == success; }, 30000))
                << text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS);
            ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_DETAIL));
            ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_WPS_PROFILE);
            HWND const detail = window.m_pPageWPSProfile->m_hWnd;
            EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_SSID), "Printer Room");
            EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY_LENGTH_TEXT), c.length);
            EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY_INDEX_TEXT), c.index);
            EXPECT_EQ(text_of(detail, CPageWPSProfile::IDC_KEY), c.material);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(detail, CPageWPSProfile::IDC_ASCII)) != FALSE, c.ascii_box);
            ASSERT_NO_FATAL_FAILURE(press(*window.m_pPageWPSProfile, CPageWPSProfile::IDC_CANCEL));
        }
    });
}

namespace {

char const* const kNoReadingKeys[] = { "IDS_LINK_STRENGTH_EMPTY_DBM", "IDS_LINK_STRENGTH2_EMPTY_DBM",
    "IDS_LINK_STRENGTH3_EMPTY_DBM" };

}

// Show dBm ticked on the site survey; with `link_first` the stored profile's link comes up
// before and is then lost (the access point goes). Answers the link page's signal bars that
// show, by antenna, once the page has refreshed without a link.
std::map<int, std::string> UserStepsOnX11::signal_bars_without_a_link(bool link_first)
{
    std::map<int, std::string> bars;
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_LINK_STATUS);
        if (link_first) {
            ASSERT_TRUE(run_until([] { return linked_to("Corner Cafe"); }, 4000 + kConnectMs + kDhcpMs + 2000));
        }
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_SITESURVEY, &survey));
        // The box is offered once the first scan is listed.
        ASSERT_TRUE(run_until([&] { return enabled(survey.GetDlgItem(CPageSiteSurveyDlg::IDC_SHOW_DBM)); }, 12000));
        ASSERT_NO_FATAL_FAILURE(press(survey, CPageSiteSurveyDlg::IDC_SHOW_DBM));
        ASSERT_EQ(survey.IsDlgButtonChecked(CPageSiteSurveyDlg::IDC_SHOW_DBM), 1u);
        if (link_first)
            station::testing::wlansim("ap-remove open-cafe");
        ASSERT_TRUE(run_until([] { return link_status().Status != VxStatus_Connected; }, 10000));
        ASSERT_NE(link_status().LinkState, std::uint32_t(LINK_SW_RADIO_OFF));
        run_for(4000);
        auto const shown = station::testing::snapshot(station::testing::snapshot_folder("user_steps_snapshots", "show-dbm"));
        for (int antenna = 0; antenna < 3; ++antenna)
            if (auto const text = shown.texts.find(CLinkStatusDlg::IDC_SIGNAL0 + antenna); text != shown.texts.end())
                bars[antenna] = text->second;
    });
    return bars;
}

// Never connected, the radio on: with Show dBm the one bar that shows (no antenna reports
// itself present without a link) says it has no reading in dBm, not a reading of 0 dBm.
TEST_F(UserStepsOnX11, ShowDbmWithoutALinkShowsNoReading)
{
    auto const bars = signal_bars_without_a_link(false);
    EXPECT_EQ(bars, (std::map<int, std::string> { { 0, language_text(kNoReadingKeys[0]) } }));
    ASSERT_EQ(bars.count(0), 1u);
    EXPECT_NE(bars.at(0).find("-- dBm"), std::string::npos) << bars.at(0);
}

// The link of an adapter with three antennas is lost, the radio on: each of the three bars says
// it has no reading in dBm, as with the radio off.
TEST_F(UserStepsOnX11, ShowDbmAfterTheLinkIsLostShowsNoReadingOnEveryBar)
{
    world(std::regex_replace(station::testing::shipped_world("default.ini"), std::regex("\nchains = 2\n"), "\nchains = 3\n"));
    store_profiles({ { "Cafe", { "ssid=Corner Cafe" } } });
    {
        wlan::sim::Store store(folder() + "/store");
        ASSERT_EQ(wlan::sim::activate_profile(store, "Cafe"), "");
    }
    auto const bars = signal_bars_without_a_link(true);
    std::map<int, std::string> expected;
    for (int antenna = 0; antenna < 3; ++antenna)
        expected[antenna] = language_text(kNoReadingKeys[antenna]);
    EXPECT_EQ(bars, expected);
    for (auto const& [antenna, text] : bars)
        EXPECT_NE(text.find("-- dBm"), std::string::npos) << antenna << ": " << text;
}

// A WPA2 network joined from the site survey with the key typed in the security editor (a
// nameless record): a WMM power-save change drops the link and joins again with that key,
// within one join's time, never with an open record.
TEST_F(UserStepsOnX11, ASurveyLinkKeepsItsKeyThroughAWmmChange)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        ASSERT_NO_FATAL_FAILURE(connect_from_survey(window, "HomeNet 5G"));
        CSecurityEditorDlg& editor = *window.m_pSecurityEditorDlg;
        ASSERT_NO_FATAL_FAILURE(type_into(*editor.m_pPageAuthEncryDlg, CPageAuthEncryDlg::IDC_PSK, "correct horse battery"));
        ASSERT_NO_FATAL_FAILURE(press(editor, CSecurityEditorDlg::IDC_OK));
        ASSERT_TRUE(run_until([] { return linked_to("HomeNet 5G"); }, kConnectMs + kDhcpMs + 4000));

        // WMM power save switched on.
        CPageWMMDlg& wmm = *window.m_pPageWMMDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_WMM, &wmm));
        ASSERT_NO_FATAL_FAILURE(press(wmm, CPageWMMDlg::IDC_APSD));
        EXPECT_FALSE(linked_to("HomeNet 5G")) << "the link was not dropped";
        EXPECT_TRUE(run_until([] { return linked_to("HomeNet 5G"); }, kConnectMs + kHandshakeMs + kDhcpMs + 500))
            << "not linked again within one join's time";
        WLAN_STATUS const again = link_status();
        EXPECT_EQ(again.AuthMode, std::uint32_t(AUTH_WPA2_PSK));
        EXPECT_EQ(again.EncryptionStatus, std::uint32_t(ENC_AES));
    });
}

// The show-password box, which the option file offers, under the pointer in the security
// editor: where the pointer rests beside it the box is empty; the pointer moved onto it shows
// the box's hover image, a tick in dark blue; moved away again, the tick goes. The box has no
// caption of its own (its words are the label beside it), so the blue that the box gives a
// hovered caption paints nothing: the label keeps its black text, in no pure blue.
TEST_F(UserStepsOnX11, TheShowPasswordBoxTicksUnderThePointer)
{
    constexpr long kTick = 0x0046A0;
    constexpr long kBlue = 0x0000FF;
    options("0,1,2,4,5,9", { { "HT Setting", "1" }, { "ShowPassword", "1" } });
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        ASSERT_NO_FATAL_FAILURE(connect_from_survey(window, "HomeNet 5G"));
        CPageAuthEncryDlg& auth = *window.m_pSecurityEditorDlg->m_pPageAuthEncryDlg;
        CWnd* const box = auth.GetDlgItem(CPageAuthEncryDlg::IDC_SHOW_PASSWORD);
        CWnd* const label = auth.GetDlgItem(CPageAuthEncryDlg::IDC_SHOW_PASSWORD_LABEL);
        ASSERT_TRUE(visible(box) && visible(label)) << "the show-password box is not offered";
        CRect on_box, on_label;
        box->GetWindowRect(&on_box);
        label->GetWindowRect(&on_label);
        CRect both;
        both.UnionRect(&on_box, &on_label);
        auto const rest_beside = [&] {
            ASSERT_TRUE(desktop->move_pointer(on_label.right - 2, on_label.CenterPoint().y, 3));
            settle_input();
        };

        ASSERT_NO_FATAL_FAILURE(rest_beside());
        EXPECT_TRUE(screen_shows([&] { return pixels_of(on_box, kTick) == 0; })) << "a tick before the pointer came";
        EXPECT_GT(pixels_of(on_box, 0x404040), 0) << "the empty box does not show";

        ASSERT_TRUE(desktop->move_pointer(on_box.CenterPoint().x, on_box.CenterPoint().y, 3));
        settle_input();
        EXPECT_TRUE(screen_shows([&] { return pixels_of(on_box, kTick) >= 10; }))
            << pixels_of(on_box, kTick) << " tick pixels under the pointer";
        // Grey to black: the label's text, smoothed at its edges.
        auto const grey = [](long pixel) {
            long const r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            return r < 0x80 && r == g && g == b;
        };
        EXPECT_GT(pixels_where(on_label, grey), 10) << "the label's text is not black";
        EXPECT_EQ(pixels_of(both, kBlue), 0);
        EXPECT_EQ(auth.IsDlgButtonChecked(CPageAuthEncryDlg::IDC_SHOW_PASSWORD), 0u) << "the hover ticked the box";

        ASSERT_NO_FATAL_FAILURE(rest_beside());
        EXPECT_TRUE(screen_shows([&] { return pixels_of(on_box, kTick) == 0; })) << "the tick stayed after the pointer left";
    });
}

// Single sign-on lists the profiles stored now: one deleted on the profile page is gone the
// next time its page shows, and Apply hands the library the one left.
TEST_F(UserStepsOnX11, ADeletedProfileLeavesTheSingleSignOnList)
{
    store_profiles({ { "Voice LEAP", { "ssid=Voice", "auth=wpa2", "cipher=aes", "eap=leap", "identity=eve", "password=secret" } },
        { "Lab LEAP", { "ssid=Lab", "auth=wpa2", "cipher=aes", "eap=leap", "identity=bob", "password=hidden" } } });
    options("0,6,9");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        CPageSSODlg& sso = *window.m_pPageSSODlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_SSO, &sso));
        ASSERT_EQ(sso.m_comboProfiles.SendMessage(CB_GETCOUNT), 2);

        CPageProfileDlg& profiles = *window.m_pPageProfileDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_PROFILE, &profiles));
        int const lab = profile_row(profiles, "Lab LEAP");
        ASSERT_GE(lab, 0);
        ASSERT_NO_FATAL_FAILURE(click_row(profiles.m_listProfile, lab));
        ASSERT_NO_FATAL_FAILURE(press(profiles, CPageProfileDlg::IDC_DELETE));
        ASSERT_EQ(profile_row(profiles, "Lab LEAP"), -1) << "not deleted";

        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_SSO, &sso));
        ASSERT_EQ(sso.m_comboProfiles.SendMessage(CB_GETCOUNT), 1) << "the deleted profile is still offered";
        char left[128] {};
        sso.m_comboProfiles.SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(left));
        EXPECT_STREQ(left, "Voice LEAP");
        ASSERT_NO_FATAL_FAILURE(press(sso, CPageSSODlg::IDC_ENABLE));
        ASSERT_NO_FATAL_FAILURE(press(sso, CPageSSODlg::IDC_APPLY));
        std::string const list = station::testing::wlansim("list");
        EXPECT_NE(list.find("profile 'Voice LEAP'"), std::string::npos) << list;
    });
}

// The profile page's detail panel shows the row the list selects after an edit is saved: a
// second profile edited and kept, the panel's name, SSID and security are those of the
// selected row's profile, not of the one shown before.
TEST_F(UserStepsOnX11, TheDetailFollowsTheSelectedRowAfterAnEdit)
{
    store_profiles({ { "Home", { "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=correct horse battery" } },
        { "Cafe", { "ssid=Corner Cafe" } } });
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        CPageProfileDlg& page = *window.m_pPageProfileDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_PROFILE, &page));
        struct Seen {
            char const* ssid;
            char const* auth;
        };
        auto const expected = [](std::string const& name) {
            return name == "Home" ? Seen { "HomeNet 5G", "WPA2-PSK" } : Seen { "Corner Cafe", "Open" };
        };
        for (char const* edited : { "Cafe", "Home" }) {
            SCOPED_TRACE(edited);
            int const row = profile_row(page, edited);
            ASSERT_GE(row, 0);
            ASSERT_NO_FATAL_FAILURE(click_row(page.m_listProfile, row));
            EXPECT_EQ(text_of(page.m_hWnd, CPageProfileDlg::kDetailIds[0]), edited);
            ASSERT_NO_FATAL_FAILURE(press(page, CPageProfileDlg::IDC_EDIT));
            ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_PROFILE_EDITOR);
            ASSERT_NO_FATAL_FAILURE(press(*window.m_pProfileEditorDlg, CProfileEditorDlg::IDC_OK));
            run_for(500);
            int const selected = page.m_listProfile.GetNextItem(-1, LVNI_SELECTED);
            ASSERT_GE(selected, 0) << "no row selected after the save";
            std::string const name = page.Row(selected).strName.GetString();
            EXPECT_EQ(text_of(page.m_hWnd, CPageProfileDlg::kDetailIds[0]), name);
            EXPECT_EQ(text_of(page.m_hWnd, CPageProfileDlg::kDetailIds[1]), expected(name).ssid);
            EXPECT_EQ(text_of(page.m_hWnd, CPageProfileDlg::kDetailIds[3]), expected(name).auth);
        }
    });
}

namespace {

using namespace stored_records;

struct NewProfileCase;

class NewProfileOnX11 : public UserStepsOnX11 {
protected:
    // A new profile made by `c.create` after an Edit of `c.earlier`, stored alone at the start.
    void check(NewProfileCase const& c);

    using Editor = CProfileEditorDlg;
    using Sys = CPageSystemConfigDlg;

    // The store holds `earlier` alone when the program starts.
    void store_only(WLANPROFILE const& earlier)
    {
        wlan::sim::Store store(folder() + "/store");
        ASSERT_TRUE(store.save_profiles({ earlier }));
    }
    // The profile `name` selected, Edit, then OK when `save`, else Cancel.
    void edit(CVxUI2008Dlg& window, char const* name, bool save)
    {
        CPageProfileDlg& page = *window.m_pPageProfileDlg;
        int const row = profile_row(page, name);
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(click_row(page.m_listProfile, row));
        ASSERT_NO_FATAL_FAILURE(press(page, CPageProfileDlg::IDC_EDIT));
        Editor& editor = *window.m_pProfileEditorDlg;
        ASSERT_NO_FATAL_FAILURE(press(editor, save ? Editor::IDC_OK : Editor::IDC_CANCEL));
        ASSERT_FALSE(editor.IsWindowVisible()) << "the editor did not close";
    }
    // The editor's name typed, OK.
    void name_and_ok(CVxUI2008Dlg& window, bool type_network)
    {
        Editor& editor = *window.m_pProfileEditorDlg;
        ASSERT_TRUE(editor.IsWindowVisible());
        ASSERT_NO_FATAL_FAILURE(type_into(*editor.m_pPageSystemConfigDlg, Sys::IDC_NAME, "Fresh"));
        if (type_network) {
            ASSERT_NO_FATAL_FAILURE(type_into(*editor.m_pPageSystemConfigDlg, Sys::IDC_SSID, "Corner Cafe"));
        }
        ASSERT_NO_FATAL_FAILURE(press(editor, Editor::IDC_OK));
    }

public:
    // The ways to a new profile, which the table names.
    void add(CVxUI2008Dlg& window)
    {
        ASSERT_NO_FATAL_FAILURE(press(*window.m_pPageProfileDlg, CPageProfileDlg::IDC_ADD));
        name_and_ok(window, true);
    }
    void survey_add(CVxUI2008Dlg& window)
    {
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_SITESURVEY, &survey));
        int row = -1;
        ASSERT_TRUE(run_until([&] {
            for (int i = 0; i < survey.RowCount(); ++i)
                if (survey.Row(i).strSsid == "Corner Cafe")
                    row = i;
            return row >= 0;
        }, 12000));
        ASSERT_NO_FATAL_FAILURE(select_row(survey.List(), row));
        ASSERT_NO_FATAL_FAILURE(press(survey, CPageSiteSurveyDlg::IDC_ADD_TO_PROFILE));
        name_and_ok(window, false);
    }
    // A push-button run's credential, taken in as a profile by the WPS page's Import.
    void wps_import(CVxUI2008Dlg& window)
    {
        CPageWPSDlg& wps = *window.m_pPageWPSDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_WPS, &wps));
        ASSERT_TRUE(run_until([&] { return enabled(wps.GetDlgItem(CPageWPSDlg::IDC_PBC)); }, 10000));
        ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_PBC));
        ASSERT_TRUE(run_until([&] { return text_of(wps.m_hWnd, CPageWPSDlg::IDC_STATUS) == "PBC - Get WPS profile successfully."; },
            30000));
        ASSERT_TRUE(run_until([&] { return enabled(wps.GetDlgItem(CPageWPSDlg::IDC_IMPORT)); }, 4000));
        ASSERT_NO_FATAL_FAILURE(press(wps, CPageWPSDlg::IDC_IMPORT));
    }
};

}

// Each way to a new profile, after another profile filled the editor: the new record has none
// of that profile's identity, password, domain, certificate paths or single sign-on bits, and
// the earlier record is unchanged byte for byte.
namespace {

struct NewProfileCase {
    WLANPROFILE (*earlier)();
    bool save; // the earlier profile's Edit ends with OK, else with Cancel
    void (NewProfileOnX11::*create)(CVxUI2008Dlg&);
};

}

void NewProfileOnX11::check(NewProfileCase const& c)
{
    WLANPROFILE const earlier = c.earlier();
    std::string const earlier_name = wlan::profile::name_of(earlier);
    ASSERT_NO_FATAL_FAILURE(store_only(earlier));
    options("0,1,5,9");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        ASSERT_NO_FATAL_FAILURE(press(window, CVxUI2008Dlg::IDC_EXPAND));
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_PROFILE, window.m_pPageProfileDlg));
        ASSERT_NO_FATAL_FAILURE(edit(window, earlier_name.c_str(), c.save));
        std::optional<WLANPROFILE> const before = find_stored(earlier_name);
        ASSERT_TRUE(before.has_value());

        ASSERT_NO_FATAL_FAILURE((this->*c.create)(window));
        std::vector<WLANPROFILE> const now = stored();
        ASSERT_EQ(now.size(), 2u) << station::testing::wlansim("profiles");
        WLANPROFILE const& fresh = wlan::profile::name_of(now[0]) == earlier_name ? now[1] : now[0];
        EXPECT_EQ(wlan::profile::read_text(fresh.chID), "");
        EXPECT_EQ(wlan::profile::read_text(fresh.chPassword), "");
        EXPECT_EQ(wlan::profile::read_text(fresh.chDomainName), "");
        EXPECT_EQ(wlan::profile::read_text(fresh.chUserCertPath), "");
        EXPECT_EQ(wlan::profile::read_text(fresh.chASCertPath), "");
        EXPECT_EQ(fresh.ssoInfo, 0u);
        std::optional<WLANPROFILE> const after = find_stored(earlier_name);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(std::memcmp(&*before, &*after, sizeof(WLANPROFILE)), 0) << "the earlier record changed";
    });
}

TEST_F(NewProfileOnX11, AddAfterAnEditCarriesNothingOfTheEditedProfile)
{
    check({ office_peap, false, &NewProfileOnX11::add });
}

TEST_F(NewProfileOnX11, SurveyAddAfterAnEditCarriesNothingOfTheEditedProfile)
{
    check({ office_peap, false, &NewProfileOnX11::survey_add });
}

TEST_F(NewProfileOnX11, WpsImportAfterAPeapSaveCarriesNothingOfTheSavedProfile)
{
    check({ office_peap, true, &NewProfileOnX11::wps_import });
}

TEST_F(NewProfileOnX11, AddAfterAWapiCertificateEditCarriesNothingOfTheEditedProfile)
{
    check({ wapi_ca, false, &NewProfileOnX11::add });
}

// The advanced page's wireless mode list from the keyboard: while it is dropped, Return takes
// the highlighted row as one selection change and Escape keeps the earlier choice; neither
// hides the window nor leaves the page. F4 and Alt+Down open the list, F4 and Alt+Up close it.
TEST_F(UserStepsOnX11, TheWirelessModeListKeepsReturnAndEscapeWhileDropped)
{
    std::vector<int> const cancelled { CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP };
    std::vector<int> const taken { CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP };
    struct Row {
        char const* what;
        std::vector<std::string> keys;
        std::string choice;
        std::vector<int> notifications;
    };
    std::vector<Row> const rows {
        { "F4, Up, Escape", { "F4", "Up", "Escape" }, "2.4 GHz and 5 GHz", cancelled },
        { "Alt+Down, Alt+Up", { "Alt+Down", "Alt+Up" }, "2.4 GHz and 5 GHz", cancelled },
        { "F4, F4", { "F4", "F4" }, "2.4 GHz and 5 GHz", cancelled },
        { "F4, Up, Return", { "F4", "Up", "Return" }, "5 GHz", taken },
        { "Alt+Down, Down, Escape", { "Alt+Down", "Down", "Escape" }, "5 GHz", cancelled },
    };
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        focus_on(window.m_hWnd);
        CPageAdvanceDlg& advance = *window.m_pPageAdvanceDlg;
        ASSERT_NO_FATAL_FAILURE(show_page(window, BTN_ADVANCE, &advance));
        HWND const mode = ::GetDlgItem(advance.m_hWnd, CPageAdvanceDlg::IDC_MODE);
        // The default world's adapter starts on both bands, the last row.
        ASSERT_EQ(modal_key_sweep::shown(mode).text, "2.4 GHz and 5 GHz");
        ::SetFocus(mode);
        settle_input();
        for (Row const& row : rows) {
            SCOPED_TRACE(row.what);
            modal_key_sweep::CommandLog log(advance.m_hWnd);
            keys(row.keys);
            EXPECT_FALSE(modal_key_sweep::dropped(mode)) << "the list is still dropped";
            modal_key_sweep::ShownCombo const seen = modal_key_sweep::shown(mode);
            EXPECT_EQ(seen.text, row.choice);
            EXPECT_TRUE(seen.focused) << "the focus left the list";
            EXPECT_EQ(log.notifications(CPageAdvanceDlg::IDC_MODE), row.notifications);
            EXPECT_EQ(log.commands(), std::vector<int> {}) << "a button of the page was clicked";
            EXPECT_TRUE(window.IsWindowVisible()) << "the window hid";
            EXPECT_TRUE(visible(&advance)) << "the page left";
        }
    });
}
