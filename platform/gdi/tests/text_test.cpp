/*
 * Tests of the GDI text layer: fonts are realized from LOGFONTs, measured, and drawn with TextOut,
 * ExtTextOut and DrawText, with results checked as metrics and as pixels on a PixelCanvas. The
 * TextTest fixture pins every font to one bundled face, so metrics, extents and ink positions are
 * exact numbers. The TextMeasure and FontSubstitution tests call use_test_drawing("") and then
 * check real face resolution, metric records and advances. Tests that switch to antialiased glyphs
 * switch back to monochrome at the end, because later pixel checks count only pure black and white
 * pixels.
 */
#include "platform/gdi/FontCache.h"
#include "platform/gdi/Testing.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Pins drawing to the bundled face, so the exact metrics and pixel positions checked below
        // do not depend on which fonts the machine has.
        platform::gdi::testing::use_test_drawing(GDI_TEST_DIR "/DejaVuSans.ttf");
        // A negative height asks for an 11-pixel character height; the cell comes out 14 high
        // (ascent 11, descent 3), as the first test checks.
        m_font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    }
    // Each test selects the stock font back into its canvas before this runs, so the font is never
    // deleted while a DC still has it selected.
    void TearDown() override { DeleteObject(m_font); }
    HFONT m_font { nullptr };
};

TEST_F(TextTest, MetricsAndExtentsOfThePinnedFontAreStable)
{
    PixelCanvas canvas(10, 10);
    SelectObject(canvas.dc(), m_font);
    TEXTMETRIC tm {};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    // The cell height is ascent plus descent: 11 + 3 = 14.
    EXPECT_EQ(tm.tmHeight, 14);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmOverhang, 0);
    SIZE size {};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), "Hello", 5, &size));
    EXPECT_EQ(size.cx, 28);
    EXPECT_EQ(size.cy, 14);
    INT widths[2];
    // The range 'i'..'j' is inclusive, so two widths are written, which is why the array holds
    // two; only the width of 'i' is checked.
    GetCharWidth32(canvas.dc(), 'i', 'j', widths);
    EXPECT_EQ(widths[0], 3);
    // Selecting the stock font back releases m_font from the canvas before TearDown deletes it.
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextTest, PositiveHeightIsTheCellHeight)
{
    // A positive height is the whole cell, internal leading included; the test accepts 15 to 17
    // for 16 because of rounding in the face's scaling.
    HFONT cell = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Trebuchet MS");
    PixelCanvas canvas(4, 4);
    SelectObject(canvas.dc(), cell);
    TEXTMETRIC tm {};
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_GE(tm.tmHeight, 15);
    EXPECT_LE(tm.tmHeight, 17);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
}

