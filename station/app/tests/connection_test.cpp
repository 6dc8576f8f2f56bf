// Connecting: the action queue handing profiles to the library, the credential prompts, the
// status callback on the library's thread and the checks after an authentication; headless,
// on the manual clock, against the simulated world.
#include "ConnectionHarness.h"
#include "station/survey/AuthenStatusDlg.h"

#include "platform/gdi/Png.h"
#include "platform/system/Registry.h"
#include "station/app/WorkerThreads.h"
#include "station/controls/CInvalidIDPW.h"
#include "station/core/Trace.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/profiles/PageProfileDlg.h"

#include <filesystem>
#include <fstream>

using station::core::AuthStatusRing;
using station::testing::ConnectionHarness;
using station::testing::LibraryRecorder;
using station::testing::ProfileCatcher;
using station::testing::TraceAt;
using platform::testing::join_within;
using platform::testing::kGenerousBound;

namespace {

// Copies a fixed-size char field only up to its first NUL or `size` bytes. A field that fills its
// buffer without a terminator therefore still compares as a string. For example, a 128-byte name
// holding "Cafe" gives a 4-character string.
std::string text(char const* field, std::size_t size) { return std::string(field, ::strnlen(field, size)); }

// Yields null while the dialog has no UI object. Callers here dereference the result, so they rely
// on the UI existing once the program runs.
CPeapSettingDlg* prompt_of(CHideDlg& dialog) { return dialog.m_pVxUI ? dialog.m_pVxUI->m_pPeapSettingDlg : nullptr; }

// Presses a button of a dialog the way a click reports it.
void press(CWnd* dialog, int id)
{
    // SendMessage is synchronous, so the click's handler has run by the time press returns, and
    // the checks right after it see its effects. The control's handle goes in lParam, as a real
    // click reports it.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
}

// Unlike press, this posts the click, so it is handled only when the message loop next runs. The
// queued script steps use it so the handler runs after the step has returned.
void click(HWND dialog, int id)
{
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Beside the test binary, for a person to look at.
std::string snapshot_path(std::string const& name)
{
    // The folder is resolved from the binary's own path through /proc/self/exe, so snapshots land
    // in prompt_snapshots beside the binary.
    std::filesystem::path const folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "prompt_snapshots";
    // Does nothing if the folder already exists, so repeated runs reuse it and overwrite snapshots
    // of the same name.
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

void write_window_png(HWND window, std::string const& name)
{
    // Pending messages are handled first, so the window has painted its latest text before the
    // capture.
    platform::testing::pump_until_idle();
    // The window DC covers the whole window, frame included, not only its client area.
    HDC const whole = ::GetWindowDC(window);
    // A failed write only fails the expectation; the DC is still released on the next line.
    EXPECT_TRUE(platform::gdi::write_png(whole, snapshot_path(name)));
    ::ReleaseDC(window, whole);
}

// Runs a step when its posted turn comes: a script queues what the user does after the
// messages already queued (the request that shows the prompt, which empties its password).
std::vector<std::function<void()>> g_later;

// The helper window's procedure. A WM_APP message's wParam is an index into g_later, so step n
// runs when the nth posted message leaves the queue, after everything posted before it.
LRESULT later_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The bounds check lets a stray WM_APP fall through to default handling instead of indexing
    // past the vector.
    if (message == WM_APP && wparam < g_later.size()) {
        // Steps stay in the vector after they run, so every posted index keeps naming its own step
        // for the rest of the process.
        g_later[wparam]();
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The class and the window are created lazily on first use.
void post_later(std::function<void()> step)
{
    // The class is registered once per process; the flag is set whether or not RegisterClass
    // succeeds.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc {};
        wc.lpfnWndProc = later_proc;
        wc.lpszClassName = "TestLater";
        RegisterClass(&wc);
        registered = true;
    }
    static HWND window = nullptr;
    // The window is created again when it no longer exists, while the class stays registered.
    if (!::IsWindow(window))
        window = CreateWindowEx(0, "TestLater", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The step is pushed before posting, so the index carried in wParam (size - 1) already names
    // this step when the message arrives.
    g_later.push_back(std::move(step));
    ::PostMessage(window, WM_APP, g_later.size() - 1, 0);
}

// Once the window has shown the prompt (the request is queued already), types into it as a
// user would and presses OK or Cancel.
void answer_prompt(HWND hwnd, char const* password, int button, std::function<void()> before = {})
{
    // The lambda captures by value: hwnd, the password pointer, the button and the before callback
    // are copied into the step. The text the password points to must live until the step runs; the
    // callers pass literals.
    post_later([=] {
        if (before)
            before();
        ::SetDlgItemText(hwnd, CPeapSettingDlg::IDC_PASSWORD, password);
        // Posted, not sent, so OK or Cancel is handled after this step has returned to the loop.
        click(hwnd, button);
    });
}

// Builds a PEAP profile tunnelled through GTC, with password mode 0 and an empty password. The
// tests below use this profile to make the program ask for a one-time password before connecting.
WLANPROFILE token_card_profile()
{
    WLANPROFILE p = station::testing::peap_profile("Corp OTP", "alice", "");
    p.enumTunnel = RS_TunnelGTC;
    p.nPasswordMode = 0;
    return p;
}

}

// [SECTION] The queue drives the library

TEST_F(ConnectionHarness, AProfilePageRequestHandsItsCopyToTheLibrary)
{
    // The body runs once the program's hidden dialog is up; run() at the end drives the program
    // and its message loop.
    on_running([&](CHideDlg& dialog) {
        pass_start_up();
        TraceAt trace(TRACE_STEP);
        // Both recorders are installed and the call log cleared before connecting, so only this
        // connect's calls are counted.
        LibraryRecorder::install();
        ProfileCatcher::install();
        LibraryRecorder::clear();
        connect_from_profile_page(dialog, station::testing::make_profile("Cafe", "Cafe"));
        // calls_among keeps the listed names in recorded order, so the current authentication must
        // be stopped before the new profile is set.
        EXPECT_EQ(LibraryRecorder::calls_among({ "VXWL_StopAuth", "VXWL_SetWLANProfile" }),
            (std::vector<std::string> { "VXWL_StopAuth", "VXWL_SetWLANProfile" }));
        ASSERT_EQ(ProfileCatcher::caught().size(), 1u);
        EXPECT_EQ(text(ProfileCatcher::caught()[0].strProfileName, 128), "Cafe");
        WLANPROFILE current {};
        ASSERT_TRUE(dialog.CopyProfile(current));
        EXPECT_EQ(text(current.strProfileName, 128), "Cafe");
        // The empty action queue shows the request was consumed while it was handled, not left for
        // later.
        EXPECT_TRUE(aryActionData.empty());
        EXPECT_TRUE(trace.contains("[Kivra] call SetTimer(), TIMER_HIDE_DLG_RETRY_CON, 60000ms"));
        // The page's record changing afterwards changes nothing queued or current.
        std::snprintf(dialog.m_pVxUI->m_pPageProfileDlg->m_pActionProfile->strProfileName, 128, "changed");
        ASSERT_TRUE(dialog.CopyProfile(current));
        EXPECT_EQ(text(current.strProfileName, 128), "Cafe");
        // The open network connects; the next tick shows a good signal.
        advance_settled(2000);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_SIGNAL_GOOD);
    });
    run();
}

TEST_F(ConnectionHarness, WithTheRadioOffProfileActionsAreDropped)
{
    // The world's settings text switches the radio off.
    world(station::testing::connection_world(12, "sw_radio = 0\n"));
    on_running([&](CHideDlg& dialog) {
        LibraryRecorder::install();
        LibraryRecorder::clear();
        connect_from_profile_page(dialog, station::testing::make_profile("Cafe", "Cafe"));
        // Neither library call is made, yet the queue is still empty: the action is discarded, not
        // kept for later.
        EXPECT_TRUE(LibraryRecorder::calls_among({ "VXWL_SetWLANProfile", "VXWL_StopAuth" }).empty());
        EXPECT_TRUE(aryActionData.empty());
    });
    run();
}

TEST_F(ConnectionHarness, OlderSystemsMapProtectedCiphersAndWatchWepKeys)
{
    world(station::testing::connection_world(8));
    on_running([&](CHideDlg& dialog) {
        TraceAt trace(TRACE_STEP);
        ProfileCatcher::install();
        WLANPROFILE mfp = station::testing::make_profile("Protected", "Cafe");
        mfp.enumAuthenMode = AUTH_WPA2_PSK;
        // The library receives plain ENC_AES for this cipher, while the MFP bit is set in the word
        // read back below.
        mfp.enumEncryStatus = ENC_AES_MFP;
        connect_from_profile_page(dialog, mfp);
        ASSERT_EQ(ProfileCatcher::caught().size(), 1u);
        EXPECT_EQ(ProfileCatcher::caught()[0].enumEncryStatus, ENC_AES);
        VXWL_U32 word = 0;
        // The read's return value is ignored; word starts at 0, so a failed read fails the bit
        // check.
        G_VxWlLib.VXWL_ReadCCX2Cont(&word);
        EXPECT_EQ(word & CCX2_MFP, CCX2_MFP);
        EXPECT_FALSE(dialog.m_bWepErrorDetect);

        WLANPROFILE wep = station::testing::make_profile("Wep", "Cafe");
        wep.enumEncryStatus = ENC_WEP;
        // A second connect, this time with WEP, clears the MFP bit again, turns on WEP error
        // detection and arms a 10-second timer, as the trace lines show.
        connect_from_profile_page(dialog, wep);
        G_VxWlLib.VXWL_ReadCCX2Cont(&word);
        EXPECT_EQ(word & CCX2_MFP, 0u);
        EXPECT_TRUE(dialog.m_bWepErrorDetect);
        EXPECT_TRUE(trace.contains("[Kivra] WepError Check: OID_GEN_RCV_OK Oid = 00020102"));
        EXPECT_TRUE(trace.contains("[Kivra] call SetTimer(), TIMER_HIDE_DLG_WEP_ERROR, 10sec"));
    });
    run();
}

// [SECTION] Credential prompts before connecting

TEST_F(ConnectionHarness, ATokenCardProfileAsksForItsOneTimePasswordFirst)
{
    world(station::testing::connection_world(8));
    // Filled inside the body but compared after run() returns.
    std::string title;
    HWND window = nullptr;
    // The answer is queued behind the request that shows the prompt and empties its password, so
    // the typed text is not wiped.
    on_dialog("PeapSettingDlg", [&](HWND hwnd) {
        // The before step captures the snapshot while the prompt is up, before typing.
        answer_prompt(hwnd, "otp-4711", CPeapSettingDlg::IDC_OK, [&] { write_window_png(window, "one-time-password-prompt"); });
    });
    on_running([&](CHideDlg& dialog) {
        // Set before connecting, so the snapshot step, which runs later, sees the window.
        window = dialog.m_pVxUI->m_hWnd;
        ProfileCatcher::install();
        // The assertions below already see the typed one-time password, so the connect completes
        // only after the prompt has been answered.
        connect_from_profile_page(dialog, token_card_profile());
        ASSERT_EQ(ProfileCatcher::caught().size(), 1u);
        EXPECT_EQ(text(ProfileCatcher::caught()[0].chID, 128), "alice");
        EXPECT_EQ(text(ProfileCatcher::caught()[0].chPassword, 128), "otp-4711");
        // Answering OK leaves reconnecting on.
        EXPECT_EQ(G_bReConnect.load(), TRUE);
        char shown[128] {};
        ::GetWindowText(prompt_of(dialog)->m_hWnd, shown, sizeof shown);
        title = shown;
    });
    run();
    EXPECT_EQ(title, "Peap Setting - One Time Password");
}

TEST_F(ConnectionHarness, ACancelledPromptDropsTheActionAndStopsReconnecting)
{
    world(station::testing::connection_world(8));
    on_dialog("PeapSettingDlg", [&](HWND hwnd) { answer_prompt(hwnd, "", CPeapSettingDlg::IDC_CANCEL); });
    on_running([&](CHideDlg& dialog) {
        ProfileCatcher::install();
        connect_from_profile_page(dialog, token_card_profile());
        EXPECT_TRUE(ProfileCatcher::caught().empty());
        EXPECT_TRUE(aryActionData.empty());
        // Cancel turns reconnecting off. The flag is global, so the next line turns it back on for
        // later tests.
        EXPECT_EQ(G_bReConnect.load(), FALSE);
        G_bReConnect = TRUE;
    });
    run();
}

TEST_F(ConnectionHarness, PromptsThatAskNothingLeaveTheReconnectionAlone)
{
    world(station::testing::connection_world(8));
    on_running([&](CHideDlg& dialog) {
        // The retry after a failure goes once without asking.
        G_nAuthFailState = 1;
        EXPECT_EQ(dialog.PromptPeapCredentials(), 0);
        EXPECT_EQ(G_nAuthFailState.load(), 3);
        EXPECT_EQ(G_bReConnect.load(), TRUE);
        // LEAP while single sign-on does not ask: nothing.
        EXPECT_EQ(dialog.PromptLeapFastCredentials(), 0);
        // A prompt already showing answers 2 at once.
        prompt_of(dialog)->ShowWindow(SW_SHOW);
        EXPECT_EQ(dialog.PromptPeapCredentials(), 2);
        prompt_of(dialog)->ShowWindow(SW_HIDE);
        G_bReConnect = TRUE;
    });
    run();
}

TEST_F(ConnectionHarness, ThePromptWordsItselfByMethodAndChecksItsFields)
{
    // One row per method: the expected window title, the identity label text, and whether the
    // identity edit is enabled.
    struct Case {
        std::uint32_t method;
        char const* title;
        char const* identity_label;
        bool identity_enabled;
    };
    Case const cases[] = {
        { EAP_PEAP, "Peap Setting - One Time Password", "Tunnel Identity", true },
        { EAP_FAST, "EapFast Setting - One Time Password", "Tunnel Identity", true },
        { EAP_LEAP, "Enter your new password", "Identity", false },
    };
    std::vector<std::string> boxes;
    // Each message box raised by the field checks has its text recorded and is closed by a posted
    // IDOK, so the pressed OK can return.
    on_dialog("Pelka", [&](HWND box) {
        char shown[128] {};
        ::GetDlgItemText(box, CMessageBoxDlg::kMessageId, shown, sizeof shown);
        boxes.push_back(shown);
        ::PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    on_running([&](CHideDlg& dialog) {
        CPeapSettingDlg* prompt = prompt_of(dialog);
        ASSERT_NE(prompt, nullptr);
        for (auto const& c : cases) {
            SCOPED_TRACE(c.title);
            // The prompt words itself from its profile's method when shown, so the method is set
            // before ShowWindow.
            prompt->m_pProfile->enumAuthenProtocol = c.method;
            prompt->ShowWindow(SW_SHOW);
            char buffer[128] {};
            prompt->GetWindowText(buffer, sizeof buffer);
            EXPECT_STREQ(buffer, c.title);
            ::GetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_DESCRIPTION, buffer, sizeof buffer);
            EXPECT_EQ(std::string(buffer), std::string("Description : ") + c.title);
            ::GetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_LABEL_IDENTITY, buffer, sizeof buffer);
            EXPECT_STREQ(buffer, c.identity_label);
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(prompt->m_hWnd, CPeapSettingDlg::IDC_IDENTITY)) != FALSE, c.identity_enabled);
            prompt->ShowWindow(SW_HIDE);
        }
        // Empty identity, then empty password: each keeps the prompt open and unanswered.
        CPeapSettingDlg::BeginWait();
        prompt->ShowWindow(SW_SHOW);
        ::SetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_IDENTITY, "");
        // An empty identity raises the first box and leaves the prompt open.
        press(prompt, CPeapSettingDlg::IDC_OK);
        ::SetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_IDENTITY, "henry");
        // The password field is still empty here, which raises the second box.
        press(prompt, CPeapSettingDlg::IDC_OK);
        EXPECT_EQ(CPeapSettingDlg::Answer(), 0);
        // A machine identity keeps its stored identity; the library still gets the typed one.
        std::snprintf(prompt->m_pProfile->chID, 128, "host/machine");
        prompt->m_pProfile->nIDModeIndex = 1;
        ::SetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_PASSWORD, "summer");
        LibraryRecorder::install();
        // With both fields filled, OK answers 1, stores the password in the profile, and calls
        // VXWL_WriteIDnPasswd exactly once with the typed identity.
        press(prompt, CPeapSettingDlg::IDC_OK);
        EXPECT_EQ(CPeapSettingDlg::Answer(), 1);
        EXPECT_EQ(text(prompt->m_pProfile->chID, 128), "host/machine");
        EXPECT_EQ(text(prompt->m_pProfile->chPassword, 128), "summer");
        std::string identity, password;
        CPeapSettingDlg::ConfirmedCredentials(identity, password);
        EXPECT_EQ(identity, "henry");
        EXPECT_EQ(LibraryRecorder::calls_among({ "VXWL_WriteIDnPasswd" }).size(), 1u);
        // The first answer wins: hiding afterwards does not make it a Cancel.
        prompt->ShowWindow(SW_HIDE);
        // A hide after an answer leaves that answer in place.
        EXPECT_EQ(CPeapSettingDlg::Answer(), 1);
    });
    run();
    // The boxes are compared after run(), in the order they appeared.
    EXPECT_EQ(boxes, (std::vector<std::string> { "Must input Identity", "Must input Password" }));
}

