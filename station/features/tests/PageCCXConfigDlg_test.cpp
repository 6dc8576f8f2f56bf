// The CCX page on the in-memory library: the stored word shown and written back, the box rules and the
// adapter kinds that hide controls, the profile table, the admission control command, and the
// diagnostic test driven by the manual clock: its calls and texts in order, its refusals, the
// failed connects, the library's failure and a stop at each point.
#include "FeaturesFixture.h"

#include "station/core/ConfigWindowMessages.h"
#include "station/core/ConnectionFlags.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/features/PageCCXConfigDlg.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Builds the string from SsidLength bytes rather than stopping at a terminator, because profile()
// copies the SSID with no NUL; "HomeNet 5G" gives 10 bytes.
std::string ssid_of(WLANPROFILE const& p) { return std::string(reinterpret_cast<char const*>(p.SSID.Ssid), p.SSID.SsidLength); }

// Makes a zero-filled profile record. The name is cut to the size of strProfileName, and the SSID
// bytes are copied without a terminator. The fake counts a profile as diagnostic only when
// `diagnostic` is exactly 1.
WLANPROFILE profile(char const* name, char const* ssid, std::uint32_t diagnostic)
{
    // Value-initialised, so every field not set below, such as bBssid and the network type, starts
    // at zero.
    WLANPROFILE p {};
    std::snprintf(p.strProfileName, sizeof p.strProfileName, "%s", name);
    p.SSID.SsidLength = std::uint32_t(std::strlen(ssid));
    std::memcpy(p.SSID.Ssid, ssid, p.SSID.SsidLength);
    p.bUseDiagnostic = diagnostic;
    return p;
}

// The in-memory library with the CCX exports; "Home" is the active profile.
struct FakeCcx : station::testing::ContractLibrary {
    // [SECTION] What the library answers
    VXWL_U32 ccx { 0 };
    // Profiles another program stores between the count and the read.
    std::vector<WLANPROFILE> added_after_count;
    // Names that VXWL_WlanIsWindowsProfileExist reports as present in the system store.
    std::vector<std::string> system_profiles;
    // Prefix that VXWL_WlanBuildIHVMessage puts before the message code.
    std::string ihv_text;

    // [SECTION] What the page did, in order
    std::vector<std::string> steps;
    // Each value passed to VXWL_WriteRegValue, decoded from its first four bytes or fewer.
    std::vector<VXWL_U32> written_words;
    // Each (on, word) pair handed to VXWL_SetCCXInfo. The first member is 0 when fast roaming must
    // be off.
    std::vector<std::pair<int, VXWL_U32>> ccx_infos;
    // Copies of every record the page stores through VXWL_SetWLANProfile, in call order.
    std::vector<WLANPROFILE> set_profiles;
    // Admission control commands in the order they were sent.
    std::vector<ACM_COMMAND> acm;
    // Holds only the most recent name asked of the system store, so a test can see how a long name
    // was cut.
    std::string system_name_asked;

