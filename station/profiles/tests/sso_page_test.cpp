// The single sign-on page over a scripted library: the list the option file's [SSO] section
// allows, the credential rules of the chosen profile, the persistent connection's rules, the
// exact selection of the stored name, a failed or absent state, Apply's calls in order; and the
// profile page's warning when a profile not allowed for single sign-on is activated.
#include "FakeProfileLibrary.h"

#include "station/controls/tests/DialogsFixture.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageSSODlg.h"

#include <cstring>
#include <utility>

namespace {

// The fields read_result, state and current_name set what the scripted calls answer; settings,
// sources, persistent and applied record what the page wrote, for the tests to check.
struct SsoLibrary : FakeProfileLibrary {
    using FakeProfileLibrary::FakeProfileLibrary;
    // Returned by ReadSSOStatus: zero copies state into the caller's record, any other value
    // leaves that record untouched.
    int read_result { 0 };
    SSO_STATUS state {};
    std::string current_name;
    std::vector<SSO_STATUS> settings;
    std::vector<int> sources;
    std::vector<int> persistent;
    std::vector<std::string> applied;
    // Profiles the first count leaves out: the list grows between the count and the read.
    int added_after_count { 0 };
};

// The bound lambdas capture nothing, so they reach the current test's library through this
// pointer, which SetUp sets and TearDown clears.
SsoLibrary* g_sso = nullptr;

void bind_sso_calls()
{
    // Each bind replaces the library entry with a script; most scripts log their name so tests can
    // check the order of calls in lib.calls.
    auto& lib = G_VxWlLib;
    lib.VXWL_ReadSSOStatus.bind([](SSO_STATUS* s) {
        FakeProfileLibrary::log("ReadSSOStatus");
        // Only SSO_STATUS_LEGACY_SIZE bytes are copied, so any part of the record past that size
        // keeps whatever the caller had.
        if (g_sso->read_result == 0)
            std::memcpy(s, &g_sso->state, SSO_STATUS_LEGACY_SIZE);
        return g_sso->read_result;
    });
    lib.VXWL_WriteSSOSetting.bind([](SSO_STATUS record) {
        FakeProfileLibrary::log("WriteSSOSetting");
        g_sso->settings.push_back(record);
        return 1;
    });
    lib.VXWL_WriteSSOSavePassword.bind([](int source) {
        FakeProfileLibrary::log("WriteSSOSavePassword");
        g_sso->sources.push_back(source);
        return 1;
    });
    lib.VXWL_WriteSSOEnablePersConn.bind([](int flag) {
        FakeProfileLibrary::log("WriteSSOEnablePersConn");
        g_sso->persistent.push_back(flag);
        return 1;
    });
    lib.VXWL_ResetSSOFeature.bind([] {
        FakeProfileLibrary::log("ResetSSOFeature");
        return 1;
    });
    lib.VXWL_ReadSSOCurrProfileName.bind([](char* name) {
        // At most 128 bytes including the terminator are written; an empty stored name returns 0,
        // which gives the page no name to select.
        std::snprintf(name, 128, "%s", g_sso->current_name.c_str());
        return g_sso->current_name.empty() ? 0 : 1;
    });
    lib.VXWL_ReadDriverDesc.bind([](char* text) {
        FakeProfileLibrary::log("ReadDriverDesc");
        std::strcpy(text, "Test Card");
        return 1;
    });
    lib.VXWL_IsWow64.bind([] { return 0; });
    lib.VXWL_ReadProfileList.bind([](WLANPROFILE* out, VXWL_U32* count) {
        auto const& list = g_sso->profiles;
        // A null buffer is the count query. With 4 profiles and added_after_count 2, it answers 2
        // and resets the extra to 0; the read with 2 then gets -10 and a count of 4, and a later
        // query or read sees all 4.
        if (!out) {
            *count = VXWL_U32(list.size()) - VXWL_U32(std::exchange(g_sso->added_after_count, 0));
            return 1;
        }
        // A buffer counted too small gets -10 and the needed count, and nothing is copied into it.
        if (*count < list.size()) {
            *count = VXWL_U32(list.size());
            return -10;
        }
        std::copy(list.begin(), list.end(), out);
        *count = VXWL_U32(list.size());
        return 1;
    });
    lib.VXWL_SetWLANProfile.bind([](WLANPROFILE* p) {
        FakeProfileLibrary::log("SetWLANProfile");
        g_sso->applied.push_back(wlan::profile::name_of(*p));
        return 1;
    });
    lib.VXWL_WriteSSOProfileAndFunc.bind([](const char*, int) {
        FakeProfileLibrary::log("WriteSSOProfileAndFunc");
        return 1;
    });
}

// Adds a WPA2/AES profile on the SSID "Corp" with 802.1X on and the given EAP method, whose name
// is what the page shows as its authentication.
WLANPROFILE& eap_profile(FakeProfileLibrary& lib, char const* name, std::uint32_t method)
{
    WLANPROFILE& p = lib.add(name, "Corp", AUTH_WPA2, ENC_AES);
    p.b8021X = 1;
    p.enumAuthenProtocol = method;
    return p;
}

class SsoPageTest : public DialogsTest {
public:
    // Sets known authentication strings, records each message box and answers it with OK, allows
    // every profile kind, and starts the feature available and enabled with credential source 2
    // and persistent connection off.
    void SetUp() override
    {
        DialogsTest::SetUp();
        lib.window = parent.m_hWnd;
        g_sso = &lib;
        bind_sso_calls();
        saved_ui = G_UiStr;
        G_UiStr.IDS_8021X_EAP_PEAP = "PEAP";
        G_UiStr.IDS_8021X_EAP_TLS_SMART_CARD = "TLS";
        G_UiStr.IDS_LEAP = "LEAP";
        G_UiStr.IDS_PROFILE_NOSSO = "IDS_PROFILE_NOSSO";
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        allow_all(1);
        lib.state.bAvailable = 1;
        lib.state.bEnabled = 1;
        std::strcpy(lib.state.CredentialSource, "2");
        std::strcpy(lib.state.PersistentConn, "0");
    }
    void TearDown() override
    {
        // The pages are destroyed first, while g_sso, the message box handler and the test strings
        // are still in place.
        page.reset();
        profile_page.reset();
        SetMessageBoxHandler(nullptr);
        G_UiStr = saved_ui;
        allow_all(0);
        g_sso = nullptr;
        DialogsTest::TearDown();
    }
    // Sets all ten single sign-on options at once: 1 allows every kind of profile, 0 puts the
    // globals back for other tests.
    static void allow_all(int on)
    {
        auto& o = G_VxWlLib;
        for (int* option : { &o.bSSO_PEAP, &o.bSSO_TLS_SmartCard, &o.bSSO_TTLS, &o.bSSO_EAP_FAST, &o.bSSO_LEAP, &o.bSSO_Open_None,
                 &o.bSSO_Open_WEP, &o.bSSO_Shared_WEP, &o.bSSO_WPA_PSK, &o.bSSO_WPA2_PSK })
            *option = on;
    }

