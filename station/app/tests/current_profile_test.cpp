// The hidden dialog's current profile and what reaches it, in the running program on the
// simulated world: a worker thread writing it while the action queue and the advanced page's
// Apply copy it (under ThreadSanitizer, a race fails the run); the PAC load event taking the
// identity re-prompt's identity; the advanced page's Apply on older systems; the radio's return.
#include "PageRunHarness.h"

#include "platform/user/BoundedWaits.h"
#include "platform/user/Testing.h"
#include "station/app/HideDlg.h"
#include "station/app/StatusCallback.h"
#include "station/controls/CInvalidIDPW.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/HideDlgIds.h"
#include "station/core/tests/LibraryRecorder.h"
#include "station/features/PageAdvanceDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/PeapSettingDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"
#include "wlan/profile/ProfileFields.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using platform::testing::timer_period;
using station::testing::LibraryRecorder;
using station::testing::PageRunTest;

namespace {

class CurrentProfileRun : public PageRunTest {
protected:
    void SetUp() override
    {
        PageRunTest::SetUp();
        world(station::testing::shipped_world("default.ini"));
        options("");
    }
    static std::string identity_of(CHideDlg& dialog)
    {
        WLANPROFILE current {};
        EXPECT_TRUE(dialog.CopyProfile(current));
        return wlan::profile::read_text(current.chID);
    }
    static int count(std::vector<std::string> const& calls, char const* name)
    {
        return int(std::count(calls.begin(), calls.end(), std::string(name)));
    }
};

}

// A worker writes the current profile (as the change-password and credential prompts do) while
// the user-interface thread queues a connection with it and runs the advanced page's Apply,
// which copy it. Every access holds the profile's lock, so ThreadSanitizer finds no race.
TEST_F(CurrentProfileRun, AWorkerWritesWhileTheQueueAndTheApplyCopy)
{
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        ASSERT_NE(window.m_pPageAdvanceDlg, nullptr);
        constexpr int kWrites = 400;
        std::thread worker([&dialog] {
            for (int i = 0; i < kWrites; ++i)
                dialog.UpdateProfile([i](WLANPROFILE& p) {
                    std::snprintf(p.chID, sizeof p.chID, "user-%d", i);
                    std::snprintf(p.chPassword, sizeof p.chPassword, "pass-%d", i);
                });
        });
        for (int i = 0; i < 40; ++i) {
            dialog.InsertAction(actionTypeProfile, dialog.m_pProfData);
            window.m_pPageAdvanceDlg->m_bSwitched = 1;
            window.SendMessage(DLG_MSG_EXCHANGE, PAGE_ADVANCE_DLG, ON_APPLY_NOW_XP);
        }
        platform::testing::join_within(worker, platform::testing::kGenerousBound, "the profile writer");
        EXPECT_EQ(identity_of(dialog), "user-" + std::to_string(kWrites - 1));
        platform::testing::pump_until_idle();
    });
}

namespace {

// Holds the change-password worker inside its library call, after it has written the current
// profile and before it ends, until the test has copied the profile. The flags are relaxed on
// purpose: they order nothing, so only the profile's own lock orders the worker's write before
// the copies, and ThreadSanitizer reports a write or a copy made without it. The prompt's own
// call on the user-interface thread goes straight through.
struct HeldWorker {
    static inline int (*library)(char const*, char const*) = nullptr;
    static inline std::thread::id ui;
    static inline std::atomic<bool> wrote { false };
    static inline std::atomic<bool> copied { false };

    static int write_id_password(char const* identity, char const* password)
    {
        if (std::this_thread::get_id() != ui) {
            wrote.store(true, std::memory_order_relaxed);
            platform::testing::poll_within([] { return copied.load(std::memory_order_relaxed); },
                platform::testing::kGenerousBound, std::chrono::milliseconds(0));
        }
        return library(identity, password);
    }
};

}

