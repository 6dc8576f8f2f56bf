// The WPS profile dialog: what OK writes back in each role, the key checks of the registrar's
// credential, the key-length and encryption choices, the Show Password option; and the WPS tab
// of the access point detail showing each text it is handed beside its label.
#include "FeaturesFixture.h"
#include "WpsTestCredential.h"

#include "station/controls/CInfoWnd.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/WpsGlobals.h"
#include "station/features/PageWPSProfile.h"
#include "station/features/PageWPSStatusDlg.h"

#include "platform/display/WindowTreeDump.h"
#include "platform/display/tests/SnapshotReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Registers itself as the hide-dialog services in its constructor and unregisters in its
// destructor, so the registration lasts exactly as long as the object. config_window answers the
// handle it was built with.
class ParentServices : public HideDlgServices {
public:
    explicit ParentServices(HWND window)
        : m_window(window)
    {
        set_hide_dlg_services(this);
    }
    ~ParentServices() override { set_hide_dlg_services(nullptr); }
    HWND config_window() const override { return m_window; }

private:
    HWND m_window;
};

// Every credential here carries the SSID that open_with also writes into m_strSSID, so the dialog
// sees one network throughout.
WPS_CREDENTIAL credential(std::uint32_t auth, std::uint32_t encr, char const* key, std::uint32_t index = 0)
{
    return wps_credential("ExRegNW0A1B2C", auth, encr, key, index);
}

class WpsProfileDialogTest : public FeaturesTest {
protected:
    // The services come after the base SetUp because the parent window only exists then. The
    // globals are saved before being overwritten, and the registrar role and the Show Password
    // option are set before Create, so each test starts from a created registrar dialog.
    void SetUp() override
    {
        FeaturesTest::SetUp();
        services.emplace(parent.m_hWnd);
        saved_ui = G_UiStr;
        saved_show = G_VxWlLib.bShowPassword;
        G_VxWlLib.bShowPassword = 1;
        G_UiStr.IDS_WPS_WPA_ERROR = "wpa error";
        G_UiStr.IDS_WPS_26LENGTH_ERROR = "26 error";
        G_UiStr.IDS_OPENSYSTEM = "Open";
        G_nConfigMode = WPS_ROLE_REGISTRAR;
        ASSERT_TRUE(dialog.Create(CPageWPSProfile::IDD, &host));
    }
    // The role goes back to enrollee rather than to a saved value, and the services are dropped
    // only after the dialog is gone.
    void TearDown() override
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        G_UiStr = saved_ui;
        G_VxWlLib.bShowPassword = saved_show;
        G_nConfigMode = WPS_ROLE_ENROLLEE;
        services.reset();
        FeaturesTest::TearDown();
    }

    // Starts from an empty profile that holds just this credential, selected at index 0. Hiding
    // and then showing the window gives the dialog a fresh show, which is when these tests expect
    // its controls to be filled from these fields. pump runs whatever that show posts.
    void open_with(WPS_CREDENTIAL const& c)
    {
        dialog.m_WpsProfile = WPS_PROFILE {};
        dialog.m_WpsProfile.ProfileCnt = 1;
        dialog.m_WpsProfile.Profile[0] = c;
        dialog.m_nSelIndex = 0;
        dialog.m_strSSID = "ExRegNW0A1B2C";
        dialog.ShowWindow(SW_HIDE);
        dialog.ShowWindow(SW_SHOW);
        pump();
    }
    HWND item(int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification is sent by hand to make
    // the dialog react as it would to a user's choice.
    void select(int combo, int index)
    {
        ::SendMessage(item(combo), CB_SETCURSEL, WPARAM(index), 0);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(item(combo)));
        pump();
    }
    // Only the BN_CLICKED notification is sent. A check box's state must be set beforehand, as the
    // Show Password test does.
    void click(int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(item(id)));
        pump();
    }
    // Replacing the whole text, as a paste does, skips any per-key filtering of the edit. That is
    // how a non-hexadecimal digit gets into a hexadecimal key.
    void type_key(char const* key) { ::SetWindowText(item(CPageWPSProfile::IDC_KEY), key); }
    std::string key() const { return text_of(item(CPageWPSProfile::IDC_KEY)); }
    // The lParam of the last MSG_SHOW_WPSPROFILE the window got; -1 for none.
    LPARAM answer() const
    {
        // Searches newest first, so a later answer hides an earlier one. The tests read 0 after an
        // enrollee close and 1 after a registrar write-back.
        for (auto it = parent.privates.rbegin(); it != parent.privates.rend(); ++it)
            if (it->message == MSG_SHOW_WPSPROFILE && it->wParam == 0)
                return it->lParam;
        return -1;
    }
    // The hint beside the key edit, without the blanks it is padded with.
    std::string hint()
    {
        // With no info window yet, the hint is empty.
        std::string text = dialog.KeyEdit().info_window() ? dialog.KeyEdit().info_window()->text().GetString() : "";
        // For an all-blank text, find_first_not_of gives npos and this erase empties the string.
        // find_last_not_of then gives npos, npos + 1 wraps to 0, and the second erase does
        // nothing.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // Made once the parent window exists: it stands for the configuration window.
    std::optional<ParentServices> services;
    CUISTR saved_ui;
    int saved_show {};
    CPageWPSProfile dialog { &host };
};

}

