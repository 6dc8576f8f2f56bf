// The yardstick of the desktop benchmark: the least an X program does to show a window. It
// opens the display, maps one 800 x 600 window, and then only answers exposures until it is
// ended.
//
// With --tick [ms] it also wakes every ms milliseconds (default 1000) and does nothing: what a
// program whose only work while idle is a timer costs this machine (the wake-up and the
// sleep). Once a second is the floor under the station utility's tray idle, whose hidden
// dialog polls once a second; every 55 ms the floor under a window whose animation timers
// run while nobody sees them.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>

int main(int argc, char** argv)
{
    bool const tick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;
    int const period = tick && argc > 2 ? std::atoi(argv[2]) : 1000;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int const screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 800, 600, 0,
        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "bare");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        ::poll(&connection, 1, tick ? period : -1);
    }
}