    // The bound lambdas capture nothing, so they reach the fake through the library's current
    // instance. This works only while the fixture's `contract` holds a FakeCcx.
    static FakeCcx& the() { return static_cast<FakeCcx&>(ContractLibrary::the()); }
    FakeCcx()
    {
        // Version 10 selects the profile-switching test. The older-systems test sets 9 to reach
        // the library's own start and stop calls.
        win_os = 10;
        active = "Home";
        // Runs between the page's count of profiles and its read of them. The added profiles are
        // moved in and the list is cleared, so they appear exactly once, and a second read sees
        // the larger list.
        after_count = [](ContractLibrary& l) {
            auto& f = static_cast<FakeCcx&>(l);
            f.profiles.insert(f.profiles.end(), f.added_after_count.begin(), f.added_after_count.end());
            f.added_after_count.clear();
        };
        auto& l = G_VxWlLib;
        // Reports the stored word and returns success.
        l.VXWL_ReadCCX2Cont.bind([](VXWL_U32* w) { return *w = the().ccx, 1; });
        // Logs the name, type and byte size as one step. The word is rebuilt from at most four
        // bytes of `data` into a zeroed value, and it replaces `ccx`, so a later read returns what
        // was written.
        l.VXWL_WriteRegValue.bind([](const char* name, VXWL_U32 type, const void* data, VXWL_U32 size) {
            the().steps.push_back(std::string("write ") + name + " " + std::to_string(type) + " " + std::to_string(size));
            VXWL_U32 word = 0;
            std::memcpy(&word, data, std::min<VXWL_U32>(size, 4));
            the().written_words.push_back(word);
            the().ccx = word;
            return 1;
        });
        // The comma operator records the pair and then returns 1 for success.
        l.VXWL_SetCCXInfo.bind([](int on, VXWL_U32 w) { return the().ccx_infos.emplace_back(on, w), 1; });
        // Returns 1 only for a stored profile whose bUseDiagnostic is exactly 1. An unknown name
        // gives 0.
        l.VXWL_WlanIsCCXDiagnosticProfile.bind([](const char* name) {
            STATION_CONTRACT_ENTER(WlanIsCCXDiagnosticProfile)
            auto const* p = the().find(name);
            return p && p->bUseDiagnostic == 1 ? 1 : 0;
        });
        // Remembers the exact name asked, then answers by plain membership in system_profiles.
        l.VXWL_WlanIsWindowsProfileExist.bind([](const char* name) {
            the().system_name_asked = name;
            auto const& s = the().system_profiles;
            return std::find(s.begin(), s.end(), name) != s.end() ? 1 : 0;
        });
        // Logs "profile <name>" so profile switches interleave with the other calls in `steps`,
        // and keeps a full copy of the record.
        l.VXWL_SetWLANProfile.bind([](WLANPROFILE* p) {
            STATION_CONTRACT_ENTER(SetWLANProfile)
            the().steps.push_back("profile " + std::string(p->strProfileName));
            return the().set_profiles.push_back(*p), 1;
        });
        // Narrows each UTF-16 unit to a char. This is enough for the ASCII names used here, and it
        // gives steps such as "s64 Home".
        l.VXWL_WlanSendS64Start.bind([](const char16_t* name) {
            std::string text;
            for (std::size_t i = 0; name[i]; ++i)
                text += char(name[i]);
            return the().steps.push_back("s64 " + text), 1;
        });
        l.VXWL_WlanSendClientAbort.bind([] { return the().steps.push_back("abort"), 1; });
        l.VXWL_StartDiagTest.bind([] { return the().steps.push_back("start"), 1; });
        l.VXWL_StopDiagTest.bind([] { return the().steps.push_back("stop"), 1; });
        // Writes the prefix and then the decimal code, capped at 256 bytes including the
        // terminator: "step " with code 1 gives "step 1", and a 300-character prefix gives 255
        // characters.
        l.VXWL_WlanBuildIHVMessage.bind([](WPARAM code, char* text) {
            std::snprintf(text, 256, "%s%d", the().ihv_text.c_str(), int(code));
            return 1;
        });
        // Records the command by value, so later checks see exactly what the page filled in.
        l.VXWL_SetACMCmd.bind([](ACM_COMMAND c) { return the().acm.push_back(c), 1; });
    }
};