// [SECTION] The status callback on the library's thread

TEST_F(ConnectionHarness, TheCallbackAnnouncesFromTheLibrarysThread)
{
    on_running([&](CHideDlg& dialog) {
        // The ring's window must exist before any thread announces into it.
        ASSERT_TRUE(AuthStatusRing::the().window_up());
        // Emptied so the three calls below fill slots 0, 1 and 2 in order.
        AuthStatusRing::the().reset();
        // The callback is called from a thread of its own, as the library calls it.
        std::thread library([] {
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(0x100 | RS_CBS_AU_STATUS_START, nullptr, out);
            station::core::rsCallBackFunc(0x10E, nullptr, out);
            station::core::rsCallBackFunc(RS_CBS_AU_STATUS_AUTHENTICATING, nullptr, out);
        });
        // join_within fails the test if the thread has not ended within the bound, so a blocked
        // callback fails instead of hanging.
        join_within(library, kGenerousBound, "the library's thread");
        EXPECT_EQ(AuthStatusRing::the().slot(0), "Starting network connection...");
        EXPECT_EQ(AuthStatusRing::the().slot(1), "Wireless client is authenticated.");
        // The method of the current profile names the authentication.
        EXPECT_EQ(AuthStatusRing::the().slot(2), "PEAP Authenticating ...");
        {
            // Changed under the profile lock because the callback, on another thread, reads the
            // method from this profile.
            std::lock_guard lock(dialog.profile_lock());
            // A method value the callback has no name for gives the unnamed "Authenticating ..."
            // line.
            dialog.m_pProfData->enumAuthenProtocol = 9;
        }
        std::thread other([] {
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(RS_CBS_AU_STATUS_AUTHENTICATING, nullptr, out);
        });
        join_within(other, kGenerousBound, "the other library thread");
        EXPECT_EQ(AuthStatusRing::the().slot(3), "Authenticating ...");
    });
    run();
}

