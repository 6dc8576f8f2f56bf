// The station utility end to end on a private X server: the real program from the build's
// bin/, on the default simulated world, with the X11 presenter. Its icon docks in a test tray
// manager, a double click with real input opens the configuration window, and the Exit
// command of the tray menu ends it. The program is another process: every wait for it is
// bounded, and nothing here sleeps to let it catch up.
#include "ProgramOnX11.h"
#include "ZorvelWindowOnX11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;
constexpr char kHiddenDialogTitle[] = "Vexlor Utility";

// The caption of a dialog template of the station's resources ("" when not found), so that
// the test follows the resource file.
std::string template_caption(std::string const& file, int id)
{
    std::ifstream in(file);
    std::string const header = "dialog " + std::to_string(id) + " ";
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(header, 0) == 0)
            inside = true;
        else if (inside && line.rfind("end", 0) == 0)
            return {};
        std::size_t const caption = line.find("caption \"");
        if (inside && caption != std::string::npos) {
            std::size_t const start = caption + 9;
            return line.substr(start, line.find('"', start) - start);
        }
    }
    return {};
}

class ZorvelOnX11 : public ProgramOnX11 { };
class ZorvelWindowHints : public ZorvelWindowOnX11 { };

}

TEST_F(ZorvelOnX11, IconDocksDoubleClickOpensTheWindowAndExitEndsTheProgram)
{
    std::string const caption = template_caption(STATION_RESOURCES_DIR "/ConfigWindow.res", 102);
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(desktop->start_tray());
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);

    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    EXPECT_FALSE(desktop->window_shown(caption)) << "a start in the tray only opens no window";

    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();

    // The tray menu opens where the right button was pressed; "Up" goes to its last item,
    // Exit, from no selection or the first item, whatever the menu holds before it.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, kHiddenDialogTitle);
    ASSERT_NE(menu, 0ul) << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Up"));
    ASSERT_TRUE(desktop->press_key(menu, "Return"));

    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    EXPECT_TRUE(desktop->wait_for_docked_icons(0, kWindowTimeoutMs));
    EXPECT_FALSE(desktop->window_shown(caption));
}

// A pointer that moves onto the expand button and rests there shows the button's tip after the
// hover delay (the button takes the first move over it as the pointer entering, the next ones
// as hovering): the tip is a window of its own on the screen, its title the text it shows.
TEST_F(ZorvelOnX11, ExpandButtonShowsItsTipWhenThePointerRestsOnIt)
{
    constexpr int kExpandButton = 1012;
    std::string const caption = template_caption(STATION_RESOURCES_DIR "/ConfigWindow.res", 102);
    ASSERT_FALSE(caption.empty());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Zorvel", {});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    EXPECT_FALSE(desktop->window_shown("More >>"));

    int button[4] {};
    ASSERT_TRUE(control_rect(kExpandButton, button, kWindowTimeoutMs)) << trace();
    int const middle_y = (button[1] + button[3]) / 2;
    ASSERT_TRUE(desktop->move_pointer(button[0] + 2, middle_y, 1));
    ASSERT_TRUE(desktop->move_pointer((button[0] + button[2]) / 2, middle_y, 4));
    EXPECT_TRUE(desktop->wait_for_window("More >>", kWindowTimeoutMs)) << trace();

    // Leaving the button takes the tip away.
    ASSERT_TRUE(desktop->move_pointer(button[0] - 40, button[1] - 40, 4));
    EXPECT_TRUE(desktop->wait_until_no_window("More >>", kWindowTimeoutMs));
}

// The site survey's list shows its border (one line of the window-frame colour, black) from the
// window's first showing on the screen, with no exposure from outside to paint it again.
TEST_F(ZorvelOnX11, SurveyListShowsItsBorderOnTheFirstShowing)
{
    constexpr int kSurveyList = 1023;
    constexpr long kWindowFrame = 0x000000;
    std::string const caption = template_caption(STATION_RESOURCES_DIR "/ConfigWindow.res", 102);
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Zorvel", {});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kSurveyList, list, kWindowTimeoutMs)) << trace();
    int const middle_x = (list[0] + list[2]) / 2;
    int const middle_y = (list[1] + list[3]) / 2;
    struct Probe {
        char const* edge;
        int x, y;
    } const probes[] = { { "left", list[0], middle_y }, { "top", middle_x, list[1] }, { "right", list[2] - 1, middle_y },
        { "bottom", middle_x, list[3] - 1 } };
    // The screen shows what the program drew a moment after it drew it.
    for (Probe const& p : probes)
        EXPECT_TRUE(desktop->wait_for_pixel(p.x, p.y, kWindowFrame, kWindowTimeoutMs))
            << p.edge << " edge shows " << std::hex << desktop->screen_pixel(p.x, p.y);
}

