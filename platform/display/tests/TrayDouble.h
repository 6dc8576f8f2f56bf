// A test double of the desktop's side of the StatusNotifierItem tray, on a private bus: it
// plays the StatusNotifierWatcher (it records registrations, and can refuse them) and the
// host (it reads an item's properties, hears its signals and calls its methods, and reads and
// clicks the item's published menu), as a desktop's panel would. Its calls wait at most the
// connection's method time-out.
#pragma once

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace display_test {

// Interface names for the item and its menu; the signal matches and every property read or method
// call below use them.
constexpr char item_interface[] = "org.kde.StatusNotifierItem";
constexpr char menu_interface[] = "com.canonical.dbusmenu";

// One item of a published menu as a panel reads it: its id, its properties (values written as
// text: "true"/"false", numbers, strings) and its children.
struct MenuEntry {
    // Taken from the struct's int; 0 is the root that GetLayout returns for parent 0.
    int id {};
    // Keyed by property name; a value of a type other than b, i or s, or one that cannot be read,
    // is "?".
    std::map<std::string, std::string> properties;
    std::vector<MenuEntry> children;
};
// One GetLayout answer: the revision the item reported and the tree under the asked parent.
struct MenuLayout {
    unsigned revision {};
    MenuEntry root;
    // Stays false when the call fails, the revision cannot be read or any entry of the tree fails
    // to parse.
    bool read {}; // false when the call failed
};

// The first pixmap of IconPixmap only; 0 by 0 with no bytes when the array is empty or unreadable.
struct Pixmap {
    int width {};
    int height {};
    std::vector<std::uint8_t> bytes;
};

// Owns the connection it is given: the destructor flushes, closes and releases it. Nothing here
// processes the bus, so the signal handlers and async replies fire only while the caller runs the
// bus.
class TrayDouble {
public:
    explicit TrayDouble(sd_bus* bus)
        : m_bus(bus)
    {
        // A null sender and path match the signal from any sender on any path; a null slot leaves
        // the match floating, living as long as the bus.
        sd_bus_match_signal(m_bus, nullptr, nullptr, nullptr, item_interface, "NewIcon", &TrayDouble::on_new_icon, this);
        sd_bus_match_signal(m_bus, nullptr, nullptr, nullptr, item_interface, "NewToolTip", &TrayDouble::on_new_tip, this);
        sd_bus_match_signal(m_bus, nullptr, nullptr, nullptr, menu_interface, "LayoutUpdated", &TrayDouble::on_layout_updated, this);
        sd_bus_match_signal(m_bus, nullptr, nullptr, nullptr, menu_interface, "ItemsPropertiesUpdated",
            &TrayDouble::on_properties_updated, this);
    }
    ~TrayDouble()
    {
        // The watcher object goes before the bus is closed; after stop_being_watcher the slot is
        // already null, so this unref is harmless.
        sd_bus_slot_unref(m_watcher);
        sd_bus_flush_close_unref(m_bus);
    }

    sd_bus* bus() const { return m_bus; }

    // [SECTION] Watcher
    bool become_watcher()
    {
        // Both steps must succeed; with flags 0 the name request fails outright when another
        // connection already owns the name, leaving the object registered.
        return sd_bus_add_object_vtable(m_bus, &m_watcher, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                   watcher_vtable, this)
            >= 0
            && sd_bus_request_name(m_bus, "org.kde.StatusNotifierWatcher", 0) >= 0;
    }
    void stop_being_watcher()
    {
        // The name is released before the object goes, so from then on callers find no watcher at
        // all.
        sd_bus_release_name(m_bus, "org.kde.StatusNotifierWatcher");
        m_watcher = sd_bus_slot_unref(m_watcher);
    }

    struct Registration {
        std::string sender;
        std::string path;
    };
    // Appended by on_register in the order registrations arrive; each one identifies an item for
    // the host calls below.
    std::vector<Registration> registered;
    // When set, registrations get an error reply and are not recorded.
    bool refuse { false };
    // Incremented per NewIcon or NewToolTip signal from any item; arguments are ignored.
    int new_icons { 0 };
    int new_tips { 0 };

    // [SECTION] Host
    std::string tool_tip(Registration const& item)
    {
        // get leaves the reply positioned inside the property's variant, so the struct is entered
        // directly.
        sd_bus_message* reply = get(item, "ToolTip", "(sa(iiay)ss)");
        char const* icon_name = nullptr;
        char const* title = nullptr;
        char const* text = nullptr;
        // "?" when the property or any field cannot be read; the icon name and pixmaps are
        // skipped, so a title "Mail" with text "3 unread" gives "Mail|3 unread".
        std::string tip = "?";
        if (reply && sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss") >= 0
            && sd_bus_message_read(reply, "s", &icon_name) >= 0 && sd_bus_message_skip(reply, "a(iiay)") >= 0
            && sd_bus_message_read(reply, "ss", &title, &text) >= 0)
            tip = std::string(title) + "|" + text;
        sd_bus_message_unref(reply);
        return tip;
    }

    Pixmap pixmap(Registration const& item)
    {
        sd_bus_message* reply = get(item, "IconPixmap", "a(iiay)");
        Pixmap out;
        void const* data = nullptr;
        std::size_t size = 0;
        // A return of 0 from entering means an empty array or struct, which also leaves the pixmap
        // empty.
        if (reply && sd_bus_message_enter_container(reply, 'a', "(iiay)") > 0
            && sd_bus_message_enter_container(reply, 'r', "iiay") > 0
            && sd_bus_message_read(reply, "ii", &out.width, &out.height) >= 0
            && sd_bus_message_read_array(reply, 'y', &data, &size) >= 0) {
            auto const* bytes = static_cast<std::uint8_t const*>(data);
            out.bytes.assign(bytes, bytes + size);
        }
        sd_bus_message_unref(reply);
        return out;
    }

    std::string text_property(Registration const& item, char const* name)
    {
        char* value = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        std::string out = "?";
        // The string is allocated by sd-bus and freed below; on failure value stays null and the
        // result stays "?".
        if (sd_bus_get_property_string(m_bus, item.sender.c_str(), item.path.c_str(), item_interface, name, &error, &value) >= 0)
            out = value;
        free(value);
        sd_bus_error_free(&error);
        return out;
    }

    // Calls any item method taking two ints (the click position); the reply body is ignored, only
    // success counts.
    bool call(Registration const& item, char const* method, int x, int y)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_call_method(m_bus, item.sender.c_str(), item.path.c_str(), item_interface, method, &error, nullptr,
            "ii", x, y);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    // Scroll(delta, orientation), as a host calls it for the wheel on the icon.
    bool scroll(Registration const& item, int delta, char const* orientation)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_call_method(m_bus, item.sender.c_str(), item.path.c_str(), item_interface, "Scroll", &error, nullptr,
            "is", delta, orientation);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    bool has_owner(std::string const& name)
    {
        int has = 0;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // Asks the bus driver; an error reply reads as no owner.
        if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", &error, &reply, "s", name.c_str())
            >= 0)
            sd_bus_message_read(reply, "b", &has);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return has != 0;
    }

    // [SECTION] Menu host
    // The item's Menu property, read once per item as a panel does (the property is constant);
    // "?" when it cannot be read.
    std::string menu_path(Registration const& item)
    {
        // Sender plus path identifies the item; only a read path is cached, so a failed read is
        // tried again next time.
        std::string const key = item.sender + item.path;
        if (auto known = m_menu_paths.find(key); known != m_menu_paths.end())
            return known->second;
        sd_bus_message* reply = get(item, "Menu", "o");
        char const* path = nullptr;
        std::string out = "?";
        if (reply && sd_bus_message_read(reply, "o", &path) >= 0)
            out = path;
        sd_bus_message_unref(reply);
        if (out != "?")
            m_menu_paths.emplace(key, out);
        return out;
    }

    // Like text_property, but on the menu object at the item's cached Menu path.
    std::string menu_text_property(Registration const& item, char const* name)
    {
        char* value = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        std::string out = "?";
        if (sd_bus_get_property_string(m_bus, item.sender.c_str(), menu_path(item).c_str(), menu_interface, name, &error, &value) >= 0)
            out = value;
        free(value);
        sd_bus_error_free(&error);
        return out;
    }

    // The answer of an AboutToShow call sent without waiting: empty until it comes, "true" or
    // "false", or "error".
    using Answer = std::shared_ptr<std::string>;
    Answer about_to_show(Registration const& item, int id)
    {
        // The caller and the callback share the string; kept is a heap holder whose ownership
        // passes to the slot once the call is sent.
        auto answer = std::make_shared<std::string>();
        auto* kept = new Answer(answer);
        sd_bus_slot* slot = nullptr;
        int r = sd_bus_call_method_async(m_bus, &slot, item.sender.c_str(), menu_path(item).c_str(), menu_interface,
            "AboutToShow", &TrayDouble::on_about_to_show, kept, "i", id);
        // No slot was made, so the holder is deleted here and the answer is final at once.
        if (r < 0) {
            *answer = "error";
            delete kept;
            return answer;
        }
        // The slot frees the answer's holder when the call is answered or the bus closes.
        sd_bus_slot_set_destroy_callback(slot, [](void* p) { delete static_cast<Answer*>(p); });
        // Floating hands the slot to the bus, so dropping this reference does not cancel the call.
        sd_bus_slot_set_floating(slot, 1);
        sd_bus_slot_unref(slot);
        return answer;
    }

    // Parent 0 is the root; depth -1 asks for every level; the trailing 0 is an empty property
    // list, asking for all properties.
    MenuLayout layout(Registration const& item, int parent = 0, int depth = -1)
    {
        MenuLayout out;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_call_method(m_bus, item.sender.c_str(), menu_path(item).c_str(), menu_interface, "GetLayout", &error,
                &reply, "iias", parent, depth, 0)
                >= 0
            && sd_bus_message_read(reply, "u", &out.revision) >= 0)
            out.read = read_entry(reply, out.root);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return out;
    }

    // Event(id, event, an empty string, 0); false on an error reply.
    bool menu_event(Registration const& item, int id, char const* event = "clicked")
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        // The variant carries an empty string and the timestamp is 0.
        int r = sd_bus_call_method(m_bus, item.sender.c_str(), menu_path(item).c_str(), menu_interface, "Event", &error,
            nullptr, "isvu", id, event, "s", "", 0u);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    // Filled by on_layout_updated; the parent id of each signal is not kept.
    std::vector<unsigned> layout_updates;   // revisions of LayoutUpdated, in order
    std::vector<int> properties_updated; // ids named by ItemsPropertiesUpdated, in order

