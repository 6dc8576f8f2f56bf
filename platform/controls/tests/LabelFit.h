// Whether the texts of a dialog's controls fit them, measured as the controls draw them, with
// the drawing module's text extent in each control's own font: the texts of buttons, check
// boxes, radio buttons, group boxes and statics (a single line no taller than its control,
// wrapped lines within it), every item of a drop-down list in the field that shows the
// choice, a tab control's captions within its width, owner-drawn buttons in the room their
// drawing leaves (the program says where, see OwnerDrawnRoom), and the headers and cells of
// a report list, and the items of an open pop-up menu in the menu font. The programs' label
// tests use it over their dialogs and menus, in the pinned test font and in the faces a user's
// machine draws.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/TabMessages.h"
#include "platform/controls/common/ListView.h"
#include "platform/controls/common/Menu.h"
#include "platform/gdi/Text.h"
#include "platform/user/User.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::controls::testing {

// Room a control's own drawing takes beside its text, in pixels: a push button's frame and
// its focus rectangle, the box of a check box or radio button and the gap after it, the
// group box's indent either side of its title; a list header's inset either side of its
// title and a list cell's.
constexpr int kButtonFrame = platform::controls::push_button_caption_inset;
constexpr int kCheckBox = platform::controls::check_caption_offset;
constexpr int kGroupIndent = platform::controls::group_box_caption_indent;
constexpr int kHeaderInset = 6 + 6;
constexpr int kCellInset = 2 + 2;
constexpr int kComboEdges = 2 + 2 + 1 + 2 + 1;

struct Misfit {
    std::string text;
    int id;
    int width;
    int needed;
    // The text is taller than its control (`width` and `needed` are then heights).
    bool too_tall {};
    HWND window {};
};

