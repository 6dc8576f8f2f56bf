/*
 * Tests CProgress, which draws a progress bar, and CProgressCtrlX, its window wrapper. Drawing
 * tests call Draw on in-memory canvases from the drawing fixture and read back pixels at chosen
 * points. Window tests send the standard progress messages, or drive timers with a simulated
 * clock. The last test checks a bar that keeps state across frames against a fresh bar drawing its
 * caption through the DC, pixel for pixel, over many settings.
 */
#include "station/controls/CProgressCtrlX.h"

#include "DrawingFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pure primaries, so each pixel check tells bar, background and the two caption colours apart.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// Counts the position changes it is told about.
class CountingProgress : public CProgress {
public:
    void AfterPosChange(int) override { ++changes; }
    int changes {};
};

// Stands in for the standard controls' progress class when they are not linked in.
void ensure_progress_class()
{
    // Registers a DefWindowProc class under PROGRESS_CLASS only when none exists, so a repeated
    // call, or a build with the controls linked, keeps the existing class.
    WNDCLASS existing {};
    if (GetClassInfo(nullptr, PROGRESS_CLASS, &existing))
        return;
    WNDCLASS wc {};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = PROGRESS_CLASS;
    RegisterClass(&wc);
}

class ProgressTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // The class is made available before the parent and any bar window are created.
        ensure_progress_class();
        make_parent();
    }

    // A one-colour bar on a green background: red over the filled part.
    static void plain(CProgress& p)
    {
        // One colour peg, so the filled part is solid red.
        p.SetColors(1, red);
        p.SetBkColor(green);
    }

    // Whether any pixel of `canvas` in columns [x0, x1) has `colour`.
    static bool any(Canvas const& canvas, int x0, int x1, int height, COLORREF colour)
    {
        // Scans columns x0 to x1-1 over rows 0 to height-1.
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < height; ++y)
                if (canvas.at(x, y) == colour)
                    return true;
        return false;
    }
};

}

TEST_F(ProgressTest, MessageTable)
{
    CProgressCtrlX bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &m_parent, 10));
    HWND const h = bar.m_hWnd;
    // The default range is 0..100, returned packed as the previous range. PBM_GETRANGE returns the
    // low bound when wParam is TRUE and the high bound when FALSE.
    EXPECT_EQ(SendMessage(h, PBM_SETRANGE32, 0, 200), MAKELONG(0, 100));
    PBRANGE range {};
    EXPECT_EQ(SendMessage(h, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(SendMessage(h, PBM_GETRANGE, FALSE, 0), 200);
    EXPECT_EQ(range.iHigh, 200);
    // Each call returns the previous value: position 0, then 50 (now 60), step 10 (now 5), 60 (now
    // 65).
    EXPECT_EQ(SendMessage(h, PBM_SETPOS, 50, 0), 0);
    EXPECT_EQ(SendMessage(h, PBM_DELTAPOS, 10, 0), 50);
    EXPECT_EQ(SendMessage(h, PBM_SETSTEP, 5, 0), 10);
    EXPECT_EQ(SendMessage(h, PBM_STEPIT, 0, 0), 60);
    EXPECT_EQ(SendMessage(h, PBM_GETPOS, 0, 0), 65);
    // A narrower range clamps the position.
    EXPECT_EQ(SendMessage(h, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELONG(0, 200));
    EXPECT_EQ(SendMessage(h, PBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(SendMessage(h, PBM_SETPOS, 5, 0), 50);
    EXPECT_EQ(SendMessage(h, PBM_GETPOS, 0, 0), 10);

    // lParam becomes the first peg and wParam the second. A zero wParam leaves both pegs red.
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(h, PBM_SETBARCOLOR, blue, red)), CLR_DEFAULT);
    EXPECT_EQ(bar.pegs(), (std::vector<COLORREF> { red, blue }));
    SendMessage(h, PBM_SETBARCOLOR, 0, red);
    EXPECT_EQ(bar.pegs(), (std::vector<COLORREF> { red, red }));

    // The text is 10 characters; a 5-byte buffer takes 4 characters and the terminator, and 4 is
    // returned.
    EXPECT_TRUE(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("%d percent")));
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 10);
    char text[5] {};
    EXPECT_EQ(SendMessage(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "%d p");

    HFONT const font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)), font);
}

TEST_F(ProgressTest, PositionChangesAreClampedAndReportedOnce)
{
    CountingProgress p;
    // 150 is clamped to 100 and reported once. Setting the same 100 again reports nothing.
    p.SetPos(150);
    EXPECT_EQ(p.GetPos(), 100);
    EXPECT_EQ(p.changes, 1);
    p.SetPos(100);
    EXPECT_EQ(p.changes, 1);
    // The swapped bounds are stored as 20..60. The position is clamped from 100 to 60, and that
    // counts as a second change.
    p.SetRange(60, 20);
    int lower = 0, upper = 0;
    p.GetRange(lower, upper);
    EXPECT_EQ(lower, 20);
    EXPECT_EQ(upper, 60);
    EXPECT_EQ(p.GetPos(), 60);
    EXPECT_EQ(p.changes, 2);
}

