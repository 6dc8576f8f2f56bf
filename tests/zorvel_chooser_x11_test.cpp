// The station utility's profile Import and Export with the desktop's file chooser, end to end:
// the real program from the build's bin/, started as a user starts it, on a private X server
// and the default simulated world, with a private session bus on which a double plays the
// desktop portal's FileChooser. The page button, Export, Import are pressed with real input;
// the double records what the program asks and answers as the user's choice in the chooser.
// The file is written and read where the chooser said, the store is read with wlansim. The
// program is another process: every wait for it is bounded.
#include "ClickSweep.h"

#include "platform/display/tests/PortalDouble.h"
#include "wlan/sim/ProfileFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace x11_program_testing;
using platform::system::testing::PrivateBus;
using portal_test::PortalDouble;
using portal_test::Reply;
using portal_test::Script;

constexpr char kConfigurationCaption[] = "Vexlor Wireless Utility";
constexpr char kProfilePageButton[] = "Profile";
// The profile page's controls.
constexpr int kImportButton = 1380;
constexpr int kExportButton = 1381;

std::string read_whole(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class ZorvelChooser : public ProgramOnX11 {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        fs::create_directories(work + "/chosen");
        environment.emplace_back("VX_SESSION_BUS", bus.address());
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    }

    // wlansim on the program's store; its output, and a failed command fails the test.
    std::string wlansim(std::vector<std::string> arguments)
    {
        std::string const program = std::string(ZORVEL_BIN_DIR) + "/wlansim";
        std::string const out = work + "/wlansim.out";
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings { "VXSIM_STORE=" + work + "/store", "ZORVEL_RUNTIME_DIR=" + work + "/run" };
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VXSIM_", 6) != 0 && std::strncmp(*e, "ZORVEL_RUNTIME_DIR=", 19) != 0)
                env.push_back(*e);
        for (auto& s : settings)
            env.push_back(s.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot run wlansim: " << std::strerror(spawned);
            return {};
        }
        auto const status = platform::testing::child_status_within(child, platform::testing::kGenerousBound, "wlansim");
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wlansim " << arguments.front();
        return read_whole(out);
    }

    // Starts the program as a user does, with no arguments: its configuration window opens.
    // Answers its X window.
    unsigned long start_with_window()
    {
        EXPECT_TRUE(desktop->start_tray());
        start("Zorvel", {});
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
        return desktop->window_titled(kConfigurationCaption);
    }

    // The visible control `id`, from a fresh dump; null when none shows.
    std::optional<TreeWindow> shown(int id)
    {
        for (auto const& w : parse_tree(tree_lines(kWindowTimeoutMs)))
            if (w.id == id && w.visible)
                return w;
        return std::nullopt;
    }

    void press(TreeWindow const& w)
    {
        EXPECT_TRUE(desktop->click_at((w.rect[0] + w.rect[2]) / 2, (w.rect[1] + w.rect[3]) / 2));
    }

    // A press on the profile page's button, until the page's Import shows.
    void show_profile_page()
    {
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const button = std::find_if(windows.begin(), windows.end(), [](TreeWindow const& w) {
            return w.cls == "Button" && drawn_text(w.text) == kProfilePageButton && w.visible && w.enabled;
        });
        ASSERT_NE(button, windows.end()) << "no page button \"" << kProfilePageButton << "\"";
        press(*button);
        ASSERT_TRUE(wait_for_tree_where(
            [](std::vector<std::string> const& lines) {
                for (auto const& w : parse_tree(lines))
                    if (w.id == kImportButton && w.visible && w.enabled)
                        return true;
                return false;
            },
            kWindowTimeoutMs))
            << "the profile page did not show";
    }

    void press_button(int id)
    {
        auto const button = shown(id);
        ASSERT_TRUE(button && button->enabled) << "no button " << id;
        press(*button);
    }

    // Whether the configuration window is enabled, from a fresh dump.
    bool window_enabled()
    {
        for (auto const& w : parse_tree(tree_lines(kWindowTimeoutMs)))
            if (w.depth == 0 && w.visible && w.text == kConfigurationCaption)
                return w.enabled;
        ADD_FAILURE() << "no configuration window";
        return false;
    }
    // Waits, a fresh dump at a time, until the configuration window is enabled (or not).
    bool wait_for_window_enabled(bool enabled)
    {
        return wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                for (auto const& w : parse_tree(lines))
                    if (w.depth == 0 && w.visible && w.text == kConfigurationCaption)
                        return w.enabled == enabled;
                return false;
            },
            kWindowTimeoutMs);
    }

    // Waits until the tray icon's tip holds `text`. The tip gives no notice when it changes, and
    // a snapshot draws every window: one is asked for every quarter second.
    bool wait_for_tip(std::string const& text)
    {
        return platform::testing::poll_within(
            [&] {
                return !tree_lines(kWindowTimeoutMs).empty()
                    && read_whole(snapshots() + "/tray.txt").find(text) != std::string::npos;
            },
            std::chrono::milliseconds(kWindowTimeoutMs), std::chrono::milliseconds(250));
    }

    std::string uri(std::string const& name) { return "file://" + work + "/chosen/" + name; }

    PrivateBus bus;
};

}

