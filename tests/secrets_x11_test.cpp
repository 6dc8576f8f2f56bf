// Keys and passwords typed with real input never reach the programs' window-tree dump, whatever
// the screen shows of them ("Show Password" is a choice about the screen only), a PAC list
// imported from elsewhere never gets a program file deleted, F1 never runs a program of the
// folder the station utility was started from, and a path wider than the file dialog's name
// field still imports its file. The real programs on the simulated
// world, on a private X server, started from a program folder of the test's own (its option
// file offers "Show Password"; its files are the test's to lose). The tree is asked for with
// SIGUSR1 and written once more at exit.
#include "ProgramOnX11.h"

#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileFile.h"
#include "wlan/sim/ProfileStore.h"
#include "wlan/sim/Store.h"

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

constexpr char kCanary[] = "correct horse battery";

// The position of `text` among the items of menu `id` of a resource file (-1 when not there),
// so that the test follows the file.
int menu_position(std::string const& file, int id, std::string const& text)
{
    std::ifstream in(file);
    std::string const header = "menu " + std::to_string(id);
    bool inside = false;
    int position = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == header) {
            inside = true;
        } else if (inside && line == "end") {
            return -1;
        } else if (inside && line.find("item ") != std::string::npos) {
            if (line.find("\"" + text + "\"") != std::string::npos)
                return position;
            ++position;
        }
    }
    return -1;
}

