// A tray icon's menu as the desktop's panels read it over the bus (the com.canonical.dbusmenu
// interface), published beside the icon's StatusNotifierItem on the same connection. The menu
// is the one the icon's owner shows for a right click, captured (platform/user/MenuCapture.h)
// when the icon is registered and each time a panel is about to show the menu, never on a
// timer. Bus thread only: the capture runs on the user-interface thread, and the bus thread
// never waits for it; a panel's AboutToShow is answered when the capture comes back, while
// GetLayout answers the last capture at once.
#pragma once

#include "platform/user/MenuCapture.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::display {

// One value of a menu item's properties, as the protocol carries it (b, i or s).
using MenuValue = std::variant<bool, std::int32_t, std::string>;
using MenuProperties = std::vector<std::pair<std::string, MenuValue>>;

// One item of the published layout. Id 0 is the root; an item with a command has the command
// id, and separators and sub-menus get ids above 0xFFFF, where no command id goes.
struct MenuNode {
    std::int32_t id {};
    UINT command {}; // 0 for the root, separators and sub-menus
    bool enabled {};
    MenuProperties properties;
    std::vector<std::size_t> children; // positions in the layout

    bool operator==(MenuNode const&) const = default;
};

// The label a panel shows for a menu text: the access key's "&x" becomes "_x", "&&" an "&",
// and an "_" of the text "__".
std::string menu_label(std::string const& text);
// The layout of a captured menu; the root comes first.
std::vector<MenuNode> menu_layout(user::CapturedMenu const& menu);

class DbusMenu : public std::enable_shared_from_this<DbusMenu> {
public:
    // Takes a capture of the menu on the user-interface thread and hands it back with `done`
    // on the bus thread; `done` is not called when the connection ends first.
    using Capture = std::function<void(std::function<void(user::CapturedMenu)> done)>;

    DbusMenu(sd_bus* bus, std::string path, Capture capture);
    ~DbusMenu();
    DbusMenu(DbusMenu const&) = delete;
    DbusMenu& operator=(DbusMenu const&) = delete;

    bool published() const { return m_slot != nullptr; }
    std::string const& path() const { return m_path; }
    // A capture for the icon's registration with the desktop.
    void refresh();

private:
    static sd_bus_vtable const vtable[];
    static int get_property(sd_bus*, char const*, char const*, char const* property, sd_bus_message* reply, void*, sd_bus_error*);
    static int on_get_layout(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_get_group_properties(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_get_property(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_event(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_event_group(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_about_to_show(sd_bus_message* call, void* self, sd_bus_error* error);

    MenuNode const* node(std::int32_t id) const;
    int append_node(sd_bus_message* reply, MenuNode const& node, int depth, std::vector<std::string> const& names) const;
    bool clicked(std::int32_t id, std::string const& event);
    void request_capture();
    void captured(user::CapturedMenu menu);
    void publish_changes(std::vector<MenuNode> const& before);

    sd_bus* m_bus;
    std::string m_path;
    Capture m_capture;
    sd_bus_slot* m_slot {};
    HWND m_owner {};
    std::vector<MenuNode> m_layout;
    std::uint32_t m_revision {};
    bool m_capturing {};
    bool m_again {};                         // another capture is wanted after the one running
    std::vector<sd_bus_message*> m_waiting;  // AboutToShow calls the running capture answers
    std::vector<sd_bus_message*> m_next;     // AboutToShow calls that came during it
};

}
