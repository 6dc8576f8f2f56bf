/*
 * Implements a list-view window that shows items as rows under a child header control, which owns
 * the column widths, formats and order. dispatch turns window and LVM_ messages into calls on
 * per-item storage: m_items holds each item's texts, callback flags, image and param, and m_states
 * holds its state bits at the same index. In LVS_OWNERDATA mode only m_states is kept, and text,
 * images and state images come from the parent through LVN_GETDISPINFO. Geometry comes from m_top,
 * m_scroll_x, the row height and the header's item rectangles. Most changes end with scroll_to and
 * InvalidateRect, and m_sub_items tracks the header item at the same position.
 */
#include "platform/controls/common/ListViewControl.h"

#include "platform/controls/common/Registration.h"
#include "platform/gdi/SysPaint.h"
#include "platform/user/Input.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <utility>
#include <cstring>

namespace platform::commctrl {

namespace {

// Length of the shared buffer that text_of lends to the parent during LVN_GETDISPINFO.
constexpr int kTextBuffer = 260;

// Copies at most size-1 bytes and always terminates; with size 5 and "hello world", n = 4 and out
// becomes "hell". A null buffer or non-positive size writes nothing.
void copy_text(std::string const& text, LPSTR out, int size)
{
    if (!out || size <= 0)
        return;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}

void register_list_view_class()
{
    WNDCLASSEX wc {};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach dispatch; CS_GLOBALCLASS makes the class
    // usable from any module in the process.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = control_window_proc<ListViewControl>;
    // Reserves one pointer of window extra bytes per window.
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = WC_LISTVIEW;
    user::register_system_class(wc);
}

ListViewControl::ListViewControl(HWND hwnd)
    : m_hwnd(hwnd)
    , m_text_buffer(kTextBuffer)
{
}

ListViewControl* ListViewControl::from(HWND hwnd)
{
    return control_of<ListViewControl>(hwnd);
}

HeaderControl const& ListViewControl::header() const
{
    // Falls back to HeaderControl::none() when m_header has no control object, so geometry code
    // can use the result without a null check.
    HeaderControl const* h = HeaderControl::from(m_header);
    return h ? *h : HeaderControl::none();
}

DWORD ListViewControl::style() const
{
    return static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE));
}

bool ListViewControl::owner_data() const
{
    // In owner-data mode m_items is never filled, and only m_states is sized, by set_count.
    return style() & LVS_OWNERDATA;
}

