// The hidden dialog's polling step by step: which steps each timer's tick runs, the resume's
// wait for the driver, the rescans of a lost link, the retry decision, the WPS steps and the
// private messages. Headless, on the manual clock; the library's answers come from the
// simulated world, from wlansim, or from test functions put in the binding's slots.
#include "config_window_harness.h"
#include "Wlansim.h"

#include "platform/system/DebugSink.h"
#include "platform/system/Module.h"
#include "platform/system/Session.h"
#include "station/app/RetryDecision.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/core/Trace.h"
#include "station/core/tests/LibraryRecorder.h"
#include "station/features/PageCCXConfigDlg.h"
#include "station/features/PageWPSDlg.h"
#include "station/survey/LinkStatusDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <cstdlib>
#include <cstring>
#include <optional>

using station::testing::wlansim;

using platform::testing::timer_period;
using station::testing::ConfigWindowTest;
using station::testing::LibraryRecorder;
using station::testing::TraceAt;

namespace {

// A link to "Elsewhere" or none, as the status query answers it.
struct FakeLink {
    // Shared by every test in this binary; SetUp puts it back to disconnected, so a test that sets
    // it to connected cannot leak a link into the next test.
    static inline std::uint32_t status = VxStatus_Disconnected;
    // Bound in place of the status query. It starts from a zeroed answer, so a disconnected link
    // has no BSSID and no SSID. Only the connected case adds a BSSID with a nonzero first byte and
    // the 9-byte SSID "Elsewhere", which no test profile uses. It always returns success, so the
    // caller takes the answer as valid.
    static int query(WLAN_STATUS* out, WLAN_STATUS_REQUEST)
    {
        *out = WLAN_STATUS {};
        out->Status = status;
        out->NetworkType = 1;
        if (status == VxStatus_Connected) {
            out->Bssid[0] = 0x02;
            out->Ssid.SsidLength = 9;
            std::memcpy(out->Ssid.Ssid, "Elsewhere", 9);
        }
        return VXWL_ERROR_SUCCESS;
    }
    // Bound in place of the presence query. It records the call under the library's name, so tests
    // that read the recorder still see the presence step run. It returns 0, which the first test
    // expects to tear the window down.
    static int no_device(AdapterEntry*)
    {
        LibraryRecorder::record("VXWL_IsDeviceExist");
        return 0;
    }
};

// Fixture for the step tests: a configured window from the harness, plus helpers to drive the
// hidden dialog's timers by hand.
class WatchStepsTest : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        // Reset after the base SetUp so the fake link starts disconnected in every test, whatever
        // an earlier test left behind.
        FakeLink::status = VxStatus_Disconnected;
    }


    // Calls the simulator's VXSIM_Settle export when the loaded library has one, then drains the
    // message queue. With a library that lacks the export, only the pump runs.
    static void settle()
    {
        using Settle = void (*)();
        if (auto const fn = reinterpret_cast<Settle>(GetProcAddress(G_VxWlLib.hModule, "VXSIM_Settle")))
            fn();
        platform::testing::pump_until_idle();
    }

    // WM_TIMER is delivered with SendMessage, so all of the handler's steps have run when this
    // returns. The manual clock does not move.
    static void tick(CHideDlg& dialog, UINT id) { dialog.SendMessage(WM_TIMER, id); }
    // A timer counts as armed while the manual clock's table holds a period for it; killing the
    // timer removes the period.
    static bool armed(CHideDlg& dialog, UINT id) { return timer_period(dialog.m_hWnd, id).has_value(); }
};

// Matches the recorded name exactly; a name that is only a prefix of a call does not count.
bool called(std::vector<std::string> const& calls, char const* name)
{
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

}

// [SECTION] The step order

