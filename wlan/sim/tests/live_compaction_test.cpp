// Compaction of the live command log: the compacted log gives a new reader the same world as
// the whole log did, a reader that had read part of the log before goes on to the same world,
// a compaction stopped at any moment leaves a readable log, and appends are never lost.
#include "wlan/sim/LiveCompaction.h"
#include "platform/user/BoundedWaits.h"
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace wlan::sim;

namespace {

// An access point whose SSID has spaces, and a second adapter that starts pulled.
constexpr char kScenario[] = R"(
[adapter:a]
name = A
init_delay_ms = 500
[adapter:b]
name = B
present = 0
[ap:open]
ssid = Open Cafe  Wifi
bssid = 02:00:00:00:00:01
channel = 1
rssi = -50
[ap:office]
ssid = Office
bssid = 02:00:00:00:00:02
security = wpa2
cipher = aes
accounts = peap:alice:secret word;leap:bob:pw
)";

// Every command the log knows, with lines that fail, an access point removed and added back,
// and things left waiting.
constexpr char const* kCommands[] = {
    "ap-signal open -40",
    "ap-add z ssid=Zed channel=36 rssi=-70 security=wpa2-psk cipher=aes key=secret",
    "ap-set z rssi=-60 wps=1",
    "ap-move open 11",
    "ap-remove office",
    "ap-add office ssid=Office2",
    "ap-signal nowhere -40",
    "wps-press z",
    "ap-set z wps_pbc=0",
    "wps-press open",
    "radio hw off",
    "radio sw off",
    "radio hw on",
    "adapter pull a",
    "driver-delay 2500",
    "adapter insert b",
    "traffic 10,20,30 40,50",
    "counters bytes_tx=5000 tx_ok=7",
    "counters tx_ok=9 rx_crc=3",
    "fail-next-scan",
    "driver-delay 700",
};

// Parses the scenario afresh on each call, so every world and every compaction in these tests
// starts from the same spec, and the worlds can be compared because all of them share this base.
WorldSpec base() { return parse_scenario(kScenario).world; }

// What a reader of the log can see of a world.
void expect_same_world(World const& a, World const& b, std::uint64_t now)
{
    // Asserted first so that the loop can index both lists; the APs are compared in order, so a
    // compacted log must rebuild the list's order as well as its contents.
    ASSERT_EQ(a.spec().aps.size(), b.spec().aps.size());
    for (std::size_t i = 0; i < a.spec().aps.size(); ++i) {
        SCOPED_TRACE(a.spec().aps[i].id);
        EXPECT_TRUE(a.spec().aps[i] == b.spec().aps[i]) << b.spec().aps[i].id << " " << b.spec().aps[i].ssid;
    }
    EXPECT_EQ(a.radio_hw(), b.radio_hw());
    EXPECT_EQ(a.radio_sw(), b.radio_sw());
    EXPECT_EQ(a.spec().traffic_tx, b.spec().traffic_tx);
    EXPECT_EQ(a.spec().traffic_rx, b.spec().traffic_rx);
    // Walks a's adapters only and indexes b by the same position; both worlds come from base(), so
    // both have the same two adapters.
    for (std::size_t i = 0; i < a.spec().adapters.size(); ++i)
        EXPECT_EQ(a.spec().adapters[i].present, b.spec().adapters[i].present) << a.spec().adapters[i].id;
    // Pending waits are taken at the same `now` for both worlds, so remaining delays can be
    // compared directly.
    auto const pa = a.pending(now);
    auto const pb = b.pending(now);
    EXPECT_EQ(pa.wps_pressed, pb.wps_pressed);
    EXPECT_EQ(pa.fail_next_scan, pb.fail_next_scan);
    EXPECT_EQ(pa.driver_delay, pb.driver_delay);
    EXPECT_EQ(pa.ready_in, pb.ready_in);
}

class LiveCompactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, and the result is copied into m_folder before
        // templ goes out of scope.
        char templ[] = "/tmp/vxsim-compact-XXXXXX";
        m_folder = ::mkdtemp(templ);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string log_text() const
    {
        // Binary mode returns the log's bytes exactly; a missing file gives an empty string.
        std::ifstream in(m_folder + "/live.cmd", std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    // A new reader's world: the scenario, then the whole log.
    World fresh(Store& store, std::uint64_t now) const
    {
        // Built with no store, so only the scenario and the log shape this world.
        World world(base(), nullptr, now);
        // A new LiveLog has read nothing yet, so apply_new replays the log from its start.
        LiveLog log(store);
        log.set_quiet(true);
        log.apply_new(world, now);
        return world;
    }

    std::string m_folder;
};

// Formatting an AP as a section and parsing it back must give an equal ApSpec, both for the
// scenario's APs and for one with every field moved off its default.
TEST(ApSections, ReadBackEqual)
{
    auto const world = parse_scenario(kScenario).world;
    ApSpec every;
    every.id = "every";
    // Doubled and inner spaces check that the section text keeps whitespace inside values.
    every.ssid = "a b  c";
    every.hidden = every.adhoc = every.wep_shared = every.ht = every.ht40 = every.sgi20 = every.sgi40 = every.ccx = true;
    every.present = every.wps_configured = false;
    every.wps = every.wps_locked = every.wps_pbc_active = every.auth_timeout = true;
    every.bssid = { 1, 2, 3, 4, 5, 6 };
    every.channel = 165;
    every.rssi = -120;
    every.noise = 0;
    every.drift = 40;
    every.phy = 'n';
    every.beacon_interval = 65535;
    every.rates = { 2, 4, 11, 22, 0x82 };
    every.security = Security::WapiCert;
    every.cipher = Cipher::Sms4;
    every.key = "key with spaces";
    every.wps_version = 0x20;
    every.streams = 3;
    every.mdid = 0;
    every.malformed = Malformation::BadWps;
    every.ip = { 10, 0, 0, 255 };
    every.name = "Lobby AP";
    // Two accounts differ in every column, including an inner method and an empty last field.
    every.accounts = { { int(EAP_PEAP), "henry", "winter", true, -1, "" }, { int(EAP_PEAP), "ann", "pw", false, int(EAP_INNER_GTC), "carol" } };
    every.eap_fast_aid = "Corp Authority 7";
    every.server_name = "radius.corp.example";
    every.server_ca = "corp-root";
    every.wapi_as = "WAPI Office AS";
    std::vector<ApSpec> cases = world.aps;
    cases.push_back(every);
    // A default-constructed AP with only an id set must also read back equal.
    cases.push_back(ApSpec {});
    cases.back().id = "defaults";
    for (auto const& ap : cases) {
        SCOPED_TRACE(ap.id);
        auto const back = parse_scenario(format_ap_section(ap));
        EXPECT_TRUE(back.ok());
        // Asserted so that aps[0] below is never read from an empty list.
        ASSERT_EQ(back.world.aps.size(), 1u);
        EXPECT_TRUE(back.world.aps[0] == ap) << format_ap_section(ap);
    }
}

TEST_F(LiveCompactionTest, ACompactedLogGivesANewReaderTheSameWorld)
{
    Store store(m_folder);
    // Lines are written raw with ofstream, as a person would write them, not through
    // append_live_command.
    for (auto const* line : kCommands)
        std::ofstream(m_folder + "/live.cmd", std::ios::app) << line << "\n";
    std::uint64_t const start = 1000;
    World whole = fresh(store, start);
    // A limit of 0 as the last argument makes any non-empty log compact (see
    // CompactsOnlyPastTheLimit).
    ASSERT_TRUE(compact_live_log(store, base(), 0, 0));
    // The first compaction writes generation 1 in a zero-padded, twenty-digit header.
    EXPECT_TRUE(log_text().starts_with("#live generation 00000000000000000001 compacted ")) << log_text();
    World compacted = fresh(store, start);
    expect_same_world(whole, compacted, start);
    // 700 comes from the last driver-delay line, so the later of the two delays must win after
    // compacting.
    EXPECT_EQ(compacted.pending(start).driver_delay, 700);
    EXPECT_EQ(compacted.pending(start).ready_in, (std::vector<std::uint64_t> { 500, 2500 }));
    // The double space in the SSID survives being written into the compacted log.
    EXPECT_EQ(compacted.find_ap("open")->ssid, "Open Cafe  Wifi");
}

TEST_F(LiveCompactionTest, CompactsOnlyPastTheLimit)
{
    struct Case {
        char const* name;
        std::uint64_t bytes;
        bool compacts;
    };
    // The log compacts only when it is strictly larger than the limit, so 400 bytes stays and 401
    // compacts.
    constexpr std::uint64_t kLimit = 400;
    constexpr Case cases[] = {
        { "empty", 0, false },
        { "one line", 19, false },
        { "one byte short", kLimit - 1, false },
        { "at the limit", kLimit, false },
        { "one byte past", kLimit + 1, true },
        { "far past", 4 * kLimit, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder);
        Store store(m_folder);
        // "ap-signal open -4N" lines, the last padded with blanks to the exact size.
        std::string text;
        // Each "ap-signal open -4N\n" line is 19 bytes. For 399 the loop stops at 19 lines (361
        // bytes), and the pad line becomes 14 + 23 spaces + newline = 38, giving exactly 399.
        for (int i = 0; text.size() + 40 <= c.bytes; ++i)
            text += "ap-signal open -" + std::to_string(40 + i % 10) + "\n";
        if (text.size() < c.bytes)
            text += "ap-move open 6" + std::string(c.bytes - text.size() - 15, ' ') + "\n";
        ASSERT_EQ(text.size(), c.bytes);
        std::ofstream(m_folder + "/live.cmd", std::ios::binary) << text;
        // Read before compacting, so the world must match whether or not compaction happened.
        World const before = fresh(store, 0);
        EXPECT_EQ(compact_live_log(store, base(), 0, kLimit), c.compacts);
        EXPECT_EQ(log_text().starts_with("#live"), c.compacts);
        expect_same_world(before, fresh(store, 0), 0);
        // After compacting, no bytes count as uncompacted; otherwise the whole file does.
        EXPECT_EQ(LiveLog::uncompacted_bytes(store), c.compacts ? 0 : c.bytes);
    }
}

TEST_F(LiveCompactionTest, AReaderPartWayThroughFollowsTheLogAcrossCompactions)
{
    Store store(m_folder);
    World running(base(), nullptr, 0);
    LiveLog reader(store);
    reader.set_quiet(true);
    std::size_t next = 0;
    // Appends go through append_live_command and stop quietly once kCommands runs out.
    auto append = [&](std::size_t count) {
        for (std::size_t i = 0; i < count && next < std::size(kCommands); ++i)
            ASSERT_TRUE(append_live_command(store, kCommands[next++]));
    };
    append(5);
    // The reader has now applied the first five lines and holds its place in generation 0.
    reader.apply_new(running, 0);
    append(4); // not yet read when the log is compacted
    ASSERT_TRUE(compact_live_log(store, base(), 0, 0));
    append(4);
    ASSERT_TRUE(compact_live_log(store, base(), 0, 0)); // twice before the reader looks again
    // Asking for the array's size simply appends everything still left.
    append(std::size(kCommands));
    reader.apply_new(running, 0);
    // Two compactions happened after the reader's last look, so it must have followed both, to
    // generation 2.
    EXPECT_EQ(reader.generation(), 2u);
    expect_same_world(running, fresh(store, 0), 0);
    // Nothing is applied twice: lines added later apply once.
    ASSERT_TRUE(append_live_command(store, "ap-add late"));
    // apply_new returns the number of lines applied: the new line once, then nothing.
    EXPECT_EQ(reader.apply_new(running, 0), 1);
    EXPECT_EQ(reader.apply_new(running, 0), 0);
    EXPECT_NE(running.find_ap("late"), nullptr);
}

TEST_F(LiveCompactionTest, AReaderWhoseRetiredLogIsGoneReadsTheCompactedWorld)
{
    Store store(m_folder);
    World running(base(), nullptr, 0);
    LiveLog reader(store);
    reader.set_quiet(true);
    ASSERT_TRUE(append_live_command(store, "ap-signal open -41"));
    reader.apply_new(running, 0);
    // Runs kLiveRetiredKept + 1 compactions, enough that the retired log from the reader's
    // generation 0 is removed.
    for (std::uint64_t i = 0; i <= kLiveRetiredKept; ++i) {
        ASSERT_TRUE(append_live_command(store, "ap-move open " + std::to_string(1 + i)));
        ASSERT_TRUE(compact_live_log(store, base(), 0, 0));
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/live.cmd.0"));
    // Captured even though the reader is quiet: falling back to reading the whole log is still
    // reported on stderr.
    testing::internal::CaptureStderr();
    reader.apply_new(running, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("reading it whole"), std::string::npos);
    expect_same_world(running, fresh(store, 0), 0);
}

// The store's hook runs after the compacted log is complete and before it replaces the log.
TEST_F(LiveCompactionTest, ACompactionKilledBeforeItsRenameLeavesTheLogAsItWas)
{
    Store store(m_folder);
    for (auto const* line : kCommands)
        ASSERT_TRUE(append_live_command(store, line));
    std::string const before = log_text();
    // The child uses its own Store with a hook that kills it after the compacted log is written
    // but before the rename.
    pid_t const pid = ::fork();
    if (pid == 0) {
        Store child(m_folder);
        child.set_before_rename_hook([] { ::raise(SIGKILL); });
        compact_live_log(child, base(), 0, 0);
        ::_exit(0);
    }
    // The wait is bounded; an empty status means the child did not finish in time.
    auto const status = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "a compaction");
    ASSERT_TRUE(status);
    // Death by signal shows the hook actually ran, rather than the compaction failing earlier.
    ASSERT_TRUE(WIFSIGNALED(*status));
    // The killed compaction must leave the log byte for byte as it was.
    EXPECT_EQ(log_text(), before);
    World const whole = fresh(store, 0);
    // The next compaction goes ahead over what the killed one left.
    Store again(m_folder);
    ASSERT_TRUE(compact_live_log(again, base(), 0, 0));
    expect_same_world(whole, fresh(again, 0), 0);
    // No name containing ".tmp." may remain after the second compaction, including anything the
    // killed one left behind.
    for (auto const& entry : std::filesystem::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

// Writers in several processes append while another compacts again and again: every line
// reaches the log once.
TEST_F(LiveCompactionTest, AppendsAndCompactionsInSeveralProcessesLoseNothing)
{
    constexpr int kWriters = 3;
    constexpr int kLines = 60;
    Store store(m_folder);
    std::vector<pid_t> children;
    // The loop runs kWriters + 1 times: children 0 to 2 each append kLines lines, and the last
    // child compacts kLines times with a 200-byte limit.
    for (int w = 0; w <= kWriters; ++w) {
        pid_t const pid = ::fork();
        if (pid == 0) {
            Store own(m_folder);
            bool ok = true;
            for (int i = 0; i < kLines; ++i) {
                if (w == kWriters)
                    compact_live_log(own, base(), 0, 200);
                else
                    ok = append_live_command(own, "ap-add w" + std::to_string(w) + "-" + std::to_string(i)) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        auto const status = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "a writer or compaction");
        ASSERT_TRUE(status);
        // Writers exit 0 only if every append succeeded; the compacting child always exits 0.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    World const world = fresh(store, 0);
    // 2 scenario APs plus 3 × 60 uniquely named adds gives 182; any lost append would lower the
    // count.
    EXPECT_EQ(world.spec().aps.size(), 2u + kWriters * kLines);
}

}
