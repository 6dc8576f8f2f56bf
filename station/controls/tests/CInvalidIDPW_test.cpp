/*
 * Tests the dialog shown when 802.1X credentials are rejected or authentication times out. It runs
 * against a contract library that records its calls and a recording parent that keeps the private
 * messages it receives. The fixture gives the library one active profile, swaps in recognisable UI
 * strings, turns message boxes into a list that answers IDOK, binds two station flags and creates
 * the dialog once. Each test then reshows the dialog through show(), types into the edits, clicks
 * buttons by message, and checks the library, the parent's messages and the flags. TearDown undoes
 * the bindings and restores the strings.
 */
#include "DialogsFixture.h"

#include "platform/system/DebugOutput.h"
#include "station/controls/CInvalidIDPW.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "wlan/profile/ProfileFields.h"

#include <cstring>
#include <optional>

using namespace station::controls;

class InvalidIDPWTest : public DialogsTest {
protected:
    // Everything the dialog may read is prepared before Create, which comes last. The library
    // lives in an optional so TearDown can destroy it before the base fixture tears down.
    void SetUp() override
    {
        DialogsTest::SetUp();
        library.emplace();
        library->add("Office", "Office");
        library->active = "Office";
        // The whole string table is copied, so TearDown restores every entry overwritten here.
        saved_ui = G_UiStr;
        G_UiStr.IDS_INVALID_IDPW = "Identity rejected";
        G_UiStr.IDS_PEAP_TIMEOUT = "PEAP timed out";
        G_UiStr.IDS_TLS_TIMEOUT = "TLS timed out";
        G_UiStr.IDS_TTLS_TIMEOUT = "TTLS timed out";
        G_UiStr.IDS_EAP_FAST_TIMEOUT = "EAP-FAST timed out";
        G_UiStr.IDS_MD5_TIMEOUT = "MD5 timed out";
        G_UiStr.IDS_LEAP_TIMEOUT = "LEAP timed out";
        // OK and the identity label get distinctive texts, so a test can tell the dialog took them
        // from the string table.
        G_UiStr.IDS_OK = "OK!";
        G_UiStr.IDS_TUNNELID = "Identity >>";
        // No real box appears: each text is appended to boxes and answered IDOK, so validation
        // failures are asserted without a modal loop.
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        // reconnect starts TRUE so the Cancel test can see the dialog clear it.
        CInvalidIDPW::BindStationFlags(&hide_tab_icon, &reconnect);
        ASSERT_TRUE(dlg.Create(CInvalidIDPW::IDD, &parent));
    }
    void TearDown() override
    {
        // The binding is set through the class, not the instance, so it is cleared before the
        // fixture's flags are destroyed.
        CInvalidIDPW::BindStationFlags(nullptr, nullptr);
        SetMessageBoxHandler(nullptr);
        library.reset();
        G_UiStr = saved_ui;
        DialogsTest::TearDown();
    }

