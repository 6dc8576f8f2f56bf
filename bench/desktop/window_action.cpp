// What the desktop benchmark does to a program's window in place of a user and a window
// manager, which its private X server does not have:
//
//   window_action close <title>   asks the top-level window titled <title> to close, as a
//                                 window manager's close button does (WM_DELETE_WINDOW)
//   window_action click <x> <y>   a left click at root point <x>,<y>, given to the top-level
//                                 window under it (sent events: the server has no XTest here)
//
// Exits 0 once the request is with the server, 1 when there is no such window.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Window titled(Display* display, Window root, std::string const& title)
{
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool close_window(Display* display, std::string const& title)
{
    Window window = titled(display, DefaultRootWindow(display), title);
    if (window == None)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    return true;
}

bool click_at(Display* display, int x, int y)
{
    Window root = DefaultRootWindow(display);
    Window child = None;
    int wx = 0;
    int wy = 0;
    if (!XTranslateCoordinates(display, root, root, x, y, &wx, &wy, &child) || child == None)
        return false;
    XTranslateCoordinates(display, root, child, x, y, &wx, &wy, &root);
    for (int type : { ButtonPress, ButtonRelease }) {
        XEvent event {};
        XButtonEvent& b = event.xbutton;
        b.type = type;
        b.window = child;
        b.root = DefaultRootWindow(display);
        b.x = wx;
        b.y = wy;
        b.x_root = x;
        b.y_root = y;
        b.button = Button1;
        b.state = type == ButtonRelease ? Button1Mask : 0;
        b.same_screen = True;
        long const mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        XSendEvent(display, child, False, mask, &event);
    }
    return true;
}

}

int main(int argc, char** argv)
{
    bool const closing = argc == 3 && std::strcmp(argv[1], "close") == 0;
    bool const clicking = argc == 4 && std::strcmp(argv[1], "click") == 0;
    if (!closing && !clicking) {
        std::fprintf(stderr, "usage: window_action close <title> | click <x> <y>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    bool const done = closing ? close_window(display, argv[2]) : click_at(display, std::atoi(argv[2]), std::atoi(argv[3]));
    XSync(display, False);
    XCloseDisplay(display);
    return done ? 0 : 1;
}
