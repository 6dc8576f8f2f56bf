// The desktop's tray over D-Bus, against a private bus with a test double of the desktop's
// watcher and host.
#include "DisplayFixture.h"
#include "TestIcons.h"
#include "TrayDouble.h"

#include "platform/controls/common/Menu.h"
#include "platform/display/StatusNotifierTray.h"
#include "platform/system/tests/PrivateBus.h"
#include "platform/user/Input.h"
#include "platform/user/MenuCapture.h"
#include "platform/user/WindowCore.h"

#include <systemd/sd-bus.h>

#include <functional>
#include <utility>

using namespace platform::display;
using display_test::DisplayTest;
using display_test::Pixmap;
using display_test::TrayDouble;
using platform::system::testing::PrivateBus;

namespace {

constexpr UINT tray_callback = WM_USER + 100;

struct Mouse {
    UINT id;
    UINT message;
    POINT cursor;
};
std::vector<Mouse> g_mouse;
// Runs while the owner handles a right button press, as its menu loop would run.
std::function<void(HWND)> g_menu;
// The owner's own menu for a right click, shown each time; none when empty.
std::function<void(HWND)> g_owner_menu;
std::vector<UINT> g_commands; // WM_COMMAND ids the owner got

LRESULT tray_owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // A menu captured for the desktop's tray is no click of the user's: only the menu is shown.
    if (message == tray_callback && platform::user::capturing_menus()) {
        if (lparam == WM_RBUTTONDOWN && g_owner_menu)
            g_owner_menu(hwnd);
        return 0;
    }
    if (message == tray_callback) {
        g_mouse.push_back({ static_cast<UINT>(wparam), static_cast<UINT>(lparam), platform::user::cursor_position() });
        if (lparam == WM_RBUTTONDOWN && g_menu)
            std::exchange(g_menu, nullptr)(hwnd);
        if (lparam == WM_RBUTTONDOWN && g_owner_menu)
            g_owner_menu(hwnd);
    }
    if (message == WM_COMMAND)
        g_commands.push_back(LOWORD(wparam));
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class TrayRecorder final : public Presenter {
public:
    void damaged(HWND, RECT const&) override { }
    void tray_changed() override { ++changes; }
    std::string_view name() const override { return "recorder"; }
    int changes = 0;
};

class StatusNotifierTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        g_mouse.clear();
        g_menu = nullptr;
        g_owner_menu = nullptr;
        g_commands.clear();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpfnWndProc = tray_owner_proc;
            wc.lpszClassName = "BusTrayOwner";
            registered = RegisterClass(&wc) != 0;
        }
        // Under a name of its own: a class of that name from another test would take the
        // callbacks these tests look for.
        ASSERT_TRUE(registered);
        owner = CreateWindowEx(0, "BusTrayOwner", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        sd_bus* bus = m_bus.client();
        ASSERT_NE(bus, nullptr);
        desktop = std::make_unique<TrayDouble>(bus);
        auto recorder = std::make_unique<TrayRecorder>();
        presenter = recorder.get();
        install_presenter(std::move(recorder));
    }

    void TearDown() override
    {
        g_owner_menu = nullptr;
        set_desktop_tray(nullptr);
        bus_tray.reset();
        desktop.reset();
        for (HICON icon : m_icons)
            DestroyIcon(icon);
        DisplayTest::TearDown();
    }

    void start_tray()
    {
        std::string error;
        bus_tray = StatusNotifierTray::start(m_bus.address(), error);
        ASSERT_NE(bus_tray, nullptr) << error;
        set_desktop_tray(bus_tray);
    }

    HICON icon_of(std::uint32_t colour)
    {
        m_icons.push_back(display_test::make_icon(colour));
        return m_icons.back();
    }

    // What Shell_NotifyIcon would have done: the icons change and everybody is told.
    void show(std::vector<TrayIcon> icons)
    {
        tray->set(std::move(icons));
        report_tray_changed();
    }

    bool until(std::function<bool()> const& done) { return PrivateBus::until(desktop->bus(), done); }

    PrivateBus m_bus;
    HWND owner {};
    std::unique_ptr<TrayDouble> desktop;
    std::shared_ptr<StatusNotifierTray> bus_tray;
    TrayRecorder* presenter {};
    std::vector<HICON> m_icons;
};

