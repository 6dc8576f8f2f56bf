/*
 * Implements the range, position and drawing logic of CProgress. Positions always go through
 * apply_position, which clamps them to the range and lets BeforePosChange veto a change. In snake
 * style, SetPos and OffsetPos instead move the block's head through MoveRunner. Draw paints into a
 * CMemDC over the kept m_offscreen bitmap in three steps: background, then the gradient or brush
 * bar (which reports the filled rectangle), then the caption split into bar and background
 * colours. Where the bitmap's pixels can be reached, plain RGB colours are written directly and
 * the cached caption image is blended in rather than drawn through the DC.
 */
#include "station/controls/CProgress.h"

#include "station/controls/CMemDC.h"
#include "station/controls/CSelect.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The part a..b (pixels from where the bar starts growing) of the bar rectangle. A
// horizontal bar grows from the left, or from the right when reversed; a vertical one from
// the bottom, or from the top when reversed.
CRect part_of(CRect const& bar, int a, int b, bool vertical, bool reversed)
{
    // For example, with bar.left 10, bar.right 110, a 20 and b 50, a reversed horizontal bar gives
    // left 60 and right 90.
    CRect r = bar;
    if (!vertical && !reversed)
        r.left = bar.left + a, r.right = bar.left + b;
    else if (!vertical)
        r.left = bar.right - b, r.right = bar.right - a;
    else if (!reversed)
        r.top = bar.bottom - b, r.bottom = bar.bottom - a;
    else
        r.top = bar.top + a, r.bottom = bar.top + b;
    return r;
}

int clamp_to(long long value, int lower, int upper)
{
    // The clamp is done in long long, so callers can pass sums of two ints without overflow.
    return static_cast<int>(std::clamp<long long>(value, lower, upper));
}

}

CProgress::CProgress()
    : m_clrBk(GetSysColor(COLOR_BTNFACE))
    , m_clrTextOnBar(GetSysColor(COLOR_CAPTIONTEXT))
    , m_clrTextOnBk(GetSysColor(COLOR_BTNTEXT))
{
    BOOL gradient_captions = FALSE;
    SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient_captions, 0);
    // Without gradient captions both ends use the active caption colour, giving a flat bar.
    SetColors(2, GetSysColor(COLOR_ACTIVECAPTION),
        GetSysColor(gradient_captions ? COLOR_GRADIENTACTIVECAPTION : COLOR_ACTIVECAPTION));
}

// [SECTION] Range and position

void CProgress::SetRange(int a, int b)
{
    // Bounds given in either order are sorted, and the current position is clamped again to the
    // new range.
    m_nLower = std::min(a, b);
    m_nUpper = std::max(a, b);
    apply_position(m_nPos);
}

int CProgress::apply_position(int position)
{
    int const old = m_nPos;
    position = clamp_to(position, m_nLower, m_nUpper);
    // An unchanged position never reaches the hooks, and a vetoed one leaves m_nPos as it was;
    // either way the old value is returned.
    if (position != m_nPos && BeforePosChange(m_nPos, position)) {
        m_nPos = position;
        AfterPosChange(position);
    }
    return old;
}

int CProgress::SetPos(int position)
{
    int const old = m_nPos;
    // In snake style the value becomes the block's head rather than a plain position.
    if (GetStyle() & PBS_SNAKE)
        MoveRunner(position, false);
    else
        apply_position(position);
    return old;
}

int CProgress::OffsetPos(int delta)
{
    int const old = m_nPos;
    if (GetStyle() & PBS_SNAKE)
        MoveRunner(delta, true);
    else
        apply_position(clamp_to(static_cast<long long>(m_nPos) + delta, m_nLower, m_nUpper));
    return old;
}

int CProgress::SetStep(int step)
{
    int const old = m_nStep;
    m_nStep = step;
    return old;
}