    CPageSSODlg& open()
    {
        page = std::make_unique<CPageSSODlg>(&parent);
        EXPECT_TRUE(page->Create(CPageSSODlg::IDD, &parent));
        page->ShowWindow(SW_SHOW);
        pump();
        // The calls and messages made while the page was created and first shown are dropped, so a
        // test sees only what follows.
        lib.calls.clear();
        parent.privates.clear();
        return *page;
    }
    std::vector<std::string> items() const
    {
        std::vector<std::string> out;
        HWND const combo = page->m_comboProfiles.m_hWnd;
        int const n = int(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] {};
            ::SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    int selection() const { return int(page->m_comboProfiles.SendMessage(CB_GETCURSEL)); }
    // CB_SETCURSEL sends no notification, so the test sends CBN_SELCHANGE itself, as the combo box
    // would when a user picks an item.
    void choose(int item)
    {
        page->m_comboProfiles.SendMessage(CB_SETCURSEL, WPARAM(item));
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageSSODlg::IDC_PROFILES, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(page->m_comboProfiles.m_hWnd));
        pump();
    }
    // A click: the notice, which the button turns into its new check state before the page
    // hears of it.
    void click_check(int id)
    {
        HWND const box = ::GetDlgItem(page->m_hWnd, id);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        pump();
    }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
    std::string shown(int id) const { return text_of(::GetDlgItem(page->m_hWnd, id)); }
    // Counts the private messages the parent recorded whose message, wParam and lParam all match.
    int sent(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        int n = 0;
        for (auto const& m : parent.privates)
            n += m.message == message && m.wParam == wParam && m.lParam == lParam;
        return n;
    }

