// Handing the adapter over: the tray's mode commands end the program and start the real mode
// switcher (a copy in the program's folder), whose "swap.log" in the store shows the command
// line it received; the configuration-tool commands drive the service and registry stand-ins.
// The program runs in the test's process on the manual clock; the switcher is waited for with
// bounded polls.
#include "config_window_harness.h"
#include "platform/user/BoundedWaits.h"
#include "Wlansim.h"

#include "platform/display/Snapshots.h"
#include "platform/system/Registry.h"
#include "platform/system/Services.h"
#include "station/app/SwapCommand.h"
#include "station/app/VxUI2008Dlg.h"
#include "station/core/Trace.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/features/StationExtAPPrompt.h"
#include "station/features/extap/ExtAPSsidPWDlg.h"
#include "wlan/sim/Store.h"

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>

using station::testing::wlansim;

extern char** environ;

namespace {

namespace fs = std::filesystem;
using station::testing::ConfigWindowTest;
using station::testing::Machine;
using station::testing::TraceAt;

// The adapter argument the switcher receives for the station and client switches on system 12, per
// the table below.
constexpr char kVirtualAdapter[] = "{5D624F94-8850-40C3-A3FA-A4FD2080BAF3}\\VWIFIMP";
// The adapter argument for the access point switches, and for every switch on system 8.
constexpr char kAdapter[] = "Test USB Wireless LAN Card";
// Passed as the fourth argument in every case that leaves the shortcut options at their defaults.
constexpr char kFolder[] = "Vexlor Wireless";
// Passed as the fifth argument in every case that leaves the shortcut options at their defaults.
constexpr char kIcon[] = "Vexlor Wireless Utility";
// The key that control_flags and set_control_flags read and write; it holds the ControlFlags
// value.
constexpr char kInterfaceKey[] = "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\{wlan0}";

// std::getline drops a trailing empty field but keeps inner ones: "a\tb\t" gives {"a","b"},
// "a\t\tb" gives {"a","","b"}, and an empty text gives no parts.
std::vector<std::string> split(std::string const& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Declared here because it is defined in the end-to-end section below, but the configuration-tool
// test already writes snapshots through it.
fs::path snapshot_step(std::string const& step);

// Each test gets a program folder holding a copy of the switcher and links to the shared libraries
// beside it.
class ModeSwitchTest : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        // The switcher beside the program, with the libraries it finds beside itself.
        fs::copy_file(std::string(VXWLAPI_FOLDER) + "/VxSwap", folder() + "/VxSwap");
        // Only names that start with "lib" and end in ".so" are linked; a versioned name such as
        // "libx.so.1" has the extension ".1" and is skipped.
        for (auto const& entry : fs::directory_iterator(VXWLAPI_FOLDER)) {
            std::string const name = entry.path().filename().string();
            // rfind at position 0 tests only whether the name starts with "lib".
            if (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), folder() + "/" + name);
        }
        options("", { { "DebugMode", "3" } });
    }
    void TearDown() override
    {
        for (pid_t pid : m_blockers)
            platform::testing::kill_and_reap(pid);
        ConfigWindowTest::TearDown();
    }

    // The machine's world with more keys at the end of its [world] section (the last value of
    // a key holds).
    void world_with(Machine const& m, std::string const& keys)
    {
        // machine(m) leaves world.ini in the folder; it is read back whole so that keys can be
        // added and the world rewritten.
        machine(m);
        std::ifstream in(folder() + "/world.ini");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // find gives the newline before the second section header, and +1 points at its '['.
        // "[world]\nos = 12\n[adapter:a]" with "op_mode = 2\n" becomes "...os = 12\nop_mode =
        // 2\n[adapter:a]". The keys must end in a newline. With no second section, npos + 1 wraps
        // to 0 and the keys land before [world].
        text.insert(text.find("\n[") + 1, keys);
        world(text);
    }

    // The switcher's lines so far, each split into its fields (time, name, arguments, outcome).
    std::vector<std::vector<std::string>> swap_log() const
    {
        // A missing log opens as a failed stream and yields no lines, which the refusal tests
        // check as "nothing switched".
        std::ifstream in(folder() + "/store/swap.log");
        std::vector<std::vector<std::string>> lines;
        // Each field is tab-separated; the arguments' own tabs are escaped, so each line splits
        // into the same fields.
        for (std::string line; std::getline(in, line);)
            lines.push_back(split(line, '\t'));
        return lines;
    }
    // The switcher's first line, once it wrote one (it waits for the program's end first).
    std::vector<std::string> switcher_line()
    {
        std::vector<std::vector<std::string>> lines;
        // The lambda stores each read as a side effect, so the lines returned are those of the
        // read that found any.
        if (platform::testing::poll_within([&] { return !(lines = swap_log()).empty(); }, platform::testing::kGenerousBound))
            return lines.front();
        // On timeout the failure is recorded and an empty line returned; callers that assert nine
        // fields then stop, and arguments_of gives an empty list.
        ADD_FAILURE() << "the switcher wrote nothing";
        return {};
    }
    // The six arguments of a line, with the log's escapes (\\, \t, \n, \r) undone.
    static std::vector<std::string> arguments_of(std::vector<std::string> const& line)
    {
        std::vector<std::string> arguments;
        // Fields 2 to 7 are the six arguments. A line with fewer than nine fields yields no
        // arguments, so it compares unequal to any expected list.
        for (std::size_t i = 2; line.size() >= 9 && i < 8; ++i) {
            std::string plain;
            for (std::size_t k = 0; k < line[i].size(); ++k) {
                char c = line[i][k];
                // A backslash with a character after it is replaced by what it escapes: "a\tb" as
                // a, backslash, t, b becomes a, tab, b, and a doubled backslash becomes one. Any
                // other escaped character stands for itself, and a lone trailing backslash is
                // kept.
                if (c == '\\' && k + 1 < line[i].size()) {
                    char const next = line[i][++k];
                    c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
                }
                plain += c;
            }
            arguments.push_back(plain);
        }
        return arguments;
    }

    // A fresh view of the simulated store in the program's folder, read at the moment of each
    // check.
    wlan::sim::Store store() const { return wlan::sim::Store(folder() + "/store"); }
    // The parameterised switch test and the failed-setup test store a record; the cancel test
    // stores none, and its trace shows the prompt opening for want of saved data.
    void store_hosted_record(char const* ssid, char const* key)
    {
        // The braces zero the record, so the bytes after the copied SSID and key stay zero; the
        // lengths carry no terminator.
        ExtAPConfig record {};
        record.SsidLength = std::uint32_t(std::strlen(ssid));
        std::memcpy(record.Ssid, ssid, record.SsidLength);
        record.KeyLength = std::uint32_t(std::strlen(key));
        std::memcpy(record.Key, key, record.KeyLength);
        record.MaxPeers = 20;
        auto s = store();
        ASSERT_TRUE(s.write_record("extap", record));
    }

    // A process running under `name`, as another switch or the other owner of the adapter.
    void run_process_named(std::string const& name)
    {
        // A copy of sleep under the given name shows a process with that name to the program; with
        // "60" it outlives a run and is killed in TearDown.
        fs::create_directories(folder() + "/others");
        std::string const path = folder() + "/others/" + name;
        fs::copy_file("/bin/sleep", path);
        char* argv[] = { const_cast<char*>(path.c_str()), const_cast<char*>("60"), nullptr };
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
        m_blockers.push_back(pid);
    }

    // SendMessage handles the command synchronously; pumping afterwards lets whatever it posted
    // run before the caller checks the outcome.
    static void command(CHideDlg& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, id);
        platform::testing::pump_until_idle();
    }

    // Returns 0xDEAD when the key cannot be opened, a value no case expects. If the value is
    // missing, flags and type stay 0, as the query's result is not checked.
    static DWORD control_flags(DWORD* type = nullptr)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInterfaceKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0xDEAD;
        DWORD flags = 0, size = sizeof flags, found = 0;
        RegQueryValueEx(key, "ControlFlags", nullptr, &found, reinterpret_cast<BYTE*>(&flags), &size);
        RegCloseKey(key);
        if (type)
            *type = found;
        return flags;
    }
    // Creates the key if needed and writes the four bytes under the given type, so the REG_BINARY
    // case stores the same bytes as a DWORD.
    static void set_control_flags(DWORD flags, DWORD type)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kInterfaceKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueEx(key, "ControlFlags", 0, type, reinterpret_cast<BYTE const*>(&flags), sizeof flags);
        RegCloseKey(key);
    }

    // The pids started by run_process_named, killed in TearDown.
    std::vector<pid_t> m_blockers;
};

