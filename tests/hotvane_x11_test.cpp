// The access point utility end to end on a private X server: the real program from the build's
// bin/, on the default simulated world, with the X11 presenter. Its icon docks in a test tray
// manager, a double click with real input opens the property sheet (captioned from the
// language file), and the Exit command of the tray menu ends it. The program is another
// process: every wait for it is bounded, and nothing here sleeps to let it catch up.
#include "ProgramOnX11.h"

#include <gtest/gtest.h>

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

class HotvaneOnX11 : public ProgramOnX11 { };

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
    EXPECT_NE(tree.str().find("\t" + stars + "\t0\n"), std::string::npos) << tree.str();
    EXPECT_EQ(tree.str().find(canary), std::string::npos) << tree.str();
}
