// Access keys as a user meets them: every visible control of a navigation root (the window
// and the control parents inside it, as Tab walks them) whose text carries "&letter" has that
// key; no two of them may share one, since a shared key only moves the focus between them.
// Disabled controls count too: they come on as the state changes (a row selected, a link
// up) beside the same controls. "&&" shows one "&" and is no key; statics with SS_NOPREFIX,
// edits and lists show their "&" as it is.
//
// Runs on the user-interface thread of the program that owns `root`.
#pragma once

#include "TabSweep.h"
#include "platform/gdi/Text.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace access_key_sweep {

// The key a text gives, lower case; 0 for none.
inline char key_of(std::string const& text)
{
    return platform::gdi::access_key_of(text);
}

inline std::string text_of(HWND hwnd)
{
    char text[512] {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

inline bool static_without_prefix(HWND hwnd)
{
    char cls[32] {};
    GetClassName(hwnd, cls, sizeof cls);
    return std::string(cls) == "Static" && (tab_sweep::style_of(hwnd) & SS_NOPREFIX);
}

// Buttons and labels show "&letter" as a key; other controls (an edit) show their text as it
// is.
inline bool shows_keys(HWND hwnd)
{
    return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_STATIC)) && !static_without_prefix(hwnd);
}

inline void collect(HWND parent, std::map<char, std::vector<HWND>>& keys)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (tab_sweep::container(child)) {
            collect(child, keys);
            continue;
        }
        if (!shows_keys(child))
            continue;
        if (char const key = key_of(text_of(child)))
            keys[key].push_back(child);
    }
}

// Every visible control of `root`'s navigation with an access key, by key.
inline std::map<char, std::vector<HWND>> keys_in(HWND root)
{
    std::map<char, std::vector<HWND>> keys;
    collect(root, keys);
    return keys;
}

// One line per key that two or more of `keys`' controls share; empty when each key is one
// control's.
inline std::vector<std::string> shared(std::map<char, std::vector<HWND>> const& keys)
{
    std::vector<std::string> out;
    for (auto const& [key, controls] : keys) {
        if (controls.size() < 2)
            continue;
        std::string line = std::string("'") + key + "' is on";
        for (HWND control : controls)
            line += " " + tab_sweep::describe(control);
        out.push_back(line);
    }
    return out;
}

inline std::vector<std::string> shared_keys(HWND root) { return shared(keys_in(root)); }

}