// [SECTION] The command lines

TEST(SwapCommand, WordsAndProgramName)
{
    using namespace station::app;
    // Modes 1 and 2 give "ON"; 0, 3 and the out-of-range -1 give "OFF".
    struct ModeCase { int mode; char const* word; };
    for (auto const& c : { ModeCase { 0, "OFF" }, ModeCase { 1, "ON" }, ModeCase { 2, "ON" }, ModeCase { 3, "OFF" }, ModeCase { -1, "OFF" } })
        EXPECT_STREQ(SwapWordForMode(c.mode), c.word) << c.mode;
    // These pairs mirror the table below: from stored mode 2 the access point command gets
    // "OFFON", from 0 it gets "ON", and kind 0 gives "OFF" from any mode.
    struct KindCase { int current; int kind; char const* word; };
    for (auto const& c : { KindCase { 0, 0, "OFF" }, KindCase { 2, 0, "OFF" }, KindCase { 1, 2, "ON" }, KindCase { 0, 1, "ON" },
             KindCase { 2, 1, "OFFON" }, KindCase { 1, 1, "OFF" }, KindCase { 0, 7, "OFF" } })
        EXPECT_STREQ(SwapWordForKind(c.current, c.kind), c.word) << c.current << "/" << c.kind;
    // Both separators are handled, and the dot in "v1.2" is not taken as the extension; a
    // 200-character name comes back cut to 127 characters.
    EXPECT_EQ(ProgramBaseName("C:\\Program Files\\Zorvel.exe"), "Zorvel");
    EXPECT_EQ(ProgramBaseName("/opt/v1.2/Zorvel"), "Zorvel");
    EXPECT_EQ(ProgramBaseName("/opt/" + std::string(200, 'z') + ".exe"), std::string(127, 'z'));
}