// A text of Hotvane's language file ("" when not found).
std::string hotvane_text(std::string const& key)
{
    std::ifstream in(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

class SecretsOnX11 : public ProgramOnX11 {
protected:
    // A server without key repeat: a key held a moment too long on a loaded machine types
    // only itself, so that the edit holds exactly what was typed.
    static void SetUpTestSuite() { server = new XvfbServer({ "-r" }); }

    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(own_program_folder());
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        stderr_file = work + "/stderr";
    }

    // The build's bin/ as a folder of the test's own: the files linked (copied where links
    // cannot be made), the folders shared, and the option file with "Show Password" offered.
    void own_program_folder()
    {
        program_dir = work + "/bin";
        fs::create_directories(program_dir);
        for (auto const& entry : fs::directory_iterator(ZORVEL_BIN_DIR)) {
            fs::path const to = fs::path(program_dir) / entry.path().filename();
            std::error_code error;
            if (entry.is_directory()) {
                fs::create_directory_symlink(entry.path(), to, error);
            } else if (entry.path().filename() != "Zorvel.ini") {
                fs::create_hard_link(entry.path(), to, error);
                if (error) {
                    error.clear();
                    fs::copy_file(entry.path(), to, error);
                }
            }
            ASSERT_FALSE(error) << entry.path() << ": " << error.message();
        }
        std::ifstream in(std::string(ZORVEL_BIN_DIR) + "/Zorvel.ini");
        std::ofstream out(program_dir + "/Zorvel.ini");
        bool in_section = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '[')
                in_section = line.rfind("[AuthEncry]", 0) == 0;
            if (in_section && line.rfind("ShowPassword=", 0) == 0)
                line = "ShowPassword=1";
            out << line << "\n";
        }
        ASSERT_TRUE(out.good());
    }

    static int id_of(std::vector<std::string> const& f) { return std::atoi(f[4].c_str()); }
    static bool shown(std::vector<std::string> const& f) { return f[6][0] == 'V'; }
    static bool enabled(std::vector<std::string> const& f) { return f[6].size() > 1 && f[6][1] == 'E'; }

    // The fields of the first window line of `lines` for which `match` holds.
    template<typename Match>
    static std::vector<std::string> line_where(std::vector<std::string> const& lines, Match match)
    {
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 7 && f[0] == "window" && match(f))
                return f;
        }
        return {};
    }

    static std::vector<std::string> shown_line(std::vector<std::string> const& lines, int id, char const* cls)
    {
        return line_where(lines, [id, cls](auto const& f) { return id_of(f) == id && f[3] == cls && shown(f); });
    }

    static std::string all_of(std::vector<std::string> const& lines)
    {
        std::string all;
        for (auto const& line : lines)
            all += line + "\n";
        return all;
    }

    std::string program_stderr() const
    {
        std::ifstream in(stderr_file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The screen rectangle of the first shown, enabled window for which `match` holds, once a
    // fresh dump shows one.
    template<typename Match>
    bool rect_where(Match match, int r[4], char const* what)
    {
        std::vector<std::string> seen;
        bool const found = wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = lines;
                auto const f = line_where(lines, [&](auto const& g) { return shown(g) && enabled(g) && match(g); });
                return !f.empty() && std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]) == 4;
            },
            kWindowTimeoutMs);
        if (!found)
            ADD_FAILURE() << what << " did not show\n" << all_of(seen) << "\n" << program_stderr();
        return found;
    }

    // Clicks the middle of the first shown, enabled window for which `match` holds.
    template<typename Match>
    bool click_where(Match match, char const* what)
    {
        int r[4] {};
        return rect_where(match, r, what) && desktop->click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    }

    // Clicks the control `id` of window class `cls` (numbers repeat across a window's pages).
    bool click_id(int id, char const* cls, char const* what)
    {
        return click_where([id, cls](auto const& f) { return id_of(f) == id && f[3] == cls; }, what);
    }

    bool rect_of(int id, char const* cls, int r[4], char const* what)
    {
        return rect_where([id, cls](auto const& f) { return id_of(f) == id && f[3] == cls; }, r, what);
    }

    // Types the canary into the shown, empty edit `id`, waits until the dump has it (as one
    // star per character), and checks that no line of that dump holds the key.
    void type_canary(int id)
    {
        ASSERT_TRUE(click_id(id, "Edit", "the key edit"));
        ASSERT_TRUE(desktop->type_text(kCanary));
        expect_stars_only(id);
    }

    void expect_stars_only(int id)
    {
        std::string const stars(std::string(kCanary).size(), '*');
        std::vector<std::string> seen;
        EXPECT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = lines;
                auto const f = shown_line(lines, id, "Edit");
                return !f.empty() && f[7] == stars;
            },
            kWindowTimeoutMs))
            << all_of(seen);
        for (auto const& line : seen)
            EXPECT_EQ(line.find(kCanary), std::string::npos) << line;
    }

    // Ends the program with the page still open and checks the tree it writes at exit: the
    // edit as stars, the key nowhere.
    void expect_no_canary_at_exit()
    {
        ::kill(pid, SIGTERM);
        EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << program_stderr();
        std::ifstream last(snapshots() + "/windows.txt");
        std::stringstream tree;
        tree << last.rdbuf();
        std::string const stars(std::string(kCanary).size(), '*');
        EXPECT_NE(tree.str().find("\t" + stars + "\t"), std::string::npos) << tree.str();
        EXPECT_EQ(tree.str().find(kCanary), std::string::npos) << tree.str();
    }
};

class ZorvelSecrets : public SecretsOnX11 {
protected:
    static constexpr int kSecurityTab = 423;
    static constexpr int k8021XTab = 424;
    // The column of the profile list holding a profile's name.
    static constexpr std::size_t kProfileName = 2;

    // The configuration window's profile page, shown by its button.
    void open_profile_page()
    {
        start("Zorvel", {});
        ASSERT_GT(pid, 0);
        // A window on the screen: the program is up and answers SIGUSR1 with a tree.
        ASSERT_FALSE(desktop->wait_for_new_windows({}, kWindowTimeoutMs).empty()) << program_stderr();
        ASSERT_TRUE(click_where([](auto const& f) { return drawn_text(f[7]) == "Profile"; }, "the profile page's button"));
    }