    // Made without a window; SetUp gives it the parent's handle once the parent exists.
    SsoLibrary lib { nullptr };
    std::unique_ptr<CPageSSODlg> page;
    std::unique_ptr<CPageProfileDlg> profile_page;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
};

}

TEST_F(SsoPageTest, TheListHoldsTheAllowedProfilesInTheLibrarysOrder)
{
    // Cafe is open with no encryption and Corp uses TTLS, so clearing those two options leaves
    // Voice and Home. Voice shows the SSID "Corp" because eap_profile gives every EAP profile that
    // SSID.
    eap_profile(lib, "Voice", EAP_LEAP);
    lib.add("Cafe", "Corner Cafe");
    eap_profile(lib, "Corp", EAP_TTLS);
    lib.add("Home", "HomeNet", AUTH_WPA2_PSK, ENC_AES);
    G_VxWlLib.bSSO_TTLS = 0;
    G_VxWlLib.bSSO_Open_None = 0;
    open();
    EXPECT_EQ(items(), (std::vector<std::string> { "Voice", "Home" }));
    EXPECT_EQ(selection(), 0) << "no stored name: the first";
    EXPECT_EQ(shown(CPageSSODlg::IDC_NAME), "Voice");
    EXPECT_EQ(shown(CPageSSODlg::IDC_SSID), "Corp");
    EXPECT_EQ(shown(CPageSSODlg::IDC_AUTH), "LEAP");
    EXPECT_TRUE(enabled(CPageSSODlg::IDC_APPLY));
    // Enter and Escape leave the page as it is.
    for (int id : { IDOK, IDCANCEL })
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    pump();
    EXPECT_TRUE(::IsWindowVisible(page->m_hWnd));
    page.reset();

    // The first count then answers 2 of the 4 profiles, so the page only gets the full list if it
    // reads again after the -10.
    lib.added_after_count = 2;
    open();
    EXPECT_EQ(items(), (std::vector<std::string> { "Voice", "Home" })) << "a list that grew is read again";
    page.reset();

    // With nothing allowed, the list is empty and both Apply and the information group are
    // disabled.
    allow_all(0);
    open();
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(enabled(CPageSSODlg::IDC_APPLY));
    EXPECT_FALSE(enabled(CPageSSODlg::IDC_GROUP_INFO));
}

// A profile deleted while the page was hidden is not offered when it shows again, and Apply
// hands the library the profile still stored.
TEST_F(SsoPageTest, AProfileDeletedWhileHiddenIsGoneAtTheNextShowing)
{
    eap_profile(lib, "Voice", EAP_LEAP);
    eap_profile(lib, "Corp", EAP_PEAP);
    open();
    ASSERT_EQ(items(), (std::vector<std::string> { "Voice", "Corp" }));
    page->ShowWindow(SW_HIDE);
    pump();
    // The profile is deleted through the library while the page is hidden, so only the next
    // showing can see that it is gone.
    ASSERT_EQ(G_VxWlLib.VXWL_DeleteProfile("Voice", 0), VXWL_ERROR_SUCCESS);
    page->ShowWindow(SW_SHOW);
    pump();
    EXPECT_EQ(items(), (std::vector<std::string> { "Corp" }));
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(shown(CPageSSODlg::IDC_NAME), "Corp");
    lib.applied.clear();
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageSSODlg::IDC_APPLY, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, CPageSSODlg::IDC_APPLY)));
    pump();
    for (auto const& name : lib.applied)
        EXPECT_EQ(name, "Corp") << "no record of a deleted profile is applied";
}

