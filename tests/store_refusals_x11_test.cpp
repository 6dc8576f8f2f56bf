// What the station utility's store refuses, its user is told, through the real input path on a
// private X server: on a full disk Import, Delete and the profile editor's OK each show a box
// that says so, the store keeps every byte it held, the program answers on, and once the disk
// has room again the same action goes through; a profile file without a name is refused in
// words of its own. The store is on a small tmpfs of the test's own (SmallDisk.h), filled by
// the tests that need it full after it got its profiles; a double of the desktop portal on a
// private bus plays the file chooser. The store is read with wlansim and as files. The
// program is another process: every wait for it is bounded.
#include "ClickSweep.h"

#include "platform/display/tests/PortalDouble.h"
#include "tests/SmallDisk.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;
using platform::system::testing::PrivateBus;
using portal_test::PortalDouble;
using portal_test::Script;

constexpr char kConfigurationCaption[] = "Vexlor Wireless Utility";
constexpr char kProfilePageButton[] = "Profile";
constexpr int kExpandButton = 1012;
// The profile page's controls.
constexpr int kProfileList = 1040;
constexpr int kEditButton = 1042;
constexpr int kDeleteButton = 1043;
constexpr int kImportButton = 1380;
// The editor's name field and its OK.
constexpr int kProfileName = 1245;
constexpr int kEditorOk = 1331;
// The program's message box: its text and its OK.
constexpr int kBoxText = 1032;
constexpr int kBoxOk = 1;

