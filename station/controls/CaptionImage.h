// A caption's text drawn once as coverage (how much of each pixel the glyphs cover), kept
// for a text in a font, and blended into 32-bit pixels in any colour afterwards. A bar that
// paints the same caption 18 times a second over a moving gradient then blends it instead of
// laying out and rasterising the text again each frame. Blending gives the pixels TextOut
// gives on a 32-bit surface: each channel is (text x c + back x (255 - c) + 127) / 255.
#pragma once

#include "platform/framework/Afx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace station::controls {

// Top-down 32-bit pixels (0x00RRGGBB) and the logical point their first pixel shows.
struct PixelArea {
    std::uint32_t* bits {};
    int width {};
    int height {};
    int stride {}; // in pixels
    CPoint origin;
};

// The pixels of a top-down 32-bit DIB section; no bits when the bitmap is none.
PixelArea pixels_of(HBITMAP bitmap, CPoint origin);

class CaptionImage {
public:
    // Whether this image holds `text` drawn in `font` with the text alignment `align`.
    bool holds(std::string const& text, HFONT font, UINT align) const;
    // Takes `text` in `font` with the text alignment `align`: measures it now, and draws its
    // coverage when it is first blended (a bar drawing through a DC only measures).
    void make(std::string const& text, HFONT font, UINT align);
    // The text's extent as GetTextExtent measures it, its axes swapped for a font turned by
    // 90 or 270 degrees.
    CSize extent() const { return m_extent; }
    // Blends the text, drawn about the logical point `at`, into `area` inside the logical
    // rectangle `clip`. `colour` is a plain RGB value.
    void blend_into(PixelArea const& area, CPoint at, CRect const& clip, COLORREF colour);

private:
    void draw_coverage();
    void draw_in(HFONT font);
    void keep_covered(std::uint32_t const* pixels, CSize area, CPoint reach);

    std::string m_text;
    LOGFONT m_font {};
    UINT m_align {};
    bool m_made {};
    bool m_drawn {};
    CSize m_extent;
    // The covered box: its top-left corner relative to the point the text is drawn about.
    CPoint m_offset;
    int m_width {};
    int m_height {};
    std::vector<std::uint8_t> m_coverage;
};

}