// The configuration window as the page sees it: it lists the page's message text at each
// MSG_SHOW_AUTHSTATUS (9, 0), and the profile page's SetOidFromReg calls.
class AuthWindow : public CWnd {
public:
    // Set by open(). While it is null, the status message falls through to the default handler and
    // nothing is listed.
    CPageCCXConfigDlg* page {};
    std::vector<std::string> texts;
    // Copies m_chMessage at the moment each (9, 0) status message arrives. A text the page
    // overwrites later stays in the list as it was first shown.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == MSG_SHOW_AUTHSTATUS && wParam == 9 && lParam == 0 && page) {
            texts.push_back(page->m_chMessage);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Installs itself as the global hide-dialog services for its lifetime. The page therefore posts
// status messages to the test's window, and the profile page's SetOidFromReg calls are recorded
// instead of run.
class WindowServices : public HideDlgServices {
public:
    explicit WindowServices(HWND window)
        : m_window(window)
    {
        // Registered in the constructor and cleared in the destructor, so no page can reach the
        // services after the fixture drops them.
        set_hide_dlg_services(this);
    }
    ~WindowServices() override { set_hide_dlg_services(nullptr); }
    HWND config_window() const override { return m_window; }
    // Keeps each argument, so a test can check both the number of calls and the flag passed.
    void set_oid_from_reg(BOOL set_advance) override { oid_from_reg.push_back(set_advance); }
    std::vector<BOOL> oid_from_reg;

private:
    HWND m_window;
};

// Texts the page shows as the test starts, when a connect succeeds and when it fails.
constexpr char kTestStarted[] = "Test Started";
constexpr char kConnected[] = "Connect to the Diagnostic Channel successfully";
constexpr char kNotConnected[] = "Could not connect to the Diagnostic Channel. Please try again later";

class PageCcxTest : public FeaturesTest {
protected:
    // Saves each global the tests change before overriding it, so TearDown can restore them.
    void SetUp() override
    {
        FeaturesTest::SetUp();
        contract.emplace();
        saved_ui = G_UiStr;
        saved_lib_kind = G_VxWlLib.adapter.AdapterKind;
        saved_delays = { G_VxWlLib.nDelayAfterSetDCProf, G_VxWlLib.nDelayAfterIHVContDC, G_VxWlLib.nDelayAfterSetCurProf };
        // Kind 5 keeps every control visible. Kinds 3 and below hide the roaming, voice,
        // diagnostic and admission controls.
        G_VxWlLib.adapter.AdapterKind = 5;
        // With delays of 2, 3 and 5 seconds, a full run goes like this: the channel profile is set
        // at the click, "s64" follows at 2 s, the user's profile returns at 5 s, and "s64" for
        // that profile is sent at 10 s.
        G_VxWlLib.nDelayAfterSetDCProf = 2;
        G_VxWlLib.nDelayAfterIHVContDC = 3;
        G_VxWlLib.nDelayAfterSetCurProf = 5;
        // A known box text lets the invalid-limit test compare messages.
        G_UiStr.IDS_INVALID_MEASURE_TIME = "bad limit";
        // The window must exist before WindowServices takes its handle.
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "config", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        services = std::make_unique<WindowServices>(window.m_hWnd);
        // Every message box is recorded and answered with IDOK, so no modal box blocks the test.
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        // "Home" (the active profile) and "Diag" are diagnostic-capable and "Cafe" is not.
        fake().profiles = { profile("Home", "HomeNet 5G", 1), profile("Cafe", "Corner Cafe", 0),
            profile("Diag", "diagnostic channel", 1) };
        fake().system_profiles = { "Home", "Cafe", "Diag" };
    }
    // The page goes first, so it cannot reach the services or the window after they are gone. The
    // services unregister before the window is destroyed.
    void TearDown() override
    {
        page.reset();
        services.reset();
        window.DestroyWindow();
        SetMessageBoxHandler(nullptr);
        contract.reset();
        G_VxWlLib.adapter.AdapterKind = saved_lib_kind;
        G_VxWlLib.nDelayAfterSetDCProf = saved_delays[0];
        G_VxWlLib.nDelayAfterIHVContDC = saved_delays[1];
        G_VxWlLib.nDelayAfterSetCurProf = saved_delays[2];
        // The older-systems test clears G_bReConnect, so it is set back to TRUE here.
        G_bReConnect = TRUE;
        G_UiStr = saved_ui;
        FeaturesTest::TearDown();
    }
    FakeCcx& fake() { return *contract; }
    // Optional, so the fake is built after FeaturesTest::SetUp and destroyed before
    // FeaturesTest::TearDown.
    std::optional<FakeCcx> contract;

