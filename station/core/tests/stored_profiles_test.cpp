// The one reader of the stored profile list: over the library stand-in as the program loads it,
// and over a list that grows between the size and the read, as another program's writes make it.
#include "station/core/StoredProfiles.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/StandInLibraryTest.h"
#include "wlan/profile/ProfileFields.h"

#include <string>
#include <vector>

using station::core::read_stored_profiles;
using station::testing::ProgramFolder;
using station::testing::named;

namespace {


// Profile names in list order.
std::vector<std::string> names(std::vector<WLANPROFILE> const& profiles)
{
    std::vector<std::string> out;
    for (WLANPROFILE const& p : profiles)
        out.push_back(wlan::profile::name_of(p));
    return out;
}

using StoredProfilesOverStandIn = station::testing::StandInLibraryTest;

// A list protocol as the library answers it (1 for success, -10 and the needed count for a
// buffer too small), over a list that gains `grow` records after each size query, and whose
// reads fail when `broken`.
struct GrowingList {
    // Records visible to the next call.
    std::vector<WLANPROFILE> stored;
    // Records waiting to join stored, one for each size query or too-small read.
    std::vector<WLANPROFILE> added;
    // When set, every read that has a buffer fails.
    bool broken {};
    // Counts only calls made with a buffer; size queries are not counted.
    int reads {};

    // One shared instance, because a plain function bound into the slot cannot carry state.
    static GrowingList& the()
    {
        static GrowingList list;
        return list;
    }
    static int read(WLANPROFILE* buffer, VXWL_U32* count)
    {
        GrowingList& l = the();
        if (!count)
            return VXWL_ERROR_FAIL;
        // Reports the size before the list grows, then moves one waiting record in, so the next
        // read sees one more than was reported.
        if (!buffer) {
            *count = VXWL_U32(l.stored.size());
            if (!l.added.empty()) {
                l.stored.push_back(l.added.front());
                l.added.erase(l.added.begin());
            }
            return VXWL_ERROR_SUCCESS;
        }
        ++l.reads;
        if (l.broken)
            return VXWL_ERROR_FAIL;
        // The needed count is the current size, and the list then grows again, so a retry with
        // that count can also fall short.
        if (*count < l.stored.size()) {
            *count = VXWL_U32(l.stored.size());
            if (!l.added.empty()) { // the list grows again before the second read
                l.stored.push_back(l.added.front());
                l.added.erase(l.added.begin());
            }
            return VXWL_ERROR_BUFFER_TOO_SMALL;
        }
        std::copy(l.stored.begin(), l.stored.end(), buffer);
        *count = VXWL_U32(l.stored.size());
        return VXWL_ERROR_SUCCESS;
    }
};

class StoredProfilesOverGrowingList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears state left by earlier tests; the case loop resets it again for each case.
        GrowingList::the() = GrowingList {};
        G_VxWlLib.VXWL_ReadProfileList.bind(&GrowingList::read);
    }
    void TearDown() override { G_VxWlLib.VXWL_ReadProfileList.bind(nullptr); }
};

}

TEST_F(StoredProfilesOverStandIn, ReadsWhatTheStoreHolds)
{
    auto none = read_stored_profiles();
    ASSERT_TRUE(none.has_value());
    // An empty store is a list with nothing in it, not a missing list.
    EXPECT_TRUE(none->empty());

    for (char const* name : { "HomeNet 5G", "Corner Cafe", "Office" }) {
        WLANPROFILE p = named(name);
        ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &p), VXWL_ERROR_SUCCESS);
    }
    auto const three = read_stored_profiles();
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(names(*three), (std::vector<std::string> { "HomeNet 5G", "Corner Cafe", "Office" }));
}

TEST_F(StoredProfilesOverGrowingList, AListThatGrewIsAskedOnceMore)
{
    struct Case {
        char const* name;
        std::vector<char const*> stored;
        std::vector<char const*> added;
        bool broken;
        std::optional<std::vector<std::string>> want;
        int reads;
    };
    // Traces: "one added" reports 1 and gains B; a read with room for 1 gets -10 and count 2; a
    // retry with room for 2 succeeds, which makes 2 reads. "grew twice" gains C before the retry,
    // so room for 2 falls short against 3 and there is no list. A count of 0 skips the read, so a
    // record added after the size query is not seen.
    Case const cases[] = {
        { "unchanged", { "A", "B" }, {}, false, std::vector<std::string> { "A", "B" }, 1 },
        { "empty: no read at all", {}, {}, false, std::vector<std::string> {}, 0 },
        { "one added after the size query", { "A" }, { "B" }, false, std::vector<std::string> { "A", "B" }, 2 },
        { "added to an empty list", {}, { "A" }, false, std::vector<std::string> {}, 0 },
        { "grew twice: no list rather than a part of one", { "A" }, { "B", "C" }, false, std::nullopt, 2 },
        { "the read fails", { "A" }, {}, true, std::nullopt, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GrowingList& l = GrowingList::the();
        l = GrowingList {};
        for (char const* n : c.stored)
            l.stored.push_back(named(n));
        for (char const* n : c.added)
            l.added.push_back(named(n));
        l.broken = c.broken;
        auto const got = read_stored_profiles();
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(names(*got), *c.want);
        }
        EXPECT_EQ(l.reads, c.reads);
    }
}

TEST_F(StoredProfilesOverGrowingList, AFailedSizeQueryIsNoList)
{
    // A failing size query gives no list.
    G_VxWlLib.VXWL_ReadProfileList.bind([](WLANPROFILE*, VXWL_U32*) { return VXWL_ERROR_FAIL; });
    EXPECT_FALSE(read_stored_profiles().has_value());
    // A null slot also gives no list rather than a call through it.
    G_VxWlLib.VXWL_ReadProfileList.bind(nullptr); // a library without the export
    EXPECT_FALSE(read_stored_profiles().has_value());
}