// One switch: the system code, the op_mode written before start, the tray command, the six
// arguments expected in the switcher's line and the op_mode expected after.
struct SwitchCase {
    char const* name;
    int os;
    int stored_mode;
    UINT command;
    std::vector<std::string> arguments;
    std::uint32_t stored_after;
};

class SwitchCommandTest : public ModeSwitchTest, public ::testing::WithParamInterface<SwitchCase> { };

// For each table row, the tray command must end the program, start the switcher once with the
// expected arguments and store the new mode.
TEST_P(SwitchCommandTest, TheSwitcherReceivesTheCommandLineAndTheModeIsStored)
{
    SwitchCase const& c = GetParam();
    // op_mode is set through the world; the record lets the client-mode row proceed.
    world_with(Machine { c.os, true, 0, true, true }, "op_mode = " + std::to_string(c.stored_mode) + "\n");
    store_hosted_record("Hosted", "hosted-key-1");
    // Captures trace lines at TRACE_STEP for the trace check at the end.
    TraceAt trace(TRACE_STEP);
    bool ended = false;
    on_running([&](CHideDlg& dialog) {
        HWND const hwnd = dialog.m_hWnd;
        command(dialog, c.command);
        // Checked right after the command: the program counts as ended if its window is gone or
        // its tray icon is.
        ended = !::IsWindow(hwnd) || !tray_icon();
    });
    run();
    EXPECT_TRUE(ended);
    auto const line = switcher_line();
    // A line has nine fields: time, name, six arguments and outcome.
    ASSERT_EQ(line.size(), 9u);
    EXPECT_EQ(line[1], "VxSwap");
    EXPECT_EQ(arguments_of(line), c.arguments);
    EXPECT_EQ(store().read_u32("op_mode"), c.stored_after);
    // The trace keeps the command as one text.
    std::string formatted = "[Kivra] WinExec: \"VxSwap.exe\" " + c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2];
    // Only the last three arguments are quoted in the trace, e.g. "\"VxSwap.exe\" ON Zorvel
    // Hotvane" followed by the quoted folder, icon and adapter.
    for (int i = 3; i < 6; ++i)
        formatted += " \"" + c.arguments[std::size_t(i)] + "\"";
    EXPECT_TRUE(trace.contains(formatted)) << formatted;
}

// The lambda names each instance after its row. On 12 the station and client rows pass Zorvel as
// the third argument and the virtual adapter; on 8 the station row keeps Hotvane and the card.
INSTANTIATE_TEST_SUITE_P(Table, SwitchCommandTest,
    ::testing::Values(
        SwitchCase { "ApFromStationOn12", 12, 0, ID_TRAY_SWITCH_AP_MODE, { "ON", "Zorvel", "Hotvane", kFolder, kIcon, kAdapter }, 1 },
        SwitchCase { "ApFromClientOn12", 12, 2, ID_TRAY_SWITCH_AP_MODE, { "OFFON", "Zorvel", "Hotvane", kFolder, kIcon, kAdapter }, 1 },
        SwitchCase { "StationOn12", 12, 2, ID_TRAY_SWITCH_STA_MODE, { "OFF", "Zorvel", "Zorvel", kFolder, kIcon, kVirtualAdapter }, 0 },
        SwitchCase { "ClientOn12", 12, 0, ID_TRAY_SWITCH_APCLIENT_MODE, { "ON", "Zorvel", "Zorvel", kFolder, kIcon, kVirtualAdapter }, 2 },
        SwitchCase { "ApFromStationOn8", 8, 0, ID_TRAY_SWITCH_AP_MODE, { "ON", "Zorvel", "Hotvane", kFolder, kIcon, kAdapter }, 1 },
        SwitchCase { "StationOn8", 8, 0, ID_TRAY_SWITCH_STA_MODE, { "OFF", "Zorvel", "Hotvane", kFolder, kIcon, kAdapter }, 0 }),
    [](auto const& info) { return std::string(info.param.name); });

// Option values reach the switcher as single arguments exactly as configured, with no shell
// expanding them.
TEST_F(ModeSwitchTest, OptionValuesWithBlanksQuotesAndShellTextArriveIntact)
{
    // The $( ) part would create "pwned" in the folder if a shell ran it, which the last check
    // rules out.
    std::string const ui = "Hot \"vane\" $(touch " + folder() + "/pwned)";
    // The folder name holds quotes and a semicolon, the icon name backticks and a pipe; each must
    // arrive unchanged.
    options("", { { "SoftAP_UIName", ui }, { "ShortCut_FolderName", "My 'Folder'; ls" }, { "ShortCut_IconName", "Icon `id` |" } });
    on_running([&](CHideDlg& dialog) { command(dialog, ID_TRAY_SWITCH_AP_MODE); });
    run();
    EXPECT_EQ(arguments_of(switcher_line()),
        (std::vector<std::string> { "ON", "Zorvel", ui, "My 'Folder'; ls", "Icon `id` |", kAdapter }));
    EXPECT_FALSE(fs::exists(folder() + "/pwned"));
}