TEST_F(SsoPageTest, TlsAndProfilesWithout8021XUseOnlyTheirOwnCredentials)
{
    // With own_only set, the expected source is 1, the profile's own credentials; otherwise it
    // stays 2, as SetUp stored it.
    struct Case {
        char const* what;
        std::function<void(SsoLibrary&)> add;
        char const* auth_text;
        bool own_only;
    };
    Case const cases[] = {
        { "PEAP", [](auto& l) { eap_profile(l, "P", EAP_PEAP); }, "PEAP", false },
        { "TLS", [](auto& l) { eap_profile(l, "P", EAP_TLS); }, "TLS", true },
        { "WPA-PSK", [](auto& l) { l.add("P", "S", AUTH_WPA_PSK, ENC_TKIP); }, "WPA-PSK", true },
        { "WPA2-PSK", [](auto& l) { l.add("P", "S", AUTH_WPA2_PSK, ENC_AES); }, "WPA2-PSK", true },
        { "Shared-WEP", [](auto& l) { l.add("P", "S", AUTH_SHARED, ENC_WEP); }, "Shared-WEP", true },
        { "Open-None", [](auto& l) { l.add("P", "S"); }, "Open-None", true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is rebuilt each round. First is a PEAP profile, so choose(1) moves the
        // selection onto the case's profile and the page handles a real change.
        lib.profiles.clear();
        eap_profile(lib, "First", EAP_PEAP);
        c.add(lib);
        open();
        choose(1);
        EXPECT_EQ(shown(CPageSSODlg::IDC_AUTH), c.auth_text);
        EXPECT_EQ(page->m_nCredentialSource, c.own_only ? 1 : 2);
        for (int id : { CPageSSODlg::IDC_SOURCE_LOGON, CPageSSODlg::IDC_SOURCE_PROMPT, CPageSSODlg::IDC_LABEL_LOGON, CPageSSODlg::IDC_LABEL_PROMPT })
            EXPECT_EQ(enabled(id), !c.own_only) << id;
        EXPECT_TRUE(enabled(CPageSSODlg::IDC_SOURCE_PROFILE));
        page.reset();
    }
}

TEST_F(SsoPageTest, PersistentConnectionOnForcesTheProfilesCredentialsOffIsWrittenAtOnce)
{
    eap_profile(lib, "Corp", EAP_PEAP);
    open();
    ASSERT_EQ(page->m_nCredentialSource, 2);
    // The first click turns the persistent connection on: the source is forced to 1 and the logon
    // and prompt choices are disabled.
    click_check(CPageSSODlg::IDC_PERSISTENT);
    EXPECT_TRUE(lib.persistent.empty()) << "on waits for Apply";
    EXPECT_EQ(page->m_nCredentialSource, 1);
    EXPECT_FALSE(enabled(CPageSSODlg::IDC_SOURCE_LOGON));
    EXPECT_FALSE(enabled(CPageSSODlg::IDC_SOURCE_PROMPT));

    // The second click turns it off, and that 0 is written at once.
    click_check(CPageSSODlg::IDC_PERSISTENT);
    EXPECT_EQ(lib.persistent, std::vector<int> { 0 });
    EXPECT_TRUE(enabled(CPageSSODlg::IDC_SOURCE_LOGON));
    EXPECT_TRUE(enabled(CPageSSODlg::IDC_SOURCE_PROMPT));

    // A source is written as it is chosen.
    click_check(CPageSSODlg::IDC_SOURCE_PROMPT);
    EXPECT_EQ(lib.sources, std::vector<int> { 2 });
}

TEST_F(SsoPageTest, SwitchingTheFeatureOffResetsItAndOnAnOlderSystemReappliesTheProfile)
{
    eap_profile(lib, "Corp", EAP_PEAP);
    // Both systems reset the feature; on 8, below 10, the page also calls WriteSSOReleaseSUP and
    // sends SET_OID_FROM_REG to the parent.
    for (int os : { 12, 8 }) {
        SCOPED_TRACE(os);
        lib.win_os = os;
        open();
        ASSERT_TRUE(page->m_bEnableSSO);
        click_check(CPageSSODlg::IDC_ENABLE);
        EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "ResetSSOFeature"), 1);
        EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "WriteSSOReleaseSUP"), os < 10 ? 1 : 0);
        EXPECT_EQ(sent(DLG_MSG_EXCHANGE, PAGE_SSO_DLG, SET_OID_FROM_REG), os < 10 ? 1 : 0);
        // With the feature off, only the enable switch stays usable.
        for (int id : { CPageSSODlg::IDC_PROFILES, CPageSSODlg::IDC_PERSISTENT, CPageSSODlg::IDC_SOURCE_PROFILE, CPageSSODlg::IDC_APPLY })
            EXPECT_FALSE(enabled(id)) << id;
        EXPECT_TRUE(enabled(CPageSSODlg::IDC_ENABLE));
        click_check(CPageSSODlg::IDC_ENABLE);
        EXPECT_TRUE(enabled(CPageSSODlg::IDC_PROFILES));
        EXPECT_TRUE(enabled(CPageSSODlg::IDC_APPLY));
        page.reset();
    }
}