    // Creates and shows a fresh page, then clears `steps` and `ccx_infos`, so tests see only calls
    // made after opening. written_words and set_profiles are not cleared.
    void open()
    {
        page = std::make_unique<CPageCCXConfigDlg>(&host);
        window.page = page.get();
        ASSERT_TRUE(page->Create(CPageCCXConfigDlg::IDD, &host));
        page->ShowWindow(SW_SHOW);
        pump();
        fake().steps.clear();
        fake().ccx_infos.clear();
    }
    HWND item(int id) const { return ::GetDlgItem(page->m_hWnd, id); }
    std::string shown(int id) const { return text_of(item(id)); }
    bool checked(int id) const { return ::IsDlgButtonChecked(page->m_hWnd, id) == BST_CHECKED; }
    bool enabled(int id) const { return ::IsWindowEnabled(item(id)) != FALSE; }
    // Reads the control's own WS_VISIBLE style bit, which is how the page's hiding shows up here.
    bool visible(int id) const { return (::GetWindowLong(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Sends the same WM_COMMAND a real button click would, then pumps so posted work runs.
    void click(int id)
    {
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(item(id)));
        pump();
    }
    // Sets the state before the click, because CheckDlgButton does not notify the page and the
    // handler must read the new state.
    void check(int id, bool on)
    {
        ::CheckDlgButton(page->m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
        click(id);
    }
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand. A name that is
    // not found gives index -1, which clears the selection.
    void select(std::string const& name)
    {
        int const index = int(::SendMessage(item(CPageCCXConfigDlg::IDC_PROFILE_LIST), CB_FINDSTRINGEXACT, WPARAM(-1),
            reinterpret_cast<LPARAM>(name.c_str())));
        ::SendMessage(item(CPageCCXConfigDlg::IDC_PROFILE_LIST), CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(CPageCCXConfigDlg::IDC_PROFILE_LIST, CBN_SELCHANGE),
            LPARAM(item(CPageCCXConfigDlg::IDC_PROFILE_LIST)));
        pump();
    }
    // Delivers a message as if the library had posted it to the page.
    void library(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        ::SendMessage(page->m_hWnd, message, wParam, lParam);
        pump();
    }
    // Advances the manual clock by n × 1000 ms, so every timer that comes due in that time fires.
    void seconds(int n) { platform::testing::advance(std::uint64_t(n) * 1000); }

    std::unique_ptr<CPageCCXConfigDlg> page;
    AuthWindow window;
    std::unique_ptr<WindowServices> services;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
    std::uint32_t saved_lib_kind {};
    std::array<int, 3> saved_delays {};
};

using Calls = std::vector<std::string>;
using Texts = std::vector<std::string>;

}

// [SECTION] The CCX word

TEST_F(PageCcxTest, ApplyWritesTheWordAsAFourByteValueAndHandsItToTheDriver)
{
    // CCX on with radio measurement; fast roaming at -75 and bits 29-31 as another program left them.
    fake().ccx = 1u | 1u << 2 | 1u << 5 | 75u << 8 | 250u << 16 | 7u << 29;
    open();
    EXPECT_TRUE(checked(CPageCCXConfigDlg::IDC_CCX_ENABLE));
    EXPECT_TRUE(checked(CPageCCXConfigDlg::IDC_RM));
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "250");
    check(CPageCCXConfigDlg::IDC_DCRM, true);
    ::SetWindowText(item(CPageCCXConfigDlg::IDC_TIME_LIMIT), "1023");
    check(CPageCCXConfigDlg::IDC_MFP, true);
    click(CPageCCXConfigDlg::IDC_APPLY);
    // The expected word takes bit 3 for the non-serving measurement and bit 26 for MFP, and the
    // limit 250 is replaced by 1023. Bits 0, 2 and 5, the 75 in bits 8–15 and the 7 in bits 29–31
    // are kept.
    ASSERT_EQ(fake().written_words.size(), 1u);
    // The value is written as type 4 with a size of 4 bytes.
    EXPECT_EQ(fake().steps.front(), "write CCX2Control 4 4");
    VXWL_U32 const expected = 1u | 1u << 2 | 1u << 3 | 1u << 5 | 75u << 8 | 1023u << 16 | 1u << 26 | 7u << 29;
    EXPECT_EQ(fake().written_words[0], expected);
    // "Home" is not bound to its BSSID: fast roaming allowed.
    ASSERT_EQ(fake().ccx_infos.size(), 1u);
    EXPECT_EQ(fake().ccx_infos[0], (std::pair<int, VXWL_U32> { 1, expected }));
    EXPECT_TRUE(boxes.empty());

    ::SetWindowText(item(CPageCCXConfigDlg::IDC_TIME_LIMIT), "1024");
    click(CPageCCXConfigDlg::IDC_APPLY);
    EXPECT_EQ(boxes, Texts { "bad limit" });
    EXPECT_EQ(fake().written_words.size(), 1u);
    // A paste passes the edit's filter; the whole text must be digits.
    ::SetWindowText(item(CPageCCXConfigDlg::IDC_TIME_LIMIT), "1x");
    click(CPageCCXConfigDlg::IDC_APPLY);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(fake().written_words.size(), 1u);
}

// With bBssid set on the active "Home", the page reports fast roaming off to the driver.
TEST_F(PageCcxTest, AProfileBoundToItsBssidTurnsFastRoamingOff)
{
    fake().profiles[0].bBssid = 1;
    fake().ccx = 1;
    open();
    click(CPageCCXConfigDlg::IDC_APPLY);
    ASSERT_EQ(fake().ccx_infos.size(), 1u);
    EXPECT_EQ(fake().ccx_infos[0].first, 0);
}

TEST_F(PageCcxTest, CcxOffKeepsRoamingAndTheLimitInTheWord)
{
    // Bits 0–3 and 27 are cleared by turning CCX off. Bit 5, the 70 in bits 8–15, the limit 300
    // and bit 28 survive into the written word.
    fake().ccx = 1u | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 5 | 70u << 8 | 300u << 16 | 1u << 27 | 1u << 28;
    open();
    check(CPageCCXConfigDlg::IDC_CCX_ENABLE, false);
    // The box rule resets the limit shown; the word keeps the stored one.
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "250");
    EXPECT_FALSE(checked(CPageCCXConfigDlg::IDC_RM));
    click(CPageCCXConfigDlg::IDC_APPLY);
    ASSERT_EQ(fake().written_words.size(), 1u);
    EXPECT_EQ(fake().written_words[0], 1u << 5 | 70u << 8 | 300u << 16 | 1u << 28);
}

TEST_F(PageCcxTest, BoxRulesAndEnabling)
{
    // CCX, radio measurement and non-serving measurement are on, with a stored limit of 400.
    fake().ccx = 1u | 1u << 2 | 1u << 3 | 400u << 16;
    open();
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DCRM));
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_TIME_LIMIT));
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "400");

    // Clearing radio measurement clears the non-serving box and resets the limit.
    check(CPageCCXConfigDlg::IDC_RM, false);
    EXPECT_FALSE(checked(CPageCCXConfigDlg::IDC_DCRM));
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "250");
    EXPECT_FALSE(enabled(CPageCCXConfigDlg::IDC_DCRM));
    EXPECT_FALSE(enabled(CPageCCXConfigDlg::IDC_TIME_LIMIT));

    check(CPageCCXConfigDlg::IDC_RM, true);
    check(CPageCCXConfigDlg::IDC_DCRM, true);
    ::SetWindowText(item(CPageCCXConfigDlg::IDC_TIME_LIMIT), "12");
    check(CPageCCXConfigDlg::IDC_DCRM, false);
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "250");

    // An emptied limit is 0.
    check(CPageCCXConfigDlg::IDC_DCRM, true);
    ::SetWindowText(item(CPageCCXConfigDlg::IDC_TIME_LIMIT), "");
    pump();
    // The page rewrites an empty limit edit as "0".
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_TIME_LIMIT), "0");

    // CCX off clears the options and disables them with the diagnostic group; on again
    // checks both measurements.
    check(CPageCCXConfigDlg::IDC_CCKM, true);
    check(CPageCCXConfigDlg::IDC_CCX_ENABLE, false);
    EXPECT_FALSE(checked(CPageCCXConfigDlg::IDC_CCKM));
    for (int id : { CPageCCXConfigDlg::IDC_CCKM, CPageCCXConfigDlg::IDC_RM, CPageCCXConfigDlg::IDC_MFP,
             CPageCCXConfigDlg::IDC_PROFILE_LIST, CPageCCXConfigDlg::IDC_TIME_LIMIT })
        EXPECT_FALSE(enabled(id)) << id;
    // Left as they are: the test's button and admission control.
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_CAC_SET));
    check(CPageCCXConfigDlg::IDC_CCX_ENABLE, true);
    EXPECT_TRUE(checked(CPageCCXConfigDlg::IDC_RM));
    EXPECT_TRUE(checked(CPageCCXConfigDlg::IDC_DCRM));
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_TIME_LIMIT));
}

