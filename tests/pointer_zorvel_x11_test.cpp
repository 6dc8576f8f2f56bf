// The pointer as a user gives it to the station utility on a private X server. A right click
// on its tray icon at the screen's bottom-right corner, the button let go where it went down,
// picks no command: the menu opens beside the pointer, not under it, and stays open until
// Escape; the program keeps running. The click sweep presses every control of every page the
// default world offers, of the lower child and of the window itself. It runs in another
// process; every wait is bounded.
#include "DialogCatalogue.h"
#include "ZorvelWindowOnX11.h"

#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;
constexpr char const* kHiddenDialogTitle = kZorvelHiddenDialogTitle;
constexpr char const* kConfigurationCaption = kZorvelConfigurationCaption;
// The reserved page buttons that sit beneath the row.
constexpr int kReservedPageButton = 449;
// The lower child's network type, which shows "Infrastructure" while the link is up.
constexpr int kNetworkType = 1056;
// The site-survey page's list of access points, and a count of the default world's that the
// list cannot show at once.
constexpr int kSurveyList = 1023;
constexpr std::size_t kSurveyRows = 15;
// The width of a list's vertical scroll bar.
constexpr int kScrollBarWidth = 16;

class ZorvelPointer : public ZorvelWindowOnX11 { };

}

TEST_F(ZorvelPointer, RightClickOnTheTrayIconAtTheScreenCornerPicksNoCommand)
{
    ASSERT_TRUE(desktop->start_tray());
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();

    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, kHiddenDialogTitle);
    ASSERT_NE(menu, 0ul) << "no menu opened: the release ended it or the program\n" << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    ASSERT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs)) << "Escape left the menu open";

    // Still running: a double click on the icon opens its configuration window.
    auto const shown = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    EXPECT_NE(new_window_besides(shown, kHiddenDialogTitle), 0ul) << "the program ended\n" << trace();
}

// The wheel scrolls the list under the pointer, not the focused control: notches over the
// site-survey list, which does not have the focus, move its scroll bar's thumb down and back,
// and the focus stays where it was.
TEST_F(ZorvelPointer, TheWheelScrollsTheUnfocusedSurveyListUnderIt)
{
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    // The scan lists the default world's access points, more than the list shows at once.
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) { return rows_in(lines, kSurveyList).size() >= kSurveyRows; }, kWindowTimeoutMs))
        << "the survey listed fewer access points than the default world has\n" << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kSurveyList, list, kWindowTimeoutMs));
    auto const lines = tree_lines(kWindowTimeoutMs);
    std::string const focus = focused_in(lines);
    ASSERT_FALSE(focus.empty());
    for (auto const& line : lines) {
        if (line.find("\t" + std::to_string(kSurveyList) + "\t") != std::string::npos) {
            ASSERT_EQ(line.find("\tVEF\t"), std::string::npos) << "the list has the focus";
        }
    }

    // The vertical scroll bar, inside the list's border: its thumb shows where the list is.
    int const bar[4] = { list[2] - 2 - kScrollBarWidth, list[1] + 2, list[2] - 2, list[3] - 2 };
    // As the list was painted last: the same in two looks with a round trip to the program between.
    std::vector<std::vector<long>> before;
    ASSERT_TRUE(desktop->wait_until(
        [&] {
            before = pixels_in(*desktop, bar, 0);
            return !tree_lines(kWindowTimeoutMs).empty() && pixels_in(*desktop, bar, 0) == before;
        },
        kWindowTimeoutMs));

    // Three notches towards the user over the middle of the list: its thumb moves down.
    ASSERT_TRUE(desktop->turn_wheel((list[0] + list[2]) / 2, (list[1] + list[3]) / 2, -3));
    EXPECT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, bar, 0) != before; }, kWindowTimeoutMs))
        << "the list did not scroll";
    EXPECT_EQ(focused_in(tree_lines(kWindowTimeoutMs)), focus) << "the wheel moved the focus";
    // And three away from the user bring it back to the top.
    ASSERT_TRUE(desktop->turn_wheel((list[0] + list[2]) / 2, (list[1] + list[3]) / 2, 3));
    EXPECT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, bar, 0) == before; }, kWindowTimeoutMs))
        << "the list did not scroll back";
    EXPECT_EQ(focused_in(tree_lines(kWindowTimeoutMs)), focus) << "the wheel moved the focus";
}