    // A profile of the test's own in the store, as the library keeps it.
    void store_profile(char const* name, std::uint32_t auth, bool eap)
    {
        WLANPROFILE p {};
        wlan::profile::write_text(p.strProfileName, name);
        wlan::profile::write_ssid(p, std::string(name) + "Net");
        p.nProfileID = 1;
        p.enumNetworkType = 1;
        p.enumAuthenMode = auth;
        p.enumEncryStatus = ENC_AES;
        p.wepDefaultKey = 1;
        p.b8021X = eap ? 1 : 0;
        p.enumAuthenProtocol = EAP_PEAP;
        p.enumTunnel = EAP_INNER_MSCHAPV2;
        // A key in letters (typed, a key in hexadecimal digits would keep only those).
        p.nPskKeyType = 1;
        wlan::sim::Store store(work + "/store");
        wlan::sim::ProfileStore profiles(store);
        ASSERT_EQ(profiles.write("", p), 1);
    }

    // The profile editor on the stored profile `name`, from the profile page: its row clicked,
    // then Edit.
    void edit_profile(std::string const& name)
    {
        constexpr int kProfileList = 1040;
        constexpr int kEdit = 1042;
        ASSERT_NO_FATAL_FAILURE(open_profile_page());
        ASSERT_NO_FATAL_FAILURE(click_first_row(kProfileList, kProfileName, name));
        ASSERT_TRUE(click_where([&](auto const& f) { return id_of(f) == kEdit && drawn_text(f[7]) == "Edit"; }, "Edit"));
    }

    // The profile editor's security tab for a new profile, from the profile page's Add.
    void open_new_profile_security()
    {
        ASSERT_NO_FATAL_FAILURE(open_profile_page());
        // Add, by its text: the page buttons' numbers are not unique in the window.
        ASSERT_TRUE(click_where([](auto const& f) { return id_of(f) == 112 && drawn_text(f[7]) == "Add"; }, "Add"));
        ASSERT_TRUE(click_id(kSecurityTab, "Button", "the editor's security tab"));
    }