// Kinds 0 and 3 hide all twelve listed controls, and kinds 4 and 5 show them. MFP stays visible
// for every kind.
TEST_F(PageCcxTest, AdapterKindsZeroToThreeHideRoamingVoiceDiagnosticsAndAdmissionControl)
{
    int const hidden[] = { CPageCCXConfigDlg::IDC_RF_ROAM, CPageCCXConfigDlg::IDC_RF_ROAM_LABEL, CPageCCXConfigDlg::IDC_VOICE_RATE,
        CPageCCXConfigDlg::IDC_VOICE_RATE_LABEL, CPageCCXConfigDlg::IDC_DIAG_HEADING, CPageCCXConfigDlg::IDC_INFO_GROUP,
        CPageCCXConfigDlg::IDC_CAP_TEXT, CPageCCXConfigDlg::IDC_PROFILE_LIST, CPageCCXConfigDlg::IDC_DIAGNOSTIC,
        CPageCCXConfigDlg::IDC_CAC_LABEL, CPageCCXConfigDlg::IDC_CAC_LIST, CPageCCXConfigDlg::IDC_CAC_SET };
    for (std::uint32_t kind : { 0u, 3u, 4u, 5u }) {
        SCOPED_TRACE(kind);
        G_VxWlLib.adapter.AdapterKind = kind;
        open();
        for (int id : hidden)
            EXPECT_EQ(visible(id), kind > 3) << id;
        EXPECT_TRUE(visible(CPageCCXConfigDlg::IDC_MFP));
        // Destroyed each round, so the next open() builds the controls again under the new kind.
        page.reset();
    }
}

