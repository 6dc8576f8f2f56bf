/*
 * Implements the combo box as a window that owns a pop-up list box, created in WM_CREATE and
 * destroyed in WM_DESTROY. For kinds other than the list kind it also owns a child edit as its
 * field. Messages in the CB_ item range go to dispatch_items, which forwards most of them to the
 * list as LB_ messages; everything else goes to dispatch_input. The selection lives in the list. A
 * change goes through on_set_cur_sel or select_by_user, then show_selection copies the selected
 * text into the edit or repaints the field. The window itself is kept at field height.
 */
#include "platform/controls/ComboBox.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/ListBox.h"

#include <algorithm>
#include <cstring>

namespace platform::controls {

namespace {

// Control id of the edit child. on_command acts only on WM_COMMAND carrying this id.
constexpr int edit_id = 1001;
constexpr int edge = 2; // the sunken client edge around field and button

// The owner-draw bits are copied unchanged into the list's style. The strings and sort bits are
// translated to their LBS_ names.
DWORD list_style(DWORD combo)
{
    DWORD s = WS_POPUP | WS_BORDER | WS_VSCROLL;
    s |= combo & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
    if (combo & CBS_HASSTRINGS)
        s |= LBS_HASSTRINGS;
    if (combo & CBS_SORT)
        s |= LBS_SORT;
    return s;
}

}

ComboBox::ComboBox(HWND hwnd)
    : Control(hwnd)
{
}

void ComboBox::register_class()
{
    register_control<ComboBox>("ComboBox", CS_DBLCLKS);
}

LRESULT ComboBox::to_list(UINT message, WPARAM wparam, LPARAM lparam) const
{
    // Returns CB_ERR before the list exists and after WM_DESTROY has cleared m_list.
    return m_list ? SendMessage(m_list, message, wparam, lparam) : CB_ERR;
}

LRESULT ComboBox::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Any message in this range that dispatch_items does not name falls to default_handling there.
    if (message >= CB_GETEDITSEL && message <= CB_SETDROPPEDWIDTH)
        return dispatch_items(message, wparam, lparam);
    return dispatch_input(message, wparam, lparam);
}

// CB_ messages: most are the list box's LB_ twin, at a fixed distance or by name.
LRESULT ComboBox::dispatch_items(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case CB_ADDSTRING: return to_list(LB_ADDSTRING, 0, lparam);
    case CB_INSERTSTRING: return to_list(LB_INSERTSTRING, wparam, lparam);
    case CB_DELETESTRING: return on_delete(wparam);
    case CB_RESETCONTENT:
        // With no item left selected, show_selection empties the edit.
        to_list(LB_RESETCONTENT);
        show_selection();
        return CB_OKAY;
    case CB_GETCOUNT: return to_list(LB_GETCOUNT);
    case CB_GETLBTEXT: return to_list(LB_GETTEXT, wparam, lparam);
    case CB_GETLBTEXTLEN: return to_list(LB_GETTEXTLEN, wparam);
    case CB_GETITEMDATA: return to_list(LB_GETITEMDATA, wparam);
    case CB_SETITEMDATA: return to_list(LB_SETITEMDATA, wparam, lparam);
    case CB_GETCURSEL: return selection();
    case CB_SETCURSEL: return on_set_cur_sel(wparam);
    case CB_FINDSTRING: return to_list(LB_FINDSTRING, wparam, lparam);
    case CB_FINDSTRINGEXACT: return to_list(LB_FINDSTRINGEXACT, wparam, lparam);
    case CB_SELECTSTRING: {
        // Prefix search starting after index wparam. It returns the found index, or CB_ERR, in
        // which case the selection is left unchanged.
        LRESULT found = to_list(LB_FINDSTRING, wparam, lparam);
        if (found != CB_ERR)
            on_set_cur_sel(static_cast<WPARAM>(found));
        return found;
    }
    case CB_SETDROPPEDWIDTH:
        m_dropped_width = static_cast<int>(wparam);
        // The reported width is never below the client width: asking for 50 on a 120-wide box
        // returns 120.
        return std::max<LRESULT>(m_dropped_width, client_rect().right);
    case CB_GETDROPPEDWIDTH: return std::max<LRESULT>(m_dropped_width, client_rect().right);
    case CB_GETDROPPEDCONTROLRECT:
        // A null lparam is accepted and only TRUE is returned.
        if (lparam)
            *reinterpret_cast<RECT*>(lparam) = dropped_rect();
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Asking to hide an already closed list does nothing.
        if (wparam)
            drop();
        else if (m_dropped)
            close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return m_dropped;
    case CB_LIMITTEXT: return m_edit ? SendMessage(m_edit, EM_LIMITTEXT, wparam, 0) : CB_ERR;
    case CB_GETEDITSEL: return m_edit ? SendMessage(m_edit, EM_GETSEL, wparam, lparam) : CB_ERR;
    // The end is sign-extended from HIWORD, so 0xFFFF reaches the edit as -1 rather than 65535.
    case CB_SETEDITSEL: return m_edit ? SendMessage(m_edit, EM_SETSEL, LOWORD(lparam), static_cast<short>(HIWORD(lparam))) : CB_ERR;
    case CB_SETITEMHEIGHT: return on_set_item_height(wparam, lparam);
    case CB_GETITEMHEIGHT:
        // wparam -1 asks for the field's height; any other value asks the list for that item's
        // height.
        return static_cast<int>(wparam) == -1 ? m_field_height : to_list(LB_GETITEMHEIGHT, wparam);
    }
    return default_handling(message, wparam, lparam);
}

