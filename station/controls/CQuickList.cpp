// The list's construction, its message map, cell requests, painting through custom draw,
// display information, repaint requests and the current column.
#include "station/controls/CQuickList.h"

#include "platform/controls/common/ListView.h"
#include "platform/framework/Dc.h"
#include "station/controls/QuickCellPainter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The punctuation keys of a US keyboard: key code, unshifted and shifted character.
struct KeyChars {
    int key;
    char plain;
    char shifted;
};
constexpr KeyChars kPunctuation[] = {
    { 192, '`', '~' }, { 189, '-', '_' }, { 187, '=', '+' }, { 219, '[', '{' }, { 221, ']', '}' },
    { 220, '\\', '|' }, { 186, ';', ':' }, { 222, '\'', '"' }, { 188, ',', '<' }, { 190, '.', '>' },
    { 191, '/', '?' },
};
// Indexed by digit value: key code '0' + n maps to element n in the shifted map.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// FillCellRequest ORs the column's alignment into this.
constexpr UINT kCellTextFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
// Text is centred and wrapped, is not clipped, and shows ampersands literally.
constexpr UINT kEmptyTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;

}

// Notifications come back reflected from the parent. The _EX handlers return FALSE where the
// parent should also get the notification.
BEGIN_MESSAGE_MAP(CQuickList, CListCtrl)
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
    ON_NOTIFY_REFLECT_EX(LVN_ODFINDITEM, OnFindItem)
    ON_NOTIFY_REFLECT(LVN_HOTTRACK, OnHotTrack)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
END_MESSAGE_MAP()

CQuickList::CQuickList()
    : m_pCell(std::make_unique<CellRequest>())
    , m_pGradient(std::make_unique<CGradient>())
{
    // Punctuation keys go into both maps and digits only into the shifted one, so an unshifted
    // digit key searches for its own character: key '5' gives "5".
    for (KeyChars const& k : kPunctuation) {
        m_mapUnshifted[k.key] = CString(k.plain);
        m_mapShifted[k.key] = CString(k.shifted);
    }
    for (int digit = 0; digit < 10; ++digit)
        m_mapShifted['0' + digit] = CString(kShiftedDigits[digit]);
}

// Defined here, where CGradient is complete, so the unique_ptr can delete it; the header only
// declares it.
CQuickList::~CQuickList() = default;


void CQuickList::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // Each cell is a tool of its own (OnToolHitTest); the framework shows their tips.
    EnableToolTips(TRUE);
}

// [SECTION] List view access

