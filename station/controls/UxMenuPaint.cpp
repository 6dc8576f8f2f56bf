// The drawing side of UxMenu: measuring items, and the flat and classic looks.
#include "station/controls/UxMenu.h"
#include "station/controls/UxMenuColours.h"
#include "station/controls/UxMenuMemDC.h"

#include <algorithm>

namespace {

// Reads the current system colour for a COLOR_ index each time it is called, so the drawing
// follows colour scheme changes without caching.
COLORREF sys(int index) { return GetSysColor(index); }

void frame(CDC* dc, CRect const& r, COLORREF colour)
{
    CBrush brush(colour);
    dc->FrameRect(&r, &brush);
}

// The shape of a store image (its pixels that differ from the button face when drawn on
// it) in one colour at (x, y).
void draw_shape(CDC* dc, int index, int x, int y, int w, int h, COLORREF colour)
{
    // ImageList_GetIcon returns a new icon handle that this function owns, so it is destroyed at
    // the end; a failed extraction draws nothing.
    HICON const icon = ImageList_GetIcon(UxMenu::image_store(), index, ILD_NORMAL);
    if (!icon)
        return;
    CDC scratch;
    scratch.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ const old = scratch.SelectObject(static_cast<HGDIOBJ>(bitmap.m_hObject));
    COLORREF const face = sys(COLOR_BTNFACE);
    // Filling with the button face first makes every pixel still equal to that colour count as
    // background, so image pixels that happen to be exactly the button face are also left out of
    // the shape.
    scratch.FillSolidRect(0, 0, w, h, face);
    DrawIconEx(scratch, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    // Each pixel is read back and written one at a time, so a 16 x 16 image costs 256 GetPixel
    // calls and up to 256 SetPixel calls.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (scratch.GetPixel(px, py) != face)
                dc->SetPixel(x + px, y + py, colour);
    // The old bitmap goes back into the scratch DC before the DC and the bitmap are destroyed at
    // scope end.
    scratch.SelectObject(old);
    DestroyIcon(icon);
}

// The highlight shape goes one pixel down and right, then the shadow shape is drawn over it at (x,
// y), so only the lower-right edge of the highlight stays visible.
void emboss(CDC* dc, int index, int x, int y, int w, int h)
{
    draw_shape(dc, index, x + 1, y + 1, w, h, sys(COLOR_BTNHIGHLIGHT));
    draw_shape(dc, index, x, y, w, h, sys(COLOR_BTNSHADOW));
}

void draw_image(CDC* dc, int index, int x, int y)
{
    // ILD_TRANSPARENT draws through the list's mask, so the background already painted under the
    // image shows through.
    ImageList_Draw(UxMenu::image_store(), index, *dc, x, y, ILD_TRANSPARENT);
}

// The check mark: seven 3-pixel strokes whose tops are at rows 2, 3, 4, 3, 2, 1, 0; or a
// 6 x 6 dot for an item with a checked bitmap of its own.
void draw_check(CDC* dc, int x, int y, bool dot)
{
    COLORREF const colour = sys(COLOR_MENUTEXT);
    if (dot) {
        CBrush brush(colour);
        CPen pen(PS_SOLID, 1, colour);
        CBrush* old_brush = dc->SelectObject(&brush);
        CPen* old_pen = dc->SelectObject(&pen);
        // Pen and brush are both the text colour, so the 6 x 6 box gives a filled dot; both old
        // objects are put back before return.
        Ellipse(*dc, x, y, x + 6, y + 6);
        dc->SelectObject(old_brush);
        dc->SelectObject(old_pen);
        return;
    }
    // Each stroke covers rows tops[i] to tops[i]+2, so the mark is 7 x 7: for example, column x+2
    // fills rows y+4..y+6, the bottom of the tick.
    static constexpr int tops[7] = { 2, 3, 4, 3, 2, 1, 0 };
    for (int i = 0; i < 7; ++i)
        dc->FillSolidRect(x + i, y + tops[i], 1, 3, colour);
}

bool has_own_check_bitmap(HMENU menu, UINT id)
{
    MENUITEMINFO info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    // FALSE looks the item up by command id; the result is true only when the lookup succeeds and
    // the item has a checked bitmap.
    return GetMenuItemInfo(menu, id, FALSE, &info) && info.hbmpChecked;
}

// The label (up to the first tab) and the shortcut (after the last tab) of an item text.
void draw_texts(CDC* dc, std::string const& text, CRect area, int shortcut_right, COLORREF colour)
{
    // With no tab, first is npos and substr(0, npos) yields the whole text as the label.
    size_t const first = text.find('\t');
    std::string const label = text.substr(0, first);
    COLORREF const old = dc->SetTextColor(colour);
    dc->DrawText(label.c_str(), static_cast<int>(label.size()), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (first != std::string::npos) {
        // The shortcut starts after the last tab, so for "Open\tX\tCtrl+O" the label is "Open",
        // the shortcut is "Ctrl+O", and the middle part is not drawn.
        std::string const shortcut = text.substr(text.rfind('\t') + 1);
        CRect right = area;
        right.right = shortcut_right;
        dc->DrawText(shortcut.c_str(), static_cast<int>(shortcut.size()), &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SetTextColor(old);
}

HFONT create_menu_font()
{
    // The caller owns the returned font and must delete it once it is no longer selected, as
    // MeasureItem and draw_flat do.
    NONCLIENTMETRICS metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirect(&metrics.lfMenuFont);
}

}

int UxMenu::gutter_width() const
{
    // Look 1 is the one DrawItem draws flat; only it, with the gutter setting on, gets the 7-pixel
    // gutter.
    return look() == 1 && gutter_setting() ? 7 : 4;
}

void UxMenu::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    // itemData carries the item's UxMenuData; without it the measure structure is left as the
    // system filled it.
    auto const* record = reinterpret_cast<UxMenuData const*>(item->itemData);
    if (!record)
        return;
    int const g = gutter_width();
    if (record->flags & MF_SEPARATOR) {
        item->itemWidth = 0;
        // Takes the larger of the two halves; for example, 16-pixel images with gutter 7 give
        // (16+7)/2 = 11, against SM_CYMENU 19 giving 9, so the height is 11.
        item->itemHeight = static_cast<UINT>(std::max((m_nImageHeight + g) / 2, GetSystemMetrics(SM_CYMENU) / 2));
        return;
    }
    CWnd* main = AfxGetMainWnd();
    HWND const owner = main ? main->m_hWnd : nullptr;
    // With no main window, owner is null and GetDC returns the screen DC, which is released with
    // the same null owner.
    HDC const dc = ::GetDC(owner);
    HFONT const font = create_menu_font();
    // The menu font is selected only when os_code > 1; otherwise the DC's current font is
    // measured, and a null old means there is nothing to restore.
    HGDIOBJ const old = system().os_code > 1 ? SelectObject(dc, font) : nullptr;
    int width = 0;
    if (system().os_code == 0) {
        RECT r {};
        ::DrawText(dc, record->text.c_str(), static_cast<int>(record->text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        TEXTMETRIC tm {};
        GetTextMetrics(dc, &tm);
        // For example, text 60 pixels wide with an average character width of 6 gives 60 + 3 + 18
        // = 81.
        width = (r.right - r.left) + 3 + 3 * tm.tmAveCharWidth;
    } else {
        SIZE size {};
        GetTextExtentPoint32(dc, record->text.c_str(), static_cast<int>(record->text.size()), &size);
        width = size.cx;
    }
    if (old)
        SelectObject(dc, old);
    DeleteObject(font);
    ::ReleaseDC(owner, dc);
    // The flat addition matches text_area's flat left offset: images 16 wide with gutter 7 add 31;
    // the classic look adds 33.
    width += look() == 1 ? m_nImageWidth + g + 8 : 2 * m_nImageWidth + 1;
    item->itemWidth = static_cast<UINT>(width);
    // Items are never shorter than the system menu bar height, even with small images.
    item->itemHeight = static_cast<UINT>(std::max(m_nImageHeight + g, GetSystemMetrics(SM_CYMENU)));
}

// The flat look starts the text 8 pixels right of the image gutter, the classic one 9 pixels
// right of the image; both end it at the item's right edge.
CRect UxMenu::text_area(CRect const& item, bool flat) const
{
    int const left = flat ? m_nImageWidth + gutter_width() + 8 : m_nImageWidth + 9;
    // The text box sits one pixel above the item rectangle.
    return CRect(item.left + left, item.top - 1, item.right, item.bottom - 1);
}

void UxMenu::DrawItem(LPDRAWITEMSTRUCT item)
{
    auto const* record = reinterpret_cast<UxMenuData const*>(item->itemData);
    if (!record || !item->hDC)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // Palette devices always get the classic look, whatever look() returns.
    bool const palette = (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    if (palette || look() != 1)
        draw_classic(dc, *item, *record);
    else
        draw_flat(dc, *item, *record);
}

// [SECTION] Flat look

void UxMenu::draw_flat(CDC* target, DRAWITEMSTRUCT const& item, UxMenuData const& record)
{
    bool const xp = system().xp_capable();
    COLORREF const W = sys(COLOR_WINDOW);
    // W fills the item, F the image gutter, H frames selections, and S fills a selected item, with
    // lighter variants before xp_capable systems.
    COLORREF const F = xp ? sys(COLOR_BTNFACE) : lighten(sys(COLOR_BTNFACE), 25);
    COLORREF const H = sys(COLOR_HIGHLIGHT);
    COLORREF const S = lighten(H, xp ? 70 : 85);
    int const g = gutter_width();
    bool const grayed = item.itemState & ODS_GRAYED;
    // A grayed item is never drawn as selected.
    bool const selected = !grayed && (item.itemState & ODS_SELECTED);
    bool const checked = item.itemState & ODS_CHECKED;
    CRect const r(item.rcItem);
    CRect gutter = r;
    gutter.right = r.left + m_nImageWidth + g;

    std::unique_ptr<UxMenuMemDC> memory;
    HFONT font {};
    HGDIOBJ old_font {};
    CDC* dc = target;
    // Grayed items are drawn through a UxMenuMemDC over the item rectangle with a new menu font
    // selected into it.
    if (grayed) {
        memory = std::make_unique<UxMenuMemDC>(target, r);
        dc = memory.get();
        font = create_menu_font();
        old_font = dc->SelectObject(static_cast<HGDIOBJ>(font));
    }
    if (record.flags & MF_SEPARATOR) {
        dc->FillSolidRect(&r, W);
        dc->FillSolidRect(&gutter, F);
        frame(dc, gutter, F);
        // The etched line begins g pixels past the gutter and runs at the item's vertical middle
        // to the right edge.
        CRect line(gutter.right + g, r.top + r.Height() / 2, r.right, r.bottom);
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
    } else {
        if (selected) {
            dc->FillSolidRect(&r, S);
            frame(dc, r, H);
        } else {
            dc->FillSolidRect(&r, W);
            frame(dc, r, W);
            dc->FillSolidRect(&gutter, F);
            frame(dc, gutter, F);
        }
        int const image = record.store_index;
        UINT const id = static_cast<UINT>(record.id);
        if (image >= 0) {
            // Centres the image in the gutter, with the +1 rounding up and max keeping it inside:
            // a gutter of 16 + 7 = 23 gives (23 - 16 + 1) / 2 = 4.
            int const x = gutter.left + std::max(0, (gutter.Width() - m_nImageWidth + 1) / 2);
            int const y = r.top + std::max(0, (r.Height() - m_nImageHeight + 1) / 2);
            CRect box = gutter;
            box.DeflateRect(1, 1);
            // With copies, the store holds two more images after this one: a selected item shows
            // the +2 copy one pixel down-right under the image raised one pixel up-left, while an
            // unselected item shows the +1 copy.
            bool const copies = has_copies(id);
            if (grayed) {
                emboss(dc, image, x, y, m_nImageWidth, m_nImageHeight);
            } else if (selected) {
                dc->FillSolidRect(&box, S);
                if (checked) {
                    frame(dc, box, H);
                    draw_image(dc, image, x - 1, y - 1);
                } else if (copies) {
                    draw_image(dc, image + 2, x + 1, y + 1);
                    draw_image(dc, image, x - 1, y - 1);
                } else {
                    draw_image(dc, image, x, y);
                }
            } else if (checked) {
                dc->FillSolidRect(&box, lighten(H, 85));
                frame(dc, box, H);
                draw_image(dc, image, x - 1, y - 1);
            } else {
                dc->FillSolidRect(&box, F);
                draw_image(dc, copies ? image + 1 : image, x, y);
            }
        } else if (checked) {
            // With no image, a checked item gets a 16 x 16 box centred in the gutter; the 7 x 7
            // mark at offset (5, 4) ends at (12, 11) inside it.
            int const x = gutter.left + (gutter.Width() - 16) / 2;
            int const y = r.top + (r.Height() - 16) / 2;
            CRect box(x, y, x + 16, y + 16);
            dc->FillSolidRect(&box, lighten(H, 85));
            frame(dc, box, H);
            draw_check(dc, x + 5, y + 4, has_own_check_bitmap(m_hMenu, id));
        }
        CRect const area = text_area(r, true);
        int const old_mode = dc->SetBkMode(TRANSPARENT);
        COLORREF const colour = !grayed ? sys(COLOR_MENUTEXT) : xp ? sys(COLOR_GRAYTEXT) : lighten(sys(COLOR_GRAYTEXT), 40);
        // The shortcut is right-aligned one image width short of the item's right edge.
        draw_texts(dc, record.text, area, r.right - m_nImageWidth, colour);
        dc->SetBkMode(old_mode);
    }
    // The font is deselected before the memory DC is released, and deleted only afterwards,
    // because a font still selected into a DC must not be deleted.
    if (memory) {
        dc->SelectObject(old_font);
        memory.reset();
        DeleteObject(font);
    }
}

// [SECTION] Classic look

void UxMenu::draw_classic(CDC* dc, DRAWITEMSTRUCT const& item, UxMenuData const& record)
{
    bool const xp = system().xp_capable();
    // Sunken and raised frames around images are drawn only when os_code > 1.
    bool const sunken_frames = system().os_code > 1;
    COLORREF const B = xp ? sys(COLOR_3DFACE) : sys(COLOR_MENU);
    bool const grayed = item.itemState & ODS_GRAYED;
    bool const selected = item.itemState & ODS_SELECTED;
    bool const checked = item.itemState & ODS_CHECKED;
    CRect const r(item.rcItem);
    if (record.flags & MF_SEPARATOR) {
        dc->FillSolidRect(&r, B);
        CRect line(r.left, r.top + r.Height() / 2, r.right, r.bottom);
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    int const image = record.store_index;
    COLORREF text_colour = sys(COLOR_MENUTEXT);
    if (selected) {
        CRect lit = r;
        // With an image or a check mark, the highlight starts image width + 5 pixels in, so the
        // image column keeps the menu background.
        if (image >= 0 || checked)
            lit.left = r.left + m_nImageWidth + 5;
        dc->FillSolidRect(&lit, sys(COLOR_HIGHLIGHT));
        text_colour = sys(COLOR_HIGHLIGHTTEXT);
    } else {
        dc->FillSolidRect(&r, B);
        frame(dc, r, B);
    }
    // The margin centres a box of image height + 4; for example, a 23-pixel item with 16-pixel
    // images gives (23 - 20) / 2 = 1.
    int const m = std::max(0, (r.Height() - m_nImageHeight - 4) / 2);
    if (image >= 0) {
        CRect inner(r.left + 1, r.top + m + 1, r.left + m_nImageWidth + 3, r.top + m + m_nImageHeight + 3);
        // The outer frame is image size + 4 each way; the inner frame lies one pixel inside it,
        // leaving two pixels around the image drawn at left + 2.
        CRect outer(r.left, r.top + m, r.left + m_nImageWidth + 4, r.top + m + m_nImageHeight + 4);
        frame(dc, inner, B);
        if (grayed) {
            frame(dc, outer, B);
            emboss(dc, image, r.left + 2, r.top + m + 2, m_nImageWidth, m_nImageHeight);
        } else {
            if (!selected && !checked) {
                dc->FillSolidRect(&inner, B);
                frame(dc, outer, B);
            } else if (!selected) {
                dc->FillSolidRect(&inner, lighten(B, 60));
                // Checked and unselected gets a sunken frame, selected and checked a sunken one,
                // and selected unchecked a raised one by swapping the two colours.
                if (sunken_frames)
                    dc->Draw3dRect(&outer, sys(COLOR_BTNSHADOW), sys(COLOR_BTNHIGHLIGHT));
            } else {
                dc->FillSolidRect(&inner, B);
                if (sunken_frames && checked)
                    dc->Draw3dRect(&outer, sys(COLOR_BTNSHADOW), sys(COLOR_BTNHIGHLIGHT));
                else if (sunken_frames)
                    dc->Draw3dRect(&outer, sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNSHADOW));
            }
            draw_image(dc, image, r.left + 2, r.top + m + 2);
        }
    } else if (checked) {
        CRect box(r.left + 1, r.top + m + 2, r.left + 1 + m_nImageWidth, r.top + m + 2 + m_nImageHeight);
        dc->FillSolidRect(&box, selected ? B : lighten(B, 60));
        if (sunken_frames)
            dc->DrawEdge(&box, BDR_SUNKENOUTER, BF_RECT);
        bool const dot = has_own_check_bitmap(m_hMenu, static_cast<UINT>(record.id));
        // The dot is placed one pixel further right than the 7-pixel tick to sit centred in the
        // box.
        draw_check(dc, box.left + (dot ? 5 : 4), box.top + 4, dot);
    }
    CRect const area = text_area(r, false);
    int const shortcut_right = r.right - m_nImageWidth;
    int const old_mode = dc->SetBkMode(TRANSPARENT);
    if (!grayed) {
        draw_texts(dc, record.text, area, shortcut_right, text_colour);
    } else if (!selected) {
        CRect down = area;
        down.OffsetRect(1, 1);
        draw_texts(dc, record.text, down, shortcut_right + 1, sys(COLOR_BTNHIGHLIGHT));
        draw_texts(dc, record.text, area, shortcut_right, sys(COLOR_GRAYTEXT));
    } else {
        draw_texts(dc, record.text, area, shortcut_right, B);
    }
    dc->SetBkMode(old_mode);
}
