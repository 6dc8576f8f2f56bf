// The profile editor and its system configuration and authentication tabs over a scripted
// library: Add, Save, Edit, Save as a round trip per security kind, OK's refusals in their
// order, the rename rules, the PAC list and the EAP configuration window, and the tabs' own
// rules that need their windows.
#include "ProfileEditorFixture.h"

#include "platform/display/WindowTreeDump.h"
#include "platform/gdi/Png.h"

#include <sstream>

#include <filesystem>

namespace {

// The security of one round-trip case, entered on the authentication tab.
struct Security {
    char const* what;
    int win_os;
    // 0 sends the ad hoc command; any other value keeps the editor's default, and the record must
    // store the same number.
    int network_type;
    int mode;
    int cipher;
    // Per key, 1 takes the true branch of that key's type command.
    std::array<int, 4> key_types;
    std::array<char const*, 4> keys;
    // Index chosen in the default-key control; the cases expect the stored wepDefaultKey one
    // higher, 2 giving 3 and 0 giving 1.
    int default_key;
    int psk_type;
    char const* psk;
    bool wapi;
    // The stored record.
    std::uint32_t auth_code;
    std::uint32_t cipher_code;
    // Null entries stand for an empty stored key; on the newer system open WEP is expected to keep
    // only the third key, the default, where the older system keeps all four.
    std::array<char const*, 4> stored_keys;
    std::uint32_t stored_default;
};

// 26 characters, all hexadecimal digits.
constexpr char const* kHex26 = "0123456789abcdef0123456789";
// 64 characters, all hexadecimal digits.
constexpr char const* kPsk64 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

}