    // Hiding and reshowing reapplies the failure kind and protocol set in between; the tests rely
    // on that show transition, and pump() settles queued messages before anything is checked.
    void show(int kind, std::uint32_t protocol)
    {
        dlg.ShowWindow(SW_HIDE);
        dlg.m_nFailKind = kind;
        dlg.m_pProfile->enumAuthenProtocol = protocol;
        dlg.ShowWindow(SW_SHOW);
        pump();
    }
    HWND item(int id) const { return ::GetDlgItem(dlg.m_hWnd, id); }
    // The control's own WS_VISIBLE bit is read rather than IsWindowVisible, so the result does not
    // depend on whether the parent is visible.
    bool shown(int id) const { return (GetWindowLong(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    void enter(char const* identity, char const* password, char const* domain)
    {
        SetWindowText(item(CInvalidIDPW::IDC_IDENTITY), identity);
        SetWindowText(item(CInvalidIDPW::IDC_PASSWORD), password);
        SetWindowText(item(CInvalidIDPW::IDC_DOMAIN), domain);
    }
    // BM_CLICK is sent, not posted, so the OK handler has finished when this returns.
    void press_ok() { SendMessage(item(CInvalidIDPW::IDC_OK), BM_CLICK, 0, 0); }
    // Returns the parent's recorded private messages with this id, in the order received.
    std::vector<RecordingParent::Message> sent(UINT message) const
    {
        std::vector<RecordingParent::Message> out;
        for (auto const& m : parent.privates)
            if (m.message == message)
                out.push_back(m);
        return out;
    }

    // The stored "Office" profile, as the library keeps it.
    std::string stored(char const (WLANPROFILE::*field)[128]) const
    {
        // The pointer to member picks one of the profile's 128-byte text fields from the library's
        // stored copy.
        return wlan::profile::read_text(library->find("Office")->*field);
    }
    // Each profile the library was asked to join with is recorded here.
    std::vector<WLANPROFILE> const& joined() const { return library->joined; }

    std::optional<station::testing::ContractLibrary> library;
    CUISTR saved_ui;
    BOOL hide_tab_icon { FALSE };
    std::atomic<BOOL> reconnect { TRUE };
    std::vector<std::string> boxes;
    // Declared last, so it is destroyed before the flags and library it was bound to.
    CInvalidIDPW dlg { &parent };
};

TEST_F(InvalidIDPWTest, TextsAndCredentialRowsPerFailureAndMethod)
{
    struct Case {
        char const* name;
        int kind;
        std::uint32_t protocol;
        char const* message;
        bool identity;
        bool password;
        bool domain;
    };
    // Kind 1 is a rejection and kind 0 a time-out. A rejection shows the credential rows the
    // method uses; TLS shows identity only. A time-out shows none.
    Case const cases[] = {
        { "rejected, PEAP", 1, EAP_PEAP, "Identity rejected", true, true, false },
        { "rejected, TLS", 1, EAP_TLS, "Identity rejected", true, false, false },
        { "rejected, EAP-FAST", 1, EAP_FAST, "Identity rejected", true, true, true },
        { "rejected, LEAP", 1, EAP_LEAP, "Identity rejected", true, true, true },
        { "time-out, PEAP", 0, EAP_PEAP, "PEAP timed out", false, false, false },
        { "time-out, TLS", 0, EAP_TLS, "TLS timed out", false, false, false },
        { "time-out, TTLS", 0, EAP_TTLS, "TTLS timed out", false, false, false },
        { "time-out, EAP-FAST", 0, EAP_FAST, "EAP-FAST timed out", false, false, false },
        { "time-out, MD5", 0, EAP_MD5, "MD5 timed out", false, false, false },
        { "time-out, LEAP", 0, EAP_LEAP, "LEAP timed out", false, false, false },
        { "time-out, unknown method keeps the message", 0, 9, "LEAP timed out", false, false, false },
    };
    // The same dialog is reused in table order. With the unknown protocol 9, the message is left
    // unchanged, so it still reads "LEAP timed out" from the row before.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.kind, c.protocol);
        EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_MESSAGE)), c.message);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_LABEL_IDENTITY), c.identity);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_IDENTITY), c.identity);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_LABEL_PASSWORD), c.password);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_PASSWORD), c.password);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_LABEL_DOMAIN), c.domain);
        EXPECT_EQ(shown(CInvalidIDPW::IDC_DOMAIN), c.domain);
    }
}

TEST_F(InvalidIDPWTest, ShowsLabelsCardAndProfileFromTheirSources)
{
    show(1, EAP_PEAP);
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_LABEL_IDENTITY)), "Identity >>");
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_OK)), "OK!");
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_CARDNAME)), "Simulated Wireless LAN Adapter");
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_PROFILENAME)), "Office");
}

// The library writes a description of up to 255 bytes and its terminator; the card name shows it
// whole and nothing past the library's buffer is written.
TEST_F(InvalidIDPWTest, ALongCardDescriptionIsShownWhole)
{
    // 255 bytes fills the library's description buffer exactly. With 300 bytes the library itself
    // cuts the text to 255.
    library->driver_description = std::string(255, 'D');
    show(1, EAP_PEAP);
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_CARDNAME)), std::string(255, 'D'));
    library->driver_description = std::string(300, 'E');
    show(1, EAP_PEAP);
    EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_CARDNAME)), std::string(255, 'E')) << "cut by the library";
}

