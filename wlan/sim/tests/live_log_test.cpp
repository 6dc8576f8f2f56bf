// The live log's odd lines: whatever a person, a killed writer or a full disk left in it, the
// commands written after it apply, and a writer leaves a line whole or not at all.
#include "wlan/sim/LiveLog.h"
#include "platform/user/BoundedWaits.h"
#include "wlan/sim/LiveSequence.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"
#include "wlan/sim/tests/OneOpenNetwork.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wlan::sim;

namespace {

class LiveLogOddLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vxsim-livelog-XXXXXX";
        m_folder = ::mkdtemp(templ);
        m_store.emplace(m_folder);
        m_world.emplace(parse_scenario(test_worlds::kOneOpenNetwork).world, nullptr, 0);
        m_log.emplace(*m_store);
        m_log->set_quiet(true);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // As a person or an older tool writes: the bytes as given, no counter raised.
    void put(std::string const& text) { std::ofstream(m_folder + "/" + kLiveLogKey, std::ios::app | std::ios::binary) << text; }
    std::string log() const
    {
        std::ifstream in(m_folder + "/" + kLiveLogKey, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads until the log is read to its end (a long log takes more than one read).
    int apply_all()
    {
        int applied = 0;
        for (int i = 0; i < 4; ++i) {
            m_log->look_again();
            applied += m_log->apply_new(*m_world, 0);
        }
        return applied;
    }
    int rssi() { return m_world->find_ap("open")->rssi; }

    std::string m_folder;
    std::optional<Store> m_store;
    std::optional<World> m_world;
    std::optional<LiveLog> m_log;
};

// Runs `body` in a child process whose files may grow to `limit` bytes (a full disk, whoever runs
// the test), and answers whether it succeeded there.
bool with_file_limit(rlim_t limit, std::function<bool()> const& body)
{
    pid_t const pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit const r { limit, limit };
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(body() ? 0 : 1);
    }
    auto const status = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "a writer process");
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}

TEST_F(LiveLogOddLines, CommandsAfterAnOddLineApply)
{
    struct Case {
        char const* name;
        std::string before; // written as is before the command
        int signal_before;  // the signal once `before` is read
    };
    Case const cases[] = {
        { "a hand-written #aps line in the middle", "#aps\nap-signal open -45\n", -45 },
        { "a block never closed at the end", "#aps\n[ap:x]\nssid = X\n", -50 },
        { "a line of 5 MB", "ap-signal open -44\nap-add " + std::string(5u << 20, 'z') + "\n", -44 },
        { "a line past the cap before a short one", std::string(kMaxLogLine + 1, 'x') + "\nap-signal open -43\n", -43 },
        { "a torn last line", "ap-signal op", -50 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        put(c.before);
        apply_all();
        EXPECT_EQ(rssi(), c.signal_before);
        ASSERT_TRUE(append_live_command(*m_store, "ap-signal open -41"));
        EXPECT_EQ(apply_all(), 1);
        EXPECT_EQ(rssi(), -41);
        ASSERT_TRUE(append_live_command(*m_store, "ap-signal open -40"));
        EXPECT_EQ(apply_all(), 1);
        EXPECT_EQ(rssi(), -40);
    }
}

// A torn line is ended before the next command, so it cannot swallow it.
TEST_F(LiveLogOddLines, AWriterEndsATornLineFirst)
{
    put("ap-signal open -4");
    ASSERT_TRUE(append_live_command(*m_store, "ap-signal open -41"));
    EXPECT_EQ(log(), "ap-signal open -4\nap-signal open -41\n");
}

// On a full disk a line that does not fit leaves the log as it was; once there is room again
// the next one applies. Reading never stops.
TEST_F(LiveLogOddLines, AFullDiskLeavesNoPartOfALine)
{
    ASSERT_TRUE(append_live_command(*m_store, "ap-signal open -45"));
    auto const size = log().size();
    EXPECT_TRUE(with_file_limit(size + 5, [&] { return !append_live_command(*m_store, "ap-signal open -41"); }));
    EXPECT_EQ(log(), "ap-signal open -45\n");
    ASSERT_TRUE(append_live_command(*m_store, "ap-signal open -42"));
    EXPECT_EQ(apply_all(), 2);
    EXPECT_EQ(rssi(), -42);
}

// A counter that cannot be written: no change is taken, and a reader still reads the log.
TEST_F(LiveLogOddLines, ACounterThatCannotBeWrittenTakesNoChange)
{
    put("ap-signal open -44\n");
    m_log.reset(); // the reader of the fixture made the counter
    std::filesystem::remove(m_folder + "/" + kLiveSequenceKey);
    EXPECT_TRUE(with_file_limit(0, [&] {
        Store store(m_folder);
        World world(parse_scenario(test_worlds::kOneOpenNetwork).world, nullptr, 0);
        LiveLog reader(store);
        reader.set_quiet(true);
        bool const read = reader.apply_new(world, 0) == 1 && world.find_ap("open")->rssi == -44;
        return read && LiveSequence(store).unwritable() && !append_live_command(store, "ap-signal open -41");
    }));
    EXPECT_EQ(log(), "ap-signal open -44\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/" + kLiveSequenceKey));
}