TEST_F(ProfileEditorTest, AddSaveEditSaveStoresTheSameRecord)
{
    Security const cases[] = {
        { "open", 12, 1, kAuthOpen, kCipherNone, {}, {}, 0, 1, "", false, AUTH_OPEN, ENC_NONE, {}, 1 },
        { "open wep, older system", 8, 1, kAuthOpen, kCipherWep, { 0, 1, 0, 1 }, { "0123456789", "abcde", kHex26, "abcdefghijklm" }, 2, 1, "",
            false, AUTH_OPEN, ENC_WEP, { "0123456789", "abcde", kHex26, "abcdefghijklm" }, 3 },
        { "open wep, newer system", 12, 1, kAuthOpen, kCipherWep, { 0, 1, 0, 1 }, { "0123456789", "abcde", kHex26, "abcdefghijklm" }, 2, 1, "",
            false, AUTH_OPEN, ENC_WEP, { "", "", kHex26, "" }, 3 },
        { "shared wep", 12, 1, kAuthShared, kCipherWep, { 1, 0, 0, 0 }, { "abcde" }, 0, 1, "", false, AUTH_SHARED, ENC_WEP, { "abcde" }, 1 },
        { "wpa-psk tkip", 12, 1, kAuthWpaPsk, kCipherTkip, {}, {}, 0, 1, "sunflower-tkip", false, AUTH_WPA_PSK, ENC_TKIP, {}, 1 },
        { "wpa2-psk aes, 64 digits", 12, 1, kAuthWpa2Psk, kCipherAes, {}, {}, 0, 1, kPsk64, false, AUTH_WPA2_PSK, ENC_AES, {}, 1 },
        { "wpa-none ad hoc", 8, 0, kAuthWpaNone, kCipherTkip, {}, {}, 0, 1, "lan-party-99", false, AUTH_WPA_NONE, ENC_TKIP, {}, 1 },
        { "wpa2-psk ad hoc", 12, 0, kAuthWpa2Psk, kCipherAes, {}, {}, 0, 1, "frag-them-all", false, AUTH_WPA2_PSK, ENC_AES, {}, 1 },
        { "wapi-psk hex", 12, 1, kAuthWapiPsk, kCipherSms4, {}, {}, 0, 0, "0123456789abcdef", true, AUTH_WAPI_PSK, ENC_SMS4, {}, 1 },
        { "wapi-psk ascii", 12, 1, kAuthWapiPsk, kCipherSms4, {}, {}, 0, 1, "wapi pass", true, AUTH_WAPI_PSK, ENC_SMS4, {}, 1 },
    };
    for (Security const& c : cases) {
        SCOPED_TRACE(c.what);
        lib.profiles.clear();
        lib.win_os = c.win_os;
        // Set before add, so the new editor is made with or without WAPI per case.
        G_VxWlLib.bSupportWAPI = c.wapi;
        add("Home", "4");
        type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet");
        if (c.network_type == 0)
            command(sys(), CPageSystemConfigDlg::ID_ADHOC);
        tab(TAB_BUTTON_AUTH);
        command(auth(), auth_command(c.mode));
        command(auth(), cipher_command(c.cipher));
        // Default key chosen before the keys are typed.
        choose_default_key(c.default_key);
        for (int k = 0; k < 4; ++k) {
            // Key type commands use indexes 1 to 4 for the WEP keys; index 0 is the PSK's, set
            // below.
            command(auth(), key_type_command(k + 1, c.key_types[std::size_t(k)] == 1));
            // Null entries leave that key's edit untouched.
            if (c.keys[std::size_t(k)])
                type(auth(), CPageAuthEncryDlg::kKeyEdits[k], c.keys[std::size_t(k)]);
        }
        command(auth(), key_type_command(0, c.psk_type == 1));
        type(auth(), CPageAuthEncryDlg::IDC_PSK, c.psk);
        ok();
        ASSERT_EQ(boxes, std::vector<std::string>());
        WLANPROFILE const* first = stored("Home");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->enumAuthenMode, c.auth_code);
        EXPECT_EQ(first->enumEncryStatus, c.cipher_code);
        EXPECT_EQ(first->enumNetworkType, std::uint32_t(c.network_type));
        // The ID "4" passed to add is stored as a number.
        EXPECT_EQ(first->nProfileID, 4u);
        EXPECT_EQ(wlan::profile::read_ssid(*first), "HomeNet");
        // Compared for every case, so open and WEP cases expect an empty stored PSK.
        EXPECT_EQ(wlan::profile::read_psk(*first), c.psk);
        EXPECT_EQ(first->nPskKeyType, std::uint32_t(c.psk_type));
        EXPECT_EQ(first->wepDefaultKey, c.stored_default);
        char const* const keys[4] = { first->WEPKey1, first->WEPKey2, first->WEPKey3, first->WEPKey4 };
        for (int k = 0; k < 4; ++k)
            EXPECT_STREQ(keys[k], c.stored_keys[std::size_t(k)] ? c.stored_keys[std::size_t(k)] : "") << "key " << k + 1;
        // `sent` counts messages the editor sent; one hide message and one page change to the
        // profile list after a save.
        EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 0), 1);
        EXPECT_EQ(sent(CHANGE_DLG_PAGE, PAGE_PROFILE), 1);
        // Copied before the second round, which rewrites the library's record.
        WLANPROFILE const saved = *first;

        edit("Home", "4");
        ok();
        ASSERT_EQ(boxes, std::vector<std::string>());
        ASSERT_EQ(lib.profiles.size(), 1u);
        // Byte comparison of the whole record, padding included.
        EXPECT_EQ(std::memcmp(&saved, stored("Home"), sizeof(WLANPROFILE)), 0);
    }
}

