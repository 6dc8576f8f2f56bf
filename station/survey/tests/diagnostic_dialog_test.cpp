// The diagnostics dialog: the local test's verdict lines over a system folder written by the
// test, the network test over the diagnostics library's answers (older systems) and over the
// ping script's output (newer systems), and the clearing on every way out. The ping script
// runner is the real one in its own tests: a private folder, a bounded wait, nothing left.
#include "station/controls/tests/DialogsFixture.h"

#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/survey/DiagnosticDlg.h"
#include "wlan/profile/ProfileFields.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using station::survey::DiagnosticsLibrary;
using station::survey::PingScriptRunner;
using station::survey::PrantoExports;

namespace {

// What the library answers the dialog: the shared in-memory library, with the adapter's device,
// driver, address and network settings the test sets.
struct FakeDiagnosis : station::testing::ContractLibrary {
    // The answer IsDeviceExist gives when no error is scripted. The tests treat 1 as an enabled
    // card and set 0 to get "WLAN Card disabled." and "Invalid adapter!".
    int device { 1 };
    // ReadDriverName copies this into the caller's buffer, terminator included. The local test
    // then shows the version from the note written under this path in the system folder, which the
    // first test writes at "drivers/vxsim.sys".
    std::string driver { "drivers\\vxsim.sys" };
    // Only the after_count hook below reads this; zero leaves the profile list as the test set it.
    int grow_between_calls {}; // profiles another program stores between the count and the read
    // ReadNetConfig copies this whole record. The newer-systems network test takes its "IP
    // Address" line and its ping target from the address and the gateway.
    NET_CONFIG_RECORD config {};
    // The six bytes QueryMacAddrs copies out, which the dialog shows as "MAC
    // Address:00:11:22:33:44:55".
    std::uint8_t mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };

    // The static_cast is only valid while the shared library object really is a FakeDiagnosis. The
    // fixture keeps one alive in m_library from SetUp to TearDown.
    static FakeDiagnosis& the() { return static_cast<FakeDiagnosis&>(ContractLibrary::the()); }

