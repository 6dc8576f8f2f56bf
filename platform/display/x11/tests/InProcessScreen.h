// A test's own process shown on a private X server: the X11 presenter installed on the
// user-interface thread, so that a program run in the test (its harness) gets real input
// from XTest, as on a desktop. The header knows nothing of Xlib, so a program's test may
// include it beside the program's own headers.
#pragma once

#include "platform/user/User.h"

#include <string>

namespace x11_testing {

class InProcessScreen {
public:
    InProcessScreen() = default;
    ~InProcessScreen();
    InProcessScreen(InProcessScreen const&) = delete;
    InProcessScreen& operator=(InProcessScreen const&) = delete;

    // Installs the X11 presenter on `display`; false, with the reason, when it cannot connect.
    bool open(std::string const& display, std::string& error);
    // Removes the presenter; the windows stay, unshown. Also done by the destructor.
    void close();
    // Gives top-level window `top` the X input focus, as a window manager does when the user
    // picks a window, once the server shows it.
    void give_focus(HWND top);
    // Every event the server made so far (input included) is in the program's queue.
    void sync();

private:
    bool m_open {};
};

}