TEST_F(ProfileEditorTest, OkRefusesInOrderAndShowsTheTab)
{
    struct Case {
        char const* what;
        int win_os;
        std::function<void(ProfileEditorTest&)> set_up;
        char const* message;
        // Whether OK must leave the system configuration tab in front; each case first puts the
        // authentication tab in front.
        bool first_tab;
        // Whether a profile named "Home" ends in the library.
        bool saved;
    };
    // A valid WPA2-PSK key, so the authentication tab's checks pass and each case's refusal comes
    // from its own set-up.
    auto wpa2 = [](ProfileEditorTest& t) {
        t.command(t.auth(), auth_command(kAuthWpa2Psk));
        t.type(t.auth(), CPageAuthEncryDlg::IDC_PSK, "good enough key");
    };
    // A name taken in other letter case is refused on both systems: "HOME" on the newer and "home"
    // on the older.
    Case const cases[] = {
        { "fragmentation below 256", 12, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_FRAG, "100"); }, "IDS_INVALIDFRAGTHRE", false, false },
        { "no name", 12, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_NAME, ""); }, "IDS_INPUTPROFILENAME", true, false },
        { "long name", 8, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_NAME, std::string(33, 'n')); }, "IDS_PROFILENAMELENGTH", true, false },
        { "no SSID, newer", 12, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_SSID, ""); }, "IDS_ADHOCINPUTSSID", true, false },
        { "no SSID, older infrastructure", 8, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_SSID, ""); }, nullptr, false, true },
        { "no SSID, older ad hoc", 8,
            [](auto& t) {
                t.type(t.sys(), CPageSystemConfigDlg::IDC_SSID, "");
                t.command(t.sys(), CPageSystemConfigDlg::ID_ADHOC);
            },
            "IDS_ADHOCINPUTSSID", false, false },
        { "taken name, newer", 12, [](auto& t) { t.lib.add("HOME", "x"); }, "IDS_DUPLIPROF", true, false },
        { "taken name, older", 8, [](auto& t) { t.lib.add("home", "x"); }, "IDS_DUPLIPROF", true, false },
        { "no ID, older", 8, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_ID, ""); }, "IDS_PROF_IDREQUIRED", true, false },
        { "no ID, newer: not checked", 12, [](auto& t) { t.type(t.sys(), CPageSystemConfigDlg::IDC_ID, ""); }, nullptr, false, true },
        { "taken ID, older", 8, [](auto& t) { t.lib.id_answer = 0; }, "IDS_DUPLIPROFID", true, false },
        { "taken ID, newer: not asked", 12, [](auto& t) { t.lib.id_answer = 0; }, nullptr, false, true },
        { "no channel", 12,
            [](auto& t) {
                t.lib.channels.clear();
                t.command(t.sys(), CPageSystemConfigDlg::ID_ADHOC);
            },
            "IDS_SYSCONFIG_NO_CHANN_4_ADHOC", false, false },
        { "short key: the pop-up, no box", 12,
            [](auto& t) {
                t.tab(TAB_BUTTON_AUTH);
                t.command(t.auth(), auth_command(kAuthWpa2Psk));
                t.type(t.auth(), CPageAuthEncryDlg::IDC_PSK, "1234567");
                t.tab(TAB_BUTTON_SYSCONFIG);
            },
            nullptr, false, false },
        { "store refuses the write", 12, [](auto& t) { t.lib.write_result = 0x7f; }, "IDS_REGISTRYFAIL", false, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        lib.profiles.clear();
        lib.win_os = c.win_os;
        // Library answers reset per case to passing values, so each case changes just one thing.
        lib.id_answer = 1;
        lib.write_result = 0;
        lib.channels = { 1, 6, 11 };
        boxes.clear();
        add("Home", "4");
        type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet");
        tab(TAB_BUTTON_AUTH);
        wpa2(*this);
        tab(TAB_BUTTON_SYSCONFIG);
        c.set_up(*this);
        // The authentication tab is brought forward before OK so first_tab shows that OK itself
        // moved back to the system tab.
        tab(TAB_BUTTON_AUTH);
        ok();
        EXPECT_EQ(boxes, c.message ? std::vector<std::string> { c.message } : std::vector<std::string> {});
        if (c.first_tab) {
            EXPECT_TRUE(front(sys()));
        }
        // Searched by name, since a refusal leaves no "Home" record.
        bool const home = std::any_of(lib.profiles.begin(), lib.profiles.end(), [](auto const& p) { return wlan::profile::name_of(p) == "Home"; });
        EXPECT_EQ(home, c.saved);
        // The editor is hidden exactly when the profile was saved.
        EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 0), c.saved ? 1 : 0);
        // Only the missing-channel refusal sends the page change to the advanced page.
        EXPECT_EQ(sent(CHANGE_DLG_PAGE, PAGE_ADVANCE), std::string(c.message ? c.message : "") == "IDS_SYSCONFIG_NO_CHANN_4_ADHOC" ? 1 : 0);
    }
}