// Access keys by real keys: in the expanded window on the site survey page, Alt+P shows the
// profile page (its button's key), and there Alt+D presses Add, which opens the profile editor
// in the lower area.
TEST_F(ZorvelOnX11, AltAndALetterPressTheControlThatCarriesIt)
{
    constexpr int kExpandButton = 1012;
    constexpr int kProfileTitle = 1039;
    constexpr int kProfileName = 1245; // the editor's name field
    std::string const caption = template_caption(STATION_RESOURCES_DIR "/ConfigWindow.res", 102);
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Zorvel", {});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    // The expand button opens the lower area, where the editor shows, and gives the window
    // the keyboard.
    int expand[4] {};
    ASSERT_TRUE(control_rect(kExpandButton, expand, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_at((expand[0] + expand[2]) / 2, (expand[1] + expand[3]) / 2));

    auto shows = [](std::vector<std::string> const& lines, int id, char const* cls) {
        return std::any_of(lines.begin(), lines.end(), [&](std::string const& line) {
            auto const f = platform::display::testing::split_fields(line);
            return f.size() > 6 && f[0] == "window" && std::atoi(f[4].c_str()) == id && f[3] == cls && f[6][0] == 'V';
        });
    };
    std::vector<std::string> seen;
    // What failed to show: the focused window and the windows of those ids.
    auto around = [&seen](std::vector<int> const& ids) {
        std::string out;
        for (auto const& line : seen) {
            auto const f = platform::display::testing::split_fields(line);
            bool const wanted = f.size() > 6 && f[0] == "window"
                && (f[6] == "VEF" || std::find(ids.begin(), ids.end(), std::atoi(f[4].c_str())) != ids.end());
            if (wanted)
                out += line + "\n";
        }
        return out;
    };
    ASSERT_TRUE(desktop->key_chord("Alt+p"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            return shows(lines, kProfileTitle, "Static");
        },
        kWindowTimeoutMs))
        << around({ kProfileTitle });
    ASSERT_TRUE(desktop->key_chord("Alt+d"));
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            seen = lines;
            return shows(lines, kProfileName, "Edit");
        },
        kWindowTimeoutMs))
        << around({ kProfileName, 112 });
}

// The configuration window keeps its size: its size hints allow only the size it has, collapsed
// and again once its expand button has made it taller, and it offers the manager neither
// resizing nor maximising. Every window of the program (the icon, the configuration window, the
// tray menu) names the program's process and machine.
TEST_F(ZorvelWindowHints, TheWindowsHintsFollowItsExpandAndEveryWindowNamesTheProgram)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    unsigned long const window = desktop->window_titled(kZorvelConfigurationCaption);
    ASSERT_NE(window, 0ul);
    EXPECT_TRUE(desktop->wait_until([&] { return size_hints_hold_its_size(window); }, kWindowTimeoutMs)) << "collapsed";
    long const offered = offered_functions(window);
    ASSERT_GE(offered, 0) << "no Motif hints";
    EXPECT_EQ(offered & (kResizing | kMaximising), 0) << "functions " << offered;
    int collapsed[4] {};
    ASSERT_TRUE(desktop->window_rect(window, collapsed));

    expand_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(desktop->wait_until(
        [&] {
            int r[4] {};
            return desktop->window_rect(window, r) && r[3] - r[1] > collapsed[3] - collapsed[1] && size_hints_hold_its_size(window);
        },
        kWindowTimeoutMs))
        << "expanded";

    std::set<unsigned long> named;
    expect_windows_name_the_program(named);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(named.size(), 2u) << "the icon and the window";
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, kHiddenDialogTitle);
    ASSERT_NE(menu, 0ul) << trace();
    std::size_t const seen = named.size();
    expect_windows_name_the_program(named);
    EXPECT_GT(named.size(), seen) << "the menu was not among the program's windows";
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    EXPECT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs));
}
