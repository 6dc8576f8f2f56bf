// The access point utility end to end on a private X server: the real program from the build's
// bin/, on the default simulated world, with the X11 presenter. Its icon docks in a test tray
// manager, a double click with real input opens the property sheet (captioned from the
// language file), and the Exit command of the tray menu ends it. The program is another
// process: every wait for it is bounded, and nothing here sleeps to let it catch up.
#include "ClickSweep.h"
#include "DialogCatalogue.h"
#include "platform/display/x11/tests/TestWindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

// A text of the language file's [Strings] section ("" when not found), so that the test
// follows the file.
std::string language_text(std::string const& key)
{
    std::ifstream in(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

class HotvaneOnX11 : public ClickSweep {
protected:
    // The tip of the program's tray icon in a fresh snapshot, written with the window tree
    // (which is empty while only the tray icon shows).
    std::string tray_tip(int timeout_ms)
    {
        tree_lines(timeout_ms);
        std::ifstream in(snapshots() + "/tray.txt");
        std::string line;
        std::getline(in, line);
        auto const tab = line.find('\t');
        return tab == std::string::npos ? std::string() : line.substr(tab + 1);
    }

    // Starts the program, which shows its sheet, and waits for its icon and the sheet.
    void start_with_sheet(std::string const& caption)
    {
        start("Hotvane", {});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
        ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    }

    // Ends the program by its tray menu's last item, Exit ("Up" goes to it).
    void exit_by_tray_menu(std::string const& caption)
    {
        auto const before = desktop->top_level_windows();
        ASSERT_TRUE(desktop->click_icon(0, 3, 1));
        unsigned long const menu = new_window_besides(before, caption);
        ASSERT_NE(menu, 0ul) << trace();
        ASSERT_TRUE(desktop->press_key(menu, "Up"));
        ASSERT_TRUE(desktop->press_key(menu, "Return"));
        ASSERT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
        ASSERT_TRUE(desktop->wait_for_docked_icons(0, kWindowTimeoutMs));
    }
};

// A pop-up menu's second item: below the menu's one-pixel border and the first item, eighteen
// pixels high each.
constexpr int kSecondMenuItemMiddle = 1 + 18 + 9;
constexpr int kFourItemMenuHeight = 2 + 4 * 18;

// An adapter event that a user may cause with wlansim before switching: off, then on again.
struct Interruption {
    char const* name;
    char const* off;
    char const* on;
};

void PrintTo(Interruption const& interruption, std::ostream* out)
{
    *out << interruption.name;
}

class HotvaneApClientSwitch : public HotvaneOnX11, public ::testing::WithParamInterface<Interruption> {
protected:
    void TearDown() override
    {
        // Zorvel, started by the switcher, is not this test's child: the world tells it to end.
        if (zorvel_started)
            wlansim("station exit");
        if (zorvel_started && !desktop->wait_for_docked_icons(0, kExitTimeoutMs))
            ADD_FAILURE() << "Zorvel did not end";
        HotvaneOnX11::TearDown();
    }
    bool zorvel_started { false };
};

Interruption const kInterruptions[] = {
    { "HardwareRadio", "radio hw off", "radio hw on" },
    { "AdapterPulled", "adapter pull wlan0", "adapter insert wlan0" },
    { "Power", "power suspend", "power resume" },
    { "SoftwareRadio", "radio sw off", "radio sw on" },
};


}

TEST_F(HotvaneOnX11, IconDocksDoubleClickOpensTheSheetAndExitEndsTheProgram)
{
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(desktop->start_tray());
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);

    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    EXPECT_FALSE(desktop->window_shown(caption)) << "a start in the tray only opens no window";

    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();

    // The tray menu opens where the right button was pressed; "Up" goes to its last item,
    // Exit, whatever the menu holds before it.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, caption);
    ASSERT_NE(menu, 0ul) << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Up"));
    ASSERT_TRUE(desktop->press_key(menu, "Return"));

    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    EXPECT_TRUE(desktop->wait_for_docked_icons(0, kWindowTimeoutMs));
    EXPECT_FALSE(desktop->window_shown(caption));
}