TEST_F(ProfileEditorTest, AShortKeyShowsItsHintAtTheKeyAndKeepsTheEditorOpen)
{
    add();
    type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet");
    tab(TAB_BUTTON_AUTH);
    command(auth(), auth_command(kAuthWpa2Psk));
    type(auth(), CPageAuthEncryDlg::IDC_PSK, "1234567");
    tab(TAB_BUTTON_SYSCONFIG);
    ok();
    // A key of seven characters raises no box, shows its hint at the key, and leaves the profile
    // unsaved.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(front(auth()));
    EXPECT_EQ(::GetFocus(), auth().m_editPsk.m_hWnd);
    ASSERT_NE(auth().m_editPsk.info_window(), nullptr);
    // The hint pads its text with a space each side.
    EXPECT_EQ(auth().m_editPsk.info_window()->text().str(), " IDS_MSGWPA2PSKKEYINVALID ");
    EXPECT_EQ(stored("Home"), nullptr);
}

TEST_F(ProfileEditorTest, AWrongWepKeyGetsItsLimitBack)
{
    lib.win_os = 8;
    add();
    type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet");
    tab(TAB_BUTTON_AUTH);
    command(auth(), auth_command(kAuthShared));
    type(auth(), CPageAuthEncryDlg::IDC_KEY2, "12345");
    // The second key's limit is cut to its typed length, so the check must set it back.
    auth().m_editKey[1].SendMessage(EM_LIMITTEXT, 5);
    ok();
    EXPECT_EQ(::GetFocus(), auth().m_editKey[0].m_hWnd); // the empty default key fails first
    EXPECT_EQ(auth().m_editKey[0].info_window()->text().str(), " IDS_MSGHEXWEPKEYINVALID ");
    type(auth(), CPageAuthEncryDlg::IDC_KEY1, "0123456789");
    ok();
    EXPECT_EQ(::GetFocus(), auth().m_editKey[1].m_hWnd);
    // The second OK gets past key 1 and stops at key 2, whose limit is back at 26 instead of the 5
    // set above.
    EXPECT_EQ(int(auth().m_editKey[1].SendMessage(EM_GETLIMITTEXT)), 26);
}

TEST_F(ProfileEditorTest, IdOverflowClosesTheEditorUnsaved)
{
    lib.win_os = 8;
    // A library answer of 3 ends the ID check with the overflow message instead of saving.
    lib.id_answer = 3;
    add("Home", "007");
    type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet");
    ok();
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_PROF_IDOVERFLOW" });
    // The ID "007" is asked for as "7", without its leading zeros.
    EXPECT_EQ(lib.ids_asked, std::vector<std::string> { "7" });
    EXPECT_EQ(sent(MSG_SHOW_PROFILEEDITOR, 0), 1);
    EXPECT_EQ(stored("Home"), nullptr);
}

TEST_F(ProfileEditorTest, RenamesAndTheActiveProfile)
{
    lib.add("Home", "HomeNet");
    lib.add("Office", "Work");
    lib.active = "Home";
    edit("Home", "1");
    type(sys(), CPageSystemConfigDlg::IDC_NAME, "HOME");
    ok();
    EXPECT_TRUE(boxes.empty());
    // A rename changing only letter case skips the duplicate name check.
    EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "CheckDuplicatedProfileName"), 0);
    auto const reset = std::find(lib.calls.begin(), lib.calls.end(), "ResetToDefaultConnecctionSetting");
    auto const write = std::find(lib.calls.begin(), lib.calls.end(), "WriteProfile");
    ASSERT_NE(reset, lib.calls.end());
    // Renaming the active profile resets the connection setting before the profile is written.
    EXPECT_LT(reset, write);
    EXPECT_EQ(lib.profiles.size(), 2u);
    EXPECT_EQ(wlan::profile::name_of(lib.profiles[0]), "HOME");

    lib.active = "Office";
    edit("Office", "2");
    type(sys(), CPageSystemConfigDlg::IDC_NAME, "Home");
    ok();
    EXPECT_EQ(boxes, std::vector<std::string> { "IDS_DUPLIPROF" });
    // Zero although the first save wrote, so the recorded calls cover only this second edit; the
    // duplicate refusal writes nothing.
    EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "WriteProfile"), 0);
}

