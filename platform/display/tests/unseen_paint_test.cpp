// Painting what cannot be seen: a window outside its ancestors' client areas, inside a hidden
// or minimised top-level window, paints nothing and presents nothing however often it is
// invalidated; a partly visible one paints and presents its visible part only. Brought into
// view, each paints once, showing what it holds now.
#include "DisplayFixture.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowCore.h"

#include <functional>
#include <map>

using display_test::DisplayTest;
using platform::testing::pump_until_idle;

namespace {

// Counts what reaches the screen: every damaged area, as the bytes a presenter would copy.
class RecordingPresenter final : public platform::display::Presenter {
public:
    void damaged(HWND top, RECT const& area) override
    {
        areas.push_back({ top, area });
        bytes += static_cast<long>(area.right - area.left) * (area.bottom - area.top) * 4;
    }
    std::string_view name() const override { return "recording"; }

    struct Damage {
        HWND top;
        RECT area;
    };
    std::vector<Damage> areas;
    long bytes {};
};

// Each window fills its client area with the colour the test gave it, and counts its paints.
std::map<HWND, COLORREF> g_colour;
std::map<HWND, int> g_paints;

LRESULT filling_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        ++g_paints[hwnd];
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(g_colour[hwnd]);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

HWND make_window(HWND parent, RECT r, DWORD style)
{
    return CreateWindowEx(0, "UnseenPaintWindow", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
        parent, nullptr, nullptr, nullptr);
}

struct Scene {
    HWND top;
    HWND target;
    // Where the target sits in its top-level window once in view: a probe for its colour.
    POINT probe;
};

void resize(HWND hwnd, int width, int height)
{
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}

class UnseenPaintTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpfnWndProc = filling_proc;
            wc.lpszClassName = "UnseenPaintWindow";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        g_colour.clear();
        g_paints.clear();
        auto owned = std::make_unique<RecordingPresenter>();
        presenter = owned.get();
        platform::display::install_presenter(std::move(owned));
    }

    RecordingPresenter* presenter {};
};

TEST_F(UnseenPaintTest, OnlyWhatCanBeSeenPaintsAndReachesThePresenter)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD shown_top = WS_POPUP | WS_VISIBLE;
    struct Case {
        char const* name;
        std::function<Scene()> build;
        std::function<void(Scene const&)> bring_into_view;
        // The target's visible part, in its own client coordinates, while out of view.
        RECT visible;
    };
    Case const cases[] = {
        { "below its ancestors' bottom edge (a page taller than its collapsed window)",
            [] {
                HWND top = make_window(nullptr, { 0, 0, 200, 100 }, shown_top);
                HWND page = make_window(top, { 0, 0, 200, 200 }, child);
                return Scene { top, make_window(page, { 10, 120, 60, 140 }, child), { 20, 130 } };
            },
            [](Scene const& s) { resize(s.top, 200, 200); }, {} },
        { "inside a hidden top-level window",
            [] {
                HWND top = make_window(nullptr, { 0, 0, 200, 100 }, WS_POPUP);
                return Scene { top, make_window(top, { 10, 10, 60, 30 }, child), { 20, 20 } };
            },
            [](Scene const& s) { ShowWindow(s.top, SW_SHOWNA); }, {} },
        { "inside a minimised top-level window",
            [] {
                HWND top = make_window(nullptr, { 0, 0, 200, 100 }, shown_top);
                HWND target = make_window(top, { 10, 10, 60, 30 }, child);
                ShowWindow(top, SW_MINIMIZE);
                return Scene { top, target, { 20, 20 } };
            },
            [](Scene const& s) { ShowWindow(s.top, SW_RESTORE); }, {} },
        { "partly inside its parent",
            [] {
                HWND top = make_window(nullptr, { 0, 0, 200, 100 }, shown_top);
                return Scene { top, make_window(top, { 150, 80, 250, 120 }, child), { 190, 110 } };
            },
            [](Scene const& s) { resize(s.top, 300, 200); }, { 0, 0, 50, 20 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Scene const scene = c.build();
        pump_until_idle();
        g_paints.clear();
        presenter->areas.clear();
        presenter->bytes = 0;

        for (int i = 0; i < 100; ++i) {
            g_colour[scene.target] = RGB(i, 0, 0);
            InvalidateRect(scene.target, nullptr, TRUE);
            pump_until_idle();
        }
        int const visible_pixels = (c.visible.right - c.visible.left) * (c.visible.bottom - c.visible.top);
        EXPECT_EQ(g_paints[scene.target], visible_pixels ? 100 : 0);
        EXPECT_EQ(presenter->bytes, 100L * visible_pixels * 4);
        RECT window;
        GetWindowRect(scene.target, &window);
        POINT origin { window.left, window.top };
        ScreenToClient(scene.top, &origin);
        RECT visible_in_top = c.visible;
        OffsetRect(&visible_in_top, origin.x, origin.y);
        int beyond = 0;
        for (auto const& damage : presenter->areas) {
            RECT outside {};
            SubtractRect(&outside, &damage.area, &visible_in_top);
            beyond += damage.top != scene.top || !IsRectEmpty(&outside);
        }
        EXPECT_EQ(beyond, 0) << "areas presented beyond the visible part";

        g_paints.clear();
        COLORREF const now = RGB(0, 200, 40);
        g_colour[scene.target] = now;
        c.bring_into_view(scene);
        pump_until_idle();
        EXPECT_EQ(g_paints[scene.target], 1) << "comes into view painted once";
        HDC dc = GetDC(scene.top);
        EXPECT_EQ(GetPixel(dc, scene.probe.x, scene.probe.y), now) << "shows what it holds now";
        ReleaseDC(scene.top, dc);
        DestroyWindow(scene.top);
        pump_until_idle();
    }
}

// Damage drawn outside a paint (a window DC released) is gated the same way: nothing from a
// hidden or minimised top-level window, nothing beyond the window's frame.
TEST_F(UnseenPaintTest, ReleasedDcsOfUnseenWindowsPresentNothing)
{
    HWND top = make_window(nullptr, { 0, 0, 100, 50 }, WS_POPUP | WS_VISIBLE);
    pump_until_idle();
    auto draw = [&] {
        presenter->bytes = 0;
        HDC dc = GetDC(top);
        RECT const dot { 2, 2, 4, 4 };
        FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(top, dc);
        pump_until_idle();
        return presenter->bytes;
    };
    EXPECT_EQ(draw(), 100L * 50 * 4) << "shown: the DC's whole area";
    ShowWindow(top, SW_MINIMIZE);
    pump_until_idle();
    EXPECT_EQ(draw(), 0) << "minimised";
    ShowWindow(top, SW_RESTORE);
    ShowWindow(top, SW_HIDE);
    pump_until_idle();
    EXPECT_EQ(draw(), 0) << "hidden";
}