TEST_F(InvalidIDPWTest, OkWritesThroughTheLibraryAndReconnects)
{
    // b8021X is set so the status child matches the 802.1X row of the table in the next test.
    dlg.m_pProfile->b8021X = 1;
    // reconnect starts FALSE here, so the later EXPECT_TRUE proves OK set it.
    reconnect = FALSE;
    show(1, EAP_LEAP);
    enter("alice", "secret", "CORP");
    press_ok();
    // Stored in the active profile, then the link joined with the typed credentials.
    EXPECT_EQ(stored(&WLANPROFILE::chID), "alice");
    EXPECT_EQ(stored(&WLANPROFILE::chPassword), "secret");
    EXPECT_EQ(stored(&WLANPROFILE::chDomainName), "CORP");
    ASSERT_EQ(joined().size(), 1u);
    EXPECT_STREQ(joined()[0].chID, "alice");
    EXPECT_STREQ(joined()[0].chPassword, "secret");
    EXPECT_STREQ(joined()[0].chDomainName, "CORP");
    EXPECT_TRUE(reconnect);
    auto const status = sent(MSG_SHOW_AUTHSTATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].wParam, AUTHSTATUS_PROGRESS_CHILD);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "the dialog never closes itself";
}

TEST_F(InvalidIDPWTest, AuthenticationStatusChildByProfileKind)
{
    struct Case {
        char const* name;
        std::uint32_t b8021x;
        std::uint32_t mode;
        WPARAM child;
    };
    // 802.1X, WPA and WPA2 profiles ask the parent for child 10; WPA2-PSK and open ask for child
    // 0.
    Case const cases[] = { { "802.1X", 1, AUTH_OPEN, 10 }, { "WPA", 0, AUTH_WPA, 10 }, { "WPA2", 0, AUTH_WPA2, 10 },
        { "WPA2-PSK", 0, AUTH_WPA2_PSK, 0 }, { "open", 0, AUTH_OPEN, 0 } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so a size of 1 counts only this press.
        parent.privates.clear();
        dlg.m_pProfile->b8021X = c.b8021x;
        dlg.m_pProfile->enumAuthenMode = c.mode;
        // A time-out needs no typed credentials, so OK goes straight through to the status
        // request.
        show(0, EAP_PEAP);
        press_ok();
        auto const status = sent(MSG_SHOW_AUTHSTATUS);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0].wParam, c.child);
    }
}

TEST_F(InvalidIDPWTest, MissingCredentialsKeepTheDialogOpen)
{
    struct Case {
        char const* name;
        std::uint32_t protocol;
        char const* identity;
        char const* password;
        char const* box;
    };
    // The TLS row proves an empty password passes when the method uses none.
    Case const cases[] = {
        { "no identity", EAP_PEAP, "", "pw", "Must input Identity" },
        { "no password", EAP_TTLS, "bob", "", "Must input Password" },
        { "TLS needs no password", EAP_TLS, "bob", "", nullptr },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes, library calls and joins are reset each round, so each case counts only its own
        // press.
        boxes.clear();
        library->clear_calls();
        library->joined.clear();
        show(1, c.protocol);
        enter(c.identity, c.password, "");
        press_ok();
        if (c.box) {
            EXPECT_EQ(boxes, std::vector<std::string> { c.box });
            EXPECT_EQ(library->count("WriteIDnPasswd"), 0u);
            EXPECT_TRUE(joined().empty());
            EXPECT_EQ(text_of(item(CInvalidIDPW::IDC_IDENTITY)), c.identity) << "what was typed stays";
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(joined().size(), 1u);
        }
    }
}

TEST_F(InvalidIDPWTest, TimeOutReconnectsWithTheUnchangedProfile)
{
    std::strcpy(dlg.m_pProfile->chID, "kept");
    // On a time-out the typed text is ignored: nothing is written, and the join uses the profile
    // as it was.
    show(0, EAP_TTLS);
    enter("ignored", "ignored", "ignored");
    press_ok();
    EXPECT_EQ(library->count("WriteIDnPasswd"), 0u);
    EXPECT_EQ(library->count("WriteDomainName"), 0u);
    ASSERT_EQ(joined().size(), 1u);
    EXPECT_STREQ(joined()[0].chID, "kept");
}

TEST_F(InvalidIDPWTest, CancelStopsReconnectingAndShowsLinkStatus)
{
    show(1, EAP_PEAP);
    // Cancel joins nothing. It clears reconnect and sends the parent MSG_SHOW_INVALIDIDPW with
    // both parameters zero.
    SendMessage(item(CInvalidIDPW::IDC_CANCEL), BM_CLICK, 0, 0);
    EXPECT_FALSE(reconnect);
    auto const back = sent(MSG_SHOW_INVALIDIDPW);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].wParam, 0u);
    EXPECT_EQ(back[0].lParam, 0);
    EXPECT_TRUE(joined().empty());
}

