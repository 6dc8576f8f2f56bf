/*
 * Tests CGradient's band layout and drawing. BlendBands splits one colour step into bands,
 * LayOutBands joins the segments between pegs by their size shares, and LayOutShiftedBands rotates
 * that layout for animation. Draw paints the bands into a DC in one of four directions, optionally
 * stretched, through a palette, or straight into an off-screen bitmap's pixels. Layouts are
 * compared as flat (colour, length) lists, and drawings by pixels read back from the fixture's
 * Canvas.
 */
#include "station/controls/CGradient.h"

#include "DrawingFixture.h"
#include "station/controls/CMemDC.h"

#include <vector>

namespace {

using Bands = std::vector<std::pair<COLORREF, int>>;

// Keeps only the colour and length of each band, so that layouts compare with EXPECT_EQ and print
// readably when a check fails.
Bands flat(GradBands const& bands)
{
    Bands out;
    for (CGradElement const& b : bands)
        out.emplace_back(b.colour, b.length);
    return out;
}

class GradientTest : public DrawingTest { };

}

// Band k of n spans k * length / n .. (k + 1) * length / n and takes k / n of each
// component difference, truncated toward zero.
TEST_F(GradientTest, BlendBandsTable)
{
    struct Case {
        char const* name;
        COLORREF from, to;
        int length, start, end, max;
        Bands expected;
    };
    // In row one, four bands over 10 pixels end at 10/4 = 2, 20/4 = 5, 30/4 = 7 and 10, giving
    // lengths 2, 3, 2, 3 and reds 0..3. Cut to 3..8, band 0 (0..2) drops out, and the others keep
    // 3..5, 5..7 and 7..8. In every row the band count is the smallest of the largest channel
    // difference, the length and max, but at least one. This gives 85 and 170 for 255/3, and 10 -
    // 3 = 7 and 10 - 6 = 4 for the falling blue.
    Case const cases[] = {
        { "four steps over ten pixels", RGB(0, 0, 0), RGB(4, 0, 0), 10, 0, 10, CGradient::UNLIMITED,
            { { RGB(0, 0, 0), 2 }, { RGB(1, 0, 0), 3 }, { RGB(2, 0, 0), 2 }, { RGB(3, 0, 0), 3 } } },
        { "cut to 3..8", RGB(0, 0, 0), RGB(4, 0, 0), 10, 3, 8, CGradient::UNLIMITED,
            { { RGB(1, 0, 0), 2 }, { RGB(2, 0, 0), 2 }, { RGB(3, 0, 0), 1 } } },
        { "band limit", RGB(0, 0, 0), RGB(0, 255, 0), 9, 0, 9, 3,
            { { RGB(0, 0, 0), 3 }, { RGB(0, 85, 0), 3 }, { RGB(0, 170, 0), 3 } } },
        { "falling component truncates toward zero", RGB(0, 0, 10), RGB(0, 0, 0), 9, 0, 9, 3,
            { { RGB(0, 0, 10), 3 }, { RGB(0, 0, 7), 3 }, { RGB(0, 0, 4), 3 } } },
        { "fewer pixels than steps", RGB(0, 0, 0), RGB(100, 0, 0), 4, 0, 4, CGradient::UNLIMITED,
            { { RGB(0, 0, 0), 1 }, { RGB(25, 0, 0), 1 }, { RGB(50, 0, 0), 1 }, { RGB(75, 0, 0), 1 } } },
        { "equal colours are one band", RGB(9, 9, 9), RGB(9, 9, 9), 5, 0, 5, CGradient::UNLIMITED,
            { { RGB(9, 9, 9), 5 } } },
        { "empty segment", RGB(0, 0, 0), RGB(9, 0, 0), 0, 0, 0, CGradient::UNLIMITED, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CGradient g;
        GradBands out;
        g.BlendBands(out, c.from, c.to, c.length, c.start, c.end, c.max);
        EXPECT_EQ(flat(out), c.expected);
    }
}

TEST_F(GradientTest, LayOutBandsSplitsSegmentsByShare)
{
    // Segments 0->2 and 2->0 each take half of the 7 pixels. The first covers 0..3 in two bands
    // split at 3 * 1 / 2 = 1, giving lengths 1 and 2 with reds 0 and 1. The second covers 3..7 in
    // two bands of 2, with reds 2 and 1.
    CGradient g;
    g.SetColors(3, RGB(0, 0, 0), RGB(2, 0, 0), RGB(0, 0, 0));
    ASSERT_EQ(g.segment_sizes(), (std::vector<double> { 50.0, 50.0 }));
    // 7 pixels: the first segment ends at 7 x 50 / 100 = 3, the last at exactly 7.
    EXPECT_EQ(flat(g.LayOutBands(7, 0, -1, CGradient::UNLIMITED)),
        (Bands { { RGB(0, 0, 0), 1 }, { RGB(1, 0, 0), 2 }, { RGB(2, 0, 0), 2 }, { RGB(1, 0, 0), 2 } }));
    // The band limit is shared among the segments.
    EXPECT_EQ(g.LayOutBands(100, 0, -1, 2).size(), 2u);
    // Part 4..6 keeps pixel 4 of the band 3..5 and pixel 5 of the band 5..7.
    EXPECT_EQ(flat(g.LayOutBands(7, 4, 6, CGradient::UNLIMITED)), (Bands { { RGB(2, 0, 0), 1 }, { RGB(1, 0, 0), 1 } }));
}

// An end of -1 runs to the full length, so one peg over 50 pixels starting at 10 gives a single
// 40-pixel band. With no pegs both layouts are empty, and Draw must leave the probed pixel at
// RGB(1, 2, 3).
TEST_F(GradientTest, OnePegIsOneBandAndNoPegsDrawNothing)
{
    CGradient one;
    one.SetColors(1, RGB(7, 8, 9));
    EXPECT_EQ(flat(one.LayOutBands(50, 10, -1, CGradient::UNLIMITED)), (Bands { { RGB(7, 8, 9), 40 } }));
    EXPECT_EQ(flat(one.LayOutShiftedBands(13, 50, 0, 20, CGradient::UNLIMITED)), (Bands { { RGB(7, 8, 9), 20 } }));

    CGradient none;
    none.SetColors(0);
    EXPECT_TRUE(none.LayOutBands(50, 0, -1, CGradient::UNLIMITED).empty());
    EXPECT_TRUE(none.LayOutShiftedBands(5, 50, 0, -1, CGradient::UNLIMITED).empty());
    Canvas canvas(10, 1);
    none.Draw(&canvas.dc, CRect(0, 0, 10, 1), 0, -1, 0);
    EXPECT_EQ(canvas.at(5, 0), RGB(1, 2, 3));
}

// Unshifted, the 8 pixels are red 0 at 0..2, 1 at 2..4, 2 at 4..6 and 3 at 6..8. A shift of 3
// moves the last 3 pixels (one red 2 and two red 3) to the front. A shift of -5 gives the same
// rotation, since -5 + 8 = 3, and 8 is a full turn. After a shift of 3 the pixels read 2, 3, 3, 0,
// 0, 1, 1, 2, so the part 2..5 is one red 3 followed by two red 0.
TEST_F(GradientTest, ShiftMovesTheTailToTheFront)
{
    CGradient g;
    g.SetColors(2, RGB(0, 0, 0), RGB(4, 0, 0)); // 8 pixels: four bands of 2
    Bands const shifted { { RGB(2, 0, 0), 1 }, { RGB(3, 0, 0), 2 }, { RGB(0, 0, 0), 2 }, { RGB(1, 0, 0), 2 },
        { RGB(2, 0, 0), 1 } };
    EXPECT_EQ(flat(g.LayOutShiftedBands(3, 8, 0, -1, CGradient::UNLIMITED)), shifted);
    EXPECT_EQ(flat(g.LayOutShiftedBands(-5, 8, 0, -1, CGradient::UNLIMITED)), shifted);
    EXPECT_EQ(flat(g.LayOutShiftedBands(8, 8, 0, -1, CGradient::UNLIMITED)), flat(g.LayOutBands(8, 0, -1, CGradient::UNLIMITED)));
    EXPECT_EQ(flat(g.LayOutShiftedBands(3, 8, 2, 5, CGradient::UNLIMITED)), (Bands { { RGB(3, 0, 0), 1 }, { RGB(0, 0, 0), 2 } }));
    EXPECT_TRUE(g.LayOutShiftedBands(3, 0, 0, -1, CGradient::UNLIMITED).empty());
}

// Two pegs over 8 pixels end on red 3 rather than 4, because band k takes only k / 4 of the
// difference. Each direction must begin its first band at its own edge.
TEST_F(GradientTest, DirectionsPaintFromTheirOwnEdge)
{
    struct Case {
        char const* name;
        int direction;
        CRect rect;
        POINT first, last; // the pixels of the first and the last band
    };
    Case const cases[] = {
        { "left to right", 0, CRect(0, 0, 8, 1), { 0, 0 }, { 7, 0 } },
        { "right to left", 1, CRect(0, 0, 8, 1), { 7, 0 }, { 0, 0 } },
        { "top to bottom", 2, CRect(0, 0, 1, 8), { 0, 0 }, { 0, 7 } },
        { "bottom to top", 3, CRect(0, 0, 1, 8), { 0, 7 }, { 0, 0 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8);
        CGradient g;
        g.SetColors(2, RGB(0, 0, 0), RGB(4, 0, 0));
        g.SetDirection(c.direction);
        g.Draw(&canvas.dc, c.rect, 0, -1, 0);
        EXPECT_EQ(canvas.at(c.first.x, c.first.y), RGB(0, 0, 0));
        EXPECT_EQ(canvas.at(c.last.x, c.last.y), RGB(3, 0, 0));
    }
}

// Over 100 pixels the first segment ends at 50, so pixel 50 starts the second segment with exactly
// the middle peg. Red rises toward it and falls back near 0 at the far end.
TEST_F(GradientTest, ThreePegsAreLightestInTheMiddle)
{
    Canvas canvas(100, 1);
    CGradient g;
    g.SetColors(3, RGB(0, 255, 0), RGB(0xA6, 0xCA, 0xF0), RGB(0, 255, 0));
    g.Draw(&canvas.dc, CRect(0, 0, 100, 1), 0, -1, 0);
    EXPECT_EQ(canvas.at(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(50, 0), RGB(0xA6, 0xCA, 0xF0));
    EXPECT_GT(GetRValue(canvas.at(50, 0)), GetRValue(canvas.at(25, 0)));
    EXPECT_GT(GetRValue(canvas.at(25, 0)), GetRValue(canvas.at(1, 0)));
    EXPECT_LT(GetRValue(canvas.at(99, 0)), 10);
}

// With stretch 2, the gradient is laid out over 4 x 2 = 8 pixels and the 4-pixel rect shows its
// first half, so pixel 3 gets red 3.
TEST_F(GradientTest, StretchPaintsThePartOfALongerGradient)
{
    Canvas canvas(4, 1);
    CGradient g;
    g.SetColors(2, RGB(0, 0, 0), RGB(8, 0, 0)); // 8 pixels of one step each
    g.SetStretch(2.0f);
    g.Draw(&canvas.dc, CRect(0, 0, 4, 1), 0, -1, 0);
    EXPECT_EQ(canvas.at(3, 0), RGB(3, 0, 0));
}

// On a palette device the draw builds a palette, which must hold between 200 and 236 entries.
// PALETTE_BANDS caps 300 pixels at 236 bands.
TEST_F(GradientTest, PaletteDeviceLimitsBandsAndBuildsAPalette)
{
    platform::gdi::testing::use_palette_device(true);
    Canvas canvas(300, 1);
    CGradient g;
    g.SetColors(2, RGB(0, 0, 0), RGB(255, 255, 255));
    g.SetUsePalette(TRUE);
    g.Draw(&canvas.dc, CRect(0, 0, 300, 1), 0, -1, 0);
    ASSERT_NE(g.palette(), nullptr);
    PALETTEENTRY entries[300] {};
    UINT const count = GetPaletteEntries(g.palette(), 0, 300, entries);
    EXPECT_LE(count, 236u);
    EXPECT_GE(count, 200u);
    EXPECT_EQ(g.LayOutShiftedBands(0, 300, 0, -1, CGradient::PALETTE_BANDS).size(), 236u);
    // New pegs throw the palette away.
    g.SetColors(1, RGB(1, 1, 1));
    // After the new pegs, g.palette() must still answer a palette with an entry to read.
    PALETTEENTRY one {};
    EXPECT_EQ(GetPaletteEntries(g.palette(), 0, 1, &one), 1u);
}

// An animated gradient keeps its layout between frames; every frame must equal one laid out
// afresh, through every shift of a cycle, when the length or band limit changes between
// frames, and after new pegs.
TEST_F(GradientTest, KeptLayoutEqualsAFreshOneAtEveryShift)
{
    auto three_pegs = [](CGradient& g, COLORREF middle) {
        g.SetColors(3, RGB(0, 160, 0), middle, RGB(0, 160, 0));
    };
    struct Frame {
        char const* name;
        int length, start, end, max_bands;
    };
    Frame const frames[] = {
        { "bar, whole", 101, 0, -1, CGradient::UNLIMITED },
        { "bar, filled part", 101, 0, 35, CGradient::UNLIMITED },
        { "palette limit", 101, 0, 70, CGradient::PALETTE_BANDS },
        { "resized bar", 140, 34, 69, CGradient::UNLIMITED },
        { "few bands", 60, 0, -1, 3 },
    };
    CGradient kept;
    // kept receives the first pegs here and again on the loop's first pass, so setting identical
    // pegs twice is covered as well.
    three_pegs(kept, RGB(120, 200, 255));
    for (COLORREF middle : { RGB(120, 200, 255), RGB(255, 255, 0) }) {
        SCOPED_TRACE(middle);
        three_pegs(kept, middle);
        // Shifts run up to 140, the longest frame length, so every frame passes a full cycle.
        // Within one shift the frames change length, part and band limit, so the kept layout must
        // follow each change.
        for (int shift = 0; shift <= 140; ++shift) {
            for (Frame const& f : frames) {
                CGradient fresh;
                three_pegs(fresh, middle);
                ASSERT_EQ(flat(kept.LayOutShiftedBands(shift, f.length, f.start, f.end, f.max_bands)),
                    flat(fresh.LayOutShiftedBands(shift, f.length, f.start, f.end, f.max_bands)))
                    << f.name << ", shift " << shift;
            }
        }
    }

    // The same, as pixels of frames drawn one after another.
    Canvas kept_canvas(101, 1);
    // Every 7th shift is drawn onto one reused canvas and compared against a fresh gradient on a
    // fresh canvas, so state carried over from earlier frames would show up as differing pixels.
    for (int shift = 0; shift < 101; shift += 7) {
        Canvas fresh_canvas(101, 1);
        CGradient fresh;
        three_pegs(fresh, RGB(255, 255, 0));
        kept.Draw(&kept_canvas.dc, CRect(0, 0, 101, 1), 0, -1, shift);
        fresh.Draw(&fresh_canvas.dc, CRect(0, 0, 101, 1), 0, -1, shift);
        int differing = 0;
        for (int x = 0; x < 101; ++x)
            differing += kept_canvas.at(x, 0) != fresh_canvas.at(x, 0);
        EXPECT_EQ(differing, 0) << "shift " << shift;
    }
}

namespace {

// One drawing case for paint(): the gradient rect is given in canvas coordinates, together with
// the direction, part, shift, stretch and pegs.
struct Layout {
    char const* name;
    int direction;
    CRect gradient; // where the gradient lies; the off-screen area is (4, 3)-(44, 15)
    int start, end, shift;
    float stretch;
    std::vector<COLORREF> pegs;
};

// Paints `layout` into a kept off-screen bitmap over a canvas, with its pixels handed to the
// gradient or not; answers the canvas's pixels and the background colour the DC is left with.
std::pair<std::vector<COLORREF>, COLORREF> paint(Layout const& layout, bool direct)
{
    // The memory DC covers only the area and draws into the kept bitmap. It is first filled with
    // RGB(9, 9, 9), so pixels the gradient leaves untouched compare equal in both paths.
    CRect const area(4, 3, 44, 15);
    Canvas canvas(48, 18);
    CBitmap kept;
    CMemDC memory(&canvas.dc, area, kept);
    memory.FillSolidRect(&area, RGB(9, 9, 9));
    CGradient g;
    g.set_pegs(layout.pegs);
    g.SetDirection(layout.direction);
    g.SetStretch(layout.stretch);
    // In the direct path the gradient is handed the bitmap's pixels with the area's top-left as
    // their origin; an empty PixelArea makes it fill through the DC instead.
    station::controls::PixelArea const pixels = direct ? station::controls::pixels_of(static_cast<HBITMAP>(kept.m_hObject), area.TopLeft()) : station::controls::PixelArea {};
    EXPECT_TRUE(!direct || pixels.bits);
    g.Draw(&memory, layout.gradient, layout.start, layout.end, layout.shift, pixels);
    // CDC::FillSolidRect sets the DC's background colour, so the direct path must leave the DC
    // with the same background as filling through the DC does.
    COLORREF const background = memory.GetBkColor();
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            out.push_back(memory.GetPixel(x, y));
    return { out, background };
}

}

// Bands written straight into the off-screen pixels equal bands filled through the DC: in
// every direction, shifted, cut to a part, stretched, and with the gradient reaching past
// the off-screen area on each side.
TEST_F(GradientTest, BandsWrittenIntoPixelsEqualBandsFilledThroughTheDc)
{
    // The cases cover each direction, parts, shifts and stretch, rects reaching past or wholly
    // outside the 40 x 12 area, and single-peg gradients, one of them palette-relative.
    std::vector<COLORREF> const four { RGB(200, 0, 0), RGB(220, 200, 0), RGB(0, 180, 0), RGB(0, 60, 200) };
    std::vector<COLORREF> const two { RGB(0, 0, 0), RGB(255, 128, 7) };
    Layout const layouts[] = {
        { "left to right, whole", 0, CRect(4, 3, 44, 15), 0, -1, 0, 1.0f, four },
        { "right to left, part, shifted", 1, CRect(6, 5, 40, 12), 3, 29, 11, 1.0f, four },
        { "top to bottom, shifted", 2, CRect(10, 3, 30, 15), 0, -1, 5, 1.0f, two },
        { "bottom to top, part", 3, CRect(10, 4, 30, 14), 2, 7, 0, 1.0f, four },
        { "stretched", 0, CRect(4, 3, 44, 15), 5, 30, 3, 2.5f, two },
        { "past the left and top", 0, CRect(-6, -2, 30, 10), 0, -1, 7, 1.0f, four },
        { "past the right and bottom", 1, CRect(20, 8, 60, 30), 4, -1, 0, 1.0f, four },
        { "past the top, vertical", 2, CRect(5, -20, 15, 10), 0, -1, 13, 1.0f, two },
        { "outside the area", 0, CRect(50, 0, 70, 5), 0, -1, 0, 1.0f, four },
        { "one plain colour", 0, CRect(4, 3, 30, 15), 0, -1, 0, 1.0f, { RGB(1, 2, 3) } },
        { "one palette-relative colour", 0, CRect(4, 3, 30, 15), 0, -1, 0, 1.0f, { PALETTERGB(10, 20, 30) } },
    };
    for (Layout const& layout : layouts) {
        SCOPED_TRACE(layout.name);
        auto const [through_dc, dc_background] = paint(layout, false);
        auto const [direct, direct_background] = paint(layout, true);
        EXPECT_EQ(direct, through_dc);
        EXPECT_EQ(direct_background, dc_background);
    }
}
