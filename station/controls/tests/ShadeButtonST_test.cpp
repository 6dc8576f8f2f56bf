/*
 * Checks CShadeButtonST, a push button painted from shaded 8-bit faces for the normal, hover and
 * highlighted states. ConfigureShading builds these faces from a pattern type, a granularity, tint
 * percentages and colours. Tests read the faces' palettes and pixel rows directly, paint real
 * buttons and read back their pixels, and drive paint_shade_pattern on bare images with seeded
 * randomness. They cover the palette ramp from system colours, tints, the face chosen per state,
 * palettes shared by alike buttons, tiny sizes, and each pattern against a golden image.
 */
#include "ButtonsFixture.h"

#include "station/controls/ShadeButtonST.h"
#include "station/controls/ShadePatterns.h"

#include <string>
#include <vector>

using platform::user::input::move_mouse;
using platform::user::input::MouseButton;
using platform::user::input::press_mouse;
using platform::user::input::release_mouse;
using station::controls::paint_shade_pattern;
using station::controls::seed_shade_rand;

namespace {

// Reorders an RGBQUAD's channels into a COLORREF and drops the reserved byte.
COLORREF colour_of(RGBQUAD q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

}

class ShadeButtonTest : public ButtonsTest {
protected:
    // Makes a push button through the fixture and subclasses it into b; the default rectangle
    // gives an 80 by 24 face.
    HWND shaded(CShadeButtonST& b, RECT r = { 10, 10, 90, 34 }, char const* text = "")
    {
        HWND const hwnd = make("Button", text, BS_PUSHBUTTON | WS_TABSTOP, 400, r);
        EXPECT_TRUE(b.SubclassWindow(hwnd));
        return hwnd;
    }
};

TEST_F(ShadeButtonTest, PaletteRunsFromShadowThroughFaceToLight)
{
    CShadeButtonST b;
    shaded(b);
    // The arguments, in the order the later case table names them: type, granularity, highlight,
    // colouring, colour, hover and highlighted.
    b.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
    struct Entry {
        int index;
        COLORREF colour;
    };
    // Classic colours: shadow 128, face 192, light 255 in every channel.
    Entry const entries[] = { { 0, RGB(128, 128, 128) }, { 64, RGB(160, 160, 160) }, { 127, RGB(191, 191, 191) },
        { 128, RGB(192, 192, 192) }, { 200, RGB(227, 227, 227) }, { 255, RGB(255, 255, 255) } };
    for (Entry const& e : entries) {
        EXPECT_EQ(colour_of(b.normal_face().palette_entry(e.index)), e.colour) << e.index;
        // The hover and highlighted faces are tinted 10 % towards black.
        BYTE const v = static_cast<BYTE>(GetRValue(e.colour) * 90 / 100);
        EXPECT_EQ(colour_of(b.hover_face().palette_entry(e.index)), RGB(v, v, v)) << e.index;
        EXPECT_EQ(colour_of(b.highlighted_face().palette_entry(e.index)), RGB(v, v, v)) << e.index;
    }
    // The face is as large as the button's client area.
    EXPECT_EQ(b.normal_face().width(), 80);
    EXPECT_EQ(b.normal_face().height(), 24);
}

TEST_F(ShadeButtonTest, ColouringTintsTheBasePalette)
{
    CShadeButtonST b;
    shaded(b);
    b.ConfigureShading(4, 8, 40, 5, RGB(0, 0, 255), 0xB4B4B4, RGB(255, 0, 0));
    // (255 x 5 + 128 x 95) / 100 = 134 for blue; 128 x 95 / 100 = 121 for red and green.
    EXPECT_EQ(colour_of(b.normal_face().palette_entry(0)), RGB(121, 121, 134));
    // Highlighted: 40 % red over that: (255 x 40 + 121 x 60) / 100 = 174; 121 x 60 / 100 = 72.
    EXPECT_EQ(colour_of(b.highlighted_face().palette_entry(0)), RGB(174, 72, 80));
}

// The three ways the main window shades its page buttons and the dialogs their buttons.
TEST_F(ShadeButtonTest, FaceChosenPerStateWithThePageButtonColours)
{
    struct Case {
        char const* name;
        UINT type;
        BYTE granularity, highlight, colouring;
        COLORREF colour, hover, highlighted;
        COLORREF rest_pixel, hover_pixel, highlighted_pixel;
    };
    // Hover and highlighted pixels are white tinted 10 % towards their colour. Hover 0xE68CA0 is
    // red 160, green 140, blue 230, so red is (160 x 10 + 255 x 90) / 100 = 245. Highlighted
    // 0xA01E3C gives 235 the same way, and white colours change nothing.
    Case const cases[] = {
        { "page buttons", 0, 33, 10, 0, 0, 0xE68CA0, 0xA01E3C, RGB(255, 255, 255), RGB(245, 243, 252), RGB(235, 232, 245) },
        { "plain page buttons", 0, 33, 10, 0, 0, 0xFFFFFF, 0xFFFFFF, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CShadeButtonST b;
        HWND hwnd = shaded(b);
        b.ConfigureShading(c.type, c.granularity, c.highlight, c.colouring, c.colour, c.hover, c.highlighted);
        // The mouse is put well away first so that the rest state is not drawn as hover.
        move_mouse(at(hwnd, 300, 300));
        b.Invalidate();
        pump();
        EXPECT_EQ(pixel(hwnd, 0, 0), c.rest_pixel);
        EXPECT_EQ(pixel(hwnd, 79, 23), c.rest_pixel);

        // Set directly on the member; Invalidate makes the button paint again with the highlighted
        // face.
        b.m_bHighlighted = TRUE;
        b.Invalidate();
        pump();
        EXPECT_EQ(pixel(hwnd, 5, 5), c.highlighted_pixel);

        move_mouse(at(hwnd, 40, 12));
        pump();
        EXPECT_EQ(pixel(hwnd, 0, 0), c.hover_pixel); // hover wins over highlighted
        press_mouse(MouseButton::Left);
        pump();
        EXPECT_EQ(pixel(hwnd, 1, 1), c.hover_pixel); // pressed: drawn one pixel down and right
        release_mouse(MouseButton::Left);
        // Leaving the button before it is destroyed keeps the next case from starting in hover.
        move_mouse(at(hwnd, 300, 300));
        pump();
        DestroyWindow(hwnd);
    }

    // The dialogs' ordinary buttons: a vertical ramp, darker at the bottom, no frame drawn.
    seed_shade_rand(7);
    CShadeButtonST b;
    HWND hwnd = shaded(b);
    b.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
    b.Invalidate();
    pump();
    EXPECT_LT(GetRValue(pixel(hwnd, 40, 23)), GetRValue(pixel(hwnd, 40, 0)));
    EXPECT_NE(pixel(hwnd, 0, 0), RGB(255, 255, 255));
}

namespace {

// Collects pixel values by block row, left to right, so two faces compare as one vector.
std::vector<BYTE> face_pixels(CCeXDib const& face)
{
    std::vector<BYTE> out;
    for (int r = 0; r < face.height(); ++r)
        for (int x = 0; x < face.width(); ++x)
            out.push_back(face.row_pixel(x, r));
    return out;
}

// All 256 entries, so any palette difference shows.
std::vector<COLORREF> palette_of(CCeXDib const& face)
{
    std::vector<COLORREF> out;
    for (int i = 0; i < 256; ++i)
        out.push_back(colour_of(face.palette_entry(i)));
    return out;
}

}

// Buttons shaded alike share their palettes, computed once; the grain is each button's own,
// so their faces differ. A button shaded from the same point of the generator gets the same
// faces whether or not its palettes were already kept; other system colours or tints give
// other palettes.
TEST_F(ShadeButtonTest, EqualButtonsSharePalettesAndDrawTheirOwnGrain)
{
    CShadeButtonST a, b, c, d;
    shaded(a, { 10, 10, 90, 34 });
    shaded(b, { 10, 40, 90, 64 });
    shaded(c, { 10, 70, 90, 94 });
    shaded(d, { 10, 100, 90, 124 });
    for (UINT type = 1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        // a is shaded from this seed and b right after it, so b's grain comes from later in the
        // generator and its faces differ.
        seed_shade_rand(99);
        a.ConfigureShading(type, 8, 40, 5, RGB(7, 8, 9), RGB(180, 180, 180), RGB(255, 0, 0));
        b.ConfigureShading(type, 8, 40, 5, RGB(7, 8, 9), RGB(180, 180, 180), RGB(255, 0, 0));
        EXPECT_EQ(a.palettes(), b.palettes());
        EXPECT_NE(face_pixels(a.normal_face()), face_pixels(b.normal_face()));
        EXPECT_EQ(palette_of(a.hover_face()), palette_of(b.hover_face()));

        // c starts from the same point as a, after a's palettes were already kept, and must still
        // match a face for face.
        seed_shade_rand(99);
        c.ConfigureShading(type, 8, 40, 5, RGB(7, 8, 9), RGB(180, 180, 180), RGB(255, 0, 0));
        EXPECT_EQ(face_pixels(c.normal_face()), face_pixels(a.normal_face()));
        EXPECT_EQ(face_pixels(c.hover_face()), face_pixels(a.hover_face()));
        EXPECT_EQ(palette_of(c.highlighted_face()), palette_of(a.highlighted_face()));

        // d differs only in the highlighted colour, so only the highlighted palette may change.
        d.ConfigureShading(type, 8, 40, 5, RGB(7, 8, 9), RGB(180, 180, 180), RGB(0, 255, 0));
        EXPECT_NE(d.palettes(), a.palettes());
        EXPECT_NE(palette_of(d.highlighted_face()), palette_of(a.highlighted_face()));
        EXPECT_EQ(palette_of(d.hover_face()), palette_of(a.hover_face()));
    }
    // Changing the shadow system colour must give new palettes for otherwise equal settings; the
    // old colour is put back afterwards.
    INT const shadow = COLOR_BTNSHADOW;
    COLORREF const darker = RGB(100, 100, 100);
    COLORREF const was = GetSysColor(COLOR_BTNSHADOW);
    SetSysColors(1, &shadow, &darker);
    d.ConfigureShading(2, 8, 40, 5, RGB(7, 8, 9), RGB(180, 180, 180), RGB(255, 0, 0));
    EXPECT_NE(d.palettes(), a.palettes());
    EXPECT_EQ(colour_of(d.normal_face().palette_entry(0)), RGB(95, 95, 95)); // 100 x 95 / 100, and 9 x 5 / 100 = 0
    SetSysColors(1, &shadow, &was);
}

TEST_F(ShadeButtonTest, NoFaceUntilConfigured)
{
    CShadeButtonST b;
    HWND hwnd = shaded(b);
    // Before ConfigureShading the button has no face, so a repaint leaves the pixel unchanged.
    COLORREF const before = pixel(hwnd, 5, 5);
    b.Invalidate();
    pump();
    EXPECT_EQ(pixel(hwnd, 5, 5), before);
    EXPECT_TRUE(b.normal_face().empty());
}

TEST_F(ShadeButtonTest, ZeroSizeAndTinyButtonsBuildFacesOfTheirSize)
{
    struct Size {
        int w, h;
    };
    // Zero and one-pixel sides for every type from 0 to 9 and granularities up to 255; each face
    // must take the button's size and painting must finish.
    for (Size s : { Size { 0, 0 }, Size { 1, 1 }, Size { 0, 5 }, Size { 5, 0 }, Size { 1, 2 }, Size { 2, 1 }, Size { 5, 30 }, Size { 7, 1 } }) {
        for (UINT type = 0; type <= 9; ++type) {
            for (BYTE g : { 0, 8, 200, 255 }) {
                SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + " type " + std::to_string(type) + " g " + std::to_string(g));
                CShadeButtonST b;
                HWND hwnd = shaded(b, { 10, 10, 10 + s.w, 10 + s.h });
                b.ConfigureShading(type, g, 10, 0, 0, RGB(1, 2, 3), RGB(4, 5, 6));
                EXPECT_EQ(b.normal_face().width(), s.w);
                EXPECT_EQ(b.hover_face().height(), s.h);
                b.Invalidate();
                pump();
                DestroyWindow(hwnd);
            }
        }
    }
}

TEST(ShadePatterns, OtherTypesAndGrainAtGranularityZero)
{
    CCeXDib image;
    image.AllocateImage(6, 4, 8);
    // Types 0, 9 and 1000 each fill the whole image with 255.
    for (unsigned type : { 0u, 9u, 1000u }) {
        paint_shade_pattern(image, type, 8);
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(image.row_pixel(x, r), 255);
    }
    // With granularity 0 there is no grain: type 3 is a clean left-to-right ramp of
    // 255 (w - x) / w.
    seed_shade_rand(1);
    // For width 6: x = 0 gives 255, x = 3 gives 765 / 6 = 127, x = 5 gives 42.
    paint_shade_pattern(image, 3, 0);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(image.row_pixel(x, 2), static_cast<BYTE>(255 * (6 - x) / 6)) << x;
}

// Each pattern on a small face with a seeded source, drawn with a grey ramp palette.
TEST(ShadePatterns, EachTypeMatchesItsGolden)
{
    platform::gdi::testing::use_test_drawing(BUTTONS_TEST_FONT);
    for (unsigned type = 1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        // Reseeding for each type keeps every golden independent of the order the types run in.
        seed_shade_rand(1234);
        CCeXDib image;
        image.AllocateImage(40, 16, 8);
        // A grey ramp palette shows each stored value as that grey.
        for (int i = 0; i < 256; ++i)
            image.StorePaletteEntry(i, static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i));
        paint_shade_pattern(image, type, 8);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(40, 16, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        image.BlitTo(dc, 0, 0);
        EXPECT_TRUE(platform::gdi::testing::matches_golden(dc, std::string(BUTTONS_GOLDEN_DIR) + "/shade_type" + std::to_string(type) + ".png"));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}