    FakeDiagnosis()
    {
        // Each stub first calls enter with its own name. When that yields a code, the stub returns
        // it as is, so a test can fail any single call; otherwise the stub answers from this
        // object's fields through the().
        auto& lib = G_VxWlLib;
        lib.VXWL_IsDeviceExist.bind([](AdapterEntry*) { return enter("IsDeviceExist").value_or(the().device); });
        lib.VXWL_ReadDriverName.bind([](char* text) {
            if (auto const code = enter("ReadDriverName"))
                return *code;
            std::strcpy(text, the().driver.c_str());
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadNetConfig.bind([](AdapterEntry*, NET_CONFIG_RECORD* config) {
            if (auto const code = enter("ReadNetConfig"))
                return *code;
            *config = the().config;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_QueryMacAddrs.bind([](std::uint8_t* mac) {
            if (auto const code = enter("QueryMacAddrs"))
                return *code;
            std::memcpy(mac, the().mac, 6);
            return VXWL_ERROR_SUCCESS;
        });
        // The shared library runs this hook after it answers the profile count. It appends
        // value-initialized profiles, so a read sized from the count finds grow_between_calls
        // more, each with bUseDiagnostic 0.
        after_count = [](ContractLibrary& l) {
            l.profiles.resize(l.profiles.size() + std::size_t(static_cast<FakeDiagnosis&>(l).grow_between_calls));
        };
    }
};

// The diagnostics library of older systems, as the test scripts it.
struct FakePranto {
    // open returns this as the handle. -1 is the case the dialog reports as "Invalid adapter!",
    // and it then closes nothing.
    int open_answer { 7 };
    // The value action returns. The network test maps 0, 1 and 10 to its success, failure and
    // overflow lines, and shows no result line for any other value.
    int action_answer {};
    // action copies all of this into the dialog's result buffer. In the IPv6 case the last four
    // bytes, 0x01,0x2C,0x01,0x2D, read high byte first as 300 and 301 ms.
    std::uint8_t record[18] {};
    // Counts close calls; the network test expects one for each handle that opened.
    int closed {};
    int opened {};

    static FakePranto& the()
    {
        // A function-local static outlives every test and every case, which is why install assigns
        // it a fresh value each time.
        static FakePranto fake;
        return fake;
    }
    static void install(bool with_action = true)
    {
        the() = FakePranto {};
        // The dialog's shared export table is cleared as well. With with_action false, action is
        // then left empty instead of holding the previous case's stub.
        PrantoExports& p = DiagnosticsLibrary();
        p = PrantoExports {};
        p.module = reinterpret_cast<HMODULE>(1); // counts as loaded: the dialog keeps it
        // The comma expression counts the call and then returns the scripted handle.
        p.open = [](char const*) { return ++the().opened, the().open_answer; };
        p.close = [](int) { return ++the().closed, 0; };
        if (with_action) {
            // The stub ignores the handle, the adapter and the sizes, and always writes all 18
            // bytes of record.
            p.action = [](int, AdapterEntry const*, int, std::uint8_t* result, std::uint32_t*, int) {
                std::memcpy(result, the().record, sizeof the().record);
                return the().action_answer;
            };
        }
    }
};

// A runner that answers what the test gives it, without a process.
class ScriptedRunner : public PingScriptRunner {
public:
    // starts becomes Start's answer and output becomes Finish's. An empty output is what the
    // dialog reports as a result file it failed to open.
    ScriptedRunner(bool starts, std::optional<std::string> output)
        : m_starts(starts)
        , m_output(std::move(output))
    {
    }
    bool Start(std::string const& command) override
    {
        // The command is kept in a static so the test can check it without holding the runner,
        // which the dialog gets from its factory.
        last_command() = command;
        return m_starts;
    }
    std::optional<std::string> Finish() override { return m_output; }
    static std::string& last_command()
    {
        static std::string command;
        return command;
    }

private:
    bool m_starts;
    std::optional<std::string> m_output;
};

// Ping-style output with four replies of 2 to 5 ms. From it the newer-systems test expects 4 sent,
// 4 received, a minimum of 2 ms and a maximum of 5 ms.
constexpr char const* kFourReplies = "Reply from 192.168.1.1: bytes=32 time=3ms TTL=64\n"
                                     "Reply from 192.168.1.1: bytes=32 time=2ms TTL=64\n"
                                     "Reply from 192.168.1.1: bytes=32 time=5ms TTL=63\n"
                                     "Reply from 192.168.1.1: bytes=32 time=3ms TTL=64\n\n"
                                     "Ping statistics for 192.168.1.1:\n"
                                     "    Packets: Sent = 4, Received = 4, Lost = 0 (0% loss),\n"
                                     "    Minimum = 2ms, Maximum = 5ms, Average = 3ms\n";
// Output without any reply line, which the dialog reports as "Diagnostic Test Failed!!!".
constexpr char const* kTimedOut = "Request timed out.\nRequest timed out.\nRequest timed out.\nRequest timed out.\n";

// Both versions get the same value, so no test can tell which one the dialog shows. The parent
// folders are created first so nested paths such as "drivers/vxsim.sys" can be written.
void write_note(std::string const& path, char const* version)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "ZORVEL-VERSION-NOTE 1\nFileVersion=" << version << "\nProductVersion=" << version << "\n";
}

class DiagnosticDialogTest : public DialogsTest {
protected:
    // The fake library is built before the dialog, and the system folder variable is set before
    // Create, so the dialog finds both from its first message. The folder name carries the process
    // id so parallel runs do not share it, and anything left by an earlier run with the same id is
    // removed.
    void SetUp() override
    {
        DialogsTest::SetUp();
        m_library = std::make_unique<FakeDiagnosis>();
        m_system = std::filesystem::temp_directory_path() / ("diag-system-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_system);
        std::filesystem::create_directories(m_system);
        ::setenv("ZORVEL_SYSTEM_DIR", m_system.c_str(), 1);
        dialog = std::make_unique<CDiagnosticDlg>(&parent);
        ASSERT_TRUE(dialog->Create(CDiagnosticDlg::IDD, &parent));
        pump();
    }
    void TearDown() override
    {
        dialog.reset();
        // The export table is one shared object, so clearing it keeps one test's stubs out of the
        // next.
        DiagnosticsLibrary() = PrantoExports {};
        m_library.reset();
        ::unsetenv("ZORVEL_SYSTEM_DIR");
        std::filesystem::remove_all(m_system);
        DialogsTest::TearDown();
    }

    static FakeDiagnosis& fake() { return FakeDiagnosis::the(); }
    std::string system_file(char const* name) const { return (m_system / name).string(); }

    // The description column, oldest first.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        // Rows lists the dialog's entries oldest first; the tests compare only the description
        // column.
        for (auto const& row : dialog->Rows())
            out.push_back(row.description);
        return out;
    }
    void runner(bool starts, std::optional<std::string> output)
    {
        // The factory captures both answers by value, so each network test after this call gets a
        // fresh ScriptedRunner with the same answers.
        dialog->SetPingRunnerFactory([starts, output] { return std::make_unique<ScriptedRunner>(starts, output); });
    }

    std::unique_ptr<FakeDiagnosis> m_library;
    std::unique_ptr<CDiagnosticDlg> dialog;
    std::filesystem::path m_system;
};

// A zeroed profile with only bUseDiagnostic set; the local test counts the ones with 1 as
// diagnostic capable.
WLANPROFILE profile(bool diagnosis)
{
    WLANPROFILE p {};
    p.bUseDiagnostic = diagnosis ? 1 : 0;
    return p;
}

}

TEST_F(DiagnosticDialogTest, LocalTestOnNewerSystemsReadsTheNewSupplicantAndTheDriver)
{
    write_note(system_file("VXIHV.so"), "3.1.4.15");
    write_note(system_file("drivers/vxsim.sys"), "9.8.7.6");
    // Two profiles, one of them diagnostic capable, give "2 Profiles" and "1 Diagnostic Capable",
    // each followed by "Pass".
    fake().profiles = { profile(true), profile(false) };
    dialog->OnLocalTest();
    EXPECT_EQ(lines(),
        (std::vector<std::string> { "Utility verification...", "Pass", "Supplicant verification...", "Version: 3.1.4.15",
            "Pass", "Driver verification...", "Version: 9.8.7.6", "Pass", "WLAN Card verification...",
            "WLAN Card enabled.", "Pass", "Profile verification...", "2 Profiles", "Pass", "1 Diagnostic Capable",
            "Pass" }));
    // COLORREF keeps red in its low byte, so 0x00FF0000 is full blue. Row 1 is the first "Pass".
    EXPECT_EQ(dialog->Rows()[1].colour, COLORREF(0x00FF0000)); // blue
    std::string const& time = dialog->Rows()[0].time;
    // Two digits each for hours, minutes and seconds, three for milliseconds, three separators and
    // a trailing space make 13. That puts ':' at index 2 and '.' at index 8.
    ASSERT_EQ(time.size(), 13u) << time; // "hh:mm:ss.mmm "
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[8], '.');
    EXPECT_EQ(time.back(), ' ');
}

TEST_F(DiagnosticDialogTest, LocalTestVerdicts)
{
    struct Case {
        char const* name;
        int win_os;
        int device;
        std::vector<WLANPROFILE> profiles;
        std::vector<std::string> want;
        std::vector<COLORREF> verdict_colours; // of the card and the two profile verdicts
    };
    // In the same byte order, 0x000000FF is red and 0x000080FF is full red with half green, an
    // orange.
    COLORREF const pass = 0x00FF0000, fail = 0x000000FF, warn = 0x000080FF;
    // Code 9 adds a "Pranto verification..." block after the supplicant, while code 12 goes
    // straight to the driver. Both cases expect empty version lines because no notes are written.
    Case const cases[] = {
        { "older systems read the old supplicant and the diagnostics library; no notes give empty lines", 9, 1,
            { profile(false) },
            { "Utility verification...", "Pass", "Supplicant verification...", "", "Pass", "Pranto verification...", "",
                "Pass", "Driver verification...", "", "Pass", "WLAN Card verification...", "WLAN Card enabled.", "Pass",
                "Profile verification...", "1 Profiles", "Pass", "0 Diagnostic Capable", "Warn" },
            { pass, pass, warn } },
        { "no device and no profiles", 12, 0, {},
            { "Utility verification...", "Pass", "Supplicant verification...", "", "Pass", "Driver verification...", "",
                "Pass", "WLAN Card verification...", "WLAN Card disabled.", "Fail", "Profile verification...",
                "0 Profiles", "Warn", "0 Diagnostic Capable", "Warn" },
            { fail, warn, warn } },
    };
    // The dialog is reused across cases. The exact list comparison shows that each local test
    // starts its list afresh.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        fake().win_os = c.win_os;
        fake().device = c.device;
        fake().profiles = c.profiles;
        dialog->OnLocalTest();
        EXPECT_EQ(lines(), c.want);
        auto const& rows = dialog->Rows();
        std::vector<COLORREF> colours;
        // The verdicts among the last nine rows are collected and only the last three are kept. In
        // the second case those rows hold "Pass" (driver), "Fail", "Warn" and "Warn"; dropping the
        // first leaves fail, warn, warn for the card, the profiles and the diagnostic count.
        for (std::size_t i = rows.size() - 9; i < rows.size(); ++i)
            if (rows[i].description == "Pass" || rows[i].description == "Fail" || rows[i].description == "Warn")
                colours.push_back(rows[i].colour);
        colours.erase(colours.begin(), colours.end() - 3);
        EXPECT_EQ(colours, c.verdict_colours);
        // Row 2 is the supplicant heading, drawn in the list's default colour.
        EXPECT_EQ(rows[2].colour, COLORREF(CLR_DEFAULT));
    }
}

