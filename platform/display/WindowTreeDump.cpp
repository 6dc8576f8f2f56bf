// The window tree as text, read through the controls' own messages, so a list shows what it
// would answer its parent.
#include "platform/display/WindowTreeDump.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/OwnerTextRoom.h"
#include "platform/controls/TabMessages.h"
#include "platform/controls/common/CommonControls.h"
#include "platform/controls/common/Header.h"
#include "platform/controls/common/ListView.h"
#include "platform/gdi/Text.h"
#include "platform/user/Input.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::display {

std::string escaped_line(std::string const& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c != '\r')
            out += c;
    }
    return out;
}

namespace {

// Item texts longer than this are cut: the dump is for reading, not for copying data.
constexpr int text_room = 1024;

std::string class_of(HWND hwnd)
{
    char name[128] {};
    GetClassName(hwnd, name, sizeof(name));
    return name;
}

// A secret edit's text is a key: the dump shows its length only, whatever the screen shows now.
std::string text_of(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    if (IsEditSecret(hwnd))
        return std::string(static_cast<size_t>(length > 0 ? length : 0), '*');
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// The text as the control draws it: a button or a static that takes "&" as an access-key mark
// draws "&&" as "&" and drops a single "&".
std::string drawn_text(HWND hwnd, std::string const& text)
{
    std::string const name = class_of(hwnd);
    auto const style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    bool const prefixes = name == "Button" || (name == "Static" && !(style & SS_NOPREFIX));
    return prefixes ? platform::gdi::without_prefixes(text) : text;
}

// How a standard control lays out its text: the width its drawing leaves the text on a line
// (0: the platform does not lay it out: a top-level window, an owner-drawn button that does
// not say where it draws its caption, a static that shows an image, any other class), and
// whether it wraps the text at that width.
struct TextLayout {
    int room {};
    bool wraps {};
};

TextLayout layout_of(HWND hwnd)
{
    auto const style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & WS_CHILD))
        return {};
    RECT client {};
    GetClientRect(hwnd, &client);
    int const width = static_cast<int>(client.right);
    std::string const name = class_of(hwnd);
    if (name == "Static") {
        DWORD const kind = style & SS_TYPEMASK;
        bool const wraps = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
        return wraps || kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE ? TextLayout { width, wraps } : TextLayout {};
    }
    if (name != "Button")
        return {};
    using namespace platform::controls;
    switch (style & 0xF) {
    case BS_OWNERDRAW: {
        // The button lays out its own caption: it says where, when it draws one.
        RECT room {};
        if (!SendMessage(hwnd, RegisterWindowMessage(OWNER_TEXT_ROOM_MESSAGE), 0, reinterpret_cast<LPARAM>(&room)))
            return {};
        return { std::max(0, static_cast<int>(room.right - room.left)), true };
    }
    case BS_GROUPBOX:
        return { width - group_box_caption_indent, false };
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return { width - check_caption_offset, false };
    default:
        return { width - push_button_caption_inset, (style & BS_MULTILINE) != 0 };
    }
}