// On newer systems a switch under way or the other owner of the adapter refuses the switch,
// after the program ended; older systems do not look.
TEST_F(ModeSwitchTest, ARunningSwitcherOrOwnerRefusesTheSwitchOnNewerSystems)
{
    // Which process name is running, on which system, and whether the switch is refused.
    struct Case {
        int os;
        char const* running;
        bool refused;
    };
    // Both switcher names and Ostrel refuse on 12; on 8 Ostrel is ignored and the switch goes
    // ahead.
    Case const cases[] { { 12, "VxSwap", true }, { 12, "VxSwapEx", true }, { 12, "Ostrel", true }, { 8, "Ostrel", false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " on " + std::to_string(c.os));
        TearDown();
        SetUp();
        machine(Machine { c.os, true, 0, true, true });
        run_process_named(c.running);
        TraceAt trace(TRACE_STEP);
        on_running([&](CHideDlg& dialog) { command(dialog, ID_TRAY_SWITCH_AP_MODE); });
        run();
        // The refusal trace names the running process with ".exe" added.
        EXPECT_EQ(trace.contains(std::string("[Kivra] ") + c.running + ".exe has been running!"), c.refused);
        bool started = false;
        // The switcher counts as started if any trace line records the WinExec call.
        for (auto const& line : trace.lines())
            started = started || line.find("[Kivra] WinExec:") != std::string::npos;
        EXPECT_EQ(started, !c.refused);
        // In the allowed case, waiting for the switcher's line lets it finish before the next case
        // tears down the folder, and fails the case if it writes nothing.
        if (!c.refused)
            switcher_line();
    }
}

// [SECTION] Refusals of the access point switch

