#include "platform/framework/DialogManager.h"

#include "platform/gdi/Text.h"
#include "platform/user/Input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::framework {

namespace {

struct BaseUnits {
    std::mutex mutex;
    std::map<HWND, SIZE> by_dialog;
};

BaseUnits& base_units()
{
    static BaseUnits b;
    return b;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// The dialog's controls in z-order, with the controls of WS_EX_CONTROLPARENT children in
// place of those children.
void collect_items(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        bool const container = (GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && usable(child);
        if (container)
            collect_items(child, out);
        else
            out.push_back(child);
    }
}

std::vector<HWND> items_of(HWND dialog)
{
    std::vector<HWND> items;
    collect_items(dialog, items);
    return items;
}

LRESULT dlg_code(HWND hwnd, MSG* msg)
{
    return SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

HWND default_button(HWND dialog)
{
    LRESULT const def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID)
        return GetDlgItem(dialog, LOWORD(static_cast<DWORD_PTR>(def)));
    for (HWND item : items_of(dialog)) {
        if (dlg_code(item, nullptr) & DLGC_DEFPUSHBUTTON)
            return item;
    }
    return nullptr;
}

int default_id(HWND dialog)
{
    LRESULT const def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID)
        return LOWORD(static_cast<DWORD_PTR>(def));
    HWND const button = default_button(dialog);
    return button ? GetDlgCtrlID(button) : IDOK;
}

void send_command(HWND dialog, int id)
{
    HWND const control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A key that moves the focus shows where it is from then on.
void show_focus_cues(HWND dialog)
{
    SendMessage(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The dialog's item holding the focus: the focus window, or the control it is part of (the
// edit of an editable combo box), so that Tab and the arrows move on from that control.
HWND item_holding(HWND dialog, HWND focus)
{
    HWND item = focus;
    while (item != dialog) {
        HWND const parent = GetParent(item);
        if (!parent || parent == dialog || (GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            break;
        item = parent;
    }
    return item;
}

// The window whose items Tab, Shift+Tab and the arrows move over: `dialog`, or the outermost
// window of the chain of visible, enabled control parents (child dialogs with DS_CONTROL,
// property pages) that holds it. A page inside a host inside a window is navigated as one
// with them, while Enter and Escape stay with the innermost dialog.
HWND navigation_root(HWND dialog)
{
    HWND root = dialog;
    while ((style_of(root) & WS_CHILD) && (GetWindowLong(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && usable(root)) {
        HWND const parent = GetParent(root);
        if (!parent)
            break;
        root = parent;
    }
    return root;
}

bool is_radio(HWND hwnd) { return hwnd && (dlg_code(hwnd, nullptr) & DLGC_RADIOBUTTON); }

// The controls of `control`'s group, in z-order: its siblings from the last control with
// WS_GROUP at or before it up to the next one. A child that is a control parent ends a group,
// so the arrows never wander into a nested dialog.
std::vector<HWND> group_of(HWND control)
{
    HWND const parent = GetParent(control);
    std::vector<HWND> group;
    bool found = false;
    for (HWND child = parent ? GetWindow(parent, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        bool const container = GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT;
        bool const starts = container || (style_of(child) & WS_GROUP);
        if (starts && found)
            break;
        if (starts)
            group.clear();
        if (!container)
            group.push_back(child);
        found = found || child == control;
    }
    return found ? group : std::vector<HWND> { control };
}

bool same_radio_group(HWND a, HWND b)
{
    if (!is_radio(a) || !is_radio(b) || GetParent(a) != GetParent(b))
        return false;
    auto const group = group_of(a);
    return std::find(group.begin(), group.end(), b) != group.end();
}

// Where Tab (or Shift+Tab) from `from` goes: the next tab stop of the navigation root, a radio
// group counting as one stop that is entered on its checked button (on the stop itself when
// none is checked) and left by the next Tab.
HWND tab_target(HWND root, HWND from, bool back)
{
    HWND next = GetNextDlgTabItem(root, from, back);
    for (size_t guard = 0; next && next != from && same_radio_group(from, next) && guard < 4096; ++guard)
        next = GetNextDlgTabItem(root, next, back);
    if (!is_radio(next))
        return next;
    for (HWND member : group_of(next)) {
        if (is_radio(member) && usable(member) && SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    }
    return next;
}

// The dialog whose default-button look follows the focus onto `control`: its own parent.
HWND dialog_of(HWND control, HWND fallback)
{
    HWND const parent = GetParent(control);
    return parent ? parent : fallback;
}

bool navigate(HWND root, HWND from, LRESULT code, MSG* msg)
{
    bool const shift = GetKeyState(VK_SHIFT) < 0;
    if (msg->wParam == VK_TAB) {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        show_focus_cues(root);
        if (HWND next = tab_target(root, from, shift))
            dialog_set_focus(dialog_of(next, root), next);
        return true;
    }
    if (!from)
        return false;
    // An arrow shows the focus also when the control takes it itself (a list's row, a tab).
    show_focus_cues(root);
    if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
        return false;
    // Labels inside a group (DLGC_STATIC) take no focus: the arrows pass over them.
    bool const back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
    HWND next = GetNextDlgGroupItem(root, from, back);
    for (size_t guard = 0; next && next != from && (dlg_code(next, nullptr) & DLGC_STATIC) && guard < 4096; ++guard)
        next = GetNextDlgGroupItem(root, next, back);
    if (next && next != from && !(dlg_code(next, nullptr) & DLGC_STATIC)) {
        dialog_set_focus(dialog_of(next, root), next);
        if (is_radio(next))
            SendMessage(next, BM_CLICK, 0, 0);
    }
    return true;
}

// Only buttons and labels show their text's "&" as a key: an edit's text ("USB\VID&PID")
// is the user's own, shown as it is.
char access_key_of(HWND hwnd)
{
    LRESULT const code = dlg_code(hwnd, nullptr);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
        return 0;
    if ((code & DLGC_STATIC) && (style_of(hwnd) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
        return 0;
    int const length = GetWindowTextLength(hwnd);
    if (length <= 0)
        return 0;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), length + 1)));
    return platform::gdi::access_key_of(text);
}

// Alt+letter, or the letter alone when the focused control takes no characters: the next
// visible, enabled control of the navigation root after the focus whose text has that access
// key. A push button alone with the key is clicked; a check box or radio button is focused and
// clicked; a label or group box gives the focus to the next tab stop after it. When several
// controls share the key, each press moves the focus to the next of them and nothing is
// clicked.
bool access_key(HWND root, HWND from, WPARAM character)
{
    char const key = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
    if (!std::isalnum(static_cast<unsigned char>(key)))
        return false;
    std::vector<HWND> const items = items_of(root);
    size_t const n = items.size();
    if (n == 0)
        return false;
    // Without a focused item the search starts at the first.
    size_t at = static_cast<size_t>(std::find(items.begin(), items.end(), from) - items.begin());
    if (at == n)
        at = n - 1;
    std::vector<HWND> matches;
    for (size_t step = 1; step <= n; ++step) {
        HWND const item = items[(at + step) % n];
        if (usable(item) && access_key_of(item) == key)
            matches.push_back(item);
    }
    if (matches.empty())
        return false;
    HWND const target = matches.front();
    LRESULT const code = dlg_code(target, nullptr);
    if (code & DLGC_STATIC) {
        HWND next = GetNextDlgTabItem(root, target, FALSE);
        if (next && next != target)
            dialog_set_focus(dialog_of(next, root), next);
        return true;
    }
    if (matches.size() > 1 || !(code & DLGC_BUTTON)) {
        dialog_set_focus(dialog_of(target, root), target);
        return true;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        dialog_set_focus(dialog_of(target, root), target);
    SendMessage(target, BM_CLICK, 0, 0);
    return true;
}

// A character message the dialog manager takes as an access key.
bool handle_character(HWND dialog, MSG* msg)
{
    HWND const focus = GetFocus();
    HWND const root = navigation_root(dialog);
    HWND const inside = focus && (focus == root || IsChild(root, focus)) ? focus : nullptr;
    if (msg->message == WM_CHAR) {
        LRESULT const code = inside ? dlg_code(inside, msg) : 0;
        if (!inside || (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
            return false;
    }
    return access_key(root, inside ? item_holding(root, inside) : nullptr, msg->wParam);
}

bool handle_key(HWND dialog, MSG* msg)
{
    HWND const focus = GetFocus();
    HWND const root = navigation_root(dialog);
    HWND const inside = focus && (focus == root || IsChild(root, focus)) ? focus : nullptr;
    // The focus window answers WM_GETDLGCODE (an editable combo box's edit answers for both).
    LRESULT const code = inside ? dlg_code(inside, msg) : 0;
    switch (msg->wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return navigate(root, inside ? item_holding(root, inside) : nullptr, code, msg);
    }
    HWND const own = inside && (inside == dialog || IsChild(dialog, inside)) ? inside : nullptr;
    HWND const from = own ? item_holding(dialog, own) : nullptr;
    switch (msg->wParam) {
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            return false;
        send_command(dialog, from && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? GetDlgCtrlID(from) : default_id(dialog));
        return true;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS)
            return false;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    }
    return false;
}

}

SIZE font_base_units(HFONT font)
{
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    static char const letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent {};
    GetTextExtentPoint32(dc, letters, 52, &extent);
    if (old)
        SelectObject(dc, old);
    DeleteDC(dc);
    LONG const width = (extent.cx / 26 + 1) / 2;
    return SIZE { width > 0 ? width : 1, tm.tmHeight > 0 ? tm.tmHeight : 1 };
}

void set_dialog_base_units(HWND dialog, SIZE units)
{
    std::lock_guard lock(base_units().mutex);
    base_units().by_dialog[dialog] = units;
}

SIZE dialog_base_units(HWND dialog)
{
    {
        std::lock_guard lock(base_units().mutex);
        auto it = base_units().by_dialog.find(dialog);
        if (it != base_units().by_dialog.end())
            return it->second;
    }
    LONG const units = GetDialogBaseUnits();
    return SIZE { LOWORD(static_cast<DWORD>(units)), HIWORD(static_cast<DWORD>(units)) };
}

void initialize_keyboard_cues(HWND dialog)
{
    if (!(GetWindowLong(dialog, GWL_STYLE) & WS_CHILD))
        SendMessage(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

namespace {

// The push button `old` of `dialog` loses the default look to the dialog's default id
// (DM_GETDEFID, else IDOK): not to whichever button looks default now, which is `old` itself.
void give_back_default_look(HWND dialog, HWND old)
{
    auto const id = static_cast<DWORD_PTR>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    HWND const def = GetDlgItem(dialog, HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK);
    if (old != def)
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (def && def != old)
        SendMessage(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}

void dialog_set_focus(HWND dialog, HWND control)
{
    HWND const old = GetFocus();
    LRESULT const new_code = dlg_code(control, nullptr);
    bool const old_here = old && IsChild(dialog, old);
    LRESULT const old_code = old && old != control ? dlg_code(old, nullptr) : 0;
    // Leaving a push button of another dialog of the same navigation (a host's page button
    // for a page's field) gives that dialog its default look back.
    if (old && !old_here && (old_code & DLGC_DEFPUSHBUTTON) && GetParent(old))
        give_back_default_look(GetParent(old), old);
    if (new_code & DLGC_UNDEFPUSHBUTTON) {
        if (HWND def = default_button(dialog); def && def != control)
            SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (old_here && (old_code & DLGC_DEFPUSHBUTTON) && !(new_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        give_back_default_look(dialog, old);
    }
    SetFocus(control);
    if (new_code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

}

using namespace platform::framework;

extern "C" {

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN && handle_key(dialog, msg))
        return TRUE;
    if ((msg->message == WM_SYSCHAR || msg->message == WM_CHAR) && handle_character(dialog, msg))
        return TRUE;
    if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
        LRESULT const code = dlg_code(msg->hwnd, msg);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTTAB)))
            return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> const items = items_of(dialog);
    size_t const n = items.size();
    if (n == 0)
        return nullptr;
    size_t start = previous ? 0 : n - 1;
    for (size_t i = 0; i < n; ++i) {
        if (items[i] == control)
            start = i;
    }
    for (size_t step = 1; step <= n; ++step) {
        size_t const i = previous ? (start + n - step) % n : (start + step) % n;
        if ((style_of(items[i]) & WS_TABSTOP) && usable(items[i]))
            return items[i];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!control || control == dialog || !IsChild(dialog, control))
        return control;
    std::vector<HWND> const group = group_of(control);
    size_t const count = group.size();
    size_t const at = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (size_t step = 1; step < count; ++step) {
        size_t const i = previous ? (at + count - step) % count : (at + step) % count;
        if (usable(group[i]))
            return group[i];
    }
    return control;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND const button = GetDlgItem(dialog, id);
    return button && (SendMessage(button, BM_SETCHECK, check, 0), TRUE);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND const item = GetDlgItem(dialog, id);
    return item && SetWindowText(item, text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND const item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed)
{
    std::string const text = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed)
{
    if (translated)
        *translated = FALSE;
    HWND const item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    int const length = GetWindowTextLength(item);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    GetWindowText(item, buffer.data(), static_cast<int>(buffer.size()));
    char const* text = buffer.data();
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!*text || (!is_signed && *text == '-'))
        return 0;
    char* end = nullptr;
    errno = 0;
    long long const value = std::strtoll(text, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    bool const in_range = is_signed ? (value >= INT_MIN && value <= INT_MAX) : (value >= 0 && value <= UINT_MAX);
    if (end == text || *end || errno == ERANGE || !in_range)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND const item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wparam, lparam) : 0;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long const product = static_cast<long long>(number) * numerator;
    long long const half = (denominator < 0 ? -denominator : denominator) / 2;
    long long const rounded = ((product < 0) != (denominator < 0)) ? (product - half) / denominator : (product + half) / denominator;
    return rounded > INT_MAX || rounded < INT_MIN ? -1 : static_cast<int>(rounded);
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!rect || !IsWindow(dialog))
        return FALSE;
    SIZE const units = dialog_base_units(dialog);
    rect->left = MulDiv(rect->left, units.cx, 4);
    rect->right = MulDiv(rect->right, units.cx, 4);
    rect->top = MulDiv(rect->top, units.cy, 8);
    rect->bottom = MulDiv(rect->bottom, units.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    static SIZE const units = [] {
        HFONT const font = CreateFont(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
        SIZE const s = font_base_units(font);
        DeleteObject(font);
        return s;
    }();
    return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}

}