TEST_F(DiagnosticDialogTest, OlderSystemsVersionTheDiagnosticsLibraryInTheSystemFolder)
{
    // Code 9 selects the older supplicant file and the diagnostics library. Their version lines
    // sit at indexes 3 and 6, as in the first verdict case's layout.
    fake().win_os = 9;
    write_note(system_file("Velmar.so"), "1.0.0.2");
    write_note(system_file("Pranto.so"), "4.5.6.7");
    dialog->OnLocalTest();
    auto const l = lines();
    EXPECT_EQ(l[3], "Version: 1.0.0.2");
    EXPECT_EQ(l[6], "Version: 4.5.6.7");
}

TEST_F(DiagnosticDialogTest, ProfilesAddedBetweenTheTwoCallsAreReadWithABiggerBuffer)
{
    fake().profiles = { profile(true) };
    // One stored profile and two added after the count. The total of 3 shows the read makes room
    // for the grown list, and the added all-zero profiles leave the diagnostic count at 1.
    fake().grow_between_calls = 2;
    int total = 0;
    int diagnostic = 0;
    CDiagnosticDlg::CountProfiles(total, diagnostic);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(diagnostic, 1);
}

TEST_F(DiagnosticDialogTest, NetworkTestOnOlderSystemsShowsTheLibrarysAnswer)
{
    struct Case {
        char const* name;
        int open;
        bool with_action;
        int answer;
        std::uint8_t record[18];
        std::vector<std::string> want;
    };
    std::string const start = "Start Diagnostic Gateway Ping Test...";
    std::string const finish = "Finish Diagnostic Gateway Ping Test...";
    Case const cases[] = {
        { "the adapter cannot be opened", -1, true, 0, {}, { start, "Invalid adapter!", finish } },
        { "success over IPv6, counts high byte first", 7, true, 0,
            { 6, 192, 168, 1, 1, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0xEF, 4, 0, 3, 0x01, 0x2C, 0x01, 0x2D },
            { start, "Successful!!!", "IP Version: IPv6", "IP Address:192.168.1.1", "MAC Address:00:0A:0B:0C:0D:EF",
                "Packet Sent:4", "Packet Received:3", "Minimum Reply Time:300 ms", "Maxmum Reply Time:301 ms",
                finish } },
        { "failed", 7, true, 1, {}, { start, "Diagnostic Test Failed!!!", finish } },
        { "buffer too small", 7, true, 10, {}, { start, "Error: Buffer Overflow!!!", finish } },
        { "another error shows no line", 7, true, 7, {}, { start, finish } },
        { "no action export: no result line", 7, false, 0, {}, { start, finish } },
    };
    // Code 9 sends the network test through the diagnostics library instead of the ping script.
    fake().win_os = 9;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh install for each case means closed and opened count only this case's calls.
        FakePranto::install(c.with_action);
        FakePranto::the().open_answer = c.open;
        FakePranto::the().action_answer = c.answer;
        // Cases written with {} copy an all-zero record.
        std::memcpy(FakePranto::the().record, c.record, sizeof c.record);
        dialog->OnNetworkTest();
        EXPECT_EQ(lines(), c.want);
        EXPECT_EQ(FakePranto::the().closed, c.open == -1 ? 0 : 1) << "each opened handle is closed";
    }
}

