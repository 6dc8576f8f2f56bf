/*
 * Runs a tray manager on its own connection. start creates an override-redirect window eight slots
 * wide, takes the tray selection and announces it with MANAGER on the root. handle_requests,
 * called whenever the test chooses, puts each icon that asks to dock into the first free slot.
 * stop destroys the window, which ends the selection ownership, and forgets the icons; the
 * destructor calls it before closing the connection.
 */
#include "TestTrayManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each icon gets a square slot of this side, at x = slot * 24 (slot 2 at x 48).
constexpr int slot_side = 24;
constexpr unsigned long manager_background = TestTrayManager::background;

}

TestTrayManager::TestTrayManager(std::string const& display)
{
    m_display = XOpenDisplay(display.c_str());
    if (!m_display)
        return;
    char name[64];
    std::snprintf(name, sizeof(name), "_NET_SYSTEM_TRAY_S%d", DefaultScreen(m_display));
    m_selection = XInternAtom(m_display, name, False);
    m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
}

TestTrayManager::~TestTrayManager()
{
    if (!m_display)
        return;
    stop();
    XCloseDisplay(m_display);
}

bool TestTrayManager::start()
{
    if (!m_display || m_window != None)
        return false;
    XSetWindowAttributes attributes {};
    attributes.background_pixel = manager_background;
    // No window manager frames or moves the panel.
    attributes.override_redirect = True;
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 8 * slot_side, slot_side, 0,
        CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow(m_display, m_window);
    XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
    // Setting the owner returns no status, so it is read back; when this window lost, the window
    // is destroyed again.
    if (XGetSelectionOwner(m_display, m_selection) != m_window) {
        stop();
        return false;
    }
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(m_display);
    event.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = static_cast<long>(m_selection);
    event.xclient.data.l[2] = static_cast<long>(m_window);
    XSendEvent(m_display, DefaultRootWindow(m_display), False, StructureNotifyMask, &event);
    // The announcement has reached the server before start returns.
    XSync(m_display, False);
    return true;
}

void TestTrayManager::stop()
{
    if (m_window == None)
        return;
    XDestroyWindow(m_display, m_window);
    // The server has dropped the window and its selection before stop returns.
    XSync(m_display, False);
    m_window = None;
    m_docked.clear();
}

// The first slot no icon of the window holds now: an icon that left (its program ended) frees
// its slot, so that a test starting many programs in turn finds each icon inside the window.
int TestTrayManager::free_slot()
{
    std::vector<int> taken;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_display, m_window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes {};
            // An icon's slot follows from its x (x 48 is slot 2); an icon whose window is gone is
            // no longer a child, so its slot is free again.
            if (XGetWindowAttributes(m_display, children[i], &attributes))
                taken.push_back(attributes.x / slot_side);
        }
    }
    if (children)
        XFree(children);
    int slot = 0;
    // The first gap wins: taken {0, 2} gives slot 1.
    while (std::find(taken.begin(), taken.end(), slot) != taken.end())
        ++slot;
    return slot;
}

std::vector<Window> TestTrayManager::handle_requests()
{
    std::vector<Window> docked_now;
    // The round trip lets XPending see every request the server has sent so far.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // Opcode 0 in data.l[1] is the dock request; data.l[2] names the icon.
        if (event.type != ClientMessage || event.xclient.message_type != m_opcode || event.xclient.data.l[1] != 0)
            continue;
        auto icon = static_cast<Window>(event.xclient.data.l[2]);
        // The slot is chosen before the reparent, so the new icon does not count as holding one.
        int const x = free_slot() * slot_side;
        XReparentWindow(m_display, icon, m_window, x, 0);
        XResizeWindow(m_display, icon, slot_side, slot_side);
        XMapWindow(m_display, icon);
        m_docked.push_back(icon);
        docked_now.push_back(icon);
    }
    // The reparents, resizes and maps have reached the server before the caller looks.
    XSync(m_display, False);
    return docked_now;
}