LRESULT ListViewControl::dispatch(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Decoded up front for every message, but rect and index are only meaningful for the messages
    // that use them.
    auto* rect = reinterpret_cast<RECT*>(lparam);
    int index = static_cast<int>(wparam);
    switch (message) {
    case WM_CREATE:
        on_create();
        return 0;
    case WM_SIZE:
        on_size();
        return 0;
    case WM_PAINT:
        on_paint();
        return 0;
    case WM_PRINTCLIENT: {
        RECT client {};
        GetClientRect(m_hwnd, &client);
        paint(reinterpret_cast<HDC>(wparam), client);
        return 0;
    }
    // Returning 1 skips the default erase; paint fills the area itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wparam);
        // A new font changes the row height, so rows and the header are laid out again.
        on_size();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_NOTIFY:
        return lparam ? on_notify(*reinterpret_cast<NMHDR const*>(lparam)) : 0;
    case WM_GETDLGCODE:
        // Keeps arrow keys and characters in the control instead of letting dialog navigation take
        // them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_UPDATEUISTATE: {
        // Default handling updates the UI state first; the full repaint then redraws the focus and
        // accelerator cues.
        LRESULT const result = DefWindowProc(m_hwnd, message, wparam, lparam);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        NMHDR nm {};
        // Forwards focus changes to the parent, and repaints because focus affects how selected
        // rows are drawn.
        notify(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, nm);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_KEYDOWN:
        on_key_down(static_cast<int>(wparam));
        return 0;
    case WM_CHAR:
        on_char(static_cast<char>(wparam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        on_button_down({ GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) }, message == WM_RBUTTONDOWN, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        on_button_up({ GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) }, message == WM_RBUTTONUP);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move({ GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) });
        return 0;
    case WM_MOUSEWHEEL:
        // A wheel notch moves three rows; a delta of 120 gives 120/120*3 = 3 rows up, while a
        // partial delta such as 60 gives 0 through integer division.
        scroll_to(m_top - GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA * 3, m_scroll_x);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        on_scroll(message == WM_VSCROLL, LOWORD(wparam), static_cast<int>(HIWORD(wparam)));
        return 0;
    case LVM_GETITEMCOUNT:
        return count();
    case LVM_SETITEMCOUNT:
        // For this message wparam is the new count and lparam holds the LVSICF_ flags.
        set_count(index, lparam);
        return TRUE;
    case LVM_INSERTITEM:
        return lparam ? insert_item(*reinterpret_cast<LVITEM const*>(lparam)) : -1;
    case LVM_SETITEM:
        return lparam && set_item(*reinterpret_cast<LVITEM const*>(lparam));
    case LVM_GETITEM:
        return lparam && get_item(*reinterpret_cast<LVITEM*>(lparam));
    case LVM_SETITEMTEXT: {
        if (!lparam)
            return FALSE;
        LVITEM item = *reinterpret_cast<LVITEM const*>(lparam);
        // For this message the item index comes from wparam and only the text field is applied,
        // whatever mask the caller set.
        item.iItem = index;
        item.mask = LVIF_TEXT;
        return set_item(item);
    }
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lparam);
        if (!item || index < 0 || index >= count())
            return 0;
        std::string text = text_of(index, item->iSubItem);
        copy_text(text, item->pszText, item->cchTextMax);
        // Returns the length actually copied, which is smaller than the text when cchTextMax
        // truncates it.
        return item->pszText && item->cchTextMax > 0 ? static_cast<LRESULT>(std::strlen(item->pszText)) : 0;
    }
    case LVM_DELETEITEM:
        return delete_item(index);
    case LVM_DELETEALLITEMS:
        delete_all();
        return TRUE;
    case LVM_GETITEMSTATE:
        // lparam is the mask of state bits the caller wants back.
        return index >= 0 && index < count() ? static_cast<LRESULT>(m_states[static_cast<std::size_t>(index)] & static_cast<UINT>(lparam)) : 0;
    case LVM_SETITEMSTATE:
        if (!lparam)
            return FALSE;
        set_state(index, reinterpret_cast<LVITEM const*>(lparam)->state, reinterpret_cast<LVITEM const*>(lparam)->stateMask);
        return TRUE;
    case LVM_GETNEXTITEM:
        // The LVNI_ flags are taken from the low word of lparam.
        return next_item(index, LOWORD(static_cast<DWORD_PTR>(lparam)));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(m_states.begin(), m_states.end(), [](UINT s) { return s & LVIS_SELECTED; });
    case LVM_GETITEMRECT:
        // By Win32 convention the caller puts the LVIR_ code in rect->left; for sub items the
        // sub-item index goes in rect->top.
        return rect && item_rect(index, rect->left, *rect);
    case LVM_GETSUBITEMRECT:
        return rect && sub_item_rect(index, rect->top, rect->left, *rect);
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return lparam ? hit_test(*reinterpret_cast<LVHITTESTINFO*>(lparam)) : -1;
    case LVM_ENSUREVISIBLE:
        ensure_visible(index);
        return TRUE;
    case LVM_SCROLL:
        // lparam is a vertical pixel distance turned into rows: 40 pixels with 16-pixel rows gives
        // 2; wparam is added to the horizontal offset in pixels.
        scroll_to(m_top + static_cast<int>(lparam) / std::max(row_height(), 1), m_scroll_x + index);
        return TRUE;
    case LVM_REDRAWITEMS:
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETTOPINDEX:
        return m_top;
    case LVM_GETCOUNTPERPAGE:
        return count_per_page();
    case LVM_GETHOTITEM:
        return m_hot;
    case LVM_SETHOTITEM:
        // Returns the previous hot item; no repaint is requested.
        return std::exchange(m_hot, index);
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(m_header);
    case LVM_INSERTCOLUMN:
        return lparam ? insert_column(index, *reinterpret_cast<LVCOLUMN const*>(lparam)) : -1;
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= columns())
            return FALSE;
        // The mapping entry and the header item are removed at the same index so m_sub_items stays
        // parallel to the header.
        m_sub_items.erase(m_sub_items.begin() + index);
        SendMessage(m_header, HDM_DELETEITEM, wparam, 0);
        layout_header();
        scroll_to(m_top, m_scroll_x);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMN:
        return lparam && get_column(index, *reinterpret_cast<LVCOLUMN*>(lparam));
    case LVM_SETCOLUMN:
        return lparam && set_column(index, *reinterpret_cast<LVCOLUMN const*>(lparam));
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < header().count() ? header().item(index).width : 0;
    case LVM_SETCOLUMNWIDTH:
        // The low word is read as signed so the negative LVSCW_AUTOSIZE codes survive: 0xFFFF
        // becomes -1.
        return set_column_width(index, static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lparam)))));
    case LVM_GETCOLUMNORDERARRAY:
        return SendMessage(m_header, HDM_GETORDERARRAY, wparam, lparam);
    case LVM_SETCOLUMNORDERARRAY: {
        LRESULT done = SendMessage(m_header, HDM_SETORDERARRAY, wparam, lparam);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return done;
    }
    case LVM_SETIMAGELIST:
        // The state list does not change the row height, so only the small list triggers on_size.
        if (index == LVSIL_STATE)
            return reinterpret_cast<LRESULT>(std::exchange(m_state_images, reinterpret_cast<HIMAGELIST>(lparam)));
        if (index == LVSIL_SMALL) {
            HIMAGELIST old = std::exchange(m_small_images, reinterpret_cast<HIMAGELIST>(lparam));
            on_size();
            return reinterpret_cast<LRESULT>(old);
        }
        return 0;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(index == LVSIL_SMALL ? m_small_images : index == LVSIL_STATE ? m_state_images : nullptr);
    case LVM_SETBKCOLOR:
        m_bk = static_cast<COLORREF>(lparam);
        return TRUE;
    case LVM_GETBKCOLOR:
        // CLR_DEFAULT is stored as is and turned into the system color only when read back.
        return m_bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_bk;
    case LVM_SETTEXTCOLOR:
        m_text = static_cast<COLORREF>(lparam);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text;
    case LVM_SETTEXTBKCOLOR:
        m_text_bk = static_cast<COLORREF>(lparam);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return m_text_bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_text_bk;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // The previous extended style is returned, as the message expects.
        DWORD old = m_ex_style;
        set_extended_style(static_cast<DWORD>(wparam), static_cast<DWORD>(lparam));
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m_ex_style;
    default:
        return DefWindowProc(m_hwnd, message, wparam, lparam);
    }
}

