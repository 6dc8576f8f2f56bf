// The click sweep of a whole program on the test's X server, for both programs: every visible,
// enabled control of a dialog takes a real press (XTest, through the X11 presenter) at a point
// no sibling above it covers, the program's window tree read again before each press that
// may find it changed. The
// program reports where each press went (ZORVEL_TRACE_PRESSES): at that control or a child of
// it (a combo box's field, a list's header). The pointer leaves before the release, so no
// button acts; a dropped list is closed by a press on the dialog's empty area. Taking no
// press of their own: group boxes (transparent to the pointer) and statics without
// SS_NOTIFY; a program names its further exceptions. Each dialog the sweep comes to shows its
// texts whole: no control's text needs more width than its drawing leaves it, as the program
// measured both in the window tree (the dump's last two fields), but for the allowance list's.
#pragma once

#include "ProgramOnX11.h"
#include "tests/DumpFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace x11_program_testing {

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

inline std::vector<TreeWindow> parse_tree(std::vector<std::string> const& lines)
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

inline bool inside(int const r[4], int x, int y)
{
    return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

inline bool contains(int const outer[4], int const inner[4])
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// A Button that frames siblings is a group box: transparent to the pointer.
inline bool frames_siblings(TreeWindow const& w, std::vector<TreeWindow> const& siblings)
{
    if (w.cls != "Button")
        return false;
    return std::any_of(siblings.begin(), siblings.end(),
        [&](TreeWindow const& s) { return s.handle != w.handle && contains(w.rect, s.rect); });
}

inline std::vector<TreeWindow> children_of(std::vector<TreeWindow> const& windows, std::string const& parent)
{
    std::vector<TreeWindow> children;
    for (auto const& w : windows)
        if (w.parent == parent)
            children.push_back(w);
    return children;
}

inline TreeWindow const* find_handle(std::vector<TreeWindow> const& windows, std::string const& handle)
{
    auto it = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.handle == handle; });
    return it == windows.end() ? nullptr : &*it;
}

// The screen's pixels inside rectangle `r`, inset by `inset`, row by row.
inline std::vector<std::vector<long>> pixels_in(TestDesktop& desktop, int const r[4], int inset)
{
    std::vector<std::vector<long>> rows;
    for (int y = r[1] + inset; y < r[3] - inset; ++y)
        rows.push_back(desktop.screen_row(r[0] + inset, y, r[2] - r[0] - 2 * inset));
    return rows;
}

// The handle of the window that has the focus in a dump, "" when none.
inline std::string focused_in(std::vector<std::string> const& lines)
{
    for (auto const& line : lines) {
        auto const f = platform::display::testing::split_fields(line);
        if (f.size() > 6 && f[0] == "window" && f[6].size() > 2 && f[6][2] == 'F')
            return f[2];
    }
    return {};
}

// The ids of the statics that the resource files in `folder` give SS_NOTIFY: those take presses.
inline std::set<int> notifying_statics(std::string const& folder)
{
    std::set<int> ids;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".res")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            int id = 0;
            if (line.find("SS_NOTIFY") != std::string::npos && std::sscanf(line.c_str(), " control \"Static\" %d", &id) == 1)
                ids.insert(id);
        }
    }
    return ids;
}

class ClickSweep : public ProgramOnX11 {
protected:
    // Why a control takes no press of its own, or "" when it takes one.
    using Exemption = std::function<std::string(TreeWindow const&, std::vector<TreeWindow> const& siblings)>;

    // A point of `container` that no visible child covers, searched from the bottom left;
    // false when the children cover it all.
    static bool empty_point(std::vector<TreeWindow> const& windows, TreeWindow const& container, int& x, int& y)
    {
        auto const controls = children_of(windows, container.handle);
        for (int py = container.rect[3] - 4; py > container.rect[1]; py -= 6)
            for (int px = container.rect[0] + 4; px < container.rect[2]; px += 6)
                if (std::none_of(controls.begin(), controls.end(), [&](TreeWindow const& c) { return c.visible && inside(c.rect, px, py); })) {
                    x = px;
                    y = py;
                    return true;
                }
        return false;
    }