TEST_F(ConnectionHarness, APasswordChangeReturnsTheTypedPasswordAndCancelNone)
{
    on_running([&](CHideDlg& dialog) {
        {
            std::lock_guard lock(dialog.profile_lock());
            *dialog.m_pProfData = station::testing::peap_profile("Corp", "henry", "winter");
        }
        // The same flow runs once with OK and once with Cancel. returned starts as "unset", so a
        // callback that never wrote it is visible.
        for (int button : { CPeapSettingDlg::IDC_OK, CPeapSettingDlg::IDC_CANCEL }) {
            SCOPED_TRACE(button);
            std::string returned = "unset";
            std::atomic<bool> done { false };
            // This thread blocks inside the callback until the prompt is answered, while the main
            // thread keeps pumping.
            std::thread library([&] {
                char out[RS_CALLBACK_OUT_SIZE] {};
                station::core::rsCallBackFunc(RS_CBS_CHANGE_PASSWORD_REQUEST, nullptr, out);
                returned = out;
                done = true;
            });
            CPeapSettingDlg* prompt = prompt_of(dialog);
            // Messages are pumped until the callback's request to show the prompt has been
            // handled.
            pump_until([&] { return prompt->IsWindowVisible() != FALSE; }, "the password prompt shows");
            char title[128] {};
            prompt->GetWindowText(title, sizeof title);
            EXPECT_STREQ(title, "Peap Setting - One Time Password");
            ::SetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_PASSWORD, "summer");
            press(prompt, button);
            // The main thread waits on done rather than joining at once, so it keeps pumping until
            // the answer reaches the waiting callback.
            pump_until([&] { return done.load(); }, "the callback returns");
            join_within(library, kGenerousBound, "the library's thread");
            // OK hands back the typed password in out; Cancel hands back an empty string.
            EXPECT_EQ(returned, button == CPeapSettingDlg::IDC_OK ? "summer" : "");
            // Hidden so the next iteration waits for a fresh show.
            prompt->ShowWindow(SW_HIDE);
        }
        // The Cancel turned reconnecting off; it is restored for later tests.
        G_bReConnect = TRUE;
    });
    run();
}

