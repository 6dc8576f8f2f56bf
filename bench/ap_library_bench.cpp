// The access point library's share of the utility's tray tick, against the number of stations
// associated: the library is loaded by file name and bound by export name as the utility binds
// it, on a world of n generated stations that all joined, and asked what the hidden dialog's
// timer asks, with the clock a second further at every tick. A tick with nothing changed should
// cost about the same at 1,024 stations as at one.
#include "platform/system/Module.h"
#include "platform/user/Clock.h"
#include "platform/user/Testing.h"
#include "platform/user/User.h"
#include "wlan/api/ApExports.h"
#include "wlan/sim/tests/GeneratedWorlds.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Api {
#define AP_BENCH_SLOT(name, result, params) PFN_VXAP_##name name { nullptr };
    VXAP_EXPORTS(AP_BENCH_SLOT)
#undef AP_BENCH_SLOT
};

// The library serving on a world of `stations` stations, each of which has joined.
class ServingLibrary {
public:
    explicit ServingLibrary(int stations)
    {
        platform::testing::use_manual_clock();
        char pattern[] = "/tmp/ap-library-bench-XXXXXX";
        m_folder = ::mkdtemp(pattern);
        std::ofstream(m_folder + "/world.ini") << wlan::sim::test_worlds::generated_stations(stations);
        ::setenv("VXSIM_SCENARIO", (m_folder + "/world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", (m_folder + "/store").c_str(), 1);
        m_module = LoadLibrary(VXAPAPI_FOLDER "/VxAPAPI.dll");
        if (!m_module)
            return;
#define AP_BENCH_BIND(name, result, params) api.name = reinterpret_cast<PFN_VXAP_##name>(GetProcAddress(m_module, "VXAP_" #name));
        VXAP_EXPORTS(AP_BENCH_BIND)
#undef AP_BENCH_BIND
        api.Initial("Vexlor", nullptr);
        std::vector<std::uint8_t> list(4 + 3 * sizeof(AdapterEntry));
        api.GetAvailableAdapters(list.data(), 3);
        adapter = *reinterpret_cast<AdapterEntry*>(list.data() + 4);
        api.AdapterSelect(&adapter, 0, nullptr);
        api.SetOPMode(1);
        ApConfigData config {};
        api.ReadConfigData(&config);
        ApOptionData options {};
        api.SetConfigData(&config, &options);
        EventTable table {};
        while (api.QueryEventTable(&table)) { }
    }
    ~ServingLibrary()
    {
        if (m_module) {
            api.DeInitial();
            FreeLibrary(m_module);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool ok() const { return m_module != nullptr; }

    Api api;
    AdapterEntry adapter {};

private:
    std::string m_folder;
    HMODULE m_module { nullptr };
};

void BM_ApTrayTick(benchmark::State& state)
{
    ServingLibrary library(int(state.range(0)));
    if (!library.ok()) {
        state.SkipWithError("the access point library did not load");
        return;
    }
    auto& api = library.api;
    auto* clock = platform::manual_clock();
    for (auto _ : state) {
        clock->advance(1000);
        VXAP_U32 value = 0;
        api.IsDeviceExist(&library.adapter);
        api.QueryInitialState(&value);
        api.QueryAuthMode(&value);
        api.ReadAuthMode(&value);
        int rssi = 0;
        api.QuerySignalStrength(&rssi);
        api.GetWinOS();
        api.IsZeroConfig();
        EventTable table {};
        api.QueryEventTable(&table);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ApTrayTick)->Arg(1)->Arg(32)->Arg(1024)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
