/*
 * These tests cover ProfileStore over a Store kept in a temporary folder: adding, renaming and
 * removing profiles, refusing names that differ only in case, clamping out-of-range fields,
 * choosing ids, the PAC-list copy protocol, and exporting and importing profile files. The fixture
 * puts the store in a "store" subfolder, so exported and imported files sit beside it rather than
 * inside it. Crash behaviour is tested by forking a child through in_child. That child is either
 * killed from the store's before-rename hook or limited by RLIMIT_FSIZE, and the parent then
 * reopens the store and checks that each profile kept both its old name and its PAC list, or both
 * its new ones.
 */
#include "wlan/sim/ProfileStore.h"
#include "platform/user/BoundedWaits.h"

#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wlan::sim;
using wlan::profile::name_of;

namespace {

// The record is zero-initialised, so every field left unset is 0; wepDefaultKey is set to 1, the
// value the sanitising test expects an out-of-range key to become.
WLANPROFILE record(char const* name, std::uint32_t id, char const* ssid = "Net")
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, name);
    wlan::profile::write_ssid(p, ssid);
    p.nProfileID = id;
    p.wepDefaultKey = 1;
    return p;
}

// snprintf truncates and terminates both texts; the Path ends in ".pac", so these entries also
// pass the import filter tested below.
PAC_ENTRY pac(char const* name)
{
    PAC_ENTRY e {};
    std::snprintf(e.Name, sizeof e.Name, "%s", name);
    std::snprintf(e.Path, sizeof e.Path, "/pac/%s.pac", name);
    e.Value = 1;
    return e;
}

// Returns the profile names in stored order, so tests can check both position and membership.
std::vector<std::string> names(ProfileStore const& s)
{
    std::vector<std::string> out;
    for (auto const& p : s.profiles())
        out.push_back(name_of(p));
    return out;
}

// The child runs body and then calls _exit(0), which skips the gtest and atexit teardown inherited
// from the parent. The result is the exit code, or the negated signal number; a child that gives
// no status within the bound is also reported as -SIGKILL.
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

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vxsim-profiles-XXXXXX";
        m_folder = ::mkdtemp(templ);
        // The store lives in a subfolder, so the files made by file() never fall among the store's
        // keys.
        m_store = std::make_unique<Store>(m_folder + "/store");
        m_profiles = std::make_unique<ProfileStore>(*m_store);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    ProfileStore& profiles() { return *m_profiles; }
    std::string file(char const* name) const { return m_folder + "/" + name; }
    void write_bytes(std::string const& path, std::vector<std::uint8_t> const& bytes)
    {
        // Truncating makes each call replace the whole file, which matters where one path is
        // reused for several cases.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string m_folder;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<ProfileStore> m_profiles;
};

}

TEST_F(ProfileStoreTest, RenameInPlaceKeepsPositionAndPacList)
{
    // An empty old name means add; write answers 1 on success.
    ASSERT_EQ(profiles().write("", record("A", 1)), 1);
    ASSERT_EQ(profiles().write("", record("B", 2)), 1);
    ASSERT_EQ(profiles().write("", record("C", 3)), 1);
    ASSERT_TRUE(profiles().set_pac_list("B", { pac("one"), pac("two") }));
    // The old name is matched without regard to case.
    EXPECT_EQ(profiles().write("b", record("Renamed", 2, "Other")), 1);
    // The renamed record keeps B's position, between A and C, and its PAC list moves with it.
    EXPECT_EQ(names(profiles()), (std::vector<std::string> { "A", "Renamed", "C" }));
    EXPECT_EQ(profiles().pac_list("Renamed").size(), 2u);
    EXPECT_TRUE(profiles().pac_list("B").empty());
    // The lookup ignores case, and the record now holds the SSID given in the rename.
    EXPECT_EQ(wlan::profile::read_ssid(*profiles().find("renamed")), "Other");
    // An unknown old name appends.
    EXPECT_EQ(profiles().write("Nobody", record("D", 4)), 1);
    EXPECT_EQ(names(profiles()).back(), "D");
}

TEST_F(ProfileStoreTest, DuplicateNameWritesNothing)
{
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    ASSERT_EQ(profiles().write("", record("Work", 2)), 1);
    auto const before = m_store->read("profiles");
    // -16 is the answer for a name already held in any case, both when adding and when renaming
    // another profile (Work) to it.
    EXPECT_EQ(profiles().write("", record("HOME", 3)), -16);
    EXPECT_EQ(profiles().write("Work", record("home", 2)), -16);
    // Comparing the raw key shows that the refused writes left the stored bytes untouched.
    EXPECT_EQ(m_store->read("profiles"), before);
    EXPECT_EQ(profiles().write("Home", record("HOME", 1)), 1); // its own name in another case
    EXPECT_TRUE(profiles().name_taken("home"));
    EXPECT_FALSE(profiles().name_taken("Cafe"));
}