    // Picks the authentication mode `mode` from the security tab's drop-down menu with the
    // mouse: the button clicked, then, in the menu it drops, the mode's item (the items share
    // the menu's height below its one-pixel border), the pointer moved onto it first as a hand
    // on a mouse does. Done once the button shows the mode.
    void pick_mode(std::string const& mode)
    {
        constexpr int kAuthentication = 1057;
        // Both mode menus (of older and newer systems) list the modes in the same places.
        std::string const resources = STATION_RESOURCES_DIR "/Profiles.res";
        int const position = menu_position(resources, 246, mode);
        int const items = menu_position(resources, 246, "CCKM") + 1;
        ASSERT_GE(position, 0);
        ASSERT_EQ(menu_position(resources, 198, mode), position);
        auto const before = desktop->top_level_windows();
        ASSERT_TRUE(click_id(kAuthentication, "Button", "the mode button"));
        auto const menus = desktop->wait_for_new_windows(before, kWindowTimeoutMs);
        int r[4] {};
        ASSERT_TRUE(!menus.empty() && desktop->window_rect(menus.front(), r)) << "no menu dropped\n" << program_stderr();
        int const item = (r[3] - r[1] - 2) / items;
        int const x = (r[0] + r[2]) / 2, y = r[1] + 1 + position * item + item / 2;
        ASSERT_TRUE(desktop->move_pointer(x, y, 4));
        ASSERT_TRUE(desktop->click_at(x, y));
        std::vector<std::string> seen;
        EXPECT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = shown_line(lines, kAuthentication, "Button");
                return !seen.empty() && seen[7] == mode;
            },
            kWindowTimeoutMs))
            << "the mode button shows " << ::testing::PrintToString(seen);
    }

    // The texts in column `column` of the shown list `id`'s rows in a dump.
    static std::vector<std::string> names_in(std::vector<std::string> const& lines, int id, std::size_t column)
    {
        std::vector<std::string> names;
        std::string handle;
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = id_of(f) == id && shown(f) ? f[2] : std::string();
            else if (f.size() > 4 + column && f[0] == "item" && !handle.empty() && f[1] == handle)
                names.push_back(f[4 + column]);
        }
        return names;
    }

    // Clicks the first row of the shown list `id` (at the top of its rows: below its header
    // when the header shows) once the list shows `name` there in `column`, and waits until
    // the row is selected.
    void click_first_row(int id, std::size_t column, std::string const& name)
    {
        int top = 0;
        int middle = 0;
        std::string handle;
        std::vector<std::string> seen;
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = lines;
                auto const list = shown_line(lines, id, "SysListView32");
                auto const names = names_in(lines, id, column);
                int r[4] {};
                if (list.empty() || names.empty() || names.front() != name
                    || std::sscanf(list[5].c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]) != 4)
                    return false;
                handle = list[2];
                middle = (r[0] + r[2]) / 2;
                top = r[1] + 1;
                // The header is the list's one child: the first window line after the list's
                // (its rows come between).
                auto at = std::find_if(lines.begin(), lines.end(), [&](auto const& l) { return l.find("\t" + handle + "\t") != std::string::npos; });
                while (at != lines.end() && ++at != lines.end() && at->rfind("window\t", 0) != 0) { }
                auto const h = at == lines.end() ? std::vector<std::string> {} : platform::display::testing::split_fields(*at);
                int header[4] {};
                if (h.size() > 6 && h[3] == "SysHeader32" && shown(h)
                    && std::sscanf(h[5].c_str(), "%d,%d,%d,%d", &header[0], &header[1], &header[2], &header[3]) == 4)
                    top = header[3];
                return true;
            },
            kWindowTimeoutMs))
            << all_of(seen);
        ASSERT_TRUE(desktop->click_at(middle, top + 5));
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = lines;
                for (auto const& line : lines) {
                    auto const f = platform::display::testing::split_fields(line);
                    if (f.size() > 3 && f[0] == "item" && f[1] == handle && f[2] == "0")
                        return f[3] == "1";
                }
                return false;
            },
            kWindowTimeoutMs))
            << all_of(seen);
    }
};

}

// A pre-shared key typed while the screen shows it ("Show Password" ticked) is stars in the
// tree, and stays stars when the box is cleared and the screen masks it too.
TEST_F(ZorvelSecrets, APreSharedKeyIsStarsInTheTreeWhetherTheScreenShowsItOrNot)
{
    constexpr int kShowPassword = 1418;
    constexpr int kPreSharedKey = 1245;
    ASSERT_NO_FATAL_FAILURE(store_profile("Home", AUTH_WPA2_PSK, false));
    ASSERT_NO_FATAL_FAILURE(edit_profile("Home"));
    ASSERT_TRUE(click_id(kSecurityTab, "Button", "the editor's security tab"));

    ASSERT_TRUE(click_id(kShowPassword, "Button", "Show Password"));
    ASSERT_NO_FATAL_FAILURE(type_canary(kPreSharedKey));

    // The screen shows the key; cleared, the box has the screen mask it: the edit's middle
    // row of pixels changes, and the tree is as it was.
    int edit[4] {};
    ASSERT_TRUE(rect_of(kPreSharedKey, "Edit", edit, "the key edit"));
    int const row_y = (edit[1] + edit[3]) / 2;
    auto const clear_row = desktop->screen_row(edit[0], row_y, edit[2] - edit[0]);
    ASSERT_TRUE(click_id(kShowPassword, "Button", "Show Password"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const&) { return desktop->screen_row(edit[0], row_y, edit[2] - edit[0]) != clear_row; },
        kWindowTimeoutMs))
        << "the screen still shows the key";
    expect_stars_only(kPreSharedKey);
    expect_no_canary_at_exit();
}

