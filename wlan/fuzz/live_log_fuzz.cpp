// Any bytes as the live command log, read whole by a program the way it follows the log: a
// first log, then another one in its place (a compaction or a damaged disk) with retired logs
// of any generation beside it, read on until the reader stops moving. The reader never points
// past the log it read. (A log past the 4 MiB a reader takes at once is not made here: every
// input that long takes a hundred times as long as the others, and the fuzzer keeps them.)
#include "platform/system/fuzz/ScratchFolder.h"
#include "wlan/sim/LiveLog.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr char kWorld[] = "[adapter:a]\nname = A\n[ap:open]\nssid = Open\nchannel = 1\n[ap:home]\nssid = Home\nchannel = 6\n";

void put(wlan::sim::Store const& store, std::string const& key, std::string const& text)
{
    std::ofstream(store.path_of(key), std::ios::binary | std::ios::trunc) << text;
}

std::uint64_t file_size(wlan::sim::Store const& store)
{
    std::error_code error;
    auto const size = std::filesystem::file_size(store.path_of(wlan::sim::kLiveLogKey), error);
    return error ? 0 : size;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(fuzzing::scratch_folder(), error))
        std::filesystem::remove_all(entry.path(), error);
    wlan::sim::Store store(fuzzing::scratch_folder());
    static wlan::sim::WorldSpec const spec = wlan::sim::parse_scenario(kWorld).world;
    wlan::sim::World world(spec, &store, 0);
    wlan::sim::LiveLog log(store);
    log.set_quiet(true);
    std::uint64_t now = 0;
    auto read_on = [&](int times) {
        for (int i = 0; i < times; ++i) {
            std::uint64_t const before = log.offset();
            log.apply_new(world, now);
            now += wlan::sim::kLiveRecheckMs;
            if (log.offset() > file_size(store))
                __builtin_trap();
            if (i > 0 && log.offset() == before)
                break;
        }
    };

    put(store, wlan::sim::kLiveLogKey, input.ConsumeRandomLengthString(16384));
    read_on(1 + input.ConsumeIntegralInRange<int>(0, 2));

    unsigned const retired = input.ConsumeIntegralInRange<unsigned>(0, 3);
    for (unsigned i = 0; i < retired; ++i) {
        auto const generation = input.ConsumeIntegralInRange<std::uint64_t>(0, 4);
        put(store, wlan::sim::retired_live_key(generation), input.ConsumeRandomLengthString(4096));
    }
    put(store, wlan::sim::kLiveLogKey, input.ConsumeRemainingBytesAsString());
    read_on(8);

    wlan::sim::LiveLog::uncompacted_bytes(store);
    return 0;
}