TEST_F(ProfileStoreTest, RecordsAreSanitisedOnTheWayIn)
{
    WLANPROFILE p = record("Bad", 1);
    // Three out-of-range fields: an SSID length of 500, a PSK length of 99 and a default WEP key
    // of 9.
    p.SSID.SsidLength = 500;
    p.nPskKeyLen = 99;
    p.wepDefaultKey = 9;
    ASSERT_EQ(profiles().write("", p), 1);
    // m_store->profiles() reads the records as stored, so these checks see what the write kept:
    // 32, 64 and 1.
    auto const stored = m_store->profiles();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SSID.SsidLength, 32u);
    EXPECT_EQ(stored[0].nPskKeyLen, 64u);
    EXPECT_EQ(stored[0].wepDefaultKey, 1u);
}

TEST_F(ProfileStoreTest, DeleteRemovesPacListClearsActiveNameAndRecordsTheFlag)
{
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    ASSERT_EQ(profiles().write("", record("Work", 2)), 1);
    ASSERT_TRUE(profiles().set_pac_list("Home", { pac("x") }));
    ASSERT_TRUE(profiles().set_active_name("Work"));
    // The second argument is the flag that last_delete_flag reports back. Removing Home leaves the
    // active name "Work" alone; removing Work, the active profile, empties it.
    EXPECT_TRUE(profiles().remove("home", 1));
    EXPECT_EQ(profiles().active_name(), "Work");
    EXPECT_EQ(profiles().last_delete_flag(), std::optional<std::uint32_t>(1));
    EXPECT_TRUE(profiles().pac_list("Home").empty());
    EXPECT_TRUE(profiles().remove("WORK", 0));
    EXPECT_EQ(profiles().active_name(), "");
    EXPECT_EQ(profiles().last_delete_flag(), std::optional<std::uint32_t>(0));
    // A name that is no longer present answers false.
    EXPECT_FALSE(profiles().remove("Work", 0));
}

TEST_F(ProfileStoreTest, IdsAreTheLowestFreeFromOneTo999)
{
    EXPECT_EQ(profiles().next_id(), "1");
    EXPECT_EQ(profiles().check_id("1"), 1);
    ASSERT_EQ(profiles().write("", record("A", 1)), 1);
    ASSERT_EQ(profiles().write("", record("C", 3)), 1);
    EXPECT_EQ(profiles().next_id(), "2");
    struct Case {
        char const* text;
        int answer;
    };
    // With ids 1 and 3 in use, 1 means free and within 1..999, and 0 covers a taken id, an id out
    // of range and text that is not a number.
    constexpr Case cases[] = { { "1", 0 }, { "2", 1 }, { "3", 0 }, { "999", 1 }, { "0", 0 }, { "1000", 0 }, { "x", 0 }, { "", 0 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profiles().check_id(c.text), c.answer);
    }
    std::vector<WLANPROFILE> full;
    for (std::uint32_t id = 1; id <= 999; ++id)
        full.push_back(record(("P" + std::to_string(id)).c_str(), id));
    // save_profiles fills all 999 ids in one step, going around write.
    ASSERT_TRUE(m_store->save_profiles(full));
    EXPECT_EQ(profiles().next_id(), "0");
    // A full store answers 3 even for "1000", which answered 0 while there was room, so the full
    // case is decided before the range is checked.
    EXPECT_EQ(profiles().check_id("5"), 3);
    EXPECT_EQ(profiles().check_id("1000"), 3);
}