LRESULT ComboBox::dispatch_input(UINT message, WPARAM wparam, LPARAM lparam)
{
    POINT p { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) };
    switch (message) {
    case WM_CREATE: return on_create(reinterpret_cast<CREATESTRUCT const*>(lparam));
    case WM_DESTROY:
        // The list goes first, while this window can still name itself in WM_DELETEITEM.
        if (m_list)
            DestroyWindow(m_list);
        m_list = nullptr;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return on_button_down(p);
    case WM_MOUSEMOVE: return on_mouse_move(p);
    case WM_LBUTTONUP: return on_button_up(p);
    case WM_CAPTURECHANGED:
        // An open list closes when capture moves away, unless close() itself is running
        // (m_closing) or capture moved to this window.
        if (m_dropped && !m_closing && reinterpret_cast<HWND>(lparam) != hwnd())
            close(false);
        return 0;
    case WM_KEYDOWN: return on_key_down(wparam);
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open or close the list like F4.
        if (wparam == VK_DOWN || wparam == VK_UP)
            return on_key_down(VK_F4);
        return default_handling(message, wparam, lparam);
    case WM_CHAR: return on_char(wparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return on_focus(message == WM_SETFOCUS);
    case WM_UPDATEUISTATE: {
        // The focus rectangle follows the keyboard cues.
        LRESULT const result = default_handling(message, wparam, lparam);
        invalidate();
        return result;
    }
    case WM_COMMAND: return on_command(wparam);
    case WM_GETDLGCODE: return on_get_dlg_code(reinterpret_cast<MSG const*>(lparam));
    case WM_SETTEXT: return on_set_text(reinterpret_cast<LPCSTR>(lparam));
    case WM_GETTEXT: return on_get_text(wparam, reinterpret_cast<LPSTR>(lparam));
    case WM_GETTEXTLENGTH: return on_get_text(0, nullptr);
    case WM_SETFONT:
        if (m_edit)
            SendMessage(m_edit, WM_SETFONT, wparam, lparam);
        to_list(WM_SETFONT, wparam, 0);
        return default_handling(message, wparam, lparam);
    case WM_ENABLE:
        if (m_edit)
            EnableWindow(m_edit, wparam != 0);
        invalidate();
        return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
        // Items of the list are the parent's to measure and draw.
        return parent() ? SendMessage(parent(), message, wparam, lparam) : 0;
    }
    return default_handling(message, wparam, lparam);
}