TEST_F(SsoPageTest, TheStoredNameSelectsTheEqualItemOnly)
{
    struct Case {
        char const* what;
        std::vector<char const*> names;
        char const* stored;
        int selected;
    };
    // Matching is on the whole name with case ignored: "pROF1" selects "Prof1", and "PROF1"
    // against "PROF10" and "PROF11" selects nothing, so CB_ERR is returned and Apply is disabled.
    Case const cases[] = {
        { "PROF1 among PROF1, PROF10", { "PROF1", "PROF10" }, "PROF1", 0 },
        { "PROF1 after PROF10", { "PROF10", "PROF1" }, "PROF1", 1 },
        { "case aside", { "PROF10", "Prof1" }, "pROF1", 1 },
        { "a prefix only: none", { "PROF10", "PROF11" }, "PROF1", CB_ERR },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        lib.profiles.clear();
        for (char const* name : c.names)
            eap_profile(lib, name, EAP_PEAP);
        lib.current_name = c.stored;
        open();
        EXPECT_EQ(selection(), c.selected);
        if (c.selected == CB_ERR) {
            EXPECT_FALSE(enabled(CPageSSODlg::IDC_APPLY));
        } else {
            // Every profile here is PEAP and allowed, so a combo index is also an index into
            // names.
            EXPECT_EQ(shown(CPageSSODlg::IDC_NAME), c.names[std::size_t(c.selected)]);
        }
        page.reset();
    }
}

TEST_F(SsoPageTest, AFailedReadIsOnlyTracedAndAnAbsentFeatureShowsNothing)
{
    eap_profile(lib, "Corp", EAP_PEAP);
    // A nonzero read leaves the record uncopied; the page shows no message box, and both the
    // switch and the source stay 0.
    lib.read_result = 1;
    open();
    EXPECT_EQ(page->m_bEnableSSO, 0);
    EXPECT_EQ(page->m_nCredentialSource, 0);
    EXPECT_TRUE(boxes.empty());
    page.reset();

    lib.read_result = 0;
    // With bAvailable at 0, the enabled flag of 1 in the state is not taken.
    lib.state.bAvailable = 0;
    open();
    EXPECT_EQ(page->m_bEnableSSO, 0) << "the switch of a feature that is not there is not read";
    EXPECT_EQ(page->m_nCredentialSource, 0);
    page.reset();

    // Shown again: the state is read anew.
    lib.state.bAvailable = 1;
    open();
    ASSERT_EQ(page->m_bEnableSSO, 1);
    // The state changes while the page is up; hiding and showing the page reads it again, so the
    // switch turns off and the list is disabled.
    lib.state.bEnabled = 0;
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    pump();
    EXPECT_EQ(page->m_bEnableSSO, 0);
    EXPECT_FALSE(enabled(CPageSSODlg::IDC_PROFILES));
}