TEST_F(ProfileStoreTest, PacListsFollowTheListProtocol)
{
    // The empty name takes a list although no profile has it, unlike the name of a removed profile
    // in the orphan test.
    ASSERT_TRUE(profiles().set_pac_list("", { pac("a"), pac("b"), pac("c") }));
    std::uint32_t count = 0;
    // A null buffer asks only for the size: the answer is 1, with count set to 3.
    EXPECT_EQ(profiles().copy_pac_list("", nullptr, count), 1);
    EXPECT_EQ(count, 3u);
    PAC_ENTRY entries[3] {};
    count = 2;
    // A buffer declared too small answers -10, sets count to the size needed and leaves the buffer
    // untouched (the first name is still empty).
    EXPECT_EQ(profiles().copy_pac_list("", entries, count), -10);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(entries[0].Name[0], '\0');
    EXPECT_EQ(profiles().copy_pac_list("", entries, count), 1);
    EXPECT_STREQ(entries[2].Name, "c");
    EXPECT_STREQ(entries[2].Path, "/pac/c.pac");
    // Unterminated texts come back terminated.
    PAC_ENTRY full {};
    // The Name is filled to its last byte with no terminator.
    std::memset(full.Name, 'n', sizeof full.Name);
    ASSERT_EQ(profiles().write("", record("P", 1)), 1);
    ASSERT_TRUE(profiles().set_pac_list("P", { full }));
    // The lookup with "p" finds the list stored under "P".
    EXPECT_EQ(std::strlen(profiles().pac_list("p")[0].Name), 255u);
}

TEST_F(ProfileStoreTest, AWriteInterruptedBeforeItsRenameLeavesTheOldStore)
{
    ASSERT_EQ(profiles().write("", record("Old", 1)), 1);
    int const status = in_child([&] {
        Store child(m_store->folder());
        // The child kills itself after its new data is written but before the rename that would
        // put it in place.
        child.set_before_rename_hook([] { ::raise(SIGKILL); });
        ProfileStore(child).write("Old", record("New", 1));
    });
    EXPECT_EQ(status, -SIGKILL);
    // A new Store object reads the folder afresh, so the check sees what is on disk rather than
    // anything cached by the fixture's store.
    Store reopened(m_store->folder());
    EXPECT_EQ(names(ProfileStore(reopened)), (std::vector<std::string> { "Old" }));
}

TEST_F(ProfileStoreTest, ExportDeleteImportGivesTheSameRecord)
{
    WLANPROFILE p = record("Travel", 7, "Airport");
    wlan::profile::write_psk(p, "secret-key");
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    ASSERT_EQ(profiles().write("", p), 1);
    ASSERT_TRUE(profiles().set_pac_list("Travel", { pac("t") }));
    auto const before = *profiles().find("Travel");
    // Export finds the profile under a lower-case name and answers 1; import answers 0 on success.
    ASSERT_EQ(profiles().export_profile("travel", file("t.prof")), 1);
    ASSERT_TRUE(profiles().remove("Travel", 0));
    EXPECT_EQ(profiles().import_profile(file("t.prof")), 0);
    auto const after = profiles().find("Travel");
    ASSERT_TRUE(after);
    // The imported record matches the exported one byte for byte, its id 7 included, because that
    // id was free again after the removal.
    EXPECT_EQ(std::memcmp(&before, &*after, sizeof before), 0);
    EXPECT_EQ(profiles().pac_list("Travel").size(), 1u);
    // The re-imported profile comes after Home, since import appends.
    EXPECT_EQ(names(profiles()), (std::vector<std::string> { "Home", "Travel" }));
    // Exporting an unknown name answers 0 and creates no file.
    EXPECT_EQ(profiles().export_profile("Nobody", file("n.prof")), 0);
    EXPECT_FALSE(std::filesystem::exists(file("n.prof")));
}

