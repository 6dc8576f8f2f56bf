// [SECTION] Layout: captured menu -> items with ids and properties
// [SECTION] Bus side: properties, methods, signals
// [SECTION] Captures
#include "platform/display/DbusMenu.h"

#include "platform/user/Trace.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform::display {

namespace {

constexpr char menu_interface[] = "com.canonical.dbusmenu";
// Command ids are kept to 0xFFFF or below, so ids handed out from here up never collide with a
// command's id.
constexpr std::int32_t first_structure_id = 0x10000;
// The bus error returned for every unknown item id or property name.
constexpr char unknown_id[] = "org.freedesktop.DBus.Error.InvalidArgs";

// Flattens the captured menu tree into a vector in which each node lists its children by index;
// items without a usable command id take the next free id counted up from first_structure_id.
struct LayoutBuilder {
    std::vector<MenuNode> nodes;
    std::int32_t next_structure_id = first_structure_id;

    // Appends the item and then its whole subtree depth first, returning the item's index;
    // separators carry only a type property and no children.
    std::size_t add(user::CapturedMenuItem const& item)
    {
        MenuNode node;
        if (item.separator) {
            node.id = next_structure_id++;
            node.properties = { { "type", std::string("separator") } };
            nodes.push_back(std::move(node));
            return nodes.size() - 1;
        }
        // An item without a command id of its own (0 would name the root) is shown but does
        // nothing, as in the pop-up, where choosing it sends no command.
        bool const command = !item.submenu && item.id != 0 && item.id <= 0xFFFF;
        // An item with id 0x1234 and no submenu gets node id 0x1234 and command 0x1234; a submenu,
        // even with an id of its own, gets the next structure id and command 0.
        node.id = command ? static_cast<std::int32_t>(item.id) : next_structure_id++;
        node.command = command ? item.id : 0;
        node.enabled = !item.grey;
        // The enabled flag is kept outside the properties as well, so clicked() can check it
        // without searching them.
        node.properties = { { "label", menu_label(item.text) }, { "enabled", !item.grey } };
        // Only checked items carry toggle properties; an unchecked one has none, so its
        // toggle-type and toggle-state show up as gone when it is unchecked.
        if (item.checked) {
            node.properties.emplace_back("toggle-type", std::string("checkmark"));
            node.properties.emplace_back("toggle-state", std::int32_t { 1 });
        }
        if (item.submenu)
            node.properties.emplace_back("children-display", std::string("submenu"));
        nodes.push_back(std::move(node));
        std::size_t const at = nodes.size() - 1;
        for (auto const& child : item.children) {
            std::size_t const position = add(child);
            // The node is reached again by index because the recursive add may grow the vector and
            // move it, which would leave any reference taken before it dangling.
            nodes[at].children.push_back(position);
        }
        return at;
    }
};

// Wraps the value in a variant of its own type; the bool goes as an int because sd-bus reads "b"
// arguments as int.
int append_value(sd_bus_message* m, MenuValue const& value)
{
    if (auto const* b = std::get_if<bool>(&value))
        return sd_bus_message_append(m, "v", "b", static_cast<int>(*b));
    if (auto const* i = std::get_if<std::int32_t>(&value))
        return sd_bus_message_append(m, "v", "i", *i);
    return sd_bus_message_append(m, "v", "s", std::get<std::string>(value).c_str());
}

// An empty list of names selects every property.
bool wanted(std::vector<std::string> const& names, std::string const& name)
{
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// Writes the a{sv} dictionary, keeping only the selected names; after the first failure the rest
// are skipped and the error is returned with the array left open.
int append_properties(sd_bus_message* m, MenuProperties const& properties, std::vector<std::string> const& names)
{
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (auto const& [name, value] : properties) {
        if (r < 0 || !wanted(names, name))
            continue;
        if ((r = sd_bus_message_open_container(m, 'e', "sv")) >= 0 && (r = sd_bus_message_append(m, "s", name.c_str())) >= 0
            && (r = append_value(m, value)) >= 0)
            r = sd_bus_message_close_container(m);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// Reads an array of strings into owned copies; sd_bus_message_read_strv gives ownership of each
// string and of the array to the caller, so all are freed here, and r carries the read's result.
std::vector<std::string> read_names(sd_bus_message* m, int& r)
{
    std::vector<std::string> names;
    char** strv = nullptr;
    r = sd_bus_message_read_strv(m, &strv);
    for (char** s = strv; s && *s; ++s) {
        names.emplace_back(*s);
        free(*s);
    }
    free(strv);
    return names;
}

}

// [SECTION] Layout

std::string menu_label(std::string const& text)
{
    // Turns & mnemonics into underscore ones: a literal underscore doubles, && becomes &, &x
    // becomes _x, &_ becomes three underscores and a trailing lone & is dropped, so "Save &As_1"
    // becomes "Save _As__1".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += "__";
        } else if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size()) {
            ++i;
            out += text[i] == '&' ? "&" : text[i] == '_' ? "___" : std::string("_") + text[i];
        }
    }
    return out;
}