TEST_F(WatchStepsTest, EachTimerRunsItsStepsInOrder)
{
    // One row per tick: the timer id, the state before the tick, and which later steps the tick is
    // expected to reach.
    struct Case {
        char const* name;
        UINT id;
        bool dialog_running;
        bool adapter;
        bool status;      // step 5
        bool presence;    // step 6
        bool hold;        // step 8, the library's hold on the adapter
        bool tray;        // step 10, the tick count
        bool refresh;     // step 12, the WMM button
    };
    // Ticks 13, 19 and 20 stop before the status step. Tick 4 runs through the hold step but skips
    // the tray, retry and refresh steps. A running dialog stops ticks 11 and 22 before the status
    // step. The absent-adapter row must stay last, because it leaves its binding in place and ends
    // the loop.
    static constexpr Case cases[] = {
        { "trace level goes on", 22, false, true, true, true, true, true, true },
        { "radio", 11, false, true, true, true, true, true, true },
        { "card check", 1, false, true, true, true, true, true, true },
        { "driver after resume stops early", 13, false, true, false, false, false, false, false },
        { "connect after resume stops early", 19, false, true, false, false, false, false, false },
        { "session stops early", 20, false, true, false, false, false, false, false },
        { "WPS rotation skips tray, retry and refresh", 4, false, true, true, true, true, false, false },
        { "a running dialog stops the radio tick", 11, true, true, false, false, false, false, false },
        { "a running dialog stops the trace level's tick after it", 22, true, true, false, false, false, false, false },
        { "an absent adapter stops after its step", 11, false, false, true, true, false, false, false },
    };
    // DebugMode is stored as 2, so the trace-level tick can be seen to raise nDebugMode from 0 to
    // 2.
    options("0,1,4,9,10", { { "DebugMode", "2" } });
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg&) {
        // Installed once for the whole table; each row clears the record before its tick.
        LibraryRecorder::install();
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            // This binding is never undone. That is why the absent-adapter row is last and the
            // loop breaks after it.
            if (!c.adapter)
                G_VxWlLib.VXWL_IsDeviceExist.bind(&FakeLink::no_device);
            // Set only around the tick and cleared right after it, so no later row inherits a
            // running dialog.
            dialog.m_bDialogRunning = c.dialog_running;
            // Zeroed so the tray step's single increment reads as exactly 1.
            dialog.m_nTickCount = 0;
            // Zeroed before each tick, so only a tick that rereads the option can bring the level
            // back to the stored 2.
            G_VxWlLib.nDebugMode = 0;
            LibraryRecorder::clear();
            tick(dialog, c.id);
            dialog.m_bDialogRunning = FALSE;
            auto const calls = LibraryRecorder::calls();
            // Only timer 22 reloads the level; every other tick leaves it at 0.
            EXPECT_EQ(G_VxWlLib.nDebugMode.load(), c.id == 22 ? 2 : 0);
            EXPECT_EQ(called(calls, "VXWL_QueryWLANStatus"), c.status);
            EXPECT_EQ(called(calls, "VXWL_IsDeviceExist"), c.presence);
            EXPECT_EQ(called(calls, "VXWL_IsWpaCapable"), c.hold);
            EXPECT_EQ(dialog.m_nTickCount, c.tray ? 1 : 0);
            EXPECT_EQ(called(calls, "VXWL_DetectUserAdmin"), c.refresh);
            // The adapter's absence tore the window down and watches for the adapter.
            if (!c.adapter) {
                EXPECT_EQ(dialog.tray_icon_id(), IDI_NOTEXIST);
                EXPECT_EQ(dialog.m_pVxUI, nullptr);
                // After the window is torn down, the card-check timer is re-armed with a period of
                // 2000 ms.
                EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_CHECK_CARD), 2000u);
                // The window is gone after this row, so no further row can run against it.
                break;
            }
        }
    });
}

// [SECTION] Resume

namespace {

// The clock times of one timer's ticks, from the tick trace.
class TickTimes {
public:
    // The key is the tick trace's text for this timer. For id 13 it is "CHideDlg::OnTimer(13)".
    explicit TickTimes(UINT id)
        : m_key("CHideDlg::OnTimer(" + std::to_string(id) + ")")
    {
        // Each trace line that contains the key stores the manual clock's time. The callback
        // captures this, so the object must stay in place until the destructor removes it.
        m_id = platform::system::DebugSink::the().add_capture([this](std::string_view line) {
            if (line.find(m_key) != std::string_view::npos)
                m_times.push_back(platform::clock().now_ms());
        });
    }
    // Removes the capture so the callback cannot run after the vector is gone.
    ~TickTimes() { platform::system::DebugSink::the().remove_capture(m_id); }
    // Returns times relative to start. Ticks at start+1000 and start+3000 come back as {1000,
    // 3000}.
    std::vector<std::uint64_t> since(std::uint64_t start) const
    {
        std::vector<std::uint64_t> out;
        for (auto t : m_times)
            out.push_back(t - start);
        return out;
    }

private:
    std::string m_key;
    std::vector<std::uint64_t> m_times;
    int m_id { 0 };
};

}

TEST_F(WatchStepsTest, AfterResumeTheDriverIsAskedEveryTwoSecondsUntilReady)
{
    // One row per simulated driver delay, with the expected tick times of timer 13 and the time
    // the scan timer is armed.
    struct Case {
        char const* delay;
        std::vector<std::uint64_t> ticks;   // of timer 13, after the one-second pause
        std::uint64_t scan_armed;           // the tick that arms the scan timer
    };
    // With a 7000 ms delay, the ticks stop once the driver answers at 7000. With a driver that
    // never becomes ready, the ticks still end after the sixth, at 11000, and the scan is armed
    // then.
    Case const cases[] = {
        { "7000", { 1000, 3000, 5000, 7000 }, 7000 },
        { "never", { 1000, 3000, 5000, 7000, 9000, 11000 }, 11000 },
    };
    options("0,1,9,10", { { "DebugMode", "5" } });
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg&) {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.delay);
            // The delay is set before the suspend, so it applies to the resume that follows.
            wlansim(std::string("driver-delay ") + c.delay);
            wlansim("power suspend");
            settle();
            // While suspended, the rescan timer is not armed, so a later arming can only come from
            // the resume.
            EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_RESCAN));
            // Created before the resume so that the first tick after the pause is captured.
            TickTimes ticks(TIMER_HIDE_DLG_CHECK_INI_AFTER_RESUME);
            wlansim("power resume");
            std::uint64_t const start = platform::clock().now_ms();
            settle();
            // The pause is measured rather than assumed. Settling after the resume has moved the
            // clock by at least one second.
            std::uint64_t const paused = platform::clock().now_ms() - start;
            EXPECT_GE(paused, 1000u);
            std::optional<std::uint64_t> scan_at;
            // Steps of 100 ms, at most 130 of them (13 s). That covers the 11000 ms case with
            // margin, and the loop stops at the first step that finds the scan timer armed.
            for (int step = 0; step < 130 && !scan_at; ++step) {
                platform::testing::advance(100);
                settle();
                if (armed(dialog, TIMER_HIDE_DLG_RESCAN))
                    scan_at = platform::clock().now_ms() - start - paused;
            }
            // Times are counted from the end of the pause, so ticks every two seconds read 1000,
            // 3000, 5000 and so on.
            EXPECT_EQ(ticks.since(start + paused), c.ticks);
            EXPECT_EQ(scan_at, c.scan_armed);
        }
    });
}