inline std::string text_of(HWND hwnd)
{
    char text[512] {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

inline std::string class_of(HWND hwnd)
{
    char name[64] {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// The text's extent in the control's own font; `lines`: how many lines it needs when it
// wraps at `width` (0: it does not wrap); `wrapped`: the size of the wrapped text (wider than
// `width` when a word alone is).
inline SIZE extent_in(HWND hwnd, std::string const& text, int width, int* lines, SIZE* wrapped = nullptr)
{
    HDC dc = GetDC(hwnd);
    auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE size {};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (lines) {
        RECT r { 0, 0, width, 0 };
        DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK);
        TEXTMETRIC tm {};
        GetTextMetrics(dc, &tm);
        *lines = tm.tmHeight ? (r.bottom + tm.tmHeight - 1) / tm.tmHeight : 1;
        if (wrapped)
            *wrapped = SIZE { r.right, r.bottom };
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size;
}

// Strips the mnemonic marks ("&Apply" draws "Apply").
inline std::string drawn(std::string const& text)
{
    return platform::gdi::without_prefixes(text);
}

// Where an owner-drawn control draws its text, in its client coordinates: the rectangle its
// drawing leaves the caption, in which it wraps the text at word breaks and clips it; nothing
// for a control that draws no text this check judges. Owner-drawn controls are a program's own
// classes, so the program's tests say where each of theirs draws.
using OwnerDrawnRoom = std::function<std::optional<RECT>(HWND)>;

// Whether `text`, wrapped at word breaks as DrawText breaks it, fits `room` (a word alone
// wider than the room does not); adds a misfit when not.
inline void check_wrapped(HWND hwnd, std::string const& text, RECT const& room, std::vector<Misfit>& misfits)
{
    int const width = int(room.right - room.left);
    int const height = int(room.bottom - room.top);
    int lines = 0;
    SIZE wrapped {};
    extent_in(hwnd, text, width, &lines, &wrapped);
    if (wrapped.cx > width)
        misfits.push_back({ text, GetDlgCtrlID(hwnd), width, int(wrapped.cx), false, hwnd });
    else if (wrapped.cy > height)
        misfits.push_back({ text, GetDlgCtrlID(hwnd), height, int(wrapped.cy), true, hwnd });
}

// Whether one line of `text` fits `width` x `height`; adds a misfit when not.
inline void check_line(HWND hwnd, std::string const& text, int width, int height, std::vector<Misfit>& misfits)
{
    SIZE const size = extent_in(hwnd, text, 0, nullptr);
    if (size.cx > width)
        misfits.push_back({ text, GetDlgCtrlID(hwnd), width, int(size.cx), false, hwnd });
    else if (size.cy > height)
        misfits.push_back({ text, GetDlgCtrlID(hwnd), height, int(size.cy), true, hwnd });
}

inline std::vector<std::string> combo_items(HWND combo)
{
    std::vector<std::string> items;
    int const count = int(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] {};
        if (SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof text))
            SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Whether a control's texts fit it; adds each that does not to `misfits`. A control that is
// hidden itself is not judged (its page may be: a hidden page's controls are). A multi-line
// button and a wrapping static fit when their wrapped lines do; a single line fits when it is
// no wider and no taller than the room its control leaves it. A drop-down list is judged by
// every item it may show, a tab control by its captions, which line up from its left edge
// and must end within it.
inline void check_control(HWND hwnd, std::vector<Misfit>& misfits, OwnerDrawnRoom const& owner_drawn = {})
{
    std::string const cls = class_of(hwnd);
    auto const style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // A control hidden in this state draws nothing; a hidden page's controls are judged.
    if (!(style & WS_VISIBLE))
        return;
    RECT client {};
    GetClientRect(hwnd, &client);
    int const width = client.right;
    int const height = client.bottom;
    if (cls == "SysTabControl32") {
        int const tabs = int(SendMessage(hwnd, TCM_GETITEMCOUNT, 0, 0));
        for (int tab = 0; tab < tabs; ++tab) {
            char text[256] {};
            TCITEM item {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            RECT r {};
            SendMessage(hwnd, TCM_GETITEM, WPARAM(tab), reinterpret_cast<LPARAM>(&item));
            SendMessage(hwnd, TCM_GETITEMRECT, WPARAM(tab), reinterpret_cast<LPARAM>(&r));
            if (r.right > width)
                misfits.push_back({ drawn(text), GetDlgCtrlID(hwnd), int(width - r.left), int(r.right - r.left), false, hwnd });
        }
        return;
    }
    if (cls == "ComboBox") {
        // A drop-down list shows its choice in the field left of the arrow button, inside
        // the sunken edge, 3 pixels in; an owner-drawn one draws its own.
        if ((style & 0x3) != CBS_DROPDOWNLIST || (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
            return;
        int const room = width - kComboEdges - GetSystemMetrics(SM_CXVSCROLL);
        for (std::string const& item : combo_items(hwnd))
            if (!item.empty() && extent_in(hwnd, item, 0, nullptr).cx > room)
                misfits.push_back({ item, GetDlgCtrlID(hwnd), room, int(extent_in(hwnd, item, 0, nullptr).cx), false, hwnd });
        return;
    }
    std::string const text = drawn(text_of(hwnd));
    if (text.empty())
        return;
    if (cls == "Button") {
        DWORD const kind = style & 0xF;
        if (kind == BS_OWNERDRAW) {
            std::optional<RECT> const room = owner_drawn ? owner_drawn(hwnd) : std::nullopt;
            if (room)
                check_wrapped(hwnd, text, *room, misfits);
            return;
        }
        bool const box = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON
            || kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE;
        int const room = width - (kind == BS_GROUPBOX ? kGroupIndent : box ? kCheckBox : kButtonFrame);
        if (style & BS_MULTILINE)
            check_wrapped(hwnd, text, RECT { 0, 0, room, height }, misfits);
        else if (text.find('\n') != std::string::npos)
            return;
        else if (kind != BS_GROUPBOX)
            check_line(hwnd, text, room, height, misfits);
        else
            check_line(hwnd, text, room, INT_MAX, misfits);
        return;
    }
    if (cls == "Static") {
        DWORD const kind = style & SS_TYPEMASK;
        if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT)
            check_wrapped(hwnd, text, client, misfits);
        else if ((kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) && text.find('\n') == std::string::npos)
            check_line(hwnd, text, width, height, misfits);
    }
}

inline BOOL collect_child(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Every descendant of `parent`, visible or not.
inline std::vector<HWND> children_of(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, collect_child, reinterpret_cast<LPARAM>(&children));
    return children;
}

// The misfits among them, but for the controls with the ids in `unjudged`.
inline std::vector<Misfit> misfits_under(HWND parent, std::set<int> const& unjudged = {}, OwnerDrawnRoom const& owner_drawn = {})
{
    std::vector<Misfit> misfits;
    for (HWND hwnd : children_of(parent))
        if (!unjudged.count(GetDlgCtrlID(hwnd)))
            check_control(hwnd, misfits, owner_drawn);
    return misfits;
}

// A left-aligned static's text ends at least `kTextGap` pixels before a visible sibling that
// starts on its right on the same line ("short" drawn right up to "SNR1 >>" reads as one word).
constexpr int kTextGap = 2;

inline RECT rect_in_parent(HWND hwnd)
{
    RECT r {};
    GetWindowRect(hwnd, &r);
    HWND const parent = GetParent(hwnd);
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r));
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r) + 1);
    return r;
}

inline std::vector<Misfit> crowded_statics_under(HWND parent)
{
    std::vector<Misfit> misfits;
    std::vector<HWND> const all = children_of(parent);
    for (HWND hwnd : all) {
        auto const kind = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SS_TYPEMASK;
        std::string const text = drawn(text_of(hwnd));
        if (class_of(hwnd) != "Static" || !IsWindowVisible(hwnd) || text.empty() || (kind != SS_LEFT && kind != SS_LEFTNOWORDWRAP))
            continue;
        RECT const r = rect_in_parent(hwnd);
        int lines = 0;
        SIZE wrapped {};
        extent_in(hwnd, text, r.right - r.left, &lines, &wrapped);
        long const end = r.left + wrapped.cx;
        for (HWND other : all) {
            if (other == hwnd || GetParent(other) != GetParent(hwnd) || !IsWindowVisible(other) || text_of(other).empty())
                continue;
            RECT const o = rect_in_parent(other);
            bool const same_line = o.top < r.bottom && r.top < o.bottom;
            if (same_line && o.left >= r.right && end + kTextGap > o.left)
                misfits.push_back({ text, GetDlgCtrlID(hwnd), int(o.left - r.left), int(wrapped.cx) + kTextGap, false, hwnd });
        }
    }
    return misfits;
}

// A report list's column headers and cells, each within its column; `samples` adds texts a
// column shows when it has rows (column index, text), so that an empty list is judged too.
inline std::vector<Misfit> list_misfits(HWND list, std::vector<std::pair<int, std::string>> const& samples = {})
{
    std::vector<Misfit> misfits;
    int const id = GetDlgCtrlID(list);
    auto check = [&](int column, std::string const& text, int inset) {
        int const width = int(SendMessage(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
        int const needed = int(extent_in(list, text, 0, nullptr).cx) + inset;
        if (!text.empty() && needed > width)
            misfits.push_back({ text, id, width, needed, false, list });
    };
    int const rows = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int column = 0;; ++column) {
        char text[128] {};
        LVCOLUMN header {};
        header.mask = LVCF_TEXT;
        header.pszText = text;
        header.cchTextMax = sizeof text;
        if (!SendMessage(list, LVM_GETCOLUMN, WPARAM(column), reinterpret_cast<LPARAM>(&header)))
            break;
        check(column, text, kHeaderInset);
        for (int row = 0; row < rows; ++row) {
            char cell[128] {};
            LVITEM item {};
            item.iSubItem = column;
            item.pszText = cell;
            item.cchTextMax = sizeof cell;
            SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
            check(column, cell, kCellInset);
        }
    }
    for (auto const& [column, text] : samples)
        check(column, text, kCellInset);
    return misfits;
}

// [SECTION] Menus
// A plain menu item's text is indented this much on each side; its shortcut (after a tab)
// ends at the right indent, this far at least from the label.
constexpr int kMenuIndent = 20 + 20;
constexpr int kMenuShortcutGap = 12;

// The text width of `text` as a menu draws it ("&" marks left out) in the system's menu font,
// the font menus draw in and owners of owner-drawn items measure in.
inline int menu_text_width(std::string const& text)
{
    NONCLIENTMETRICS metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT const font = CreateFontIndirect(&metrics.lfMenuFont);
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, font);
    std::string const shown = drawn(text);
    SIZE size {};
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return static_cast<int>(size.cx);
}

// Where an owner-drawn menu item draws its text: the text and the room its drawing leaves it
// in the item rectangle `item`; nothing for an item that draws no text. Owner-drawn menus are
// a program's own, so the program's tests say where each of theirs draws.
struct MenuText {
    std::string text;
    RECT room;
};
using OwnerDrawnMenuText = std::function<std::optional<MenuText>(HMENU menu, int position, RECT const& item)>;

// Whether the items of the open menu `menu` show whole: a plain item's label and shortcut
// between the indents of its item, an owner-drawn one's label in the room its owner leaves
// it; each in the menu font, the misfit's id the item's command.
inline std::vector<Misfit> menu_misfits(platform::commctrl::OpenMenu const& menu, OwnerDrawnMenuText const& owner_drawn = {})
{
    std::vector<Misfit> misfits;
    auto const items = menu.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto const& item = items[i];
        int const width = int(item.rect.right - item.rect.left);
        std::string text = item.text;
        int room = width - kMenuIndent;
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.flags & MF_OWNERDRAW) {
            std::optional<MenuText> const drawn_text = owner_drawn ? owner_drawn(menu.menu(), int(i), item.rect) : std::nullopt;
            if (!drawn_text)
                continue;
            text = drawn_text->text;
            room = int(drawn_text->room.right - drawn_text->room.left);
        }
        std::size_t const tab = text.find('\t');
        int needed = menu_text_width(text.substr(0, tab));
        if (tab != std::string::npos && !(item.flags & MF_OWNERDRAW))
            needed += kMenuShortcutGap + menu_text_width(text.substr(tab + 1));
        if (!text.empty() && needed > room)
            misfits.push_back({ drawn(text), int(item.id), room, needed, false, menu.window() });
    }
    return misfits;
}

inline std::string describe(std::vector<Misfit> const& misfits)
{
    std::string out;
    for (Misfit const& m : misfits)
        out += "\"" + m.text + "\" (id " + std::to_string(m.id) + "): " + (m.too_tall ? "height " : "room ")
            + std::to_string(m.width) + ", needs " + std::to_string(m.needed) + "\n";
    return out;
}

}
