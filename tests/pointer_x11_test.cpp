// The pointer as a user gives it to the access point utility on a private X server: real
// presses through XTest, the program in another process reporting where each press went (its
// trace, ZORVEL_TRACE_PRESSES). A press inside a group box reaches the control under it; a
// double click on an access-list entry (which disables the list it captured the pointer in)
// and the in-place edit's Cancel leave no capture behind, so the next click on a tab switches
// the page; a right click at the tray's corner picks no
// command. Every wait is bounded; nothing sleeps.
#include "ProgramOnX11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

constexpr int kTabControl = 0x3020;
constexpr int kRegionCombo = 1155; // inside the "Country Region Code" group box
constexpr int kAccessList = 1139;
constexpr int kInPlaceEdit = 1166;
constexpr int kCancelButton = 1165;
constexpr int kStationList = 1001;

std::string language_text(std::string const& key)
{
    std::ifstream in(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

class HotvanePointer : public ProgramOnX11 {
protected:
    // Starts the program in the tray and opens its sheet with a double click on the icon.
    void open_sheet()
    {
        caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
        ASSERT_FALSE(caption.empty());
        ASSERT_TRUE(desktop->start_tray());
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        environment.emplace_back("ZORVEL_TRACE_PRESSES", "1");
        start("Hotvane", { "-s" });
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    }

    static std::pair<int, int> middle_of(int const r[4]) { return { (r[0] + r[2]) / 2, (r[1] + r[3]) / 2 }; }

    // A click in the middle of control `id`, once the tree shows it.
    void click_control(int id)
    {
        int r[4] {};
        ASSERT_TRUE(control_rect(id, r, kWindowTimeoutMs)) << "control " << id << " never shows\n" << trace();
        auto [x, y] = middle_of(r);
        ASSERT_TRUE(desktop->click_at(x, y));
    }

    // The trace names where the press at (x, y) went.
    bool press_went_to(int x, int y, std::string const& what, std::size_t from)
    {
        return wait_for_trace("press at " + std::to_string(x) + "," + std::to_string(y) + ": " + what, kWindowTimeoutMs, from);
    }

    // The tabs' texts as the tree shows them, and the selected one's.
    std::vector<std::string> tab_texts(std::string* selected = nullptr)
    {
        std::vector<std::string> texts;
        std::string handle;
        for (auto const& line : tree_lines(kWindowTimeoutMs)) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = std::atoi(f[4].c_str()) == kTabControl ? f[2] : std::string();
            else if (f.size() > 4 && f[0] == "item" && f[1] == handle) {
                texts.push_back(f[4]);
                if (selected && f[3] == "1")
                    *selected = f[4];
            }
        }
        return texts;
    }

    std::string selected_tab()
    {
        std::string selected;
        tab_texts(&selected);
        return selected;
    }

    // The left edges of the tabs, once the screen shows all `count` of them: each tab's left
    // side is a line of the highlight colour (white) across the row of the tabs' labels.
    std::vector<int> tab_left_edges(std::size_t count)
    {
        int tab[4] {};
        if (!control_rect(kTabControl, tab, kWindowTimeoutMs))
            return {};
        std::vector<int> edges;
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowTimeoutMs);
        while (edges.size() != count && std::chrono::steady_clock::now() < deadline) {
            edges.clear();
            auto const row = desktop->screen_row(tab[0], tab[1] + 8, tab[2] - tab[0]);
            bool was_white = false;
            for (std::size_t i = 0; i < row.size(); ++i) {
                bool const white = row[i] == 0xFFFFFF;
                if (white && !was_white)
                    edges.push_back(tab[0] + static_cast<int>(i));
                was_white = white;
            }
        }
        return edges;
    }

    // The sheet's X window: the viewable top-level window titled with its caption.
    unsigned long sheet_window()
    {
        for (unsigned long w : desktop->top_level_windows())
            if (desktop->title_of(w) == caption)
                return w;
        return 0;
    }

    // A real click on tab `index` of the sheet; true once the tree shows it selected.
    bool click_tab(std::size_t index)
    {
        auto const texts = tab_texts();
        auto const edges = tab_left_edges(texts.size());
        int tab[4] {};
        if (index >= edges.size() || !control_rect(kTabControl, tab, kWindowTimeoutMs))
            return false;
        if (!desktop->click_at(edges[index] + 8, tab[1] + 10))
            return false;
        return wait_for_tree_where([&](auto const&) { return selected_tab() == texts[index]; }, kWindowTimeoutMs);
    }

    std::string caption;
};

}

TEST_F(HotvanePointer, APressInsideAGroupBoxReachesTheDropDownUnderIt)
{
    open_sheet();
    int combo[4] {};
    ASSERT_TRUE(control_rect(kRegionCombo, combo, kWindowTimeoutMs)) << trace();
    auto [x, y] = middle_of(combo);
    // The pointer leaves before the release, as the click sweep presses.
    std::size_t const from = trace().size();
    ASSERT_TRUE(desktop->press_button(x, y, 1));
    ASSERT_TRUE(desktop->move_pointer(combo[0] - 200, combo[1] - 60, 2));
    ASSERT_TRUE(desktop->release_button(1));
    EXPECT_TRUE(press_went_to(x, y, "ComboBox id " + std::to_string(kRegionCombo), from)) << trace();
    ASSERT_TRUE(desktop->key_chord("Escape"));
}

