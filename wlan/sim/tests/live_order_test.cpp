// One order of events: what wlansim writes into the live log and what a program changes in the
// adapter's state (its mode, the software radio, the hosted network) reach every world in the
// order they happened. A running library's world is driven here as the library drives it: it
// brings itself up to date (the log, then time) before each call, and after the call hands the
// program's changes to the log. A reader (wlansim, the mode switcher) builds its world from the
// store and the whole log, and writes nothing.
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/LiveCompaction.h"
#include "wlan/sim/LiveLog.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"
#include "wlan/sim/tests/OneOpenNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>

using namespace wlan::sim;

namespace {

WorldSpec base() { return parse_scenario(test_worlds::kOneOpenNetwork).world; }

struct AdapterState {
    bool hw;
    bool sw;
    int driver_mode;
    int stored_mode;
    bool hosted;
    bool operator==(AdapterState const&) const = default;
};

AdapterState state_of(World const& w) { return { w.radio_hw(), w.radio_sw(), w.op_mode(), w.stored_op_mode(), w.hosted_network_running() }; }

std::string text_of(AdapterState const& s)
{
    std::ostringstream out;
    out << "hw " << s.hw << " sw " << s.sw << " driver " << s.driver_mode << " stored " << s.stored_mode << " hosted " << s.hosted;
    return out.str();
}

// A program's library: its world, with the adapter selected, and its reader of the log.
class RunningLibrary {
public:
    RunningLibrary(Store& store, std::uint64_t now)
        : m_world(base(), &store, now)
        , m_log(store)
    {
        m_log.set_quiet(true);
        sync(now);
        m_world.take_outgoing();
        m_world.select_adapter(m_world.adapter_records().at(0), now);
    }
    void sync(std::uint64_t now)
    {
        m_log.apply_new(m_world, now);
        m_world.advance(now);
    }
    // One call of the program's into the library.
    template<typename F>
    void call(std::uint64_t now, F&& change)
    {
        sync(now);
        change(m_world, now);
        ASSERT_TRUE(m_log.append_program_changes(m_world.take_program_changes()));
    }
    World const& world() const { return m_world; }

private:
    World m_world;
    LiveLog m_log;
};

class LiveOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vxsim-order-XXXXXX";
        m_folder = ::mkdtemp(templ);
        m_store = std::make_unique<Store>(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // wlansim's change: checked against a reader's world, then appended.
    void tool(std::string const& line)
    {
        World check = reader();
        ASSERT_EQ(apply_live_command(check, line, 0), "") << line;
        ASSERT_TRUE(append_live_command(*m_store, line)) << line;
    }
    World reader()
    {
        World world(base(), m_store.get(), 0, StoreUse::ReadOnly);
        LiveLog log(*m_store);
        log.set_quiet(true);
        log.apply_new(world, 0);
        return world;
    }
    // Every file of the store with its bytes.
    std::map<std::string, std::string> store_bytes() const
    {
        std::map<std::string, std::string> out;
        for (auto const& entry : std::filesystem::directory_iterator(m_folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out[entry.path().filename().string()] = bytes.str();
        }
        return out;
    }
    Store& store() { return *m_store; }

    std::string m_folder;
    std::unique_ptr<Store> m_store;
};

void start_hosted_network(World& w, std::uint64_t)
{
    w.set_op_mode(2);
    w.set_hosted_network(true);
}

TEST_F(LiveOrderTest, AnOldRadioOffDoesNotStopALaterHostedNetwork)
{
    tool("radio hw off");
    tool("radio hw on");
    RunningLibrary station(store(), 100);
    station.call(200, start_hosted_network);
    auto const stored = store_bytes();

    for (int i = 0; i < 2; ++i) {
        World const listed = reader();
        EXPECT_TRUE(listed.hosted_network_running()) << "read " << i;
        EXPECT_EQ(listed.op_mode(), 2);
    }
    EXPECT_EQ(store_bytes(), stored) << "reading the world wrote to the store";

    // A program started later (the other utility) sees the same, and so does the first.
    RunningLibrary ap(store(), 300);
    station.sync(300);
    EXPECT_TRUE(ap.world().hosted_network_running());
    EXPECT_TRUE(station.world().hosted_network_running());
    EXPECT_EQ(store().read_u32("hosted_running"), std::optional<std::uint32_t>(1));
}

TEST_F(LiveOrderTest, ARadioOffAfterTheHostedNetworkStopsItEverywhere)
{
    RunningLibrary station(store(), 0);
    RunningLibrary ap(store(), 0);
    station.call(10, start_hosted_network);
    ap.sync(20);
    EXPECT_TRUE(ap.world().hosted_network_running()) << "the other program sees the change after its next look";
    tool("radio hw off");
    station.sync(30);
    ap.sync(30);
    for (World const* w : { &station.world(), &ap.world() }) {
        EXPECT_FALSE(w->hosted_network_running());
        EXPECT_EQ(w->op_mode(), 0);
        EXPECT_EQ(w->stored_op_mode(), 2);
    }
    EXPECT_EQ(state_of(reader()), state_of(station.world()));
}

// A change made while the log had a line the program had not read yet: the log's order wins
// once the program looks again, and readers agree with it.
TEST_F(LiveOrderTest, AChangeRacingAToolLineEndsInTheLogsOrder)
{
    RunningLibrary station(store(), 0);
    station.call(10, [](World& w, std::uint64_t) { w.set_op_mode(2); });
    tool("radio hw off");
    // The program does not look before its change (the line came in between).
    station.call(20, [](World& w, std::uint64_t) { w.set_hosted_network(true); });
    station.sync(30);
    EXPECT_EQ(text_of(state_of(station.world())), text_of(state_of(reader())));
}

// Random mixes of tool lines, program changes from two programs, looks and compactions: after
// each program's next look, a new reader's world is the programs' world, and reading it twice
// leaves the store's bytes as they were.
TEST_F(LiveOrderTest, MixedSequencesLeaveReadersAndProgramsAgreeing)
{
    static constexpr char const* kToolLines[] = { "radio hw off", "radio hw on", "radio sw off", "radio sw on", "mode station",
        "mode ap", "mode apclient", "adapter pull a", "adapter insert a", "power suspend", "power resume" };
    using Change = void (*)(World&, std::uint64_t);
    static constexpr Change kChanges[] = {
        start_hosted_network,
        [](World& w, std::uint64_t) { w.set_hosted_network(false); },
        [](World& w, std::uint64_t) { w.set_op_mode(0); },
        [](World& w, std::uint64_t) { w.set_op_mode(1); },
        [](World& w, std::uint64_t now) { w.set_radio_sw(false, now); },
        [](World& w, std::uint64_t now) { w.set_radio_sw(true, now); },
    };
    std::mt19937 random(55);
    for (int run = 0; run < 16; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TearDown();
        SetUp();
        std::uint64_t now = 0;
        RunningLibrary first(store(), now);
        RunningLibrary second(store(), now);
        std::string story;
        for (int step = 0; step < 14; ++step) {
            now += 10;
            RunningLibrary& program = random() % 2 ? first : second;
            switch (random() % 4) {
            case 0:
            case 1: {
                auto const* line = kToolLines[random() % std::size(kToolLines)];
                story += std::string(line) + "; ";
                tool(line);
                break;
            }
            case 2: {
                auto const which = random() % std::size(kChanges);
                story += "change " + std::to_string(which) + "; ";
                program.call(now, kChanges[which]);
                break;
            }
            case 3:
                story += "compact; ";
                compact_live_log(store(), base(), 0, 0);
                break;
            }
            if (random() % 3 == 0)
                program.sync(now);
        }
        SCOPED_TRACE(story);
        now += 10;
        first.sync(now);
        second.sync(now);
        World const once = reader();
        auto const stored = store_bytes();
        World const twice = reader();
        EXPECT_EQ(store_bytes(), stored);
        EXPECT_EQ(text_of(state_of(once)), text_of(state_of(first.world())));
        EXPECT_EQ(text_of(state_of(once)), text_of(state_of(second.world())));
        EXPECT_EQ(text_of(state_of(once)), text_of(state_of(twice)));
        EXPECT_TRUE(once.spec().adapters == first.world().spec().adapters);
    }
}

}