std::string read_whole(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The stored profiles as the store's files hold them: the records, the PAC lists and the
// active name, and what a write stopped half-way would leave of them (a journal, a
// temporary). The running program writes other keys of the store as its link changes.
std::map<std::string, std::string> profile_files(std::string const& store)
{
    std::map<std::string, std::string> files;
    char const* const keys[] = { "profiles", "pac_lists", "active_profile" };
    for (char const* key : keys)
        files[key] = fs::exists(store + "/" + key) ? read_whole(store + "/" + key) : "(none)";
    for (auto const& entry : fs::directory_iterator(store)) {
        std::string const name = entry.path().filename().string();
        bool const left = name == "store.journal"
            || std::any_of(std::begin(keys), std::end(keys), [&](char const* key) { return name.rfind(key + std::string(".tmp."), 0) == 0; });
        if (left)
            files[name] = "(left)";
    }
    return files;
}

// The names of the files that differ between two readings.
std::string changed(std::map<std::string, std::string> const& before, std::map<std::string, std::string> const& after)
{
    std::string names;
    for (auto const& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes)
            names += " " + name;
    for (auto const& [name, bytes] : after)
        if (!before.count(name))
            names += " +" + name;
    return names;
}

class ZorvelOnSmallDisk : public ProgramOnX11 {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(m_disk.ready()) << m_disk.error();
        m_store = m_disk.path() + "/store";
        fs::create_directories(m_store);
        fs::create_directories(work + "/chosen");
        environment.emplace_back("VXSIM_STORE", m_store);
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        environment.emplace_back("VX_SESSION_BUS", m_bus.address());
        // What the user stored while there was room: the active profile and one more.
        for (auto const& arguments : std::vector<std::vector<std::string>> {
                 { "profile-add", "Home", "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=correct horse battery" },
                 { "profile-activate", "Home" }, { "profile-add", "Cafe", "ssid=Corner Cafe" } }) {
            ToolRun const run = wlansim(arguments);
            ASSERT_EQ(run.status, 0) << arguments.front() << ": " << run.err;
        }
    }

    ToolRun wlansim(std::vector<std::string> arguments) { return run_wlansim(std::move(arguments), m_store); }

    std::string profiles()
    {
        ToolRun const run = wlansim({ "profiles" });
        EXPECT_EQ(run.status, 0) << "wlansim profiles: " << run.err;
        return run.out;
    }

    // Starts the program as a user does, with no arguments: its configuration window opens.
    void start_with_window()
    {
        ASSERT_TRUE(desktop->start_tray());
        start("Zorvel", {});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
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

    std::vector<TreeWindow> windows() { return parse_tree(tree_lines(kWindowTimeoutMs)); }

    // The visible control `id` among `all`.
    static std::optional<TreeWindow> find(std::vector<TreeWindow> const& all, int id)
    {
        for (auto const& w : all)
            if (w.id == id && w.visible)
                return w;
        return std::nullopt;
    }

    void press(TreeWindow const& w)
    {
        EXPECT_TRUE(desktop->click_at((w.rect[0] + w.rect[2]) / 2, (w.rect[1] + w.rect[3]) / 2));
    }

    void press_control(int id)
    {
        auto const control = find(windows(), id);
        ASSERT_TRUE(control && control->enabled) << "no control " << id << " to press\n" << trace();
        press(*control);
    }

    // Waits, a fresh dump at a time, for the visible control `id` (enabled).
    bool wait_for_control(int id)
    {
        return wait_for_tree_where(
            [id](std::vector<std::string> const& lines) {
                auto const w = find(parse_tree(lines), id);
                return w && w->enabled;
            },
            kWindowTimeoutMs);
    }

    // The expanded window on the profile page: the editor shows in the lower area.
    void show_profile_page()
    {
        press_control(kExpandButton);
        auto const all = windows();
        auto const button = std::find_if(all.begin(), all.end(), [](TreeWindow const& w) {
            return w.cls == "Button" && drawn_text(w.text) == kProfilePageButton && w.visible && w.enabled;
        });
        ASSERT_NE(button, all.end()) << "no page button \"" << kProfilePageButton << "\"";
        press(*button);
        ASSERT_TRUE(wait_for_control(kImportButton)) << "the profile page did not show\n" << trace();
    }

    // The row of the profile list that names `name`; -1 when none does.
    static int row_naming(std::vector<std::string> const& lines, std::string const& name)
    {
        std::string handle;
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = std::atoi(f[4].c_str()) == kProfileList && f[6][0] == 'V' ? f[2] : std::string();
            else if (f.size() > 4 && f[0] == "item" && !handle.empty() && f[1] == handle
                && std::find(f.begin() + 4, f.end(), name) != f.end())
                return std::atoi(f[2].c_str());
        }
        return -1;
    }

    // The row selected in the profile list of a dump's lines; -1 when none is.
    static int selected_row(std::vector<std::string> const& lines)
    {
        std::string handle;
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = std::atoi(f[4].c_str()) == kProfileList && f[6][0] == 'V' ? f[2] : std::string();
            else if (f.size() > 4 && f[0] == "item" && !handle.empty() && f[1] == handle && f[3] == "1")
                return std::atoi(f[2].c_str());
        }
        return -1;
    }

    // Waits, a fresh dump at a time, until the list's selected row is `row`.
    bool wait_for_selected(int row)
    {
        return wait_for_tree_where([row](std::vector<std::string> const& lines) { return selected_row(lines) == row; },
            kWindowTimeoutMs);
    }

    // A press on the list's first row, then Down to the row naming `name`, each step seen done
    // before the next: a dump taken before the program took a key would show the row before.
    void select_row(std::string const& name)
    {
        auto const lines = tree_lines(kWindowTimeoutMs);
        int const target = row_naming(lines, name);
        ASSERT_GE(target, 0) << "no row " << name;
        auto const all = parse_tree(lines);
        auto const list = find(all, kProfileList);
        ASSERT_TRUE(list);
        auto const header = std::find_if(all.begin(), all.end(), [&](TreeWindow const& w) { return w.parent == list->handle; });
        int const first_row_y = (header != all.end() ? header->rect[3] : list->rect[1]) + 4;
        ASSERT_TRUE(desktop->click_at(list->rect[0] + 12, first_row_y));
        ASSERT_TRUE(wait_for_selected(0)) << "the press did not select the first row";
        for (int row = 1; row <= target; ++row) {
            ASSERT_TRUE(desktop->key_chord("Down"));
            ASSERT_TRUE(wait_for_selected(row)) << "Down did not select row " << row;
        }
    }

    // The box showing `message`, once one does: its OK button.
    std::optional<TreeWindow> wait_for_box(std::string const& message)
    {
        std::optional<TreeWindow> ok;
        wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                auto const all = parse_tree(lines);
                for (auto const& text : all) {
                    if (text.id != kBoxText || !text.visible || drawn_text(text.text) != message)
                        continue;
                    for (auto const& button : all)
                        if (button.id == kBoxOk && button.parent == text.parent && button.visible)
                            ok = button;
                }
                return ok.has_value();
            },
            kWindowTimeoutMs);
        return ok;
    }

    static bool shows_a_box(std::vector<std::string> const& lines)
    {
        auto const all = parse_tree(lines);
        return std::any_of(all.begin(), all.end(), [](TreeWindow const& w) { return w.id == kBoxText && w.visible; });
    }

    // A press on the box's OK, and the program answering on without it: the lines of the
    // first fresh dump that shows no box (empty when the box stays).
    std::vector<std::string> close_box(TreeWindow const& ok)
    {
        press(ok);
        std::vector<std::string> lines;
        bool const gone = wait_for_tree_where(
            [&](std::vector<std::string> const& dump) {
                lines = dump;
                return !shows_a_box(dump);
            },
            kWindowTimeoutMs);
        return gone ? lines : std::vector<std::string> {};
    }

    // A profile file as another machine exported it, of the profile `name`.
    static void write_profile_file(std::string const& path, char const* name)
    {
        wlan::sim::ProfileFileEntry entry;
        wlan::profile::write_text(entry.record.strProfileName, name);
        wlan::profile::write_ssid(entry.record, "Hall Net");
        entry.record.nProfileID = 7;
        entry.record.wepDefaultKey = 1;
        auto const bytes = wlan::sim::format_profile_file({ entry });
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_store;
    disk_testing::SmallDisk m_disk { 256 };
    PrivateBus m_bus;
};