// In the enrollee role the credential fields are hidden and not editable. OK answers 0, and the
// stored credential stays byte for byte as given even after the SSID text was changed.
TEST_F(WpsProfileDialogTest, EnrolleeOkClosesWithoutWritingBack)
{
    G_nConfigMode = WPS_ROLE_ENROLLEE;
    WPS_CREDENTIAL const c = credential(32, 8, "printer-pass");
    open_with(c);
    EXPECT_FALSE(dialog.editing());
    EXPECT_FALSE(::IsWindowVisible(item(CPageWPSProfile::IDC_AUTH)));
    ::SetWindowText(item(CPageWPSProfile::IDC_SSID), "Changed");
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), 0);
    EXPECT_EQ(std::memcmp(&dialog.m_WpsProfile.Profile[0], &c, sizeof c), 0);
}

TEST_F(WpsProfileDialogTest, RegistrarPassphraseNeedsEightCharacters)
{
    // A 64-character hexadecimal key with auth 32 and encryption 8 opens on authentication item 2
    // and encryption item 1.
    open_with(credential(32, 8, "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"));
    ASSERT_TRUE(dialog.editing());
    EXPECT_EQ(::SendMessage(item(CPageWPSProfile::IDC_AUTH), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(::SendMessage(item(CPageWPSProfile::IDC_ENCR), CB_GETCURSEL, 0, 0), 1);
    // Seven characters are refused: no answer is sent, and the hint shows the WPA error text.
    type_key("seven77");
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), -1);
    EXPECT_EQ(hint(), "wpa error");
    // Encryption item 0 stores 4 and item 1 stores 8. Each OK writes back the same 8-character key
    // with key index 0.
    struct Case {
        int encryption_item;
        std::uint32_t encr;
    } const cases[] = { { 0, 4 }, { 1, 8 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.encr);
        select(CPageWPSProfile::IDC_ENCR, c.encryption_item);
        type_key("eight888");
        click(CPageWPSProfile::IDC_OK);
        EXPECT_EQ(answer(), 1);
        WPS_CREDENTIAL const& w = dialog.m_WpsProfile.Profile[0];
        EXPECT_EQ(w.AuthType, 32u);
        EXPECT_EQ(w.EncrType, c.encr);
        EXPECT_EQ(w.KeyIndex, 0u);
        EXPECT_EQ(w.KeyLength, 8u);
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(w.Key), 8), "eight888");
    }
}