TEST_F(WatchStepsTest, ResumeInStationModeWithTheClientModeStoredHandsOverToTheModeSwitcher)
{
    std::string text = station::testing::kOneAdapterWorld;
    // The stored mode is placed in the world text just before its ap_mode entry.
    world(text.insert(text.find("ap_mode"), "op_mode = 2\n"));
    options("0,1,9,10", { { "DebugMode", "3" } });
    // The trace is kept at step level so the RunVxSwap entry line is recorded.
    TraceAt trace(TRACE_STEP);
    bool ended = false;
    on_running([&](CHideDlg& dialog) {
        wlansim("mode station");
        wlansim("power suspend");
        settle();
        wlansim("power resume");
        settle();
        HWND const hwnd = dialog.m_hWnd;
        // Polls for up to 20 steps of 500 ms (10 s), until the hidden window is destroyed or the
        // tray icon is gone.
        for (int i = 0; i < 20 && !ended; ++i) {
            platform::testing::advance(500);
            settle();
            ended = !::IsWindow(hwnd) || !tray_icon();
        }
    });
    run();
    EXPECT_TRUE(ended);
    // The hand-over shows in the trace as a call to RunVxSwap with 0.
    EXPECT_TRUE(trace.contains("[Kivra] --> CHideDlg::RunVxSwap(0)"));
}

// [SECTION] Rescans and the tick count

TEST_F(WatchStepsTest, ALostLinkRescansEveryNinetyTicksWhileNobodyLooks)
{
    // The -s start opens no window, which the first assertion confirms.
    options("0,1,9,10", { { "DebugMode", "3" } });
    std::vector<int> rescans;
    on_running([&](CHideDlg& dialog) {
        ASSERT_EQ(dialog.m_pVxUI, nullptr);
        // Each rescan trace line records the tick count at that moment.
        int const capture = platform::system::DebugSink::the().add_capture([&](std::string_view line) {
            if (line.find("Insert scan type action!") != std::string_view::npos)
                rescans.push_back(dialog.m_nTickCount);
        });
        dialog.m_nTickCount = 0;
        // Runs 271 ticks (0 through 270), so the count reaches 270 and the third rescan is
        // included.
        for (int i = 0; i <= 270; ++i)
            tick(dialog, TIMER_HIDE_DLG_RADIO);
        // A link to another network than the current profile's keeps the count at zero.
        G_VxWlLib.VXWL_QueryWLANStatus.bind(&FakeLink::query);
        FakeLink::status = VxStatus_Connected;
        // Five connected ticks; any of them that counted would leave the count above zero.
        for (int i = 0; i < 5; ++i)
            tick(dialog, TIMER_HIDE_DLG_RADIO);
        EXPECT_EQ(dialog.m_nTickCount, 0);
        platform::system::DebugSink::the().remove_capture(capture);
    });
    // Started with -s, so nobody is looking at a window.
    run({ "-s" });
    // A rescan every 90 ticks: at 90, 180 and 270.
    EXPECT_EQ(rescans, (std::vector<int> { 90, 180, 270 }));
}

// [SECTION] The retry decision

