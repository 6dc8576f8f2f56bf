/*
 * Installs the X11 presenter for a test process and takes it away again, and reaches it to move
 * the X focus and to wait on the server. Only an object that installed a presenter removes it;
 * focus and sync do nothing unless the current presenter is the X11 one.
 */
#include "InProcessScreen.h"

#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"

namespace x11_testing {

namespace {

platform::display::x11::X11Display* presenter()
{
    // Null when the current presenter is not an X11 display, so callers simply skip their work.
    return dynamic_cast<platform::display::x11::X11Display*>(platform::display::current_presenter());
}

}

InProcessScreen::~InProcessScreen() { close(); }

bool InProcessScreen::open(std::string const& display, std::string& error)
{
    auto made = platform::display::make_x11_presenter(display, error);
    if (!made)
        return false;
    platform::display::install_presenter(std::move(made));
    m_open = true;
    return true;
}

void InProcessScreen::close()
{
    if (m_open)
        platform::display::install_presenter(nullptr);
    m_open = false;
}

void InProcessScreen::give_focus(HWND top)
{
    auto* x11 = presenter();
    if (!x11)
        return;
    // Syncing first makes the window's creation and mapping known to the server before its X
    // window is looked up and focused.
    x11->sync_with_server();
    unsigned long const window = x11->x_window_of(top);
    // A window with no X window of its own gets no focus request; the final sync still runs.
    if (window)
        x11->run_on_x_thread([window](Display* display) {
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
        });
    x11->sync_with_server();
}

void InProcessScreen::sync()
{
    if (auto* x11 = presenter())
        x11->sync_with_server();
}

}
