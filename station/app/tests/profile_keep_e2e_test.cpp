// A new profile replaces nothing stored and carries nothing of the profile edited before it,
// on the default simulated world with the library stand-in's store: Add after an Edit, the site
// survey's Add to profile after an Edit, a WPS import after an 802.1X profile was saved, and Add
// after a WAPI certificate profile was edited. The store is read back through the library.
#include "PageRunHarness.h"
#include "StoredRecords.h"
#include "Wlansim.h"

#include "station/app/HideDlg.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"
#include "wlan/profile/ProfileCodes.h"
#include "wlan/profile/ProfileFields.h"

#include <cstring>
#include <functional>

using station::testing::PageRunTest;

namespace {

using Sys = CPageSystemConfigDlg;
using Editor = CProfileEditorDlg;

using namespace stored_records;

class ProfileKeepRun : public PageRunTest {
protected:
    void SetUp() override
    {
        PageRunTest::SetUp();
        world(station::testing::shipped_world("default.ini"));
        options("0,1,12,9,10");
    }
    // The program shows its messages in its own box; the test takes their texts instead, once
    // the program has started, and lets the first scans list the networks.
    void start(CVxUI2008Dlg&)
    {
        SetMessageBoxHandler([this](std::string const& text) {
            m_boxes.push_back(text);
            return INT_PTR(IDOK);
        });
        run_for(6000);
    }

    static void select(CPageProfileDlg& page, char const* name)
    {
        page.m_listProfile.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row = 0; row < page.RowCount(); ++row)
            if (page.Row(row).strName == name)
                page.m_listProfile.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE click {};
        click.hdr = { page.m_listProfile.m_hWnd, CPageProfileDlg::IDC_LIST, UINT(NM_CLICK) };
        click.iItem = -1;
        page.SendMessage(WM_NOTIFY, CPageProfileDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
        platform::testing::pump_until_idle();
    }
    static void pick_ssid(Sys& sys, char const* ssid)
    {
        int const count = int(sys.m_comboSSID.SendMessage(CB_GETCOUNT));
        for (int row = 0; row < count; ++row)
            if (sys.m_comboSSID.FetchCellText(row, 0) == ssid) {
                sys.m_comboSSID.SendMessage(CB_SETCURSEL, WPARAM(row));
                sys.SendMessage(WM_COMMAND, MAKEWPARAM(Sys::IDC_SSID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sys.m_comboSSID.m_hWnd));
                platform::testing::pump_until_idle();
                return;
            }
        ADD_FAILURE() << ssid << " is not in the network list";
    }

    // Each stored profile is written through the library, then the profile page shows them
    // (the way the editor's OK brings the page up anew).
    static void store(CVxUI2008Dlg& window, std::vector<WLANPROFILE> profiles)
    {
        for (WLANPROFILE& p : profiles)
            ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &p), VXWL_ERROR_SUCCESS) << wlan::profile::name_of(p);
        window.SendMessage(CHANGE_DLG_PAGE, PAGE_PROFILE, 0);
        settle();
        ASSERT_EQ(window.m_pPageProfileDlg->RowCount(), int(stored().size()));
    }
    // Edit of the stored profile `name`, then Cancel (or OK when `save`).
    static void edit(CVxUI2008Dlg& window, char const* name, bool save)
    {
        CPageProfileDlg& page = *window.m_pPageProfileDlg;
        select(page, name);
        click(page.GetDlgItem(CPageProfileDlg::IDC_EDIT));
        Editor* editor = window.m_pProfileEditorDlg;
        ASSERT_TRUE(editor && editor->IsWindowVisible());
        click(editor->GetDlgItem(save ? Editor::IDC_OK : Editor::IDC_CANCEL));
        ASSERT_FALSE(editor->IsWindowVisible()) << "the editor closed";
    }
    // The profile page's Add, the name and network typed, OK.
    static void add(CVxUI2008Dlg& window, char const* name)
    {
        click(window.kind_button(BTN_PROFILE));
        click(window.m_pPageProfileDlg->GetDlgItem(CPageProfileDlg::IDC_ADD));
        Editor& editor = *window.m_pProfileEditorDlg;
        ASSERT_TRUE(editor.IsWindowVisible());
        editor.m_pPageSystemConfigDlg->SetDlgItemText(Sys::IDC_NAME, name);
        pick_ssid(*editor.m_pPageSystemConfigDlg, "Corner Cafe");
        click(editor.GetDlgItem(Editor::IDC_OK));
    }
    // The site survey's row of `ssid` chosen, Add to profile, the name typed, OK.
    static void survey_add(CVxUI2008Dlg& window, char const* ssid, char const* name)
    {
        click(window.kind_button(BTN_SITESURVEY));
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        ASSERT_TRUE(run_until([&] { return survey.RowCount() > 1; }, 12000));
        int row = -1;
        for (int i = 0; i < survey.RowCount(); ++i)
            if (survey.Row(i).strSsid == ssid)
                row = i;
        ASSERT_GE(row, 0) << ssid;
        survey.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        click(survey.GetDlgItem(CPageSiteSurveyDlg::IDC_ADD_TO_PROFILE));
        Editor& editor = *window.m_pProfileEditorDlg;
        ASSERT_TRUE(editor.IsWindowVisible());
        editor.m_pPageSystemConfigDlg->SetDlgItemText(Sys::IDC_NAME, name);
        click(editor.GetDlgItem(Editor::IDC_OK));
    }
    // Two stored WPA2-PSK credentials of "Corner Cafe" taken in as profiles, without a window.
    static void wps_import(CVxUI2008Dlg& window)
    {
        WPS_MODE mode {};
        WPS_PROFILE credentials {};
        credentials.ProfileCnt = 1;
        WPS_CREDENTIAL& c = credentials.Profile[0];
        c.SsidLength = 11;
        std::memcpy(c.Ssid, "Corner Cafe", 11);
        c.AuthType = 32; // WPA2-PSK
        c.EncrType = 8;  // AES
        c.KeyLength = 12;
        std::memcpy(c.Key, "cafe-key-123", 12);
        ASSERT_EQ(G_VxWlLib.VXWL_WriteWPSProfile(mode, credentials), VXWL_ERROR_SUCCESS);
        window.WPS_ImportProfile();
        platform::testing::pump_until_idle();
    }

    std::vector<std::string> m_boxes;
};

}