private:
    // Reads one (ia{sv}av) struct recursively: each child sits in a variant holding the same
    // struct. Any failure returns false at once, leaving the tree partly filled.
    static bool read_entry(sd_bus_message* m, MenuEntry& out)
    {
        if (sd_bus_message_enter_container(m, 'r', "ia{sv}av") <= 0 || sd_bus_message_read(m, "i", &out.id) < 0
            || sd_bus_message_enter_container(m, 'a', "{sv}") <= 0)
            return false;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            char const* name = nullptr;
            char const* type = nullptr;
            // The variant's inner type is peeked so it can be entered whatever it holds.
            if (sd_bus_message_read(m, "s", &name) < 0 || sd_bus_message_peek_type(m, nullptr, &type) < 0
                || sd_bus_message_enter_container(m, 'v', type) <= 0)
                return false;
            std::string value = "?";
            int b = 0;
            std::int32_t i = 0;
            char const* text = nullptr;
            if (std::string(type) == "b" && sd_bus_message_read(m, "b", &b) >= 0)
                value = b ? "true" : "false";
            else if (std::string(type) == "i" && sd_bus_message_read(m, "i", &i) >= 0)
                value = std::to_string(i);
            else if (std::string(type) == "s" && sd_bus_message_read(m, "s", &text) >= 0)
                value = text;
            out.properties[name] = value;
            // Leaves the variant, then the dict entry.
            if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0)
                return false;
        }
        // Leaves the property array and enters the children array.
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_enter_container(m, 'a', "v") <= 0)
            return false;
        while (sd_bus_message_enter_container(m, 'v', "(ia{sv}av)") > 0) {
            out.children.emplace_back();
            if (!read_entry(m, out.children.back()) || sd_bus_message_exit_container(m) < 0)
                return false;
        }
        // Leaves the children array, then the entry's struct.
        return sd_bus_message_exit_container(m) >= 0 && sd_bus_message_exit_container(m) >= 0;
    }

    // slot is the heap holder passed at send time; the slot's destroy callback deletes it, not
    // this handler.
    static int on_about_to_show(sd_bus_message* reply, void* slot, sd_bus_error*)
    {
        auto* answer = static_cast<Answer*>(slot);
        int changed = 0;
        // An error reply or a body without a boolean both give "error".
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "b", &changed) < 0)
            **answer = "error";
        else
            **answer = changed ? "true" : "false";
        return 0;
    }
    static int on_layout_updated(sd_bus_message* signal, void* self, sd_bus_error*)
    {
        unsigned revision = 0;
        std::int32_t parent = 0;
        if (sd_bus_message_read(signal, "ui", &revision, &parent) >= 0)
            static_cast<TrayDouble*>(self)->layout_updates.push_back(revision);
        return 0;
    }
    static int on_properties_updated(sd_bus_message* signal, void* self, sd_bus_error*)
    {
        // Only the first argument, the updated properties, is read; ids are kept up to the first
        // malformed entry.
        if (sd_bus_message_enter_container(signal, 'a', "(ia{sv})") <= 0)
            return 0;
        while (sd_bus_message_enter_container(signal, 'r', "ia{sv}") > 0) {
            std::int32_t id = 0;
            if (sd_bus_message_read(signal, "i", &id) < 0 || sd_bus_message_skip(signal, "a{sv}") < 0
                || sd_bus_message_exit_container(signal) < 0)
                return 0;
            static_cast<TrayDouble*>(self)->properties_updated.push_back(id);
        }
        return 0;
    }

    // Returns the reply positioned inside the variant of `type`, or null on failure; the caller
    // unrefs it, null included.
    sd_bus_message* get(Registration const& item, char const* name, char const* type)
    {
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_get_property(m_bus, item.sender.c_str(), item.path.c_str(), item_interface, name, &error, &reply, type) < 0)
            reply = sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return reply;
    }

    static int on_register(sd_bus_message* call, void* self, sd_bus_error* error)
    {
        auto* double_ = static_cast<TrayDouble*>(self);
        char const* path = nullptr;
        // A negative return makes sd-bus send an error reply itself.
        if (sd_bus_message_read(call, "s", &path) < 0)
            return -EINVAL;
        if (double_->refuse)
            return sd_bus_error_set(error, "org.freedesktop.DBus.Error.Failed", "not today");
        // The sender is the caller's unique name and the string argument is stored as given,
        // whether a path or a bus name.
        double_->registered.push_back({ sd_bus_message_get_sender(call), path });
        return sd_bus_reply_method_return(call, "");
    }
    static int on_new_icon(sd_bus_message*, void* self, sd_bus_error*)
    {
        ++static_cast<TrayDouble*>(self)->new_icons;
        return 0;
    }
    static int on_new_tip(sd_bus_message*, void* self, sd_bus_error*)
    {
        ++static_cast<TrayDouble*>(self)->new_tips;
        return 0;
    }

    static sd_bus_vtable const watcher_vtable[];
    sd_bus* m_bus;
    sd_bus_slot* m_watcher {};
    // Filled only by menu_path, and never cleared, so a changed Menu property is not seen.
    std::map<std::string, std::string> m_menu_paths; // by the item's sender and path
};

inline sd_bus_vtable const TrayDouble::watcher_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", &TrayDouble::on_register, 0),
    SD_BUS_VTABLE_END,
};

}
