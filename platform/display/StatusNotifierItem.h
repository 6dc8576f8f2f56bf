// One tray icon as a StatusNotifierItem object on the session bus: its image (IconPixmap)
// and tip (ToolTip) as properties, with NewIcon and NewToolTip sent when they change, and the
// host's requests back to the icon's owner as the mouse messages of the platform's tray, so
// that the programs' own handlers and owner-drawn menus run as they do for a click:
// Activate as a double click, ContextMenu as a right click, at the screen point the host
// gives; a middle click (SecondaryActivate) and the wheel (Scroll) are answered and do
// nothing, as the programs handle neither on their icon. Its Menu property names the menu the owner shows for a right click, published
// beside it (DbusMenu) for hosts that show menus themselves. Bus thread only.
#pragma once

#include "platform/display/DbusMenu.h"
#include "platform/display/IconImage.h"
#include "platform/display/TraySource.h"

#include <systemd/sd-bus.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

class StatusNotifierItem {
public:
    // Runs a call on the bus thread, from the user-interface thread; drops it when the
    // connection has ended.
    using ToBusThread = std::function<void(std::function<void()>)>;

    // Publishes the object at `path`, and its menu at `path`/Menu; published() tells whether
    // the bus took the object.
    StatusNotifierItem(sd_bus* bus, std::string path, TrayIcon icon, ArgbImage image, ToBusThread to_bus_thread);
    ~StatusNotifierItem();
    StatusNotifierItem(StatusNotifierItem const&) = delete;
    StatusNotifierItem& operator=(StatusNotifierItem const&) = delete;

    bool published() const { return m_slot != nullptr; }
    std::string const& path() const { return m_path; }
    TrayIcon const& icon() const { return m_icon; }
    // Takes the icon's new tip and image, telling hosts of what changed.
    void update(TrayIcon icon, ArgbImage image);
    // The icon is registered with a watcher: its menu is captured for hosts to read.
    void registered();

    // The mouse messages the icon's owner gets for a host's Activate and ContextMenu.
    static std::vector<UINT> activate_messages();
    static std::vector<UINT> context_menu_messages();

private:
    static sd_bus_vtable const vtable[];
    static int get_fixed(sd_bus*, char const*, char const*, char const* property, sd_bus_message* reply, void*, sd_bus_error*);
    static int get_pixmap(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* self, sd_bus_error*);
    static int get_tool_tip(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* self, sd_bus_error*);
    static int get_program(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* self, sd_bus_error*);
    static int get_menu(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* self, sd_bus_error*);
    static int on_activate(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_context_menu(sd_bus_message* call, void* self, sd_bus_error* error);
    static int on_ignored(sd_bus_message* call, void* self, sd_bus_error* error);
    int deliver(sd_bus_message* call, std::vector<UINT> const& messages);
    void emit(char const* signal);
    void capture_menu(std::function<void(user::CapturedMenu)> done);

    sd_bus* m_bus;
    std::string m_path;
    sd_bus_slot* m_slot {};
    TrayIcon m_icon;
    ArgbImage m_image;
    ToBusThread m_to_bus_thread;
    std::shared_ptr<DbusMenu> m_menu;
};

}