TEST_F(ConnectionHarness, APacLoadAnswersTheIdentitysPacFile)
{
    on_running([&](CHideDlg& dialog) {
        // The PAC file is placed under the harness folder's store/pac and named after the
        // identity.
        std::filesystem::create_directories(folder() + "/store/pac");
        std::ofstream(folder() + "/store/pac/dave.pac") << "PAC";
        {
            std::lock_guard lock(dialog.profile_lock());
            *dialog.m_pProfData = station::testing::peap_profile("Fast", "dave", "pacman");
            dialog.m_pProfData->bBssid = 1;
        }
        std::string returned;
        std::thread library([&] {
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(RS_CBS_FAST_LOAD_PAC, nullptr, out);
            returned = out;
        });
        join_within(library, kGenerousBound, "the library's thread");
        // The callback writes the full path of <identity>.pac into out.
        EXPECT_EQ(returned, folder() + "/store/pac/dave.pac");
    });
    run();
}

TEST_F(ConnectionHarness, ARejectionAsksAgainUnlessTheStoredPasswordChanged)
{
    store_profiles({ station::testing::peap_profile("Corp", "alice", "wonderland") }, "Corp");
    on_running([&](CHideDlg& dialog) {
        // Each rejection runs the callback on its own thread and waits for it to end.
        auto reject = [] {
            std::thread library([] {
                char out[RS_CALLBACK_OUT_SIZE] {};
                station::core::rsCallBackFunc(RS_CBS_AU_STATUS_CLIENT_IDENTITY_REJECTED, nullptr, out);
            });
            join_within(library, kGenerousBound, "the library's thread");
        };
        LibraryRecorder::install();
        ProfileCatcher::install();
        {
            std::lock_guard lock(dialog.profile_lock());
            *dialog.m_pProfData = station::testing::peap_profile("Corp", "alice", "wonderland");
        }
        // The password used is the stored one: the re-prompt gets the profile.
        reject();
        CInvalidIDPW* reprompt = dialog.m_pVxUI->m_pInvalidIDPW;
        // The re-prompt's profile is filled in asynchronously, so messages are pumped until its
        // name shows.
        pump_until([&] { return text(reprompt->m_pProfile->strProfileName, 128) == "Corp"; }, "the re-prompt gets the profile");
        EXPECT_EQ(reprompt->m_nFailKind, CInvalidIDPW::kIdentityRejected);
        EXPECT_EQ(G_nAuthFailState.load(), 1);
        // Recovery disassociates and sets the SSID, but hands no profile to the library.
        EXPECT_EQ(LibraryRecorder::calls_among({ "VXWL_Disassociate", "VXWL_SetSSID" }).size(), 2u);
        EXPECT_TRUE(ProfileCatcher::caught().empty());
        // The user saved a new password since: the next rejection reconnects with it at once.
        store_profiles({ station::testing::peap_profile("Corp", "alice", "changed") }, "Corp");
        reject();
        pump_until([&] { return !ProfileCatcher::caught().empty(); }, "a reconnection with the new password");
        EXPECT_EQ(text(ProfileCatcher::caught()[0].chPassword, 128), "changed");
        // A profile locked to its access point gets no recovery.
        LibraryRecorder::clear();
        {
            std::lock_guard lock(dialog.profile_lock());
            // With bBssid set, a rejection starts no recovery.
            dialog.m_pProfData->bBssid = 1;
        }
        reject();
        // Pumps until idle so any queued recovery would already have run before checking that none
        // did.
        platform::testing::pump_until_idle();
        EXPECT_TRUE(LibraryRecorder::calls_among({ "VXWL_Disassociate" }).empty());
        // The rejections changed global state; reconnecting and fail state 3 are restored for
        // later tests.
        G_bReConnect = TRUE;
        G_nAuthFailState = 3;
    });
    run();
}