TEST_F(ProfileEditorTest, EapFastWritesThePacListAndOpensTheEapWindowAfterTheWrite)
{
    // Method 3 counts as EAP-FAST here, as `fast` shows; 0 checks that other methods neither write
    // the PAC list nor open the EAP window.
    for (int method : { 3, 0 }) {
        SCOPED_TRACE(method);
        lib.profiles.clear();
        lib.pac_lists.clear();
        lib.win_os = 12;
        WLANPROFILE& corp = lib.add("Corp", "CorpNet", AUTH_WPA2, ENC_AES);
        corp.enumAuthenProtocol = std::uint32_t(method);
        // Stored directly on the record so the loaded tab passes its checks.
        wlan::profile::write_text(corp.chID, "alice"); // PEAP's check asks for an identity and a password
        wlan::profile::write_text(corp.chPassword, "secret");
        lib.pac_lists["Corp"] = { PAC_ENTRY { 1, "pac one", "/p/1" }, PAC_ENTRY { 2, "pac two", "/p/2" } };
        edit("Corp", "1");
        // After loading, the PAC rows live in the 802.1X page, not in the editor.
        EXPECT_EQ(editor->m_pPACList, nullptr);
        EXPECT_EQ(editor->m_pPage8021XDlg->m_PacRows.size(), 2u);
        // One PAC is dropped from the EAP-FAST page, so the written list must shrink from two
        // entries to one.
        editor->m_pPage8021XDlg->m_pEapFastDlg->m_arrPAC.pop_back();
        ok();
        EXPECT_TRUE(boxes.empty());
        bool const fast = method == 3;
        EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "WritePACList"), fast ? 1 : 0);
        if (fast) {
            EXPECT_EQ(lib.pac_lists["Corp"].size(), 1u);
        }
        auto const write = std::find(lib.calls.begin(), lib.calls.end(), "WriteProfile");
        auto const ui = std::find(lib.calls.begin(), lib.calls.end(), "StartEapHostPeerInvokeConfigUI");
        EXPECT_EQ(ui != lib.calls.end(), fast);
        if (fast) {
            // The EAP configuration window starts only after the profile is written.
            EXPECT_LT(write, ui);
        }
        EXPECT_EQ(sent(MSG_ENABLE_CONFIG_UI, 0), fast ? 1 : 0);
        EXPECT_EQ(stored("Corp")->enumAuthenProtocol, std::uint32_t(method));
    }
}

TEST_F(ProfileEditorTest, ThePacListIsReadByTheListProtocol)
{
    lib.add("Corp", "CorpNet", AUTH_WPA2, ENC_AES).enumAuthenProtocol = EAP_FAST;
    lib.pac_lists["Corp"] = { PAC_ENTRY { 1, "a", "" }, PAC_ENTRY { 2, "b", "" } };
    // Two entries at the count, five at the read, so the editor asks again; three ReadPACList
    // calls end with 5 rows.
    lib.pac_growth = 3; // the list grows between the count and the read: asked once more
    sys().m_strName = "Corp";
    // Loads through the editor without opening it, by the name set on the system tab.
    editor->LoadProfile();
    EXPECT_EQ(editor->m_nPACCount, 5);
    EXPECT_EQ(std::count(lib.calls.begin(), lib.calls.end(), "ReadPACList"), 3);
    EXPECT_EQ(editor->m_pPage8021XDlg->m_PacRows.size(), 5u);
}

TEST_F(ProfileEditorTest, LoadedValuesIndexNothingUnchecked)
{
    WLANPROFILE& p = lib.add("Odd", "OddNet", AUTH_SHARED, ENC_WEP);
    p.wepDefaultKey = 9;
    p.lTxPower = 9;
    p.enumPSMode = 7;
    p.lRtsThre = 99999;
    p.bUseRTSThre = 1;
    p.lFragThre = 10;
    p.bUseFragThre = 1;
    lib.win_os = 8;
    edit("Odd", "1");
    // Out-of-range loaded values are brought into range: default key 9 gives 0, power 9 gives 0,
    // save mode 7 gives 1, RTS 99999 gives 2347 and fragmentation 10 gives 256.
    EXPECT_EQ(auth().m_model.state.default_key, 0);
    EXPECT_EQ(sys().m_nTxPower, 0);
    EXPECT_EQ(sys().m_nPowerSave, 1);
    EXPECT_EQ(sys().m_nRtsValue, 2347);
    EXPECT_EQ(sys().m_nFragValue, 256);
}