TEST_F(ProfileStoreTest, ImportAnswersEachKindOfFile)
{
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    // fresh has a new name and a free id; present differs from Home only in case; taken_id asks
    // for Home's id 1 and carries a one-entry list.
    ProfileFileEntry const fresh { record("Fresh", 5), {} };
    ProfileFileEntry const present { record("HOME", 9), {} };
    ProfileFileEntry const taken_id { record("Second", 1), { pac("s") } };
    auto const good = format_profile_file({ fresh });
    auto truncated = good;
    truncated.resize(good.size() - 20);
    auto corrupt = good;
    corrupt[12] ^= 0xFF; // the record size
    auto trailing = good;
    trailing.push_back(0);
    struct Case {
        char const* name;
        std::vector<std::uint8_t> bytes;
        int answer;
    };
    // The answers: -15 for a file with no profile, -14 for more than one, -16 for a name already
    // present, -17 for a file that cannot be read or is malformed, and -18 for an empty name.
    Case const cases[] = {
        { "no profile", format_profile_file({}), -15 },
        { "two profiles", format_profile_file({ fresh, fresh }), -14 },
        { "name present in another case", format_profile_file({ present }), -16 },
        { "truncated", truncated, -17 },
        { "corrupt header", corrupt, -17 },
        { "bytes after the end", trailing, -17 },
        { "empty file", {}, -17 },
        { "profile without a name", format_profile_file({ { record("", 6), {} } }), -18 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(file("in.prof"), c.bytes);
        EXPECT_EQ(profiles().import_profile(file("in.prof")), c.answer);
        // After each refused import the store still holds Home alone.
        EXPECT_EQ(profiles().profiles().size(), 1u);
    }
    EXPECT_EQ(profiles().import_profile(file("missing.prof")), -17);
    write_bytes(file("in.prof"), format_profile_file({ taken_id }));
    EXPECT_EQ(profiles().import_profile(file("in.prof")), 0);
    auto const second = profiles().find("Second");
    ASSERT_TRUE(second);
    // Id 1 belongs to Home, so the import gives the profile 2, the lowest free id, and keeps its
    // list.
    EXPECT_EQ(second->nProfileID, 2u);
    EXPECT_EQ(profiles().pac_list("Second").size(), 1u);
}

// A profile file's PAC list is another machine's data: only entries naming a ".pac" file stay.
TEST_F(ProfileStoreTest, ImportKeepsOnlyPacEntriesNamingPacFiles)
{
    // Name and Path get the same text, so the filter is tested on the path alone.
    auto entry = [](char const* path) {
        PAC_ENTRY e {};
        std::snprintf(e.Name, sizeof e.Name, "%s", path);
        std::snprintf(e.Path, sizeof e.Path, "%s", path);
        return e;
    };
    ProfileFileEntry const hostile { record("Hostile", 3),
        { entry("/opt/zorvel/VxWLAPI.so"), entry("/opt/zorvel/Zorvel.ini"), entry("/opt/zorvel/corp.pac"), entry(""),
            entry(".pac"), entry("/opt/zorvel/pac"), entry("/opt/zorvel/x.pac.so"), entry("/opt/zorvel/OLD.PAC") } };
    write_bytes(file("in.prof"), format_profile_file({ hostile }));
    ASSERT_EQ(profiles().import_profile(file("in.prof")), 0);
    auto const kept = profiles().pac_list("Hostile");
    // Of the eight entries, only the two whose path ends in ".pac", in either case, are kept, in
    // their original order. The empty path, the bare ".pac", the path ending in "pac" without a
    // dot, and the path with ".pac" followed by another suffix are all dropped.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_STREQ(kept[0].Path, "/opt/zorvel/corp.pac");
    EXPECT_STREQ(kept[1].Path, "/opt/zorvel/OLD.PAC");
}

TEST_F(ProfileStoreTest, AnExportThatCannotBeWrittenKeepsTheOldFile)
{
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    write_bytes(file("old.prof"), { 'o', 'l', 'd' });
    // The system refuses the write past 100 bytes (as a full disk would), whoever runs the test.
    int const status = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit const limit { 100, 100 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(profiles().export_profile("Home", file("old.prof")));
    });
    EXPECT_EQ(status, 0);
    std::ifstream in(file("old.prof"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // No temporary named with ".tmp." is left beside the target.
    for (auto const& entry : std::filesystem::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

// A change of a profile and its PAC list is one step: a writer killed at any of its file
// replacements leaves the old profile with its list, or (the journal replayed at the next open)
// the new one with it; never a list under the wrong name, never one handed to a newcomer.
TEST_F(ProfileStoreTest, AKilledChangeLeavesTheProfileWholeUnderOneOfItsNames)
{
    // 1024 entries give each list a size that a reader could not mistake for any other.
    std::vector<PAC_ENTRY> const many(kMaxPacEntries, pac("m"));
    ASSERT_EQ(kMaxPacEntries, 1024u);
    std::string const folder = m_store->folder();
    struct Case {
        char const* name;
        std::function<void(ProfileStore&)> change;
        std::vector<std::vector<std::string>> outcomes; // the profile names with the list, before and after
    };
    // The import case reads this file, which holds "Imported" with a full list.
    write_bytes(file("in.prof"), format_profile_file({ { record("Imported", 9), many } }));
    // Each case starts from a copy of one store holding "Old" with its list.
    std::string const seed = file("seed");
    {
        // The seed store is built once, and each run starts from a fresh copy of it.
        Store fresh(seed);
        ProfileStore setup(fresh);
        ASSERT_EQ(setup.write("", record("Old", 1)), 1);
        ASSERT_TRUE(setup.set_pac_list("Old", many));
    }
    Case const cases[] = {
        { "rename", [](ProfileStore& s) { s.write("Old", record("New", 1)); }, { { "Old" }, { "New" } } },
        { "remove", [](ProfileStore& s) { s.remove("Old", 0); }, { { "Old" }, {} } },
        { "import", [&](ProfileStore& s) { s.import_profile(file("in.prof")); }, { { "Old" }, { "Old", "Imported" } } },
    };
    for (auto const& c : cases) {
        for (int kill_at = 1; kill_at <= 3; ++kill_at) { // the journal, the first key, the next
            SCOPED_TRACE(std::string(c.name) + ", killed at replacement " + std::to_string(kill_at));
            // Each kill point starts again from the seed, so no run sees what an earlier killed
            // run left behind.
            std::filesystem::remove_all(folder);
            std::filesystem::copy(seed, folder);
            int const status = in_child([&] {
                Store child(folder);
                int renames = 0;
                // The counter counts the renames of this child's store, and the signal comes at
                // the kill_at-th.
                child.set_before_rename_hook([&] {
                    if (++renames == kill_at)
                        ::raise(SIGKILL);
                });
                ProfileStore profiles(child);
                c.change(profiles);
            });
            // A status of 0 means the change took fewer replacements than kill_at and finished.
            EXPECT_TRUE(status == -SIGKILL || status == 0) << status;
            Store reopened(folder);
            ProfileStore after(reopened);
            auto const now = names(after);
            EXPECT_TRUE(now == c.outcomes[0] || now == c.outcomes[1]) << ::testing::PrintToString(now);
            // Every name left standing still carries its full list of 1024 entries.
            for (auto const& name : now)
                EXPECT_EQ(after.pac_list(name).size(), 1024u) << name;
            // The name given up, added again, starts without a list.
            for (char const* freed : { "Old", "New" }) {
                if (after.find(freed))
                    continue;
                // Id 50 is free in every outcome, so the write fails only if the name itself is
                // refused.
                ASSERT_EQ(after.write("", record(freed, 50)), 1);
                EXPECT_EQ(after.pac_list(freed).size(), 0u) << freed;
            }
        }
    }
}

// A list left by an older writer without its profile is no one's: not read, and gone with the
// next change.
TEST_F(ProfileStoreTest, AnOrphanPacListIsNeverInherited)
{
    ASSERT_EQ(profiles().write("", record("Gone", 1)), 1);
    ASSERT_TRUE(profiles().set_pac_list("Gone", { pac("g") }));
    auto const lists = m_store->read("pac_lists");
    ASSERT_TRUE(profiles().remove("Gone", 0));
    // Putting the old pac_lists value back leaves a list for a name that has no profile.
    ASSERT_TRUE(m_store->write("pac_lists", *lists)); // as a writer killed between the two keys left it
    EXPECT_TRUE(profiles().pac_list("Gone").empty());
    // A list cannot be set for a name that has no profile.
    EXPECT_FALSE(profiles().set_pac_list("Gone", { pac("x") }));
    ASSERT_EQ(profiles().write("", record("gone", 2)), 1);
    // The re-added name, differing only in case, does not inherit the leftover list.
    EXPECT_TRUE(profiles().pac_list("gone").empty());
    // That write also emptied the pac_lists key.
    EXPECT_EQ(m_store->read("pac_lists")->size(), 0u);
}

// A store that cannot take the change (a full disk: writes past 40 bytes refused) leaves every
// profile as it was and says so; reading goes on.
TEST_F(ProfileStoreTest, AFullDiskFailsTheChangeAndKeepsTheStore)
{
    ASSERT_EQ(profiles().write("", record("Home", 1)), 1);
    ASSERT_TRUE(profiles().set_pac_list("Home", { pac("h") }));
    write_bytes(file("in.prof"), format_profile_file({ { record("Fresh", 5), { pac("f") } } }));
    int const status = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit const limit { 40, 40 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Store child(m_store->folder());
        ProfileStore s(child);
        // The child exits 0 only if every change fails with its own answer: kCannotWrite for the
        // import, kFailed for the rename, false for the removal and for the list. Reading must
        // also still find Home with its one-entry list.
        bool const failed = s.import_profile(file("in.prof")) == ProfileStore::kCannotWrite
            && s.write("Home", record("Away", 1)) == ProfileStore::kFailed && !s.remove("Home", 0)
            && !s.set_pac_list("Home", { pac("a"), pac("b") }) && s.find("Home") && s.pac_list("Home").size() == 1;
        ::_exit(failed ? 0 : 1);
    });
    EXPECT_EQ(status, 0);
    // Reopening the store shows that the refused changes left nothing behind on disk.
    Store reopened(m_store->folder());
    ProfileStore after(reopened);
    EXPECT_EQ(names(after), (std::vector<std::string> { "Home" }));
    EXPECT_EQ(after.pac_list("Home").size(), 1u);
}
