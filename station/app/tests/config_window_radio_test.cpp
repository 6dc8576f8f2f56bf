// The configuration window's radio button and help: switching the radio off and on through
// the library, what the pages and the hidden dialog's timers do about it, a library that
// refuses the switch, and opening the help document.
#include "config_window_harness.h"
#include "wlan/profile/ProfileFields.h"

#include "station/core/AuthStatusRing.h"

#include "platform/system/DebugSink.h"
#include "platform/system/Module.h"
#include "platform/system/Shell.h"
#include "platform/user/InputDriver.h"
#include "station/core/UiStr.h"
#include "station/features/PageCCXConfigDlg.h"
#include "station/features/PageWPSDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <cstring>
#include <mutex>

using station::testing::ConfigWindowTest;
using station::testing::Machine;

namespace {

// The hidden dialog's timer ticks, from its trace at level 5.
class TimerTicks {
public:
    // Registers a capture with the process-wide debug sink and keeps only the hidden dialog's
    // timer lines. The lock is there because the capture callback fills m_lines while count and
    // clear read or empty it from the test.
    TimerTicks()
    {
        m_id = platform::system::DebugSink::the().add_capture([this](std::string_view line) {
            std::lock_guard lock(m_mutex);
            if (line.find("CHideDlg::OnTimer(") != std::string_view::npos)
                m_lines.emplace_back(line);
        });
    }
    // Removes the capture by the id add_capture returned, so the sink no longer calls a lambda
    // that holds a pointer to this object once it is gone.
    ~TimerTicks() { platform::system::DebugSink::the().remove_capture(m_id); }
    // Counts the kept lines that contain the timer's full call text, closing parenthesis included.
    // For example, count(1) searches for CHideDlg::OnTimer(1), which a line reading
    // CHideDlg::OnTimer(10) does not contain, so neighbouring ids are never mixed up.
    int count(int id)
    {
        std::lock_guard lock(m_mutex);
        std::string const wanted = "CHideDlg::OnTimer(" + std::to_string(id) + ")";
        int n = 0;
        for (auto const& l : m_lines)
            n += l.find(wanted) != std::string::npos;
        return n;
    }
    // Tests call this right before the step they measure, so ticks from showing the window or from
    // earlier steps are not counted.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    // Handle of the capture, which the destructor needs to remove it.
    int m_id {};
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Returns only the software half of the radio state. The query's result code is not checked; the
// value starts at 1, so it reads as on if the library leaves it unwritten.
VXWL_U32 software_radio()
{
    VXWL_U32 hardware = 1;
    VXWL_U32 software = 1;
    G_VxWlLib.VXWL_QueryHWAndSWRadioState(&hardware, &software);
    return software;
}

// Counts how many of the page's kActionButtons action buttons are enabled, so a test can compare
// the total before and after a switch.
int enabled_wps_actions(CPageWPSDlg& page)
{
    int n = 0;
    for (int i = 0; i < CPageWPSDlg::kActionButtons; ++i)
        n += ConfigWindowTest::enabled(page.ActionButton(i));
    return n;
}

}

TEST_F(ConfigWindowTest, RadioOffEmptiesTheScanCacheAndDisablesWps)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        ASSERT_TRUE(window.radio_on());
        ASSERT_NE(G_VxWlLib.pBssidList, nullptr);
        // Writes a count of three into the first four bytes of the scan cache, so a zero read back
        // after the switch proves the switch cleared the cache and it was not simply empty.
        std::uint32_t const claimed = 3;
        std::memcpy(G_VxWlLib.pBssidList, &claimed, sizeof claimed);
        CShadeButtonST* const radio = window.kind_button(BTN_RADIO);
        // Kept to show below that the switch changed the button's hover icon.
        HICON const on_icon = radio->hover_icon();
        radio->SendMessage(BM_CLICK);
        EXPECT_FALSE(window.radio_on());
        EXPECT_EQ(software_radio(), 0u);
        // Starts at 1, so the check passes only if the copy from the cache really overwrote it
        // with zero.
        std::uint32_t count = 1;
        std::memcpy(&count, G_VxWlLib.pBssidList, sizeof count);
        EXPECT_EQ(count, 0u);
        ASSERT_NE(window.m_pPageWPSDlg, nullptr);
        EXPECT_EQ(enabled_wps_actions(*window.m_pPageWPSDlg), 0);
        EXPECT_NE(radio->hover_icon(), on_icon);
    });
}

