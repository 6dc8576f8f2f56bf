// GetSaveFileName and GetOpenFileName with the desktop's file chooser, against a private bus
// where a double plays the desktop portal on a thread of its own: it records each call,
// answers from the request path as a portal does, or fails in the ways a desktop can. When the
// chooser cannot ask, the platform's window opens (read from the window-tree dump, then
// cancelled), as it does without a desktop.
#include "DisplayFixture.h"

#include "platform/controls/ControlClasses.h"
#include "platform/controls/common/Registration.h"
#include "platform/display/WindowTreeDump.h"
#include "platform/display/tests/PortalDouble.h"
#include "platform/system/FileDialog.h"
#include "platform/system/FileDialogModel.h"
#include "platform/system/PortalFileChooser.h"
#include "platform/system/PortalRequest.h"
#include "platform/system/tests/PrivateBus.h"
#include "platform/system/tests/TempFolder.h"
#include "platform/user/BoundedWaits.h"
#include "platform/user/WindowCore.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::system::testing::PrivateBus;
using platform::system::testing::TempFolder;
using namespace portal_test;

namespace {

// Fixture giving each test its own private bus and temporary folder, with an owner window named
// "Profiles" and three files to choose. A modal hook catches the platform's dialog whenever the
// chooser falls back to it.
class PortalChooserTest : public display_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // An empty address means no dbus-daemon could be started. The test is skipped before any
        // environment, hook or window is set up, so TearDown has nothing of its own to undo.
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        platform::controls::register_control_classes();
        platform::commctrl::register_classes();
        ::setenv("VX_SESSION_BUS", m_bus.address().c_str(), 1);
        // Clears the folder the dialog carries from one call to the next. Without this, the empty
        // current_folder expected by the open test would depend on which test ran before it.
        platform::system::forget_last_file_dialog_folder();
        owner = make_top("Profiles", { 10, 10, 200, 200 });
        // These files exist so that open cases under OFN_FILEMUSTEXIST can succeed: a plain name,
        // a name with a space for the %20 case, and a UTF-8 name for the %C3%A9 case. "gone.prof"
        // is deliberately not created.
        std::ofstream(m_folder.file("home.prof")) << "x";
        std::ofstream(m_folder.file("my home.prof")) << "x";
        std::ofstream(m_folder.file("caf\xc3\xa9.prof")) << "x";
        // Every modal window that opens passes through on_modal, so a fallback dialog is recorded
        // and closed instead of blocking the test.
        platform::user::set_modal_hook([this](HWND window) { on_modal(window); });
    }
    void TearDown() override
    {
        // The hook captures this, so it is removed before the fixture goes away.
        platform::user::set_modal_hook(nullptr);
        ::unsetenv("VX_SESSION_BUS");
        DisplayTest::TearDown();
    }

    // The platform's window, when it opens, is dumped and cancelled.
    void on_modal(HWND window)
    {
        char name[64] {};
        GetClassName(window, name, sizeof name);
        // "#32770" is the Win32 dialog class; windows of any other class are left alone, so only
        // the dialog ends up in window_dump.
        if (std::string(name) != "#32770")
            return;
        window_dump = platform::display::dump_window(window);
        // Ending the dialog with IDCANCEL makes the Get*FileName call return FALSE with extended
        // error 0. The fallback test checks exactly that pair.
        platform::user::end_modal_loop(window, IDCANCEL);
    }

    // chosen and error are the call's return value and CommDlgExtendedError(). path is filled only
    // on success. filter is nFilterIndex as the call left it.
    struct Result {
        BOOL chosen;
        DWORD error;
        std::string path;
        DWORD filter;
    };

    // The export dialog's question: a save of "profile" under the PROF and PAC filters.
    Result ask(bool open, std::size_t path_bytes = 260, char const* initial_dir = nullptr)
    {
        std::vector<char> path(path_bytes, '\0');
        // The buffer is prefilled with "profile". For a save, this becomes the portal's
        // current_name; for an open it is not sent, as OpenSendsNoNameAndNoFolderWhenNoneIsGiven
        // expects.
        std::snprintf(path.data(), path.size(), "%s", "profile");
        OPENFILENAME ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        // Label/pattern pairs ending in a double NUL; the literal supplies the last NUL.
        // nFilterIndex is 1-based, so 1 selects PROF and 2 selects PAC.
        ofn.lpstrFilter = "PROF (*.prof)\0*.prof\0PAC (*.pac)\0*.pac\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path.data();
        // The buffer size sets the limit on the answered path. The 128-byte case overflows it and
        // must fail with FNERR_BUFFERTOOSMALL.
        ofn.nMaxFile = static_cast<DWORD>(path.size());
        ofn.lpstrDefExt = "prof";
        ofn.lpstrInitialDir = initial_dir;
        ofn.Flags = open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
        // Bounds the blocking call below, so a chooser that never returns shows up as a named wait
        // ("the file dialog") rather than a hung test.
        platform::testing::Watchdog watchdog(platform::testing::kGenerousBound, "the file dialog");
        BOOL chosen = open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
        // CommDlgExtendedError is read straight after the call, before anything else can reset it.
        // A refused or cancelled answer yields an empty path.
        return { chosen, CommDlgExtendedError(), chosen ? std::string(path.data()) : std::string(), ofn.nFilterIndex };
    }

    std::string uri(std::string const& encoded_name) { return "file://" + m_folder.path() + "/" + encoded_name; }

    PrivateBus m_bus;
    TempFolder m_folder;
    HWND owner {};
    // Stays empty unless the platform's dialog opened; portal-answered tests expect "".
    std::string window_dump;
};