    // Presses every visible, enabled child of window `container` that `exempt` does not
    // exempt, releasing over (`empty_x`, `empty_y`), a point of the dialog no control covers;
    // `put_back` runs after each press to undo what a control that acts on the press changed
    // (a page, a sub-tab). Returns the number of presses; each exemption is recorded in
    // `exempted` as "<class> <id>: <reason>".
    int sweep_children(std::string const& container, int empty_x, int empty_y, Exemption const& exempt,
        std::function<void()> const& put_back = {})
    {
        int pressed = 0;
        auto const lines = tree_lines(kWindowTimeoutMs);
        for (std::string const& text : dump_fit::cut_texts(lines, container))
            ADD_FAILURE() << "cut where it is drawn: " << text;
        auto const first = parse_tree(lines);
        std::vector<std::string> order;
        for (auto const& c : children_of(first, container))
            order.push_back(c.handle);
        std::vector<TreeWindow> windows = first;
        bool fresh = true;
        for (std::string const& handle : order) {
            // The tree again before each press that follows one on a control that may act on
            // the press (a tab, a list, a slider, a drop-down): it may have moved or hidden
            // the rest. A press on a button or an edit, released elsewhere, changes nothing
            // there, and reading the tree costs the program a snapshot of every window.
            if (!fresh)
                windows = parse_tree(tree_lines(kWindowTimeoutMs));
            auto const controls = children_of(windows, container);
            auto const at = std::find_if(controls.begin(), controls.end(), [&](TreeWindow const& w) { return w.handle == handle; });
            if (at == controls.end() || !at->visible || !at->enabled || at->cls == "#32770")
                continue;
            TreeWindow const& c = *at;
            // Only what the window shows can take a press: a child past the edge of its
            // parent or of the top-level window (a collapsed part) is not on the screen.
            int shown[4] = { c.rect[0], c.rect[1], c.rect[2], c.rect[3] };
            for (TreeWindow const* up = find_handle(windows, c.parent); up; up = find_handle(windows, up->parent)) {
                shown[0] = std::max(shown[0], up->rect[0]);
                shown[1] = std::max(shown[1], up->rect[1]);
                shown[2] = std::min(shown[2], up->rect[2]);
                shown[3] = std::min(shown[3], up->rect[3]);
            }
            if (shown[0] >= shown[2] || shown[1] >= shown[3]) {
                exempted.insert(c.cls + " " + std::to_string(c.id) + ": outside the window's shown area");
                continue;
            }
            std::string const reason = exempt(c, controls);
            if (!reason.empty()) {
                exempted.insert(c.cls + " " + std::to_string(c.id) + ": " + reason);
                continue;
            }
            SCOPED_TRACE(c.cls + " " + std::to_string(c.id) + " \"" + c.text + "\"");
            // The first point of a grid over the control, from its middle outwards, that no
            // sibling above it covers (group boxes excepted: the pointer passes through them).
            int px = -1;
            int py = -1;
            for (int gy = 1; px < 0 && gy < 8; ++gy) {
                for (int gx = 1; px < 0 && gx < 8; ++gx) {
                    int const x = shown[0] + (shown[2] - shown[0]) * (gx % 2 ? 4 + gx / 2 : 4 - gx / 2) / 8;
                    int const y = shown[1] + (shown[3] - shown[1]) * (gy % 2 ? 4 + gy / 2 : 4 - gy / 2) / 8;
                    bool covered = false;
                    for (auto above = controls.begin(); !covered && above != at; ++above)
                        covered = above->visible && !frames_siblings(*above, controls) && inside(above->rect, x, y);
                    if (!covered)
                        px = x, py = y;
                }
            }
            if (px < 0) {
                ADD_FAILURE() << "siblings above cover the whole control";
                continue;
            }
            std::size_t const from = trace().size();
            auto const screen_before = desktop->top_level_windows();
            EXPECT_TRUE(desktop->press_button(px, py, 1));
            EXPECT_TRUE(desktop->move_pointer(empty_x, empty_y, 2));
            EXPECT_TRUE(desktop->release_button(1));
            std::string const line = "press at " + std::to_string(px) + "," + std::to_string(py) + ": ";
            if (!wait_for_trace(line, kWindowTimeoutMs, from)) {
                ADD_FAILURE() << "the program reported no press\n" << trace().substr(from);
                return pressed;
            }
            std::string const got = trace().substr(trace().find(line, from) + line.size());
            std::string const where = got.substr(0, got.find('\n'));
            bool const at_child = std::any_of(windows.begin(), windows.end(), [&](TreeWindow const& w) {
                return w.parent == c.handle && where == w.cls + " id " + std::to_string(w.id);
            });
            EXPECT_TRUE(where == c.cls + " id " + std::to_string(c.id) || at_child) << "the press went to " << where;
            ++pressed;
            if (c.cls == "ComboBox") {
                // A press on the dialog's empty area closes the dropped list; the next press
                // waits until the list has left the screen, with the pointer grab it held.
                auto const dropped = desktop->wait_for_new_windows(screen_before, kWindowTimeoutMs);
                EXPECT_TRUE(desktop->click_at(empty_x, empty_y));
                for (unsigned long w : dropped)
                    EXPECT_TRUE(desktop->wait_until_gone(w, kWindowTimeoutMs)) << "the dropped list stays";
            }
            if (put_back)
                put_back();
            fresh = c.cls == "Button" || c.cls == "Edit";
        }
        return pressed;
    }

