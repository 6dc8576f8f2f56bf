// The station utility's configuration window, on a world of one adapter: a full repaint of the
// expanded window (frame, button row, the shown page, the expand strip and the lower area), as
// after the window was uncovered; the window made anew, as the tray opens it after it was
// closed; and the CCX page shown over 10, 100 and 999 stored profiles, which it lists asking the
// library of each whether it is a diagnostic one.
#include "bench/ProgramBench.h"
#include "station/core/tests/Worlds.h"
#include "station/features/PageCCXConfigDlg.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/tests/GeneratedProfiles.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

CVxUI2008Dlg& window() { return *g_pHideDlg->m_pVxUI; }

void BM_ConfigWindowFullRepaintExpanded(benchmark::State& state)
{
    HWND const window = ::window().m_hWnd;
    UINT const flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
    for (auto _ : state) {
        ::RedrawWindow(window, nullptr, nullptr, flags);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConfigWindowFullRepaintExpanded)->Unit(benchmark::kMicrosecond);

void BM_ConfigWindowCreate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        window().DestroyWindow();
        platform::testing::pump_until_idle();
        state.ResumeTiming();
        g_pHideDlg->ShowConfigUI();
        platform::testing::pump_until_idle();
    }
}
BENCHMARK(BM_ConfigWindowCreate)->Unit(benchmark::kMillisecond);

// The program's store holding `n` generated profiles, written a while ago by another program.
void store_profiles(int n)
{
    wlan::sim::Store store(std::getenv("VXSIM_STORE"));
    store.save_profiles(wlan::sim::test_worlds::generated_profiles(n));
    timespec const times[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) - 10, 0 } };
    ::utimensat(AT_FDCWD, store.path_of("profiles").c_str(), times, 0);
}

void BM_CcxPageShowing(benchmark::State& state)
{
    if (!window().m_pPageCCXConfigDlg) {
        state.SkipWithError("the window has no CCX page");
        return;
    }
    store_profiles(int(state.range(0)));
    CWnd& page = *window().m_pPageCCXConfigDlg;
    for (auto _ : state) {
        page.ShowWindow(SW_HIDE);
        page.ShowWindow(SW_SHOW);
    }
    page.ShowWindow(SW_HIDE);
    store_profiles(0);
}
BENCHMARK(BM_CcxPageShowing)->Arg(10)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return station::bench::run_program_benchmarks(argc, argv, station::testing::kOneAdapterWorld, [](CVxUI2008Dlg& window) {
        window.ShowSubDialog(CVxUI2008Dlg::SUB_LINK_STATUS);
        if (!window.expanded())
            window.ToggleExpand();
    });
}
