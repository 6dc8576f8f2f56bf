// The WPS profile dialog in view mode (the enrollee's role), opened by the WPS page's Profile
// Detail for one stored credential after another: the key length, key index and key material
// texts and the ASCII Format box, as the dialog shows them.
#include "PageRunHarness.h"

#include "station/app/HideDlg.h"
#include "station/features/PageWPSDlg.h"
#include "station/features/PageWPSProfile.h"

#include <cstring>

using station::testing::PageRunTest;

namespace {

// The SSID is always the 10 bytes of "HomeNet 5G". The key is copied without its terminator, so an
// empty key gives a KeyLength of 0.
WPS_CREDENTIAL credential(std::uint32_t auth, std::uint32_t encryption, char const* key, std::uint32_t index = 0)
{
    WPS_CREDENTIAL c {};
    c.SsidLength = 10;
    std::memcpy(c.Ssid, "HomeNet 5G", 10);
    c.AuthType = auth;
    c.EncrType = encryption;
    c.KeyIndex = index;
    c.KeyLength = std::uint32_t(std::strlen(key));
    std::memcpy(c.Key, key, c.KeyLength);
    return c;
}

// Each test starts from an empty option file.
class WpsViewRun : public PageRunTest {
protected:
    void SetUp() override
    {
        PageRunTest::SetUp();
        options("");
    }
    static std::string text(CWnd& dialog, int id)
    {
        // Text past 127 characters is cut off; the longest expected text here has 26.
        char buffer[128] {};
        ::GetWindowText(::GetDlgItem(dialog.m_hWnd, id), buffer, sizeof buffer);
        return buffer;
    }
    static bool shown(CWnd& dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, id)) != FALSE; }
};

}

TEST_F(WpsViewRun, EachCredentialShowsItsOwnKey)
{
    using P = CPageWPSProfile;
    struct Case {
        char const* name;
        WPS_CREDENTIAL credential;
        char const* length;
        char const* index;
        char const* material;
        bool ascii_box;
    };
    // An ASCII WEP key shows as hex, two digits per character: 'a' becomes 61, so 5 characters
    // give length 10. A key typed as hex digits shows as is, with no ASCII box. The index shows as
    // Key# plus one, so index 1 gives Key#2; an open network shows none. The final open case
    // checks that a WEP view leaves nothing behind.
    Case const cases[] = {
        { "open", credential(1, 1, ""), "0", "", "", false },
        { "WPA2-PSK", credential(32, 8, "correct horse"), "13", "Key#1", "correct horse", false },
        { "WEP of 5 characters", credential(1, 2, "abcde", 1), "10", "Key#2", "6162636465", true },
        { "WEP of 13 characters", credential(1, 2, "abcdefghijklm"), "26", "Key#1", "61fef151325b4b7f12b3fa51f3", true },
        { "WEP of 10 digits", credential(1, 2, "0123456789", 2), "10", "Key#3", "0123456789", false },
        { "WEP of 26 digits", credential(1, 2, "00112233445566778899AABBCC"), "26", "Key#1", "00112233445566778899AABBCC",
            false },
        { "shared WEP of 26 digits", credential(4, 2, "00112233445566778899AABBCC", 3), "26", "Key#4",
            "00112233445566778899AABBCC", false },
        { "open after WEP", credential(1, 1, ""), "0", "", "", false },
    };
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        click(window.kind_button(BTN_WPS));
        CPageWPSDlg& page = *window.m_pPageWPSDlg;
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            // The whole profile is reset, so no field of the previous case carries into this one.
            page.m_WpsProfile = WPS_PROFILE {};
            page.m_WpsProfile.ProfileCnt = 1;
            page.m_WpsProfile.Profile[0] = c.credential;
            // Refills the profile list from m_WpsProfile.
            page.DisplayWPSProfile();
            page.m_listProfile.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ::EnableWindow(::GetDlgItem(page.m_hWnd, CPageWPSDlg::IDC_DETAIL), TRUE);
            click(page.GetDlgItem(CPageWPSDlg::IDC_DETAIL));
            ASSERT_EQ(window.current_sub_dialog(), CVxUI2008Dlg::SUB_WPS_PROFILE);
            P& dialog = *window.m_pPageWPSProfile;
            EXPECT_EQ(text(dialog, P::IDC_KEY_LENGTH_TEXT), c.length);
            EXPECT_EQ(text(dialog, P::IDC_KEY_INDEX_TEXT), c.index);
            EXPECT_EQ(text(dialog, P::IDC_KEY), c.material);
            EXPECT_EQ(shown(dialog, P::IDC_ASCII), c.ascii_box);
            if (c.ascii_box) {
                // The ASCII form of a key typed as characters: the characters, at half the length.
                ::SendMessage(::GetDlgItem(dialog.m_hWnd, P::IDC_ASCII), BM_CLICK, 0, 0);
                settle();
                std::string const typed(reinterpret_cast<char const*>(c.credential.Key), c.credential.KeyLength);
                EXPECT_EQ(text(dialog, P::IDC_KEY), typed);
                // Back to the character count; for example, "abcde" goes from 10 to 5.
                EXPECT_EQ(text(dialog, P::IDC_KEY_LENGTH_TEXT), std::to_string(c.credential.KeyLength));
            }
            // Closing the dialog lets the next case's Detail click open it fresh.
            click(dialog.GetDlgItem(P::IDC_CANCEL));
        }
    });
}