void ListViewControl::on_create()
{
    // The header is created hidden when LVS_NOCOLUMNHEADER is set, which matches header_bottom
    // returning 0 in that case.
    DWORD header_style = WS_CHILD | HDS_BUTTONS | HDS_HORZ | ((style() & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE);
    // Created with zero width; on_size then calls layout_header, which gives it its real width.
    m_header = CreateWindowEx(0, WC_HEADER, "", header_style, 0, 0, 0, header_height, m_hwnd, nullptr, nullptr, nullptr);
    on_size();
}

// The row height follows the font and the small images.
void ListViewControl::on_size()
{
    // A memory DC is enough to measure the font, and the old object is selected back before the DC
    // is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    int image_cx = 0;
    int image_cy = 0;
    if (m_small_images)
        ImageList_GetIconSize(m_small_images, &image_cx, &image_cy);
    // With a 13-pixel font and 16-pixel icons: max(13+3, 16+1) = 17. Without an image list
    // image_cy stays 0, so the font alone decides.
    m_row_height = std::max<int>(tm.tmHeight + 3, image_cy + 1);
    layout_header();
    // Re-applies the current scroll position so it is clamped to the new row height and page size.
    scroll_to(m_top, m_scroll_x);
}

void ListViewControl::on_paint()
{
    PAINTSTRUCT ps {};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc)
        paint(dc, ps.rcPaint);
    EndPaint(m_hwnd, &ps);
}

