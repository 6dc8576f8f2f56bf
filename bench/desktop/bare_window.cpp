// The yardstick of the desktop benchmark: the least an X program does to show a window. It
// opens the display, maps one 800 x 600 window, and then only answers exposures until it is
// ended.
//
// With --tick it also wakes once a second and does nothing: what a program whose only work
// while idle is a one-second timer costs this machine (the wake-up and the sleep), the floor
// under the station utility's idle figure, whose hidden dialog polls once a second.
#include <X11/Xlib.h>

#include <cstring>
#include <poll.h>

int main(int argc, char** argv)
{
    bool const tick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;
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
        ::poll(&connection, 1, tick ? 1000 : -1);
    }
}
