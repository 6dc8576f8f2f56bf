// The station library's stored profiles as the CCX page reads them when it is shown: the list
// once, then the diagnostic flag of each profile by name, as VXWL_WlanIsCCXDiagnosticProfile
// answers it (a fresh ProfileStore on the library's store per call), over 10, 100 and 999
// stored profiles. The file is left as another program wrote it a while ago.
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileStore.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/tests/GeneratedProfiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string make_store(int n)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvel-store-bench-XXXXXX").string();
    std::string const folder = ::mkdtemp(pattern.data());
    wlan::sim::Store store(folder);
    store.save_profiles(wlan::sim::test_worlds::generated_profiles(n));
    timespec const times[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) - 10, 0 } };
    ::utimensat(AT_FDCWD, store.path_of("profiles").c_str(), times, 0);
    return folder;
}

void BM_CcxPageShowing(benchmark::State& state)
{
    int const n = int(state.range(0));
    std::string const folder = make_store(n);
    wlan::sim::Store store(folder);
    for (auto _ : state) {
        auto const list = wlan::sim::ProfileStore(store).profiles();
        int yes = 0;
        for (auto const& p : list) {
            auto const found = wlan::sim::ProfileStore(store).find(wlan::profile::name_of(p));
            yes += found && found->bUseDiagnostic == 1;
        }
        benchmark::DoNotOptimize(yes);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CcxPageShowing)->Arg(10)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