TEST_F(ModeSwitchTest, AccessPointSwitchRefusals)
{
    // Each refusal names its world keys, whether the WLAN service is stopped, and the title and
    // text of the box the user sees.
    struct Case {
        char const* name;
        std::string world_keys;
        bool wlan_service_stopped;
        char const* title;
        std::string text;
    };
    Case const cases[] {
        { "another user", "more_than_one_user = 1\n", false, "Zorvel", "The utility is busy. Please wait." },
        { "radio off", "", false, "Pelka", "The radio is off. Turn it on first." },
        { "AutoConfig stopped", "", true, "Pelka", "Please turn on AutoConfig service" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The fifth field is false only in the radio-off case, which is how that case turns the
        // radio off.
        world_with(Machine { 12, true, 0, true, std::string(c.name) != "radio off" }, c.world_keys);
        TraceAt trace(TRACE_STEP);
        std::string shown;
        bool window_disabled = false;
        on_dialog(c.title, [&](HWND box) {
            char text[256] {};
            ::GetDlgItemText(box, std::string(c.title) == "Pelka" ? CMessageBoxDlg::kMessageId : message_box_text_id, text,
                sizeof text);
            shown = text;
            // Records whether the main window is disabled while the box is up; only the radio-off
            // case checks this.
            if (g_pHideDlg && g_pHideDlg->m_pVxUI && g_pHideDlg->m_pVxUI->m_hWnd)
                window_disabled = !g_pHideDlg->m_pVxUI->IsWindowEnabled();
            ::PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        bool running_after = false;
        bool enabled_after = false;
        on_running([&](CHideDlg& dialog) {
            // The service is stopped from inside the running program, just before the command
            // looks at it.
            if (c.wlan_service_stopped)
                platform::system::set_service_state("Wlansvc", SERVICE_STOPPED);
            command(dialog, ID_TRAY_SWITCH_AP_MODE);
            // The program must still run after a refusal: window alive and tray icon present.
            running_after = ::IsWindow(dialog.m_hWnd) && tray_icon().has_value();
            enabled_after = dialog.m_pVxUI && dialog.m_pVxUI->IsWindowEnabled();
        });
        run();
        EXPECT_EQ(shown, c.text);
        EXPECT_TRUE(running_after);
        if (std::string(c.name) == "radio off") {
            EXPECT_TRUE(window_disabled);
            EXPECT_TRUE(enabled_after);
        }
        // A refusal must neither write the new mode nor start the switcher.
        EXPECT_FALSE(trace.contains("[Kivra] call VXWL_SetAndWriteOPMode(1)"));
        EXPECT_TRUE(swap_log().empty());
    }
}

// [SECTION] Access point client mode

TEST_F(ModeSwitchTest, ClientModeAsksOnceForTheNetworkAndCancelStops)
{
    // Without a stored record the client-mode command opens the prompt; cancelling it must leave
    // the program in station mode.
    TraceAt trace(TRACE_STEP);
    BOOL running_during = FALSE;
    on_dialog("Extended AP Settings", [&](HWND dlg) {
        // The flag must be set while the prompt is open and clear again after the command returns.
        running_during = g_pHideDlg->m_bDialogRunning;
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CStationExtAPPrompt::kCancel, BN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(dlg, CStationExtAPPrompt::kCancel)));
    });
    bool running_after = false;
    on_running([&](CHideDlg& dialog) {
        command(dialog, ID_TRAY_SWITCH_APCLIENT_MODE);
        running_after = ::IsWindow(dialog.m_hWnd) && !dialog.m_bDialogRunning;
    });
    run();
    EXPECT_TRUE(running_during);
    EXPECT_TRUE(running_after);
    EXPECT_TRUE(trace.contains("[Kivra] No data saved for ExtAP! Show SSID/PWD dialog"));
    EXPECT_TRUE(trace.contains("[Kivra] Cancel ExtAP SSID/PWD dialog!"));
    // An absent op_mode counts as 0 here, so never writing it also passes.
    EXPECT_EQ(store().read_u32("op_mode").value_or(0), 0u);
    EXPECT_TRUE(swap_log().empty());
}

TEST_F(ModeSwitchTest, AFailedHostedNetworkSetUpGoesBackToStationModeAndOpensTheWindow)
{
    // The world's hosted_network = 0 makes the hosted network set-up fail, which gives the message
    // checked below.
    world_with(Machine {}, "hosted_network = 0\n");
    store_hosted_record("Hosted", "hosted-key-1");
    std::string shown;
    on_dialog("Pelka", [&](HWND box) {
        char text[256] {};
        ::GetDlgItemText(box, CMessageBoxDlg::kMessageId, text, sizeof text);
        shown = text;
        ::PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    bool window_open = false;
    BOOL hide_ap_button = FALSE;
    on_running([&](CHideDlg& dialog) {
        // The first polling tick finds the adapter; the window opens only for one found.
        dialog.m_bDeviceExist = TRUE;
        if (dialog.m_pVxUI && dialog.m_pVxUI->m_hWnd)
            dialog.m_pVxUI->ShowWindow(SW_HIDE);
        command(dialog, ID_TRAY_SWITCH_APCLIENT_MODE);
        window_open = dialog.m_pVxUI && dialog.m_pVxUI->m_hWnd && dialog.m_pVxUI->IsWindowVisible();
        hide_ap_button = dialog.m_bHideAPButton;
    });
    run();
    EXPECT_EQ(shown, "Could not switch to access point client mode.");
    EXPECT_TRUE(window_open);
    EXPECT_TRUE(hide_ap_button);
    // value_or(9) makes an absent op_mode fail; only a stored 0 passes.
    EXPECT_EQ(store().read_u32("op_mode").value_or(9), 0u);
    EXPECT_TRUE(swap_log().empty());
}

// The radio going off in access point client mode puts the driver back into station mode; an
// administrator's utility ends and the switcher brings the station utility back.
TEST_F(ModeSwitchTest, RadioOffInClientModeHandsTheAdapterBack)
{
    // Starts with op_mode 2, in access point client mode.
    world_with(Machine {}, "op_mode = 2\n");
    on_running([&](CHideDlg& dialog) {
        HWND const hwnd = dialog.m_hWnd;
        G_VxWlLib.VXWL_SetAndWriteRadioState(0);
        // Advances the manual clock at most 20 times by 100 ms, stopping as soon as the window or
        // the tray icon is gone.
        for (int i = 0; i < 20 && ::IsWindow(hwnd) && tray_icon(); ++i) {
            platform::testing::advance(100);
            platform::testing::pump_until_idle();
        }
    });
    run();
    // The switcher gets the same line as the table's StationOn12 row.
    EXPECT_EQ(arguments_of(switcher_line()),
        (std::vector<std::string> { "OFF", "Zorvel", "Zorvel", kFolder, kIcon, kVirtualAdapter }));
    // value_or(1) makes an absent value fail; the hosted network must be recorded as stopped.
    EXPECT_EQ(store().read_u32("hosted_running").value_or(1), 0u);
}

// [SECTION] The configuration tool

TEST_F(ModeSwitchTest, StartingTheZeroConfigurationService)
{
    // The ControlFlags value and type and the service state before, and the value after and
    // whether StartXpZeroConfig stops the service first.
    struct Case {
        char const* name;
        DWORD flags_before;
        DWORD type;
        DWORD state_before;
        DWORD flags_after;
        bool stopped_first;
    };
    // Only when the 0x8000 bit is clear is the service stopped first and the bit added, 0x0001
    // becoming 0x8001, with the value's type kept.
    Case const cases[] {
        { "bit set, service idle", 0x8000, REG_DWORD, SERVICE_STOPPED, 0x8000, false },
        { "bit set, service running", 0x8000, REG_DWORD, SERVICE_RUNNING, 0x8000, false },
        { "bit clear, service running", 0x0001, REG_BINARY, SERVICE_RUNNING, 0x8001, true },
    };
    machine(Machine { 8, true, 0, true, true });
    // All cases run in one program, one after another, each setting the registry and service state
    // itself.
    on_running([&](CHideDlg& dialog) {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            set_control_flags(c.flags_before, c.type);
            platform::system::set_service_state("WZCSVC", c.state_before);
            TraceAt trace(TRACE_STEP);
            dialog.StartXpZeroConfig();
            DWORD type = 0;
            // type must come back unchanged, so the REG_BINARY value stays binary after it is
            // rewritten.
            EXPECT_EQ(control_flags(&type), c.flags_after);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(trace.contains("[Kivra] --> CHideDlg::StopXpZeroConfig"), c.stopped_first);
            EXPECT_EQ(platform::system::service_state("WZCSVC"), SERVICE_RUNNING);
            EXPECT_EQ(platform::system::service_start_type("WZCSVC"), SERVICE_AUTO_START);
        }
        // The last case left 0x8001, and stopping keeps it; the service is stopped and set to
        // start on demand.
        dialog.StopXpZeroConfig(TRUE);
        EXPECT_EQ(platform::system::service_state("WZCSVC"), SERVICE_STOPPED);
        EXPECT_EQ(platform::system::service_start_type("WZCSVC"), SERVICE_DEMAND_START);
        EXPECT_EQ(control_flags(), 0x8001u);
    });
    run();
}

// The choice of configuration tool a first start finds, on an older system.
TEST_F(ModeSwitchTest, TheStoredChoiceOfConfigurationToolIsAppliedOnce)
{
    // A world's config_tool and zero-config setting, whether the choice was already applied, the
    // one trace line expected and VXWL_IsZeroConfig after start.
    struct Case {
        char const* name;
        int config_tool;
        int zero_config;
        bool chosen_before;
        char const* trace;
        int zero_config_after;
    };
    Case const cases[] {
        { "already chosen", 0, 0, true, nullptr, 0 },
        { "service chosen", 0, 0, false, "[Kivra] ConfigToolSelect is 0, call OnTraySwitchZeroConfig()", 2 },
        { "service chosen and running", 0, 2, false, nullptr, 2 },
        { "own tool chosen", 1, 2, false, "[Kivra] ConfigToolSelect is 1, call OnTraySwitchVxconfig()", 0 },
        { "other choice", 7, 2, false, "[Kivra] ConfigToolSelect is neither 0 nor 1, call OnTraySwitchVxconfig()", 0 },
        { "own tool and own tool", 1, 0, false, nullptr, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        world_with(Machine { 8, true, c.zero_config, true, true }, "config_tool = " + std::to_string(c.config_tool) + "\n");
        // A stored marker means the choice was applied before; then the run-once step reports
        // success and no choice is traced.
        if (c.chosen_before)
            store().write_text("config_tool.chosen", "1");
        TraceAt trace(TRACE_STEP);
        int zero_config_after = -1;
        on_running([&](CHideDlg&) { zero_config_after = G_VxWlLib.VXWL_IsZeroConfig(); });
        run();
        EXPECT_EQ(trace.contains("[Kivra] VXWL_RunOnceInitConfigTool() return not VXWL_ERROR_SUCCESS"), !c.chosen_before);
        // Each of the three choice lines must appear exactly when it is the case's line; cases
        // with nullptr expect none of them.
        for (char const* line : { "[Kivra] ConfigToolSelect is 0, call OnTraySwitchZeroConfig()",
                 "[Kivra] ConfigToolSelect is 1, call OnTraySwitchVxconfig()",
                 "[Kivra] ConfigToolSelect is neither 0 nor 1, call OnTraySwitchVxconfig()" })
            EXPECT_EQ(trace.contains(line), c.trace && std::string(c.trace) == line) << line;
        // "service chosen and running" ends at 2 and "own tool and own tool" at 0, both without a
        // choice line.
        EXPECT_EQ(zero_config_after, c.zero_config_after);
    }
}

// The tray's configuration-tool items on an older system: the service greys the buttons that
// configure the adapter and the radio button, the own tool gives them back.
TEST_F(ModeSwitchTest, TheConfigurationToolItemsGreyAndRestoreTheWindowsButtons)
{
    machine(Machine { 8, true, 0, true, true });
    on_running([&](CHideDlg& dialog) {
        ASSERT_NE(dialog.m_pVxUI, nullptr);
        CVxUI2008Dlg& window = *dialog.m_pVxUI;
        // A button that is missing or has no window counts as not enabled.
        auto enabled = [&](int kind) {
            CShadeButtonST* const button = window.kind_button(kind);
            return button && button->m_hWnd && button->IsWindowEnabled();
        };
        command(dialog, ID_TRAY_SWITCH_ZEROCONFIG);
        platform::display::write_snapshot(snapshot_step("older-system-zero-config").string());
        EXPECT_EQ(G_VxWlLib.VXWL_IsZeroConfig(), 2);
        // The service greys these four; site survey stays enabled.
        for (int kind : { BTN_PROFILE, BTN_ADVANCE, BTN_WPS, BTN_RADIO })
            EXPECT_FALSE(enabled(kind)) << kind;
        EXPECT_TRUE(enabled(BTN_SITESURVEY));
        command(dialog, ID_TRAY_SWITCH_VXCONFIG);
        platform::display::write_snapshot(snapshot_step("older-system-own-tool").string());
        EXPECT_NE(G_VxWlLib.VXWL_IsZeroConfig(), 2);
        for (int kind : { BTN_PROFILE, BTN_ADVANCE, BTN_WPS, BTN_RADIO })
            EXPECT_TRUE(enabled(kind)) << kind;
    });
    run();
}

}

// [SECTION] End to end: the user's switch and back

namespace {

// The folder "mode_switch_snapshots/<step>" beside the test binary, emptied, for a person to
// look at.
fs::path snapshot_step(std::string const& step)
{
    // /proc/self/exe gives the test binary's own path; the step's folder is removed first, so it
    // holds only this run's files.
    fs::path const dir = fs::read_symlink("/proc/self/exe").parent_path() / "mode_switch_snapshots" / step;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string read_text(fs::path const& path)
{
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether `done` holds within `ms`: for what other processes do, which nothing announces here.
template<typename Done>
bool poll(int ms, Done done)
{
    // Checks every 20 ms until `done` holds or `ms` have passed.
    return platform::testing::poll_within(done, std::chrono::milliseconds(ms), std::chrono::milliseconds(20));
}

// What another process does soon; generous, as a loaded machine is slow.
constexpr int kProcessWithinMs = 30000;

}

// The switcher starts the real program as a separate process, and the test follows it through the
// swap log, a shared trace file and snapshots taken on signal.
class ModeSwitchE2eTest : public ModeSwitchTest {
protected:
    void SetUp() override
    {
        ModeSwitchTest::SetUp();
        // A whole installation: the real program beside the switcher, so that the switcher
        // starts it as a process of its own.
        for (auto const& entry : fs::directory_iterator(VXWLAPI_FOLDER)) {
            // Every file of the build folder not already present is linked, Zorvel apart, which is
            // copied below; symlink_status also counts an existing dangling link.
            fs::path const target = fs::path(folder()) / entry.path().filename();
            if (!fs::exists(fs::symlink_status(target)) && entry.path().filename() != "Zorvel")
                fs::create_symlink(entry.path(), target);
        }
        fs::copy_file(std::string(VXWLAPI_FOLDER) + "/Zorvel", folder() + "/Zorvel");
        // The shipped default world with every adapter's start-up delay set to 0.
        std::string text = read_text(std::string(STATION_RESOURCES_DIR) + "/../scenarios/default.ini");
        // Each match is replaced up to its line's end, so "init_delay_ms = 1500" becomes
        // "init_delay_ms = 0"; the next search starts one past the match.
        for (std::size_t at = text.find("init_delay_ms = "); at != std::string::npos; at = text.find("init_delay_ms = ", at + 1))
            text.replace(at, text.find('\n', at) - at, "init_delay_ms = 0");
        world(text);
        ::setenv("VX_PRESENTER", "headless", 1);
    }
    void TearDown() override
    {
        // Each started program gets SIGTERM and up to 30 s to exit, as kill(pid, 0) shows, then
        // SIGKILL regardless.
        for (pid_t pid : m_started) {
            ::kill(pid, SIGTERM);
            poll(kProcessWithinMs, [&] { return ::kill(pid, 0) != 0; });
            ::kill(pid, SIGKILL);
        }
        ::unsetenv("VX_PRESENTER");
        ::unsetenv("VX_SNAPSHOT_DIR");
        ::unsetenv("ZORVEL_TRACE_FILE");
        ModeSwitchTest::TearDown();
    }

    // Counts the successful tray-icon additions in the trace, across every process writing to it.
    static std::size_t icons_added(fs::path const& trace)
    {
        std::string const text = read_text(trace);
        std::size_t count = 0;
        for (auto at = text.find("Shell_NotifyIcon(NIM_ADD) return 1"); at != std::string::npos;
             at = text.find("Shell_NotifyIcon(NIM_ADD) return 1", at + 1))
            ++count;
        return count;
    }
    // The process the switcher's line `index` says it started, once its tray icon is added
    // (the trace held `icons_before` such lines before it started).
    pid_t started_program(std::size_t index, fs::path const& trace, std::size_t icons_before)
    {
        // Waits for the switcher's line `index`; on timeout `line` stays empty and 0 is returned.
        std::vector<std::string> line;
        EXPECT_TRUE(poll(kProcessWithinMs, [&] {
            auto lines = swap_log();
            if (lines.size() <= index)
                return false;
            line = lines[index];
            return true;
        })) << "no switcher line " << index;
        if (line.empty())
            return 0;
        // The outcome field ends in "(process <pid>)", e.g. "(process 4242)"; the 9 skips
        // "(process " and stol stops at ')'.
        auto const at = line.back().find("(process ");
        EXPECT_NE(at, std::string::npos) << line.back();
        if (at == std::string::npos)
            return 0;
        pid_t const pid = pid_t(std::stol(line.back().substr(at + 9)));
        // Recorded before the icon wait, so TearDown stops the program even if the wait fails.
        m_started.push_back(pid);
        // The started program is ready only once the trace holds more icon additions than it did
        // before it started.
        EXPECT_TRUE(poll(kProcessWithinMs, [&] { return icons_added(trace) > icons_before; }))
            << "the started program added no tray icon";
        return pid;
    }
    // The started programs inherit one snapshot folder; each snapshot is moved to its step's.
    // The snapshot is taken once the started program has put the adapter into the mode the
    // step expects (`wlansim list` shows it), which it does after its tray icon is added.
    void snapshot_of(pid_t pid, fs::path const& step, std::string const& mode_line)
    {
        // The snapshot folder the started programs inherit, emptied so that windows.txt appearing
        // means this snapshot.
        fs::path const dir = fs::path(folder()) / "snapshots";
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Waits until wlansim lists the adapter in the expected mode; SIGUSR1 then asks the
        // program for its snapshot.
        EXPECT_TRUE(poll(kProcessWithinMs, [&] { return wlansim("list").find(mode_line) != std::string::npos; }))
            << wlansim("list");
        ::kill(pid, SIGUSR1);
        // The tree is written last, and whole.
        EXPECT_TRUE(poll(kProcessWithinMs, [&] { return fs::exists(dir / "windows.txt"); }));
        // Copies every file of the snapshot into the step's folder, replacing any there.
        for (auto const& entry : fs::directory_iterator(dir))
            fs::copy_file(entry.path(), step / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    std::vector<pid_t> m_started;
};

// The tray's access point client item asks once for the network, the utility ends and the
// switcher starts it again in access point client mode; its station item brings it back.
TEST_F(ModeSwitchE2eTest, ToAccessPointClientModeAndBack)
{
    // Step folders are created and emptied before the run, so each holds only this run's snapshot.
    fs::path const prompt_dir = snapshot_step("1-prompt");
    // At the prompt, snapshots it, fills in a key and clicks OK as a user would.
    on_dialog("Extended AP Settings", [&](HWND dlg) {
        platform::testing::pump_until_idle();
        platform::display::write_snapshot(prompt_dir.string());
        ::SetDlgItemText(dlg, CExtAPSsidPWDlg::IDC_KEY, "living-room-key");
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CStationExtAPPrompt::kOk, BN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(dlg, CStationExtAPPrompt::kOk)));
    });
    on_running([&](CHideDlg& dialog) {
        // The station-mode snapshot is taken before the switch.
        platform::display::write_snapshot(snapshot_step("0-station").string());
        command(dialog, ID_TRAY_SWITCH_APCLIENT_MODE);
    });
    fs::path const client_dir = snapshot_step("2-client");
    fs::path const trace = fs::path(folder()) / "trace.txt";
    ::setenv("VX_SNAPSHOT_DIR", (fs::path(folder()) / "snapshots").c_str(), 1);
    ::setenv("ZORVEL_TRACE_FILE", trace.c_str(), 1);
    // The environment is set before the run, so the switcher and the program it starts inherit the
    // snapshot folder and trace file.
    run();
    // The prompt's window-tree dump must name it.
    EXPECT_NE(read_text(prompt_dir / "windows.txt").find("Extended AP Settings"), std::string::npos);

    // The program of this process traced into the same file; the started one adds its own lines.
    pid_t const client = started_program(0, trace, icons_added(trace));
    ASSERT_NE(client, 0);
    // The line wlansim must list once the started program has switched the adapter.
    snapshot_of(client, client_dir, "mode: driver access point client, stored access point client; hosted network running");
    // The started program's snapshot must include a non-empty tray dump.
    EXPECT_NE(read_text(client_dir / "tray.txt"), "");

    // Back to station mode from the client mode's tray menu; the prompt is not asked again.
    fs::remove(trace);
    // The trace was removed just before, so the station program's icons are counted from 0.
    fs::path const station_dir = snapshot_step("3-station-again");
    // The tray command reaches the client-mode program through wlansim, as a user's menu choice
    // would.
    wlansim("station tray " + std::to_string(ID_TRAY_SWITCH_STA_MODE));
    pid_t const station = started_program(1, trace, 0);
    ASSERT_NE(station, 0);
    // The client-mode program must end before the switcher brings the station utility back.
    EXPECT_TRUE(poll(kProcessWithinMs, [&] { return ::kill(client, 0) != 0; })) << "the client mode's utility did not end";
    snapshot_of(station, station_dir, "mode: driver station, stored station; hosted network stopped");
    auto const lines = swap_log();
    // Exactly two switcher lines: ON into client mode, then OFF back, both on the virtual adapter;
    // the prompt is not asked again.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(arguments_of(lines[0]), (std::vector<std::string> { "ON", "Zorvel", "Zorvel", kFolder, kIcon, kVirtualAdapter }));
    EXPECT_EQ(arguments_of(lines[1]), (std::vector<std::string> { "OFF", "Zorvel", "Zorvel", kFolder, kIcon, kVirtualAdapter }));
}
