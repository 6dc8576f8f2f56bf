/*
 * Renders a caption once as an 8-bit coverage mask and blends that mask in any colour into 32-bit
 * pixel areas. make records the text, the font's LOGFONT and the alignment, and measures the
 * extent, swapping width and height for fonts turned by 90 or 270 degrees. The mask itself is
 * drawn lazily, on the first blend_into call. It is drawn as white text on a black DIB section
 * large enough for any alignment or turn, then cropped to the covered pixels and kept with its
 * offset from the drawing point. holds tells a caller whether the stored text, font and alignment
 * already match, so the image can be reused.
 */
#include "station/controls/CaptionImage.h"

#include <algorithm>
#include <cstring>

namespace station::controls {

namespace {

LOGFONT logfont_of(HFONT font)
{
    LOGFONT lf {};
    // A null font is measured and compared as SYSTEM_FONT.
    GetObject(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    return lf;
}

// (x + 1 + (x >> 8)) >> 8 is x / 255 for every x below 65536, which the sum stays under.
std::uint32_t blend_channel(std::uint32_t text, std::uint32_t back, std::uint32_t c)
{
    // Example: text 255, back 0 and coverage 128 give x = 32767, and (32767 + 1 + 127) >> 8 = 128.
    std::uint32_t const x = text * c + back * (255 - c) + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

std::uint32_t blend(std::uint32_t text, std::uint32_t back, std::uint32_t c)
{
    // Each channel is blended separately, and the result has a zero top byte.
    return blend_channel(text >> 16, (back >> 16) & 0xFF, c) << 16 | blend_channel((text >> 8) & 0xFF, (back >> 8) & 0xFF, c) << 8
        | blend_channel(text & 0xFF, back & 0xFF, c);
}

// A top-down 32-bit DIB section of w x h pixels, all black.
HBITMAP black_area(HDC dc, int w, int h, void** bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top row.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}

PixelArea pixels_of(HBITMAP bitmap, CPoint origin)
{
    BITMAP bm {};
    // Only a DIB section of 32 bits per pixel with whole-pixel rows is accepted; anything else
    // gives an empty area. The stride is counted in pixels, and the height is made positive for
    // top-down bitmaps.
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || !bm.bmBits || bm.bmBitsPixel != 32 || bm.bmWidthBytes % 4)
        return {};
    return PixelArea { static_cast<std::uint32_t*>(bm.bmBits), bm.bmWidth, std::abs(bm.bmHeight), bm.bmWidthBytes / 4, origin };
}

bool CaptionImage::holds(std::string const& text, HFONT font, UINT align) const
{
    LOGFONT const lf = logfont_of(font);
    // The fonts are compared by their LOGFONT bytes, so a different handle with identical
    // attributes still matches.
    return m_made && m_align == align && m_text == text && std::memcmp(&m_font, &lf, sizeof lf) == 0;
}

namespace {

// A memory DC with `font` selected, deleted with its font put back.
class FontDc {
public:
    explicit FontDc(HFONT font)
    {
        HDC const screen = GetDC(nullptr);
        m_dc.Attach(CreateCompatibleDC(screen));
        ReleaseDC(nullptr, screen);
        // The previous object is kept so the destructor can select it back before deleting the DC.
        m_old = SelectObject(m_dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~FontDc()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc.Detach());
    }
    FontDc(FontDc const&) = delete;
    FontDc& operator=(FontDc const&) = delete;
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old {};
};

}

void CaptionImage::make(std::string const& text, HFONT font, UINT align)
{
    m_text = text;
    m_font = logfont_of(font);
    m_align = align;
    m_made = true;
    m_drawn = false;
    FontDc measure(font);
    CSize const measured = measure.dc().GetTextExtent(CString(text.c_str()));
    // Escapement is in tenths of a degree and is brought into 0..359: -900 becomes 270, which
    // swaps the extent.
    int const angle = ((m_font.lfEscapement / 10) % 360 + 360) % 360;
    m_extent = angle == 90 || angle == 270 ? CSize(measured.cy, measured.cx) : measured;
}

// White text on black gives each pixel's coverage in every channel: blending white over black
// with coverage c answers c.
void CaptionImage::draw_coverage()
{
    m_drawn = true;
    m_coverage.clear();
    m_width = m_height = 0;
    // Drawn in a font of its own made from the one measured, which may be gone by now.
    HFONT const font = CreateFontIndirect(&m_font);
    draw_in(font);
    DeleteObject(font);
}

void CaptionImage::draw_in(HFONT font)
{
    FontDc draw(font);
    // Unturned, the text lies within its extent of the point in each direction, whatever the
    // alignment; a turned font's text is looked for within twice its extent's two sides.
    int const wide = std::max(0, m_extent.cx), high = std::max(0, m_extent.cy);
    bool const turned = m_font.lfEscapement % 3600 != 0;
    // Example: an unturned extent of 50 x 12 gives a reach of (51, 13) and an area of 102 x 26;
    // turned, it gives a reach of 125 each way and an area of 250 x 250.
    CPoint const reach = turned ? CPoint(2 * (wide + high) + 1, 2 * (wide + high) + 1) : CPoint(wide + 1, high + 1);
    CSize const area(2 * reach.x, 2 * reach.y);
    void* bits = nullptr;
    HBITMAP const black = black_area(draw.dc(), area.cx, area.cy, &bits);
    if (!black)
        return;
    // Without bits nothing is drawn, and the coverage stays empty.
    if (bits) {
        HGDIOBJ const old_bitmap = SelectObject(draw.dc(), black);
        SetTextColor(draw.dc(), RGB(255, 255, 255));
        SetBkMode(draw.dc(), TRANSPARENT);
        // The alignment is applied at the centre point, so text extending either way stays within
        // the area.
        SetTextAlign(draw.dc(), m_align);
        draw.dc().TextOut(reach.x, reach.y, CString(m_text.c_str()));
        keep_covered(static_cast<std::uint32_t const*>(bits), area, reach);
        SelectObject(draw.dc(), old_bitmap);
    }
    DeleteObject(black);
}

// Keeps the smallest box of the area that holds every covered pixel.
void CaptionImage::keep_covered(std::uint32_t const* pixels, CSize area, CPoint reach)
{
    auto const at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(area.cx) + static_cast<size_t>(x)]; };
    int left = area.cx, top = area.cy, right = 0, bottom = 0;
    for (int y = 0; y < area.cy; ++y) {
        for (int x = 0; x < area.cx; ++x) {
            // Text is white, so any nonzero red channel marks a covered pixel.
            if (at(x, y) & 0xFF0000) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        }
    }
    // When no pixel is covered, the width, height and coverage stay as draw_coverage cleared them.
    if (right <= left)
        return;
    // The offset is relative to the drawing point, so blend_into can place the crop against its
    // own point.
    m_offset = CPoint(left - reach.x, top - reach.y);
    m_width = right - left;
    m_height = bottom - top;
    m_coverage.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_coverage[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = static_cast<std::uint8_t>(at(left + x, top + y) >> 16);
}

void CaptionImage::blend_into(PixelArea const& area, CPoint at, CRect const& clip, COLORREF colour)
{
    if (!m_drawn)
        draw_coverage();
    CRect box(area.origin, CSize(area.width, area.height));
    // Only pixels inside both the area and the clip are written.
    box.IntersectRect(&box, &clip);
    std::uint32_t const text = (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
    CPoint const corner(at.x + m_offset.x, at.y + m_offset.y);
    // v and u are limited to the mask rows and columns that fall inside the clipped box: with a
    // corner at y = 5 and a box top of 8, rows start at v = 3.
    for (int v = std::max(0, box.top - corner.y); v < std::min(m_height, box.bottom - corner.y); ++v) {
        std::uint8_t const* cover = m_coverage.data() + static_cast<size_t>(v) * static_cast<size_t>(m_width);
        std::uint32_t* row = area.bits + static_cast<size_t>(corner.y + v - area.origin.y) * static_cast<size_t>(area.stride);
        for (int u = std::max(0, box.left - corner.x); u < std::min(m_width, box.right - corner.x); ++u) {
            // Uncovered pixels are left as they are.
            if (!cover[u])
                continue;
            std::uint32_t& pixel = row[corner.x + u - area.origin.x];
            // The destination's top byte is dropped before blending and comes back zero.
            pixel = blend(text, pixel & 0xFFFFFF, cover[u]);
        }
    }
}

}