// A new profile, its mode picked from the security tab's drop-down menu by real clicks: the key
// typed while the screen shows it is stars in the tree.
TEST_F(ZorvelSecrets, ANewProfilesKeyAfterItsModeIsPickedFromTheMenuIsStarsInTheTree)
{
    constexpr int kShowPassword = 1418;
    constexpr int kPreSharedKey = 1245;
    ASSERT_NO_FATAL_FAILURE(open_new_profile_security());
    ASSERT_NO_FATAL_FAILURE(pick_mode("WPA2-PSK"));
    ASSERT_TRUE(click_id(kShowPassword, "Button", "Show Password"));
    ASSERT_NO_FATAL_FAILURE(type_canary(kPreSharedKey));
    expect_no_canary_at_exit();
}

// The 802.1X password of a PEAP profile typed on its sub-tab.
TEST_F(ZorvelSecrets, APeapPasswordIsStarsInTheTree)
{
    constexpr int kPassword = 1472;
    ASSERT_NO_FATAL_FAILURE(store_profile("Corp", AUTH_WPA2, true));
    ASSERT_NO_FATAL_FAILURE(edit_profile("Corp"));
    ASSERT_TRUE(click_id(k8021XTab, "Button", "the editor's 802.1X tab"));
    ASSERT_NO_FATAL_FAILURE(type_canary(kPassword));
    expect_no_canary_at_exit();
}

namespace {

class HotvaneSecrets : public SecretsOnX11 { };

}

// The hosted network's key, asked for when the user switches to AP-client mode from the tray
// menu with no hosted network stored.
TEST_F(HotvaneSecrets, TheHostedNetworksKeyIsStarsInTheTree)
{
    constexpr int kKeyEdit = 1246;
    ASSERT_TRUE(desktop->start_tray());
    start("Hotvane", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << program_stderr();
    // The user waits until the icon no longer says that no adapter is found (until then the
    // menu offers only launch and exit); the menu then holds launch, AP client, station and
    // exit, and the second is clicked.
    std::string const not_found = hotvane_text("IDS_VEXLOR_NOTEXIST");
    ASSERT_FALSE(not_found.empty());
    // (The window tree is empty while only the icon shows: the tip comes with it in tray.txt.)
    auto tray_tip = [&] {
        tree_lines(kWindowTimeoutMs);
        std::ifstream in(snapshots() + "/tray.txt");
        std::string line;
        std::getline(in, line);
        auto const tab = line.find('\t');
        return tab == std::string::npos ? std::string() : line.substr(tab + 1);
    };
    std::string tip;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowTimeoutMs);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the icon still says \"" << tip << "\"";
        tip = tray_tip();
    } while (tip.empty() || tip == not_found);
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, "Tarsel SoftAP Utility");
    ASSERT_NE(menu, 0ul) << program_stderr();
    int r[4] {};
    ASSERT_TRUE(desktop->window_rect(menu, r));
    int const item = (r[3] - r[1] - 2) / 4;
    int const x = (r[0] + r[2]) / 2, y = r[1] + 1 + item + item / 2;
    ASSERT_TRUE(desktop->move_pointer(x, y, 4));
    ASSERT_TRUE(desktop->click_at(x, y));

    ASSERT_TRUE(desktop->wait_for_window("Extended AP Settings", kWindowTimeoutMs)) << program_stderr();
    ASSERT_NO_FATAL_FAILURE(type_canary(kKeyEdit));
    expect_no_canary_at_exit();
}