namespace {

class ZorvelSweep : public ZorvelPointer, public ::testing::WithParamInterface<std::string> {
protected:
    // Starts the program in the tray, opens its configuration window with a double click on
    // the icon and expands it with its expand button, which shows the lower child.
    void open_expanded()
    {
        environment.emplace_back("ZORVEL_TRACE_PRESSES", "1");
        start_in_tray();
        ASSERT_FALSE(HasFatalFailure());
        open_configuration_window();
        ASSERT_FALSE(HasFatalFailure());
        expand_configuration_window();
    }

    // The open network "Corner Cafe" of the default world, stored as the active profile: the
    // program joins it soon after it starts.
    void store_active_open_profile()
    {
        wlan::sim::Store store(work + "/store");
        ASSERT_EQ(wlan::sim::add_profile(store, "Cafe", { "ssid=Corner Cafe" }), "");
        ASSERT_EQ(wlan::sim::activate_profile(store, "Cafe"), "");
    }

    // WMM's page button follows the link: it is enabled as the window is made, and each tick
    // of the hidden dialog then enables it only while a link is up. Without a link a press may
    // meet the button before the first tick or after it, and the page shows or not: the sweep
    // of that page runs on a link, once the lower child shows it up and the button is enabled.
    bool wait_for_link_and(std::string const& button)
    {
        return wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                auto const windows = parse_tree(lines);
                bool const linked = std::any_of(windows.begin(), windows.end(),
                    [](TreeWindow const& w) { return w.id == kNetworkType && w.visible && w.text == "Infrastructure"; });
                bool const enabled = std::any_of(windows.begin(), windows.end(),
                    [&](TreeWindow const& w) { return w.cls == "Button" && drawn_text(w.text) == button && w.enabled; });
                return linked && enabled;
            },
            kWindowTimeoutMs);
    }

    Exemption exemption()
    {
        notifying = notifying_statics(STATION_RESOURCES_DIR);
        return [this](TreeWindow const& c, std::vector<TreeWindow> const& siblings) -> std::string {
            if (c.id == kReservedPageButton)
                return "a reserved page button beneath the row";
            return common_exemption(c, siblings, notifying);
        };
    }

    void report(int pressed, std::chrono::steady_clock::time_point started)
    {
        for (auto const& reason : exempted)
            if (reason.find("Static") != 0)
                std::printf("not pressed: %s\n", reason.c_str());
        auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s: %d presses in %lld s\n", GetParam().c_str(), pressed, static_cast<long long>(seconds));
        RecordProperty("presses", pressed);
        RecordProperty("seconds", static_cast<int>(seconds));
    }

    std::set<int> notifying;
};

// The page buttons of the catalogue, by their texts.
std::vector<std::string> page_buttons()
{
    std::vector<std::string> texts;
    for (auto const& d : dialog_catalogue::dialogs())
        if (d.program == dialog_catalogue::Program::Station && d.opening == dialog_catalogue::Opening::PageButton)
            texts.emplace_back(d.opener);
    return texts;
}

// Whether the default world offers the page: it needs nothing, or what the default world has.
bool offered_by_default(std::string const& text)
{
    for (auto const& d : dialog_catalogue::dialogs())
        if (d.program == dialog_catalogue::Program::Station && d.opening == dialog_catalogue::Opening::PageButton && text == d.opener)
            return *d.needs == '\0' || std::string(d.needs).find("(the default world's)") != std::string::npos;
    return false;
}

std::string test_name(::testing::TestParamInfo<std::string> const& info)
{
    std::string name;
    for (char c : info.param)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}

// Every control of the page that page button shows, and of every dialog inside it (a tab, a
// sub-tab), takes a real press; see ClickSweep.h. A page the default world does not offer
// (its button hidden or disabled) is skipped, saying so.
TEST_P(ZorvelSweep, EveryControlOfThePageTakesARealPress)
{
    auto const started = std::chrono::steady_clock::now();
    bool const needs_link = GetParam() == "WMM";
    if (needs_link)
        store_active_open_profile();
    ASSERT_FALSE(HasFatalFailure());
    open_expanded();
    if (needs_link) {
        ASSERT_TRUE(wait_for_link_and(GetParam())) << "no link, or the WMM button stayed disabled\n" << trace();
    }
    std::string const page = show_page(GetParam());
    ASSERT_FALSE(HasFailure());
    if (page.empty()) {
        ASSERT_FALSE(offered_by_default(GetParam())) << "the page \"" << GetParam() << "\" is not offered";
        GTEST_SKIP() << "the default world does not offer the page \"" << GetParam() << "\"";
    }
    int const pressed = sweep_dialog(page, exemption());
    EXPECT_GT(pressed, 0);
    report(pressed, started);
}