TEST_F(DiagnosticDialogTest, NetworkTestOnNewerSystemsReadsThePingOutput)
{
    std::string const start = "Start Diagnostic Gateway Ping Test...";
    std::string const finish = "Finish Diagnostic Gateway Ping Test...";
    // The adapter's own address is shown as the "IP Address" line. The gateway set next is the
    // host the ping command targets.
    fake().config.IpAddress[0] = 192;
    fake().config.IpAddress[1] = 168;
    fake().config.IpAddress[2] = 1;
    fake().config.IpAddress[3] = 23;
    std::uint8_t const gateway[4] { 192, 168, 1, 1 };
    std::memcpy(fake().config.Gateway, gateway, 4);

    runner(true, kFourReplies);
    dialog->OnNetworkTest();
    // The command pings the gateway and sends its output to PingResult.txt, the file the real
    // runner reads back, as the script runner tests show.
    EXPECT_EQ(ScriptedRunner::last_command(), "ping 192.168.1.1 > PingResult.txt");
    EXPECT_EQ(lines(),
        (std::vector<std::string> { start, "Please Wait...", "Successful!!!", "IP Version: IPv4",
            "IP Address:192.168.1.23", "MAC Address:00:11:22:33:44:55", "Packet Sent:4", "Packet Received:4",
            "Minimum Reply Time:2 ms", "Maxmum Reply Time:5 ms", finish }));

    // Each call replaces the factory, so the next network test uses the new answers. With no
    // replies the failure line is followed by the finish line.
    runner(true, kTimedOut);
    dialog->OnNetworkTest();
    EXPECT_EQ(lines(), (std::vector<std::string> { start, "Please Wait...", "Diagnostic Test Failed!!!", finish }));

    // A script that started but left nothing to read ends the list at the error, with no finish
    // line.
    runner(true, std::nullopt);
    dialog->OnNetworkTest();
    EXPECT_EQ(lines(), (std::vector<std::string> { start, "Please Wait...", "Error: Failed to open the result file!!!" }));

    // When the script cannot start, the list stops before "Please Wait...".
    runner(false, std::nullopt);
    dialog->OnNetworkTest();
    EXPECT_EQ(lines(), (std::vector<std::string> { start, "Error: Failed to create the command file!!!" }));

    // With no device the adapter check fails before the runner's path is reached, so no wait or
    // script error line appears.
    fake().device = 0;
    dialog->OnNetworkTest();
    EXPECT_EQ(lines(), (std::vector<std::string> { start, "Invalid adapter!", finish }));
}