// [SECTION] The system configuration tab

TEST_F(ProfileEditorTest, SystemConfigurationPreset)
{
    ScanListBuffer list;
    list.add(scan_entry(1, 1)).add(scan_entry(2, 6));
    // The first entry starts four bytes into the buffer; its SSID and mode are overwritten to
    // model an ad hoc network.
    auto* first = reinterpret_cast<NDIS_WLAN_BSSID_EX*>(list.data() + 4);
    first->Ssid.SsidLength = 7;
    std::memcpy(first->Ssid.Ssid, "Gamers!", 7);
    first->InfrastructureMode = 0;
    std::memcpy(G_VxWlLib.pBssidList, list.data(), BSSID_LIST_BUFFER_SIZE);
    // Only the first entry is passed in, while the scan list copied above still holds two.
    editor->PresetNewProfile("PROF1", "0", first, 5, "AES", 1);
    show();
    // The ID "0" handed in shows as "1".
    EXPECT_EQ(sys().m_strID, "1");
    EXPECT_EQ(sys().m_nNetworkType, 0);
    EXPECT_EQ(sys().m_strChannel, "1");
    EXPECT_EQ(int(sys().m_comboSSID.SendMessage(CB_GETCOUNT)), 2);
    EXPECT_EQ(int(sys().m_comboSSID.SendMessage(CB_GETCURSEL)), 0);
    EXPECT_EQ(sys().m_comboSSID.FetchCellText(0, 1), "020000000001");
    // Set because the profile was preset from a scan entry.
    EXPECT_TRUE(sys().m_bFromSiteSurvey);
    std::vector<std::string> channels;
    for (int row = 0; row < int(sys().m_comboChannel.SendMessage(CB_GETCOUNT)); ++row) {
        channels.push_back(sys().m_comboChannel.FetchCellText(row, 0).str());
    }
    EXPECT_EQ(channels, (std::vector<std::string> { "1", "6", "11", "36", "44", "48" }));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_CHANNEL)));
}

TEST_F(ProfileEditorTest, ALoadedSsidMissingFromTheScanListIsTheSelectedLastRow)
{
    ScanListBuffer list;
    list.add(scan_entry(1, 1)).add(scan_entry(2, 6));
    std::memcpy(G_VxWlLib.pBssidList, list.data(), BSSID_LIST_BUFFER_SIZE);
    lib.add("Far", "Far Away");
    edit("Far", "1");
    ASSERT_EQ(int(sys().m_comboSSID.SendMessage(CB_GETCOUNT)), 3);
    // A loaded SSID missing from two scan rows becomes a third row at index 2 and is selected.
    EXPECT_EQ(int(sys().m_comboSSID.SendMessage(CB_GETCURSEL)), 2);
    EXPECT_EQ(sys().m_comboSSID.FetchCellText(2, 0), "Far Away");
}

TEST_F(ProfileEditorTest, NetworkTypeCommands)
{
    add();
    tab(TAB_BUTTON_AUTH);
    command(auth(), auth_command(kAuthOpen));
    command(auth(), cipher_command(kCipherWep));
    ASSERT_TRUE(::IsWindowVisible(::GetDlgItem(auth().m_hWnd, CPageAuthEncryDlg::IDC_USE_8021X)));
    // 802.1X is offered for open WEP in infrastructure mode, and ticking it enables the 802.1X
    // tab.
    click(auth(), CPageAuthEncryDlg::IDC_USE_8021X);
    EXPECT_TRUE(editor->tab_button(TAB_BUTTON_8021X)->IsWindowEnabled());
    tab(TAB_BUTTON_SYSCONFIG);
    command(sys(), CPageSystemConfigDlg::ID_PREAMBLE_LONG);
    // Ad hoc hides and clears the 802.1X choice, disables its tab, enables the preamble and
    // disables the power-save control.
    command(sys(), CPageSystemConfigDlg::ID_ADHOC);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(auth().m_hWnd, CPageAuthEncryDlg::IDC_USE_8021X)));
    EXPECT_EQ(auth().m_model.state.b8021x, 0);
    EXPECT_FALSE(editor->tab_button(TAB_BUTTON_8021X)->IsWindowEnabled());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_PREAMBLE)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_CAM)));
    command(sys(), CPageSystemConfigDlg::ID_INFRA);
    // Back in infrastructure mode the preamble is reset to 0 and disabled, and the channel control
    // is hidden.
    EXPECT_EQ(sys().m_nPreamble, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_PREAMBLE)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_CHANNEL)));
}