// One of the actions that store: done once on the full disk, where it must say so in a box,
// and again once there is room, where it must store.
enum class Action { import, remove, edit };

struct Case {
    char const* name;
    Action action;
    char const* message;
};

void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.name;
}

class FullDiskProfileAction : public ZorvelOnSmallDisk, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ZorvelOnSmallDisk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        write_profile_file(work + "/chosen/hall.prof", "Hall");
    }

    // The action as the user does it. The editor, once open, keeps what was typed: a second
    // time only its OK is pressed.
    void act(Action action, bool again)
    {
        switch (action) {
        case Action::import:
            press_control(kImportButton);
            break;
        case Action::remove:
            select_row("Cafe");
            ASSERT_FALSE(HasFatalFailure());
            press_control(kDeleteButton);
            break;
        case Action::edit:
            if (!again) {
                select_row("Cafe");
                ASSERT_FALSE(HasFatalFailure());
                press_control(kEditButton);
                ASSERT_TRUE(wait_for_control(kProfileName)) << "the editor did not open\n" << trace();
                press_control(kProfileName);
                ASSERT_TRUE(desktop->key_chord("ctrl+a"));
                ASSERT_TRUE(desktop->type_text("Corner"));
                ASSERT_TRUE(wait_for_tree_where(
                    [](std::vector<std::string> const& lines) {
                        auto const name = find(parse_tree(lines), kProfileName);
                        return name && name->text == "Corner";
                    },
                    kWindowTimeoutMs))
                    << "the name was not typed";
            }
            press_control(kEditorOk);
            break;
        }
    }

    // Whether the store shows the action done.
    bool done(Action action, std::string const& listing)
    {
        auto const has = [&](char const* name) { return listing.find(std::string("\t") + name + "\t") != std::string::npos; };
        switch (action) {
        case Action::import: return has("Hall") && has("Cafe") && has("Home");
        case Action::remove: return !has("Cafe") && has("Home");
        case Action::edit: return has("Corner") && !has("Cafe") && has("Home");
        }
        return false;
    }
};

}

