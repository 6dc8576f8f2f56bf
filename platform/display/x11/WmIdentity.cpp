/*
 * Builds the identity a window manager reads for this process and writes it onto X windows as
 * properties. own_identity collects the name, the capitalised class, the pid and the host name.
 * set_wm_identity writes WM_CLASS and then hands off to set_wm_process for the pid and host.
 * make_group_leader makes a hidden window that carries this identity and names itself as its own
 * group. The remaining functions each replace one hint property on a given window.
 */
#include "platform/display/x11/WmIdentity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::display::x11 {

WmIdentity own_identity()
{
    WmIdentity identity;
    identity.name = program_invocation_short_name;
    identity.klass = identity.name;
    // Only the first byte is capitalised, so "zorvel" becomes "Zorvel". The cast to unsigned char
    // keeps toupper defined for bytes above 127.
    if (!identity.klass.empty())
        identity.klass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(identity.klass[0])));
    identity.pid = static_cast<long>(::getpid());
    // The buffer is zero-filled and gethostname is given one byte less than its size, so a
    // truncated name still ends in a terminator. If the call fails, machine stays empty.
    char host[256] {};
    if (::gethostname(host, sizeof host - 1) == 0)
        identity.machine = host;
    return identity;
}

void set_wm_identity(Display* display, Window window, WmIdentity const& identity)
{
    XClassHint hint {};
    hint.res_name = const_cast<char*>(identity.name.c_str());
    hint.res_class = const_cast<char*>(identity.klass.c_str());
    XSetClassHint(display, window, &hint);
    set_wm_process(display, window, identity);
}

void set_wm_process(Display* display, Window window, WmIdentity const& identity)
{
    // With no host name, neither property is written, not even _NET_WM_PID.
    if (identity.machine.empty())
        return;
    XChangeProperty(display, window, XInternAtom(display, "WM_CLIENT_MACHINE", False), XA_STRING, 8,
        PropModeReplace, reinterpret_cast<unsigned char const*>(identity.machine.data()),
        static_cast<int>(identity.machine.size()));
    // Xlib takes format-32 property data as an array of long, so the pid is copied into a long.
    long pid = identity.pid;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&pid), 1);
}

Window make_group_leader(Display* display, WmIdentity const& identity)
{
    XSetWindowAttributes attributes {};
    // An InputOnly 1x1 window that is never mapped, so it only carries properties.
    Window leader = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
        CopyFromParent, 0, &attributes);
    set_wm_identity(display, leader, identity);
    // The leader names itself as its group, so WindowGroupHint is set on it.
    set_wm_hints(display, leader, leader, false);
    return leader;
}

void set_wm_hints(Display* display, Window window, Window group, bool iconic)
{
    XWMHints hints {};
    hints.flags = InputHint | StateHint | (group != None ? WindowGroupHint : 0);
    hints.input = True;
    hints.initial_state = iconic ? IconicState : NormalState;
    hints.window_group = group;
    XSetWMHints(display, window, &hints);
}

void set_wm_functions(Display* display, Window window, WmFunctions functions)
{
    // The layout and bits of the Motif window manager's hints, which current managers read.
    constexpr unsigned long hints_functions = 1, hints_decorations = 2;
    constexpr unsigned long func_resize = 2, func_move = 4, func_minimize = 8, func_maximize = 16, func_close = 32;
    constexpr unsigned long decor_border = 2, decor_resizeh = 4, decor_title = 8, decor_menu = 16,
                            decor_minimize = 32, decor_maximize = 64;
    constexpr unsigned long none = 0;
    // The five longs are flags, functions, decorations, input mode and status. Only the first
    // three are filled, and hints[0] says that functions and decorations are present.
    unsigned long hints[5] {};
    hints[0] = hints_functions | hints_decorations;
    hints[1] = func_move | func_close | (functions.resize ? func_resize : none)
        | (functions.minimize ? func_minimize : none) | (functions.maximize ? func_maximize : none);
    hints[2] = decor_border | decor_title | decor_menu | (functions.resize ? decor_resizeh : none)
        | (functions.minimize ? decor_minimize : none) | (functions.maximize ? decor_maximize : none);
    Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

void set_wm_normal_hints(Display* display, Window window, int x, int y, int width, int height, bool fixed)
{
    XSizeHints hints {};
    hints.flags = USPosition | PPosition | PWinGravity;
    hints.x = x;
    hints.y = y;
    hints.win_gravity = StaticGravity;
    if (fixed) {
        // For a fixed 300x200 window, the minimum and maximum are both 300x200, so no resize is
        // allowed.
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
    }
    XSetWMNormalHints(display, window, &hints);
}

}