// "HomeNet 5G" stays as stored when the site survey's Add to profile, after an Edit of it, is
// given its name: the duplicate message, and the store unchanged byte for byte.
TEST_F(ProfileKeepRun, SurveyAddUnderAStoredNameIsRefused)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        start(window);
        store(window, { home_psk() });
        std::optional<WLANPROFILE> const before = find_stored("HomeNet 5G");
        ASSERT_TRUE(before.has_value());
        std::string const listed = station::testing::wlansim("profiles");

        edit(window, "HomeNet 5G", false);
        survey_add(window, "Corner Cafe", "HomeNet 5G");
        EXPECT_EQ(m_boxes, std::vector<std::string> { "A profile with this name already exists." });
        EXPECT_TRUE(window.m_pProfileEditorDlg->IsWindowVisible()) << "the editor stays open to take another name";

        EXPECT_EQ(station::testing::wlansim("profiles"), listed);
        ASSERT_EQ(stored().size(), 1u);
        std::optional<WLANPROFILE> const after = find_stored("HomeNet 5G");
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(std::memcmp(&*before, &*after, sizeof(WLANPROFILE)), 0);
    });
}

// Each way to a new profile, after another profile filled the editor: the new record has none
// of that profile's identity, password, domain, certificate paths or single sign-on bits, and
// the earlier record is unchanged byte for byte.
TEST_F(ProfileKeepRun, ANewProfileCarriesNothingOfTheOneBefore)
{
    struct Case {
        char const* name;
        std::function<WLANPROFILE()> earlier;
        bool save; // the earlier profile's Edit ends with OK, else with Cancel
        std::function<void(CVxUI2008Dlg&)> create;
    };
    Case const cases[] = {
        { "Add after Edit", office_peap, false, [](CVxUI2008Dlg& w) { add(w, "Fresh"); } },
        { "survey add after Edit", office_peap, false, [](CVxUI2008Dlg& w) { survey_add(w, "Corner Cafe", "Fresh"); } },
        { "WPS import after a PEAP save", office_peap, true, [](CVxUI2008Dlg& w) { wps_import(w); } },
        { "Add after a WAPI certificate edit", wapi_ca, false, [](CVxUI2008Dlg& w) { add(w, "Fresh"); } },
    };
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        start(window);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            m_boxes.clear();
            for (WLANPROFILE const& p : stored())
                ASSERT_EQ(G_VxWlLib.VXWL_DeleteProfile(p.strProfileName, 0), VXWL_ERROR_SUCCESS);
            WLANPROFILE const earlier = c.earlier();
            std::string const earlier_name = wlan::profile::name_of(earlier);
            store(window, { earlier });
            edit(window, earlier_name.c_str(), c.save);
            std::optional<WLANPROFILE> const before = find_stored(earlier_name);
            ASSERT_TRUE(before.has_value());

            c.create(window);
            EXPECT_EQ(m_boxes, std::vector<std::string> {});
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
            EXPECT_EQ(std::memcmp(&*before, &*after, sizeof(WLANPROFILE)), 0);
        }
    });
}