// A key typed with real input into the security dialog stays out of the window-tree dump: the
// edit's line shows one "*" per character, at SIGUSR1 and in the last look written at exit.
TEST_F(HotvaneOnX11, TypedKeyNeverReachesTheWindowTree)
{
    constexpr int kSecuritySetting = 1143;
    constexpr int kAuthentication = 6012;
    constexpr int kKeyEdit = 6053; // the pre-shared key
    std::string const canary = "correct horse battery";
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();

    int button[4] {};
    ASSERT_TRUE(control_rect(kSecuritySetting, button, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((button[0] + button[2]) / 2, (button[1] + button[3]) / 2));

    // The authentication list has the focus; two steps down pick WPA-PSK, which enables the
    // pre-shared key edit.
    auto line_of = [](std::vector<std::string> const& lines, int id) {
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window" && std::atoi(f[4].c_str()) == id)
                return f;
        }
        return std::vector<std::string> {};
    };
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kAuthentication);
            return !f.empty() && f[6] == "VEF";
        },
        kWindowTimeoutMs))
        << trace();
    ASSERT_TRUE(desktop->key_chord("Down"));
    ASSERT_TRUE(desktop->key_chord("Down"));
    int edit[4] {};
    std::vector<std::string> dialog;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            dialog = lines;
            auto const f = line_of(lines, kKeyEdit);
            return !f.empty() && f[3] == "Edit" && f[6].rfind("VE", 0) == 0
                && std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &edit[0], &edit[1], &edit[2], &edit[3]) == 4;
        },
        kWindowTimeoutMs))
        << ::testing::PrintToString(dialog);
    ASSERT_TRUE(desktop->click_at((edit[0] + edit[2]) / 2, (edit[1] + edit[3]) / 2));
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->type_text(canary));

    // The edit holds the key (as many stars as characters) and no line shows it.
    std::string const stars(canary.size(), '*');
    std::vector<std::string> seen;
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            auto const f = line_of(lines, kKeyEdit);
            return f.size() > 7 && f[7] == stars;
        },
        kWindowTimeoutMs))
        << trace();
    for (auto const& line : seen)
        EXPECT_EQ(line.find(canary), std::string::npos) << line;

    // Ended with the dialog open, the program writes its last look with the edit still in it.
    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    std::ifstream last(snapshots() + "/windows.txt");
    std::stringstream tree;
    tree << last.rdbuf();
    EXPECT_NE(tree.str().find("\t" + stars + "\t0\t0\n"), std::string::npos) << tree.str();
    EXPECT_EQ(tree.str().find(canary), std::string::npos) << tree.str();
}

// The AP-client switch chosen with a real click in the tray menu, after the adapter was off and
// on again: the prompt asks for the hosted network's key, the switcher hands the adapter to
// Zorvel, and the hosted network runs, and keeps running through two listings and Zorvel's
// start.
TEST_P(HotvaneApClientSwitch, TheHostedNetworkRunsAndKeepsRunning)
{
    constexpr int kKeyEdit = 1246;
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    wlansim(GetParam().off);
    wlansim(GetParam().on);

    // The user waits until the icon no longer says that no adapter is found (the program has
    // found it again on a poll; until then its menu offers only launch and exit), then opens
    // the tray menu: launch, AP client, station, exit, one line each; the second is clicked.
    std::string const not_found = language_text("IDS_VEXLOR_NOTEXIST");
    std::string tip;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowTimeoutMs);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the icon still says \"" << tip << "\"";
        tip = tray_tip(kWindowTimeoutMs);
    } while (tip.empty() || tip == not_found);
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, "Tarsel SoftAP Utility");
    ASSERT_NE(menu, 0ul) << trace();
    int rect[4] {};
    ASSERT_TRUE(desktop->window_rect(menu, rect));
    ASSERT_GE(rect[3] - rect[1], kFourItemMenuHeight) << "the menu offers the AP-client switch";
    ASSERT_TRUE(desktop->click_at((rect[0] + rect[2]) / 2, rect[1] + kSecondMenuItemMiddle));

    // No hosted network is stored yet: the prompt proposes a name and asks for a key.
    ASSERT_TRUE(desktop->wait_for_window("Extended AP Settings", kWindowTimeoutMs)) << trace();
    int edit[4] {};
    ASSERT_TRUE(control_rect(kKeyEdit, edit, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((edit[0] + edit[2]) / 2, (edit[1] + edit[3]) / 2));
    ASSERT_TRUE(desktop->type_text("attic key 1"));
    ASSERT_TRUE(desktop->key_chord("Return"));

    // Hotvane hands over and ends; the switcher starts Zorvel, whose icon docks.
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    zorvel_started = true;
    for (int listing = 0; listing < 2; ++listing) {
        std::string const list = wlansim("list");
        EXPECT_NE(list.find("hosted network running"), std::string::npos) << "listing " << listing << "\n" << list;
    }
    // Hotvane's icon went with it (the tray has that news before any of Zorvel's); Zorvel's
    // docks once it has started up.
    ASSERT_TRUE(wait_for_file(work + "/run", [&] { return fs::exists(work + "/run/event.ShowUIEvent"); }, kWindowTimeoutMs))
        << "Zorvel did not start";
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs));
    std::string const list = wlansim("list");
    EXPECT_NE(list.find("mode: driver access point client"), std::string::npos) << list;
    EXPECT_NE(list.find("hosted network running"), std::string::npos) << "after Zorvel's start\n" << list;
}

