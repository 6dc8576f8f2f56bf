// The Tab sweep: from the first tab stop of a window, Tab goes once round every visible,
// enabled control with WS_TABSTOP, in z-order, and comes back; Shift+Tab goes the same way
// backwards. Controls inside visible, enabled control parents (child dialogs with DS_CONTROL,
// property pages) count as the window's own. A group of radio buttons is one stop, at its
// checked button (at its tab stop when none is checked).
//
// The keys are the caller's: `press` plays one chord ("Tab", "Shift+Tab") through the real
// input path (XTest and the presenter) and returns once the program has taken it. The sweep
// runs on the user-interface thread of the program that owns `root`, so it reads the focus
// and the styles directly. It answers what went wrong, one line each; empty when all held.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tab_sweep {

inline bool usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }
inline DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
inline bool container(HWND hwnd) { return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }
inline bool radio(HWND hwnd) { return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }

// What a user would call the control: class, id and text.
inline std::string describe(HWND hwnd)
{
    if (!hwnd)
        return "(no focus)";
    char cls[64] {}, text[64] {};
    GetClassName(hwnd, cls, sizeof cls);
    GetWindowText(hwnd, text, sizeof text);
    char line[192];
    std::snprintf(line, sizeof line, "%s %d \"%s\"", cls, GetDlgCtrlID(hwnd), text);
    return line;
}

// The checked radio button of the sibling group `first` opens (up to the next WS_GROUP).
inline HWND checked_in_group(HWND first)
{
    for (HWND member = first; member; member = GetWindow(member, GW_HWNDNEXT)) {
        if (member != first && (container(member) || (style_of(member) & WS_GROUP)))
            break;
        if (radio(member) && usable(member) && SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    }
    return first;
}

inline void collect_stops(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!usable(child))
            continue;
        if (container(child))
            collect_stops(child, out);
        else if (style_of(child) & WS_TABSTOP)
            out.push_back(radio(child) ? checked_in_group(child) : child);
    }
}

// The stops one Tab cycle of `root` visits, in order.
inline std::vector<HWND> expected_stops(HWND root)
{
    std::vector<HWND> stops;
    collect_stops(root, stops);
    return stops;
}

inline std::vector<std::string> run(HWND root, std::function<void(char const*)> const& press)
{
    std::vector<std::string> failures;
    std::vector<HWND> const stops = expected_stops(root);
    if (stops.empty()) {
        failures.push_back("no tab stop in " + describe(root));
        return failures;
    }
    size_t const n = stops.size();
    SetFocus(stops[0]);
    if (GetFocus() != stops[0])
        failures.push_back("the first stop " + describe(stops[0]) + " did not take the focus");
    struct Way {
        char const* key;
        int step;
    };
    for (Way const way : { Way { "Tab", 1 }, Way { "Shift+Tab", -1 } }) {
        for (size_t i = 1; i <= n; ++i) {
            press(way.key);
            size_t const at = way.step > 0 ? i % n : (n - i % n) % n;
            HWND const focus = GetFocus();
            if (focus != stops[at]) {
                failures.push_back(std::string(way.key) + " " + std::to_string(i) + ": on " + describe(focus)
                    + ", expected " + describe(stops[at]));
                SetFocus(stops[at]);
            }
        }
    }
    return failures;
}

}