// The snake is the block tail..head. Its head may run past the upper bound while the block
// leaves the bar; the position stays clamped to the range, so at the upper bound the head is
// found again as tail + size. Once the whole block has left (head beyond upper + size) it
// turns back: the bar's growing direction flips and the head re-enters from the lower end.
void CProgress::MoveRunner(int value, bool is_delta)
{
    if (!(GetStyle() & PBS_SNAKE))
        return;
    long long head = value;
    if (is_delta) {
        head = m_nPos;
        // While the block is leaving past the upper bound, the stored position is stuck at upper,
        // so the real head is recovered as tail plus size.
        if (m_nPos == m_nUpper && m_nUpper - m_nTail < m_nSnakeSize)
            head = static_cast<long long>(m_nTail) + m_nSnakeSize;
        // llabs means a negative delta also moves the snake forward.
        head += std::llabs(static_cast<long long>(value));
    }
    long long const turn = static_cast<long long>(m_nUpper) + m_nSnakeSize;
    // For example, with range 0..100 and size 40, the turn point is 140. From head 130 with a
    // delta of 20, the head reaches 150, so the direction flips and the head restarts at 10 with
    // the tail at 0.
    if (head > turn) {
        ModifyStyle(PBS_REVERSE, (GetStyle() & PBS_REVERSE) ? 0 : PBS_REVERSE);
        head = m_nLower + (head - turn);
    }
    head = std::clamp<long long>(head, m_nLower, turn);
    // The tail trails the head by the snake size, but never leaves the range.
    m_nTail = clamp_to(head - m_nSnakeSize, m_nLower, m_nUpper);
    apply_position(clamp_to(head, m_nLower, m_nUpper));
}

BOOL CProgress::BeforePosChange(int, int)
{
    // The default accepts every change.
    return TRUE;
}

// The default does nothing after a change.
void CProgress::AfterPosChange(int)
{
}

// [SECTION] Look

void CProgress::SetClipRegion(HRGN region)
{
    // The region is copied, so the caller keeps ownership of its own handle; null just removes
    // clipping.
    m_rgnClip.DeleteObject();
    if (!region)
        return;
    m_rgnClip.CreateRectRgn(0, 0, 0, 0);
    CombineRgn(static_cast<HRGN>(m_rgnClip.m_hObject), region, nullptr, RGN_COPY);
}

void CProgress::SetCaptionFormat(CString const& format, DWORD style_bits)
{
    CString text = format;
    // An empty format or no style bits clears both, turning the caption off.
    if (text.IsEmpty() || style_bits == 0) {
        text.Empty();
        style_bits = 0;
    }
    // Only the show bits of style_bits are applied; any other bits passed are ignored.
    ModifyStyle(PBS_SHOW_TEXTONLY, style_bits & PBS_SHOW_TEXTONLY);
    m_strFormat = text;
}

// [SECTION] Drawing

int CProgress::bar_offset(int value, int length) const
{
    if (m_nUpper <= m_nLower)
        return 0;
    // For example, range 0..200, value 50 and length 300 give 50 × 300 / 200 = 75 pixels.
    return static_cast<int>(static_cast<long long>(value - m_nLower) * length / (static_cast<long long>(m_nUpper) - m_nLower));
}

void CProgress::Draw(CDC* dc, CRect const& rect)
{
    bool const clipped = m_rgnClip.m_hObject != nullptr;
    // m_rgnClip is relative to the bar, so a copy is moved to rect's corner and the stored region
    // stays unshifted.
    if (clipped) {
        CRgn moved;
        moved.CreateRectRgn(0, 0, 0, 0);
        CombineRgn(static_cast<HRGN>(moved.m_hObject), static_cast<HRGN>(m_rgnClip.m_hObject), nullptr, RGN_COPY);
        OffsetRgn(static_cast<HRGN>(moved.m_hObject), rect.left, rect.top);
        dc->SelectClipRgn(&moved);
    }
    {
        // The target's pixels are copied in only when there is neither a background brush nor a
        // colour, so a transparent background shows what lies beneath.
        CMemDC memory(dc, rect, m_offscreen, !m_pbrBk && m_clrBk == CLR_INVALID);
        DrawInfo info { &memory, GetStyle(), rect, m_nPos, m_nLower, m_nUpper, {} };
        if (memory.is_memory())
            info.pixels = station::controls::pixels_of(static_cast<HBITMAP>(m_offscreen.m_hObject), rect.TopLeft());
        paint_background(info);
        info.bar.left += m_rcBorders.left, info.bar.top += m_rcBorders.top;
        info.bar.right -= m_rcBorders.right, info.bar.bottom -= m_rcBorders.bottom;
        // The filled rectangle starts empty, so if paint_bar returns early the caption sees no
        // filled part.
        CRect filled(info.bar.left, info.bar.top, info.bar.left, info.bar.top);
        paint_bar(info, filled);
        PaintCaption(info, info.bar, filled);
    }
    if (clipped)
        dc->SelectClipRgn(nullptr);
}