// The list starts at index 0, so the command is sent with Flag 1, Command 0 and all parameters
// zero.
TEST_F(PageCcxTest, AdmissionControlSendsTheListIndexPlusOne)
{
    open();
    click(CPageCCXConfigDlg::IDC_CAC_SET);
    ASSERT_EQ(fake().acm.size(), 1u);
    EXPECT_EQ(fake().acm[0].Command, 0);
    EXPECT_EQ(fake().acm[0].Flag, 1);
    EXPECT_TRUE(std::all_of(std::begin(fake().acm[0].Params), std::end(fake().acm[0].Params), [](auto b) { return b == 0; }));
}

// [SECTION] Profile table

TEST_F(PageCcxTest, ProfileTableShowsTheDiagnosticCapability)
{
    open();
    // The first row, "Home", is selected on open, and its diagnostic flag of 1 is shown as "YES".
    EXPECT_EQ(::SendMessage(item(CPageCCXConfigDlg::IDC_PROFILE_LIST), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_NAME_TEXT), "Home");
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_SSID_TEXT), "HomeNet 5G");
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_CAP_TEXT), "YES");
    select("Cafe");
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_SSID_TEXT), "Corner Cafe");
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_CAP_TEXT), "NO");
    ::SendMessage(item(CPageCCXConfigDlg::IDC_PROFILE_LIST), CB_SETCURSEL, WPARAM(-1), 0);
    ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(CPageCCXConfigDlg::IDC_PROFILE_LIST, CBN_SELCHANGE), 0);
    pump();
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_NAME_TEXT), "");
    EXPECT_EQ(shown(CPageCCXConfigDlg::IDC_CAP_TEXT), "");
}

// The hook adds "Late" after the count, so the page must read again to get four rows. The late
// profile lands last, at index 3.
TEST_F(PageCcxTest, AListThatGrowsBetweenTheCallsIsReadOnceMore)
{
    fake().added_after_count = { profile("Late", "Late Net", 0) };
    open();
    EXPECT_EQ(::SendMessage(item(CPageCCXConfigDlg::IDC_PROFILE_LIST), CB_GETCOUNT, 0, 0), 4);
    ASSERT_EQ(page->m_rows.size(), 4u);
    EXPECT_EQ(page->m_rows[3].strName, "Late");
}

// With no rows there is no selection. The test is refused with a box and the library is never
// called.
TEST_F(PageCcxTest, NoStoredProfilesLeaveTheTableEmpty)
{
    fake().profiles.clear();
    open();
    EXPECT_TRUE(page->m_rows.empty());
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    EXPECT_EQ(boxes, Texts { "Please select a profile" });
    EXPECT_TRUE(fake().steps.empty());
}

// [SECTION] Diagnostic test on newer systems

TEST_F(PageCcxTest, TestOfAnotherProfileSwitchesToTheDiagnosticChannelAndBack)
{
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    // The selected name is checked against the system store before anything else is called.
    EXPECT_EQ(fake().system_name_asked, "Home");
    ASSERT_EQ(fake().set_profiles.size(), 1u);
    // The temporary channel record has type 1, RTS 2347, fragmentation 2346, authentication 0,
    // encryption 1 and the diagnostic flag set. Name and SSID are both "Diagnostic Channel".
    WLANPROFILE const& d = fake().set_profiles[0];
    EXPECT_STREQ(d.strProfileName, "Diagnostic Channel");
    EXPECT_EQ(ssid_of(d), "Diagnostic Channel");
    EXPECT_EQ(d.enumNetworkType, 1u);
    EXPECT_EQ(d.lRtsThre, 2347);
    EXPECT_EQ(d.lFragThre, 2346);
    EXPECT_EQ(d.enumAuthenMode, 0u);
    EXPECT_EQ(d.enumEncryStatus, 1u);
    EXPECT_EQ(d.bUseDiagnostic, 1u);
    EXPECT_FALSE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    EXPECT_EQ(window.texts, Texts { kTestStarted });

    seconds(1);
    EXPECT_EQ(fake().steps, Calls { "profile Diagnostic Channel" });
    seconds(1);
    EXPECT_EQ(fake().steps.back(), "s64 Diagnostic Channel");
    // lParam 1 reports a successful connect. It adds kConnected to the texts.
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 1);
    fake().ihv_text = "step ";
    // wParam is the code passed to VXWL_WlanBuildIHVMessage, so code 1 with the prefix "step "
    // shows "step 1".
    library(CPageCCXConfigDlg::MSG_CCX_DIAG_MESSAGE, 1);
    library(CPageCCXConfigDlg::MSG_CCX_DIAG_MESSAGE, 2);
    seconds(2);
    EXPECT_EQ(fake().steps.back(), "s64 Diagnostic Channel");
    // Five seconds after the click, the user's profile is stored back with its own SSID.
    seconds(1);
    EXPECT_EQ(fake().steps.back(), "profile Home");
    EXPECT_EQ(ssid_of(fake().set_profiles.back()), "HomeNet 5G");
    seconds(4);
    EXPECT_EQ(fake().steps.back(), "profile Home");
    // Ten seconds after the click, "s64" is sent for the user's profile.
    seconds(1);
    EXPECT_EQ(fake().steps, (Calls { "profile Diagnostic Channel", "s64 Diagnostic Channel", "profile Home", "s64 Home" }));
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 1);
    // A successful second connect resets the count to 0.
    EXPECT_EQ(page->m_nCountDC, 0);
    library(CPageCCXConfigDlg::MSG_CCX_TEST_FINISHED);
    EXPECT_EQ(window.texts, (Texts { kTestStarted, kConnected, "step 1", "step 2", kConnected, "Test finished" }));
    // Nothing runs after the last timer.
    seconds(60);
    EXPECT_EQ(fake().steps.size(), 4u);
}

