// The station utility on the test's X server as a user meets it: started in the tray, its
// configuration window opened with a double click on the icon, its pages shown with a press on
// their page buttons (the row shifted with its right arrow until the button shows). The
// window tree comes from the program (VX_SNAPSHOT_DIR, SIGUSR1); every wait is bounded.
#pragma once

#include "ClickSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace x11_program_testing {

inline constexpr char kZorvelHiddenDialogTitle[] = "Vexlor Utility";
inline constexpr char kZorvelConfigurationCaption[] = "Vexlor Wireless Utility";
// The page row's right arrow, and the window's expand button.
inline constexpr int kZorvelRowRight = 111;
inline constexpr int kZorvelExpandButton = 1012;

// The configuration window's parts as the tree shows them: the window, the page host (the
// dialog whose children are the page buttons and the pages) and the lower child shown.
struct ConfigParts {
    std::string window;
    std::string host;
    std::string lower;
};

inline ConfigParts config_parts(std::vector<TreeWindow> const& windows)
{
    ConfigParts parts;
    for (auto const& w : windows)
        if (w.depth == 0 && w.visible && w.text == kZorvelConfigurationCaption)
            parts.window = w.handle;
    for (auto const& w : children_of(windows, parts.window)) {
        if (w.cls != "#32770" || !w.visible)
            continue;
        auto const inner = children_of(windows, w.handle);
        bool const has_row = std::any_of(inner.begin(), inner.end(), [](TreeWindow const& c) { return c.id == kZorvelRowRight; });
        (has_row ? parts.host : parts.lower) = w.handle;
    }
    return parts;
}

// Where the row's buttons are and which show.
inline std::string row_state(std::vector<TreeWindow> const& row)
{
    std::string state;
    for (auto const& b : row)
        if (b.cls == "Button")
            state += std::to_string(b.rect[0]) + (b.visible ? "V" : "v") + (b.enabled ? "E;" : "e;");
    return state;
}

// The cells of each row of the visible list `id` in a dump.
inline std::vector<std::vector<std::string>> cells_in(std::vector<std::string> const& lines, int id)
{
    std::vector<std::vector<std::string>> rows;
    std::string handle;
    for (auto const& line : lines) {
        auto const f = platform::display::testing::split_fields(line);
        if (f.size() > 6 && f[0] == "window")
            handle = std::atoi(f[4].c_str()) == id && f[6][0] == 'V' ? f[2] : std::string();
        else if (f.size() > 4 && f[0] == "item" && !handle.empty() && f[1] == handle)
            rows.emplace_back(f.begin() + 4, f.end());
    }
    return rows;
}

class ZorvelWindowOnX11 : public ClickSweep {
protected:
    // Starts the program in the tray (`arguments` after "-s"), its window tree on request.
    void start_in_tray(std::vector<std::string> arguments = {})
    {
        ASSERT_TRUE(desktop->start_tray());
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        arguments.insert(arguments.begin(), "-s");
        start("Zorvel", arguments);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    }

    // A double click on the tray icon opens the configuration window.
    void open_configuration_window()
    {
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        ASSERT_TRUE(desktop->wait_for_window(kZorvelConfigurationCaption, kWindowTimeoutMs)) << trace();
    }

    // The expand button shows the window's lower area (the lower child).
    void expand_configuration_window()
    {
        int expand[4] {};
        ASSERT_TRUE(control_rect(kZorvelExpandButton, expand, kWindowTimeoutMs));
        ASSERT_TRUE(desktop->click_at((expand[0] + expand[2]) / 2, (expand[1] + expand[3]) / 2));
        ASSERT_TRUE(wait_for_tree_where(
            [](std::vector<std::string> const& lines) { return !config_parts(parse_tree(lines)).lower.empty(); },
            kWindowTimeoutMs));
    }