// The width in pixels the control's text needs in the control's own font: its widest line; for
// a text the control wraps and that is wider than the room, the room, or more where a word
// alone is wider. 0 for a top-level window (its frame draws the title) and for a
// window with no text.
int needed_width(HWND hwnd, std::string const& text, TextLayout const& layout)
{
    if (text.empty() || !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        return 0;
    HDC dc = GetDC(hwnd);
    if (!dc)
        return 0;
    auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    int widest = 0;
    std::string const shown = drawn_text(hwnd, text);
    for (size_t start = 0; start <= shown.size();) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos)
            end = shown.size();
        std::string line = shown.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        SIZE size {};
        GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
        start = end + 1;
    }
    if (layout.wraps && widest > layout.room) {
        // Wrapped at the room, the text is as wide as the room, or wider where a word alone is.
        RECT r { 0, 0, layout.room, 0 };
        DrawText(dc, shown.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        widest = std::max(layout.room, static_cast<int>(r.right - r.left));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return widest;
}

std::string window_line(HWND hwnd, int depth)
{
    RECT r {};
    GetWindowRect(hwnd, &r);
    bool has_parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    char head[256];
    std::snprintf(head, sizeof(head), "window\t%d\t%p\t%s\t%d\t%ld,%ld,%ld,%ld\t%c%c%c\t", depth,
        static_cast<void*>(hwnd), escaped_line(class_of(hwnd)).c_str(), has_parent ? GetDlgCtrlID(hwnd) : 0,
        static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
        static_cast<long>(r.bottom), IsWindowVisible(hwnd) ? 'V' : 'v', IsWindowEnabled(hwnd) ? 'E' : 'e',
        GetFocus() == hwnd ? 'F' : 'f');
    std::string const text = text_of(hwnd);
    TextLayout const layout = layout_of(hwnd);
    // A secret edit's width would tell the key's letters apart: it gives none.
    int const needed = IsEditSecret(hwnd) ? 0 : needed_width(hwnd, text, layout);
    return head + escaped_line(text) + "\t" + std::to_string(needed) + "\t" + std::to_string(layout.room) + "\n";
}

std::string item_line(HWND hwnd, int row, bool selected, std::vector<std::string> const& cells)
{
    char head[64];
    std::snprintf(head, sizeof(head), "item\t%p\t%d\t%d", static_cast<void*>(hwnd), row, selected ? 1 : 0);
    std::string line = head;
    for (std::string const& cell : cells)
        line += "\t" + escaped_line(cell);
    return line + "\n";
}

std::string list_view_items(HWND hwnd)
{
    HWND header = reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    columns = columns > 0 ? columns : 1;
    int rows = static_cast<int>(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0));
    std::string out;
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            char text[text_room] {};
            LVITEM item {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            SendMessage(hwnd, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            text[sizeof(text) - 1] = '\0';
            cells.emplace_back(text);
        }
        auto state = SendMessage(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED);
        out += item_line(hwnd, row, (state & LVIS_SELECTED) != 0, cells);
    }
    return out;
}

struct StringListMessages {
    UINT count, text_length, text, selection;
    DWORD owner_draw, has_strings;
};
constexpr StringListMessages list_box_messages { LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL,
    LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_HASSTRINGS };
constexpr StringListMessages combo_box_messages { CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL,
    CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_HASSTRINGS };

// An owner-drawn list without strings keeps only item data, which has no text to show.
std::string string_list_items(HWND hwnd, StringListMessages const& m)
{
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    bool texts = !(style & m.owner_draw) || (style & m.has_strings);
    int rows = static_cast<int>(SendMessage(hwnd, m.count, 0, 0));
    int selection = static_cast<int>(SendMessage(hwnd, m.selection, 0, 0));
    std::string out;
    for (int row = 0; row < rows; ++row) {
        std::string text;
        auto length = texts ? SendMessage(hwnd, m.text_length, static_cast<WPARAM>(row), 0) : -1;
        if (length >= 0) {
            std::vector<char> buffer(static_cast<size_t>(length) + 1);
            SendMessage(hwnd, m.text, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.data()));
            buffer.back() = '\0';
            text = buffer.data();
        }
        out += item_line(hwnd, row, row == selection, { text });
    }
    return out;
}

std::string tab_items(HWND hwnd)
{
    int tabs = static_cast<int>(SendMessage(hwnd, TCM_GETITEMCOUNT, 0, 0));
    int selection = static_cast<int>(SendMessage(hwnd, TCM_GETCURSEL, 0, 0));
    std::string out;
    for (int tab = 0; tab < tabs; ++tab) {
        char text[text_room] {};
        TCITEM item {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessage(hwnd, TCM_GETITEM, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
        text[sizeof(text) - 1] = '\0';
        out += item_line(hwnd, tab, tab == selection, { text });
    }
    return out;
}

std::string items_of(HWND hwnd)
{
    std::string name = class_of(hwnd);
    if (name == WC_LISTVIEW)
        return list_view_items(hwnd);
    if (name == "ListBox" || name == "ComboLBox")
        return string_list_items(hwnd, list_box_messages);
    if (name == "ComboBox")
        return string_list_items(hwnd, combo_box_messages);
    if (name == WC_TABCONTROL)
        return tab_items(hwnd);
    return {};
}

}

std::string dump_window(HWND hwnd, int depth)
{
    std::string out = window_line(hwnd, depth) + items_of(hwnd);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out += dump_window(child, depth + 1);
    return out;
}

std::string dump_window_tree()
{
    std::string out;
    for (HWND hwnd : user::top_level_windows())
        out += dump_window(hwnd, 0);
    return out;
}

}