LRESULT ComboBox::on_create(CREATESTRUCT const* cs)
{
    // Scroll-bar styles on a combo box are meant for its drop-down list (which always has
    // one); the closed field shows none.
    set_style(style() & ~(WS_VSCROLL | WS_HSCROLL));
    // The list is a pop-up tool window owned by this combo, as wide as the combo, with a
    // placeholder height of 100. This window's handle is its creation data. If creation fails,
    // WM_CREATE fails with -1.
    m_list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", list_style(style()), 0, 0, cs ? cs->cx : 100, 100, hwnd(),
        nullptr, nullptr, hwnd());
    if (!m_list)
        return -1;
    // The field height starts as the list's item height.
    m_field_height = static_cast<int>(to_list(LB_GETITEMHEIGHT, 0));
    if (owner_draw()) {
        // Owner-drawn: the parent measures the field item (itemID -1) and may change its height.
        // The result is kept at 1 or more.
        MEASUREITEMSTRUCT mis { ODT_COMBOBOX, static_cast<UINT>(id()), static_cast<UINT>(-1), 0, static_cast<UINT>(m_field_height), 0 };
        if (parent())
            SendMessage(parent(), WM_MEASUREITEM, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&mis));
        m_field_height = std::max(1, static_cast<int>(mis.itemHeight));
    }
    int created_height = cs ? cs->cy : 0;
    if (!list_kind()) {
        // The edit fills the field left of the drop button. For cx 120, edge 2 and a 17-pixel
        // scroll-bar width, right is 101 and width 99; the height is the field height plus 2.
        RECT f = RECT { edge, edge, std::max(edge, (cs ? cs->cx : 0) - edge - GetSystemMetrics(SM_CXVSCROLL)), edge + m_field_height + 2 };
        m_edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, f.left, f.top, f.right - f.left, f.bottom - f.top,
            hwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(edit_id)), nullptr, nullptr);
    }
    // The window shrinks to the closed field. Whatever the creation height held beyond that
    // becomes the list height, at least one field plus 2. With cy 200 and field 16, the window is
    // 22 high and the list 178.
    resize_to_field();
    m_dropped_height = std::max(m_field_height + 2, created_height - (m_field_height + 2 + 2 * edge));
    return 0;
}