TEST(RetryDecision, RetriesWhenTheLinkIsNotTheProfiles)
{
    // One row per decision. The fields are the profile's and the link's SSID, authentication and
    // cipher, the link status, whether a BSSID is present, the mobility-domain flag and the
    // library's WPA hold.
    struct Case {
        char const* name;
        bool wpa_capable;
        std::uint32_t status;
        bool bssid;
        char const* profile_ssid;
        char const* link_ssid;
        std::uint32_t mobility_domain;
        std::uint32_t profile_auth;
        std::uint32_t link_auth;
        std::uint32_t profile_cipher;
        std::uint32_t link_cipher;
        bool retry;
    };
    // Per the rows, a link cipher one above the profile's (6/7, 4/5, 1/2) does not retry, and
    // profile 5 against link 6 does not retry either. Other differences retry, except profile 0
    // against link 1. A nonzero mobility domain or an empty profile SSID stops an SSID mismatch
    // from retrying. Without the library's hold there is no retry, even when disconnected.
    static constexpr Case cases[] = {
        { "library holds no adapter", false, 2, false, "Home", "", 0, 7, 0, 6, 0, false },
        { "disconnected", true, 2, false, "Home", "", 0, 7, 0, 6, 0, true },
        { "no BSSID", true, 3, false, "Home", "Home", 0, 7, 7, 6, 6, true },
        { "other SSID", true, 3, true, "Home", "Other", 0, 7, 7, 6, 6, true },
        { "other SSID in the mobility domain", true, 3, true, "Home", "Other", 1, 7, 7, 6, 6, false },
        { "SSID not set", true, 3, true, "", "Other", 0, 7, 7, 6, 6, false },
        { "other authentication", true, 3, true, "Home", "Home", 0, 7, 4, 6, 6, true },
        { "same cipher", true, 3, true, "Home", "Home", 0, 7, 7, 6, 6, false },
        { "none against WEP key absent", true, 3, true, "Home", "Home", 0, 0, 0, 1, 2, false },
        { "TKIP against its key absent", true, 3, true, "Home", "Home", 0, 4, 4, 4, 5, false },
        { "AES against its key absent", true, 3, true, "Home", "Home", 0, 7, 7, 6, 7, false },
        { "AES against TKIP", true, 3, true, "Home", "Home", 0, 7, 7, 6, 4, true },
        { "TKIP against AES", true, 3, true, "Home", "Home", 0, 4, 4, 4, 6, true },
        { "none against WEP", true, 3, true, "Home", "Home", 0, 0, 0, 1, 0, true },
        { "WEP against none", true, 3, true, "Home", "Home", 0, 0, 0, 0, 1, false },
        { "TKIP key absent against AES", true, 3, true, "Home", "Home", 0, 4, 4, 5, 6, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        WLANPROFILE profile {};
        // The length comes from strlen, so no terminator is counted or copied.
        profile.SSID.SsidLength = std::uint32_t(std::strlen(c.profile_ssid));
        std::memcpy(profile.SSID.Ssid, c.profile_ssid, profile.SSID.SsidLength);
        profile.enumAuthenMode = c.profile_auth;
        profile.enumEncryStatus = c.profile_cipher;
        WLAN_STATUS status {};
        status.Status = c.status;
        // Only the last BSSID byte is set, to 1, for rows that have a BSSID. The other rows leave
        // it all zero, and the "no BSSID" row expects a retry.
        status.Bssid[5] = c.bssid ? 1 : 0;
        status.Ssid.SsidLength = std::uint32_t(std::strlen(c.link_ssid));
        std::memcpy(status.Ssid.Ssid, c.link_ssid, status.Ssid.SsidLength);
        status.AuthMode = c.link_auth;
        status.EncryptionStatus = c.link_cipher;
        IE_INFO_WPA digest {};
        digest.bMobilityDomain = c.mobility_domain;
        // The four inputs go in together as one RetryInputs aggregate.
        EXPECT_EQ(DecideRetry(RetryInputs { profile, status, digest, c.wpa_capable }), c.retry);
    }
}

// [SECTION] WPS

namespace {

// Static fakes for the WPS calls. The fixture never resets them, so each test sets every value it
// reads before its ticks.
struct FakeWps {
    static inline int answer = VXWL_ERROR_SUCCESS;
    static inline VXWL_U32 status = 0;
    static inline VXWL_U32 credentials = 0;
    static inline VXWL_U32 pressed = 0;
    static inline int connects = 0;
    // The call's result is whatever answer holds. With 0, the first row expects the tick to change
    // no timer at all.
    static int query_status(VXWL_U32* out)
    {
        *out = status;
        return answer;
    }
    // Writes credentials entries, each with the 7-byte SSID "Printer". The count must fit the
    // Profile array.
    static int query_profile(WPS_PROFILE* out)
    {
        *out = WPS_PROFILE {};
        out->ProfileCnt = credentials;
        for (VXWL_U32 i = 0; i < credentials; ++i) {
            out->Profile[i].SsidLength = 7;
            std::memcpy(out->Profile[i].Ssid, "Printer", 7);
        }
        return VXWL_ERROR_SUCCESS;
    }
    static int query_pressed(VXWL_U32* out)
    {
        *out = pressed;
        return VXWL_ERROR_SUCCESS;
    }
    // Counts connection attempts, so a row can tell whether the tick connected.
    static int connect(WPS_CREDENTIAL)
    {
        ++connects;
        return VXWL_ERROR_SUCCESS;
    }
    // The bindings stay in place for the rest of the with_window body.
    static void install()
    {
        G_VxWlLib.VXWL_QueryWPSStatus.bind(&query_status);
        G_VxWlLib.VXWL_QueryWPSProfile.bind(&query_profile);
        G_VxWlLib.VXWL_QueryWPSHwPbc.bind(&query_pressed);
        G_VxWlLib.VXWL_ConnectWPSProfile.bind(&connect);
    }
};

}

TEST_F(WatchStepsTest, TheWpsStatusTickEndsTheRunByItsStatus)
{
    struct Case {
        char const* name;
        int answer;
        VXWL_U32 status;
        VXWL_U32 credentials;
        bool rotate, poll, rescan;   // timers 4, 6, 7 afterwards
        int connects;
    };
    // A status with 0x30000000 added to 15 is still read as success. 257, 517 and the failed query
    // leave all three timers running. Success without credentials, and the rows named for 260,
    // 262, 513 and 516, stop all three.
    static constexpr Case cases[] = {
        { "a failed query is ignored", 0, 0, 0, true, true, true, 0 },
        { "idle stops the polling", 1, 0, 0, true, false, true, 0 },
        { "success connects and rotates", 1, 15, 1, true, false, false, 1 },
        { "success in the high bits", 1, 0x30000000 | 15, 1, true, false, false, 1 },
        { "success without credentials arms nothing", 1, 15, 0, false, false, false, 0 },
        { "time-out 260", 1, 260, 0, false, false, false, 0 },
        { "failure 262", 1, 262, 0, false, false, false, 0 },
        { "failure 513", 1, 513, 0, false, false, false, 0 },
        { "failure 516", 1, 516, 0, false, false, false, 0 },
        { "in progress keeps polling", 1, 257, 0, true, true, true, 0 },
        { "other values keep polling", 1, 517, 0, true, true, true, 0 },
    };
    options("0,1,5,9,10");
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg&) {
        FakeWps::install();
        // A rotation period of 7 arms the rotation timer at 7000 ms after a successful run, as the
        // connect rows check.
        G_VxWlLib.nWPSRotatePeriod = 7;
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            FakeWps::answer = c.answer;
            FakeWps::status = c.status;
            FakeWps::credentials = c.credentials;
            FakeWps::connects = 0;
            // All three timers are re-armed at 60 s before each tick, so each row's result does
            // not depend on what the previous row killed.
            for (UINT id : { TIMER_HIDE_DLG_WPS_ROTATE, TIMER_HIDE_DLG_WPS_STATUS, TIMER_HIDE_DLG_WPS_ROUTINE_RESCAN })
                dialog.SetTimer(id, 60000);
            tick(dialog, TIMER_HIDE_DLG_WPS_STATUS);
            EXPECT_EQ(armed(dialog, TIMER_HIDE_DLG_WPS_ROTATE), c.rotate);
            EXPECT_EQ(armed(dialog, TIMER_HIDE_DLG_WPS_STATUS), c.poll);
            EXPECT_EQ(armed(dialog, TIMER_HIDE_DLG_WPS_ROUTINE_RESCAN), c.rescan);
            EXPECT_EQ(FakeWps::connects, c.connects);
            if (c.connects) {
                EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_WPS_ROTATE), 7000u);
            }
        }
    });
}