int CQuickList::item_count() const
{
    // In owner-data mode this is the count the parent set.
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

HWND CQuickList::header() const
{
    return ListView_GetHeader(m_hWnd);
}

int CQuickList::column_count() const
{
    HWND const h = header();
    // Without a header the list counts as having no columns.
    return h ? static_cast<int>(::SendMessage(h, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

bool CQuickList::has_focus() const
{
    return m_hWnd && ::GetFocus() == m_hWnd;
}

bool CQuickList::full_row_select() const
{
    return ::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT;
}

bool CQuickList::cell_selected(int item, int sub_item) const
{
    // A cell looks selected only if its item is selected, only in column 0 unless rows are
    // selected whole, and only while the list has focus or LVS_SHOWSELALWAYS is set.
    if (!(ListView_GetItemState(m_hWnd, item, LVIS_SELECTED) & LVIS_SELECTED))
        return false;
    if (sub_item != 0 && !full_row_select())
        return false;
    return has_focus() || (GetStyle() & LVS_SHOWSELALWAYS);
}

QuickCellState CQuickList::cell_state(CellRequest const& cell) const
{
    QuickCellState state;
    state.selected = cell.m_bSelected;
    state.hot = cell.m_bHot;
    state.focused = has_focus();
    state.column_navigation = m_bColumnNavigation;
    // Every cell in the current column is a navigation cell while column navigation is on.
    state.navigation_cell = m_bColumnNavigation && cell.m_nSubItem == m_nCurrentColumn;
    return state;
}

SIZE CQuickList::image_size(CellRequest const& cell) const
{
    SIZE size {};
    // Size zero when there is no image list or the index is outside it: m_nImage 3 in a 3-image
    // list gives 0 x 0.
    if (cell.m_nImage < 0 || !cell.m_hImageList || cell.m_nImage >= ImageList_GetImageCount(cell.m_hImageList))
        return size;
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(cell.m_hImageList, &cx, &cy);
    return { cx, cy };
}

// [SECTION] Cell requests

CQuickList::CellRequest* CQuickList::FillCellRequest(int item, int sub_item)
{
    // One shared record serves every request: each call overwrites it, so a returned pointer is
    // valid only until the next FillCellRequest.
    CellRequest& cell = *m_pCell;
    cell.reset();
    cell.m_nItem = item;
    cell.m_nSubItem = sub_item;
    cell.m_bSelected = cell_selected(item, sub_item);
    // The hot test compares against the list view's hot item, so every cell of that row is hot.
    cell.m_bHot = item == static_cast<int>(::SendMessage(m_hWnd, LVM_GETHOTITEM, 0, 0));
    cell.m_hImageList = reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    HDITEM column {};
    column.mask = HDI_FORMAT;
    UINT align = DT_LEFT;
    // The header item's justify bits choose the DrawText alignment; with no header, or if the
    // query fails, text is left-aligned.
    if (HWND const h = header(); h && ::SendMessage(h, HDM_GETITEM, static_cast<WPARAM>(sub_item), reinterpret_cast<LPARAM>(&column))) {
        int const justify = column.fmt & HDF_JUSTIFYMASK;
        align = justify == HDF_CENTER ? DT_CENTER : justify == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
    }
    cell.m_nTextFormat = align | kCellTextFormat;
    ::SendMessage(::GetParent(m_hWnd), QLN_CELLREQUEST, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cell));
    return &cell;
}

// [SECTION] Geometry

bool CQuickList::GetCellRect(int item, int sub_item, CRect& out) const
{
    // Using max(..., 1) lets sub-item 0 through even when there is no header.
    if (item < 0 || item >= item_count() || sub_item < 0 || sub_item >= std::max(column_count(), 1))
        return false;
    // LVM_GETSUBITEMRECT reads the sub-item from top and the rectangle kind from left.
    RECT r { LVIR_BOUNDS, sub_item, 0, 0 };
    if (!::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)))
        return false;
    out = r;
    // Column 0's bounds span the whole row; its cell is header item 0's extent.
    RECT first {};
    // Header item 0 is in unscrolled coordinates, so it is shifted by the row's left edge: a row
    // at -30 with header item 0 spanning 0..120 gives a cell of -30..90.
    if (sub_item == 0 && header() && ::SendMessage(header(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first))) {
        out.left = r.left + first.left;
        out.right = r.left + first.right;
    }
    return true;
}

QuickCellLayout CQuickList::LayOutCell(CellRequest const& cell, CRect const& rect) const
{
    return lay_out_quick_cell(rect, cell, image_size(cell));
}

// [SECTION] Painting

void CQuickList::OnPaint()
{
    // The list view paints first; the empty-list text is drawn over its result.
    Default();
    paint_empty_text();
}

void CQuickList::paint_empty_text()
{
    if (item_count() != 0 || m_strEmptyText.IsEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    RECT first {};
    // The text starts 10 pixels below the header, or 10 pixels below the client top when there is
    // no header.
    if (HWND const h = header(); h && ::SendMessage(h, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)))
        client.top = first.bottom + 10;
    else
        client.top += 10;
    CClientDC dc(this);
    // Uses the list's own text colour and a stock font; the previous font is put back after
    // drawing.
    dc.SetTextColor(static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)));
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ const old = dc.SelectObject(::GetStockObject(ANSI_VAR_FONT));
    dc.DrawText(m_strEmptyText, &client, kEmptyTextFormat);
    dc.SelectObject(old);
}

void CQuickList::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    // Asks for item notifications, and from those for sub-item ones, so every cell reaches the
    // sub-item stage.
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return;
    // Each cell is painted here and default drawing is skipped, even when the cell has no
    // rectangle and nothing is drawn.
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        int const item = static_cast<int>(draw->nmcd.dwItemSpec);
        CRect rect;
        if (GetCellRect(item, draw->iSubItem, rect))
            PaintCell(*CDC::FromHandle(draw->nmcd.hdc), *FillCellRequest(item, draw->iSubItem), rect);
        *result = CDRF_SKIPDEFAULT;
        return;
    }
    default:
        *result = CDRF_DODEFAULT;
        return;
    }
}

// The record is taken by value because the layout and state calls below may make more cell
// requests.
void CQuickList::PaintCell(CDC& dc, CellRequest cell, CRect const& rect)
{
    QuickCellLayout const layout = LayOutCell(cell, rect);
    // The focus rectangle goes only on the focused item's cell in the current column, while the
    // list has focus and column navigation is on.
    bool const focus_rect = m_bColumnNavigation && cell.m_nSubItem == m_nCurrentColumn && has_focus()
        && cell.m_nItem == ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
    paint_quick_cell(dc, QuickCellPaint { cell, layout, cell_state(cell), full_row_select(), focus_rect, *m_pGradient });
}

// [SECTION] Display information