// The pixel at (x, y) of a pixmap: ARGB in network byte order.
std::vector<std::uint8_t> pixel(Pixmap const& pixmap, int x, int y)
{
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixmap.width) + static_cast<std::size_t>(x)) * 4;
    if (at + 4 > pixmap.bytes.size())
        return {};
    return { pixmap.bytes.begin() + static_cast<std::ptrdiff_t>(at), pixmap.bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4 };
}

}

TEST_F(StatusNotifierTest, IconRegistersWithTheWatcherAndItsTipAndPixmapFollowTheModel)
{
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    EXPECT_TRUE(bus_tray->shows_icons()) << "a watcher was there at the start";

    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
    auto item = desktop->registered[0];
    EXPECT_EQ(item.sender, bus_tray->bus_name());
    EXPECT_TRUE(presenter_tray_icons().empty()) << "the presenter shows no icon of its own";
    EXPECT_EQ(tray_icons().size(), 1u) << "snapshots still list it";

    EXPECT_EQ(desktop->tool_tip(item), "Link is up|");
    EXPECT_EQ(desktop->text_property(item, "Status"), "Active");
    EXPECT_EQ(desktop->text_property(item, "Category"), "ApplicationStatus");
    Pixmap image = desktop->pixmap(item);
    ASSERT_EQ(image.width, display_test::icon_side);
    ASSERT_EQ(image.height, display_test::icon_side);
    EXPECT_EQ(pixel(image, 0, 0), (std::vector<std::uint8_t> { 0, 0, 0, 0 })) << "masked: transparent";
    EXPECT_EQ(pixel(image, 15, display_test::transparent_rows), (std::vector<std::uint8_t> { 0xFF, 0xCC, 0x22, 0x11 }));

    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Weak signal" } });
    ASSERT_TRUE(until([&] { return desktop->new_tips == 1; }));
    EXPECT_EQ(desktop->new_icons, 0) << "the same image under a new handle is no new icon";
    EXPECT_EQ(desktop->tool_tip(item), "Weak signal|");

    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00003377), "Weak signal" } });
    ASSERT_TRUE(until([&] { return desktop->new_icons == 1; }));
    EXPECT_EQ(desktop->new_tips, 1);
    EXPECT_EQ(pixel(desktop->pixmap(item), 3, 9), (std::vector<std::uint8_t> { 0xFF, 0x00, 0x33, 0x77 }));
    EXPECT_EQ(desktop->registered.size(), 1u) << "a changed icon registers once";
}

TEST_F(StatusNotifierTest, ActivateIsADoubleClickAndContextMenuARightClick)
{
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
    auto item = desktop->registered[0];

    struct Case {
        char const* method;
        POINT at;
        std::vector<UINT> expected;
    };
    Case const cases[] = {
        // The programs open their window on WM_LBUTTONDBLCLK and their menu on WM_RBUTTONDOWN.
        { "Activate", { 1200, 790 }, { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP } },
        { "ContextMenu", { 1210, 795 }, { WM_RBUTTONDOWN, WM_RBUTTONUP } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.method);
        g_mouse.clear();
        ASSERT_TRUE(desktop->call(item, c.method, c.at.x, c.at.y));
        ASSERT_TRUE(until([&] { return g_mouse.size() == c.expected.size(); }));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(g_mouse[i].id, 7u);
            EXPECT_EQ(g_mouse[i].message, c.expected[i]) << i;
            // The menu opens where the host says the pointer is.
            EXPECT_EQ(g_mouse[i].cursor.x, c.at.x);
            EXPECT_EQ(g_mouse[i].cursor.y, c.at.y);
        }
    }
}

// The programs handle neither a middle click nor the wheel on their icon: the host's calls are
// answered, and the owner gets nothing.
TEST_F(StatusNotifierTest, AMiddleClickOrTheWheelOnTheIconDoesNothing)
{
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
    auto item = desktop->registered[0];
    EXPECT_TRUE(desktop->call(item, "SecondaryActivate", 1200, 790));
    EXPECT_TRUE(desktop->scroll(item, 120, "vertical"));
    EXPECT_TRUE(desktop->scroll(item, -120, "horizontal"));
    // Whatever the calls handed over was handed over before they were answered, so it runs
    // before a marker handed over now.
    bool marker = false;
    platform::user::post_to_ui_thread([&] { marker = true; });
    ASSERT_TRUE(until([&] { return marker; }));
    platform::testing::pump_until_idle();
    EXPECT_TRUE(g_mouse.empty());
    EXPECT_TRUE(g_commands.empty());
}