TEST_F(ConfigWindowTest, RadioOnShowsScanWaitRowsAndArmsReconnectAndRescan)
{
    // Older system, managed by this program: the scan-wait rows and both timers.
    machine({ 9 });
    // Trace level 5 makes the hidden dialog write the OnTimer lines that TimerTicks counts.
    options("", { { "DebugMode", "5" } });
    TimerTicks ticks;
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        // The progress window pauses 100 ms of the clock after each line it lists (the link
        // going down and up): it would move the clock under the exact timer checks below.
        station::core::AuthStatusRing::the().set_window(nullptr);
        CShadeButtonST* const radio = window.kind_button(BTN_RADIO);
        radio->SendMessage(BM_CLICK);
        ASSERT_FALSE(window.radio_on());
        CPageSiteSurveyDlg* const survey = window.site_survey_page();
        // Both connect flags are set so that turning the radio on can be seen clearing them.
        survey->m_bConnectByBssid = TRUE;
        survey->m_bConnectBySsid = TRUE;
        // Forgets the ticks so far; only those after the radio comes back on are counted.
        ticks.clear();
        radio->SendMessage(BM_CLICK);
        EXPECT_TRUE(window.radio_on());
        EXPECT_EQ(software_radio(), 1u);
        // With the radio just back on, the survey shows a single row and the WPS page a single row
        // whose SSID is the scan-wait text.
        EXPECT_EQ(survey->RowCount(), 1);
        ASSERT_EQ(window.m_pPageWPSDlg->ApRows().size(), 1u);
        EXPECT_EQ(window.m_pPageWPSDlg->ApRows()[0].strSSID, G_UiStr.IDS_SITESUR_SCAN_WAIT);
        EXPECT_FALSE(survey->m_bConnectByBssid);
        EXPECT_FALSE(survey->m_bConnectBySsid);
        // Rescan and push button come back; the other WPS actions stay off.
        EXPECT_TRUE(enabled(window.m_pPageWPSDlg->ActionButton(0)));
        EXPECT_TRUE(enabled(window.m_pPageWPSDlg->ActionButton(1)));
        EXPECT_EQ(enabled_wps_actions(*window.m_pPageWPSDlg), 2);
        EXPECT_EQ(dialog.m_nTimerReconnect, UINT_PTR(TIMER_HIDE_DLG_RECONNECT));
        EXPECT_EQ(dialog.m_nTimerRescan, UINT_PTR(TIMER_HIDE_DLG_RESCAN));
        // These are the periods the radio-on click arms: 3000 ms for reconnect and 8000 ms for
        // rescan, before the library's own message changes them.
        EXPECT_EQ(platform::testing::timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RECONNECT), 3000u);
        EXPECT_EQ(platform::testing::timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RESCAN), 8000u);
        // The library's radio-on message follows: the hidden dialog arms both again, longer.
        using Settle = void (*)();
        // Looks up the simulator's VXSIM_Settle export by name in the loaded library module and
        // calls it with no arguments; the pump after it lets the hidden dialog handle what
        // follows.
        reinterpret_cast<Settle>(GetProcAddress(G_VxWlLib.hModule, "VXSIM_Settle"))();
        platform::testing::pump_until_idle();
        EXPECT_EQ(platform::testing::timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RECONNECT), 4000u);
        EXPECT_EQ(platform::testing::timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RESCAN), 12000u);
        // Exactly one reconnect period of 4000 ms passes, giving one reconnect tick, while the
        // 12000 ms rescan has not yet come due.
        platform::testing::advance(4000);
        EXPECT_EQ(ticks.count(TIMER_HIDE_DLG_RECONNECT), 1);
    });
}

