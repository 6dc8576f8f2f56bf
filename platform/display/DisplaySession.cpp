/*
 * Chooses how the program shows its windows and sets up what the display needs around that. The
 * environment is read once, and the choice comes from it; the constructor then preloads fonts,
 * provides a tray source and starts the desktop buses. After that it installs an X11 presenter, or
 * a headless one when X11 cannot be had, and starts snapshots when a folder is named. The
 * destructor undoes these steps in reverse and clears a global only while it still holds what this
 * session set.
 */
#include "platform/display/DisplaySession.h"

#include "platform/display/StatusNotifierTray.h"
#include "platform/display/SystemTraySource.h"
#include "platform/display/headless/HeadlessPresenter.h"
#include "platform/gdi/FontCache.h"
#include "platform/system/BusConnection.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/user/Trace.h"

#include <cstdio>
#include <cstdlib>

namespace platform::display {

namespace {

// An unset variable gives nullopt, while a set but empty one gives an empty string.
std::optional<std::string> variable(char const* name)
{
    char const* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

}

PresenterEnvironment read_presenter_environment()
{
    PresenterEnvironment environment;
    environment.forced = variable("VX_PRESENTER");
    environment.display = variable("DISPLAY");
    // Only the exact value "1" counts; an unset variable compares as "" and so is false.
    environment.under_test = variable("ZORVEL_TEST").value_or("") == "1";
    return environment;
}

PresenterKind choose_presenter(PresenterEnvironment const& environment)
{
    // A forced value other than these two falls through to the automatic choice. For example,
    // forced "wayland" with DISPLAY ":0" outside a test gives X11.
    if (environment.forced == "x11")
        return PresenterKind::X11;
    if (environment.forced == "headless")
        return PresenterKind::Headless;
    // A DISPLAY that is set but empty counts as no display.
    bool display = environment.display && !environment.display->empty();
    return display && !environment.under_test ? PresenterKind::X11 : PresenterKind::Headless;
}

char const* presenter_kind_name(PresenterKind kind)
{
    switch (kind) {
    case PresenterKind::Headless:
        return "headless";
    case PresenterKind::X11:
        return "x11";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

DisplaySession::DisplaySession()
    : DisplaySession(read_presenter_environment())
{
}

DisplaySession::DisplaySession(PresenterEnvironment const& environment)
{
    // Fonts load while the presenter connects and the program reads its resources.
    if (!environment.under_test)
        gdi::preload_fonts();
    // m_tray stays null when another source is already set, so the destructor leaves that source
    // alone.
    if (!tray_source()) {
        m_tray = std::make_shared<SystemTraySource>();
        set_tray_source(m_tray);
    }
    // Before the presenter, so that its first look at the tray knows who shows the icons.
    start_desktop_buses(environment.under_test);
    std::unique_ptr<Presenter> presenter;
    if (choose_presenter(environment) == PresenterKind::X11) {
        std::string error;
        // m_kind becomes X11 only when the connection succeeds; a failure prints the error and
        // falls back to headless below.
        presenter = make_x11_presenter(environment.display.value_or(""), error);
        if (presenter)
            m_kind = PresenterKind::X11;
        else
            std::fprintf(stderr, "display: no X11 presenter (%s); running headless\n", error.c_str());
    }
    if (!presenter)
        presenter = std::make_unique<HeadlessPresenter>();
    install_presenter(std::move(presenter));
    // An empty folder means no snapshot session.
    std::string folder = snapshot_folder_from_environment();
    if (!folder.empty())
        m_snapshots = std::make_unique<SnapshotSession>(folder);
}

void DisplaySession::start_desktop_buses(bool under_test)
{
    std::string error;
    // A bus with no address is skipped silently; only a failed start is traced.
    if (auto session_bus = system::desktop_bus_address(system::BusKind::Session, under_test)) {
        if (auto tray = StatusNotifierTray::start(*session_bus, error)) {
            m_desktop_tray = tray;
            set_desktop_tray(tray);
        } else {
            platform::trace("display: no desktop tray on the session bus (%s)", error.c_str());
        }
    }
    if (auto system_bus = system::desktop_bus_address(system::BusKind::System, under_test)) {
        m_sleep = system::SleepWatch::start(*system_bus, error);
        if (!m_sleep)
            platform::trace("display: no sleep signal (%s)", error.c_str());
    }
}

DisplaySession::~DisplaySession()
{
    // The last snapshot is written while the presenter still runs.
    m_snapshots.reset();
    install_presenter(nullptr);
    m_sleep.reset();
    // The global tray is cleared only if it is still this session's tray.
    if (m_desktop_tray && desktop_tray() == m_desktop_tray)
        set_desktop_tray(nullptr);
    m_desktop_tray.reset();
    if (m_tray && tray_source() == m_tray)
        set_tray_source(nullptr);
}

}