TEST_F(ProfileEditorTest, ThresholdEdits)
{
    add();
    click(sys(), CPageSystemConfigDlg::IDC_USE_RTS);
    click(sys(), CPageSystemConfigDlg::IDC_USE_FRAG);
    type(sys(), CPageSystemConfigDlg::IDC_RTS, "3000");
    // RTS above its range is rewritten to 2347 in the edit.
    EXPECT_EQ(text_of(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_RTS)), "2347");
    type(sys(), CPageSystemConfigDlg::IDC_RTS, "99999999999999999999");
    // A number too large for an int still ends at 2347.
    EXPECT_EQ(sys().m_nRtsValue, 2347);
    type(sys(), CPageSystemConfigDlg::IDC_FRAG, "100");
    EXPECT_EQ(text_of(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_FRAG)), "100");
    // Fragmentation below range keeps its typed text while the slider stays at 256.
    EXPECT_EQ(int(sys().m_sliderFrag.SendMessage(TBM_GETPOS)), 256);
    click(sys(), CPageSystemConfigDlg::IDC_USE_FRAG);
    // Unticking fragmentation resets the edit to 2346 and disables it.
    EXPECT_EQ(text_of(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_FRAG)), "2346");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sys().m_hWnd, CPageSystemConfigDlg::IDC_FRAG)));
}

TEST_F(ProfileEditorTest, AdHocIsGreyedWhileTheAdapterServesAsAccessPoint)
{
    add();
    UxMenu* menu = sys().m_btnNetType.drop_menu();
    ASSERT_NE(menu, nullptr);
    HMENU const items = menu->GetSubMenu(0);
    for (int op_mode : { 1, 0 }) {
        lib.op_mode = op_mode;
        // The opening message is sent for each access-point mode; ad hoc is greyed only while
        // op_mode is nonzero, infrastructure never.
        sys().SendMessage(CPageSystemConfigDlg::WM_MENU_OPENING, reinterpret_cast<WPARAM>(items), 0);
        EXPECT_EQ((GetMenuState(items, CPageSystemConfigDlg::ID_ADHOC, MF_BYCOMMAND) & MF_GRAYED) != 0, op_mode != 0);
        EXPECT_EQ(GetMenuState(items, CPageSystemConfigDlg::ID_INFRA, MF_BYCOMMAND) & MF_GRAYED, 0u);
    }
}