TEST_F(ConfigWindowTest, RadioOnUnderTheSystemServiceOnlyRescans)
{
    // An older system with the third machine field set to 2, the system-service case of the layout
    // test.
    machine({ 9, true, 2 });
    options("", { { "DebugMode", "5" } });
    TimerTicks ticks;
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        // Calls the radio action directly, without a button click, both for off and for on.
        window.ActionTurnOnOffRadio(FALSE);
        // Removes any reconnect timer left from showing the window, so a reconnect tick after the
        // radio-on could only come from the radio-on itself.
        dialog.KillTimer(TIMER_HIDE_DLG_RECONNECT);
        ticks.clear();
        window.ActionTurnOnOffRadio(TRUE);
        // 8000 ms is one rescan period as armed by the radio-on click in the test before, so there
        // is one rescan tick and no reconnect tick.
        platform::testing::advance(8000);
        EXPECT_EQ(ticks.count(TIMER_HIDE_DLG_RECONNECT), 0);
        EXPECT_EQ(ticks.count(TIMER_HIDE_DLG_RESCAN), 1);
    });
}

TEST_F(ConfigWindowTest, RefusedRadioSwitchIsReportedAndChangesNothing)
{
    struct Refuse {
        // Answers 0 for every switch request, which the window takes as a refusal.
        static int set(int) { return 0; }
    };
    std::vector<std::string> reported;
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        // From here on every radio switch goes through Refuse::set instead of the library.
        G_VxWlLib.VXWL_SetAndWriteRadioState.bind(&Refuse::set);
        // Records each message box text and answers IDOK at once, so no modal box stops the test.
        SetMessageBoxHandler([&](std::string const& text) {
            reported.push_back(text);
            return INT_PTR(IDOK);
        });
        CShadeButtonST* const radio = window.kind_button(BTN_RADIO);
        // The icon and the enabled action count are taken before the click, to show the refused
        // switch left both as they were.
        HICON const icon = radio->hover_icon();
        int const wps_actions = enabled_wps_actions(*window.m_pPageWPSDlg);
        radio->SendMessage(BM_CLICK);
        EXPECT_EQ(reported, std::vector<std::string> { G_UiStr.IDS_RADIO_SWITCH_FAIL });
        EXPECT_TRUE(window.radio_on());
        EXPECT_EQ(radio->hover_icon(), icon);
        EXPECT_EQ(software_radio(), 1u);
        EXPECT_EQ(enabled_wps_actions(*window.m_pPageWPSDlg), wps_actions);
    });
}

TEST_F(ConfigWindowTest, HelpOpensOnlyWithoutAHelpWindowOfOurs)
{
    std::vector<std::string> opened;
    // Records each target instead of launching it and reports success; it is reset to nullptr at
    // the end so later tests do not inherit it.
    platform::system::set_shell_opener([&](std::string const& target) {
        opened.push_back(target);
        return true;
    });
    help_file();
    options("0,1,11");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        CShadeButtonST* const help = window.kind_button(BTN_HELP);
        ASSERT_TRUE(visible(help));
        help->SendMessage(BM_CLICK);
        ASSERT_EQ(opened.size(), 1u);
        // The help document is looked up in the program's folder under this fixed name.
        EXPECT_EQ(opened[0], folder() + "/VXCONFIGENG.html");
        // F1 in the window asks for help too.
        window.expand_button().SetFocus();
        platform::user::input::tap_key(VK_F1);
        platform::testing::pump_until_idle();
        EXPECT_EQ(opened.size(), 2u);
        // For each title in kHelpWindowTitles a small popup window with that title is made. While
        // it exists, neither the Help button nor WM_HELP opens the document again, so the count
        // stays at two.
        for (const char* title : CVxUI2008Dlg::kHelpWindowTitles) {
            SCOPED_TRACE(title);
            CWnd viewer;
            ASSERT_TRUE(viewer.CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
            help->SendMessage(BM_CLICK);
            window.SendMessage(WM_HELP, 0, 0);
            EXPECT_EQ(opened.size(), 2u);
            // Destroyed before the next title, so each title is checked on its own.
            viewer.DestroyWindow();
        }
    });
    platform::system::set_shell_opener(nullptr);
}