TEST_P(FullDiskProfileAction, SaysSoKeepsTheStoreAndStoresOnceThereIsRoom)
{
    Case const& c = GetParam();
    PortalDouble portal(m_bus, Script { .uris = { "file://" + work + "/chosen/hall.prof" } });
    ASSERT_TRUE(m_disk.fill());
    ASSERT_NO_FATAL_FAILURE(start_with_window());
    ASSERT_NO_FATAL_FAILURE(show_profile_page());
    std::string const listed = profiles();
    auto const stored = profile_files(m_store);

    ASSERT_NO_FATAL_FAILURE(act(c.action, false));
    auto const ok = wait_for_box(c.message);
    ASSERT_TRUE(ok) << "no box \"" << c.message << "\"\n" << trace();
    // No stored profile changed, not a byte, and nothing half-written was left beside them.
    EXPECT_EQ(profiles(), listed);
    auto const after = profile_files(m_store);
    EXPECT_EQ(changed(stored, after), "");
    EXPECT_TRUE(m_disk.full());

    // The box goes with a press on its OK, and the program answers on: its window's tree
    // comes fresh, the profile still listed.
    auto const lines = close_box(*ok);
    ASSERT_FALSE(lines.empty()) << "the box stayed\n" << trace();
    EXPECT_GE(row_naming(lines, "Cafe"), 0) << "the row went";
    EXPECT_EQ(row_naming(lines, "Hall"), -1);

    // With room, the same action stores, whole, and no box shows.
    m_disk.free_space();
    ASSERT_NO_FATAL_FAILURE(act(c.action, true));
    std::string listing;
    EXPECT_TRUE(wait_for_file(
        m_store,
        [&] {
            listing = profiles();
            return done(c.action, listing);
        },
        kWindowTimeoutMs))
        << listing << trace();
    auto const final_tree = tree_lines(kWindowTimeoutMs);
    EXPECT_FALSE(final_tree.empty()) << "the program stopped answering";
    EXPECT_FALSE(shows_a_box(final_tree));
    EXPECT_EQ(wait_exit(0), -1) << "the program ended\n" << trace();
}

INSTANTIATE_TEST_SUITE_P(Actions, FullDiskProfileAction,
    ::testing::Values(Case { "Import", Action::import, "The profile could not be saved: the disk is full or not writable." },
        Case { "Delete", Action::remove, "The settings could not be saved." },
        Case { "EditorOk", Action::edit, "The settings could not be saved." }),
    [](auto const& info) { return std::string(info.param.name); });

// On the full disk the link goes on and a change to the world cannot be logged: wlansim says
// so and the program runs on. Once there is room the next change applies, whole: the refused
// one left no part of a line for it to join.
TEST_F(ZorvelOnSmallDisk, TheLinkRunsOnAndTheNextChangeAppliesOnceThereIsRoom)
{
    ASSERT_TRUE(m_disk.fill());
    ASSERT_NO_FATAL_FAILURE(start_with_window());
    EXPECT_TRUE(wait_for_tip("HomeNet 5G")) << "the stored profile did not connect\n" << trace();

    ToolRun const refused = wlansim({ "ap-signal", "wpa2-psk", "-97" });
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find("cannot write"), std::string::npos) << refused.err;

    m_disk.free_space();
    ToolRun const applied = wlansim({ "ap-signal", "wpa2-psk", "-97" });
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_TRUE(wait_for_tip("Not connected")) << read_whole(snapshots() + "/tray.txt") << trace();
    std::string const log = read_whole(m_store + "/live.cmd");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.back(), '\n');
    EXPECT_EQ(wait_exit(0), -1) << "the program ended\n" << trace();
}

// A profile file whose profile has no name is refused as such, not as a file that could not
// be opened, and the store takes nothing of it.
TEST_F(ZorvelOnSmallDisk, AProfileFileWithoutANameIsRefusedInItsOwnWords)
{
    write_profile_file(work + "/chosen/unnamed.prof", "");
    PortalDouble portal(m_bus, Script { .uris = { "file://" + work + "/chosen/unnamed.prof" } });
    ASSERT_NO_FATAL_FAILURE(start_with_window());
    ASSERT_NO_FATAL_FAILURE(show_profile_page());
    std::string const listed = profiles();
    auto const stored = profile_files(m_store);

    ASSERT_NO_FATAL_FAILURE(press_control(kImportButton));
    auto const ok = wait_for_box("The profile in the file has no name.");
    ASSERT_TRUE(ok) << trace();
    EXPECT_EQ(profiles(), listed);
    EXPECT_EQ(changed(stored, profile_files(m_store)), "");
    EXPECT_FALSE(close_box(*ok).empty()) << "the box stayed\n" << trace();
}