TEST_F(WatchStepsTest, TheWpsButtonStartsARunAndTheRotationTriesTheNextCredential)
{
    options("0,1,5,9,10");
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        FakeWps::install();
        FakeWps::pressed = 1;
        // Pre-armed so the test can see which timers the button press kills.
        for (UINT id : { TIMER_HIDE_DLG_RETRY_CON, TIMER_HIDE_DLG_WPS_ROTATE, TIMER_HIDE_DLG_WPS_ROUTINE_RESCAN })
            dialog.SetTimer(id, 60000);
        // With pressed set to 1, the button tick marks the WPS page's hardware push-button flag.
        tick(dialog, TIMER_HIDE_DLG_WPS_HW_PBC);
        EXPECT_TRUE(window.m_pPageWPSDlg->m_bHWPBC);
        EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_RETRY_CON));
        EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_WPS_ROTATE));
        // This system's page rescans on its own; only the status is polled.
        EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_WPS_ROUTINE_RESCAN));
        // After the press, only the status timer runs, at a 200 ms period.
        EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_WPS_STATUS), 200u);
        VXWL_U32 flag = 0;
        // The press also writes the WPS flag to the library as 1.
        G_VxWlLib.VXWL_ReadWPSFlag(&flag);
        EXPECT_EQ(flag, 1u);

        // The run's credentials are stored, and the rotation tries them while disconnected.
        FakeWps::pressed = 0;
        FakeWps::status = 15;
        FakeWps::credentials = 2;
        FakeWps::connects = 0;
        // A successful status with two credentials connects once and stores both credentials for
        // the rotation.
        tick(dialog, TIMER_HIDE_DLG_WPS_STATUS);
        EXPECT_EQ(FakeWps::connects, 1);
        WPS_MODE mode {};
        WPS_PROFILE stored {};
        G_VxWlLib.VXWL_ReadWPSProfile(&mode, &stored);
        EXPECT_EQ(stored.ProfileCnt, 2u);
        // FakeLink::status is still disconnected from SetUp, so the next rotation tick tries the
        // second credential and keeps the timer armed.
        G_VxWlLib.VXWL_QueryWLANStatus.bind(&FakeLink::query);
        tick(dialog, TIMER_HIDE_DLG_WPS_ROTATE);
        EXPECT_EQ(FakeWps::connects, 2);
        EXPECT_TRUE(armed(dialog, TIMER_HIDE_DLG_WPS_ROTATE));
        // Once the link is connected, a rotation tick connects no further and kills its own timer.
        FakeLink::status = VxStatus_Connected;
        tick(dialog, TIMER_HIDE_DLG_WPS_ROTATE);
        EXPECT_EQ(FakeWps::connects, 2);
        EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_WPS_ROTATE));
    });
}

// [SECTION] Private messages