// A profile imported from elsewhere names, as its PAC files, files of the program folder: the
// import keeps only the entries that name PAC files, and Remove, clicked on each row the
// editor lists, deletes a real PAC file of the folder but never what a ".pac" link points to.
TEST_F(ZorvelSecrets, RemovingAnImportedProfilesPacEntriesDeletesNoProgramFile)
{
    constexpr int kEapFastTab = 428;
    constexpr int kPacList = 1466;
    constexpr int kRemove = 1465;
    // The PAC list's column holding a file's name (its first is the entry's box).
    constexpr std::size_t kPacName = 1;
    fs::path const folder = program_dir;
    {
        std::ofstream(folder / "corp.pac") << "PAC of the corporate network";
    }
    fs::create_symlink(folder / "VxWLAPI.so", folder / "link.pac");

    wlan::sim::ProfileFileEntry entry;
    WLANPROFILE& p = entry.record;
    wlan::profile::write_text(p.strProfileName, "Corp");
    wlan::profile::write_ssid(p, "CorpNet");
    p.nProfileID = 1;
    p.enumNetworkType = 1;
    p.enumAuthenMode = AUTH_WPA2;
    p.enumEncryStatus = ENC_AES;
    p.wepDefaultKey = 1;
    p.b8021X = 1;
    p.enumAuthenProtocol = EAP_FAST;
    p.enumTunnel = EAP_INNER_MSCHAPV2;
    p.bPAC = 1;
    for (char const* name : { "VxWLAPI.so", "Zorvel.ini", "link.pac", "corp.pac" }) {
        PAC_ENTRY e {};
        std::snprintf(e.Name, sizeof e.Name, "%s", name);
        std::snprintf(e.Path, sizeof e.Path, "%s", (folder / name).c_str());
        entry.pacs.push_back(e);
    }
    auto const bytes = wlan::sim::format_profile_file({ entry });
    std::string const file = work + "/corp.prof";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    {
        wlan::sim::Store store(work + "/store");
        wlan::sim::ProfileStore profiles(store);
        ASSERT_EQ(profiles.import_profile(file), wlan::sim::ProfileStore::kImported);
    }

    // The PAC files have a tab of their own on older systems only.
    environment.emplace_back("VXSIM_SCENARIO", program_dir + "/scenarios/older-system.ini");
    // In the profile's editor, the 802.1X tab's EAP-FAST sub-tab.
    ASSERT_NO_FATAL_FAILURE(edit_profile("Corp"));
    ASSERT_TRUE(click_id(k8021XTab, "Button", "the editor's 802.1X tab"));
    ASSERT_TRUE(click_id(kEapFastTab, "Button", "the EAP-FAST tab"));
    // The import kept the entries that name PAC files, the link among them.
    std::vector<std::string> listed;
    EXPECT_TRUE(wait_for_tree_where(
        [&](auto const& lines) {
            listed = names_in(lines, kPacList, kPacName);
            return !listed.empty();
        },
        kWindowTimeoutMs));
    EXPECT_EQ(listed, (std::vector<std::string> { "link.pac", "corp.pac" }));

    // Each Remove as the user does it: the first row clicked, then the button.
    ASSERT_NO_FATAL_FAILURE(click_first_row(kPacList, kPacName, "link.pac"));
    ASSERT_TRUE(click_id(kRemove, "Button", "Remove"));
    ASSERT_TRUE(wait_for_tree_where([&](auto const& lines) { return names_in(lines, kPacList, kPacName) == std::vector<std::string> { "corp.pac" }; },
        kWindowTimeoutMs));
    EXPECT_TRUE(fs::is_regular_file(folder / "VxWLAPI.so"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.pac"));
    ASSERT_NO_FATAL_FAILURE(click_first_row(kPacList, kPacName, "corp.pac"));
    ASSERT_TRUE(click_id(kRemove, "Button", "Remove"));
    ASSERT_TRUE(wait_for_tree_where(
        [&](auto const& lines) { return !shown_line(lines, kPacList, "SysListView32").empty() && names_in(lines, kPacList, kPacName).empty(); },
        kWindowTimeoutMs));
    EXPECT_FALSE(fs::exists(folder / "corp.pac"));
    EXPECT_TRUE(fs::is_regular_file(folder / "VxWLAPI.so"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Zorvel.ini"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.pac"));
}

namespace {

// A shell script at `path` that writes its arguments, one a line, into `record` (through a
// temporary, so that the file shows whole).
void recording_script(std::string const& path, std::string const& record)
{
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << ".part' && mv '" << record << ".part' '" << record
                        << "'\n";
    fs::permissions(path, fs::perms::owner_all);
}

}

// F1 in the configuration window opens the help through the desktop's opener, the one on PATH:
// an "xdg-open" lying in the folder the program was started from (a download folder, say) is
// never run.
TEST_F(ZorvelSecrets, F1NeverRunsAnOpenerOfTheCurrentFolder)
{
    fs::create_directories(work + "/here");
    fs::create_directories(work + "/path");
    std::string const planted = work + "/ran-from-here";
    std::string const opened = work + "/opened";
    recording_script(work + "/here/xdg-open", planted);
    recording_script(work + "/path/xdg-open", opened);
    char const* path = std::getenv("PATH");
    environment.emplace_back("PATH", work + "/path" + (path ? std::string(":") + path : std::string()));
    in_child = [here = work + "/here"] {
        if (::chdir(here.c_str()) != 0)
            ::_exit(125);
    };
    start("Zorvel", {});
    ASSERT_GT(pid, 0);
    constexpr char kCaption[] = "Vexlor Wireless Utility";
    ASSERT_TRUE(desktop->wait_for_window(kCaption, kWindowTimeoutMs)) << program_stderr();
    unsigned long window = 0;
    for (unsigned long w : desktop->top_level_windows())
        if (desktop->title_of(w) == kCaption)
            window = w;
    ASSERT_NE(window, 0ul);

    ASSERT_TRUE(desktop->press_key(window, "F1"));
    EXPECT_TRUE(wait_for_file(work, [&] { return fs::exists(opened) || fs::exists(planted); }, kWindowTimeoutMs))
        << "F1 opened nothing\n" << program_stderr();
    EXPECT_FALSE(fs::exists(planted)) << "the current folder's opener ran";
    std::ifstream record(opened);
    std::string target;
    std::getline(record, target);
    // The help document the installation ships.
    EXPECT_EQ(target, program_dir + "/VXCONFIGENG.html");
}

// A profile file named by a path wider than the file dialog's name field, typed there whole:
// the field scrolls and keeps every character, and Return imports the file the path names.
TEST_F(ZorvelSecrets, ImportTakesAPathTypedWiderThanTheNameField)
{
    constexpr int kProfileList = 1040;
    constexpr int kImport = 1380;
    constexpr int kFileName = 1152;
    fs::create_directories(work + "/profiles");
    std::string path = work + "/profiles/office-";
    ASSERT_LT(path.size() + 5, 70u);
    path += std::string(70 - path.size() - 5, 'x') + ".prof";
    ASSERT_EQ(path.size(), 70u);
    wlan::sim::ProfileFileEntry entry;
    wlan::profile::write_text(entry.record.strProfileName, "Office");
    wlan::profile::write_ssid(entry.record, "OfficeNet");
    entry.record.nProfileID = 1;
    entry.record.enumNetworkType = 1;
    entry.record.enumEncryStatus = ENC_NONE;
    auto const bytes = wlan::sim::format_profile_file({ entry });
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));

    ASSERT_NO_FATAL_FAILURE(open_profile_page());
    ASSERT_TRUE(click_where([&](auto const& f) { return id_of(f) == kImport && f[3] == "Button"; }, "Import"));
    ASSERT_TRUE(click_id(kFileName, "Edit", "the file dialog's name field"));
    ASSERT_TRUE(desktop->type_text(path));
    std::vector<std::string> seen;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            auto const f = shown_line(lines, kFileName, "Edit");
            return !f.empty() && f[7] == path;
        },
        kWindowTimeoutMs))
        << all_of(seen);
    ASSERT_TRUE(desktop->key_chord("Return"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            auto const names = names_in(lines, kProfileList, kProfileName);
            return std::find(names.begin(), names.end(), "Office") != names.end();
        },
        kWindowTimeoutMs))
        << all_of(seen) << program_stderr();
}