TEST_F(PortalChooserTest, SaveAsksTheDesktopWithTheDialogsQuestion)
{
    PortalDouble portal(m_bus, Script { .uris = { uri("home.prof") } });
    // Giving an initial directory is what makes the chooser send current_folder at all.
    ask(false, 260, m_folder.path().c_str());
    auto calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    Call const& call = calls[0];
    EXPECT_EQ(call.method, "SaveFile");
    EXPECT_EQ(call.title, "Save As");
    EXPECT_EQ(call.parent_window, ""); // headless: no window of the desktop's
    EXPECT_TRUE(call.modal);
    EXPECT_FALSE(call.token.empty());
    EXPECT_EQ(call.current_name, "profile");
    // current_folder travels as a NUL-terminated byte string, so the expectation appends one NUL.
    EXPECT_EQ(call.current_folder, m_folder.path() + std::string(1, '\0'));
    ASSERT_EQ(call.filters.size(), 2u);
    EXPECT_EQ(call.filters[0].label, "PROF (*.prof)");
    // In the portal's filter format, 0 marks a glob pattern (1 would be a MIME type).
    EXPECT_EQ(call.filters[0].patterns, (std::vector<std::pair<std::uint32_t, std::string>> { { 0u, "*.prof" } }));
    EXPECT_EQ(call.filters[1].label, "PAC (*.pac)");
    EXPECT_EQ(call.current_filter.label, "PROF (*.prof)");
    EXPECT_EQ(window_dump, "") << "the platform's window stays closed";
}

TEST_F(PortalChooserTest, OpenSendsNoNameAndNoFolderWhenNoneIsGiven)
{
    PortalDouble portal(m_bus, Script { .uris = { uri("home.prof") } });
    ask(true);
    auto calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "OpenFile");
    EXPECT_EQ(calls[0].title, "Open");
    EXPECT_EQ(calls[0].current_name, "");
    EXPECT_EQ(calls[0].current_folder, "");
}