namespace {

// Fakes for the private-message, BSSID and WEP-key calls. Only wep_keys holds state, and the test
// zeroes it before each row.
struct FakeMessages {
    static inline int wep_keys = 0;
    // Writes 1 and returns 1. The test expects this answer to set G_bWepError and the link page's
    // ICV error.
    static int private_message(VXWL_U32* value)
    {
        *value = 1;
        return 1;
    }
    // Answers only the one OID named here, and only when the buffer holds at least 6 bytes. Any
    // other request returns 0 and leaves the buffer untouched.
    static int bssid(VXWL_U32 oid, void* buffer, VXWL_U32 length, VXWL_U32* returned)
    {
        BYTE const address[6] { 2, 0x10, 0, 0, 0, 5 };
        if (oid != 0x0D010101 || length < 6)
            return 0;
        std::memcpy(buffer, address, 6);
        *returned = 6;
        return 1;
    }
    // Counts WEP key writes, so a row can tell whether the media-connect handler set keys.
    static int set_wep_key(WLANPROFILE*)
    {
        ++wep_keys;
        return VXWL_ERROR_SUCCESS;
    }
};

}

TEST_F(WatchStepsTest, PrivateMessagesReachThePagesOnlyWhileTheWindowExists)
{
    options("0,1,5,9,10");
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        // A scan is started first so the failure message has a running rescan to end.
        survey.DoScan();
        ASSERT_TRUE(survey.Rescanning());
        dialog.SendMessage(VXWL_MSG_SCAN_FAILED);
        platform::testing::pump_until_idle();
        EXPECT_FALSE(survey.Rescanning());

        // Only the value 1 enables the window; both 0 and 2 leave it disabled.
        dialog.SendMessage(VXWL_MSG_ENABLE_WINDOW, 0);
        EXPECT_FALSE(window.IsWindowEnabled());
        dialog.SendMessage(VXWL_MSG_ENABLE_WINDOW, 2);
        EXPECT_FALSE(window.IsWindowEnabled());
        dialog.SendMessage(VXWL_MSG_ENABLE_WINDOW, 1);
        EXPECT_TRUE(window.IsWindowEnabled());

        // Killed first, so the period seen afterwards can only come from the reconnect message,
        // which arms it at 4000 ms.
        dialog.KillTimer(TIMER_HIDE_DLG_RECONNECT);
        dialog.SendMessage(VXWL_MSG_RECONNECT);
        EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RECONNECT), 4000u);
        // The two message numbers after the reconnect message are not handled and return 0.
        EXPECT_EQ(dialog.SendMessage(VXWL_MSG_RECONNECT + 1), 0);
        EXPECT_EQ(dialog.SendMessage(VXWL_MSG_RECONNECT + 2), 0);

        // The ICV error shows in the link page and, on the next connected tick, in the tray.
        G_VxWlLib.VXWL_QueryPrivateMsg.bind(&FakeMessages::private_message);
        dialog.SendMessage(WM_NDIS_PRIVATE);
        EXPECT_TRUE(G_bWepError);
        EXPECT_TRUE(window.m_pLinkStatusDlg->m_bICVError);
        G_VxWlLib.VXWL_QueryWLANStatus.bind(&FakeLink::query);
        FakeLink::status = VxStatus_Connected;
        tick(dialog, TIMER_HIDE_DLG_RADIO);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_WEP_ERROR);
        // A global flag; it is cleared here so the rest of this test and later tests do not start
        // with it set.
        G_bWepError = FALSE;

        // The media connects: keys again for a WEP infrastructure profile, the BSSID for WPS.
        G_VxWlLib.VXWL_OIDQueryInfo.bind(&FakeMessages::bssid);
        G_VxWlLib.VXWL_SetWEPKey.bind(&FakeMessages::set_wep_key);
        struct Row {
            std::uint32_t cipher;
            int wep_keys;
        };
        // A WEP profile with network type 1 gets its keys set once; an AES profile gets none. In
        // both rows the connected BSSID is copied.
        for (Row row : { Row { ENC_WEP, 1 }, Row { ENC_AES, 0 } }) {
            SCOPED_TRACE(row.cipher);
            {
                // The profile is written under the dialog's profile lock.
                std::lock_guard lock(dialog.profile_lock());
                *dialog.m_pProfData = WLANPROFILE {};
                dialog.m_pProfData->enumNetworkType = 1;
                dialog.m_pProfData->enumEncryStatus = row.cipher;
            }
            FakeMessages::wep_keys = 0;
            // Filled with 0xFF so that a copied address is distinguishable from stale bytes.
            std::memset(window.m_pPageWPSDlg->m_ConnectedBssid, 0xFF, 6);
            dialog.SendMessage(WM_NDIS_MEDIA_CONNECT);
            EXPECT_EQ(FakeMessages::wep_keys, row.wep_keys);
            BYTE const bssid[6] { 2, 0x10, 0, 0, 0, 5 };
            EXPECT_EQ(std::memcmp(window.m_pPageWPSDlg->m_ConnectedBssid, bssid, 6), 0);
        }

        // The exit message removes the tray icon.
        dialog.SendMessage(WM_HIDE_DLG_EXIT);
        EXPECT_FALSE(tray_icon());
    });
}