// Export asks the desktop a save of the chosen profile, under the page's one filter and with
// the configuration window as its parent; the answer without an extension gets the filter's.
// A copy of that file under another profile name comes back in through Import, and the store
// holds it.
TEST_F(ZorvelChooser, ExportWritesWhereTheChooserSaidAndImportReadsARenamedCopy)
{
    wlansim({ "profile-add", "Home", "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=correct horse battery" });
    PortalDouble portal(bus, Script { .reply = Reply::wait });
    unsigned long const window = start_with_window();
    ASSERT_NE(window, 0ul);
    show_profile_page();

    press_button(kExportButton);
    auto calls = portal.calls(1);
    ASSERT_EQ(calls.size(), 1u) << trace();
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].title, "Save As");
    char parent[32];
    std::snprintf(parent, sizeof parent, "x11:%lx", window);
    EXPECT_EQ(calls[0].parent_window, parent);
    EXPECT_TRUE(calls[0].modal);
    ASSERT_EQ(calls[0].filters.size(), 1u);
    EXPECT_EQ(calls[0].filters[0].label, "PROF (*.prof)");
    EXPECT_EQ(calls[0].filters[0].patterns, (std::vector<std::pair<std::uint32_t, std::string>> { { 0u, "*.prof" } }));
    EXPECT_FALSE(window_enabled()) << "the window takes no input while the chooser is up";
    portal.answer(Script { .uris = { uri("exported") }, .filter = "PROF (*.prof)" });

    // The library writes the file whole, renamed into place.
    std::string const exported = work + "/chosen/exported.prof";
    ASSERT_TRUE(wait_for_file(work + "/chosen", [&] { return fs::exists(exported); }, kWindowTimeoutMs)) << trace();
    std::string const bytes = read_whole(exported);
    wlan::sim::ProfileFileEntry entry;
    ASSERT_EQ(wlan::sim::parse_profile_file({ reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size() }, entry),
        wlan::sim::ProfileFileError::None);
    EXPECT_STREQ(entry.record.strProfileName, "Home");
    EXPECT_TRUE(wait_for_window_enabled(true));

    // The same profile under another name, as a user hands on a copy.
    std::snprintf(entry.record.strProfileName, sizeof entry.record.strProfileName, "%s", "Hall");
    auto const copy = wlan::sim::format_profile_file({ entry });
    std::ofstream(work + "/chosen/hall copy.prof", std::ios::binary)
        .write(reinterpret_cast<char const*>(copy.data()), static_cast<std::streamsize>(copy.size()));

    press_button(kImportButton);
    calls = portal.calls(2);
    ASSERT_EQ(calls.size(), 2u) << trace();
    EXPECT_EQ(calls[1].method, "OpenFile");
    EXPECT_EQ(calls[1].parent_window, parent);
    portal.answer(Script { .uris = { uri("hall%20copy.prof") } });
    // The store's profile records hold the names as they are; wlansim then reads them.
    ASSERT_TRUE(wait_for_file(
        work + "/store", [&] { return read_whole(work + "/store/profiles").find("Hall") != std::string::npos; }, kWindowTimeoutMs))
        << trace();
    std::string const profiles = wlansim({ "profiles" });
    EXPECT_NE(profiles.find("Hall"), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("Home"), std::string::npos) << profiles;
}

// While the chooser is up the program goes on: its tray tip follows the link, lost as its
// access point fades. Cancel in the chooser then changes no stored profile and shows no box.
TEST_F(ZorvelChooser, CancelLeavesTheStoreAndTheTrayTipFollowsTheLinkMeanwhile)
{
    wlansim({ "profile-add", "Home", "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=correct horse battery" });
    wlansim({ "profile-activate", "Home" });
    std::string const before = read_whole(work + "/store/profiles");
    ASSERT_NE(before.find("Home"), std::string::npos);
    PortalDouble portal(bus, Script { .reply = Reply::wait });
    ASSERT_NE(start_with_window(), 0ul);
    show_profile_page();

    auto const shown_before = desktop->top_level_windows().size();
    press_button(kImportButton);
    ASSERT_EQ(portal.calls(1).size(), 1u) << trace();
    EXPECT_TRUE(wait_for_tip("HomeNet 5G")) << "the stored profile did not connect\n" << trace();
    wlansim({ "ap-signal", "wpa2-psk", "-97" });
    EXPECT_TRUE(wait_for_tip("Not connected")) << read_whole(snapshots() + "/tray.txt");
    EXPECT_FALSE(window_enabled());

    portal.answer(Script { .code = 1 });
    EXPECT_TRUE(wait_for_window_enabled(true)) << trace();
    EXPECT_EQ(read_whole(work + "/store/profiles"), before) << "the stored profiles changed";
    EXPECT_EQ(desktop->top_level_windows().size(), shown_before) << "a box opened";
}