TEST_F(SsoPageTest, ApplyWritesTheRecordAndItsFieldsThenAppliesTheChosenProfile)
{
    eap_profile(lib, "Corp", EAP_PEAP);
    eap_profile(lib, "Voice", EAP_LEAP);
    // The stored state has the persistent connection on and source 1, and choose(1) selects Voice.
    std::strcpy(lib.state.PersistentConn, "1");
    std::strcpy(lib.state.CredentialSource, "1");
    open();
    choose(1);
    lib.calls.clear();
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageSSODlg::IDC_APPLY, BN_CLICKED), reinterpret_cast<LPARAM>(page->m_btnApply.m_hWnd));
    pump();
    std::vector<std::string> const order = { "ReadDriverDesc", "WriteSSOSetting", "WriteSSOSavePassword", "WriteSSOEnablePersConn",
        "ReadProfileData", "SetWLANProfile" };
    std::vector<std::string> calls;
    // Only the calls named in order are kept, so other logged calls cannot break the order
    // comparison.
    for (auto const& c : lib.calls)
        if (std::find(order.begin(), order.end(), c) != order.end())
            calls.push_back(c);
    EXPECT_EQ(calls, order);
    ASSERT_EQ(lib.settings.size(), 1u);
    SSO_STATUS const& r = lib.settings[0];
    EXPECT_EQ(r.bEnabled, 1u);
    // The record carries this logon library name and the driver description returned by
    // ReadDriverDesc.
    EXPECT_STREQ(r.LogonLibrary, "VexlorGina.DLL");
    EXPECT_STREQ(r.DriverDesc, "Test Card");
    EXPECT_STREQ(r.ProfileName, "Voice");
    EXPECT_EQ(lib.sources, std::vector<int> { 1 });
    EXPECT_EQ(lib.persistent, std::vector<int> { 1 });
    EXPECT_EQ(lib.applied, std::vector<std::string> { "Voice" });
    EXPECT_EQ(sent(DLG_MSG_EXCHANGE, PAGE_SSO_DLG, SET_OID_FROM_REG), 1);
}

TEST_F(SsoPageTest, ActivatingAProfileNotAllowedForSingleSignOnWarnsOnAnOlderSystem)
{
    G_UiStr.IDS_PROF = "PROF";
    // WPA-PSK is not allowed and the system is 8, so activating Sunflower should warn, while Cafe,
    // which is open with no encryption, is still allowed.
    G_VxWlLib.bSSO_WPA_PSK = 0;
    lib.win_os = 8;
    lib.add("Cafe", "Corner Cafe");
    lib.add("Sunflower", "Sunflower", AUTH_WPA_PSK, ENC_TKIP);
    lib.active = "Cafe";
    profile_page = std::make_unique<CPageProfileDlg>(&parent);
    ASSERT_TRUE(profile_page->Create(CPageProfileDlg::IDD, &parent));
    pump();
    auto activate = [&](int row) {
        // The selection is cleared from every row, given by -1, before one row is selected, so
        // Activate acts on that row alone.
        profile_page->m_listProfile.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        profile_page->m_listProfile.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        profile_page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageProfileDlg::IDC_ACTIVATE, BN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(profile_page->m_hWnd, CPageProfileDlg::IDC_ACTIVATE)));
        pump();
    };
    activate(1);
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_PROFILE_NOSSO" }) << "the profile being activated is checked";
    boxes.clear();
    activate(0);
    EXPECT_TRUE(boxes.empty());
    lib.state.bEnabled = 0;
    // With the feature off, even the profile that is not allowed activates with no warning.
    activate(1);
    EXPECT_TRUE(boxes.empty()) << "the feature off: no warning";
}