INSTANTIATE_TEST_SUITE_P(Pages, ZorvelSweep, ::testing::ValuesIn(page_buttons()), test_name);

// The lower child of the expanded window, the page row (page buttons, arrows) and the window's
// own controls take real presses; the reserved page buttons beneath the row take none (they
// stay hidden beneath it).
class ZorvelWindowSweep : public ZorvelSweep { };

TEST_P(ZorvelWindowSweep, TheLowerChildTheRowAndTheWindowTakeRealPresses)
{
    auto const started = std::chrono::steady_clock::now();
    open_expanded();
    auto const lines = tree_lines(kWindowTimeoutMs);
    auto const windows = parse_tree(lines);
    auto const parts = config_parts(windows);
    ASSERT_FALSE(parts.lower.empty());
    // The page buttons draw their own captions, and the dump judges each where it is drawn
    // (a room of 0 would leave the sweep's check of cut texts blind to them).
    int judged = 0;
    for (auto const& w : windows) {
        if (w.parent != parts.host || w.cls != "Button" || !w.visible || w.text.empty())
            continue;
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() >= 10 && f[0] == "window" && f[2] == w.handle) {
                EXPECT_GT(std::atoi(f[9].c_str()), 0) << "page button \"" << w.text << "\" has no room in the dump";
                ++judged;
            }
        }
    }
    EXPECT_GE(judged, 5) << "the page row's buttons";
    // The row and the window are let go over the shown page's empty area.
    auto const page = std::find_if(windows.begin(), windows.end(),
        [&](TreeWindow const& w) { return w.parent == parts.host && w.cls == "#32770" && w.visible; });
    ASSERT_NE(page, windows.end());
    int x = -1;
    int y = -1;
    ASSERT_TRUE(empty_point(windows, *page, x, y));
    auto const exempt = exemption();
    int pressed = sweep_dialog(parts.lower, exempt);
    pressed += sweep_children(parts.host, x, y, exempt);
    pressed += sweep_children(parts.window, x, y, exempt);
    // The row's buttons and arrow, the expand button and the lower child's link.
    EXPECT_GE(pressed, 8);
    report(pressed, started);
}

INSTANTIATE_TEST_SUITE_P(Window, ZorvelWindowSweep, ::testing::Values(std::string("LowerChildRowAndWindow")), test_name);

// The lower children a user opens from a page take real presses too, each with the tab it
// shows first: the profile editor, opened by the profile page's Add, and an access point's
// detail, opened by a double click on the first row of the site survey.
class ZorvelLowerChildSweep : public ZorvelSweep { };

TEST_P(ZorvelLowerChildSweep, TheLowerChildAndItsShownTabTakeRealPresses)
{
    constexpr int kProfileAdd = 112;
    auto const started = std::chrono::steady_clock::now();
    open_expanded();
    ASSERT_FALSE(HasFatalFailure());
    std::string const first_lower = config_parts(parse_tree(tree_lines(kWindowTimeoutMs))).lower;
    ASSERT_FALSE(first_lower.empty());
    if (GetParam() == "ProfileEditor") {
        ASSERT_FALSE(show_page("Profile").empty());
        click_control(kProfileAdd);
    } else {
        ASSERT_FALSE(show_page("Site survey").empty());
        ASSERT_TRUE(wait_for_tree_where([](auto const& lines) { return !rows_in(lines, kSurveyList).empty(); }, kWindowTimeoutMs))
            << "the survey lists no network";
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const list = std::find_if(windows.begin(), windows.end(), [](TreeWindow const& w) { return w.id == kSurveyList && w.visible; });
        ASSERT_NE(list, windows.end());
        int first_row = list->rect[1] + 10;
        for (auto const& child : children_of(windows, list->handle))
            if (child.cls == "SysHeader32" && child.visible)
                first_row = child.rect[3] + 6;
        ASSERT_TRUE(desktop->click_at((list->rect[0] + list->rect[2]) / 2, first_row, 1, 2));
    }
    ASSERT_FALSE(HasFatalFailure());
    std::string lower;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            lower = config_parts(parse_tree(lines)).lower;
            return !lower.empty() && lower != first_lower;
        },
        kWindowTimeoutMs))
        << GetParam() << " did not open\n" << trace();
    int const pressed = sweep_dialog(lower, exemption());
    // Its buttons, fields and tab buttons.
    EXPECT_GE(pressed, 4);
    report(pressed, started);
}

INSTANTIATE_TEST_SUITE_P(LowerChildren, ZorvelLowerChildSweep, ::testing::Values(std::string("ProfileEditor"), std::string("AccessPointDetail")),
    test_name);