// A 64-character key must be hexadecimal: 64 'x' characters are refused, and 64 'a' characters are
// stored with KeyLength 64.
TEST_F(WpsProfileDialogTest, SixtyFourCharactersMustBeHexadecimal)
{
    open_with(credential(32, 8, "eight888"));
    type_key(std::string(64, 'x').c_str());
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), -1);
    type_key(std::string(64, 'a').c_str());
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), 1);
    EXPECT_EQ(dialog.m_WpsProfile.Profile[0].KeyLength, 64u);
}

TEST_F(WpsProfileDialogTest, WepKeyLengthAndIndexAreStored)
{
    // Auth 1 with encryption 2 opens with a 5-character key limit. Key-length item 2 empties the
    // key and raises the limit to 13, and item 3 takes 26 hexadecimal digits.
    open_with(credential(1, 2, "12345"));
    EXPECT_EQ(dialog.key_limit(), 5);
    EXPECT_EQ(key(), "12345");
    select(CPageWPSProfile::IDC_KEY_LENGTH, 2);
    EXPECT_EQ(key(), "") << "a new length empties the key";
    EXPECT_EQ(dialog.key_limit(), 13);
    select(CPageWPSProfile::IDC_KEY_LENGTH, 3);
    type_key("0123456789abcdef012345678g");
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), -1) << "a pasted non-hexadecimal digit";
    EXPECT_EQ(hint(), "26 error");
    type_key("0123456789abcdef0123456789");
    // Key-index item 2 is stored as KeyIndex 2.
    select(CPageWPSProfile::IDC_KEY_INDEX, 2);
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), 1);
    WPS_CREDENTIAL const& w = dialog.m_WpsProfile.Profile[0];
    EXPECT_EQ(w.AuthType, 1u);
    EXPECT_EQ(w.EncrType, 2u);
    EXPECT_EQ(w.KeyLength, 26u);
    EXPECT_EQ(w.KeyIndex, 2u);
}

TEST_F(WpsProfileDialogTest, OpenWithoutEncryptionAsksBeforeStoring)
{
    open_with(credential(32, 8, "eight888"));
    // Choosing item 0 in both boxes clears the key, and OK then asks through a modal box before
    // storing anything.
    select(CPageWPSProfile::IDC_AUTH, 0);
    select(CPageWPSProfile::IDC_ENCR, 0);
    EXPECT_EQ(key(), "");
    int asked = 0;
    // The hook gets each modal box. The answer is posted, so the box's own message loop takes it
    // once that loop runs.
    platform::user::set_modal_hook([&](HWND box) {
        ++asked;
        ::PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    });
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answer(), -1);
    // Confirming stores auth 1, encryption 1 and an empty key.
    platform::user::set_modal_hook([&](HWND box) { ::PostMessage(box, WM_COMMAND, IDOK, 0); });
    click(CPageWPSProfile::IDC_OK);
    EXPECT_EQ(answer(), 1);
    EXPECT_EQ(dialog.m_WpsProfile.Profile[0].AuthType, 1u);
    EXPECT_EQ(dialog.m_WpsProfile.Profile[0].EncrType, 1u);
    EXPECT_EQ(dialog.m_WpsProfile.Profile[0].KeyLength, 0u);
}

TEST_F(WpsProfileDialogTest, ShowPasswordOptionOffHidesTheBoxAndMasksTheKey)
{
    // With the option off when the dialog opens, the check box is hidden and the key is masked
    // with '*'.
    G_VxWlLib.bShowPassword = 0;
    open_with(credential(32, 8, "eight888"));
    EXPECT_FALSE(::IsWindowVisible(item(CPageWPSProfile::IDC_SHOW_PASSWORD)));
    EXPECT_EQ(::SendMessage(item(CPageWPSProfile::IDC_KEY), EM_GETPASSWORDCHAR, 0, 0), '*');
    // click only sends the notification, so the check is set first. With the option back on, the
    // box shows and the mask goes.
    G_VxWlLib.bShowPassword = 1;
    ::SendMessage(item(CPageWPSProfile::IDC_SHOW_PASSWORD), BM_SETCHECK, BST_CHECKED, 0);
    click(CPageWPSProfile::IDC_SHOW_PASSWORD);
    EXPECT_TRUE(::IsWindowVisible(item(CPageWPSProfile::IDC_SHOW_PASSWORD)));
    EXPECT_EQ(::SendMessage(item(CPageWPSProfile::IDC_KEY), EM_GETPASSWORDCHAR, 0, 0), 0);
}