TEST_F(InvalidIDPWTest, ShowingAgainClearsWhatWasTyped)
{
    show(1, EAP_LEAP);
    enter("alice", "secret", "CORP");
    // A reshow empties all three edits even though nothing was submitted.
    show(1, EAP_LEAP);
    for (int id : { CInvalidIDPW::IDC_IDENTITY, CInvalidIDPW::IDC_PASSWORD, CInvalidIDPW::IDC_DOMAIN })
        EXPECT_EQ(text_of(item(id)), "") << id;
}

// The library's buffers and the profile's fields hold 127 bytes and a terminator.
TEST_F(InvalidIDPWTest, CredentialsAreCutAt127BytesOnACharacterBoundary)
{
    // EAP-FAST shows all three rows, so every edit takes input.
    show(1, EAP_FAST);
    std::string const long_ascii(200, 'a');
    // Cutting at 127 bytes would split the two-byte character. The password therefore keeps only
    // the 126 'b' bytes, while the ASCII fields keep 127.
    std::string const accented = std::string(126, 'b') + "\xC3\xA9"; // 128 bytes, last character 2 bytes
    enter(long_ascii.c_str(), accented.c_str(), long_ascii.c_str());
    press_ok();
    EXPECT_EQ(stored(&WLANPROFILE::chID), std::string(127, 'a'));
    EXPECT_EQ(stored(&WLANPROFILE::chPassword), std::string(126, 'b'));
    EXPECT_EQ(stored(&WLANPROFILE::chDomainName), std::string(127, 'a'));
    ASSERT_EQ(joined().size(), 1u);
    EXPECT_EQ(std::string(joined()[0].chID), std::string(127, 'a'));
    EXPECT_EQ(std::string(joined()[0].chPassword), std::string(126, 'b'));
    // Typing stops at the limit too.
    EXPECT_EQ(SendMessage(item(CInvalidIDPW::IDC_IDENTITY), EM_GETLIMITTEXT, 0, 0), 127);
}

TEST_F(InvalidIDPWTest, FailedLibraryWritesAreTraced)
{
    // Debug mode turns the traces on. It is a global, so it is reset right after the press.
    G_VxWlLib.nDebugMode = 1;
    platform::system::TraceCapture trace;
    for (char const* name : { "WriteIDnPasswd", "WriteDomainName", "SetWLANProfile" })
        library->answer(name, VXWL_ERROR_FAIL);
    show(1, EAP_LEAP);
    enter("alice", "secret", "CORP");
    press_ok();
    G_VxWlLib.nDebugMode = 0;
    EXPECT_TRUE(trace.contains("[Kivra] CInvalidIDPW::OnOK: VXWL_WriteIDnPasswd failed (0)"));
    EXPECT_TRUE(trace.contains("[Kivra] CInvalidIDPW::OnOK: VXWL_WriteDomainName failed (0)"));
    EXPECT_TRUE(trace.contains("[Kivra] CInvalidIDPW::OnOK: VXWL_SetWLANProfile failed (0)"));
    EXPECT_EQ(sent(MSG_SHOW_AUTHSTATUS).size(), 1u) << "the flow goes on";
}

TEST_F(InvalidIDPWTest, SmallDesktopDragsTheMainWindow)
{
    CRect r;
    dlg.GetWindowRect(&r);
    // The point is 5 pixels inside the dialog's top-left corner, packed as two 16-bit screen
    // coordinates.
    LPARAM const point = MAKELPARAM(static_cast<WORD>(r.left + 5), static_cast<WORD>(r.top + 5));
    dlg.SendMessage(WM_NCHITTEST, 0, point);
    EXPECT_TRUE(sent(WM_NCLBUTTONDOWN).empty());
    // With the flag clear, hit-testing sends nothing. Once it is set, the parent receives one
    // caption-area button-down, which starts a drag of the main window.
    hide_tab_icon = TRUE;
    dlg.SendMessage(WM_NCHITTEST, 0, point);
    auto const drags = sent(WM_NCLBUTTONDOWN);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].wParam, static_cast<WPARAM>(HTCAPTION));
}
