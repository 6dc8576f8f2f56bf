/*
 * Checks a caption image against ordinary GDI text drawing. Each case draws the same text on two
 * identical patterned surfaces. One gets TextOut through a clip; the other gets a CaptionImage
 * blended into its bits with the same point, clip and colour. The two pixel vectors must be equal,
 * and the image's extent must match the measured text. A second test checks that holds answers
 * true only for the text, font and alignment the image was made from.
 */
#include "station/controls/CaptionImage.h"

#include "DrawingFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using station::controls::CaptionImage;
using station::controls::PixelArea;
using station::controls::pixels_of;

// A 32-bit top-down DIB section filled with a different colour at every pixel, so that a
// blend against the wrong background pixel shows.
class Pattern {
public:
    Pattern(int width, int height)
        : m_width(width)
        , m_height(height)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so its bits begin with the top row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC const screen = ::GetDC(nullptr);
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        bitmap.Attach(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // The section must be selected into dc for SetPixel, GetPixel and TextOut to reach its
        // bits; the previous object is kept so the destructor can put it back.
        old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap.m_hObject));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                dc.SetPixel(x, y, RGB(x * 7 % 256, y * 23 % 256, (x * y) % 256));
    }
    // The body runs before the members are destroyed, and members go in reverse order, so the
    // section is deselected before bitmap and dc are destroyed.
    ~Pattern() { dc.SelectObject(old); }

    // Reads row by row from the top through the DC, giving width times height colours that compare
    // directly between two patterns.
    std::vector<COLORREF> pixels() const
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                out.push_back(dc.GetPixel(x, y));
        return out;
    }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old {};

private:
    int m_width;
    int m_height;
};

class CaptionImageTest : public DrawingTest { };

// Escapement and orientation are in tenths of a degree, so 900 turns the text a quarter; a
// negative height asks for that character height. The caller deletes the font.
HFONT make_font(int height, int weight, int escapement)
{
    LOGFONT log {};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfEscapement = escapement;
    log.lfOrientation = escapement;
    std::strcpy(log.lfFaceName, "Tahoma");
    return CreateFontIndirect(&log);
}

}

// A caption blended from its coverage gives the pixels the text gives drawn by TextOut over
// the same background, clipped the same way: for texts, fonts (a turned one included), text
// alignments, colours and clip rectangles cutting through the text.
TEST_F(CaptionImageTest, CaptionBlendedEqualsTextDrawn)
{
    // A stock object, so it is not deleted at the end, unlike the four fonts made here.
    HFONT const gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT const bold = make_font(-20, FW_BOLD, 0);
    HFONT const turned = make_font(-14, FW_NORMAL, 900);
    HFONT const upside_down = make_font(-14, FW_NORMAL, 1800);
    HFONT const three_quarters = make_font(-14, FW_NORMAL, 2700);
    struct Case {
        char const* name;
        char const* text;
        HFONT font;
        UINT align;
        CPoint at;
        CRect clip;
        COLORREF colour;
    };
    Case const cases[] = {
        { "dBm text, centred at the bottom", "-58 dBm", gui, TA_CENTER | TA_BOTTOM, CPoint(60, 20), CRect(0, 0, 120, 40), RGB(255, 255, 255) },
        { "cut at a fill edge", "Link Quality 70%", gui, TA_CENTER | TA_BOTTOM, CPoint(60, 20), CRect(0, 0, 57, 40), RGB(250, 250, 0) },
        { "cut on both sides and rows", "Link Quality 70%", gui, TA_CENTER | TA_BOTTOM, CPoint(60, 22), CRect(31, 9, 77, 18), RGB(0, 0, 0) },
        { "bold, left and top", "100%", bold, TA_LEFT | TA_TOP, CPoint(5, 3), CRect(0, 0, 120, 40), RGB(10, 200, 30) },
        { "partly outside the surface", "Signal Strength", bold, TA_CENTER | TA_BOTTOM, CPoint(10, 12), CRect(-50, -50, 300, 300), RGB(200, 0, 0) },
        { "turned a quarter", "-91 dBm", turned, TA_CENTER | TA_BOTTOM, CPoint(60, 30), CRect(0, 0, 120, 33), RGB(255, 255, 255) },
        { "turned half", "Link Quality", upside_down, TA_CENTER | TA_BOTTOM, CPoint(60, 10), CRect(0, 0, 120, 40), RGB(0, 0, 90) },
        { "turned three quarters", "-58 dBm", three_quarters, TA_LEFT | TA_TOP, CPoint(60, 0), CRect(0, 0, 120, 40), RGB(255, 255, 255) },
        { "empty clip", "50%", gui, TA_CENTER | TA_BOTTOM, CPoint(60, 20), CRect(40, 5, 40, 30), RGB(255, 255, 255) },
    };
    // Each case starts from two fresh patterns, so any difference between them comes from the text
    // alone.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern drawn(120, 40), blended(120, 40);
        int const saved = drawn.dc.SaveDC();
        drawn.dc.IntersectClipRect(&c.clip);
        HGDIOBJ const old_font = drawn.dc.SelectObject(static_cast<HGDIOBJ>(c.font));
        // Transparent mode leaves every pixel outside the glyphs as the pattern, which the blend
        // must also do.
        drawn.dc.SetBkMode(TRANSPARENT);
        ::SetTextAlign(drawn.dc, c.align);
        drawn.dc.SetTextColor(c.colour);
        // With an empty clip the drawn surface stays the bare pattern, so blend_into must change
        // no pixel either.
        if (!c.clip.IsRectEmpty())
            drawn.dc.TextOut(c.at.x, c.at.y, CString(c.text));
        // Measured while the case's font is still selected; for an unturned font this is the size
        // the image must report.
        CSize const measured = drawn.dc.GetTextExtent(CString(c.text));
        drawn.dc.SelectObject(old_font);
        drawn.dc.RestoreDC(saved);

        CaptionImage image;
        image.make(c.text, c.font, c.align);
        EXPECT_TRUE(image.holds(c.text, c.font, c.align));
        image.blend_into(pixels_of(static_cast<HBITMAP>(blended.bitmap.m_hObject), CPoint(0, 0)), c.at, c.clip, c.colour);
        EXPECT_EQ(blended.pixels(), drawn.pixels());

        // A quarter or three-quarter turn swaps width and height: a measured cx by cy becomes cy
        // by cx, while a half turn keeps them.
        bool const quarter = c.font == turned || c.font == three_quarters;
        EXPECT_EQ(image.extent(), quarter ? CSize(measured.cy, measured.cx) : measured);
    }
    DeleteObject(bold);
    DeleteObject(turned);
    DeleteObject(upside_down);
    DeleteObject(three_quarters);
}

// What the image was drawn from is what it holds: another text, font or alignment is not.
TEST_F(CaptionImageTest, CaptionHoldsOnlyWhatItWasDrawnFrom)
{
    HFONT const gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT const bold = make_font(-20, FW_BOLD, 0);
    CaptionImage image;
    // An image that was never made holds nothing.
    EXPECT_FALSE(image.holds("", gui, TA_CENTER | TA_BOTTOM));
    image.make("70%", gui, TA_CENTER | TA_BOTTOM);
    EXPECT_TRUE(image.holds("70%", gui, TA_CENTER | TA_BOTTOM));
    EXPECT_FALSE(image.holds("71%", gui, TA_CENTER | TA_BOTTOM));
    EXPECT_FALSE(image.holds("70%", bold, TA_CENTER | TA_BOTTOM));
    EXPECT_FALSE(image.holds("70%", gui, TA_LEFT | TA_TOP));
    DeleteObject(bold);
}