TEST_F(DiagnosticDialogTest, EveryWayOutLeavesAnEmptyList)
{
    // IDOK and IDCANCEL may close the window, so the loop creates it again whenever m_hWnd is
    // null. Each command must leave both the row store and the list control empty.
    for (UINT command : { UINT(IDOK), UINT(IDCANCEL), UINT(CDiagnosticDlg::IDC_CLOSE), UINT(CDiagnosticDlg::IDC_CLEAR) }) {
        SCOPED_TRACE(command);
        if (!dialog->m_hWnd) {
            ASSERT_TRUE(dialog->Create(CDiagnosticDlg::IDD, &parent));
        }
        dialog->OnLocalTest();
        ASSERT_FALSE(dialog->Rows().empty());
        // The lParam carries the button's own window, as a real click does.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, static_cast<int>(command))));
        pump();
        EXPECT_TRUE(dialog->Rows().empty());
        // The list control's count is only checked while the window still exists.
        if (dialog->m_hWnd) {
            EXPECT_EQ(dialog->SendDlgItemMessage(CDiagnosticDlg::IDC_LIST, LVM_GETITEMCOUNT), 0);
        }
    }
}

// [SECTION] The ping script runner

class PingScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TMPDIR points at a folder of this test's own, so the runner's private folder lands there
        // and the test can watch it appear and go. The old value is saved, with an unset one saved
        // as empty.
        m_tmp = std::filesystem::temp_directory_path() / ("ping-script-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_tmp);
        std::filesystem::create_directories(m_tmp);
        m_old_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved value is restored as unset.
        if (m_old_tmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_old_tmp.c_str(), 1);
        std::filesystem::remove_all(m_tmp);
    }
    bool tmp_is_empty() const { return std::filesystem::is_empty(m_tmp); }

    std::filesystem::path m_tmp;
    std::string m_old_tmp;
};