void CProgress::paint_background(DrawInfo const& info)
{
    if (m_pbrBk) {
        info.dc->FillRect(&info.bar, m_pbrBk);
    } else if (m_clrBk == CLR_INVALID) {
        return;
    } else if (info.pixels.bits && (m_clrBk >> 24) == 0) {
        fill_pixels(info.pixels, info.bar, m_clrBk);
        info.dc->SetBkColor(m_clrBk);
    } else {
        info.dc->FillSolidRect(&info.bar, m_clrBk);
    }
}

void CProgress::paint_bar(DrawInfo const& info, CRect& filled)
{
    bool const vertical = (info.style & PBS_VERTICAL) != 0;
    bool const reversed = (info.style & PBS_REVERSE) != 0;
    int const length = vertical ? info.bar.Height() : info.bar.Width();
    // A position outside the range, an empty range or a bar with no length draws no bar.
    if (info.position < info.lower || info.position > info.upper || info.upper <= info.lower || length <= 0)
        return;
    int const end = bar_offset(info.position, length);
    // A snake fills from its tail, while a normal bar fills from the start.
    int const start = (info.style & PBS_SNAKE) ? bar_offset(m_nTail, length) : 0;
    filled = part_of(info.bar, start, end, vertical, reversed);
    if (m_pbrBar) {
        info.dc->FillRect(&filled, m_pbrBar);
        return;
    }
    SetDirection(vertical ? (reversed ? 2 : 3) : (reversed ? 1 : 0));
    // A rubber bar squeezes the whole gradient into the filled length; otherwise the gradient
    // spans the full bar and only the filled slice of it is shown.
    int const span = (info.style & PBS_RUBBER_BAR) ? end : length;
    // The shift is scaled to pixels by span over the range width; this line runs only after
    // paint_bar has checked that the range is not empty.
    int const shift = static_cast<int>(static_cast<long long>(span) * m_nGradientShift / (static_cast<long long>(info.upper) - info.lower));
    CGradient::Draw(info.dc, part_of(info.bar, 0, span, vertical, reversed), start, end, shift, info.pixels);
}

int CProgress::GetCaptionValue(DrawInfo const& info)
{
    switch (info.style & PBS_SHOW_TEXTONLY) {
    case PBS_SHOW_PERCENT:
        if (info.upper <= info.lower)
            return 0;
        // For example, range 0..200 at position 50 gives 25.
        return static_cast<int>(static_cast<long long>(info.position - info.lower) * 100 / (static_cast<long long>(info.upper) - info.lower));
    case PBS_SHOW_POSITION:
        return info.position;
    default:
        return 0;
    }
}

CString CProgress::BuildCaption(CString const& format, DrawInfo const&, int value)
{
    return format_value(format, value);
}

CString CProgress::format_value(CString const& format, int value)
{
    std::string const& f = format.str();
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        size_t j = i + 1;
        // The flags come first, then width digits, but the whole spec is capped at 6 characters.
        while (j < f.size() && std::string_view("-+ 0#").find(f[j]) != std::string_view::npos)
            ++j;
        while (j < f.size() && f[j] >= '0' && f[j] <= '9' && j - i < 6)
            ++j;
        // "%%" counts only when nothing stands between the two signs; "%5%" falls to the last
        // branch.
        if (j < f.size() && f[j] == '%' && j == i + 1) {
            out += '%';
            i = j;
        } else if (j < f.size() && (f[j] == 'd' || f[j] == 'i' || f[j] == 'u')) {
            // Only the flags and width that were read are kept, and %i becomes %d, so the one int
            // argument always matches the conversion. For example, "%3d%%" with 7 gives "  7%".
            std::string const spec = f.substr(i, j - i) + (f[j] == 'u' ? "u" : "d");
            char buffer[64] {};
            std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
            out += buffer;
            i = j;
        } else {
            // An unknown conversion keeps only its '%'; the characters after it are copied one by
            // one as the loop goes on.
            out += '%';
        }
    }
    return CString(out);
}

// [SECTION] Caption