// "Diag" is already diagnostic-capable, so "s64" is sent for its own name at once. No profile
// switch is made and no timer follows.
TEST_F(PageCcxTest, AProfileOfTheDiagnosticChannelIsStartedAtOnce)
{
    open();
    select("Diag");
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    EXPECT_EQ(fake().steps, Calls { "s64 Diag" });
    seconds(20);
    EXPECT_EQ(fake().steps, Calls { "s64 Diag" });
}

TEST_F(PageCcxTest, RefusedTests)
{
    struct Case {
        char const* name;
        char const* select;
        std::vector<std::string> system;
        char const* message;
    };
    // "Home" is missing from the system store, and "Cafe" has no diagnostic flag. Each case shows
    // its own box and calls nothing.
    Case const cases[] = {
        { "not activated", "Home", { "Cafe" }, "Please activate the profile before diagnosing" },
        { "without the diagnostic option", "Cafe", { "Home", "Cafe" }, "Please enable diagnostic function" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        fake().system_profiles = c.system;
        boxes.clear();
        open();
        select(c.select);
        click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
        EXPECT_EQ(boxes, Texts { c.message });
        EXPECT_TRUE(fake().steps.empty());
        EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
        EXPECT_TRUE(window.texts.empty());
        page.reset();
    }
}

// A 100-character name reaches the system store as its first 63 characters.
TEST_F(PageCcxTest, ALongNameIsCutForTheSystemStore)
{
    std::string const name(100, 'n');
    fake().profiles.insert(fake().profiles.begin(), profile(name.c_str(), "Long", 1));
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    EXPECT_EQ(fake().system_name_asked, std::string(63, 'n'));
}

// lParam 0 on the first connect aborts the client and shows kNotConnected. The button is enabled
// again.
TEST_F(PageCcxTest, AFailedFirstConnectStopsTheTest)
{
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    seconds(2);
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 0);
    EXPECT_EQ(fake().steps.back(), "abort");
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    EXPECT_EQ(window.texts.back(), kNotConnected);
    // The stop put the user's profile back (timer 7 was pending) and nothing more runs.
    EXPECT_EQ(fake().steps, (Calls { "profile Diagnostic Channel", "s64 Diagnostic Channel", "profile Home", "abort" }));
    seconds(30);
    EXPECT_EQ(fake().steps.size(), 4u);
}

// The first connect succeeds, so by 10 s "s64 Home" has gone out. A failure then sets the count to
// 2 and sends "s64 Home" again at once, with no abort.
TEST_F(PageCcxTest, AFailedSecondConnectRetriesOnceAndTheCountStartsAgain)
{
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    seconds(2);
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 1);
    seconds(8);
    EXPECT_EQ(fake().steps.back(), "s64 Home");
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 0);
    // While the count is 2, TEST_FINISHED leaves the last text as kNotConnected, and the button
    // stays disabled.
    EXPECT_EQ(page->m_nCountDC, 2);
    EXPECT_EQ(fake().steps.back(), "s64 Home");
    EXPECT_EQ(std::count(fake().steps.begin(), fake().steps.end(), "s64 Home"), 2);
    EXPECT_FALSE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    // The end of the failed run is not shown while the count is 2.
    library(CPageCCXConfigDlg::MSG_CCX_TEST_FINISHED);
    EXPECT_EQ(window.texts.back(), kNotConnected);
    // The retry's result counts from 0 again.
    library(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, 0, 1);
    EXPECT_EQ(page->m_nCountDC, 0);
    library(CPageCCXConfigDlg::MSG_CCX_TEST_FINISHED);
    EXPECT_EQ(window.texts.back(), "Test finished");
    EXPECT_EQ(std::count(fake().steps.begin(), fake().steps.end(), "abort"), 0);
}