std::vector<MenuNode> menu_layout(user::CapturedMenu const& menu)
{
    LayoutBuilder builder;
    // The root has id 0, no command, is enabled and always shows its children as a submenu; the
    // top-level items' indices become its children.
    builder.nodes.push_back(MenuNode { 0, 0, true, { { "children-display", std::string("submenu") } }, {} });
    for (auto const& item : menu.items) {
        std::size_t const position = builder.add(item);
        builder.nodes[0].children.push_back(position);
    }
    return builder.nodes;
}

// [SECTION] Bus side

sd_bus_vtable const DbusMenu::vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", &DbusMenu::get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", &DbusMenu::get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", &DbusMenu::get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", &DbusMenu::on_get_layout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", &DbusMenu::on_get_group_properties, 0),
    SD_BUS_METHOD("GetProperty", "is", "v", &DbusMenu::on_get_property, 0),
    SD_BUS_METHOD("Event", "isvu", "", &DbusMenu::on_event, 0),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", &DbusMenu::on_event_group, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", &DbusMenu::on_about_to_show, 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_VTABLE_END,
};

// Registers the object at path with this as the callbacks' user data; until the first capture the
// layout is the bare root.
DbusMenu::DbusMenu(sd_bus* bus, std::string path, Capture capture)
    : m_bus(bus)
    , m_path(std::move(path))
    , m_capture(std::move(capture))
    , m_layout(menu_layout({}))
{
    int r = sd_bus_add_object_vtable(m_bus, &m_slot, m_path.c_str(), menu_interface, vtable, this);
    if (r < 0) {
        // Nulled on failure, so the destructor's unref has nothing to release.
        m_slot = nullptr;
        platform::trace("tray: cannot publish the menu at %s (%d)", m_path.c_str(), r);
    }
}

// Answers every call still waiting with false and drops its reference, then releases the slot,
// which unpublishes the object.
DbusMenu::~DbusMenu()
{
    // Calls still waiting for a capture get the menu as it was.
    for (auto* waiting : { &m_waiting, &m_next }) {
        for (sd_bus_message* call : *waiting) {
            sd_bus_reply_method_return(call, "b", 0);
            sd_bus_message_unref(call);
        }
    }
    sd_bus_slot_unref(m_slot);
}

// Linear search by id; the pointer points into m_layout, so it is valid only until the next
// capture replaces the layout.
MenuNode const* DbusMenu::node(std::int32_t id) const
{
    auto it = std::find_if(m_layout.begin(), m_layout.end(), [&](MenuNode const& n) { return n.id == id; });
    return it == m_layout.end() ? nullptr : &*it;
}

// Version answers 3, TextDirection "ltr", and the only other property, Status, "normal".
int DbusMenu::get_property(sd_bus*, char const*, char const*, char const* property, sd_bus_message* reply, void*, sd_bus_error*)
{
    std::string_view name = property;
    if (name == "Version")
        return sd_bus_message_append(reply, "u", 3u);
    return sd_bus_message_append(reply, "s", name == "TextDirection" ? "ltr" : "normal");
}