// A host that asks for the menu again while it is open gets no second, nested menu: the open
// menu holds the mouse capture, and the request is ignored as a second right click would be.
TEST_F(StatusNotifierTest, AContextMenuRequestWhileTheMenuIsOpenIsIgnored)
{
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
    auto item = desktop->registered[0];
    int menus = 0;
    g_menu = [&](HWND hwnd) {
        ++menus;
        SetCapture(hwnd);
        ASSERT_TRUE(desktop->call(item, "ContextMenu", 1220, 800));
        // The bus answered after handing the request over, so a marker handed over now runs
        // after it.
        bool marker = false;
        platform::user::post_to_ui_thread([&] { marker = true; });
        ASSERT_TRUE(until([&] { return marker; }));
        ReleaseCapture();
    };
    ASSERT_TRUE(desktop->call(item, "ContextMenu", 1210, 795));
    ASSERT_TRUE(until([&] { return g_mouse.size() >= 2 && !g_menu; }));
    EXPECT_EQ(menus, 1);
    ASSERT_EQ(g_mouse.size(), 2u);
    EXPECT_EQ(g_mouse[0].message, UINT(WM_RBUTTONDOWN));
    EXPECT_EQ(g_mouse[1].message, UINT(WM_RBUTTONUP));
    // Once the menu is closed, the next request opens it again.
    g_mouse.clear();
    ASSERT_TRUE(desktop->call(item, "ContextMenu", 1210, 795));
    ASSERT_TRUE(until([&] { return g_mouse.size() == 2; }));
    EXPECT_EQ(g_mouse[0].message, UINT(WM_RBUTTONDOWN));
}

TEST_F(StatusNotifierTest, WithoutAWatcherThePresenterShowsTheIconsUntilOneComes)
{
    start_tray();
    EXPECT_FALSE(bus_tray->shows_icons());
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    EXPECT_EQ(presenter_tray_icons().size(), 1u);

    int changes = presenter->changes;
    ASSERT_TRUE(desktop->become_watcher());
    // The presenter is told to look again.
    ASSERT_TRUE(until([&] {
        return desktop->registered.size() == 1 && bus_tray->shows_icons() && presenter->changes > changes;
    }));
    EXPECT_TRUE(presenter_tray_icons().empty());
    EXPECT_EQ(desktop->tool_tip(desktop->registered[0]), "Link is up|");

    desktop->stop_being_watcher();
    ASSERT_TRUE(until([&] { return !bus_tray->shows_icons(); }));
    EXPECT_EQ(presenter_tray_icons().size(), 1u) << "back to the presenter's own tray";
}

TEST_F(StatusNotifierTest, AWatcherThatRefusesTheIconLeavesItToThePresenter)
{
    ASSERT_TRUE(desktop->become_watcher());
    desktop->refuse = true;
    start_tray();
    EXPECT_TRUE(bus_tray->shows_icons());
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return !bus_tray->shows_icons(); }));
    EXPECT_EQ(presenter_tray_icons().size(), 1u);
}

TEST_F(StatusNotifierTest, ARemovedIconLeavesTheBusAndTheOthersComeBack)
{
    // Watchers forget an item when its bus name goes.
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "First" },
        TrayIcon { owner, 8, tray_callback, icon_of(0x00003377), "Second" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 2; }));
    std::string first_name = desktop->registered[0].sender;

    show({ TrayIcon { owner, 8, tray_callback, icon_of(0x00003377), "Second" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 3; }));
    EXPECT_FALSE(desktop->has_owner(first_name));
    auto again = desktop->registered[2];
    EXPECT_NE(again.sender, first_name);
    EXPECT_EQ(desktop->tool_tip(again), "Second|");
    EXPECT_TRUE(bus_tray->shows_icons());
}

