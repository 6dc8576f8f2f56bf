#include "wlan/sim/Store.h"
#include "platform/user/BoundedWaits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wlan::sim;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vxsim-store-XXXXXX";
        m_folder = ::mkdtemp(templ);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string m_folder;
};

// Runs `body` in a child process and returns its exit status (or the signal that ended it).
template<typename F>
int in_child(F body)
{
    pid_t const pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    auto const ended = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "a child process");
    if (!ended)
        return -SIGKILL;
    int const status = *ended;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

}

TEST_F(StoreTest, KeysStayInsideTheFolder)
{
    Store store(m_folder);
    EXPECT_TRUE(store.write_text("../escape/name", "x"));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/../escape"));
    EXPECT_EQ(store.read_text("../escape/name"), std::optional<std::string>("x"));
    EXPECT_EQ(store.read_u32("missing"), std::nullopt);
}

TEST_F(StoreTest, AnotherProcessSeesWhatOneWrote)
{
    int const status = in_child([&] {
        Store child(m_folder);
        WLANPROFILE p {};
        std::snprintf(p.strProfileName, sizeof p.strProfileName, "Home");
        child.save_profiles({ p });
        child.write_u32("op_mode", 2);
    });
    ASSERT_EQ(status, 0);
    Store store(m_folder);
    EXPECT_EQ(store.read_u32("op_mode"), std::optional<std::uint32_t>(2));
    auto profiles = store.profiles();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_STREQ(profiles[0].strProfileName, "Home");
}

TEST_F(StoreTest, AKilledWriteLeavesThePreviousValue)
{
    Store store(m_folder);
    ASSERT_TRUE(store.write_text("active_profile", "Old"));
    int const status = in_child([&] {
        Store child(m_folder);
        child.set_before_rename_hook([] { ::raise(SIGKILL); });
        child.write_text("active_profile", std::string(100000, 'N'));
    });
    EXPECT_EQ(status, -SIGKILL);
    EXPECT_EQ(store.read_text("active_profile"), std::optional<std::string>("Old"));
    // The killed writer's temporary goes when the store is next opened; a live writer's
    // and files that only look alike stay.
    std::string const own = "x.tmp." + std::to_string(::getpid()) + ".0";
    for (auto const* name : { own.c_str(), "x.tmp.12.", "x.tmp.-1.0", "x.tmp", "plain" })
        std::ofstream(m_folder + "/" + name) << "stays";
    auto const names = [&] {
        std::set<std::string> out;
        for (auto const& entry : std::filesystem::directory_iterator(m_folder))
            out.insert(entry.path().filename().string());
        return out;
    };
    EXPECT_EQ(names().size(), 8u); // with the killed writer's temporary and the store's lock
    Store reopened(m_folder);
    EXPECT_EQ(names(), (std::set<std::string> { "active_profile", own, "x.tmp.12.", "x.tmp.-1.0", "x.tmp", "plain", "store.lock" }));
}

// A key that cannot be read as a file is absent, said once on stderr; nothing throws.
// A value equal to the stored one is not written again (no temporary, no flush); a changed
// one, or one of another length, is.
TEST_F(StoreTest, OnlyAChangedValueIsWrittenAgain)
{
    Store store(m_folder);
    int writes = 0;
    store.set_before_rename_hook([&] { ++writes; });
    struct Case {
        char const* name;
        std::string value;
        int writes_after;
    };
    Case const cases[] = {
        { "first value", "Home", 1 },
        { "same value", "Home", 1 },
        { "changed value", "Away", 2 },
        { "longer value", "Away2", 3 },
        { "shorter value", "Away", 4 },
        { "empty value", "", 5 },
        { "empty again", "", 5 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store.write_text("active_profile", c.value));
        EXPECT_EQ(writes, c.writes_after);
        EXPECT_EQ(store.read_text("active_profile"), std::optional<std::string>(c.value));
    }
}