// [SECTION] Checks after an authentication

TEST_F(ConnectionHarness, TheChecksAfterAnAuthenticationAnnounceTheirOutcome)
{
    on_running([&](CHideDlg& dialog) {
        pass_start_up();
        connect_from_profile_page(dialog, station::testing::make_profile("Cafe", "Cafe"));
        advance_settled(700);
        AuthStatusRing::the().reset();
        std::atomic<UINT> result { 0 };
        // start_clock_thread registers the worker with the manual clock, so the clock advances in
        // run_until wait for it. The worker's result lands in an atomic that the main thread
        // polls.
        std::thread worker = platform::start_clock_thread("the checks after an authentication",
            [&] { result = PostAuthenticationThread(nullptr); });
        // Runs the clock for up to 20000 ms until that line reaches the ring.
        run_until([&] { return ring_has("Access remote file is succeed."); }, "the checks reach the controller", 20000);
        // Its last line is out and it waits before "OK": a second run meanwhile ends at once.
        EXPECT_EQ(PostAuthenticationThread(nullptr), 999u);
        run_until([&] { return result != 0; }, "the checks end", 10000);
        join_within(worker, kGenerousBound, "the checks after an authentication");
        // A finished run returns 1.
        EXPECT_EQ(result.load(), 1u);
        // The closing "OK" empties the ring; the progress window keeps the lines it listed.
        auto listed = [&](std::string const& text) {
            for (auto const& line : dialog.m_pVxUI->m_pAuthenStatusDlg->Lines())
                if (text == line.text.GetString())
                    return true;
            return false;
        };
        // Each step left a line: the address, IPX, the controller lookup and its name, the file
        // probe and its outcome.
        EXPECT_TRUE(listed("Static IP address is 192.168.1.23"));
        EXPECT_TRUE(listed("IPX protocol is not installed on this machine."));
        EXPECT_TRUE(listed("Finding Domain Controller - VEXLORCORP"));
        EXPECT_TRUE(listed("Domain Controller Name = \\\\dc01"));
        EXPECT_TRUE(listed("Create File - \\\\dc01\\NETLOGON\\NonExist, returned - 2"));
        EXPECT_TRUE(listed("Access remote file is succeed."));
    });
    run();
}