// What the library tells the hidden dialog for a page is passed on to that page as it came: the
// four diagnostic messages (0x404 to 0x407) to the CCX page with their parameters, the end of
// the system's EAP configuration window (0x40C) to the site survey with none.
TEST_F(WatchStepsTest, TheLibrarysNewsForAPageReachesThatPage)
{
    options("0,1,7,9");
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        struct Case {
            UINT message;
            CWnd* page;
            WPARAM wparam;
            LPARAM lparam;
        };
        // The CCX page and the survey page are taken from the window; each row names one as its
        // target.
        CWnd* const ccx = window.m_pPageCCXConfigDlg;
        CWnd* const survey = window.site_survey_page();
        Case const cases[] = {
            { 0x404, ccx, 7, 9 },
            { 0x405, ccx, 7, 9 },
            { 0x406, ccx, 7, 9 },
            { 0x407, ccx, 7, 9 },
            { 0x40C, survey, 0, 0 },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.message);
            ASSERT_TRUE(c.page && c.page->m_hWnd);
            // Every row sends 7 and 9. The CCX rows expect both parameters to arrive unchanged;
            // the survey row expects 0 and 0.
            dialog.SendMessage(c.message, 7, 9);
            MSG passed {};
            // PeekMessage finds only posted messages, so this requires the hidden dialog to post
            // the message to the page. PM_REMOVE clears the message so the next row cannot find
            // it.
            ASSERT_TRUE(::PeekMessage(&passed, c.page->m_hWnd, c.message, c.message, PM_REMOVE)) << "not passed on";
            EXPECT_EQ(passed.wParam, c.wparam);
            EXPECT_EQ(passed.lParam, c.lparam);
        }
    });
}

TEST_F(WatchStepsTest, WithoutTheWindowTheLibrarysNewsGoesNowhere)
{
    on_running([&](CHideDlg& dialog) {
        // Under -s no window exists; each message must return 0, and none may create a window.
        ASSERT_EQ(dialog.m_pVxUI, nullptr);
        for (UINT message : { UINT(VXWL_MSG_SCAN_FAILED), UINT(VXWL_MSG_CCX_DIAG_FIRST), UINT(VXWL_MSG_CCX_DIAG_LAST),
                 UINT(VXWL_MSG_ENABLE_WINDOW), UINT(VXWL_MSG_EAP_CONFIG_DONE), UINT(VXWL_MSG_RADIO_OFF) })
            EXPECT_EQ(dialog.SendMessage(message, 1, 2), 0);
        // Pumped so that any follow-up message runs before the final check that no window
        // appeared.
        platform::testing::pump_until_idle();
        EXPECT_EQ(dialog.m_pVxUI, nullptr);
    });
    run({ "-s" });
}

// [SECTION] Radio, sessions and the resume's connection

TEST_F(WatchStepsTest, TheHardwareRadioComingOnWithoutTheWindowConnects)
{
    options("0,1,9,10", { { "DebugMode", "3" } });
    TraceAt trace(TRACE_STEP);
    // Counts the entry lines of InitCard_SetOidFromReg in the trace, which is how each application
    // of the stored settings is measured.
    auto applied = [&] {
        auto const lines = trace.lines();
        return std::count(lines.begin(), lines.end(), std::string("[Kivra] --> CHideDlg::InitCard_SetOidFromReg"));
    };
    on_running([&](CHideDlg& dialog) {
        auto const before = applied();
        wlansim("radio hw off");
        // With the hardware radio off, the tick sets m_bHWRadioOff and applies nothing.
        tick(dialog, TIMER_HIDE_DLG_RADIO);
        EXPECT_TRUE(dialog.m_bHWRadioOff);
        EXPECT_EQ(applied(), before);
        wlansim("radio hw on");
        // With the radio back on, the tick clears the flag and applies the stored settings exactly
        // once.
        tick(dialog, TIMER_HIDE_DLG_RADIO);
        EXPECT_FALSE(dialog.m_bHWRadioOff);
        EXPECT_EQ(applied(), before + 1);
    });
    run({ "-s" });
}