TEST_F(ProgressTest, BarFillsFromItsStartEdge)
{
    struct Case {
        char const* name;
        DWORD style;
        int width, height;
        POINT filled, empty;
    };
    // At 50 percent, horizontal fills from the left, reversed from the right, vertical from the
    // bottom and vertical reversed from the top.
    Case const cases[] = {
        { "horizontal", 0, 40, 10, { 5, 5 }, { 30, 5 } },
        { "reversed", PBS_REVERSE, 40, 10, { 30, 5 }, { 5, 5 } },
        { "vertical", PBS_VERTICAL, 10, 40, { 5, 30 }, { 5, 5 } },
        { "vertical reversed", PBS_VERTICAL | PBS_REVERSE, 10, 40, { 5, 5 }, { 5, 30 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CProgress p;
        plain(p);
        // A mask of all ones clears every style bit, so each case starts from its own bits only.
        p.ModifyStyle(0xFFFFFFFF, c.style);
        p.SetPos(50);
        Canvas canvas(c.width, c.height);
        p.Draw(&canvas.dc, CRect(0, 0, c.width, c.height));
        EXPECT_EQ(canvas.at(c.filled.x, c.filled.y), red);
        EXPECT_EQ(canvas.at(c.empty.x, c.empty.y), green);
    }
}

TEST_F(ProgressTest, BordersShrinkTheBar)
{
    CProgress p;
    plain(p);
    // With 2-pixel side and 1-pixel top and bottom borders on a 20x6 canvas, the full bar covers
    // columns 2 to 17 and rows 1 to 4.
    p.SetBorders(CRect(2, 1, 2, 1));
    p.SetPos(100);
    Canvas canvas(20, 6);
    p.Draw(&canvas.dc, CRect(0, 0, 20, 6));
    EXPECT_EQ(canvas.at(1, 3), green);
    EXPECT_EQ(canvas.at(2, 3), red);
    EXPECT_EQ(canvas.at(17, 3), red);
    EXPECT_EQ(canvas.at(18, 3), green);
    EXPECT_EQ(canvas.at(5, 0), green);
}

// The caption is drawn in the background text colour over the empty part and in the bar
// text colour over the filled part.
TEST_F(ProgressTest, CaptionHasTwoColours)
{
    CProgress p;
    plain(p);
    p.ModifyStyle(0xFFFFFFFF, PBS_SHOW_PERCENT);
    p.SetTextColor(yellow, blue);
    p.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // 60 pixels at 50 percent: columns 0 to 29 are filled and get yellow text; columns 30 to 59
    // are empty and get blue.
    p.SetPos(50);
    Canvas canvas(60, 20);
    p.Draw(&canvas.dc, CRect(0, 0, 60, 20));
    EXPECT_TRUE(any(canvas, 0, 30, 20, yellow));
    EXPECT_TRUE(any(canvas, 30, 60, 20, blue));
    EXPECT_FALSE(any(canvas, 0, 30, 20, blue));
    EXPECT_FALSE(any(canvas, 30, 60, 20, yellow));
}

TEST_F(ProgressTest, CaptionInTheBarIsDrawnOnceWhenItFits)
{
    CProgress p;
    plain(p);
    // At 90 the filled part is 90 pixels wide and holds the whole caption, so only the bar text
    // colour appears.
    p.ModifyStyle(0xFFFFFFFF, PBS_SHOW_POSITION | PBS_TEXT_IN_BAR);
    p.SetTextColor(yellow, blue);
    p.SetPos(90);
    Canvas canvas(100, 20);
    p.Draw(&canvas.dc, CRect(0, 0, 100, 20));
    EXPECT_TRUE(any(canvas, 0, 90, 20, yellow));
    EXPECT_FALSE(any(canvas, 0, 100, 20, blue));
}

TEST_F(ProgressTest, NoCaptionWithoutFormatOrBits)
{
    CProgress p;
    plain(p);
    p.SetTextColor(yellow, blue);
    // An empty format does not set the requested bit, as the next check shows.
    p.SetCaptionFormat("", PBS_SHOW_TEXTONLY);
    p.SetPos(50);
    EXPECT_EQ(p.GetStyle() & PBS_SHOW_TEXTONLY, 0u);
    p.ModifyStyle(0, PBS_SHOW_TEXTONLY); // a fixed text with an empty format: nothing
    Canvas canvas(60, 20);
    p.Draw(&canvas.dc, CRect(0, 0, 60, 20));
    EXPECT_FALSE(any(canvas, 0, 60, 20, yellow));
    EXPECT_FALSE(any(canvas, 0, 60, 20, blue));
}

TEST_F(ProgressTest, EqualBoundsDrawAnEmptyBarAndZeroPercent)
{
    CProgress p;
    plain(p);
    // With equal bounds, the caption value is 0 and no pixel is filled.
    p.SetRange(5, 5);
    p.SetPos(5);
    p.ModifyStyle(0xFFFFFFFF, PBS_SHOW_PERCENT);
    CProgress::DrawInfo info { nullptr, p.GetStyle(), CRect(), p.GetPos(), 5, 5, {} };
    EXPECT_EQ(p.GetCaptionValue(info), 0);
    Canvas canvas(40, 10);
    p.Draw(&canvas.dc, CRect(0, 0, 40, 10));
    EXPECT_EQ(canvas.at(1, 1), green);
}

TEST_F(ProgressTest, CaptionFormatsTakeOneIntegerOnly)
{
    struct Case {
        char const* format;
        char const* expected;
    };
    // Only one integer conversion, with flags or width, is formatted. Formats with other
    // conversions, or a lone percent sign, come back unchanged.
    Case const cases[] = {
        { "%d%%", "42%" }, { "%d", "42" }, { "%4d|", "  42|" }, { "%s and %n", "%s and %n" }, { "no value", "no value" },
        { "%", "%" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(std::string(CProgress::format_value(c.format, 42)), c.expected);
    }
}

// A 40-unit snake on 0..100 stepping by 10: it leaves at the upper end, then turns back.
TEST_F(ProgressTest, SnakeRunsOutAndTurnsBack)
{
    CProgress p;
    p.ModifyStyle(0xFFFFFFFF, PBS_SNAKE);
    // Ten steps of 10 put the head at 100 and the tail 40 behind at 60. Each further step keeps
    // the head at 100 and moves the tail 10, so three more bring the tail to 100.
    for (int i = 0; i < 10; ++i)
        p.StepIt();
    EXPECT_EQ(p.GetPos(), 100);
    EXPECT_EQ(p.GetSnakeTail(), 60);
    p.StepIt();
    EXPECT_EQ(p.GetPos(), 100);
    EXPECT_EQ(p.GetSnakeTail(), 70);
    for (int i = 0; i < 3; ++i)
        p.StepIt();
    EXPECT_EQ(p.GetSnakeTail(), 100);
    EXPECT_EQ(p.GetStyle() & PBS_REVERSE, 0u);
    // The next step flips PBS_REVERSE and restarts the snake with head 10 and tail 0.
    p.StepIt();
    EXPECT_NE(p.GetStyle() & PBS_REVERSE, 0u);
    EXPECT_EQ(p.GetPos(), 10);
    EXPECT_EQ(p.GetSnakeTail(), 0);
}

TEST_F(ProgressTest, SnakeDrawsOnlyTheBlock)
{
    CProgress p;
    plain(p);
    p.ModifyStyle(0xFFFFFFFF, PBS_SNAKE);
    // On a 100-pixel canvas, columns 30 to 69 are drawn red; columns 29 and 70 keep the
    // background.
    p.SetPos(70); // tail 30
    Canvas canvas(100, 4);
    p.Draw(&canvas.dc, CRect(0, 0, 100, 4));
    EXPECT_EQ(canvas.at(29, 1), green);
    EXPECT_EQ(canvas.at(30, 1), red);
    EXPECT_EQ(canvas.at(69, 1), red);
    EXPECT_EQ(canvas.at(70, 1), green);
}

TEST_F(ProgressTest, TimersStepAndAnimateOnTheClock)
{
    CProgressCtrlX bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &m_parent, 10));
    // The shift grows by 1 every 55 ms: none after 54 ms, one at 55, and after 99 more periods the
    // total of 100 wraps to 0.
    bar.RunAnimation(55, 1);
    platform::testing::advance(54);
    EXPECT_EQ(bar.gradient_shift(), 0);
    platform::testing::advance(1);
    EXPECT_EQ(bar.gradient_shift(), 1);
    platform::testing::advance(55 * 99);
    EXPECT_EQ(bar.gradient_shift(), 0); // modulo the range of 100
    bar.StopAnimation();

    // Two 100 ms ticks fit in 250 ms, and each steps by the default 10, giving 20.
    bar.SetTimer(CProgressCtrlX::TIMER_STEP, 100);
    platform::testing::advance(250);
    EXPECT_EQ(bar.GetPos(), 20);
    bar.KillTimer(CProgressCtrlX::TIMER_STEP);

    // A range stretched under one unit keeps the gradient still.
    bar.SetRange(0, 1);
    bar.SetStretch(0.5f);
    bar.RunAnimation(55, 1);
    // 110 ms is two animation periods, yet the shift stays 0.
    platform::testing::advance(110);
    EXPECT_EQ(bar.gradient_shift(), 0);
}

TEST_F(ProgressTest, WindowPaintsThroughItsOwnDrawing)
{
    CProgressCtrlX bar;
    // 100 pixels wide at 25 percent, so client column 10 is filled and column 30 is not.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &m_parent, 10));
    plain(bar);
    bar.SetPos(25);
    platform::testing::pump_until_idle();
    EXPECT_EQ(pixel(bar.m_hWnd, 10, 10), red);
    EXPECT_EQ(pixel(bar.m_hWnd, 30, 10), green);
}

namespace {

// Draws its caption with TextOut through the DC at every frame, as a bar whose pixels
// cannot be reached does.
class CaptionThroughTheDc : public CProgress {
public:
    void PaintCaption(DrawInfo const& info, CRect const& whole, CRect const& filled) override
    {
        // A copy with pixels emptied sends the base caption painting down its DC path; every other
        // field is unchanged.
        DrawInfo through = info;
        through.pixels = {};
        CProgress::PaintCaption(through, whole, filled);
    }
};

// The pixels of a canvas, read in one go.
std::vector<COLORREF> canvas_pixels(Canvas const& canvas, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height gives a top-down bitmap, so row y starts at y*width. The values keep the
    // DIB's byte order, which is fine because two canvases are only compared with each other.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<COLORREF> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetDIBits(canvas.dc, static_cast<HBITMAP>(canvas.bitmap.m_hObject), 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS);
    return out;
}

}

// A bar painting frame after frame (its off-screen bitmap, its bands and its caption kept)
// gives the pixels of a bar painting its first frame with its caption drawn as text: over the
// positions at the band edges of a four-colour bar, every shift of the animation, both
// caption kinds, a font changed between positions and a change of size.
TEST_F(ProgressTest, EveryFrameEqualsAFirstFrame)
{
    LOGFONT log {};
    log.lfHeight = -15;
    log.lfWeight = FW_BOLD;
    std::strcpy(log.lfFaceName, "Tahoma");
    HFONT const bold = CreateFontIndirect(&log);
    HFONT const gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // ModifyStyle drops the text-only bit before adding the requested caption kind, so switching
    // kinds between rounds leaves no stale bit.
    auto const set_up = [](CProgress& p, DWORD caption, int position, int shift, HFONT font) {
        p.SetColors(4, RGB(200, 0, 0), RGB(220, 200, 0), RGB(0, 180, 0), RGB(0, 60, 200));
        p.SetBkColor(RGB(40, 40, 40));
        p.SetTextColor(RGB(255, 255, 255), RGB(250, 250, 0));
        p.SetFont(font);
        p.SetCaptionFormat(caption == PBS_SHOW_TEXTONLY ? CString("-58 dBm") : CString("%d%%"), caption);
        p.ModifyStyle(PBS_SHOW_TEXTONLY, caption);
        p.SetPos(position);
        p.set_gradient_shift(shift);
    };
    // steady is made once and draws every frame in turn; first is rebuilt each frame, so it always
    // draws a first frame.
    CProgress steady;
    for (CSize size : { CSize(60, 9), CSize(101, 14) }) {
        // Each frame covers the whole canvas (the background is a solid colour).
        Canvas a(size.cx, size.cy), b(size.cx, size.cy);
        for (DWORD caption : { DWORD(PBS_SHOW_PERCENT), DWORD(PBS_SHOW_TEXTONLY) }) {
            int round = 0;
            // These positions sit on both sides of each band edge; 101 lies past the range and is
            // clamped.
            for (int position : { 0, 34, 35, 69, 70, 100, 101 }) {
                // The font alternates between positions, so steady sees a font change between
                // positions.
                HFONT const font = round++ % 2 ? bold : gui;
                for (int shift = 0; shift < 100; ++shift) {
                    SCOPED_TRACE(std::to_string(size.cx) + " wide, caption " + std::to_string(caption) + ", position "
                        + std::to_string(position) + ", shift " + std::to_string(shift));
                    set_up(steady, caption, position, shift, font);
                    CaptionThroughTheDc first;
                    set_up(first, caption, position, shift, font);
                    steady.Draw(&a.dc, CRect(0, 0, size.cx, size.cy));
                    first.Draw(&b.dc, CRect(0, 0, size.cx, size.cy));
                    // ASSERT stops at the first differing frame instead of reporting every later
                    // one.
                    ASSERT_EQ(canvas_pixels(a, size.cx, size.cy), canvas_pixels(b, size.cx, size.cy));
                }
            }
        }
    }
    // Only the created font is deleted; the stock font is not.
    DeleteObject(bold);
}