TEST_F(PingScriptTest, RunsInAPrivateFolderAndLeavesNothing)
{
    // A stale result in the current folder is never read.
    std::ofstream(std::filesystem::current_path() / "PingResult.txt") << "stale";
    {
        // The runner is scoped so that its destructor runs before the folder is checked at the
        // end.
        auto runner = station::survey::MakePingScriptRunner();
        ASSERT_TRUE(runner->Start("echo fresh > PingResult.txt"));
        // While the script's result is pending, its private folder exists under TMPDIR.
        EXPECT_FALSE(tmp_is_empty());
        auto const output = runner->Finish();
        ASSERT_TRUE(output.has_value());
        // The text comes from the runner's own folder, not from the stale file of the same name in
        // the current folder.
        EXPECT_EQ(*output, "fresh\n");
    }
    std::filesystem::remove(std::filesystem::current_path() / "PingResult.txt");
    EXPECT_TRUE(tmp_is_empty()) << "the private folder is removed";
}

TEST_F(PingScriptTest, AScriptThatNeverEndsGivesNoResult)
{
    // The manual clock is used for this test only, and the system clock is put back at the end.
    platform::testing::use_manual_clock();
    {
        auto runner = station::survey::MakePingScriptRunner();
        // The result file is written before the script sleeps, yet Finish returns nothing. A
        // result from a script that is still running is not returned.
        ASSERT_TRUE(runner->Start("echo early > PingResult.txt; exec sleep 600"));
        EXPECT_FALSE(runner->Finish().has_value());
    }
    // Even a script cut off this way leaves nothing in TMPDIR.
    EXPECT_TRUE(tmp_is_empty());
    platform::set_clock(std::make_shared<platform::SystemClock>());
}