TEST_F(ProfileEditorTest, TheAuthenticationTabChoosesItsMenusAndGreysThem)
{
    add();
    UxMenu* modes = auth().m_btnAuth.drop_menu();
    ASSERT_NE(modes, nullptr);
    HMENU const items = modes->GetSubMenu(0);
    EXPECT_NE(GetMenuState(items, 32941, MF_BYCOMMAND), UINT(-1)); // menu 246 on the newer system
    EXPECT_EQ(GetMenuState(items, 32816, MF_BYCOMMAND), UINT(-1));
    command(sys(), CPageSystemConfigDlg::ID_ADHOC);
    tab(TAB_BUTTON_AUTH);
    auth().SendMessage(CPageAuthEncryDlg::WM_AUTH_MENU, reinterpret_cast<WPARAM>(items), 0);
    // In ad hoc 32812 is greyed and 32815 is not.
    EXPECT_NE(GetMenuState(items, 32812, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(items, 32815, MF_BYCOMMAND) & MF_GRAYED, 0u); // the library allows WPA2-PSK in ad hoc
}


// Pictures of both tabs and of the key hint, beside the test binary, for a person to look at;
// the texts each tab shows by the window tree, and the hint's text and its drawing.
TEST_F(ProfileEditorTest, SnapshotsOfTheTabsAndTheKeyHint)
{
    std::filesystem::path const folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "profile_editor_snapshots";
    std::filesystem::create_directories(folder);
    auto write = [&](char const* name) {
        pump();
        HDC const whole = ::GetWindowDC(parent.m_hWnd);
        EXPECT_TRUE(platform::gdi::write_png(whole, (folder / (std::string(name) + ".png")).string()));
        ::ReleaseDC(parent.m_hWnd, whole);
    };
    // Whether a shown window of `page` has exactly `text`, by the window tree.
    auto shows_text = [](CWnd& page, std::string const& text) {
        std::istringstream lines(platform::display::dump_window(page.m_hWnd));
        for (std::string line; std::getline(lines, line);) {
            // "... <state> <text> <needed> <room>": the text lies between the state's tab and the
            // last but one.
            std::size_t const state = line.find("\tV");
            // `from` is the tab after the state field; the `to` guard keeps rfind from starting
            // below zero when the only tab is at the front.
            std::size_t const from = state == std::string::npos ? state : line.find('\t', state + 1);
            std::size_t const last = line.rfind('\t');
            std::size_t const to = last == std::string::npos || last == 0 ? last : line.rfind('\t', last - 1);
            // A line counts only when it starts with "window\t", has a field starting with 'V' and
            // its text between those tabs equals `text`; "window\t1\t…\tVE\tSSID\t…\t…" matches
            // "SSID".
            if (line.rfind("window\t", 0) == 0 && from != std::string::npos && from < to
                && line.substr(from + 1, to - from - 1) == text)
                return true;
        }
        return false;
    };
    // The program's own texts, in an editor made after they are read.
    editor.reset();
    G_UiStr.load_from(std::filesystem::path(DIALOGS_RESOURCES).parent_path().string() + "/", "0409");
    editor = std::make_unique<CProfileEditorDlg>(&parent);
    // Made as a child of the fixture's parent; the ASSERT stops the test if creation fails.
    ASSERT_TRUE(editor->Create(CProfileEditorDlg::IDD, &parent));
    add("Home", "4");
    type(sys(), CPageSystemConfigDlg::IDC_SSID, "HomeNet 5G");
    write("system-configuration");
    for (char const* text : { "HomeNet 5G", "SSID" })
        EXPECT_TRUE(shows_text(sys(), text)) << text << "\n" << platform::display::dump_window(sys().m_hWnd);
    tab(TAB_BUTTON_AUTH);
    command(auth(), auth_command(kAuthWpa2Psk));
    type(auth(), CPageAuthEncryDlg::IDC_PSK, "1234567");
    write("authentication");
    // The key edit shows in the tree as one star per character, never the key.
    for (char const* text : { "Authentication type", "WPA2-PSK", "Encryption type", "*******" })
        EXPECT_TRUE(shows_text(auth(), text)) << text << "\n" << platform::display::dump_window(auth().m_hWnd);
    // The typed key never shows as text in the tree.
    EXPECT_FALSE(shows_text(auth(), "1234567")) << platform::display::dump_window(auth().m_hWnd);
    ok();
    CInfoWnd* const hint = auth().m_editPsk.info_window();
    ASSERT_TRUE(hint && ::IsWindowVisible(hint->m_hWnd));
    // The hint pads its message with a space at either end.
    EXPECT_EQ(std::string(hint->text()), " The WPA2 pre-shared key must be 8 to 63 characters, or 64 hexadecimal digits. ");
    HDC const dc = ::GetWindowDC(hint->m_hWnd);
    EXPECT_TRUE(platform::gdi::write_png(dc, (folder / "key-hint.png").string()));
    // The text is drawn: inside its border the hint holds ink of another colour than its
    // background, in more than a few pixels.
    CRect box;
    ::GetWindowRect(hint->m_hWnd, &box);
    // The pixel three in from the corner is taken as the background; only the window's width and
    // height are used from its screen rectangle.
    COLORREF const background = ::GetPixel(dc, 3, 3);
    int ink = 0;
    for (int y = 3; y < box.Height() - 3; ++y)
        for (int x = 3; x < box.Width() - 3; ++x)
            ink += ::GetPixel(dc, x, y) != background;
    EXPECT_GT(ink, 100) << "pixels of text in the hint";
    ::ReleaseDC(hint->m_hWnd, dc);
}
