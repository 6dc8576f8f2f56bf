// Fetching the scan list through the library slot, the scan-finished flags, and digest texts.
#include "station/core/BssidQuery.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/core/tests/ScanFixtures.h"

#include <cstring>
#include <memory>

using station::testing::TraceAt;

namespace {

// A library that answers each call from a script, and records the sizes it was offered.
struct ScriptedQuery {
    // One scripted reply: what the call returns, the size it writes back, and an optional byte
    // pattern written over the start of the list.
    struct Answer {
        int result;
        VXWL_U32 size_out;
        std::uint8_t fill; // written over the first 8 bytes when nonzero
    };
    // Replies are taken in call order, so the second call gets answers[1]; they are static so the
    // plain function bound into the library slot can reach them.
    static inline std::vector<Answer> answers;
    // The size the caller offered on each call, recorded before the script overwrites it.
    static inline std::vector<VXWL_U32> offered;

    // Records the offered size first, so the reply index is the number of calls so far minus one;
    // at() throws if the code under test calls more often than the case scripted.
    static int query(void* list, VXWL_U32* size)
    {
        offered.push_back(*size);
        Answer const a = answers.at(offered.size() - 1);
        *size = a.size_out;
        // A fill of zero leaves the list untouched, which keeps the 0x5A pattern from SetUp
        // visible.
        if (a.fill)
            std::memset(list, a.fill, 8);
        return a.result;
    }
};

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedQuery::offered.clear();
        G_VxWlLib.VXWL_SiteSurveyQuery.bind(&ScriptedQuery::query);
        // The 0x5A pattern shows afterwards which bytes the query wrote and which it left.
        std::memset(list.get(), 0x5A, BSSID_LIST_BUFFER_SIZE);
    }
    // Unbinding keeps later tests from reaching a script meant for this fixture.
    void TearDown() override { G_VxWlLib.VXWL_SiteSurveyQuery.bind(nullptr); }

    std::unique_ptr<std::uint8_t[]> list { std::make_unique<std::uint8_t[]>(BSSID_LIST_BUFFER_SIZE) };
};

}

TEST_F(QueryTest, OffersTheFirstSizeAndRetriesOnceWithTheReportedSizeCutToTheBuffer)
{
    struct Case {
        const char* name;
        std::vector<ScriptedQuery::Answer> answers;
        std::vector<VXWL_U32> offered;
        int result;
        bool traced;
    } const cases[] = {
        { "success at once", { { 1, 900, 0 } }, { 15364 }, 1, false },
        { "too small, then success", { { -10, 20000, 0 }, { 1, 20000, 0 } }, { 15364, 20000 }, 1, false },
        { "wants more than the buffer", { { -10, 40000, 0 }, { 1, 0x8000, 0 } }, { 15364, 0x8000 }, 1, false },
        { "too small twice", { { -10, 40000, 0 }, { -10, 40000, 0 } }, { 15364, 0x8000 }, -10, true },
        { "failure", { { 0, 15364, 0 } }, { 15364 }, 0, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so the record of offered sizes is cleared for each
        // case here.
        ScriptedQuery::offered.clear();
        ScriptedQuery::answers = c.answers;
        // Failures are traced at level 1, so a level-1 trace is enough to catch the failure line.
        TraceAt trace(1);
        EXPECT_EQ(QueryBssidList(list.get()), c.result);
        EXPECT_EQ(ScriptedQuery::offered, c.offered);
        // The expected line carries the final result, and cases that succeed expect it to be
        // absent.
        std::string const line = "[Kivra] VXWL_SiteSurveyQuery() fail, return value = " + std::to_string(c.result);
        EXPECT_EQ(trace.contains(line), c.traced);
    }
}

TEST_F(QueryTest, AFailureLeavesTheBufferAsTheLibraryLeftIt)
{
    ScriptedQuery::answers = { { 0, 15364, 0x11 } };
    QueryBssidList(list.get());
    // The script wrote bytes 0 to 7, so byte 8 still holds 0x5A: a failed query neither clears nor
    // restores the list.
    EXPECT_EQ(list[0], 0x11);
    EXPECT_EQ(list[7], 0x11);
    EXPECT_EQ(list[8], 0x5A);
}

TEST(DigestText, ReadsWithinItsField)
{
    IE_INFO_WPA info {};
    // Seven bytes copy the six characters and their terminator.
    std::memcpy(info.ConfigMethods, "0x0084", 7);
    std::memset(info.DevicePasswordId, 'A', sizeof info.DevicePasswordId); // full: no terminator
    std::memset(info.SelectedRegistrar, 'Z', sizeof info.SelectedRegistrar);
    EXPECT_EQ(DigestText(info.ConfigMethods), "0x0084");
    // The field is filled to its end with no terminator, so the text stops at the field's size
    // rather than running on into the 'Z' bytes that follow.
    EXPECT_EQ(DigestText(info.DevicePasswordId), std::string(8, 'A'));
    EXPECT_EQ(DigestText(info.UuidE), "");
    // A null field gives empty text even when a size is given.
    EXPECT_EQ(DigestText(nullptr, 4), "");
}

TEST(ScanFinished, RaisesBothFlagsUnlessAWapiConnectionRuns)
{
    // The variable is static so the lambda can read it without a capture.
    static int wapi = 0;
    G_VxWlLib.VXWL_IsWAPIConnecting.bind([] { return wapi; });
    for (int connecting : { 1, 0 }) {
        SCOPED_TRACE(connecting);
        wapi = connecting;
        // Both flags are reset before each call, so a 0 afterwards shows the call did not raise
        // them.
        m_bSurveyComplete = 0;
        G_bScanComplete = 0;
        FuncScanFinished();
        // 1 - connecting gives 0 while a WAPI connection runs and 1 when none does.
        EXPECT_EQ(m_bSurveyComplete.load(), 1 - connecting);
        EXPECT_EQ(G_bScanComplete.load(), 1 - connecting);
    }
    G_VxWlLib.VXWL_IsWAPIConnecting.bind(nullptr);
}

// The scan list is a dump: its lines show at the dump level (4) and above, never among the
// failures a level-1 trace keeps.
TEST(ScanListTrace, ShowsOnlyAtTheDumpLevel)
{
    station::testing::ScanListBuffer list;
    // The first argument becomes the last byte of the MAC in the expected line, 02:00:00:00:00:0A.
    list.add(station::testing::scan_entry(0x0A, 6));
    std::vector<std::string> const lines { "[Kivra] NumberOfItems = 1", "[Kivra] Bssid[0] = 02:00:00:00:00:0A" };
    for (int level : { 1, 3, 4, 5 }) {
        SCOPED_TRACE(level);
        TraceAt trace(level);
        TraceBssidList(list.data());
        std::vector<std::string> shown;
        // Only the list's own lines are kept, so other trace output at the same level does not
        // affect the check.
        for (std::string const& line : trace.lines())
            if (line.find("NumberOfItems") != std::string::npos || line.find("Bssid[") != std::string::npos)
                shown.push_back(line);
        // Levels 1 and 3 must show none of the list lines, while levels 4 and 5 must show both, in
        // order.
        EXPECT_EQ(shown, level >= 4 ? lines : std::vector<std::string> {});
    }
}
