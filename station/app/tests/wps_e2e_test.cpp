// The WPS page in the running program on the shipped default world: the push button brings the
// pressed access point's credential and the station joins it, a second pressed button makes
// the run report the overlap, a PIN run with the page's PIN set at the access point succeeds,
// and the adapter's own button starts a run without a click. PNG snapshots of the page during
// and after a run and of the profile dialog in the registrar role are written beside the test
// for a person.
#include "PageRunHarness.h"

#include "station/core/WpsGlobals.h"
#include "station/features/PageWPSDlg.h"
#include "station/features/PageWPSProfile.h"

#include <cstdio>

using namespace station::testing;

namespace {

namespace fs = std::filesystem;

// Each test that keeps snapshots gets its own folder under the wps_snapshots group, named after
// the run: push_button or registrar.
fs::path wps_folder(std::string const& name) { return snapshot_folder("wps_snapshots", name); }

// Every test runs against the shipped default world, loaded in SetUp. The static helpers only read
// the page and the adapter, so a test can call them at any point of its simulated run.
class WpsEndToEnd : public PageRunTest {
protected:
    void SetUp() override
    {
        PageRunTest::SetUp();
        // Loaded after the base SetUp, so each test starts on the same access points the tests
        // name: Printer Room, Family and Corner Cafe.
        world(shipped_world("default.ini"));
    }
    // Opens the WPS page and waits for its list to show `ssid`.
    static CPageWPSDlg& open_page(CVxUI2008Dlg& window, std::string const& ssid)
    {
        click(window.kind_button(BTN_WPS));
        // The page pointer is read only after the click, because the click is what brings the page
        // up.
        CPageWPSDlg& page = *window.m_pPageWPSDlg;
        // Rescans at most four times, at 0, 5000, 10000 and 15000 ms, and runs 5000 ms after each,
        // stopping as soon as the SSID is listed. If it never shows, the page is returned after
        // 20000 ms anyway, and callers check with row_of. If it is already listed, nothing is
        // rescanned.
        for (int waited = 0; waited < 20000 && row_of(page, ssid) < 0; waited += 5000) {
            click(page.GetDlgItem(CPageWPSDlg::IDC_RESCAN));
            run_for(5000);
        }
        return page;
    }
    // Exact, case-sensitive match on the list's SSID; it gives the first matching row, or -1 when
    // none matches.
    static int row_of(CPageWPSDlg& page, std::string const& ssid)
    {
        for (std::size_t row = 0; row < page.ApRows().size(); ++row)
            if (page.ApRows()[row].strSSID == ssid)
                return int(row);
        return -1;
    }
    static std::string status_of(CPageWPSDlg& page)
    {
        CString text;
        page.GetDlgItemText(CPageWPSDlg::IDC_STATUS, text);
        return text.GetString();
    }
    static WLAN_STATUS link()
    {
        WLAN_STATUS status {};
        // A default request, with no switch set, is enough to read the link state and its SSID.
        G_VxWlLib.VXWL_QueryWLANStatus(&status, WLAN_STATUS_REQUEST {});
        return status;
    }
    static std::string ssid_of(WLAN_STATUS const& status)
    {
        // The length is clamped to 32, so an SsidLength above 32 still gives at most 32
        // characters.
        return std::string(reinterpret_cast<char const*>(status.Ssid.Ssid), std::min<std::uint32_t>(status.Ssid.SsidLength, 32));
    }
};

}

TEST_F(WpsEndToEnd, PushButtonJoinsThePrinterRoom)
{
    fs::path const folder = wps_folder("push_button");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ToggleExpand();
        CPageWPSDlg& page = open_page(window, "Printer Room");
        ASSERT_GE(row_of(page, "Printer Room"), 0);
        // The default world's Corner Cafe has no WPS, so the page leaves it out of its list.
        EXPECT_LT(row_of(page, "Corner Cafe"), 0) << "no access point without WPS";
        click(page.GetDlgItem(CPageWPSDlg::IDC_PBC));
        // 1500 ms is long enough for the run to start but not to finish, so the snapshot catches
        // it mid-way.
        run_for(1500);
        Shown during = snapshot(folder / "during");
        EXPECT_TRUE(during.texts[CPageWPSDlg::IDC_STATUS].starts_with("PBC - ")) << during.texts[CPageWPSDlg::IDC_STATUS];
        // The progress bar draws its percentage through the format its text holds.
        EXPECT_EQ(during.texts[CPageWPSDlg::IDC_PROGRESS], "Progress: %d%%");
        // Masking with PBS_SHOW_TEXTONLY keeps only the text bits of the style, which must then be
        // exactly PBS_SHOW_PERCENT.
        EXPECT_EQ(::GetWindowLong(::GetDlgItem(page.m_hWnd, CPageWPSDlg::IDC_PROGRESS), GWL_STYLE) & PBS_SHOW_TEXTONLY, LONG { PBS_SHOW_PERCENT });
        // By 7500 ms after the click, the credential has arrived.
        run_for(6000);
        EXPECT_EQ(status_of(page), "PBC - Get WPS profile successfully.");
        ASSERT_EQ(page.ProfileRows().size(), 1u);
        EXPECT_EQ(page.ProfileRows()[0].strSSID, "Printer Room");
        // The join and its link take up to 8000 more milliseconds.
        run_for(8000);
        WLAN_STATUS const status = link();
        EXPECT_EQ(status.Status, VxStatus_Connected);
        EXPECT_EQ(ssid_of(status), "Printer Room");
        EXPECT_EQ(page.ProfileRows()[0].nState, 0) << "marked connected";
        Shown after = snapshot(folder / "after");
        ASSERT_FALSE(after.rows[CPageWPSDlg::IDC_PROFILE_LIST].empty());
        auto const& row = after.rows[CPageWPSDlg::IDC_PROFILE_LIST][0];
        // The snapshot's first profile row must hold the SSID in one of its columns.
        EXPECT_NE(std::find(row.begin(), row.end(), "Printer Room"), row.end());
    });
}