// TEST_FAILED from the library only shows its text. No test needs to be running.
TEST_F(PageCcxTest, TheLibraryCannotRunTheTest)
{
    open();
    library(CPageCCXConfigDlg::MSG_CCX_TEST_FAILED);
    EXPECT_EQ(window.texts, Texts { "The test could not be run" });
}

// Stopping at 1 s, before "s64" was sent, stores "Home" back and aborts.
TEST_F(PageCcxTest, StoppingDuringTheFirstWaitPutsTheProfileBackAndJoinsNothing)
{
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    seconds(1);
    page->StopDiagnostic();
    EXPECT_EQ(fake().steps, (Calls { "profile Diagnostic Channel", "profile Home", "abort" }));
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    seconds(30);
    EXPECT_EQ(fake().steps.size(), 3u);
    // A second stop changes nothing more.
    page->StopDiagnostic();
    EXPECT_EQ(fake().steps.size(), 3u);
}

// Joined from the site survey (no active profile), or the active one deleted during the test:
// there is no stored profile to put back, and no empty record is handed to the library.
TEST_F(PageCcxTest, WithoutAStoredActiveProfileNothingIsPutBack)
{
    // Neither name matches a stored profile, so the stop only aborts after the channel profile was
    // set.
    for (char const* active : { "", "Deleted" }) {
        SCOPED_TRACE(active);
        fake().active = active;
        fake().set_profiles.clear();
        open();
        click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
        seconds(1);
        page->StopDiagnostic();
        EXPECT_EQ(fake().steps, (Calls { "profile Diagnostic Channel", "abort" }));
        ASSERT_EQ(fake().set_profiles.size(), 1u);
        EXPECT_STREQ(fake().set_profiles[0].strProfileName, "Diagnostic Channel");
        page.reset();
    }
}

// By 6 s "Home" was already stored back at 5 s, so the stop only aborts.
TEST_F(PageCcxTest, StoppingAfterTheProfileCameBackDoesNotSetItAgain)
{
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    seconds(6);
    EXPECT_EQ(fake().steps.back(), "profile Home");
    page->StopDiagnostic();
    EXPECT_EQ(fake().steps, (Calls { "profile Diagnostic Channel", "s64 Diagnostic Channel", "profile Home", "abort" }));
    seconds(30);
    EXPECT_EQ(fake().steps.size(), 4u);
}

// The built text is 300 'm' plus "7", capped at 255 characters by the fake. The page keeps the
// first 240, all 'm'.
TEST_F(PageCcxTest, MessageTextsAreCutTo240Characters)
{
    open();
    fake().ihv_text = std::string(300, 'm');
    library(CPageCCXConfigDlg::MSG_CCX_DIAG_MESSAGE, 7);
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], std::string(240, 'm'));
}

// [SECTION] Diagnostic test on older systems

TEST_F(PageCcxTest, OlderSystemsRunTheLibrarysTestAndStopItWithTheProfilePage)
{
    // Version 9 takes the older path: the library's own start with reconnecting turned off, and no
    // profile records.
    fake().win_os = 9;
    open();
    click(CPageCCXConfigDlg::IDC_DIAGNOSTIC);
    EXPECT_FALSE(G_bReConnect);
    EXPECT_EQ(fake().steps, Calls { "start" });
    EXPECT_TRUE(fake().set_profiles.empty());
    EXPECT_EQ(window.texts, Texts { kTestStarted });
    EXPECT_FALSE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    // A stop calls the library's stop and then the profile page's SetOidFromReg with FALSE, which
    // enables the button again.
    page->StopDiagnostic();
    EXPECT_EQ(fake().steps, (Calls { "start", "stop" }));
    EXPECT_EQ(services->oid_from_reg, std::vector<BOOL> { FALSE });
    EXPECT_TRUE(enabled(CPageCCXConfigDlg::IDC_DIAGNOSTIC));
    // Not running: a stop calls nothing.
    page->StopDiagnostic();
    EXPECT_EQ(fake().steps.size(), 2u);
}