    // Sweeps dialog `dialog` and, after it, each visible dialog inside it (a tab's page, a
    // sub-tab), each with its own empty point.
    // A dialog that its children cover whole (a tab host) is let go over the point
    // (`outer_x`, `outer_y`) of the dialog around it.
    int sweep_dialog(std::string const& dialog, Exemption const& exempt, int outer_x = -1, int outer_y = -1)
    {
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        TreeWindow const* self = find_handle(windows, dialog);
        if (!self) {
            ADD_FAILURE() << "dialog " << dialog << " is gone";
            return 0;
        }
        int x = -1;
        int y = -1;
        if (!empty_point(windows, *self, x, y)) {
            if (outer_x < 0) {
                ADD_FAILURE() << "no empty point in dialog \"" << self->text << "\"";
                return 0;
            }
            x = outer_x;
            y = outer_y;
        }
        int pressed = sweep_children(dialog, x, y, exempt);
        for (auto const& inner : children_of(windows, dialog))
            if (inner.cls == "#32770" && inner.visible)
                pressed += sweep_dialog(inner.handle, exempt, x, y);
        return pressed;
    }

    // The usual exceptions: group boxes and statics without SS_NOTIFY.
    std::string common_exemption(TreeWindow const& c, std::vector<TreeWindow> const& siblings,
        std::set<int> const& notifying) const
    {
        if (c.cls == "Static" && !notifying.count(c.id))
            return "a static without SS_NOTIFY is transparent to the pointer";
        if (frames_siblings(c, siblings))
            return "a group box is transparent to the pointer";
        return {};
    }

    // The screen's pixels in `r` (inset by `inset`) once they show what the program last
    // painted there: the same in two looks with a round trip to the program between, so that
    // a paint still on its way cannot later pass for a change; empty when they never settle.
    std::vector<std::vector<long>> settled_pixels(int const r[4], int inset)
    {
        std::vector<std::vector<long>> seen;
        bool const settled = desktop->wait_until(
            [&] {
                seen = pixels_in(*desktop, r, inset);
                return !tree_lines(kWindowTimeoutMs).empty() && pixels_in(*desktop, r, inset) == seen;
            },
            kWindowTimeoutMs);
        return settled ? seen : std::vector<std::vector<long>> {};
    }

    // What the sweep left unpressed, and why.
    std::set<std::string> exempted;
};

}