// The library asks for a new password from its own thread (event 20): the change-password
// worker writes what the user confirmed into the current profile, and while it is still running
// the user-interface thread queues a connection with the current profile and runs the advanced
// page's Apply, both of which copy it. The library gets the confirmed password back each time.
TEST_F(CurrentProfileRun, AChangePasswordWorkerWritesWhileTheQueueAndTheApplyCopy)
{
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        ASSERT_TRUE(window.m_pPageAdvanceDlg && window.m_pPeapSettingDlg);
        CPeapSettingDlg& prompt = *window.m_pPeapSettingDlg;
        HeldWorker::ui = std::this_thread::get_id();
        HeldWorker::library = G_VxWlLib.VXWL_WriteIDnPasswd.get();
        G_VxWlLib.VXWL_WriteIDnPasswd.bind(&HeldWorker::write_id_password);
        for (std::string const password : { "spring", "summer", "autumn" }) {
            SCOPED_TRACE(password);
            HeldWorker::wrote = false;
            HeldWorker::copied = false;
            std::atomic<bool> returned { false };
            std::string given;
            std::thread library([&] {
                char out[RS_CALLBACK_OUT_SIZE] {};
                station::core::rsCallBackFunc(RS_CBS_CHANGE_PASSWORD_REQUEST, nullptr, out);
                given = out;
                returned = true;
            });
            platform::testing::pump_until([&] { return prompt.IsWindowVisible() != FALSE; }, "the password prompt shows");
            ::SetDlgItemText(prompt.m_hWnd, CPeapSettingDlg::IDC_IDENTITY, "henry");
            ::SetDlgItemText(prompt.m_hWnd, CPeapSettingDlg::IDC_PASSWORD, password.c_str());
            prompt.SendMessage(WM_COMMAND, MAKEWPARAM(CPeapSettingDlg::IDC_OK, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(prompt.m_hWnd, CPeapSettingDlg::IDC_OK)));
            EXPECT_TRUE(platform::testing::poll_within([] { return HeldWorker::wrote.load(std::memory_order_relaxed); },
                platform::testing::kGenerousBound, std::chrono::milliseconds(0)))
                << "the worker did not reach the library";
            for (int round = 0; round < 20; ++round)
                dialog.InsertAction(actionTypeProfile, dialog.m_pProfData);
            window.m_pPageAdvanceDlg->m_bSwitched = 1;
            window.SendMessage(DLG_MSG_EXCHANGE, PAGE_ADVANCE_DLG, ON_APPLY_NOW_XP);
            HeldWorker::copied.store(true, std::memory_order_relaxed);
            platform::testing::pump_until([&] { return returned.load(); }, "the library's request returns");
            platform::testing::join_within(library, platform::testing::kGenerousBound, "the library's thread");
            EXPECT_EQ(given, password);
            WLANPROFILE current {};
            ASSERT_TRUE(dialog.CopyProfile(current));
            EXPECT_EQ(wlan::profile::read_text(current.chID), "henry");
            EXPECT_EQ(wlan::profile::read_text(current.chPassword), password);
            prompt.ShowWindow(SW_HIDE);
        }
        G_VxWlLib.VXWL_WriteIDnPasswd.bind(HeldWorker::library);
        G_bReConnect = TRUE;
        platform::testing::pump_until_idle();
    });
}

// The PAC load event: with an identity typed in the re-prompt, the current profile takes the
// identity of the re-prompt's profile copy (the typed text only says whether to); with none
// typed it keeps its own.
TEST_F(CurrentProfileRun, PacLoadTakesTheRepromptsIdentityWhenOneWasTyped)
{
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        CInvalidIDPW* const prompt = window.m_pInvalidIDPW;
        ASSERT_TRUE(prompt && prompt->m_pProfile);
        dialog.UpdateProfile([](WLANPROFILE& p) { wlan::profile::write_text(p.chID, "old-user"); });
        wlan::profile::write_text(prompt->m_pProfile->chID, "alice@corp");

        struct Case {
            char const* name;
            char const* typed;
            char const* want;
        };
        Case const cases[] = {
            { "nothing typed", "", "old-user" },
            { "an identity typed", "alice", "alice@corp" },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            prompt->m_strIdentity = c.typed;
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(RS_CBS_FAST_LOAD_PAC, nullptr, out);
            EXPECT_EQ(identity_of(dialog), c.want);
        }
    });
}

// The advanced page's Apply on older systems: the link is dropped only after a change that
// needs it; in every case the profile editor's system-configuration tab takes the station's
// ad hoc mode as the library reports it.
TEST_F(CurrentProfileRun, ApplyOnOlderSystemsTakesTheAdHocMode)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        ASSERT_TRUE(window.m_pPageAdvanceDlg && window.m_pProfileEditorDlg);
        CPageSystemConfigDlg& tab = *window.m_pProfileEditorDlg->m_pPageSystemConfigDlg;
        KT_802_11_STA_CONFIG config {};
        ASSERT_NE(G_VxWlLib.VXWL_QuerySTAConfig(&config), 0);
        LibraryRecorder::install();
        for (bool switched : { false, true }) {
            SCOPED_TRACE(switched ? "mode changed" : "nothing changed");
            LibraryRecorder::clear();
            tab.m_nAdhocMode = int(config.AdhocMode) + 7;
            window.m_pPageAdvanceDlg->m_bSwitched = switched ? 1 : 0;
            window.SendMessage(DLG_MSG_EXCHANGE, PAGE_ADVANCE_DLG, ON_APPLY_NOW_XP);
            EXPECT_EQ(count(LibraryRecorder::calls(), "VXWL_Disassociate"), switched ? 1 : 0);
            EXPECT_EQ(tab.m_nAdhocMode, int(config.AdhocMode));
        }
        platform::testing::pump_until_idle();
    });
}

// The radio comes back (0x402 from the library): nothing seen before shows in the site survey
// until a scan lists it, the reconnection is due in 4 s and the rescan in 12 s.
TEST_F(CurrentProfileRun, TheRadiosReturnEmptiesTheSurvey)
{
    with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
        click(window.kind_button(BTN_SITESURVEY));
        CPageSiteSurveyDlg& survey = *window.site_survey_page();
        ASSERT_TRUE(run_until([&] { return survey.RowCount() > 1; }, 12000));
        dialog.SendMessage(VXWL_MSG_RADIO_ON, 0, 0);
        EXPECT_EQ(survey.RowCount(), 0);
        EXPECT_EQ(survey.List().GetItemCount(), 0);
        EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RECONNECT), std::optional<unsigned>(4000));
        EXPECT_EQ(timer_period(dialog.m_hWnd, TIMER_HIDE_DLG_RESCAN), std::optional<unsigned>(12000));
    });
}
