// Menu capture: a pop-up menu read instead of shown. While a capture runs, TrackPopupMenu
// records the menu it is given and returns as a cancelled menu, making no window, and
// SetForegroundWindow changes no activation and asks nothing of the desktop. The desktop's
// tray uses it to publish the menu a program would show for a right click on its icon,
// without a second description of that menu. User-interface thread only.
#pragma once

#include "platform/user/User.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::user {

struct CapturedMenuItem {
    UINT id {}; // the command id; 0 for a separator or a sub-menu
    std::string text; // as the menu holds it, with its "&" marks
    bool separator {};
    bool grey {}; // grey or disabled: it cannot be chosen
    bool checked {};
    bool submenu {};
    std::vector<CapturedMenuItem> children; // a sub-menu's items

    bool operator==(CapturedMenuItem const&) const = default;
};

struct CapturedMenu {
    HWND owner {}; // who gets the menu's commands; null when no menu was shown
    std::vector<CapturedMenuItem> items;

    bool operator==(CapturedMenu const&) const = default;
};

// Runs `deliver` with menus captured and answers the last menu TrackPopupMenu was given
// meanwhile (an empty one when none was).
CapturedMenu capture_menus(std::function<void()> const& deliver);
// True while capture_menus runs on this thread.
bool capturing_menus();
// Called by TrackPopupMenu in capture mode with the menu it was given.
void record_captured_menu(CapturedMenu menu);

}