TEST_F(WatchStepsTest, SwitchingUsersGivesTheAdapterUpAndBackByTheSystem)
{
    struct Case {
        char const* name;
        int os;
        bool admin;
        char const* call_away;          // what lets the adapter go
        bool profile_kept;              // a non-administrator finds no stored active profile
    };
    // Only these differ between rows: system 9 releases the card, system 12 deletes the service's
    // profiles, and a non-administrator on system 12 also loses the current profile.
    static constexpr Case cases[] = {
        { "older system releases the card", 9, true, "VXWL_Release", true },
        { "administrator deletes the service's profiles", 12, true, "VXWL_WlanDeleteAllVexlorWindowsProfiles", true },
        { "a deleted active profile clears the current one", 12, false, "VXWL_WlanDeleteAllVexlorWindowsProfiles", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before with_window, so each row's window starts on that row's system.
        machine({ c.os, c.admin });
        with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
            {
                std::lock_guard lock(dialog.profile_lock());
                std::strcpy(dialog.m_pProfData->strProfileName, "Home");
                dialog.m_pProfData->SSID.SsidLength = 4;
                std::memcpy(dialog.m_pProfData->SSID.Ssid, "Home", 4);
            }
            LibraryRecorder::install();
            LibraryRecorder::clear();
            // A console session other than the dialog's own counts as the user switching away.
            platform::system::set_active_console_session(dialog.m_dwSessionId + 9);
            tick(dialog, TIMER_HIDE_DLG_SESSION_ID);
            platform::testing::pump_until_idle();
            // Switching away sets m_bSessionLock, lets the adapter go by the row's call and hides
            // the window.
            EXPECT_TRUE(dialog.m_bSessionLock);
            EXPECT_TRUE(called(LibraryRecorder::calls(), c.call_away));
            EXPECT_FALSE(window.IsWindowVisible());
            // Restoring the dialog's own session clears the lock on the next session tick.
            platform::system::set_active_console_session(dialog.m_dwSessionId);
            tick(dialog, TIMER_HIDE_DLG_SESSION_ID);
            EXPECT_FALSE(dialog.m_bSessionLock);
            WLANPROFILE current {};
            dialog.CopyProfile(current);
            // A nonzero SSID length in the copy shows that the profile survived the switch.
            EXPECT_EQ(current.SSID.SsidLength != 0, c.profile_kept);
        });
    }
}

// The session comes back with the radio off and no window open, on a system that offers the
// hosted network: the access point button is taken away all the same, and the window opened
// afterwards shows without it.
TEST_F(WatchStepsTest, ASessionBackWithTheRadioOffAndNoWindowTakesTheAccessPointButtonAway)
{
    station::testing::Machine m;
    m.os = 12;
    // Built on system 12 with the software radio off; the radio-off state is what the test relies
    // on.
    m.sw_radio = false;
    machine(m);
    options("0,1,12,9,10");
    on_running([&](CHideDlg& dialog) {
        // The clock is moved and settled so startup finishes before the check that no window is
        // open.
        platform::testing::advance(1000);
        settle();
        ASSERT_EQ(dialog.config_window(), HWND {}) << "a window is open";
        // Cleared so the flag seen afterwards can only have been set by the session's return.
        dialog.m_bHideAPButton = FALSE;
        platform::system::set_active_console_session(dialog.m_dwSessionId + 9);
        tick(dialog, TIMER_HIDE_DLG_SESSION_ID);
        platform::testing::pump_until_idle();
        platform::system::set_active_console_session(dialog.m_dwSessionId);
        tick(dialog, TIMER_HIDE_DLG_SESSION_ID);
        platform::testing::pump_until_idle();
        EXPECT_TRUE(dialog.m_bHideAPButton);
        // The tray launch command opens the window; the test expects the access-point button to be
        // hidden.
        dialog.SendMessage(WM_COMMAND, ID_TRAY_LAUNCH);
        platform::testing::pump_until_idle();
        ASSERT_NE(dialog.m_pVxUI, nullptr);
        EXPECT_FALSE(visible(dialog.m_pVxUI->kind_button(BTN_EXTAP)));
    });
    run({ "-s" });
}

TEST_F(WatchStepsTest, AfterResumeTheIdentityRePromptHoldsTheOldCredentialsBack)
{
    machine({ 9 });
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        {
            std::lock_guard lock(dialog.profile_lock());
            dialog.m_pProfData->enumNetworkType = 1;
            dialog.m_pProfData->enumEncryStatus = ENC_NONE;
            dialog.m_pProfData->SSID.SsidLength = 4;
            std::memcpy(dialog.m_pProfData->SSID.Ssid, "Home", 4);
        }
        LibraryRecorder::install();
        // The identity prompt is a lower child of the window; it must exist for the test to show
        // it.
        CWnd* const prompt = window.lower_child(CVxUI2008Dlg::SUB_INVALID_IDPW);
        ASSERT_NE(prompt, nullptr);
        window.ShowSubDialog(CVxUI2008Dlg::SUB_INVALID_IDPW);
        ASSERT_TRUE(prompt->IsWindowVisible());
        LibraryRecorder::clear();
        // Zeroed so the first tick's increment reads as exactly 1.
        dialog.m_nCountAfterResume = 0;
        // While the prompt is visible, the tick sets no profile, counts the try and re-arms its
        // timer at 1000 ms.
        tick(dialog, TIMER_HIDE_DLG_RESUME_CONNECT);
        EXPECT_FALSE(called(LibraryRecorder::calls(), "VXWL_SetWLANProfile"));
        EXPECT_EQ(dialog.m_nCountAfterResume, 1);
        EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RESUME_CONNECT), 1000u);
        // The prompt answered (hidden): the next try connects and the tries end.
        window.ShowSubDialog(CVxUI2008Dlg::SUB_LINK_STATUS);
        // With the prompt hidden, the next tick sets the profile, resets the count to 0 and kills
        // the timer.
        tick(dialog, TIMER_HIDE_DLG_RESUME_CONNECT);
        EXPECT_TRUE(called(LibraryRecorder::calls(), "VXWL_SetWLANProfile"));
        EXPECT_EQ(dialog.m_nCountAfterResume, 0);
        EXPECT_FALSE(armed(dialog, TIMER_HIDE_DLG_RESUME_CONNECT));
    });
}