TEST_F(ConnectionHarness, WithoutAnAddressOrADomainTheChecksSayNotFound)
{
    world(station::testing::connection_world(12, "domain_controller_refuses = 1\n"));
    on_running([&](CHideDlg&) {
        AuthStatusRing::the().reset();
        std::atomic<bool> done { false };
        // Registered with the clock like the worker above; the address wait runs before the
        // controller check.
        std::thread worker = platform::start_clock_thread("the address and controller checks", [&] {
            WaitForIPAddress();
            CheckDomainController();
            done = true;
        });
        // Runs the clock for up to 40000 ms for both checks to end.
        run_until([&] { return done.load(); }, "the address and controller checks end", 40000);
        join_within(worker, kGenerousBound, "the address and controller checks");
        // No address was obtained, so the line reports 0.0.0.0.
        EXPECT_TRUE(ring_has("Static IP address is 0.0.0.0"));
        // A controller that refuses was still reached.
        EXPECT_TRUE(ring_has("Create File - \\\\dc01\\NETLOGON\\NonExist, returned - 5"));
        EXPECT_TRUE(ring_has("Access remote file is succeed."));
        // No logon component key at all.
        RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Vexlor");
        AuthStatusRing::the().reset();
        // Joined without running the clock: without the key, the check ends with the single line
        // below.
        std::thread again([] { CheckDomainController(); });
        join_within(again, kGenerousBound, "the controller check without a logon key");
        EXPECT_EQ(ring_lines(), (std::vector<std::string> { "Domain Controller is not found." }));
    });
    run();
}