TEST_F(WpsEndToEnd, TwoPressedButtonsAreReported)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ToggleExpand();
        CPageWPSDlg& page = open_page(window, "Printer Room");
        // Presses the button of a second access point as well, so the run sees two at once.
        live_command("wps-press mixed-psk");
        // Lets the press take effect before the page's run starts.
        run_for(1000);
        click(page.GetDlgItem(CPageWPSDlg::IDC_PBC));
        run_for(1500);
        EXPECT_EQ(status_of(page), "PBC - Too many PBC AP available");
    });
}

TEST_F(WpsEndToEnd, PinRunWithTheAccessPointsPinSucceeds)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ToggleExpand();
        CPageWPSDlg& page = open_page(window, "Family");
        char pin[16];
        // The page's PIN is formatted as eight zero-padded digits; for example, 1234567 becomes
        // "01234567".
        std::snprintf(pin, sizeof pin, "%08ld", G_lPin);
        live_command(std::string("ap-set mixed-psk wps_pin=") + pin);
        run_for(1000);
        int const row = row_of(page, "Family");
        ASSERT_GE(row, 0);
        // The PIN run uses the selected row, so Family is selected before the click, and the
        // status names it at once.
        page.m_listAP.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        click(page.GetDlgItem(CPageWPSDlg::IDC_PIN));
        EXPECT_EQ(status_of(page), "Start PIN connection - Family");
        run_for(7000);
        EXPECT_EQ(status_of(page), "PIN - Get WPS profile successfully.");
        run_for(8000);
        EXPECT_EQ(ssid_of(link()), "Family");
        EXPECT_EQ(page.ProfileRows().at(0).nState, 0) << "a mixed network's credential counts as connected";
    });
}

TEST_F(WpsEndToEnd, AdaptersButtonStartsARunWithoutAClick)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ToggleExpand();
        CPageWPSDlg& page = open_page(window, "Printer Room");
        live_command("wps-hw-press");
        // There is no click: the adapter's press alone has the page start a PBC run within 3000
        // ms.
        run_for(3000);
        EXPECT_TRUE(status_of(page).starts_with("PBC - ")) << status_of(page);
        run_for(6000);
        EXPECT_EQ(status_of(page), "PBC - Get WPS profile successfully.");
    });
}

TEST_F(WpsEndToEnd, RegistrarProfileDialogEditsTheOfferedCredential)
{
    fs::path const folder = wps_folder("registrar");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ToggleExpand();
        CPageWPSDlg& page = open_page(window, "Printer Room");
        ::SendMessage(page.GetDlgItem(CPageWPSDlg::IDC_ROLE)->m_hWnd, CB_SETCURSEL, 1, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CPageWPSDlg::IDC_ROLE, CBN_SELCHANGE),
            LPARAM(page.GetDlgItem(CPageWPSDlg::IDC_ROLE)->m_hWnd));
        // Lets the role change finish before its credential is read.
        platform::testing::pump_until_idle();
        ASSERT_EQ(page.ProfileRows().size(), 1u);
        EXPECT_TRUE(page.ProfileRows()[0].strSSID.starts_with("ExRegNW"));
        // The user clicks the offered credential's row, which enables Profile Detail.
        NMITEMACTIVATE row_click {};
        // The header's fields are the sender window, its control id and the NM_CLICK code, as the
        // list would send them.
        row_click.hdr = { page.m_listProfile.m_hWnd, UINT_PTR(CPageWPSDlg::IDC_PROFILE_LIST), UINT(NM_CLICK) };
        row_click.iItem = 0;
        page.SendMessage(WM_NOTIFY, CPageWPSDlg::IDC_PROFILE_LIST, reinterpret_cast<LPARAM>(&row_click));
        click(page.GetDlgItem(CPageWPSDlg::IDC_DETAIL));
        // Profile Detail swaps the link status view for the profile dialog.
        ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_WPS_PROFILE);
        CPageWPSProfile& dialog = *window.m_pPageWPSProfile;
        EXPECT_TRUE(dialog.editing());
        Shown shown = snapshot(folder);
        EXPECT_TRUE(shown.texts[CPageWPSProfile::IDC_SSID].starts_with("ExRegNW"));
        EXPECT_TRUE(shown.texts.count(CPageWPSProfile::IDC_AUTH)) << "the combos show in edit mode";
        click(dialog.GetDlgItem(CPageWPSProfile::IDC_CANCEL));
        // Cancel brings back the link status view.
        EXPECT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_LINK_STATUS);
    });
}