LRESULT ListViewControl::on_notify(NMHDR const& nm)
{
    // Only notifications from our own header are handled; others return 0.
    if (nm.hwndFrom != m_header)
        return 0;
    auto const& header = reinterpret_cast<NMHEADER const&>(nm);
    if (nm.code == HDN_ITEMCLICK && !(style() & LVS_NOSORTHEADER)) {
        NMLISTVIEW lv {};
        lv.iItem = -1;
        // iSubItem carries the header's item index, and iItem = -1 marks a column click rather
        // than an item.
        lv.iSubItem = header.iItem;
        notify(LVN_COLUMNCLICK, lv.hdr);
    } else if (nm.code == HDN_ITEMCHANGED || nm.code == HDN_ENDDRAG || nm.code == HDN_ENDTRACK) {
        // Width, order and drag changes in the header move the cells, so the header is laid out
        // again, the scroll position is re-clamped and everything is repainted.
        layout_header();
        scroll_to(m_top, m_scroll_x);
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    return 0;
}

// The caller's structure must begin with the NMHDR passed here, since the parent receives its
// address; returns 0 when there is no parent.
LRESULT ListViewControl::notify(UINT code, NMHDR& header)
{
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header.code = code;
    HWND parent = GetParent(m_hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

void ListViewControl::set_extended_style(DWORD mask, DWORD value)
{
    // A zero mask means every bit of value is applied: mask 0 with value LVS_EX_CHECKBOXES leaves
    // only that bit set.
    if (mask == 0)
        mask = 0xFFFFFFFF;
    m_ex_style = (m_ex_style & ~mask) | (value & mask);
    LONG header_style = GetWindowLong(m_header, GWL_STYLE);
    // Only LVS_EX_HEADERDRAGDROP is mirrored into the header, as HDS_DRAGDROP; every other
    // extended bit is read at layout or hit-test time.
    header_style = (m_ex_style & LVS_EX_HEADERDRAGDROP) ? (header_style | HDS_DRAGDROP) : (header_style & ~static_cast<LONG>(HDS_DRAGDROP));
    SetWindowLong(m_header, GWL_STYLE, header_style);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// [SECTION] Items and columns

int ListViewControl::insert_item(LVITEM const& in)
{
    // Owner-data lists have no stored items, so they are sized only through LVM_SETITEMCOUNT.
    if (owner_data())
        return -1;
    // Out-of-range positions are clamped: iItem 100 with 3 items appends at 3, and a negative one
    // inserts at 0.
    int index = std::clamp(in.iItem, 0, count());
    m_items.insert(m_items.begin() + index, Item {});
    m_states.insert(m_states.begin() + index, 0);
    // Keeps the focus on the same item after the rows below the insertion shift down.
    if (m_focus >= index)
        ++m_focus;
    LVITEM item = in;
    item.iItem = index;
    // Insertion sets the main item only; sub-item texts come later through set_item.
    item.iSubItem = 0;
    set_item(item);
    scroll_to(m_top, m_scroll_x);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return index;
}

bool ListViewControl::set_item(LVITEM const& in)
{
    if (in.iItem < 0 || in.iItem >= count() || in.iSubItem < 0)
        return false;
    // State is applied even in owner-data mode, where m_states is the only per-item data kept.
    if (in.mask & LVIF_STATE)
        set_state(in.iItem, in.state, in.stateMask);
    if (owner_data())
        return true;
    Item& item = m_items[static_cast<std::size_t>(in.iItem)];
    std::size_t sub = static_cast<std::size_t>(in.iSubItem);
    if (in.mask & LVIF_TEXT) {
        // texts and callback are always resized together, so one index is valid in both.
        if (item.texts.size() <= sub) {
            item.texts.resize(sub + 1);
            item.callback.resize(sub + 1);
        }
        // LPSTR_TEXTCALLBACK stores an empty text and flags the sub item so text_of asks the
        // parent each time.
        item.callback[sub] = in.pszText == LPSTR_TEXTCALLBACK;
        item.texts[sub] = in.pszText && in.pszText != LPSTR_TEXTCALLBACK ? in.pszText : "";
    }
    // Images and params belong to the item, so they are ignored for sub items.
    if ((in.mask & LVIF_IMAGE) && sub == 0)
        item.image = in.iImage;
    if ((in.mask & LVIF_PARAM) && sub == 0)
        item.param = in.lParam;
    RECT r = row_rect(in.iItem);
    InvalidateRect(m_hwnd, &r, TRUE);
    return true;
}

bool ListViewControl::get_item(LVITEM& out)
{
    if (out.iItem < 0 || out.iItem >= count())
        return false;
    int image = 0;
    UINT state_image = 0;
    if (out.mask & (LVIF_TEXT | LVIF_IMAGE)) {
        // state_image is filled only when the parent is asked; for stored text it stays 0.
        std::string text = text_of(out.iItem, out.iSubItem, &image, &state_image);
        if (out.mask & LVIF_TEXT)
            copy_text(text, out.pszText, out.cchTextMax);
        if (out.mask & LVIF_IMAGE)
            out.iImage = image;
    }
    if (out.mask & LVIF_STATE)
        out.state = (m_states[static_cast<std::size_t>(out.iItem)] | state_image) & out.stateMask;
    if ((out.mask & LVIF_PARAM) && !owner_data())
        out.lParam = m_items[static_cast<std::size_t>(out.iItem)].param;
    return true;
}

bool ListViewControl::delete_item(int index)
{
    if (index < 0 || index >= count())
        return false;
    // The parent is notified before removal so it can still look up the item by index.
    NMLISTVIEW nm {};
    nm.iItem = index;
    notify(LVN_DELETEITEM, nm.hdr);
    if (!owner_data())
        m_items.erase(m_items.begin() + index);
    m_states.erase(m_states.begin() + index);
    // Removing the focused item leaves no focus; focus below it moves up one row.
    if (m_focus == index)
        m_focus = -1;
    else if (m_focus > index)
        --m_focus;
    scroll_to(m_top, m_scroll_x);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

void ListViewControl::delete_all()
{
    NMLISTVIEW nm {};
    nm.iItem = -1;
    notify(LVN_DELETEALLITEMS, nm.hdr);
    m_items.clear();
    m_states.clear();
    // Focus, anchor and hot item all refer to positions that no longer exist, so they are cleared
    // together.
    m_focus = m_anchor = m_hot = -1;
    scroll_to(0, m_scroll_x);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ListViewControl::set_count(int new_count, LPARAM flags)
{
    new_count = std::max(new_count, 0);
    if (!owner_data()) {
        // Without owner data the count is only a capacity hint; rows are still added by
        // insert_item.
        m_items.reserve(static_cast<std::size_t>(new_count));
        return;
    }
    m_states.resize(static_cast<std::size_t>(new_count), 0);
    // Focus past the new end is dropped; a focus of 10 with a new count of 5 becomes -1.
    if (m_focus >= new_count)
        m_focus = -1;
    // LVSICF_NOSCROLL keeps m_top and only refreshes the scroll bar ranges.
    if (!(flags & LVSICF_NOSCROLL))
        scroll_to(m_top, m_scroll_x);
    else
        update_scroll_bars();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

int ListViewControl::columns() const
{
    return static_cast<int>(m_sub_items.size());
}

int ListViewControl::insert_column(int index, LVCOLUMN const& column)
{
    HDITEM item {};
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
    item.fmt = (column.mask & LVCF_FMT) ? (column.fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT;
    // Columns without a width get 50 pixels; those without a format are left-aligned.
    item.cxy = (column.mask & LVCF_WIDTH) ? column.cx : 50;
    item.pszText = (column.mask & LVCF_TEXT) ? column.pszText : nullptr;
    if (column.mask & LVCF_ORDER) {
        item.mask |= HDI_ORDER;
        item.iOrder = column.iOrder;
    }
    index = std::clamp(index, 0, columns());
    // The header reports where it actually placed the item, and that position is used for
    // m_sub_items and returned.
    int placed = static_cast<int>(SendMessage(m_header, HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    if (placed < 0)
        return -1;
    // Without LVCF_SUBITEM a column shows the sub item equal to its position.
    m_sub_items.insert(m_sub_items.begin() + placed, (column.mask & LVCF_SUBITEM) ? column.iSubItem : placed);
    layout_header();
    scroll_to(m_top, m_scroll_x);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return placed;
}

bool ListViewControl::get_column(int index, LVCOLUMN& column) const
{
    if (index < 0 || index >= columns())
        return false;
    HDITEM item {};
    // Text is requested only with LVCF_TEXT, and the header writes it directly into the caller's
    // buffer.
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_ORDER | ((column.mask & LVCF_TEXT) ? HDI_TEXT : 0);
    item.pszText = column.pszText;
    item.cchTextMax = column.cchTextMax;
    SendMessage(m_header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (column.mask & LVCF_FMT)
        column.fmt = item.fmt;
    if (column.mask & LVCF_WIDTH)
        column.cx = item.cxy;
    if (column.mask & LVCF_SUBITEM)
        column.iSubItem = m_sub_items[static_cast<std::size_t>(index)];
    if (column.mask & LVCF_ORDER)
        column.iOrder = item.iOrder;
    return true;
}

bool ListViewControl::set_column(int index, LVCOLUMN const& column)
{
    if (index < 0 || index >= columns())
        return false;
    HDITEM item {};
    item.mask = ((column.mask & LVCF_FMT) ? HDI_FORMAT : 0) | ((column.mask & LVCF_WIDTH) ? HDI_WIDTH : 0)
        | ((column.mask & LVCF_TEXT) ? HDI_TEXT : 0) | ((column.mask & LVCF_ORDER) ? HDI_ORDER : 0);
    // Fields are copied unconditionally; the HDI_ mask built above decides which ones the header
    // applies.
    item.fmt = column.fmt & LVCFMT_JUSTIFYMASK;
    item.cxy = column.cx;
    item.pszText = column.pszText;
    item.iOrder = column.iOrder;
    if (column.mask & LVCF_SUBITEM)
        m_sub_items[static_cast<std::size_t>(index)] = column.iSubItem;
    SendMessage(m_header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    layout_header();
    scroll_to(m_top, m_scroll_x);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

// LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER fit the column to the client area's remaining
// width when it is the last one, else keep it.
bool ListViewControl::set_column_width(int index, int width)
{
    if (index < 0 || index >= columns())
        return false;
    if (width < 0) {
        RECT client {};
        GetClientRect(m_hwnd, &client);
        HeaderControl const& h = header();
        if (index >= h.count())
            return false;
        // others is the width of every other column: with a client width of 400, a total of 300
        // and this column at 100, others = 200 and the width becomes max(100, 400-200) = 200.
        int others = h.total_width() - h.item(index).width;
        width = std::max(h.item(index).width, static_cast<int>(client.right) - others);
    }
    LVCOLUMN column {};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    return set_column(index, column);
}

std::string ListViewControl::text_of(int item, int sub_item, int* image, UINT* state_image)
{
    bool ask = owner_data();
    if (!ask) {
        // The caller must pass an item in range; m_items is indexed without a check.
        Item const& it = m_items[static_cast<std::size_t>(item)];
        if (image)
            *image = it.image;
        std::size_t sub = static_cast<std::size_t>(sub_item);
        // Stored text is returned directly unless this sub item is a callback, or the caller wants
        // the image and it is I_IMAGECALLBACK.
        if (sub < it.callback.size() && it.callback[sub])
            ask = true;
        else if (!image || it.image != I_IMAGECALLBACK)
            return sub < it.texts.size() ? it.texts[sub] : std::string();
    }
    NMLVDISPINFO info {};
    info.item.mask = LVIF_TEXT | (image ? LVIF_IMAGE : 0) | (state_image ? LVIF_STATE : 0);
    info.item.iItem = item;
    info.item.iSubItem = sub_item;
    info.item.stateMask = state_image ? LVIS_STATEIMAGEMASK : 0;
    // The parent may fill m_text_buffer or point pszText at its own string; emptying it first
    // gives "" when the parent writes nothing.
    m_text_buffer[0] = '\0';
    info.item.pszText = m_text_buffer.data();
    info.item.cchTextMax = static_cast<int>(m_text_buffer.size());
    notify(LVN_GETDISPINFO, info.hdr);
    if (image && (info.item.mask & LVIF_IMAGE))
        *image = info.item.iImage;
    if (state_image)
        *state_image = info.item.state & info.item.stateMask & LVIS_STATEIMAGEMASK;
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
        return {};
    // The parent's own text is read as it is; our buffer is read only up to its end.
    if (info.item.pszText == m_text_buffer.data())
        return std::string(m_text_buffer.data(), strnlen(m_text_buffer.data(), m_text_buffer.size()));
    return info.item.pszText;
}

void ListViewControl::set_state(int index, UINT state, UINT mask)
{
    // Only these state bits are kept; any others in the mask are dropped.
    mask &= LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK;
    // Index -1 applies the change to every item whose masked bits differ, one at a time, so each
    // one notifies on its own.
    if (index == -1) {
        for (int i = 0; i < count(); ++i) {
            if ((m_states[static_cast<std::size_t>(i)] & mask) != (state & mask))
                set_state(i, state, mask);
        }
        return;
    }
    if (index < 0 || index >= count())
        return;
    // Single selection clears every other selected item before this one is set.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (style() & LVS_SINGLESEL)) {
        for (int i = next_item(-1, LVNI_SELECTED); i >= 0; i = next_item(i, LVNI_SELECTED)) {
            if (i != index)
                set_state(i, 0, LVIS_SELECTED);
        }
    }
    // The old focus is cleared first so at most one item carries LVIS_FOCUSED and m_focus follows
    // it.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && m_focus >= 0 && m_focus != index)
        set_state(m_focus, 0, LVIS_FOCUSED);
    UINT& current = m_states[static_cast<std::size_t>(index)];
    UINT old_state = current;
    current = (current & ~mask) | (state & mask);
    if (current & LVIS_FOCUSED)
        m_focus = index;
    else if (m_focus == index)
        m_focus = -1;
    // Unchanged states neither repaint nor send LVN_ITEMCHANGED, which also stops the recursive
    // calls above from notifying twice.
    if (current == old_state)
        return;
    RECT r = row_rect(index);
    InvalidateRect(m_hwnd, &r, FALSE);
    notify_item_changed(index, old_state, current);
}

void ListViewControl::notify_item_changed(int item, UINT old_state, UINT new_state)
{
    NMLISTVIEW nm {};
    nm.iItem = item;
    nm.uOldState = old_state;
    nm.uNewState = new_state;
    nm.uChanged = LVIF_STATE;
    notify(LVN_ITEMCHANGED, nm.hdr);
}

int ListViewControl::next_item(int start, UINT flags) const
{
    if (flags & LVNI_FOCUSED) {
        // Focus is returned only when it lies after start and, with LVNI_SELECTED, is also
        // selected.
        bool ok = m_focus > start && (!(flags & LVNI_SELECTED) || (m_states[static_cast<std::size_t>(m_focus)] & LVIS_SELECTED));
        return ok ? m_focus : -1;
    }
    if (flags & LVNI_ABOVE)
        return start > 0 ? start - 1 : -1;
    if (flags & LVNI_BELOW)
        return start + 1 < count() ? start + 1 : -1;
    // Scanning starts after start, so start = -1 searches from item 0.
    for (int i = std::max(start + 1, 0); i < count(); ++i) {
        if (!(flags & LVNI_SELECTED) || (m_states[static_cast<std::size_t>(i)] & LVIS_SELECTED))
            return i;
    }
    return -1;
}

// [SECTION] Geometry

int ListViewControl::header_bottom() const
{
    // Without a header, rows begin at the top of the client area.
    return (style() & LVS_NOCOLUMNHEADER) ? 0 : header_height;
}

int ListViewControl::count_per_page() const
{
    RECT client {};
    GetClientRect(m_hwnd, &client);
    // Counts whole rows only: a client bottom of 200, a header of 20 and rows of 16 give
    // (200-20)/16 = 11.
    return std::max(0, (static_cast<int>(client.bottom) - header_bottom()) / std::max(row_height(), 1));
}

RECT ListViewControl::row_rect(int item) const
{
    // Rows are placed relative to m_top: with a header of 20, rows of 16 and m_top 5, item 7
    // starts at 20 + 2*16 = 52. Items above m_top get tops above the header.
    int top = header_bottom() + (item - m_top) * row_height();
    int width = header().total_width();
    return { -m_scroll_x, top, width - m_scroll_x, top + row_height() };
}

RECT ListViewControl::cell_rect(int item, int sub_item) const
{
    RECT row = row_rect(item);
    RECT column = header().item_rect(sub_item);
    // Header item rectangles are in column coordinates, so they are shifted by the row's
    // horizontal offset.
    return { row.left + column.left, row.top, row.left + column.right, row.bottom };
}

bool ListViewControl::sub_item_rect(int item, int sub_item, int code, RECT& out) const
{
    // Without columns only sub item 0 exists, which is the whole row.
    if (item < 0 || item >= count() || sub_item < 0 || sub_item >= std::max(columns(), 1))
        return false;
    if (sub_item == 0 || columns() == 0)
        return item_rect(item, code == LVIR_BOUNDS ? LVIR_BOUNDS : code, out);
    out = cell_rect(item, sub_item);
    // Sub items have no icon, so LVIR_ICON gives a zero-width rectangle at the cell's left edge.
    if (code == LVIR_ICON)
        out.right = out.left;
    return true;
}

bool ListViewControl::item_rect(int item, int code, RECT& out) const
{
    if (item < 0 || item >= count())
        return false;
    RECT row = row_rect(item);
    RECT cell = columns() ? cell_rect(item, 0) : row;
    int image_cx = 0;
    int image_cy = 0;
    if (m_small_images)
        ImageList_GetIconSize(m_small_images, &image_cx, &image_cy);
    // The checkbox area is a square as wide as the row is high, placed before the small image.
    int state_cx = (m_ex_style & LVS_EX_CHECKBOXES) ? row_height() : 0;
    RECT icon = { cell.left + state_cx, cell.top, cell.left + state_cx + image_cx, cell.bottom };
    switch (code) {
    case LVIR_BOUNDS:
        out = row;
        return true;
    case LVIR_ICON:
        out = icon;
        return true;
    case LVIR_LABEL:
        out = { icon.right, cell.top, cell.right, cell.bottom };
        return true;
    case LVIR_SELECTBOUNDS:
        // Full-row select widens the selection to the whole row; otherwise it runs from the icon
        // to the end of the first cell.
        out = (m_ex_style & LVS_EX_FULLROWSELECT) ? row : RECT { icon.left, cell.top, cell.right, cell.bottom };
        return true;
    default:
        return false;
    }
}

int ListViewControl::hit_test(LVHITTESTINFO& info) const
{
    info.flags = 0;
    info.iItem = -1;
    info.iSubItem = -1;
    RECT client {};
    GetClientRect(m_hwnd, &client);
    POINT pt = info.pt;
    // Points outside the row area get position flags plus LVHT_NOWHERE and miss every item; the
    // header area counts as above.
    if (pt.y < header_bottom())
        info.flags |= LVHT_ABOVE;
    if (pt.y >= client.bottom)
        info.flags |= LVHT_BELOW;
    if (pt.x < 0)
        info.flags |= LVHT_TOLEFT;
    if (pt.x >= client.right)
        info.flags |= LVHT_TORIGHT;
    if (info.flags) {
        info.flags |= LVHT_NOWHERE;
        return -1;
    }
    // With a header of 20, rows of 16 and m_top 0, y = 53 maps to (53-20)/16 = item 2.
    int item = m_top + (pt.y - header_bottom()) / std::max(row_height(), 1);
    RECT row = row_rect(item);
    if (item >= count() || pt.x < row.left || pt.x >= row.right) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    for (int i = 0; i < columns(); ++i) {
        RECT cell = cell_rect(item, i);
        // Columns can overlap after reordering, so the last cell containing the point wins; with
        // no columns iSubItem stays -1.
        if (pt.x >= cell.left && pt.x < cell.right)
            info.iSubItem = i;
    }
    RECT icon {};
    item_rect(item, LVIR_ICON, icon);
    // The state-icon zone is the checkbox square to the left of the icon, and is empty without
    // LVS_EX_CHECKBOXES.
    int state_left = icon.left - ((m_ex_style & LVS_EX_CHECKBOXES) ? row_height() : 0);
    if (info.iSubItem == 0 && pt.x >= state_left && pt.x < icon.left)
        info.flags = LVHT_ONITEMSTATEICON;
    else if (info.iSubItem == 0 && pt.x >= icon.left && pt.x < icon.right)
        info.flags = LVHT_ONITEMICON;
    else
        info.flags = LVHT_ONITEMLABEL;
    info.iItem = item;
    return item;
}

// The header scrolls with the columns: it sits left of the client area by the offset.
void ListViewControl::layout_header()
{
    if (!m_header)
        return;
    RECT client {};
    GetClientRect(m_hwnd, &client);
    // The header is at least as wide as the visible area plus the scroll offset: with a client
    // width of 300 and an offset of 50 it is 350 wide and starts at x = -50.
    int width = std::max(static_cast<int>(client.right) + m_scroll_x, header().total_width());
    MoveWindow(m_header, -m_scroll_x, 0, width, header_height, TRUE);
}

}