TEST_F(HotvanePointer, AfterADoubleClickOnAnAccessListEntryTheNextClicksLand)
{
    // Stored: the "allow" policy and one address, as the library keeps them.
    {
        std::ofstream(work + "/store/ap_acl_policy") << "1";
        std::ofstream list(work + "/store/ap_acl_list", std::ios::binary);
        list.write("001122334455\0\0", 14);
    }
    open_sheet();
    ASSERT_TRUE(click_tab(1)) << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kAccessList, list, kWindowTimeoutMs)) << trace();
    ASSERT_EQ(list_rows(kAccessList, kWindowTimeoutMs), std::vector<std::string> { "00-11-22-33-44-55" });

    // A real double click on the entry opens the in-place edit, focused, with its digits.
    ASSERT_TRUE(desktop->click_at(list[0] + 30, list[1] + 8, 1, 2));
    int edit[4] {};
    bool const editing = control_rect(kInPlaceEdit, edit, kWindowTimeoutMs);
    ASSERT_TRUE(editing) << trace();
    // Cancel ends the edit in place: the list is enabled again and keeps its entry.
    click_control(kCancelButton);
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                return line.find("\tListBox\t" + std::to_string(kAccessList) + "\t") != std::string::npos
                    && line.find("\tVE") != std::string::npos;
            });
        },
        kWindowTimeoutMs))
        << "the list stays disabled\n"
        << trace();
    EXPECT_EQ(list_rows(kAccessList, kWindowTimeoutMs), std::vector<std::string> { "00-11-22-33-44-55" });

    // The "Station List" tab is the third; a click on it switches the page.
    std::string const station_tab = language_text("IDS_TAB_MACTABLE");
    auto const edges = tab_left_edges(tab_texts().size());
    ASSERT_GE(edges.size(), 3u);
    int tab[4] {};
    ASSERT_TRUE(control_rect(kTabControl, tab, kWindowTimeoutMs));
    int const x = edges[2] + 8;
    int const y = tab[1] + 10;
    std::size_t const from = trace().size();
    ASSERT_TRUE(desktop->click_at(x, y));
    EXPECT_TRUE(press_went_to(x, y, "SysTabControl32", from)) << trace();
    int stations[4] {};
    EXPECT_TRUE(control_rect(kStationList, stations, kWindowTimeoutMs)) << trace();
    EXPECT_EQ(selected_tab(), station_tab);
}

TEST_F(HotvanePointer, RightClickOnTheTrayIconAtTheScreenCornerPicksNoCommand)
{
    open_sheet();
    // Press and release without moving, on the icon at the bottom-right corner.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    auto const shown = desktop->wait_for_new_windows(before, kWindowTimeoutMs);
    unsigned long menu = 0;
    for (unsigned long w : shown)
        if (desktop->title_of(w) != caption)
            menu = w;
    ASSERT_NE(menu, 0ul) << "no menu opened: the release ended it or the program\n" << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    ASSERT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs)) << "Escape left the menu open";
    // Still running, its sheet still there.
    auto const lines = tree_lines(kWindowTimeoutMs);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](std::string const& line) { return line.find("\t" + caption) != std::string::npos; }))
        << trace();
    EXPECT_EQ(wait_exit(0), -1) << "the program ended";
}

namespace {

struct TreeWindow {
    int depth {};
    std::string handle;
    std::string cls;
    int id {};
    int rect[4] {};
    bool visible {};
    bool enabled {};
    std::string text;
    std::string parent; // handle
};

std::vector<TreeWindow> parse_tree(std::vector<std::string> const& lines)
{
    std::vector<TreeWindow> windows;
    std::vector<std::string> ancestors;
    for (auto const& line : lines) {
        auto const f = platform::display::testing::split_fields(line);
        if (f.size() < 7 || f[0] != "window")
            continue;
        TreeWindow w;
        w.depth = std::atoi(f[1].c_str());
        w.handle = f[2];
        w.cls = f[3];
        w.id = std::atoi(f[4].c_str());
        if (std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &w.rect[0], &w.rect[1], &w.rect[2], &w.rect[3]) != 4)
            continue;
        w.visible = f[6][0] == 'V';
        w.enabled = f[6].size() > 1 && f[6][1] == 'E';
        w.text = f.size() > 7 ? f[7] : "";
        ancestors.resize(static_cast<std::size_t>(w.depth));
        w.parent = w.depth > 0 ? ancestors.back() : std::string();
        ancestors.push_back(w.handle);
        windows.push_back(w);
    }
    return windows;
}

bool inside(int const r[4], int x, int y)
{
    return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

bool contains(int const outer[4], int const inner[4])
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// A Button that frames siblings is a group box: transparent to the pointer.
bool frames_siblings(TreeWindow const& w, std::vector<TreeWindow> const& siblings)
{
    if (w.cls != "Button")
        return false;
    return std::any_of(siblings.begin(), siblings.end(), [&](TreeWindow const& s) { return s.handle != w.handle && contains(w.rect, s.rect); });
}

}

