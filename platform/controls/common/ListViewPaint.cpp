// Painting of the list view: the custom-draw stages around the default painting of rows and
// cells. Only rows and columns that meet the clip rectangle are painted, so the parent is
// asked for the text of visible cells only.
#include "platform/controls/common/ListViewControl.h"

#include "platform/gdi/SysPaint.h"
#include "platform/user/Input.h"

#include <algorithm>

namespace platform::commctrl {

namespace {

// CLR_DEFAULT means "use the system colour at `index`"; any other value, CLR_NONE included, is
// returned unchanged.
COLORREF or_system(COLORREF colour, int index)
{
    return colour == CLR_DEFAULT ? GetSysColor(index) : colour;
}

// Fills `rect` by drawing an empty string with ETO_OPAQUE, which paints the rectangle in the
// background colour without a brush. The previous background colour is restored, so the caller's
// DC keeps its state.
void fill(HDC dc, RECT const& rect, COLORREF colour)
{
    COLORREF old = SetBkColor(dc, colour);
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
    SetBkColor(dc, old);
}

// The comparisons are strict, so rectangles that only share an edge do not count. For example, a
// cell ending at x = 50 and a clip starting at x = 50 give false.
bool intersects(RECT const& a, RECT const& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}

// A cell shows as selected only when three things hold: the item has LVIS_SELECTED; the cell is
// column 0, or full-row select is on; and the control has the focus, or LVS_SHOWSELALWAYS keeps
// the selection visible. `item` indexes m_states directly, so it must be a valid row.
bool ListViewControl::shows_selected(int item, int sub_item) const
{
    if (!(m_states[static_cast<std::size_t>(item)] & LVIS_SELECTED))
        return false;
    if (sub_item != 0 && !(m_ex_style & LVS_EX_FULLROWSELECT))
        return false;
    return GetFocus() == m_hwnd || (style() & LVS_SHOWSELALWAYS);
}

// A focused selection gets the highlight pair. A selection kept visible without focus gets window
// text on button face. Other cells use the text background colour, falling back first to the
// control background and then to COLOR_WINDOW.
ListViewControl::Colours ListViewControl::default_colours(int item, int sub_item) const
{
    if (shows_selected(item, sub_item)) {
        bool focused = GetFocus() == m_hwnd;
        return { GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) };
    }
    COLORREF background = m_text_bk == CLR_DEFAULT ? or_system(m_bk, COLOR_WINDOW) : m_text_bk;
    return { or_system(m_text, COLOR_WINDOWTEXT), background };
}

// The parent's CDRF answer decides which of the later custom-draw stages are sent.
LRESULT ListViewControl::custom_draw(NMLVCUSTOMDRAW& cd)
{
    return notify(NM_CUSTOMDRAW, cd.nmcd.hdr);
}

void ListViewControl::paint(HDC dc, RECT const& clip)
{
    RECT client {};
    GetClientRect(m_hwnd, &client);
    // The fill starts below the header, so the header's area is never painted over.
    RECT area = { clip.left, std::max<LONG>(clip.top, header_bottom()), clip.right, clip.bottom };
    fill(dc, area, or_system(m_bk, COLOR_WINDOW));
    NMLVCUSTOMDRAW cd {};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    LRESULT pre = custom_draw(cd);
    // With CDRF_SKIPDEFAULT nothing more is drawn and no post-paint stage is sent, but the
    // background filled above stays.
    if (pre & CDRF_SKIPDEFAULT)
        return;
    HGDIOBJ old_font = SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(DEFAULT_GUI_FONT));
    // First row: the clip's offset below the header divided by the row height, plus the scroll
    // position. For example, header bottom 20, row height 16, clip top 60 and m_top 5 give 5 +
    // 40/16 = 7. A clip above the header gives offset 0, and the max with 1 avoids a division by
    // zero.
    int first = m_top + std::max(0, static_cast<int>(area.top) - header_bottom()) / std::max(row_height(), 1);
    // Last row: with clip bottom 100, the values above give 5 + 79/16 = 9, clamped to the last
    // item.
    int last = std::min(count() - 1, m_top + (static_cast<int>(area.bottom) - header_bottom() - 1) / std::max(row_height(), 1));
    // For owner-data lists the parent learns the visible range before any cell text is asked for.
    if (owner_data() && first <= last) {
        NMLVCACHEHINT hint {};
        hint.iFrom = first;
        hint.iTo = last;
        notify(LVN_ODCACHEHINT, hint.hdr);
    }
    for (int item = first; item <= last; ++item)
        paint_row(dc, item, area, pre);
    // Grid lines are drawn after all rows, so the cell fills cannot cover them; each is the bottom
    // pixel row of a painted row.
    if (m_ex_style & LVS_EX_GRIDLINES) {
        HBRUSH grid = GetSysColorBrush(COLOR_BTNFACE);
        for (int row = first; row <= last; ++row) {
            RECT r = row_rect(row);
            RECT line = { r.left, r.bottom - 1, r.right, r.bottom };
            FillRect(dc, &line, grid);
        }
    }
    SelectObject(dc, old_font);
    if (pre & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        custom_draw(cd);
    }
}