// [SECTION] Whole runs

// A stored PEAP profile whose password expired: the program connects it after start-up, asks
// for the new password, and the link comes up with it.
TEST_F(ConnectionHarness, AnExpiredPasswordIsChangedInThePromptAndTheLinkComesUp)
{
    // One stored PEAP profile, Corp, with password winter; after start-up the program connects it
    // without being asked.
    store_profiles({ station::testing::peap_profile("Corp", "henry", "winter") }, "Corp");
    on_running([&](CHideDlg& dialog) {
        CPeapSettingDlg* prompt = prompt_of(dialog);
        // The library's thread waits in the callback while the prompt is up: it is settled then.
        run_until([&] { return prompt->IsWindowVisible() != FALSE; }, "the password prompt shows", 10000);
        char title[128] {};
        prompt->GetWindowText(title, sizeof title);
        EXPECT_STREQ(title, "Peap Setting - One Time Password");
        ::SetDlgItemText(prompt->m_hWnd, CPeapSettingDlg::IDC_PASSWORD, "summer");
        write_window_png(dialog.m_pVxUI->m_hWnd, "new-password-prompt");
        press(prompt, CPeapSettingDlg::IDC_OK);
        // After OK, the library's thread takes the new password and the link comes up, which the
        // good-signal icon shows.
        run_until([&] { return dialog.tray_icon_id() == IDI_SIGNAL_GOOD; }, "the link comes up with the new password",
            5000);
        // The new password is the stored one now.
        WLANPROFILE stored {};
        // The stored profile is read back from the library: the typed password has replaced
        // winter.
        G_VxWlLib.VXWL_ReadProfileData(&stored, "Corp");
        EXPECT_EQ(text(stored.chPassword, 128), "summer");
    });
    run();
}