// Every visible, enabled control of every page of the sheet takes a real press at a point that
// no sibling above it covers; the program reports the press at that control (or a child of it,
// a list's header); the pointer leaves before the release, so nothing acts. Statics and group
// boxes take no press of their own; the tab control switches the page, which the walk through
// the pages does with a click on each tab.
TEST_F(HotvanePointer, SweepEveryControlOfEveryPageTakesARealPress)
{
    open_sheet();
    std::size_t const pages = tab_texts().size();
    std::vector<std::string> seen_pages;
    int pressed = 0;
    for (std::size_t page = 0; page < pages; ++page) {
        if (page > 0) {
            ASSERT_TRUE(click_tab(page)) << "tab " << page;
        }
        std::string const tab = selected_tab();
        seen_pages.push_back(tab);
        SCOPED_TRACE("page " + tab);
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const sheet = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.depth == 0 && w.text == caption; });
        ASSERT_NE(sheet, windows.end());
        auto const page_window = std::find_if(windows.begin(), windows.end(),
            [&](TreeWindow const& w) { return w.parent == sheet->handle && w.cls == "#32770" && w.visible; });
        ASSERT_NE(page_window, windows.end());
        std::vector<TreeWindow> controls;
        for (auto const& w : windows)
            if (w.parent == page_window->handle)
                controls.push_back(w);
        // A point of the page that no control covers: a press there closes a dropped list.
        int empty_x = -1;
        int empty_y = -1;
        for (int y = page_window->rect[3] - 4; empty_x < 0 && y > page_window->rect[1]; y -= 6)
            for (int x = page_window->rect[0] + 4; empty_x < 0 && x < page_window->rect[2]; x += 6)
                if (std::none_of(controls.begin(), controls.end(), [&](TreeWindow const& c) { return c.visible && inside(c.rect, x, y); }))
                    empty_x = x, empty_y = y;
        ASSERT_GE(empty_x, 0);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            TreeWindow const& c = controls[i];
            if (!c.visible || !c.enabled || c.cls == "Static" || frames_siblings(c, controls))
                continue;
            SCOPED_TRACE(c.cls + " " + std::to_string(c.id));
            // The first point of a grid over the control that no sibling above covers.
            int px = -1;
            int py = -1;
            for (int gy = 1; px < 0 && gy < 8; ++gy) {
                for (int gx = 1; px < 0 && gx < 8; ++gx) {
                    int const x = c.rect[0] + (c.rect[2] - c.rect[0]) * (gx % 2 ? 4 + gx / 2 : 4 - gx / 2) / 8;
                    int const y = c.rect[1] + (c.rect[3] - c.rect[1]) * (gy % 2 ? 4 + gy / 2 : 4 - gy / 2) / 8;
                    bool covered = false;
                    for (std::size_t above = 0; above < i; ++above)
                        covered = covered
                            || (controls[above].visible && !frames_siblings(controls[above], controls) && inside(controls[above].rect, x, y));
                    if (!covered)
                        px = x, py = y;
                }
            }
            ASSERT_GE(px, 0) << "siblings above cover the whole control";
            std::string expected = c.cls + " id " + std::to_string(c.id);
            std::size_t const from = trace().size();
            auto const screen_before = desktop->top_level_windows();
            ASSERT_TRUE(desktop->press_button(px, py, 1));
            ASSERT_TRUE(desktop->move_pointer(empty_x, empty_y, 2));
            ASSERT_TRUE(desktop->release_button(1));
            std::string const line = "press at " + std::to_string(px) + "," + std::to_string(py) + ": ";
            ASSERT_TRUE(wait_for_trace(line, kWindowTimeoutMs, from)) << trace().substr(from);
            std::string const got = trace().substr(trace().find(line, from) + line.size());
            std::string const where = got.substr(0, got.find('\n'));
            bool const at_child = std::any_of(windows.begin(), windows.end(), [&](TreeWindow const& w) {
                return w.parent == c.handle && where == w.cls + " id " + std::to_string(w.id);
            });
            EXPECT_TRUE(where == expected || at_child) << "the press went to " << where;
            ++pressed;
            if (c.cls == "ComboBox") {
                // A press on the page's empty area closes the dropped list; the next press
                // waits until the list has left the screen, with the pointer grab it held.
                auto const dropped = desktop->wait_for_new_windows(screen_before, kWindowTimeoutMs);
                ASSERT_TRUE(desktop->click_at(empty_x, empty_y));
                for (unsigned long w : dropped)
                    ASSERT_TRUE(desktop->wait_until_gone(w, kWindowTimeoutMs)) << "the dropped list stays";
            }
        }
    }
    EXPECT_GE(seen_pages.size(), 5u);
    // Each page's buttons, boxes, edits and lists: most of the sheet's controls.
    EXPECT_GE(pressed, 25);
    RecordProperty("pages", static_cast<int>(seen_pages.size()));
    RecordProperty("presses", pressed);
}