    // Shows the page of the page button with text `text` (as drawn), the right arrow pressed until the
    // button shows or the row ends; the page's handle, or "" when this world does not offer it.
    std::string show_page(std::string const& text)
    {
        for (int shifts = 0; shifts <= 12; ++shifts) {
            auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
            auto const parts = config_parts(windows);
            EXPECT_FALSE(parts.host.empty()) << "no page row";
            auto const row = children_of(windows, parts.host);
            for (std::size_t i = 0; i + 1 < row.size(); ++i) {
                TreeWindow const& b = row[i];
                if (b.cls != "Button" || drawn_text(b.text) != text || !b.visible || !b.enabled || row[i + 1].cls != "#32770")
                    continue;
                std::string const page = row[i + 1].handle;
                EXPECT_TRUE(desktop->click_at((b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2));
                bool const shown = wait_for_tree_where(
                    [&](std::vector<std::string> const& lines) {
                        auto const now = parse_tree(lines);
                        auto const* p = find_handle(now, page);
                        return p && p->visible;
                    },
                    kWindowTimeoutMs);
                EXPECT_TRUE(shown) << "the page did not show";
                return shown ? page : std::string();
            }
            auto const right = std::find_if(row.begin(), row.end(), [](TreeWindow const& c) { return c.id == kZorvelRowRight; });
            if (right == row.end() || !right->visible || !right->enabled)
                return {};
            // The next look waits for the row to have moved: a tree the program writes
            // before it has handled the click would show the old row.
            std::string const before = row_state(row);
            EXPECT_TRUE(desktop->click_at((right->rect[0] + right->rect[2]) / 2, (right->rect[1] + right->rect[3]) / 2));
            EXPECT_TRUE(wait_for_tree_where(
                [&](std::vector<std::string> const& lines) {
                    auto const now = parse_tree(lines);
                    return row_state(children_of(now, config_parts(now).host)) != before;
                },
                kWindowTimeoutMs))
                << "the right arrow did not move the row";
        }
        return {};
    }

    // The line of visible window `id` in a dump, split; empty when none shows.
    static std::vector<std::string> line_of(std::vector<std::string> const& lines, int id)
    {
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 7 && f[0] == "window" && std::atoi(f[4].c_str()) == id && f[6][0] == 'V')
                return f;
        }
        return {};
    }

    // A click in the middle of the visible control `id`.
    void click_control(int id)
    {
        int r[4] {};
        ASSERT_TRUE(control_rect(id, r, kWindowTimeoutMs)) << "control " << id << " never shows\n" << trace();
        ASSERT_TRUE(desktop->click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
    }

    // A click on the first row of list `id` (just below its header), which takes the focus,
    // then Down until row `row` is selected.
    void select_row(int id, std::size_t row)
    {
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const list = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.id == id && w.visible; });
        ASSERT_NE(list, windows.end()) << "list " << id << " does not show";
        int first_row = list->rect[1] + 10;
        for (auto const& child : children_of(windows, list->handle))
            if (child.cls == "SysHeader32" && child.visible)
                first_row = child.rect[3] + 6;
        ASSERT_TRUE(desktop->click_at((list->rect[0] + list->rect[2]) / 2, first_row));
        for (std::size_t i = 0; i < row; ++i)
            ASSERT_TRUE(desktop->key_chord("Down"));
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                std::string handle;
                for (auto const& line : lines) {
                    auto const f = platform::display::testing::split_fields(line);
                    if (f.size() > 6 && f[0] == "window")
                        handle = std::atoi(f[4].c_str()) == id && f[6][0] == 'V' ? f[2] : std::string();
                    else if (f.size() > 3 && f[0] == "item" && f[1] == handle && !handle.empty() && f[3] == "1")
                        return std::atoi(f[2].c_str()) == static_cast<int>(row);
                }
                return false;
            },
            kWindowTimeoutMs))
            << "row " << row << " of list " << id << " was not selected\n" << trace();
    }
};

}