TEST_F(ConfigWindowTest, WithoutTheHelpDocumentF1OpensNothingAndHelpIsHidden)
{
    std::vector<std::string> opened;
    platform::system::set_shell_opener([&](std::string const& target) {
        opened.push_back(target);
        return true;
    });
    // There is no help_file() call here, so no help document exists: the button is hidden and
    // WM_HELP opens nothing.
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        EXPECT_FALSE(visible(window.kind_button(BTN_HELP)));
        window.SendMessage(WM_HELP, 0, 0);
        EXPECT_TRUE(opened.empty());
    });
    platform::system::set_shell_opener(nullptr);
}

namespace {

// A link the test describes, and the radio switches with it.
struct FakeLink {
    // Static members, because the library entries are bound to plain functions without state;
    // tests change these fields to steer what query and radios report.
    static inline std::uint32_t status = VxStatus_Disconnected;
    static inline std::uint32_t network_type = 1;
    static inline VXWL_U32 hardware = 1;
    // Clears the whole status record, then fills only Status and NetworkType, and always answers
    // success.
    static int query(WLAN_STATUS* out, WLAN_STATUS_REQUEST)
    {
        *out = WLAN_STATUS {};
        out->Status = status;
        out->NetworkType = network_type;
        return VXWL_ERROR_SUCCESS;
    }
    // The software radio is always on here; only the hardware switch follows the field.
    static int radios(VXWL_U32* hw, VXWL_U32* sw)
    {
        *hw = hardware;
        *sw = 1;
        return VXWL_ERROR_SUCCESS;
    }
    static void install()
    {
        // Both library entries now answer from the fields above, which can change between calls
        // without binding again.
        G_VxWlLib.VXWL_QueryWLANStatus.bind(&query);
        G_VxWlLib.VXWL_QueryHWAndSWRadioState.bind(&radios);
    }
};

}

TEST_F(ConfigWindowTest, WmmButtonFollowsTheLinkWhileTheRadioIsOn)
{
    options("0,1,4,10");
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        FakeLink::install();
        CShadeButtonST* const wmm = window.kind_button(BTN_WMM);
        struct Case {
            const char* name;
            std::uint32_t network_type;
            VXWL_U32 hardware;
            bool before;
            bool after;
        };
        Case const cases[] = {
            { "infrastructure", 1, 1, false, true },
            { "ad hoc", 0, 1, true, false },
            { "hardware radio off: unchanged", 0, 0, true, true },
        };
        // Each case sets the button's state first, so the result shows what EnableWMMButton
        // changed: network type 1 enables it, 0 disables it, and with the hardware radio off the
        // call leaves it as it was.
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            FakeLink::network_type = c.network_type;
            FakeLink::hardware = c.hardware;
            wmm->EnableWindow(c.before);
            window.EnableWMMButton();
            EXPECT_EQ(enabled(wmm), c.after);
        }
        // The fields are static and outlive this test, so the hardware switch is put back to on.
        FakeLink::hardware = 1;
    });
}