INSTANTIATE_TEST_SUITE_P(AfterEachInterruption, HotvaneApClientSwitch, ::testing::ValuesIn(kInterruptions),
    [](auto const& info) { return std::string(info.param.name); });

// A second start while the first shows its sheet with a refusal box over it: the second ends
// with 0 and asks the desktop to bring the first's sheet (found by its caption) forward, while
// the box stays up; the first, told to exit from its tray menu, ends with 0 once the box is
// closed, and nothing of it stays on the screen.
TEST_F(HotvaneOnX11, ASecondStartBringsTheSheetForwardPastARefusalBox)
{
    constexpr int kNetworkName = 1062;
    constexpr int kApply = 1157;
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    std::string const box_caption = language_text("IDS_APCONFIGMSG");
    ASSERT_FALSE(caption.empty());
    ASSERT_NE(box_caption, caption);
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Hotvane", {});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();

    // The network name emptied and applied: refused in a box over the sheet.
    int edit[4] {};
    ASSERT_TRUE(control_rect(kNetworkName, edit, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((edit[0] + edit[2]) / 2, (edit[1] + edit[3]) / 2));
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->key_chord("BackSpace"));
    int apply[4] {};
    ASSERT_TRUE(control_rect(kApply, apply, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((apply[0] + apply[2]) / 2, (apply[1] + apply[3]) / 2));
    ASSERT_TRUE(desktop->wait_for_window(box_caption, kWindowTimeoutMs)) << trace();
    unsigned long const sheet = desktop->window_titled(caption);
    unsigned long const box = desktop->window_titled(box_caption);
    ASSERT_NE(sheet, 0ul);
    ASSERT_NE(box, 0ul);

    // A manager from here on sees what the programs ask of the desktop.
    TestWindowManager manager(server->display(), TestWindowManager::Extents { 1, 1, 20, 1 });
    ASSERT_TRUE(manager.running()) << "another window manager runs on the test's server";
    desktop->serve_while_waiting(manager.connection_number(), [&manager] { manager.take_events(); });
    struct StopServing {
        TestDesktop& desktop;
        ~StopServing() { desktop.serve_while_waiting(-1, {}); }
    } const stop_serving { *desktop };

    // The second start is the test's child for a while; the first is reaped at the end.
    int const first = pid;
    start("Hotvane", {});
    int const second = pid;
    int const second_status = second > 0 ? wait_exit(kExitTimeoutMs) : -1;
    if (second > 0 && second_status < 0)
        platform::testing::kill_and_reap(second);
    pid = first;
    ASSERT_GT(second, 0);
    EXPECT_EQ(second_status, 0) << trace();
    EXPECT_TRUE(desktop->wait_until([&] { return manager.activations() > 0 && manager.last_activation().window == sheet; },
        kWindowTimeoutMs))
        << "activations " << manager.activations();
    EXPECT_TRUE(desktop->window_shown(box_caption)) << "the box stays up until the program ends";
    EXPECT_TRUE(desktop->window_shown(caption));

    // Exit from the tray menu ("Up" goes to its last item) waits for the box, whose loop runs
    // inside the sheet; once the user closes the box, the program ends and takes the sheet and
    // the icon with it.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, "Tarsel SoftAP Utility");
    ASSERT_NE(menu, 0ul) << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Up"));
    ASSERT_TRUE(desktop->press_key(menu, "Return"));
    ASSERT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs));
    EXPECT_TRUE(desktop->window_shown(box_caption));
    ASSERT_TRUE(desktop->press_key(box, "Return"));
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    EXPECT_TRUE(desktop->wait_until_gone(box, kWindowTimeoutMs));
    EXPECT_TRUE(desktop->wait_until_no_window(caption, kWindowTimeoutMs));
    EXPECT_TRUE(desktop->wait_for_docked_icons(0, kWindowTimeoutMs));
}

