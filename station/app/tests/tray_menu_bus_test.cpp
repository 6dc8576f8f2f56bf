// The program's tray menu as the desktop's panel reads and clicks it over the session bus (a
// private one, with a double of the panel as watcher and host), in the test's own process on
// the default world.
#include "AppHarness.h"

#include "platform/display/StatusNotifierTray.h"
#include "platform/display/SystemTraySource.h"
#include "platform/display/TraySource.h"
#include "platform/display/WindowTreeDump.h"
#include "platform/display/tests/TrayDouble.h"
#include "platform/system/tests/PrivateBus.h"
#include "station/app/VxUI2008Dlg.h"
#include "station/core/UiStr.h"

#include <cstdint>
#include <cstdio>
#include <memory>

using platform::system::testing::PrivateBus;
using station::testing::AppHarness;

namespace {

// An item of a menu as the user sees it: id, text and whether it can be chosen.
struct SeenItem {
    int id;
    std::string text;
    bool enabled;
    bool operator==(SeenItem const&) const = default;
};

std::ostream& operator<<(std::ostream& out, SeenItem const& item)
{
    return out << item.id << " \"" << item.text << "\" " << (item.enabled ? "enabled" : "grey");
}

std::vector<SeenItem> seen(display_test::MenuLayout const& layout)
{
    std::vector<SeenItem> out;
    for (auto const& entry : layout.root.children) {
        auto properties = entry.properties;
        out.push_back({ entry.id, properties["label"], properties["enabled"] == "true" });
    }
    return out;
}

// The program's own pop-up for a right click on its icon, read through the menu hook.
std::vector<SeenItem> right_click_menu(CHideDlg& dialog)
{
    std::vector<SeenItem> out;
    platform::commctrl::set_menu_hook([&](platform::commctrl::OpenMenu& menu) {
        for (auto const& item : menu.items())
            out.push_back({ static_cast<int>(item.id), item.text, (item.flags & (MF_GRAYED | MF_DISABLED)) == 0 });
        menu.cancel();
    });
    platform::system::TrayModel::the().click(dialog.m_hWnd, TRAY_ICON_ID, WM_RBUTTONDOWN);
    platform::testing::pump_until_idle();
    platform::commctrl::set_menu_hook(nullptr);
    return out;
}

class TrayMenuOverTheBus : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        desktop = std::make_unique<display_test::TrayDouble>(m_bus.client());
        ASSERT_TRUE(desktop->become_watcher());
        platform::display::set_tray_source(std::make_shared<platform::display::SystemTraySource>());
        std::string error;
        m_tray = platform::display::StatusNotifierTray::start(m_bus.address(), error);
        ASSERT_NE(m_tray, nullptr) << error;
        platform::display::set_desktop_tray(m_tray);
    }

    void TearDown() override
    {
        platform::commctrl::set_menu_hook(nullptr);
        platform::display::set_desktop_tray(nullptr);
        m_tray.reset();
        platform::display::set_tray_source(nullptr);
        desktop.reset();
        AppHarness::TearDown();
    }

    bool until(std::function<bool()> const& done) { return PrivateBus::until(desktop->bus(), done); }

    // The registered icon, once the program has put it in the tray.
    display_test::TrayDouble::Registration item()
    {
        EXPECT_TRUE(until([&] { return !desktop->registered.empty(); }));
        return desktop->registered.empty() ? display_test::TrayDouble::Registration {} : desktop->registered.back();
    }

    std::string about_to_show(display_test::TrayDouble::Registration const& icon)
    {
        auto answer = desktop->about_to_show(icon, 0);
        EXPECT_TRUE(until([&] { return !answer->empty(); }));
        return *answer;
    }

    // Event(id, "clicked"), then what it posted is handled.
    void click(display_test::TrayDouble::Registration const& icon, UINT id)
    {
        EXPECT_TRUE(desktop->menu_event(icon, static_cast<int>(id)));
        settle();
    }

    PrivateBus m_bus;
    std::unique_ptr<display_test::TrayDouble> desktop;
    std::shared_ptr<platform::display::StatusNotifierTray> m_tray;
};

}

TEST_F(TrayMenuOverTheBus, ThePanelShowsTheProgramsOwnMenuAndItsLaunchOpensTheWindow)
{
    on_running([&](CHideDlg& dialog) {
        platform::testing::advance(1000); // the hidden dialog's first look at the adapter
        auto icon = item();
        ASSERT_FALSE(icon.path.empty());
        EXPECT_EQ(about_to_show(icon), "false") << "captured when the icon was registered";
        std::vector<SeenItem> const panel = seen(desktop->layout(icon));
        std::vector<SeenItem> const own = right_click_menu(dialog);
        EXPECT_EQ(panel, own);
        EXPECT_EQ(panel, (std::vector<SeenItem> { { ID_TRAY_LAUNCH, G_UiStr.IDS_TRAY_LAUNCH, true },
                             { ID_TRAY_DIAGNOSTIC, G_UiStr.IDS_TRAY_SWITCH_DIAGNOSTIC_MODE, true },
                             { ID_TRAY_EXIT, G_UiStr.IDS_TRAY_EXIT, true } }));

        click(icon, ID_TRAY_LAUNCH);
        ASSERT_NE(dialog.m_pVxUI, nullptr);
        HWND const window = dialog.m_pVxUI->m_hWnd;
        EXPECT_EQ(GetActiveWindow(), window);
        char handle[32];
        std::snprintf(handle, sizeof handle, "0x%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
        std::string const tree = platform::display::dump_window_tree();
        std::string const line = "window\t0\t" + std::string(handle) + "\t";
        std::size_t const at = tree.find(line);
        ASSERT_NE(at, std::string::npos) << tree;
        std::string const window_line = tree.substr(at, tree.find('\n', at) - at);
        EXPECT_NE(window_line.find("\tVE"), std::string::npos) << "shown and enabled: " << window_line;

        // A new registration (the panel restarted) and a panel reading the menu leave the window
        // active and its focus where it was.
        HWND const focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        desktop->stop_being_watcher();
        ASSERT_TRUE(desktop->become_watcher());
        ASSERT_TRUE(until([&] { return desktop->registered.size() >= 2; }));
        EXPECT_EQ(about_to_show(icon), "false");
        EXPECT_EQ(GetActiveWindow(), window);
        EXPECT_EQ(GetFocus(), focus);
    });
    run({ "-s" });
}

TEST_F(TrayMenuOverTheBus, WhileTheDiagnosticDialogRunsItsItemIsGrey)
{
    bool ran = false;
    on_dialog("Diagnostic Test", [&](HWND hwnd) {
        ran = true;
        auto icon = item();
        EXPECT_EQ(about_to_show(icon), "true");
        std::vector<SeenItem> const panel = seen(desktop->layout(icon));
        ASSERT_EQ(panel.size(), 3u);
        EXPECT_EQ(panel[1], (SeenItem { ID_TRAY_DIAGNOSTIC, G_UiStr.IDS_TRAY_SWITCH_DIAGNOSTIC_MODE, false }));
        EXPECT_TRUE(panel[0].enabled);
        // A click on the grey item does nothing.
        click(icon, ID_TRAY_DIAGNOSTIC);
        EXPECT_TRUE(IsWindow(hwnd));
        EndDialog(hwnd, IDCANCEL);
    });
    on_running([&](CHideDlg&) {
        auto icon = item();
        ASSERT_EQ(about_to_show(icon), "false");
        click(icon, ID_TRAY_DIAGNOSTIC);
    });
    run({ "-s" });
    EXPECT_TRUE(ran) << "the diagnostic dialog opened from the panel's menu";
}