void CQuickList::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    *result = 0;
    // A request for neither text nor image does not ask the parent.
    if (!(item.mask & (LVIF_TEXT | LVIF_IMAGE)))
        return;
    CellRequest const& cell = *FillCellRequest(item.iItem, item.iSubItem);
    // Example: cchTextMax 4 with the text "abcdef" copies "abc" and its terminator.
    if ((item.mask & LVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK && item.cchTextMax > 0) {
        // At most the buffer less its terminator, and always terminated.
        std::size_t const length = std::min<std::size_t>(cell.m_strText.str().size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, cell.m_strText.GetString(), length);
        item.pszText[length] = '\0';
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = cell.m_nImage;
    // A check box is shown as state image 2 when DFCS_CHECKED is set, otherwise state image 1; the
    // other state bits are kept.
    if (cell.m_bCheckBox) {
        item.mask |= LVIF_STATE;
        item.stateMask |= LVIS_STATEIMAGEMASK;
        item.state = (item.state & ~LVIS_STATEIMAGEMASK)
            | INDEXTOSTATEIMAGEMASK((cell.m_nCheckState & DFCS_CHECKED) ? 2 : 1);
    }
}

void CQuickList::OnHotTrack(NMHDR*, LRESULT* result)
{
    // Hot tracking must never select an item.
    *result = -1;
}

// [SECTION] Repaint requests

void CQuickList::RepaintCells(int first, int last, int column, BOOL erase)
{
    repaint_range(first, last, column, erase, false);
}

void CQuickList::RepaintCellText(int first, int last, int column, BOOL erase)
{
    repaint_range(first, last, column, erase, true);
}

void CQuickList::repaint_range(int first, int last, int column, BOOL erase, bool text_only)
{
    // Example: top 10, 20 per page and 100 items give a visible range of 10..30; a request for
    // 5..50 is clamped to 10..30, and a request for 40..60 does nothing.
    int const count = item_count();
    if (count == 0)
        return;
    int const top = static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0));
    int const bottom = std::min(count - 1, top + static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)));
    if (first > last)
        std::swap(first, last);
    if (last < top || first > bottom)
        return;
    first = std::max(first, top);
    last = std::min(last, bottom);
    CRect area;
    // Both cells are in one column, so the union of the first and last cells covers every row
    // between them.
    for (int item : { first, last }) {
        CRect cell;
        // If either rectangle cannot be had, nothing is invalidated.
        if (!GetCellRect(item, column, cell))
            return;
        if (text_only)
            cell = LayOutCell(*FillCellRequest(item, column), cell).text;
        area = item == first ? cell : CRect(std::min(area.left, cell.left), std::min(area.top, cell.top),
                                          std::max(area.right, cell.right), std::max(area.bottom, cell.bottom));
    }
    InvalidateRect(&area, erase);
}

void CQuickList::redraw_cell(int item, int column)
{
    CRect cell;
    if (GetCellRect(item, column, cell))
        InvalidateRect(&cell, FALSE);
}

// [SECTION] Current column

void CQuickList::StepCurrentColumn(int column)
{
    // Ignored when column navigation is off or the column is outside the header.
    if (!m_bColumnNavigation || column < 0 || column >= column_count())
        return;
    QuickNavigation navigation { m_nCurrentColumn, column, 1 };
    ::SendMessage(::GetParent(m_hWnd), QLN_COLUMNCHANGE, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&navigation));
    // A parent may have changed the column to one the list does not have.
    if (!navigation.m_bAllow || navigation.m_nNewColumn < 0 || navigation.m_nNewColumn >= column_count())
        return;
    int const old = m_nCurrentColumn;
    // Scrolled before m_nCurrentColumn changes; the old value is kept for the repaint below.
    ScrollColumnIntoView(navigation.m_nNewColumn);
    m_nCurrentColumn = navigation.m_nNewColumn;
    int const top = static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0));
    int const last = std::min(item_count() - 1, top + static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)));
    int const focus = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
    // Only visible rows that are focused or selected are invalidated, in both the old and the new
    // column.
    for (int item = top; item <= last; ++item) {
        if (item != focus && !(ListView_GetItemState(m_hWnd, item, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        redraw_cell(item, old);
        redraw_cell(item, m_nCurrentColumn);
    }
}

void CQuickList::ScrollColumnIntoView(int column)
{
    HWND const h = header();
    int const count = column_count();
    if (!h || column < 0 || column >= count)
        return;
    // Columns are summed in display order, which can differ from index order after the user drags
    // headers.
    std::vector<int> order(static_cast<std::size_t>(count));
    ::SendMessage(h, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
    int before = 0;
    for (int index : order) {
        if (index == column)
            break;
        RECT r {};
        ::SendMessage(h, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        before += r.right - r.left;
    }
    RECT own {};
    ::SendMessage(h, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&own));
    RECT row { LVIR_BOUNDS, 0, 0, 0 };
    // The row's left edge is negative by the horizontal scroll, so left is the column's position
    // in the client area.
    int const offset = ::SendMessage(m_hWnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) ? static_cast<int>(row.left) : 0;
    CRect client;
    GetClientRect(&client);
    int const left = before + offset;
    // Example: display widths 100 and 80 before the column give 180; with the row at -50, left is
    // 130. A 100-wide column ends at 230, past a client right of 200, so the list scrolls by 130
    // and the column's left edge lands at 0.
    if (left >= client.left && left + (own.right - own.left) <= client.right)
        return;
    ::SendMessage(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(left), 0);
    Invalidate(FALSE);
    UpdateWindow();
}