// Exit while the library's thread waits in a change-password prompt: the wait ends, nothing
// hangs and nothing reads the gone window.
TEST_F(ConnectionHarness, ExitDuringAPromptsWaitEndsIt)
{
    // Declared outside the body, so the thread outlives it and is joined after run() returns.
    std::atomic<bool> done { false };
    std::thread library;
    on_running([&](CHideDlg& dialog) {
        // This thread blocks in the callback on the prompt, and nothing answers it.
        library = std::thread([&] {
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(RS_CBS_CHANGE_PASSWORD_REQUEST, nullptr, out);
            EXPECT_STREQ(out, "");
            done = true;
        });
        CPeapSettingDlg* prompt = prompt_of(dialog);
        // The body returns with the wait still pending; ending the run must release it with an
        // empty answer.
        pump_until([&] { return prompt->IsWindowVisible() != FALSE; }, "the password prompt shows");
    });
    run();
    // Joined after run(), so it succeeds only if ending the program ended the wait.
    join_within(library, kGenerousBound, "the library's thread");
    EXPECT_TRUE(done.load());
    // The unanswered prompt turned reconnecting off; it is restored for later tests.
    G_bReConnect = TRUE;
}

// Closing the configuration window hides the prompt with it: the wait ends as Cancel at the
// next tick instead of waiting unseen.
TEST_F(ConnectionHarness, ClosingTheWindowCancelsAPromptsWait)
{
    on_running([&](CHideDlg& dialog) {
        std::atomic<bool> done { false };
        std::string returned = "unset";
        // Registered with the clock as the library's own thread is: the clock moves on only
        // once it has taken the cancelled wait's outcome.
        std::thread library = platform::start_clock_thread("the library's thread", [&] {
            char out[RS_CALLBACK_OUT_SIZE] {};
            station::core::rsCallBackFunc(RS_CBS_CHANGE_PASSWORD_REQUEST, nullptr, out);
            returned = out;
            done = true;
        });
        CPeapSettingDlg* prompt = prompt_of(dialog);
        pump_until([&] { return prompt->IsWindowVisible() != FALSE; }, "the password prompt shows");
        // IDCANCEL closes the configuration window, and the prompt is hidden with it.
        dialog.m_pVxUI->SendMessage(WM_COMMAND, IDCANCEL, 0);
        // The wait ends as Cancel at a later tick, so the clock runs for up to 5000 ms.
        run_until([&] { return done.load(); }, "the prompt's wait ends as Cancel", 5000);
        // A wait that did not end would keep the library's thread: end it so the test does.
        CPeapSettingDlg::AbortWaits();
        join_within(library, kGenerousBound, "the library's thread");
        // Cancel hands back an empty string.
        EXPECT_EQ(returned, "");
        G_bReConnect = TRUE;
    });
    run();
}