// A depth below 0 is the whole tree; 0 is the item alone.
int DbusMenu::append_node(sd_bus_message* m, MenuNode const& node, int depth, std::vector<std::string> const& names) const
{
    // Writes the (ia{sv}av) structure with each child wrapped in a variant; depth 1 lists the
    // children without theirs, since they are written with depth 0, while a negative depth only
    // decreases and never reaches 0.
    int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
    if (r < 0 || (r = sd_bus_message_append(m, "i", node.id)) < 0 || (r = append_properties(m, node.properties, names)) < 0
        || (r = sd_bus_message_open_container(m, 'a', "v")) < 0)
        return r;
    for (std::size_t child : node.children) {
        // Even at depth 0 the empty child array is opened and closed, so the structure keeps its
        // signature.
        if (depth == 0)
            break;
        if ((r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)")) < 0
            || (r = append_node(m, m_layout[child], depth - 1, names)) < 0 || (r = sd_bus_message_close_container(m)) < 0)
            return r;
    }
    // Closes the child array, then the structure.
    if ((r = sd_bus_message_close_container(m)) < 0)
        return r;
    return sd_bus_message_close_container(m);
}

int DbusMenu::on_get_layout(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* menu = static_cast<DbusMenu*>(self);
    std::int32_t parent = 0;
    std::int32_t depth = 0;
    int r = sd_bus_message_read(call, "ii", &parent, &depth);
    // The property names are read only when parent and depth were; read_names then sets r.
    std::vector<std::string> names = r < 0 ? std::vector<std::string> {} : read_names(call, r);
    if (r < 0)
        return r;
    MenuNode const* from = menu->node(parent);
    if (!from)
        return sd_bus_error_set(error, unknown_id, "no such menu item");
    sd_bus_message* reply = nullptr;
    // The reply carries the current revision before the tree; sending with a null bus uses the bus
    // the call came on.
    if ((r = sd_bus_message_new_method_return(call, &reply)) >= 0 && (r = sd_bus_message_append(reply, "u", menu->m_revision)) >= 0
        && (r = menu->append_node(reply, *from, depth, names)) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::on_get_group_properties(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* menu = static_cast<DbusMenu*>(self);
    std::int32_t const* ids = nullptr;
    std::size_t size = 0;
    int r = sd_bus_message_read_array(call, 'i', reinterpret_cast<void const**>(&ids), &size);
    // The array's size is in bytes, so it is divided by the element size; a failed read leaves the
    // list empty.
    std::vector<std::int32_t> wanted_ids(ids, ids + (r < 0 ? 0 : size / sizeof(std::int32_t)));
    std::vector<std::string> names = r < 0 ? std::vector<std::string> {} : read_names(call, r);
    if (r < 0)
        return r;
    // No ids asks for every item; unknown ids are left out.
    if (wanted_ids.empty())
        for (MenuNode const& n : menu->m_layout)
            wanted_ids.push_back(n.id);
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(call, &reply)) >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    // Unknown ids are skipped, and after any failure so is every remaining id.
    for (std::int32_t id : wanted_ids) {
        MenuNode const* n = menu->node(id);
        if (r < 0 || !n)
            continue;
        if ((r = sd_bus_message_open_container(reply, 'r', "ia{sv}")) >= 0 && (r = sd_bus_message_append(reply, "i", id)) >= 0
            && (r = append_properties(reply, n->properties, names)) >= 0)
            r = sd_bus_message_close_container(reply);
    }
    if (r >= 0 && (r = sd_bus_message_close_container(reply)) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::on_get_property(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* menu = static_cast<DbusMenu*>(self);
    std::int32_t id = 0;
    char const* name = nullptr;
    int r = sd_bus_message_read(call, "is", &id, &name);
    if (r < 0)
        return r;
    MenuNode const* n = menu->node(id);
    // The default iterator is used only when the item is missing, and the check below tests the
    // item first, so it is never compared or read.
    auto it = n ? std::find_if(n->properties.begin(), n->properties.end(), [&](auto const& p) { return p.first == name; })
                : MenuProperties::const_iterator {};
    if (!n || it == n->properties.end())
        return sd_bus_error_set(error, unknown_id, "no such menu item or property");
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(call, &reply)) >= 0 && (r = append_value(reply, it->second)) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

// A click chooses an item as the pop-up menu would: the owner gets its command. Only an item
// enabled in the last capture is chosen; the command's own guards decide the rest.
bool DbusMenu::clicked(std::int32_t id, std::string const& event)
{
    MenuNode const* n = node(id);
    if (!n) {
        platform::trace("tray menu: %s on unknown item %d ignored", event.c_str(), id);
        return false;
    }
    if (event != "clicked")
        return true;
    // Returns true here too, so a click on a separator or a greyed item is accepted by the bus but
    // sends nothing.
    if (n->command == 0 || !n->enabled) {
        platform::trace("tray menu: click on item %d ignored (not an enabled command)", id);
        return true;
    }
    // Posted, so the command runs from the owner's message loop after this bus callback returns;
    // command ids fit in 16 bits, so the WORD holds them whole.
    PostMessage(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(n->command), 0), 0);
    return true;
}

// The event's data variant and timestamp are skipped unread.
int DbusMenu::on_event(sd_bus_message* call, void* self, sd_bus_error* error)
{
    std::int32_t id = 0;
    char const* event = nullptr;
    int r = sd_bus_message_read(call, "is", &id, &event);
    if (r < 0 || (r = sd_bus_message_skip(call, "vu")) < 0)
        return r;
    if (!static_cast<DbusMenu*>(self)->clicked(id, event))
        return sd_bus_error_set(error, unknown_id, "no such menu item");
    return sd_bus_reply_method_return(call, "");
}

int DbusMenu::on_event_group(sd_bus_message* call, void* self, sd_bus_error* error)
{
    std::vector<std::int32_t> failed;
    std::size_t events = 0;
    int r = sd_bus_message_enter_container(call, 'a', "(isvu)");
    // Entering the next structure returns 0 at the end of the array, which ends the loop with r at
    // 0.
    while (r >= 0 && (r = sd_bus_message_enter_container(call, 'r', "isvu")) > 0) {
        std::int32_t id = 0;
        char const* event = nullptr;
        if ((r = sd_bus_message_read(call, "is", &id, &event)) < 0 || (r = sd_bus_message_skip(call, "vu")) < 0
            || (r = sd_bus_message_exit_container(call)) < 0)
            return r;
        ++events;
        if (!static_cast<DbusMenu*>(self)->clicked(id, event))
            failed.push_back(id);
    }
    if (r < 0 || (r = sd_bus_message_exit_container(call)) < 0)
        return r;
    // Fails only when there were events and every one named an unknown item; with 3 events and 1
    // unknown id the reply lists that id, and with none it is an empty array.
    if (events > 0 && failed.size() == events)
        return sd_bus_error_set(error, unknown_id, "no such menu items");
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(call, &reply)) >= 0
        && (r = sd_bus_message_append_array(reply, 'i', failed.data(), failed.size() * sizeof(std::int32_t))) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

// The root's menu is captured again, and the call answered when the capture is back: true when
// the menu changed. Sub-menus were captured with it and answer at once.
int DbusMenu::on_about_to_show(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* menu = static_cast<DbusMenu*>(self);
    std::int32_t id = 0;
    int r = sd_bus_message_read(call, "i", &id);
    if (r < 0)
        return r;
    if (!menu->node(id))
        return sd_bus_error_set(error, unknown_id, "no such menu item");
    // Any item but the root answers false at once.
    if (id != 0)
        return sd_bus_reply_method_return(call, "b", 0);
    (menu->m_capturing ? menu->m_next : menu->m_waiting).push_back(sd_bus_message_ref(call));
    menu->request_capture();
    return 1;
}

// [SECTION] Captures

void DbusMenu::refresh()
{
    request_capture();
}

// One capture at a time: a request while one runs is served by the next.
void DbusMenu::request_capture()
{
    if (m_capturing) {
        m_again = true;
        return;
    }
    m_capturing = true;
    // weak_from_this requires the menu to be owned by a shared_ptr; a capture that returns after
    // the menu is gone is dropped. m_capturing is set first, so a callback that comes back at once
    // still clears it.
    m_capture([menu = weak_from_this()](user::CapturedMenu captured) {
        if (auto self = menu.lock())
            self->captured(std::move(captured));
    });
}

void DbusMenu::captured(user::CapturedMenu menu)
{
    m_capturing = false;
    // The new layout replaces the old one, which is kept for the comparison and the change
    // signals.
    std::vector<MenuNode> const before = std::exchange(m_layout, menu_layout(menu));
    m_owner = menu.owner;
    bool const changed = m_layout != before;
    if (changed)
        publish_changes(before);
    // The calls that waited on this capture are answered with whether the layout changed, and
    // those that arrived during it become the waiting ones.
    for (sd_bus_message* call : std::exchange(m_waiting, std::move(m_next))) {
        sd_bus_reply_method_return(call, "b", static_cast<int>(changed));
        sd_bus_message_unref(call);
    }
    // Cleared because a moved-from vector's contents are not specified.
    m_next.clear();
    // Another capture runs if one was asked for meanwhile or calls are now waiting.
    if (std::exchange(m_again, false) || !m_waiting.empty())
        request_capture();
}

// A new revision of the layout, and the new properties of the items that stayed.
void DbusMenu::publish_changes(std::vector<MenuNode> const& before)
{
    // The revision advances even when the object was never published, so later GetLayout replies
    // still carry the new number.
    ++m_revision;
    if (!published())
        return;
    // Parent 0 announces that the whole tree changed.
    sd_bus_emit_signal(m_bus, m_path.c_str(), menu_interface, "LayoutUpdated", "ui", m_revision, 0);
    sd_bus_message* signal = nullptr;
    int r = sd_bus_message_new_signal(m_bus, &signal, m_path.c_str(), menu_interface, "ItemsPropertiesUpdated");
    std::vector<std::pair<MenuNode const*, MenuNode const*>> kept;
    // Only items whose id is in both layouts and whose properties differ are reported; added and
    // removed items are covered by LayoutUpdated alone.
    for (MenuNode const& now : m_layout) {
        auto was = std::find_if(before.begin(), before.end(), [&](MenuNode const& n) { return n.id == now.id; });
        if (was != before.end() && was->properties != now.properties)
            kept.emplace_back(&*was, &now);
    }
    if (r >= 0)
        r = sd_bus_message_open_container(signal, 'a', "(ia{sv})");
    // The first array sends each kept item's complete new property set.
    for (auto const& [was, now] : kept) {
        if (r >= 0 && (r = sd_bus_message_open_container(signal, 'r', "ia{sv}")) >= 0
            && (r = sd_bus_message_append(signal, "i", now->id)) >= 0 && (r = append_properties(signal, now->properties, {})) >= 0)
            r = sd_bus_message_close_container(signal);
    }
    if (r >= 0 && (r = sd_bus_message_close_container(signal)) >= 0)
        r = sd_bus_message_open_container(signal, 'a', "(ias)");
    // The second array lists, per kept item, the names it had before and lacks now; items with
    // nothing gone are left out.
    for (auto const& [was, now] : kept) {
        std::vector<char const*> gone;
        for (auto const& [name, value] : was->properties)
            if (std::none_of(now->properties.begin(), now->properties.end(), [&](auto const& p) { return p.first == name; }))
                gone.push_back(name.c_str());
        if (gone.empty() || r < 0)
            continue;
        // sd_bus_message_append_strv reads up to a null pointer, so one ends the list.
        gone.push_back(nullptr);
        if ((r = sd_bus_message_open_container(signal, 'r', "ias")) >= 0 && (r = sd_bus_message_append(signal, "i", now->id)) >= 0
            && (r = sd_bus_message_append_strv(signal, const_cast<char**>(gone.data()))) >= 0)
            r = sd_bus_message_close_container(signal);
    }
    if (r >= 0 && (r = sd_bus_message_close_container(signal)) >= 0)
        r = sd_bus_send(m_bus, signal, nullptr);
    if (r < 0)
        platform::trace("tray menu: cannot tell of the changed items (%d)", r);
    sd_bus_message_unref(signal);
}

}