// What the desktop answers, and what the caller gets back.
TEST_F(PortalChooserTest, AnswersAreTakenAsTheDialogWouldTakeThem)
{
    // 115 characters, plus the folder and a slash, cannot fit in the 128-byte buffer of the last
    // case.
    std::string const long_name = std::string(110, 'n') + ".prof";
    struct Case {
        char const* name;
        bool open;
        Script script;
        std::size_t path_bytes;
        BOOL chosen;
        DWORD error;
        std::string path; // below the test's folder; empty: none
        DWORD filter;
    };
    // Response code 1 (user cancel) and code 2 (other end) both give FALSE with error 0. A
    // non-file scheme, a host part, an encoded NUL and a missing file are refused the same way. On
    // a save, a bare name gets the "prof" default extension, and an answered PAC filter writes
    // back index 2.
    Case const cases[] = {
        { "a chosen file", true, { .uris = { uri("home.prof") } }, 260, TRUE, 0, "home.prof", 1 },
        { "%20 is a space", true, { .uris = { uri("my%20home.prof") } }, 260, TRUE, 0, "my home.prof", 1 },
        { "UTF-8 bytes are decoded", true, { .uris = { uri("caf%C3%A9.prof") } }, 260, TRUE, 0, "caf\xc3\xa9.prof", 1 },
        { "a name without extension gets the filter's", false, { .uris = { uri("home") }, .filter = "PROF (*.prof)" }, 260,
            TRUE, 0, "home.prof", 1 },
        { "the answered filter is written back", false, { .uris = { uri("x.pac") }, .filter = "PAC (*.pac)" }, 260, TRUE, 0,
            "x.pac", 2 },
        { "a followed handle", true, { .other_handle = true, .uris = { uri("home.prof") } }, 260, TRUE, 0, "home.prof", 1 },
        { "code 1 is the user's cancel", true, { .code = 1 }, 260, FALSE, 0, "", 0 },
        { "code 2 ends it as cancelled", true, { .code = 2 }, 260, FALSE, 0, "", 0 },
        { "a remote URI is refused", true, { .uris = { "sftp://host/home.prof" } }, 260, FALSE, 0, "", 0 },
        { "a file of another host is refused", true, { .uris = { "file://host" + m_folder.path() + "/home.prof" } }, 260,
            FALSE, 0, "", 0 },
        { "an encoded NUL is refused", true, { .uris = { uri("home%00.prof") } }, 260, FALSE, 0, "", 0 },
        { "an opened file must exist", true, { .uris = { uri("gone.prof") } }, 260, FALSE, 0, "", 0 },
        { "a path longer than the buffer", false, { .uris = { uri(long_name) } }, 128, FALSE, FNERR_BUFFERTOOSMALL, "", 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh double per case; it leaves the bus when the iteration ends, so the cases cannot
        // see each other's requests.
        PortalDouble portal(m_bus, c.script);
        Result result = ask(c.open, c.path_bytes);
        EXPECT_EQ(result.chosen, c.chosen);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.path, c.path.empty() ? "" : m_folder.path() + "/" + c.path);
        // The filter index is compared only for chosen cases; the 0 in the other cases is never
        // checked.
        if (c.chosen) {
            EXPECT_EQ(result.filter, c.filter);
        }
        EXPECT_EQ(window_dump, "");
        // After every answer, success or not, the owner must be enabled again.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// A desktop that cannot ask leaves the question to the platform's window.
TEST_F(PortalChooserTest, ThePlatformWindowOpensWhenTheDesktopCannotAsk)
{
    struct Case {
        char const* name;
        bool portal;
        Script script;
    };
    Case const cases[] = {
        { "no portal", false, {} },
        { "no FileChooser", true, { .chooser = false } },
        { "an error reply", true, { .reply = Reply::error } },
        { "the portal leaves mid-wait", true, { .reply = Reply::leave } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The dump persists across iterations, so it is cleared first; otherwise one case's dialog
        // would satisfy the next case's checks.
        window_dump.clear();
        std::unique_ptr<PortalDouble> portal;
        // In the "no portal" case nothing owns the portal's name on the bus.
        if (c.portal)
            portal = std::make_unique<PortalDouble>(m_bus, c.script);
        Result result = ask(false);
        EXPECT_EQ(result.chosen, FALSE);
        EXPECT_EQ(result.error, 0u) << "cancelled in the platform's window";
        // The dump is matched by tab-delimited fragments: the dialog class, the "Save As" caption,
        // and the first filter's label.
        EXPECT_NE(window_dump.find("\t#32770\t0\t"), std::string::npos) << window_dump;
        EXPECT_NE(window_dump.find("\tSave As\t0\t0\n"), std::string::npos) << window_dump;
        EXPECT_NE(window_dump.find("\tPROF (*.prof)\n"), std::string::npos) << window_dump;
    }
}

TEST_F(PortalChooserTest, AnOwnerDestroyedWhileWaitingClosesTheRequest)
{
    // The HWND is copied into the lambda, which the double calls from its own thread while the
    // request waits. Posting WM_CLOSE to the owner is the cross-thread way to close it.
    HWND const gone = owner;
    PortalDouble portal(m_bus, Script { .reply = Reply::wait }, [gone] { PostMessage(gone, WM_CLOSE, 0, 0); });
    Result result = ask(false);
    EXPECT_EQ(result.chosen, FALSE);
    EXPECT_EQ(result.error, 0u);
    // Destroying the owner must make the chooser close exactly the request path the double handed
    // out, and nothing else.
    EXPECT_EQ(portal.closed(1), std::vector<std::string> { portal.request_path() });
    EXPECT_EQ(window_dump, "");
}

TEST_F(PortalChooserTest, TheOwnerIsDisabledWhileTheChooserIsUpAndTimersRun)
{
    bool disabled = true;
    int ticks = 0;
    // A TIMERPROC cannot capture, so the tick count is reached through a static pointer to the
    // local.
    static int* counter = nullptr;
    counter = &ticks;
    UINT_PTR const timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++*counter; });
    HWND const window = owner;
    PortalDouble portal(m_bus, Script { .reply = Reply::wait }, [&disabled, window] {
        // Runs on the UI thread while the chooser waits. It samples whether the owner is disabled,
        // then moves time by 250, which with the 100 timer should give ticks at 100 and 200.
        // Finally it closes the owner to end the wait.
        platform::user::post_to_ui_thread([&disabled, window] {
            disabled = !IsWindowEnabled(window);
            platform::testing::advance(250);
            PostMessage(window, WM_CLOSE, 0, 0);
        });
    });
    ask(true);
    // The timer is killed before the checks, so its callback cannot reach ticks once this test
    // returns.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(ticks, 2);
}

}
