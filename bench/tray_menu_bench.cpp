// The tray menu a desktop panel reads over the session bus, against the program's own pop-up,
// on one idle Zorvel (default world, configuration window up) in the same run:
// - BM_PanelAboutToShowAndGetLayout: a panel's AboutToShow(0), answered once the menu is
//   captured on the user-interface thread, then GetLayout(0, -1, []) (the AboutToShow part
//   reported beside the whole); the panel read the item's Menu property once, before;
// - BM_OwnRightClickUntilMenuWindow: the icon's WM_RBUTTONDOWN until TrackPopupMenu has built
//   its menu window (the menu hook runs then; it cancels the menu), and beside it until the X
//   server has done what that asked of it;
// - BM_BareBusCall: a Peer.Ping to the program's connection, for scale.
// Each reports min, median and max of its rounds in microseconds. The panel is a double on a
// private dbus-daemon, served by this thread between its rounds of the program's messages
// without sleeping; the round trip's goal is at most 1.5 times the pop-up's. With $DISPLAY set
// (run it under Xvfb) the program shows its windows through the X11 presenter, as it runs on a
// desktop, so building the menu window costs what it costs there; without, the screen is
// headless. The label says which.
#include "bench/ProgramBench.h"

#include "platform/controls/common/Menu.h"
#include "platform/display/StatusNotifierTray.h"
#include "platform/display/SystemTraySource.h"
#include "platform/display/TraySource.h"
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/gdi/FontCache.h"
#include "platform/display/tests/TrayDouble.h"
#include "platform/system/TrayModel.h"
#include "platform/system/tests/PrivateBus.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>

namespace {

using platform::system::testing::PrivateBus;
using Clock = std::chrono::steady_clock;

CHideDlg* g_dialog = nullptr;
platform::display::x11::X11Display* g_x11 = nullptr; // null when headless
display_test::TrayDouble* g_panel = nullptr;
display_test::TrayDouble::Registration g_item;

void report(benchmark::State& state, std::vector<double> rounds, std::string const& part = "")
{
    if (rounds.empty())
        return;
    std::sort(rounds.begin(), rounds.end());
    state.counters[part + "min_us"] = rounds.front();
    state.counters[part + "median_us"] = rounds[rounds.size() / 2];
    state.counters[part + "max_us"] = rounds.back();
}

double micros_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Until `done` holds or 30 s pass, without sleeping: the capture is posted to this thread
// (the program's user-interface thread) and the answer comes on the panel's connection, so
// the loop turns between the two. A wait on either alone would add its period to every round.
bool spin_until(sd_bus* bus, std::function<bool()> const& done)
{
    auto const deadline = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
        platform::testing::pump_until_idle();
        while (sd_bus_process(bus, nullptr) > 0) { }
        if (Clock::now() > deadline)
            return false;
    }
    return true;
}

void BM_PanelAboutToShowAndGetLayout(benchmark::State& state)
{
    std::vector<double> rounds;
    std::vector<double> about_to_show; // the AboutToShow part of each round
    for (auto _ : state) {
        auto const start = Clock::now();
        auto answer = g_panel->about_to_show(g_item, 0);
        if (!spin_until(g_panel->bus(), [&] { return !answer->empty(); }) || *answer == "error") {
            state.SkipWithError("AboutToShow was not answered");
            return;
        }
        about_to_show.push_back(micros_since(start));
        display_test::MenuLayout layout = g_panel->layout(g_item);
        rounds.push_back(micros_since(start));
        if (!layout.read || layout.root.children.empty()) {
            state.SkipWithError("no layout");
            return;
        }
    }
    report(state, std::move(rounds));
    report(state, std::move(about_to_show), "about_to_show_");
}
BENCHMARK(BM_PanelAboutToShowAndGetLayout)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_OwnRightClickUntilMenuWindow(benchmark::State& state)
{
    std::vector<double> rounds;
    std::vector<double> on_server; // until the server has done what the menu asked of it
    Clock::time_point start;
    platform::commctrl::set_menu_hook([&](platform::commctrl::OpenMenu& menu) {
        rounds.push_back(micros_since(start));
        if (g_x11) {
            g_x11->sync_with_server();
            on_server.push_back(micros_since(start));
        }
        menu.cancel();
    });
    for (auto _ : state) {
        start = Clock::now();
        platform::system::TrayModel::the().click(g_dialog->m_hWnd, TRAY_ICON_ID, WM_RBUTTONDOWN);
        platform::testing::pump_until_idle();
    }
    platform::commctrl::set_menu_hook(nullptr);
    if (rounds.size() != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("not every click opened the menu");
    state.SetLabel(g_x11 ? "x11" : "headless");
    report(state, std::move(rounds));
    report(state, std::move(on_server), "on_server_");
}
BENCHMARK(BM_OwnRightClickUntilMenuWindow)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BareBusCall(benchmark::State& state)
{
    std::vector<double> rounds;
    for (auto _ : state) {
        auto const start = Clock::now();
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_call_method(g_panel->bus(), g_item.sender.c_str(), "/", "org.freedesktop.DBus.Peer", "Ping", &error,
            nullptr, "");
        sd_bus_error_free(&error);
        rounds.push_back(micros_since(start));
        if (r < 0) {
            state.SkipWithError("Ping failed");
            return;
        }
    }
    report(state, std::move(rounds));
}
BENCHMARK(BM_BareBusCall)->Unit(benchmark::kMicrosecond)->Iterations(300);

std::string default_world()
{
    std::ifstream in(station::bench::bin_folder() / "scenarios" / "default.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}

int main(int argc, char** argv)
{
    PrivateBus bus;
    if (bus.address().empty()) {
        std::fprintf(stderr, "no dbus-daemon: nothing measured\n");
        return 0;
    }
    display_test::TrayDouble panel(bus.client());
    g_panel = &panel;
    if (!panel.become_watcher())
        return 1;
    std::string error;
    auto tray = platform::display::StatusNotifierTray::start(bus.address(), error);
    if (!tray) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    platform::display::set_tray_source(std::make_shared<platform::display::SystemTraySource>());
    platform::display::set_desktop_tray(tray);
    if (char const* display = std::getenv("DISPLAY"); display && *display) {
        auto presenter = platform::display::make_x11_presenter(display, error);
        if (!presenter) {
            std::fprintf(stderr, "no X11 presenter (%s)\n", error.c_str());
            return 1;
        }
        g_x11 = static_cast<platform::display::x11::X11Display*>(presenter.get());
        platform::gdi::preload_fonts();
        platform::display::install_presenter(std::move(presenter));
    }
    int const result = station::bench::run_program_benchmarks(argc, argv, default_world(), [&](CVxUI2008Dlg&) {
        g_dialog = g_pHideDlg;
        if (PrivateBus::until(panel.bus(), [&] { return !panel.registered.empty(); }))
            g_item = panel.registered.back();
    });
    if (g_x11) {
        platform::display::install_presenter(nullptr);
        g_x11 = nullptr;
    }
    platform::display::set_desktop_tray(nullptr);
    tray.reset();
    platform::display::set_tray_source(nullptr);
    return result;
}
