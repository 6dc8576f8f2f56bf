// The link status page's four bars as it paints them 18 times a second: four colours, a caption
// in two colours, the gradient moving one step per frame. A steady frame (same size as the
// last) beside the first frame after a resize (the size changes every frame), on a headless
// screen with the pinned test font.
#include "platform/framework/Afx.h"
#include "platform/gdi/Testing.h"
#include "platform/user/Testing.h"
#include "station/controls/CProgress.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

struct Bar {
    Bar()
    {
        platform::testing::use_manual_clock();
        platform::gdi::testing::use_test_drawing(PROGRESS_BENCH_FONT);
        HDC const screen = ::GetDC(nullptr);
        dc.Attach(::CreateCompatibleDC(screen));
        bitmap.Attach(::CreateCompatibleBitmap(screen, 200, 80));
        ::ReleaseDC(nullptr, screen);
        old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap.m_hObject));
        char const* const captions[] = { "Signal Strength %d%%", "Link Quality %d%%", "-58 dBm", "-92 dBm" };
        for (size_t i = 0; i < bars.size(); ++i) {
            CProgress& bar = bars[i];
            bar.SetColors(4, RGB(200, 0, 0), RGB(220, 200, 0), RGB(0, 180, 0), RGB(0, 60, 200));
            bar.SetBkColor(RGB(40, 40, 40));
            bar.SetTextColor(RGB(255, 255, 255), RGB(250, 250, 0));
            bar.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
            bar.SetCaptionFormat(CString(captions[i]), i < 2 ? PBS_SHOW_PERCENT : PBS_SHOW_TEXTONLY);
            bar.SetPos(70 - static_cast<int>(i) * 15);
        }
    }
    ~Bar() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old {};
    std::array<CProgress, 4> bars;
};

void frames(benchmark::State& state, bool resize)
{
    Bar b;
    int frame = 0;
    for (auto _ : state) {
        int const width = resize ? 150 + frame % 2 : 150;
        for (size_t i = 0; i < b.bars.size(); ++i) {
            b.bars[i].set_gradient_shift(frame % 100);
            int const top = static_cast<int>(i) * 20;
            b.bars[i].Draw(&b.dc, CRect(0, top, width, top + 14));
        }
        ++frame;
    }
}

void BM_FourBarsSteadyFrame(benchmark::State& state) { frames(state, false); }
void BM_FourBarsFirstFrameAfterResize(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FourBarsSteadyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourBarsFirstFrameAfterResize)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