// Access keys by real keys on the sheet's configuration page: Alt+C, the beacon label's key,
// puts the focus in the beacon field after it, and what is typed then goes there.
TEST_F(HotvaneOnX11, AltAndALabelsLetterTakeTheFocusToItsField)
{
    constexpr int kSsid = 1062;
    constexpr int kBeacon = 1153;
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    int ssid[4] {};
    ASSERT_TRUE(control_rect(kSsid, ssid, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((ssid[0] + ssid[2]) / 2, (ssid[1] + ssid[3]) / 2));

    auto beacon = [](std::vector<std::string> const& lines) {
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window" && std::atoi(f[4].c_str()) == kBeacon && f[3] == "Edit")
                return f;
        }
        return std::vector<std::string> {};
    };
    std::vector<std::string> seen;
    ASSERT_TRUE(desktop->key_chord("Alt+c"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            auto const f = beacon(lines);
            return !f.empty() && f[6] == "VEF";
        },
        kWindowTimeoutMs))
        << ::testing::PrintToString(seen);
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->type_text("250"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            auto const f = beacon(lines);
            return f.size() > 7 && f[7] == "250";
        },
        kWindowTimeoutMs))
        << ::testing::PrintToString(seen);
}

// Every X window of the program (its tray icon, the sheet, a refusal box over the sheet, the
// tray menu) names the program's process and machine, so that a desktop can tell whose it is.
// The sheet and the box keep their size: their size hints allow only that size, and they offer
// the manager neither resizing nor maximising, the box no minimising either.
TEST_F(HotvaneOnX11, EveryWindowNamesTheProcessAndMachineAndFixedOnesOfferNoResizing)
{
    constexpr int kNetworkName = 1062;
    constexpr int kApply = 1157;
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    std::string const box_caption = language_text("IDS_APCONFIGMSG");
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start_with_sheet(caption);
    ASSERT_FALSE(HasFatalFailure());

    // The network name emptied and applied: refused in a box over the sheet.
    int edit[4] {};
    ASSERT_TRUE(control_rect(kNetworkName, edit, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((edit[0] + edit[2]) / 2, (edit[1] + edit[3]) / 2));
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->key_chord("BackSpace"));
    int apply[4] {};
    ASSERT_TRUE(control_rect(kApply, apply, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((apply[0] + apply[2]) / 2, (apply[1] + apply[3]) / 2));
    ASSERT_TRUE(desktop->wait_for_window(box_caption, kWindowTimeoutMs)) << trace();

    std::set<unsigned long> named;
    expect_windows_name_the_program(named);
    ASSERT_FALSE(HasFatalFailure());
    // The icon, the sheet and the box.
    EXPECT_GE(named.size(), 3u);

    struct Fixed {
        std::string title;
        long offered_never;
    } const fixed[] = {
        { caption, kResizing | kMaximising },
        { box_caption, kResizing | kMinimising | kMaximising },
    };
    for (auto const& f : fixed) {
        SCOPED_TRACE(f.title);
        unsigned long const w = desktop->window_titled(f.title);
        ASSERT_NE(w, 0ul);
        long const offered = offered_functions(w);
        ASSERT_GE(offered, 0) << "no Motif hints";
        EXPECT_EQ(offered & f.offered_never, 0) << "functions " << offered;
        EXPECT_TRUE(size_hints_hold_its_size(w));
    }

    // The box closed, the tray menu opens: it too is the program's.
    unsigned long const box = desktop->window_titled(box_caption);
    ASSERT_TRUE(desktop->press_key(box, "Return"));
    ASSERT_TRUE(desktop->wait_until_gone(box, kWindowTimeoutMs));
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, caption);
    ASSERT_NE(menu, 0ul) << trace();
    std::size_t const seen = named.size();
    expect_windows_name_the_program(named);
    EXPECT_GT(named.size(), seen) << "the menu was not among the program's windows";
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    EXPECT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs));
}