TEST_F(TextTest, OpaqueTextFillsItsCellAndTransparentDoesNot)
{
    PixelCanvas canvas(40, 16);
    SelectObject(canvas.dc(), m_font);
    // The default background mode is opaque, so TextOut fills the whole text cell with this colour
    // before drawing the glyphs.
    SetBkColor(canvas.dc(), kBlue);
    TextOut(canvas.dc(), 2, 1, "Ab", 2);
    SIZE size;
    GetTextExtentPoint32(canvas.dc(), "Ab", 2, &size);
    // Opaque output covers exactly the extent rectangle: every pixel in it is glyph black or
    // background blue, and none outside it is, so the two counts add up to cx times 14.
    EXPECT_EQ(canvas.count(kBlue) + canvas.count(kBlack), size.cx * size.cy);
    // More than 10 black pixels shows that the glyphs themselves were drawn, not only the
    // background.
    EXPECT_GT(canvas.count(kBlack), 10);
    canvas.clear(kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 2, 1, "Ab", 2);
    EXPECT_EQ(canvas.count(kBlue), 0);
    // The canvas is 40 by 16, so 640 pixels in all; with monochrome glyphs every one is white or
    // black, with no blended shades.
    EXPECT_EQ(canvas.count(kWhite) + canvas.count(kBlack), 40 * 16) << "monochrome glyphs have no blends";
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextTest, AlignmentMovesTheCell)
{
    PixelCanvas canvas(60, 30);
    SelectObject(canvas.dc(), m_font);
    SetBkColor(canvas.dc(), kBlue);
    // With TA_CENTER | TA_BOTTOM the point (30, 20) is the middle of the cell's bottom edge, so
    // the cell covers columns 30 - cx/2 onwards and rows 20 - cy to 19.
    SetTextAlign(canvas.dc(), TA_CENTER | TA_BOTTOM);
    TextOut(canvas.dc(), 30, 20, "ii", 2);
    SIZE size;
    GetTextExtentPoint32(canvas.dc(), "ii", 2, &size);
    // Top-left pixel of the cell: with a cell height of 14 this is row 6.
    EXPECT_NE(canvas.at(30 - size.cx / 2, 20 - size.cy), kWhite);
    // The column just left of the cell, on the cell's last row, must stay untouched.
    EXPECT_EQ(canvas.at(30 - size.cx / 2 - 1, 19), kWhite);
    EXPECT_EQ(canvas.at(30, 20), kWhite) << "the bottom edge is outside the cell";
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextTest, EscapementTurnsTheCell)
{
    // Escapement and orientation are in tenths of a degree, so 900 turns the text a quarter turn.
    HFONT up = CreateFont(-11, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    PixelCanvas canvas(30, 40);
    SelectObject(canvas.dc(), up);
    SetBkColor(canvas.dc(), kBlue);
    TextOut(canvas.dc(), 5, 35, "WW", 2);
    SIZE size;
    GetTextExtentPoint32(canvas.dc(), "WW", 2, &size);
    // Turned a quarter to the left: the cell runs up from (5, 35) and to the right by its height.
    EXPECT_NE(canvas.at(5, 34), kWhite);
    // The corner of the turned cell farthest from the reference point: across by the height less
    // one, up by the width.
    EXPECT_NE(canvas.at(5 + size.cy - 1, 35 - size.cx), kWhite);
    // The reference point lies on the bottom edge, which is outside the turned cell, like the
    // column to its left checked next.
    EXPECT_EQ(canvas.at(5, 35), kWhite);
    EXPECT_EQ(canvas.at(4, 34), kWhite);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(up);
}

TEST_F(TextTest, DrawTextRectangles)
{
    struct Case {
        char const* name;
        char const* text;
        UINT format;
        RECT in;
        RECT want;
    };
    // Line height 14; "Hello" is 28 wide, "Hello world" 63.
    Case const cases[] = {
        { "CALCRECT one line moves right and bottom", "Hello", DT_CALCRECT | DT_SINGLELINE, { 0, 0, 200, 100 }, { 0, 0, 28, 14 } },
        { "CALCRECT prefix characters take no room", "&Hello", DT_CALCRECT | DT_SINGLELINE, { 0, 0, 200, 100 }, { 0, 0, 28, 14 } },
        { "CALCRECT NOPREFIX measures the ampersand", "&Hello", DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX, { 0, 0, 200, 100 }, { 0, 0, 38, 14 } },
        { "CALCRECT word break keeps the width", "Hello world Hello world", DT_CALCRECT | DT_WORDBREAK, { 0, 0, 70, 0 }, { 0, 0, 70, 28 } },
        { "CALCRECT lines", "a\nb\nc", DT_CALCRECT, { 5, 5, 50, 6 }, { 5, 5, 50, 47 } },
        { "CALCRECT long word widens", "Helloworldlong", DT_CALCRECT | DT_WORDBREAK, { 0, 0, 20, 0 }, { 0, 0, 83, 14 } },
        { "CALCRECT EDITCONTROL breaks long words", "Helloworldlong", DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL, { 0, 0, 40, 0 }, { 0, 0, 40, 42 } },
    };
    // A 10 by 10 canvas has 100 pixels; all of them must stay white, since DT_CALCRECT only
    // measures.
    PixelCanvas canvas(10, 10);
    SelectObject(canvas.dc(), m_font);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = c.in;
        // A length of -1 makes DrawText measure up to the terminating null; the return value is
        // the height of the text.
        int height = DrawText(canvas.dc(), c.text, -1, &r, c.format);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
        // For "a\nb\nc" the three lines are 3 × 14 = 42 high, so from a top of 5 the bottom
        // becomes 47 and the return value is 42.
        EXPECT_EQ(height, c.want.bottom - c.want.top);
        EXPECT_EQ(canvas.count(kWhite), 100) << "CALCRECT draws nothing";
    }
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextTest, DrawTextPixels)
{
    PixelCanvas canvas(80, 40);
    HDC dc = canvas.dc();
    SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    // Gives the leftmost and rightmost column holding black in rows y0 up to but not including y1;
    // with no ink it gives (1000, -1), which the checks below test for.
    auto ink_columns = [&](int y0, int y1) {
        int left = 1000, right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.at(x, y) == kBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair { left, right };
    };
    {
        SCOPED_TRACE("prefix underlines the next letter, && shows one ampersand");
        RECT r { 0, 0, 80, 20 };
        // The single ampersand underlines the H and is not drawn; the doubled one draws one
        // literal ampersand, so the text shown is "H&".
        DrawText(dc, "&H&&", -1, &r, DT_SINGLELINE);
        SIZE h;
        GetTextExtentPoint32(dc, "H", 1, &h);
        // The ascent is 11, so the baseline is at row 11 and the underline row is the one below
        // it.
        int underline_y = 11 + 1;
        EXPECT_EQ(canvas.at(0, underline_y), kBlack);
        // The underline spans only the H's advance, so a pixel past it on the same row stays
        // white.
        EXPECT_EQ(canvas.at(h.cx + 1, underline_y), kWhite);
        SIZE amp;
        GetTextExtentPoint32(dc, "H&", 2, &amp);
        // Ink above the baseline ends within the width of "H&" but beyond "H", so exactly one
        // ampersand was drawn.
        EXPECT_LE(ink_columns(0, 11).second, amp.cx);
        EXPECT_GT(ink_columns(0, 11).second, h.cx);
    }
    canvas.clear(kWhite);
    {
        SCOPED_TRACE("right and centre alignment");
        RECT r { 0, 0, 80, 13 };
        DrawText(dc, "ii", -1, &r, DT_RIGHT | DT_SINGLELINE);
        // The rectangle's right edge 80 is exclusive; the last ink column of the right-aligned
        // "ii" is expected at 78.
        EXPECT_EQ(ink_columns(0, 13).second, 78);
        canvas.clear(kWhite);
        DrawText(dc, "ii", -1, &r, DT_CENTER | DT_SINGLELINE);
        auto [l, rr] = ink_columns(0, 13);
        // The middle of the ink must lie within 2 pixels of 40, the centre of the columns 0 to 80.
        EXPECT_NEAR((l + rr) / 2.0, 40, 2);
    }
    canvas.clear(kWhite);
    {
        SCOPED_TRACE("VCENTER with SINGLELINE, clipping without NOCLIP");
        // The rectangle spans rows 10 to 38, 29 rows; a 14-row line centred in it starts near 10 +
        // (29 - 14) / 2 = 17, so rows 0 to 16 of column 1 must hold no ink.
        RECT r { 0, 10, 30, 39 };
        DrawText(dc, "Hello world", -1, &r, DT_SINGLELINE | DT_VCENTER);
        // Without DT_NOCLIP the 63-pixel-wide text is cut at the rectangle's right edge, 30, which
        // is exclusive.
        EXPECT_LE(ink_columns(0, 40).second, 29) << "clipped at the right edge";
        for (int y = 0; y < 17; ++y)
            EXPECT_NE(canvas.at(1, y), kBlack);
        canvas.clear(kWhite);
        DrawText(dc, "Hello world", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        // With DT_NOCLIP the same text runs on past column 40.
        EXPECT_GT(ink_columns(0, 40).second, 40);
    }
    canvas.clear(kWhite);
    {
        SCOPED_TRACE("END_ELLIPSIS ends with dots inside the rectangle");
        RECT r { 0, 0, 45, 13 };
        // "Hello world" is 63 wide against a 45-pixel rectangle, so it is shortened with dots;
        // DT_NOCLIP means any overrun would show, so staying within column 44 proves the dots were
        // placed inside.
        DrawText(dc, "Hello world", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
        EXPECT_LE(ink_columns(0, 13).second, 44);
        // Row 10 is the last row above the baseline (ascent 11), where the final dot's ink lies.
        EXPECT_EQ(canvas.at(ink_columns(0, 13).second, 10), kBlack) << "a dot on the baseline row";
    }
    canvas.clear(kWhite);
    {
        SCOPED_TRACE("EDITCONTROL leaves out a cut last line");
        // One line takes rows 0 to 13; the second would take rows 14 to 27 and is cut by the
        // bottom edge at 20.
        RECT r { 0, 0, 40, 20 };
        DrawText(dc, "Hello Hello", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_NOCLIP);
        // Even with DT_NOCLIP, no ink at all from row 13 down: the cut second line is left out,
        // not drawn past the rectangle.
        EXPECT_EQ(ink_columns(13, 40).first, 1000);
        canvas.clear(kWhite);
        DrawText(dc, "Hello Hello", -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        // Without DT_EDITCONTROL the second line is drawn and clipped at row 20, so rows 13 to 19
        // hold ink.
        EXPECT_NE(ink_columns(13, 20).first, 1000) << "without it the second line shows, clipped";
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

// Antialiased text on a 32-bit target is blended into the surface's rows, glyph by glyph
// when no two glyphs share a column ("Signal", "cell 12.3"), else through a coverage mask
// (overlapping glyphs, underlines); on other depths it goes pixel by pixel. Clip regions of
// several rectangles and text off the edge must come out the same on every path.
TEST_F(TextTest, RowPathGivesThePixelsOfThePixelPath)
{
    // Antialiased glyphs make the drawing go through the blending paths the test compares.
    platform::gdi::testing::set_monochrome_glyphs(false);
    HFONT italic = CreateFont(-14, 0, 0, 0, FW_BOLD, TRUE, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT lined = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, 0, 0, 0, 0, 0, "Arial");
    // Per-character advances for ExtTextOut; the -3 moves the next glyph back over the previous
    // one, so glyphs overlap.
    INT const dx[] = { 9, 2, 7, -3, 8, 6 };
    struct Case {
        char const* name;
        HFONT font;
        int mode;
        std::function<void(HDC)> draw;
    };
    Case const cases[] = {
        { "opaque, half off the left edge", m_font, OPAQUE, [](HDC dc) { TextOut(dc, -9, 2, "Signal 54%", 10); } },
        { "glyphs overlap, opaque, half off the left edge", m_font, OPAQUE, [](HDC dc) { TextOut(dc, -9, 2, "jfy Wave%", 9); } },
        { "DrawText clipped by its rectangle", m_font, TRANSPARENT,
            [](HDC dc) {
                RECT r { 10, 5, 47, 16 };
                DrawText(dc, "cell 12.3 Signal", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
            } },
        { "slanted bold glyphs overlap", italic, TRANSPARENT, [](HDC dc) { TextOut(dc, 1, 18, "ffjW/y", 6); } },
        { "DrawText clipped by its rectangle, prefix underline", m_font, TRANSPARENT,
            [](HDC dc) {
                RECT r { 10, 5, 47, 16 };
                DrawText(dc, "S&ignal jy 54%", -1, &r, DT_SINGLELINE);
            } },
        { "clip of several rectangles, window origin", m_font, OPAQUE,
            [](HDC dc) {
                // The window origin (3, -2) shifts logical coordinates against device ones;
                // excluding a band and then intersecting leaves a clip region of more than one
                // rectangle.
                SetWindowOrgEx(dc, 3, -2, nullptr);
                ExcludeClipRect(dc, 20, 0, 26, 40);
                IntersectClipRect(dc, 0, 4, 60, 30);
                TextOut(dc, 4, 3, "Quality 98% gj", 14);
                TextOut(dc, 2, 18, "Signal 54%", 10);
            } },
        { "underline and strike-out", lined, TRANSPARENT, [](HDC dc) { TextOut(dc, 2, 20, "Tx gy", 5); } },
        { "ExtTextOut clipped and opaque with advances", m_font, TRANSPARENT,
            [&dx](HDC dc) {
                RECT r { 5, 3, 30, 12 };
                // ETO_OPAQUE fills the rectangle with the background colour even though the mode
                // is TRANSPARENT; ETO_CLIPPED cuts the glyphs to the same rectangle.
                ExtTextOut(dc, 4, 1, ETO_CLIPPED | ETO_OPAQUE, &r, "WAVEjj", 6, dx);
            } },
        { "off the bottom right corner", italic, OPAQUE, [](HDC dc) { TextOut(dc, 45, 25, "Wg", 2); } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill colour differs from both text and background colours, so drawn pixels differ
        // from the fill; each case must change more than 10 of them.
        int changed = expect_same_on_both_depths(60, 34, RGB(30, 160, 90), [&](HDC dc) {
            HGDIOBJ old = SelectObject(dc, c.font);
            SetTextColor(dc, RGB(20, 90, 200));
            SetBkColor(dc, RGB(250, 240, 10));
            SetBkMode(dc, c.mode);
            c.draw(dc);
            // The previous font goes back into the DC, so the case fonts are no longer selected
            // when they are deleted at the end.
            SelectObject(dc, old);
        });
        EXPECT_GT(changed, 10);
    }
    // Back to monochrome, which the pixel counts of other tests, such as the all black-or-white
    // check, rely on.
    platform::gdi::testing::set_monochrome_glyphs(true);
    DeleteObject(italic);
    DeleteObject(lined);
}

TEST_F(TextTest, NonLatinTextUsesAFallbackFace)
{
    HFONT mono = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Serif");
    PixelCanvas canvas(40, 20);
    SelectObject(canvas.dc(), mono);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The length 4 is the byte count of the string, not a count of characters.
    TextOut(canvas.dc(), 1, 1, "\xD7\xA9\xD7\x9C", 4); // Hebrew
    EXPECT_GT(canvas.count(kBlack), 10);
    SIZE size;
    GetTextExtentPoint32(canvas.dc(), "\xD7\xA9\xD7\x9C", 4, &size);
    // A measured width above 8 shows that the characters got real advances rather than none.
    EXPECT_GT(size.cx, 8);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(mono);
}


// Text is measured from advances read without rendering; drawing renders the glyphs. The
// two agree for every face the programs draw in, at dialog sizes, plain and with synthetic
// bold and italic, or labels would be laid out for one width and drawn at another.
TEST(TextMeasure, AdvancesWithoutRenderingMatchTheRenderedGlyphs)
{
    platform::gdi::testing::use_test_drawing("");
    platform::gdi::testing::set_monochrome_glyphs(false);
    char const* const faces[] = { "MS Shell Dlg", "Tahoma", "Verdana", "Times New Roman", "Courier New" };
    for (char const* face : faces) {
        // Sizes 8, 11, 14, 17 and 20 pixels.
        for (int pixels = 8; pixels <= 20; pixels += 3) {
            // Style 0 is plain, 1 bold, 2 italic; logfont_of below uses the same coding.
            for (int style = 0; style < 3; ++style) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(pixels) + " px, style " + std::to_string(style));
                LOGFONT logfont {};
                logfont.lfHeight = -pixels;
                logfont.lfWeight = style == 1 ? FW_BOLD : FW_NORMAL;
                logfont.lfItalic = style == 2;
                // The LOGFONT is zero-initialized and at most LF_FACESIZE - 1 bytes are copied, so
                // the name always keeps its terminating null.
                std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
                auto font = platform::gdi::realize_font(logfont);
                std::vector<int> measured;
                // Code points 0x20 to 0x17F, 352 advances, stored at index c - 0x20.
                for (char32_t c = 0x20; c < 0x180; ++c)
                    measured.push_back(font->advance(c));
                for (char32_t c = 0x20; c < 0x180; ++c)
                    ASSERT_EQ(measured[c - 0x20], font->glyph(c).advance) << "code point " << unsigned(c);
            }
        }
    }
    platform::gdi::testing::set_monochrome_glyphs(true);
}

LOGFONT logfont_of(char const* face, LONG height, int style)
{
    LOGFONT logfont {};
    logfont.lfHeight = height;
    logfont.lfWeight = style == 1 ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = style == 2;
    std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
    return logfont;
}

// A face's metrics kept by one start give a later start the same font without opening the
// face: the same text metrics, name, underline and advances; drawing a glyph opens it.
TEST(TextMeasure, KeptFaceMetricsGiveTheSameFontWithoutOpeningTheFace)
{
    using platform::gdi::RealizedFont;
    platform::gdi::testing::use_test_drawing("");
    platform::gdi::testing::set_monochrome_glyphs(false);
    for (char const* face : { "MS Shell Dlg", "Tahoma", "Courier New" }) {
        for (LONG height : { -11, -16, 13 }) {
            for (int style = 0; style < 3; ++style) {
                SCOPED_TRACE(std::string(face) + " height " + std::to_string(height) + ", style " + std::to_string(style));
                LOGFONT const logfont = logfont_of(face, height, style);
                // The file the name resolves to, so the directly built fonts below open the same
                // file.
                std::string const path = platform::gdi::realize_font(logfont)->file();
                RealizedFont measured(logfont, path);
                // The record keeps 95 advances, one for each code point 0x20 to 0x7E (0x7E - 0x20
                // + 1 = 95), which is the range compared below.
                measured.measure_kept_advances();
                std::string const text = platform::gdi::encode_face_metrics(measured.face_metrics());
                auto const kept = platform::gdi::decode_face_metrics(text);
                ASSERT_TRUE(kept);
                // Decoding and encoding again must give back the same text.
                EXPECT_EQ(platform::gdi::encode_face_metrics(*kept), text);

                // Built from the decoded record, so its metrics and advances come from the record.
                RealizedFont later(logfont, path, &*kept);
                TEXTMETRIC const& a = measured.metrics();
                TEXTMETRIC const& b = later.metrics();
                EXPECT_GT(b.tmHeight, 0);
                EXPECT_EQ(std::tuple(a.tmHeight, a.tmAscent, a.tmDescent, a.tmInternalLeading, a.tmAveCharWidth, a.tmMaxCharWidth, a.tmWeight, a.tmItalic, a.tmPitchAndFamily),
                    std::tuple(b.tmHeight, b.tmAscent, b.tmDescent, b.tmInternalLeading, b.tmAveCharWidth, b.tmMaxCharWidth, b.tmWeight, b.tmItalic, b.tmPitchAndFamily));
                EXPECT_EQ(later.face_name(), measured.face_name());
                EXPECT_EQ(later.underline_position(), measured.underline_position());
                EXPECT_EQ(later.underline_thickness(), measured.underline_thickness());
                for (char32_t c = 0x20; c <= 0x7E; ++c)
                    ASSERT_EQ(later.advance(c), measured.advance(c)) << "code point " << unsigned(c);
                // Metrics, name, underline and advances were all served without opening the face;
                // asking for a glyph's shape is what opens it.
                EXPECT_FALSE(later.face_opened());
                EXPECT_EQ(later.glyph(U'W').advance, measured.glyph(U'W').advance);
                EXPECT_TRUE(later.face_opened());
            }
        }
    }
    platform::gdi::testing::set_monochrome_glyphs(true);
}

// A kept record that is not one whole record of this format, or whose metrics no face has at
// its pixel size, is not used: the font is measured from its face again.
TEST(TextMeasure, KeptFaceMetricsThatAreNotOneWholeRecordAreNotUsed)
{
    platform::gdi::testing::use_test_drawing("");
    LOGFONT const logfont = logfont_of("Tahoma", -11, 0);
    platform::gdi::RealizedFont measured(logfont, platform::gdi::realize_font(logfont)->file());
    measured.measure_kept_advances();
    std::string const good = platform::gdi::encode_face_metrics(measured.face_metrics());
    ASSERT_TRUE(platform::gdi::decode_face_metrics(good));
    // The record's words: format, flags, pixel size, six metrics, 95 advances, then the family.
    auto with_word = [&good](std::size_t index, std::string const& word) {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < index; ++i)
            begin = good.find(' ', begin) + 1;
        return good.substr(0, begin) + word + good.substr(good.find(' ', begin));
    };
    struct Case {
        char const* what;
        std::string text;
    };
    // With words 3 to 8 as the six metrics, word 9 is the first advance and word 20 the twelfth,
    // that of code point 0x2B. "advances cut short" ends the text at the first space at least 40
    // characters past the first one, leaving fewer than 95 advances.
    Case const cases[] = {
        { "empty", "" },
        { "another format", with_word(0, "2") },
        { "unknown flags", with_word(1, "16") },
        { "no pixel size", with_word(2, "0") },
        { "a word that is no number", with_word(9, "x") },
        { "a negative advance", with_word(20, "-3") },
        { "a number out of range", with_word(3, "99999999999999999999") },
        { "advances cut short", good.substr(0, good.find(' ', good.find(' ') + 40)) },
        { "numbers without the family", good.substr(0, good.rfind(measured.face_name()) - 1) },
        // Whole records whose numbers no face has at 11 pixels (a damaged or planted cache).
        { "an ascent of 65536", with_word(3, "65536") },
        { "a negative descent", with_word(4, "-4") },
        { "a descent of 65536", with_word(4, "65536") },
        { "an average width of 65536", with_word(5, "65536") },
        { "a widest glyph of 65536", with_word(6, "65536") },
        { "an underline far below the descent", with_word(7, "400") },
        { "an underline far above the baseline", with_word(7, "-400") },
        { "an underline thickness of 65536", with_word(8, "65536") },
        { "an advance of 65536", with_word(20, "65536") },
        { "a pixel size of 65536 with metrics to match", with_word(2, "65536") },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each damaged text must decode to nothing, so the font would be measured from its face
        // again.
        EXPECT_FALSE(platform::gdi::decode_face_metrics(c.text));
    }
}
}

// A font path that names no regular file (a FIFO left in a font's place) gives a font that
// was not opened, at once: FreeType's blocking read of a FIFO would wait for a writer forever.
TEST(TextMeasure, AFontPathThatIsAFifoIsNotOpened)
{
    platform::gdi::testing::use_test_drawing("");
    // The process id in the name keeps parallel test runs from using the same path.
    auto const fifo = std::filesystem::temp_directory_path() / ("text-fifo-" + std::to_string(::getpid()) + ".ttf");
    // Removes anything left at that path by an earlier run, since mkfifo fails on a path that
    // exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    platform::gdi::RealizedFont font(logfont_of("Tahoma", -11, 0), fifo.string());
    // The font is built without blocking, and its metrics say the face was not opened.
    EXPECT_FALSE(font.face_metrics().opened);
    std::filesystem::remove(fifo);
}

// Each face the programs' templates and pages name is drawn in the installed face whose
// metrics come closest (the install script installs them), not in whatever fontconfig
// offers first: a label then takes about the room it was laid out for.
TEST(FontSubstitution, NamedFacesDrawInTheClosestMetricInstalledFamily)
{
    platform::gdi::testing::use_test_drawing("");
    struct Case {
        char const* face;
        char const* file; // of the Debian packages fonts-liberation2 and fonts-dejavu-*
    };
    Case const cases[] = {
        { "Trebuchet MS", "/LiberationSans-Regular.ttf" },
        { "MS Sans Serif", "/LiberationSans-Regular.ttf" },
        { "Microsoft Sans Serif", "/LiberationSans-Regular.ttf" },
        { "MS Shell Dlg", "/LiberationSans-Regular.ttf" },
        { "MS Shell Dlg 2", "/DejaVuSansCondensed.ttf" },
        { "Tahoma", "/DejaVuSansCondensed.ttf" },
        { "Arial", "/LiberationSans-Regular.ttf" },
        { "Verdana", "/DejaVuSans.ttf" },
        { "Segoe UI", "/LiberationSans-Regular.ttf" },
        { "Times New Roman", "/LiberationSerif-Regular.ttf" },
        { "Courier New", "/LiberationMono-Regular.ttf" },
        { "Courier", "/LiberationMono-Regular.ttf" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.face);
        LOGFONT logfont {};
        logfont.lfHeight = -11;
        std::strncpy(logfont.lfFaceName, c.face, LF_FACESIZE - 1);
        std::string const file = platform::gdi::realize_font(logfont)->file();
        // The resolved file path is printed when it does not end with the expected file name.
        EXPECT_TRUE(file.ends_with(c.file)) << file;
    }
}

// A face that lists families draws in the first one installed, whatever fontconfig would
// offer for a missing one; only when none is installed, in what fontconfig answers.
TEST(FontSubstitution, AListOfFamiliesFallsToTheNextInstalledOne)
{
    platform::gdi::testing::use_test_drawing("");
    struct Case {
        char const* faces;
        char const* file;
    };
    Case const cases[] = {
        { "Zz Missing,Liberation Serif", "/LiberationSerif-Regular.ttf" },
        { "Liberation Mono,Liberation Serif", "/LiberationMono-Regular.ttf" },
        { "Zz Missing,Zz Gone,DejaVu Serif", "/DejaVuSerif.ttf" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.faces);
        LOGFONT logfont {};
        logfont.lfHeight = -11;
        // The face name holds families separated by commas and is cut to LF_FACESIZE - 1 bytes.
        std::strncpy(logfont.lfFaceName, c.faces, LF_FACESIZE - 1);
        std::string const file = platform::gdi::realize_font(logfont)->file();
        EXPECT_TRUE(file.ends_with(c.file)) << file;
    }
    LOGFONT none {};
    none.lfHeight = -11;
    std::strncpy(none.lfFaceName, "Zz Missing,Zz Gone", LF_FACESIZE - 1);
    // With no listed family installed, the font still opens, from whatever file fontconfig
    // answers.
    EXPECT_TRUE(platform::gdi::realize_font(none)->face_metrics().opened);
}