namespace {

// The profiles the rotation applies, each passed on to the library.
struct Rotation {
    // Static so that the plain function copy can append to it; it holds the names in the order
    // they were applied.
    static inline std::vector<std::string> applied;
    static inline int (*library_copy)(const char*) = nullptr;
    // Records the name, then forwards to the library's own entry saved in library_copy, so the
    // profile really becomes the active one.
    static int copy(const char* name)
    {
        applied.emplace_back(name);
        return library_copy(name);
    }
    // Two stored profiles and the CCX word's rotate bit, in the library's store.
    static void store()
    {
        // The CCX word holds only the rotate bit, which arms the rotation.
        VXWL_U32 const word = CVxUI2008Dlg::kRotateProfileBit;
        ASSERT_EQ(G_VxWlLib.VXWL_WriteRegValue("CCX2Control", 4, &word, sizeof word), VXWL_ERROR_SUCCESS);
        // Two open profiles are stored, Home first and Office second; the rotation moves through
        // them in that order.
        for (char const* name : { "Home", "Office" }) {
            WLANPROFILE p {};
            wlan::profile::write_text(p.strProfileName, name);
            wlan::profile::write_ssid(p, name);
            p.enumNetworkType = 1;
            p.enumEncryStatus = ENC_NONE;
            ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &p), VXWL_ERROR_SUCCESS);
        }
        // The library's entry is saved before copy is bound over it; binding first would make copy
        // forward to itself.
        library_copy = G_VxWlLib.VXWL_CopyProfileToCurrentSetting.get();
        G_VxWlLib.VXWL_CopyProfileToCurrentSetting.bind(&copy);
        // Emptied because the static list keeps names from any earlier test.
        applied.clear();
    }
    static std::string active()
    {
        // A zeroed buffer, so the returned name ends even if the library writes nothing.
        char name[PROFILE_NAME_SIZE] {};
        G_VxWlLib.VXWL_ReadActiveProfileName(name);
        return name;
    }
};

}

// The rotation runs on the hidden dialog's timer 10, which showing the window arms from the
// CCX page's rotate option.
TEST_F(ConfigWindowTest, TimerTenRotatesToTheNextProfileAfterThreeDisconnectedTicks)
{
    machine({ 9 });
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        FakeLink::install();
        FakeLink::status = VxStatus_Disconnected;
        Rotation::store();
        window.m_pPageCCXConfigDlg->m_bRotateProfile = TRUE;
        dialog.ShowConfigUI();
        // One tick is 10000 ms, one period of timer 10.
        auto tick = [] { platform::testing::advance(10000); };
        // Disconnected ticks one and two apply nothing; the third reaches the count of three and
        // applies the second stored profile, Office.
        tick();
        tick();
        EXPECT_TRUE(Rotation::applied.empty());
        tick();
        EXPECT_EQ(Rotation::applied, (std::vector<std::string> { "Office" }));
        EXPECT_EQ(Rotation::active(), "Office");
        // A connected tick starts the count again; the index wraps to the first profile.
        FakeLink::status = VxStatus_Connected;
        tick();
        FakeLink::status = VxStatus_Disconnected;
        tick();
        tick();
        EXPECT_EQ(Rotation::applied.size(), 1u);
        // The third disconnected tick after the connected one applies again, and the index has
        // wrapped past Office back to Home.
        tick();
        EXPECT_EQ(Rotation::applied, (std::vector<std::string> { "Office", "Home" }));
        EXPECT_EQ(Rotation::active(), "Home");
        // Without the rotate option the timer is gone and nothing rotates.
        window.m_pPageCCXConfigDlg->m_bRotateProfile = FALSE;
        // Showing the window again re-reads the rotate option; four more ticks, 40000 ms, leave
        // the two applied names alone.
        dialog.ShowConfigUI();
        for (int i = 0; i < 4; ++i)
            tick();
        EXPECT_EQ(Rotation::applied.size(), 2u);
    });
}

TEST_F(ConfigWindowTest, ShowingOnOlderSystemsArmsTheRotationPollByTheCcxPage)
{
    machine({ 9 });
    options("", { { "DebugMode", "5" } });
    TimerTicks ticks;
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        ASSERT_NE(window.m_pPageCCXConfigDlg, nullptr);
        window.m_pPageCCXConfigDlg->m_bRotateProfile = TRUE;
        dialog.ShowConfigUI();
        ticks.clear();
        // One 10000 ms period passes, so timer 10 ticks once.
        platform::testing::advance(10000);
        EXPECT_EQ(ticks.count(TIMER_HIDE_DLG_CCX), 1);
        window.m_pPageCCXConfigDlg->m_bRotateProfile = FALSE;
        dialog.ShowConfigUI();
        // Two more periods pass after the option is turned off and the window is shown again, and
        // there is still only the single earlier tick.
        platform::testing::advance(20000);
        EXPECT_EQ(ticks.count(TIMER_HIDE_DLG_CCX), 1);
    });
}
