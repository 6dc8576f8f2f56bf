// What a window manager and a desktop read to know whose window it is: WM_CLASS (the
// program's name and class, by which task bars group windows and desktops find the program's
// launcher), _NET_WM_PID and WM_CLIENT_MACHINE (together they let a desktop end a program that
// no longer answers), WM_HINTS (the program's group of windows, the state a window maps in),
// and how the window may be placed and sized: the normal hints and the Motif hints.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform::display::x11 {

struct WmIdentity {
    std::string name;  // WM_CLASS instance: the program's file name ("Zorvel")
    std::string klass; // WM_CLASS class: the name with a capital first letter
    long pid {};
    std::string machine; // the host name, as _NET_WM_PID is only meaningful with it
};

// This process's identity.
WmIdentity own_identity();
void set_wm_identity(Display* display, Window window, WmIdentity const& identity);
// _NET_WM_PID and WM_CLIENT_MACHINE alone, for windows that name themselves otherwise (the
// tray's icons).
void set_wm_process(Display* display, Window window, WmIdentity const& identity);
// An unmapped window that leads the program's group of windows (WM_HINTS window_group), as
// ICCCM allows: managers minimise, raise and list a program's windows together.
Window make_group_leader(Display* display, WmIdentity const& identity);
// WM_HINTS: keyboard input wanted, the group, and whether the window maps minimised.
void set_wm_hints(Display* display, Window window, Window group, bool iconic);

// Which of the window manager's functions a window offers, from its style bits: resizing
// with a sizing border (WS_THICKFRAME), the minimise and maximise buttons with
// WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Moving and closing are always offered.
struct WmFunctions {
    bool resize {};
    bool minimize {};
    bool maximize {};
};
// _MOTIF_WM_HINTS: the functions, and the matching decorations of the frame.
void set_wm_functions(Display* display, Window window, WmFunctions functions);

// WM_NORMAL_HINTS placing the window at `x`, `y` with static gravity: the position is that of
// the window itself, not of the frame the window manager puts around it. With the default
// (north-west) gravity a reparenting manager puts its frame's corner there and the window
// lands the frame's border and title bar further right and down, and each time the window is
// shown again at the position read back it creeps by as much.
// A window the user may not resize (`fixed`) also gets its size as both the minimum and the
// maximum, so that no manager's maximise or drag changes it; the hint is renewed before each
// size change the program makes.
void set_wm_normal_hints(Display* display, Window window, int x, int y, int width, int height, bool fixed);

}