void ListViewControl::paint_row(HDC dc, int item, RECT const& clip, LRESULT pre)
{
    NMLVCUSTOMDRAW cd {};
    cd.nmcd.hdc = dc;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    UINT state = m_states[static_cast<std::size_t>(item)];
    // LVIS bits are translated to CDIS bits, and the hot row is marked as well.
    cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? CDIS_FOCUS : 0)
        | (item == m_hot ? CDIS_HOT : 0);
    cd.nmcd.rc = row_rect(item);
    // Column 0's default colours are offered to the item stage. Colours the parent writes back
    // into `cd` are used below for the cells.
    Colours colours = default_colours(item, 0);
    cd.clrText = colours.text;
    cd.clrTextBk = colours.background;
    LRESULT item_answer = CDRF_DODEFAULT;
    if (pre & CDRF_NOTIFYITEMDRAW) {
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        item_answer = custom_draw(cd);
        if (item_answer & CDRF_SKIPDEFAULT)
            return;
    }
    // Cells are painted in the header's display order; each `column` is a header item index.
    std::vector<int> const& order = header().order();
    for (int column : order) {
        RECT cell = cell_rect(item, column);
        // Cells outside the clip and zero-width (hidden) columns are skipped.
        if (!intersects(cell, clip) || cell.right <= cell.left)
            continue;
        Colours cell_colours = default_colours(item, column);
        if (item_answer & CDRF_NOTIFYSUBITEMDRAW) {
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            cd.nmcd.rc = cell;
            cd.iSubItem = column;
            cd.clrText = cell_colours.text;
            cd.clrTextBk = cell_colours.background;
            // The parent may change the colours in `cd` before paint_cell reads them. The
            // rectangle and colours are reset for each cell above, so one cell's changes do not
            // carry over to the next.
            LRESULT sub_answer = custom_draw(cd);
            if (!(sub_answer & CDRF_SKIPDEFAULT))
                paint_cell(dc, item, column, cell, { cd.clrText, cd.clrTextBk });
            if (sub_answer & CDRF_NOTIFYPOSTPAINT) {
                cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT | CDDS_SUBITEM;
                custom_draw(cd);
            }
        } else {
            // Colours the item stage chose apply to every cell drawn in the item's own look.
            bool item_colours = (pre & CDRF_NOTIFYITEMDRAW) && shows_selected(item, column) == shows_selected(item, 0);
            // When a cell's selected look differs from column 0's, its own defaults are used
            // instead. For example, column 1 of a selected row without full-row select does not
            // take the item's highlight colours.
            paint_cell(dc, item, column, cell, item_colours ? Colours { cd.clrText, cd.clrTextBk } : cell_colours);
        }
    }
    // The focused row's rectangle shows only while the keyboard cues show the focus.
    bool const cue = !(SendMessage(m_hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    // The focus rectangle is drawn over the whole row after its cells.
    if (state & LVIS_FOCUSED && GetFocus() == m_hwnd && cue) {
        RECT focus = row_rect(item);
        DrawFocusRect(dc, &focus);
    }
    // The rectangle and sub-item are reset because the cell loop left the last cell's values in
    // `cd`.
    if (item_answer & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        cd.nmcd.rc = row_rect(item);
        cd.iSubItem = 0;
        custom_draw(cd);
    }
}

void ListViewControl::paint_cell(HDC dc, int item, int column, RECT const& rect, Colours colours)
{
    // m_sub_items maps the display column to the sub-item index whose text is asked for.
    int sub_item = m_sub_items[static_cast<std::size_t>(column)];
    int image = -1;
    UINT state_image = 0;
    // Only column 0 asks for the image and the state image.
    std::string text = text_of(item, sub_item, column == 0 ? &image : nullptr, column == 0 ? &state_image : nullptr);
    // With CLR_NONE the background painted by `paint` shows through.
    if (colours.background != CLR_NONE)
        fill(dc, rect, colours.background);
    RECT text_rect = rect;
    if (column == 0) {
        if (m_ex_style & LVS_EX_CHECKBOXES) {
            // The check box is a square one row high at the cell's left, inset by 1 pixel.
            RECT box = { rect.left + 1, rect.top + 1, rect.left + row_height() - 1, rect.bottom - 1 };
            // The box is checked only when the combined state-image bits equal state image 2.
            UINT checked = (state_image | (m_states[static_cast<std::size_t>(item)] & LVIS_STATEIMAGEMASK)) == INDEXTOSTATEIMAGEMASK(2);
            DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
            text_rect.left += row_height();
        }
        RECT icon {};
        // The text starts right of the icon rectangle even when no image is drawn.
        item_rect(item, LVIR_ICON, icon);
        if (m_small_images && image >= 0) {
            int cx = 0;
            int cy = 0;
            ImageList_GetIconSize(m_small_images, &cx, &cy);
            bool selected = shows_selected(item, 0) && GetFocus() == m_hwnd;
            // The icon is centred vertically: for a 20-pixel row and a 16-pixel icon it starts 2
            // pixels down.
            ImageList_DrawEx(m_small_images, image, dc, icon.left, rect.top + std::max(0, (row_height() - cy) / 2), 0, 0,
                CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT | (selected ? ILD_BLEND50 : 0));
        }
        text_rect.left = std::max(text_rect.left, icon.right);
    }
    // Empty text still leaves the background, check box and icon painted.
    if (text.empty())
        return;
    text_rect.left += 2;
    text_rect.right -= 2;
    // Alignment comes from the header item's format; columns the header does not have are
    // left-aligned.
    int align = column < header().count() ? header().item(column).format & HDF_JUSTIFYMASK : HDF_LEFT;
    SetTextColor(dc, colours.text);
    // The background mode is transparent because the cell's background is already filled or
    // deliberately left.
    SetBkMode(dc, TRANSPARENT);
    // With DT_NOPREFIX an '&' is shown as itself; text too long for the cell is cut with an
    // ellipsis.
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX
        | (align == HDF_CENTER ? DT_CENTER : align == HDF_RIGHT ? DT_RIGHT : DT_LEFT);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &text_rect, flags);
}

}
