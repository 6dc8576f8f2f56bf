#include "station/controls/ShadeButtonST.h"

#include "platform/framework/Dc.h"
#include "station/controls/ShadePatterns.h"

#include <map>
#include <tuple>
#include <utility>

// The kind is the main window's to set; it starts at 0 so that it is never read unset.
CShadeButtonST::CShadeButtonST() : m_nKind(0) { }

CShadeButtonST::~CShadeButtonST() = default;

namespace {

// Shadow to face over entries 0..128, then face to light over 128..255 (entry 128 is written
// twice; the second value, one step towards the light, stays).
void build_base_palette(CCeXDib& image)
{
    COLORREF const s = GetSysColor(COLOR_BTNSHADOW);
    COLORREF const f = GetSysColor(COLOR_BTNFACE);
    COLORREF const l = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto blend = [](BYTE a, BYTE b, int i) { return static_cast<BYTE>((a * i + b * (128 - i)) / 128); };
    for (int i = 0; i <= 128; ++i)
        image.StorePaletteEntry(i, blend(GetRValue(f), GetRValue(s), i), blend(GetGValue(f), GetGValue(s), i), blend(GetBValue(f), GetBValue(s), i));
    for (int i = 1; i <= 128; ++i)
        image.StorePaletteEntry(127 + i, blend(GetRValue(l), GetRValue(f), i), blend(GetGValue(l), GetGValue(f), i), blend(GetBValue(l), GetBValue(f), i));
}

std::array<RGBQUAD, 256> entries_of(CCeXDib const& image)
{
    std::array<RGBQUAD, 256> out {};
    for (int i = 0; i < 256; ++i)
        out[static_cast<size_t>(i)] = image.palette_entry(i);
    return out;
}

void put_palette(CCeXDib& image, std::array<RGBQUAD, 256> const& entries)
{
    image.StorePalette(entries.data(), static_cast<int>(entries.size()));
}

// The base palette tinted `colouring` percent towards `colour`, and the hover and highlighted
// palettes tinted `highlight` percent further towards theirs.
ShadePalettes make_palettes(COLORREF colour, BYTE colouring, COLORREF hover_colour, COLORREF highlight_colour, BYTE highlight)
{
    CCeXDib image;
    image.AllocateImage(1, 1, 8);
    build_base_palette(image);
    image.TintPalette(colour, colouring);
    ShadePalettes out;
    out.normal = entries_of(image);
    for (auto [tint, palette] : { std::pair { hover_colour, &out.hover }, std::pair { highlight_colour, &out.highlighted } }) {
        put_palette(image, out.normal);
        image.TintPalette(tint, highlight);
        *palette = entries_of(image);
    }
    return out;
}

// Kept for the program (user-interface thread only): a window start shades a hundred buttons
// in a few colour schemes.
std::shared_ptr<ShadePalettes const> shared_palettes(COLORREF colour, BYTE colouring, COLORREF hover_colour,
    COLORREF highlight_colour, BYTE highlight)
{
    using Key = std::tuple<COLORREF, COLORREF, COLORREF, COLORREF, BYTE, COLORREF, COLORREF, BYTE>;
    static auto* cache = new std::map<Key, std::shared_ptr<ShadePalettes const>>;
    Key const key { GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT), colour, colouring,
        hover_colour, highlight_colour, highlight };
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->emplace(key, std::make_shared<ShadePalettes const>(make_palettes(colour, colouring, hover_colour, highlight_colour, highlight))).first;
    return it->second;
}

}

void CShadeButtonST::ConfigureShading(UINT shade_type, BYTE granularity, BYTE highlight, BYTE colouring, COLORREF colour,
    COLORREF hover_colour, COLORREF highlight_colour)
{
    CRect window;
    GetWindowRect(&window);
    m_palettes = shared_palettes(colour, colouring, hover_colour, highlight_colour, highlight);
    m_normal.AllocateImage(window.Width(), window.Height(), 8);
    station::controls::paint_shade_pattern(m_normal, shade_type, granularity);
    // The three faces share the pixels; each has its own palette.
    m_hover.CopyFrom(m_normal);
    m_highlighted.CopyFrom(m_normal);
    put_palette(m_normal, m_palettes->normal);
    put_palette(m_hover, m_palettes->hover);
    put_palette(m_highlighted, m_palettes->highlighted);
}

void CShadeButtonST::PaintButtonFace(CDC* dc, CRect const&)
{
    if (is_hover()) {
        int const shift = m_bIsPressed ? 1 : 0;
        m_hover.BlitTo(dc->GetSafeHdc(), shift, shift);
    } else if (m_bHighlighted == 1) {
        m_highlighted.BlitTo(dc->GetSafeHdc(), 0, 0);
    } else {
        m_normal.BlitTo(dc->GetSafeHdc(), 0, 0);
    }
}

void CShadeButtonST::PaintButtonFrame(CDC*, CRect const&)
{
}