// The sheet's first presents through shared memory: ten starts, each showing the sheet until
// the screen shows it drawn and then ended by Exit, report no X error on the program's
// standard error (where the program reports every X error it is given).
TEST_F(HotvaneOnX11, TenSheetStartsRaiseNoXError)
{
    std::string const caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(desktop->start_tray());
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        stderr_file = work + "/stderr" + std::to_string(run);
        start_with_sheet(caption);
        ASSERT_FALSE(HasFatalFailure());
        // Drawn: the row across the sheet's middle holds more than one colour.
        unsigned long const sheet = desktop->window_titled(caption);
        int r[4] {};
        ASSERT_TRUE(desktop->window_rect(sheet, r));
        EXPECT_TRUE(desktop->wait_until(
            [&] {
                auto const row = desktop->screen_row(r[0], (r[1] + r[3]) / 2, r[2] - r[0]);
                return std::any_of(row.begin(), row.end(), [&](long c) { return c != row.front(); });
            },
            kWindowTimeoutMs))
            << "the sheet was never drawn";
        exit_by_tray_menu(caption);
        ASSERT_FALSE(HasFatalFailure());
        std::ifstream in(stderr_file);
        std::stringstream said;
        said << in.rdbuf();
        EXPECT_EQ(said.str().find("X error"), std::string::npos) << said.str();
    }
}

// The AP-client prompt, which the tray menu's switch opens when no AP-client network is stored,
// takes a real press on every control, as the sheet's pages and dialogs do (the click sweep,
// see ClickSweep.h); Escape closes it. The catalogue's other dialog the program opens by itself,
// the adapter choice, needs a world of several adapters.
TEST_F(HotvaneOnX11, TheApClientPromptTakesARealPressOnEveryControl)
{
    auto const prompt = std::find_if(dialog_catalogue::dialogs().begin(), dialog_catalogue::dialogs().end(),
        [](dialog_catalogue::Dialog const& d) { return d.program == dialog_catalogue::Program::AccessPoint && d.template_id == 154; });
    ASSERT_NE(prompt, dialog_catalogue::dialogs().end());
    ASSERT_EQ(prompt->cannot, nullptr);
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    environment.emplace_back("ZORVEL_TRACE_PRESSES", "1");
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();

    // Once the icon no longer says that no adapter is found, the menu offers the switch.
    std::string const not_found = language_text("IDS_VEXLOR_NOTEXIST");
    std::string tip;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowTimeoutMs);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the icon still says \"" << tip << "\"";
        tip = tray_tip(kWindowTimeoutMs);
    } while (tip.empty() || tip == not_found);
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, "Tarsel SoftAP Utility");
    ASSERT_NE(menu, 0ul) << trace();
    int rect[4] {};
    ASSERT_TRUE(desktop->window_rect(menu, rect));
    ASSERT_GE(rect[3] - rect[1], kFourItemMenuHeight) << "the menu offers the AP-client switch";
    ASSERT_TRUE(desktop->click_at((rect[0] + rect[2]) / 2, rect[1] + kSecondMenuItemMiddle));

    TreeWindow dialog;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            for (auto const& w : parse_tree(lines))
                if (w.depth == 0 && w.visible && w.cls == "#32770" && w.text == "Extended AP Settings") {
                    dialog = w;
                    return true;
                }
            return false;
        },
        kWindowTimeoutMs))
        << "the prompt did not open\n" << trace();
    std::set<int> const notifying = notifying_statics(ACCESSPOINT_RESOURCES_DIR);
    int const pressed = sweep_dialog(dialog.handle,
        [&](TreeWindow const& c, std::vector<TreeWindow> const& siblings) { return common_exemption(c, siblings, notifying); });
    // The two fields, OK and Cancel.
    EXPECT_GE(pressed, 4);
    unsigned long const window = desktop->window_titled(dialog.text);
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(desktop->press_key(window, "Escape"));
    EXPECT_TRUE(desktop->wait_until_gone(window, kWindowTimeoutMs)) << "Escape left the prompt open";
}