// The WPS tab of an access point's details shows each text handed in on the line of its label,
// to the label's right, as the window tree shows them.
TEST_F(FeaturesTest, WpsStatusTabShowsEachTextBesideItsLabel)
{
    // Entry i fills m_strTexts[i], so the order here must match the order of the tab's text slots.
    std::pair<char const*, char const*> const lines[] = {
        { "Authentication type", "WPA2-PSK" },
        { "Encryption type", "AES" },
        { "Config Methods", "Label Display PushButton" },
        { "Device Password ID", "Default (PIN)" },
        { "Selected Registrar", "FALSE" },
        { "State", "Configured" },
        { "Version", "1.0" },
        { "AP Setup Locked", "TRUE" },
        { "UUID-E", "0a1b2c3d4e5f60718293a4b5c6d7e8f9" },
        { "RF Bands", "2.4 GHz" },
    };
    // The labels in the program's English texts.
    struct Restore {
        // Restores the texts on every exit, including the early return of a failed ASSERT.
        CUISTR saved = G_UiStr;
        ~Restore() { G_UiStr = saved; }
    } const restore;
    G_UiStr.load_from(std::filesystem::path(FEATURES_RESOURCES).parent_path().string() + "/", "0409");
    // The host is shown too, because a child counts as visible only when every parent is, and only
    // lines marked visible are kept below.
    host.ShowWindow(SW_SHOW);
    CPageWPSStatusDlg tab { &host };
    ASSERT_TRUE(tab.Create(CPageWPSStatusDlg::IDD, &host));
    tab.ShowWindow(SW_SHOW);
    for (std::size_t i = 0; i < std::size(lines); ++i)
        tab.m_strTexts[i] = lines[i].second;
    // UpdateData(FALSE) copies m_strTexts into the controls, and pump lets any posted work finish
    // before the dump.
    tab.UpdateData(FALSE);
    pump();

    struct Shown {
        std::string text;
        CRect rect;
    };
    std::vector<Shown> shown;
    std::string const tree = platform::display::dump_window(tab.m_hWnd);
    std::istringstream in(tree);
    for (std::string line; std::getline(in, line);) {
        auto const f = platform::display::testing::split_fields(line);
        CRect r;
        // Keeps lines whose first field is "window", whose second is "1" and whose seventh starts
        // with 'V', and whose sixth field parses as four integers: left, top, right, bottom. The
        // eighth field, when present, is the text.
        if (f.size() > 6 && f[0] == "window" && f[1] == "1" && f[6][0] == 'V'
            && std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom) == 4)
            shown.push_back({ f.size() > 7 ? f[7] : "", r });
    }
    // On failure the whole dump is printed.
    SCOPED_TRACE(tree);
    for (auto const& [label, value] : lines) {
        SCOPED_TRACE(label);
        auto const at = std::find_if(shown.begin(), shown.end(), [&](Shown const& s) { return s.text == label; });
        ASSERT_NE(at, shown.end()) << "no label shows it";
        // The nearest shown window to the label's right on its line.
        Shown const* beside = nullptr;
        // A candidate starts at or to the right of the label's right edge and overlaps it
        // vertically, and the leftmost candidate wins. For a label at (10,20,100,34), a window at
        // (110,18,200,36) qualifies. One at (110,40,200,54) does not, since its top is below the
        // label's bottom.
        for (Shown const& s : shown)
            if (&s != &*at && s.rect.left >= at->rect.right && s.rect.top < at->rect.bottom && s.rect.bottom > at->rect.top
                && (!beside || s.rect.left < beside->rect.left))
                beside = &s;
        ASSERT_NE(beside, nullptr) << "nothing beside the label";
        EXPECT_EQ(beside->text, value);
    }
    tab.DestroyWindow();
}