TEST_F(StatusNotifierTest, ASessionBusThatGoesLeavesTheIconsToThePresenter)
{
    ASSERT_TRUE(desktop->become_watcher());
    start_tray();
    show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
    ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
    int changes = presenter->changes;

    m_bus.stop();
    ASSERT_TRUE(until([&] { return !bus_tray->shows_icons() && presenter->changes > changes; }));
    EXPECT_EQ(presenter_tray_icons().size(), 1u);
}

// [SECTION] The published menu

namespace {

// A menu tree as lines "id property=value ...", indented by depth: what a panel would show.
void describe(display_test::MenuEntry const& entry, int depth, std::string& out)
{
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(entry.id);
    for (auto const& [name, value] : entry.properties)
        out += " " + name + "=" + value;
    out += "\n";
    for (auto const& child : entry.children)
        describe(child, depth + 1, out);
}

std::string describe(display_test::MenuLayout const& layout)
{
    std::string out;
    describe(layout.root, 0, out);
    return out;
}

// The owner's menu: the texts a panel turns into labels ("&", "&&", "_"), a grey item, a
// checked item, a separator, a sub-menu and an item without a command id (id 0, which names
// the root over the bus); `grey_open` greys the first item too.
struct OwnerMenu {
    bool grey_open = false;
    int shown = 0; // menus opened as windows
    HWND foreground = nullptr; // brought forward before the menu, as the programs do

    void show(HWND owner)
    {
        HMENU more = CreatePopupMenu();
        AppendMenu(more, MF_STRING, 104, "Deep");
        HMENU menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING | (grey_open ? MF_GRAYED : 0), 101, "&Open");
        AppendMenu(menu, MF_STRING | MF_GRAYED, 102, "Save && quit");
        AppendMenu(menu, MF_STRING | MF_CHECKED, 103, "snake_case");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
        AppendMenu(menu, MF_STRING, 0, "No command");
        if (foreground)
            SetForegroundWindow(foreground);
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, 0, 0, 0, owner, nullptr);
        DestroyMenu(menu);
    }
};

}

class StatusNotifierMenuTest : public StatusNotifierTest {
protected:
    void SetUp() override
    {
        StatusNotifierTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::commctrl::set_menu_hook([this](platform::commctrl::OpenMenu& open) {
            ++menu.shown;
            open.cancel();
        });
        g_owner_menu = [this](HWND hwnd) {
            if (shows_menu)
                menu.show(hwnd);
        };
        ASSERT_TRUE(desktop->become_watcher());
        start_tray();
        show({ TrayIcon { owner, 7, tray_callback, icon_of(0x00CC2211), "Link is up" } });
        ASSERT_TRUE(until([&] { return desktop->registered.size() == 1; }));
        item = desktop->registered[0];
        // The menu captured at registration is published.
        ASSERT_TRUE(until([&] { return !desktop->layout_updates.empty(); }));
    }

    void TearDown() override
    {
        platform::commctrl::set_menu_hook(nullptr);
        StatusNotifierTest::TearDown();
    }

    // AboutToShow(id), waited for: "true", "false" or "error".
    std::string about_to_show(int id)
    {
        auto answer = desktop->about_to_show(item, id);
        EXPECT_TRUE(until([&] { return !answer->empty(); }));
        return *answer;
    }

    OwnerMenu menu;
    bool shows_menu = true; // false: the owner shows no menu (as while its dialog runs)
    display_test::TrayDouble::Registration item;
};

TEST_F(StatusNotifierMenuTest, APanelReadsTheMenuTheOwnerShowsWithoutOpeningIt)
{
    HWND active = CreateWindowEx(0, "BusTrayOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(active);
    menu.foreground = owner;

    EXPECT_EQ(desktop->menu_path(item), item.path + "/Menu");
    EXPECT_EQ(desktop->menu_text_property(item, "TextDirection"), "ltr");
    EXPECT_EQ(desktop->menu_text_property(item, "Status"), "normal");
    EXPECT_EQ(about_to_show(0), "false") << "captured already when the icon was registered";
    display_test::MenuLayout layout = desktop->layout(item);
    ASSERT_TRUE(layout.read);
    EXPECT_EQ(describe(layout),
        "0 children-display=submenu\n"
        "  101 enabled=true label=_Open\n"
        "  102 enabled=false label=Save & quit\n"
        "  103 enabled=true label=snake__case toggle-state=1 toggle-type=checkmark\n"
        "  65536 type=separator\n"
        "  65537 children-display=submenu enabled=true label=_More\n"
        "    104 enabled=true label=Deep\n"
        "  65538 enabled=true label=No command\n");
    EXPECT_EQ(describe(desktop->layout(item, 65537, 0)), "65537 children-display=submenu enabled=true label=_More\n");
    EXPECT_EQ(about_to_show(65537), "false") << "sub-menus come with the root";
    EXPECT_EQ(about_to_show(4242), "error");

    EXPECT_EQ(menu.shown, 0) << "no menu window";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), active) << "the owner's foreground step changes nothing";
    DestroyWindow(active);
}