TEST_F(PingScriptTest, NoResultFileGivesNoResult)
{
    auto runner = station::survey::MakePingScriptRunner();
    // "true" exits at once without writing PingResult.txt.
    ASSERT_TRUE(runner->Start("true"));
    EXPECT_FALSE(runner->Finish().has_value());
}

namespace {

// The local test over the library stand-in, its store in a folder of the test's own.
class DiagnosticOverStandInTest : public DiagnosticDialogTest {
protected:
    void SetUp() override
    {
        DiagnosticDialogTest::SetUp();
        // A scenario of code 12 with one adapter that starts without delay. The library's profile
        // store sits under the system folder, so the base TearDown's remove_all clears it.
        std::ofstream(m_system / "world.ini") << "[world]\nos = 12\n[adapter:one]\nname = One\ninit_delay_ms = 0\n";
        ::setenv("VXSIM_SCENARIO", (m_system / "world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", (m_system / "store").c_str(), 1);
        // Once this library is loaded, the local test's calls reach it, as the counts of stored
        // profiles below show.
        ASSERT_TRUE(G_VxWlLib.LoadAPI(VXWLAPI_FOLDER "/VxWLAPI.dll"));
    }
    void TearDown() override
    {
        // Deinitialisation and release run only when the load set a module handle.
        if (G_VxWlLib.hModule) {
            G_VxWlLib.VXWL_DeInitial();
            G_VxWlLib.Release();
        }
        ::unsetenv("VXSIM_SCENARIO");
        ::unsetenv("VXSIM_STORE");
        DiagnosticDialogTest::TearDown();
    }
    // Stores a profile through the loaded library, using the name as the SSID as well; a failed
    // write stops the test.
    static void store(char const* name, bool diagnosis)
    {
        WLANPROFILE p {};
        wlan::profile::write_text(p.strProfileName, name);
        wlan::profile::write_ssid(p, name);
        p.bUseDiagnostic = diagnosis ? 1 : 0;
        ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &p), VXWL_ERROR_SUCCESS);
    }
    // The profile verification's four lines with their colours.
    std::vector<std::pair<std::string, COLORREF>> profile_lines() const
    {
        auto const& rows = dialog->Rows();
        std::vector<std::pair<std::string, COLORREF>> out;
        // Takes the last four rows, or all of them when there are fewer.
        for (std::size_t i = rows.size() >= 4 ? rows.size() - 4 : 0; i < rows.size(); ++i)
            out.emplace_back(rows[i].description, rows[i].colour);
        return out;
    }
};

}

TEST_F(DiagnosticOverStandInTest, CountsTheStoredProfilesAndTheDiagnosticCapableOnes)
{
    // 0x000080FF is the orange of a warning, and CLR_DEFAULT is the plain colour of the count
    // lines.
    COLORREF const blue = 0x00FF0000, orange = 0x000080FF, plain = CLR_DEFAULT;
    // An empty store gives zero counts, and each is judged "Warn".
    dialog->OnLocalTest();
    EXPECT_EQ(profile_lines(),
        (std::vector<std::pair<std::string, COLORREF>> {
            { "0 Profiles", plain }, { "Warn", orange }, { "0 Diagnostic Capable", plain }, { "Warn", orange } }));

    store("HomeNet 5G", false);
    store("Office", true);
    // Two stored profiles, one of them diagnostic capable, give two "Pass" verdicts in blue.
    dialog->OnLocalTest();
    EXPECT_EQ(profile_lines(),
        (std::vector<std::pair<std::string, COLORREF>> {
            { "2 Profiles", plain }, { "Pass", blue }, { "1 Diagnostic Capable", plain }, { "Pass", blue } }));
}