void ComboBox::resize_to_field()
{
    RECT r {};
    GetWindowRect(hwnd(), &r);
    // Height is the field height plus 2 plus both edges; the width is kept.
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, m_field_height + 2 + 2 * edge, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ComboBox::button_rect() const
{
    RECT c = client_rect();
    // The drop button is one scroll-bar width wide at the right inside the edge, and its left
    // never passes the left edge.
    return RECT { std::max(edge, c.right - edge - GetSystemMetrics(SM_CXVSCROLL)), edge, c.right - edge, c.bottom - edge };
}

RECT ComboBox::field_rect() const
{
    RECT c = client_rect();
    return RECT { edge, edge, button_rect().left, c.bottom - edge };
}

LRESULT ComboBox::on_set_cur_sel(WPARAM index)
{
    // The field is refreshed even when the list returns CB_ERR for a bad index.
    LRESULT result = to_list(LB_SETCURSEL, index);
    show_selection();
    return result;
}

LRESULT ComboBox::on_delete(WPARAM index)
{
    int before = selection();
    LRESULT result = to_list(LB_DELETESTRING, index);
    // The field text is re-read only when the selected item itself was deleted; otherwise a
    // repaint is enough.
    if (result != CB_ERR && before == static_cast<int>(index))
        show_selection();
    else
        invalidate();
    return result;
}

LRESULT ComboBox::on_set_item_height(WPARAM which, LPARAM height)
{
    if (static_cast<int>(which) != -1)
        return to_list(LB_SETITEMHEIGHT, which, height);
    // Only the low word is the height. Values from 1 to 255 are accepted; anything else returns
    // CB_ERR and changes nothing.
    int h = static_cast<int>(LOWORD(height));
    if (h <= 0 || h > 255)
        return CB_ERR;
    m_field_height = h;
    resize_to_field();
    invalidate();
    return CB_OKAY;
}

// The field follows the selection: the edit's text for the editable kind, a repaint for the
// list kind.
void ComboBox::show_selection()
{
    if (m_edit) {
        int sel = selection();
        std::string text;
        if (sel >= 0) {
            // The buffer is sized from LB_GETTEXTLEN plus a terminator, with a negative CB_ERR
            // length clamped to 0, then trimmed at the first NUL.
            text.resize(static_cast<size_t>(std::max<LRESULT>(0, to_list(LB_GETTEXTLEN, static_cast<WPARAM>(sel)))) + 1);
            to_list(LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
            text.resize(std::strlen(text.c_str()));
        }
        // Keeps on_command from reporting this programmatic change as CBN_EDITCHANGE or
        // CBN_EDITUPDATE.
        m_setting_edit = true;
        SetWindowText(m_edit, text.c_str());
        m_setting_edit = false;
    }
    invalidate();
}

LRESULT ComboBox::on_set_text(LPCSTR text)
{
    if (m_edit) {
        SetWindowText(m_edit, text ? text : "");
        return TRUE;
    }
    // For the list kind, the text must match an item exactly, searched from the start. Otherwise
    // CB_ERR is returned and the selection stays.
    LRESULT found = to_list(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
    if (found == CB_ERR)
        return CB_ERR;
    on_set_cur_sel(static_cast<WPARAM>(found));
    return TRUE;
}

LRESULT ComboBox::on_get_text(WPARAM size, LPSTR buffer) const
{
    // A null buffer asks only for the length, which is how WM_GETTEXTLENGTH is answered.
    if (m_edit)
        return buffer ? GetWindowText(m_edit, buffer, static_cast<int>(size)) : GetWindowTextLength(m_edit);
    int sel = selection();
    if (sel < 0) {
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    std::string text(static_cast<size_t>(std::max<LRESULT>(0, to_list(LB_GETTEXTLEN, static_cast<WPARAM>(sel)))) + 1, '\0');
    to_list(LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
    size_t length = std::strlen(text.c_str());
    if (!buffer || size == 0)
        return static_cast<LRESULT>(length);
    // The copy is cut to size minus one characters plus NUL: text "Channel" with size 4 gives
    // "Cha" and returns 3.
    size_t n = std::min(length, size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT ComboBox::on_command(WPARAM wparam)
{
    // Only notifications from its own edit are turned into CBN_ codes.
    if (LOWORD(wparam) != edit_id)
        return 0;
    switch (HIWORD(wparam)) {
    case EN_CHANGE:
        if (!m_setting_edit)
            notify(CBN_EDITCHANGE);
        break;
    case EN_UPDATE:
        if (!m_setting_edit)
            notify(CBN_EDITUPDATE);
        break;
    case EN_SETFOCUS:
        notify(CBN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        // The edit losing focus closes the list, unless the focus went to the combo itself.
        if (m_dropped && GetFocus() != hwnd())
            close(false);
        notify(CBN_KILLFOCUS);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT ComboBox::on_focus(bool gained)
{
    // Focus given to an editable combo passes on to its edit, whose EN_SETFOCUS on_command reports
    // as CBN_SETFOCUS. The list kind notifies here instead.
    if (gained && m_edit) {
        SetFocus(m_edit);
        return 0;
    }
    if (!gained && m_dropped)
        close(false);
    invalidate();
    if (!m_edit)
        notify(gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return 0;
}

void ComboBox::select_by_user(int index)
{
    // The index is clamped to the list, and nothing happens when the list is empty or the index is
    // already selected, so CBN_SELCHANGE comes only on a real change. VK_NEXT from 5 of 10 items
    // gives 13, clamped to 9.
    int count = static_cast<int>(to_list(LB_GETCOUNT));
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == selection())
        return;
    on_set_cur_sel(static_cast<WPARAM>(index));
    notify(CBN_SELCHANGE);
}

LRESULT ComboBox::on_key_down(WPARAM key)
{
    if (key == VK_F4) {
        if (m_dropped)
            close(false);
        else
            drop();
        return 0;
    }
    // While the list is down, list_key handles every key but F4.
    if (m_dropped) {
        list_key(key);
        return 0;
    }
    int sel = selection();
    int count = static_cast<int>(to_list(LB_GETCOUNT));
    switch (key) {
    // With nothing selected (-1), both Up and Down select item 0.
    case VK_UP: select_by_user(sel < 0 ? 0 : sel - 1); break;
    case VK_DOWN: select_by_user(sel + 1); break;
    case VK_PRIOR: select_by_user(sel - 8); break;
    case VK_NEXT: select_by_user(sel + 8); break;
    case VK_HOME: select_by_user(0); break;
    case VK_END: select_by_user(count - 1); break;
    default: break;
    }
    return 0;
}

// While the list is down, Enter and Escape are the list's: they close it, and the dialog sees
// neither. Closed, both are the dialog's (its default button, IDCANCEL).
LRESULT ComboBox::on_get_dlg_code(MSG const* msg) const
{
    // Arrow keys and characters always belong to the combo.
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    bool const closing_key = msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
    if (m_dropped && closing_key)
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT ComboBox::on_char(WPARAM ch)
{
    // Only the list kind answers characters, and only printable ones. The search looks for an item
    // starting with that character after the current selection.
    if (!list_kind() || ch < 0x20 || ch == 0x7F)
        return 0;
    char prefix[2] = { static_cast<char>(ch), 0 };
    LRESULT found = to_list(LB_FINDSTRING, static_cast<WPARAM>(selection()), reinterpret_cast<LPARAM>(prefix));
    if (found != CB_ERR) {
        // While the list is down, only its highlight moves. When closed, the item is selected and
        // CBN_SELCHANGE is sent.
        if (m_dropped)
            to_list(LB_SETCURSEL, static_cast<WPARAM>(found));
        else
            select_by_user(static_cast<int>(found));
    }
    return 0;
}

void ComboBox::paint_field(HDC dc, RECT const& field)
{
    int sel = selection();
    // The field shows highlighted only for the list kind, with focus, while the list is closed.
    bool highlight = list_kind() && focused() && !m_dropped;
    if (owner_draw() && list_kind()) {
        UINT state = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled() ? 0 : ODS_DISABLED)
            | ((hidden_cues() & UISF_HIDEFOCUS) ? ODS_NOFOCUSRECT : 0);
        // With nothing selected, itemID carries -1 as UINT and itemData is 0.
        DRAWITEMSTRUCT dis { ODT_COMBOBOX, static_cast<UINT>(id()), static_cast<UINT>(sel), ODA_DRAWENTIRE, state, hwnd(), dc, field,
            sel >= 0 ? static_cast<ULONG_PTR>(to_list(LB_GETITEMDATA, static_cast<WPARAM>(sel))) : 0 };
        if (parent())
            SendMessage(parent(), WM_DRAWITEM, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (!list_kind())
        return; // the edit paints itself
    RECT inner { field.left + 1, field.top + 1, field.right - 1, field.bottom - 1 };
    if (highlight) {
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // The field shows the selected item's text, fetched through on_get_text.
    std::string text(static_cast<size_t>(on_get_text(0, nullptr)) + 1, '\0');
    on_get_text(text.size(), text.data());
    RECT t = inner;
    t.left += 2;
    SetBkMode(dc, TRANSPARENT);
    draw_control_text(dc, t, text.c_str(), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, enabled());
    if (highlight && shows_focus())
        DrawFocusRect(dc, &inner);
}

void ComboBox::paint(HDC dc)
{
    RECT c = client_rect();
    HBRUSH background = control_colour(dc, list_kind() ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
    RECT inside { edge, edge, c.right - edge, c.bottom - edge };
    // A disabled combo fills with the button face instead of the control brush. The sunken edge
    // goes around the whole client area before the field and drop button are painted on top.
    FillRect(dc, &inside, enabled() ? background : GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &c, EDGE_SUNKEN, BF_RECT);
    paint_field(dc, field_rect());
    paint_drop_button(dc, button_rect(), m_dropped, enabled());
}

}