TEST_F(StatusNotifierMenuTest, AChangedMenuGetsANewRevisionAndPanelsAreTold)
{
    ASSERT_EQ(about_to_show(0), "false");
    unsigned const first = desktop->layout(item).revision;
    std::size_t const updates = desktop->layout_updates.size();

    struct Case {
        char const* name;
        bool grey_open;
        char const* answer;
        unsigned revision_step;
    };
    Case const cases[] = {
        { "the open item greyed", true, "true", 1 },
        { "the same again", true, "false", 0 },
        { "back as it was", false, "true", 1 },
    };
    unsigned revision = first;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        menu.grey_open = c.grey_open;
        desktop->properties_updated.clear();
        EXPECT_EQ(about_to_show(0), c.answer);
        display_test::MenuLayout layout = desktop->layout(item);
        revision += c.revision_step;
        EXPECT_EQ(layout.revision, revision);
        ASSERT_FALSE(layout.root.children.empty());
        EXPECT_EQ(layout.root.children[0].properties["enabled"], c.grey_open ? "false" : "true");
        if (c.revision_step) {
            ASSERT_TRUE(until([&] { return !desktop->layout_updates.empty() && desktop->layout_updates.back() == revision; }));
            ASSERT_TRUE(until([&] { return !desktop->properties_updated.empty(); }));
            EXPECT_EQ(desktop->properties_updated, std::vector<int> { 101 });
        }
    }
    EXPECT_EQ(desktop->layout_updates.size(), updates + 2);
}

TEST_F(StatusNotifierMenuTest, OnlyAClickOnAnItemEnabledInTheLastCapturePostsItsCommand)
{
    ASSERT_EQ(about_to_show(0), "false");
    struct Case {
        char const* name;
        int id;
        char const* event;
        bool answered;
        std::vector<UINT> commands;
    };
    Case const cases[] = {
        { "enabled", 101, "clicked", true, { 101 } },
        { "enabled, in the sub-menu", 104, "clicked", true, { 104 } },
        { "hovered, not clicked", 101, "hovered", true, {} },
        { "grey", 102, "clicked", true, {} },
        { "separator", 65536, "clicked", true, {} },
        { "sub-menu", 65537, "clicked", true, {} },
        { "an item without a command id", 65538, "clicked", true, {} },
        { "unknown", 999, "clicked", false, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        g_commands.clear();
        EXPECT_EQ(desktop->menu_event(item, c.id, c.event), c.answered);
        // The command is posted before the call is answered.
        platform::testing::pump_until_idle();
        EXPECT_EQ(g_commands, c.commands);
    }
    // Greyed in a later capture, the item is not chosen any more.
    menu.grey_open = true;
    ASSERT_EQ(about_to_show(0), "true");
    g_commands.clear();
    EXPECT_TRUE(desktop->menu_event(item, 101));
    platform::testing::pump_until_idle();
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(StatusNotifierMenuTest, AnOwnerThatShowsNoMenuGivesAnEmptyRoot)
{
    shows_menu = false;
    EXPECT_EQ(about_to_show(0), "true");
    display_test::MenuLayout layout = desktop->layout(item);
    ASSERT_TRUE(layout.read);
    EXPECT_EQ(describe(layout), "0 children-display=submenu\n");
    EXPECT_FALSE(desktop->menu_event(item, 101));
    platform::testing::pump_until_idle();
    EXPECT_TRUE(g_commands.empty());
}