namespace {

// Where a TA_CENTER | TA_BOTTOM text of `size` sits in `area`: centred, or against the edges
// the style asks for (both or neither of a pair: centred).
CPoint caption_anchor(CRect const& area, CSize size, DWORD style)
{
    // For example, in an area from 0 to 100 with text 30 wide, left alignment puts x at 15, since
    // TA_CENTER anchors the text's middle.
    bool const left = style & PBS_CAPTION_LEFT, right = style & PBS_CAPTION_RIGHT;
    bool const top = style & PBS_CAPTION_TOP, bottom = style & PBS_CAPTION_BOTTOM;
    int x = area.left + area.Width() / 2;
    if (left && !right)
        x = area.left + size.cx / 2;
    else if (right && !left)
        x = area.right - (size.cx - size.cx / 2);
    // The y value is a baseline for TA_BOTTOM, so centring adds the text height before halving.
    int y = area.top + (area.Height() + size.cy) / 2;
    if (top && !bottom)
        y = area.top + size.cy;
    else if (bottom && !top)
        y = area.bottom;
    return CPoint(x, y);
}

}

CString CProgress::caption_text(DrawInfo const& info)
{
    DWORD const kind = info.style & PBS_SHOW_TEXTONLY;
    if (!kind)
        return CString();
    CString format = m_strFormat;
    // Without a format, a percent caption uses "%d%%" and a position caption uses "%d".
    if (format.IsEmpty() && kind == PBS_SHOW_PERCENT)
        format = "%d%%";
    else if (format.IsEmpty() && kind == PBS_SHOW_POSITION)
        format = "%d";
    return BuildCaption(format, info, GetCaptionValue(info));
}

// The caption is drawn once into a coverage image and blended in each frame after, as long as
// its text and font stay; without reachable pixels it goes through the DC.
void CProgress::PaintCaption(DrawInfo const& info, CRect const& whole, CRect const& filled)
{
    CString const text = caption_text(info);
    if (text.IsEmpty())
        return;
    // Without a set font, the caption uses the font currently selected in the DC.
    HFONT const font = m_hFont ? m_hFont : static_cast<HFONT>(GetCurrentObject(*info.dc, OBJ_FONT));
    UINT const align = TA_CENTER | TA_BOTTOM;
    // The cached image is rebuilt only when the text, font or alignment changes.
    if (!m_caption.holds(text.str(), font, align))
        m_caption.make(text.str(), font, align);
    CSize const size = m_caption.extent();

    bool const vertical = (info.style & PBS_VERTICAL) != 0;
    int const filled_length = vertical ? filled.Height() : filled.Width();
    int const text_length = vertical ? size.cy : size.cx;
    // A caption that fits inside the filled part is drawn there once, in the bar colour, anchored
    // to the filled rectangle.
    if ((info.style & PBS_TEXT_IN_BAR) && filled_length >= text_length) {
        draw_caption(info, whole, text, caption_anchor(filled, size, info.style), m_clrTextOnBar, font);
        return;
    }
    CPoint const origin = caption_anchor(whole, size, info.style);
    // Otherwise the caption is drawn over the whole bar in the background colour, then drawn again
    // at the same origin clipped to the filled part, so its colour changes where the bar ends.
    draw_caption(info, whole, text, origin, m_clrTextOnBk, font);
    if (m_clrTextOnBar != m_clrTextOnBk)
        draw_caption(info, filled, text, origin, m_clrTextOnBar, font);
}

void CProgress::draw_caption(DrawInfo const& info, CRect const& band, CString const& text, CPoint origin, COLORREF colour, HFONT font)
{
    if (band.IsRectEmpty())
        return;
    // A colour with flags (a palette entry or index) is resolved by the DC.
    if (info.pixels.bits && (colour >> 24) == 0) {
        // The cached image is blended straight into the pixels, limited to the band.
        m_caption.blend_into(info.pixels, origin, band, colour);
        return;
    }
    CSelFont select_font(info.dc, font);
    CSelBkMode select_mode(info.dc, TRANSPARENT);
    CSelTextAlign select_align(info.dc, TA_CENTER | TA_BOTTOM);
    CSelTextColor select_colour(info.dc, colour);
    PaintCaptionClipped(info, band, text, origin);
}

void CProgress::PaintCaptionClipped(DrawInfo const& info, CRect const& band, CString const& text, CPoint origin)
{
    if (band.IsRectEmpty())
        return;
    // SaveDC and RestoreDC undo the clip intersection, so the band does not limit later drawing.
    int const saved = info.dc->SaveDC();
    info.dc->IntersectClipRect(&band);
    info.dc->TextOut(origin.x, origin.y, text);
    info.dc->RestoreDC(saved);
}
