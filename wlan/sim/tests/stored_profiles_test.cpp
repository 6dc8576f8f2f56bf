/*
 * Checks the cache that ProfileStore keeps over a Store's "profiles" file. A thousand
 * case-insensitive lookups parse the file at most once, and a duplicate name resolves to the
 * earlier record. A reader whose cached file is truncated, rewritten, replaced by rename or
 * removed returns what a newly built reader returns. Each test gets its own temporary folder and
 * Store. age_file backdates the file so the cache may keep what it read, and fresh builds a
 * separate Store and ProfileStore to serve as the expected result.
 */
#include "wlan/sim/StoredProfiles.h"

#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileStore.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wlan::sim;
using wlan::profile::name_of;

namespace {

// The ID is i + 1, so IDs start at 1: i = 1 gives ID 2, which the duplicate-name test checks.
// Every seventh profile (i = 0, 7, 14, …) has bUseDiagnostic set, so a lookup can be checked
// beyond its name.
WLANPROFILE numbered(std::string const& stem, int i)
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, stem + std::to_string(i));
    wlan::profile::write_ssid(p, "Net");
    p.nProfileID = std::uint32_t(i + 1);
    p.wepDefaultKey = 1;
    p.bUseDiagnostic = i % 7 == 0 ? 1 : 0;
    return p;
}

// Builds profiles for indexes 0..n-1 in order; n = 3 gives stem0, stem1, stem2.
std::vector<WLANPROFILE> numbered_list(std::string const& stem, int n)
{
    std::vector<WLANPROFILE> out;
    for (int i = 0; i < n; ++i)
        out.push_back(numbered(stem, i));
    return out;
}

// Keeps the order, so a comparison catches both missing and reordered records.
std::vector<std::string> names_of(std::vector<WLANPROFILE> const& list)
{
    std::vector<std::string> out;
    for (auto const& p : list)
        out.push_back(name_of(p));
    return out;
}

class StoredProfilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array;
        // each test gets a folder of its own.
        char templ[] = "/tmp/vxsim-stored-XXXXXX";
        m_folder = ::mkdtemp(templ);
        m_store = std::make_unique<Store>(m_folder);
    }
    // Removes the folder and everything the test wrote into it.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The file as one last changed a while ago, so the cache may keep what it read.
    void age_file()
    {
        // The first entry, UTIME_OMIT, leaves the access time alone; the second sets the
        // modification time ten seconds back with zero nanoseconds.
        timespec const times[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) - 10, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, m_store->path_of("profiles").c_str(), times, 0), 0);
    }
    // What a reader that never read the store before sees.
    std::vector<WLANPROFILE> fresh() const
    {
        // A second Store over the same folder shares no cache with m_store, so its reader parses
        // the file as it is now.
        Store store(m_folder);
        return ProfileStore(store).profiles();
    }

    std::string m_folder;
    std::unique_ptr<Store> m_store;
};

}

TEST_F(StoredProfilesTest, AThousandLookUpsReadTheFileOnce)
{
    ASSERT_TRUE(m_store->save_profiles(numbered_list("Profile-", 999)));
    age_file();
    ProfileStore profiles(*m_store);
    // The count is taken after the reader is built, so the bound below covers the lookups alone.
    std::uint64_t const before = m_store->profile_parses();
    for (int i = 0; i < 999; ++i) {
        // Names are matched without regard to case.
        auto const found = profiles.find("PROFILE-" + std::to_string(i));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(name_of(*found), "Profile-" + std::to_string(i));
        // The flag follows i % 7, so this confirms the record behind the name is the right one.
        EXPECT_EQ(found->bUseDiagnostic, i % 7 == 0 ? 1u : 0u) << i;
    }
    // Indexes stop at 998, so this name is one past the last.
    EXPECT_FALSE(profiles.find("Profile-999"));
    // At most one parse across all 999 hits and the miss.
    EXPECT_LE(m_store->profile_parses() - before, 1u);
}

TEST_F(StoredProfilesTest, TheFirstOfTwoEqualNamesIsFound)
{
    auto list = numbered_list("P", 3);
    // Appended after P1; "p1" differs from "P1" only in case, so both names match the lookup.
    auto twin = numbered("p", 1);
    twin.nProfileID = 77;
    list.push_back(twin);
    ASSERT_TRUE(m_store->save_profiles(list));
    auto const found = ProfileStore(*m_store).find("P1");
    ASSERT_TRUE(found);
    // ID 2 belongs to P1 (i + 1 with i = 1), so the earlier record wins over the twin's 77.
    EXPECT_EQ(found->nProfileID, 2u);
}

// Another program changes the file behind a reader that has it cached: the reader's next call
// sees what a fresh read sees.
TEST_F(StoredProfilesTest, AChangedFileReadsAsAFreshReadDoes)
{
    // Each case pairs a name for the trace with a change made behind the reader's back.
    struct Case {
        char const* name;
        void (*change)(Store& store, std::string const& folder);
    };
    static Case const cases[] = {
        { "truncated in place",
            []([[maybe_unused]] Store& store, [[maybe_unused]] std::string const& folder) {
                // Keeps the first 150 of the 300 records.
                ASSERT_EQ(::truncate(store.path_of("profiles").c_str(), off_t(sizeof(WLANPROFILE) * 150)), 0);
            } },
        { "cut to a size that is no whole record",
            []([[maybe_unused]] Store& store, [[maybe_unused]] std::string const& folder) {
                // Leaves 150 whole records plus 3 stray bytes; the expectation is whatever a fresh
                // read makes of that.
                ASSERT_EQ(::truncate(store.path_of("profiles").c_str(), off_t(sizeof(WLANPROFILE) * 150 + 3)), 0);
            } },
        { "replaced by another writer's rename, same size",
            []([[maybe_unused]] Store& store, [[maybe_unused]] std::string const& folder) { ASSERT_TRUE(Store(folder).save_profiles(numbered_list("Other-", 300))); } },
        { "rewritten in place, same size",
            []([[maybe_unused]] Store& store, [[maybe_unused]] std::string const& folder) {
                // Writes the same byte count at offset 0, so the file's size is unchanged and only
                // its contents differ.
                auto const list = numbered_list("Again-", 300);
                int const fd = ::open(store.path_of("profiles").c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::pwrite(fd, list.data(), list.size() * sizeof(WLANPROFILE), 0), ssize_t(list.size() * sizeof(WLANPROFILE)));
                ::close(fd);
            } },
        { "removed", []([[maybe_unused]] Store& store, [[maybe_unused]] std::string const& folder) { ASSERT_EQ(::unlink(store.path_of("profiles").c_str()), 0); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same 300-record file.
        ASSERT_TRUE(m_store->save_profiles(numbered_list("Profile-", 300)));
        age_file();
        ProfileStore profiles(*m_store);
        // This lookup fills the cache before the change.
        ASSERT_TRUE(profiles.find("Profile-200"));
        c.change(*m_store, m_folder);
        // Read after the change by a reader with no cache.
        auto const expected = fresh();
        EXPECT_EQ(names_of(profiles.profiles()), names_of(expected));
        // Profile-200 should be found only if a fresh read has at least 201 records and the one at
        // index 200 has that name. After truncation to 150 that is false; after the rewrite with
        // "Again-" names it is false as well.
        EXPECT_EQ(profiles.find("Profile-200").has_value(), expected.size() > 200 && name_of(expected[200]) == "Profile-200");
    }
}