TEST_F(StoreTest, AKeyThatIsNotAFileIsAbsent)
{
    Store store(m_folder);
    std::filesystem::create_directory(m_folder + "/radio_sw");
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.read_u32("radio_sw"), std::nullopt);
    EXPECT_EQ(store.read_text("radio_sw"), std::nullopt);
    std::string const said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("radio_sw ignored: not a regular file"), std::string::npos) << said;
    EXPECT_EQ(store.read("missing"), std::nullopt);
}

TEST_F(StoreTest, ProfilesOfAWrongSizeAreIgnored)
{
    Store store(m_folder);
    store.write_text("profiles", "not a profile");
    EXPECT_TRUE(store.profiles().empty());
    store.write_text("profiles", ""); // found by the store's fuzz target
    EXPECT_TRUE(store.profiles().empty());
}

// A temporary is a new file only its owner reads, under a name no one can plant beforehand;
// one left by a writer since killed goes with the next write into its folder, a live
// writer's stays.
TEST_F(StoreTest, TemporariesAreNewPrivateAndClearedAfterKilledWriters)
{
    std::string const target = m_folder + "/out.prof";
    std::vector<std::string> seen;
    auto temporaries = [&] {
        std::vector<std::string> out;
        for (auto const& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().filename().string().find(".tmp.") != std::string::npos)
                out.push_back(entry.path().filename().string());
        return out;
    };
    ASSERT_TRUE(replace_file(target, { 'a' }, [&] {
        seen = temporaries();
        ASSERT_EQ(seen.size(), 1u);
        struct stat info {};
        ASSERT_EQ(::lstat((m_folder + "/" + seen[0]).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }));
    // Random names: two writes of one process never share one.
    ASSERT_TRUE(replace_file(target, { 'b' }, [&] { EXPECT_NE(temporaries(), seen); }));
    for (int kill = 0; kill < 3; ++kill) {
        int const status = in_child([&] { replace_file(target, std::vector<std::uint8_t>(4096, 'k'), [] { ::raise(SIGKILL); }); });
        EXPECT_EQ(status, -SIGKILL);
    }
    std::string const live = "out.prof.tmp." + std::to_string(::getpid()) + ".0123456789abcdef";
    std::ofstream(m_folder + "/" + live) << "in use";
    EXPECT_EQ(temporaries().size(), 2u); // each killed writer cleared the one before it
    ASSERT_TRUE(replace_file(target, { 'c' }));
    EXPECT_EQ(temporaries(), std::vector<std::string> { live });
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "c");
}

// The lock is the store's, across processes: a writer that must not hang gives up at its limit
// while another process holds it, and writes once it is free. One thread takes it again freely.
TEST_F(StoreTest, AWriterWithALimitGivesUpWhileAnotherProcessHoldsTheLock)
{
    Store store(m_folder);
    int hold[2], held[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(held), 0);
    pid_t const holder = ::fork();
    if (holder == 0) {
        ::close(hold[1]);
        ::close(held[0]);
        Store child(m_folder);
        StoreLock lock(child);
        char c = 1;
        bool const told = ::write(held[1], &c, 1) == 1;
        bool const released = ::read(hold[0], &c, 1) >= 0; // until the test closes its end
        ::_exit(told && released ? 0 : 1);
    }
    ::close(held[1]);
    ::close(hold[0]);
    char c = 0;
    pollfd told { held[0], POLLIN, 0 };
    ASSERT_EQ(::poll(&told, 1, int(platform::testing::kGenerousBound.count())), 1);
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    store.set_wait_limit([] { return std::optional(std::chrono::milliseconds(20)); });
    EXPECT_FALSE(StoreLock(store).held());
    EXPECT_FALSE(store.write_text("active_profile", "Late"));
    ::close(hold[1]);
    auto const status = platform::testing::child_status_within(holder, platform::testing::kGenerousBound, "the lock holder");
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    ::close(held[0]);
    store.set_wait_limit([] { return std::optional(platform::testing::kGenerousBound); });
    StoreLock outer(store);
    ASSERT_TRUE(outer.held());
    EXPECT_TRUE(StoreLock(store, std::chrono::milliseconds(0)).held());
    EXPECT_TRUE(store.write_text("active_profile", "Now"));
    EXPECT_EQ(store.read_text("active_profile"), std::optional<std::string>("Now"));
}
