// Crowded worlds: a scan of thousands of access points lists the strongest within the program's
// buffer, and an access point with a thousand stations hands out association identifiers as a
// small one does.
#include "wlan/api/Records.h"
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/ScanList.h"
#include "wlan/sim/SoftAp.h"
#include "wlan/sim/World.h"
#include "wlan/sim/tests/GeneratedWorlds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace wlan::sim;

namespace {

struct Listed {
    std::string ssid;
    std::int32_t rssi;
};

// The entries of a list as the program reads them: count, then Length-chained records.
std::vector<Listed> read_list(std::vector<std::uint8_t> const& list)
{
    std::vector<Listed> out;
    std::uint32_t count = 0;
    std::memcpy(&count, list.data(), 4);
    std::size_t offset = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        NDIS_WLAN_BSSID_EX entry;
        EXPECT_LE(offset + sizeof entry, list.size());
        if (offset + sizeof entry > list.size())
            break;
        std::memcpy(&entry, list.data() + offset, sizeof entry);
        out.push_back({ std::string(reinterpret_cast<char const*>(entry.Ssid.Ssid), entry.Ssid.SsidLength), entry.Rssi });
        offset += entry.Length;
    }
    return out;
}

ApSpec ap_named(char const* ssid)
{
    ApSpec ap;
    ap.id = ssid;
    ap.ssid = ssid;
    ap.channel = 6;
    return ap;
}

}

// Strongest first, equal signals in the order seen; what does not fit is left out from the
// weak end, never a stronger one in favour of a weaker.
TEST(ScanListOrder, StrongestFirstTiesInOrderSeenCutAtTheLimit)
{
    struct Case {
        std::vector<std::pair<char const*, int>> seen;
        std::size_t fit; // entries the limit leaves room for
        std::vector<char const*> listed;
    };
    Case const cases[] = {
        { { { "a", -60 }, { "b", -40 }, { "c", -60 }, { "d", -40 }, { "e", -90 } }, 5, { "b", "d", "a", "c", "e" } },
        { { { "a", -60 }, { "b", -40 }, { "c", -60 }, { "d", -40 }, { "e", -90 } }, 3, { "b", "d", "a" } },
        { { { "a", -70 }, { "b", -70 }, { "c", -70 } }, 2, { "a", "b" } },
        { { { "weak", -94 }, { "strong", -20 } }, 1, { "strong" } },
        { {}, 4, {} },
    };
    for (auto const& c : cases) {
        std::vector<std::vector<std::uint8_t>> entries;
        for (auto const& [ssid, rssi] : c.seen)
            entries.push_back(build_entry(ap_named(ssid), rssi));
        // Every entry here has the same length: room for `fit` of them and not one more.
        std::uint32_t const each = entries.empty() ? 0 : std::uint32_t(entries[0].size());
        auto const list = build_list(entries, std::uint32_t(4 + c.fit * each + each - 1));
        std::vector<std::string> names;
        for (auto const& e : read_list(list))
            names.push_back(e.ssid);
        EXPECT_EQ(names, std::vector<std::string>(c.listed.begin(), c.listed.end())) << "case with " << c.seen.size()
                                                                                      << " seen, room for " << c.fit;
    }
}

// A crowded survey: 2,000 access points through the world's scan, listed in the buffer the
// program offers. No access point left out is stronger than the weakest listed one.
TEST(ScanListOrder, CrowdedScanListsTheStrongestThatFit)
{
    constexpr int kAps = 2000;
    World world(parse_scenario(test_worlds::generated_aps(kAps)).world, nullptr, 0);
    world.select_adapter(world.adapter_records().at(0), 0);
    ASSERT_TRUE(world.start_scan(0));
    world.advance(60'000);
    ASSERT_EQ(world.scan_entries().size(), std::size_t(kAps)) << "every generated access point is in range";

    auto const list = build_list(world.scan_entries(), BSSID_LIST_BUFFER_SIZE);
    ASSERT_LE(list.size(), std::size_t(BSSID_LIST_BUFFER_SIZE));
    auto const listed = read_list(list);
    ASSERT_GT(listed.size(), 100u);
    ASSERT_LT(listed.size(), std::size_t(kAps)) << "the air is more crowded than the buffer";

    std::map<std::string, int> shown; // ssid -> position
    for (std::size_t i = 0; i < listed.size(); ++i)
        shown[listed[i].ssid] = int(i);
    ASSERT_EQ(shown.size(), listed.size()) << "no access point twice";

    int const weakest_listed = listed.back().rssi;
    for (int i = 0; i < kAps; ++i) {
        char ssid[16];
        std::snprintf(ssid, sizeof ssid, "gen-%05d", i);
        int const rssi = test_worlds::generated_ap_rssi(i);
        if (!shown.contains(ssid)) {
            EXPECT_LE(rssi, weakest_listed) << ssid << " at " << rssi << " dBm is left out";
        } else {
            EXPECT_EQ(listed[std::size_t(shown[ssid])].rssi, rssi) << ssid;
        }
    }
    for (std::size_t i = 1; i < listed.size(); ++i) {
        EXPECT_GE(listed[i - 1].rssi, listed[i].rssi) << "position " << i;
        if (listed[i - 1].rssi == listed[i].rssi) {
            EXPECT_LT(listed[i - 1].ssid, listed[i].ssid) << "equal signals keep the world's order";
        }
    }
    EXPECT_EQ(listed.front().rssi, -20);
}

namespace {

class BusyAccessPoint : public ::testing::Test {
protected:
    static constexpr int kStations = 1024;

    BusyAccessPoint()
        : m_world(parse_scenario(test_worlds::generated_stations(kStations)).world, nullptr, 0)
    {
        m_world.select_adapter(m_world.adapter_records().at(0), 0);
        m_world.set_op_mode(1);
        // All stations join together as the network starts.
        m_world.softap_apply_config(default_ap_config(true, 1, 7), 0);
    }

    std::map<std::string, int> aids() const
    {
        std::map<std::string, int> out;
        for (auto const& [station, link] : m_world.associated_stations())
            out[station->id] = link->aid;
        return out;
    }
    void live(std::string const& line)
    {
        ASSERT_EQ(apply_live_command(m_world, line, 0), "") << line;
    }

    World m_world;
};

}

TEST_F(BusyAccessPoint, StationsJoiningTogetherGetOneToTheirCount)
{
    auto const all = aids();
    ASSERT_EQ(all.size(), std::size_t(kStations));
    std::vector<int> given;
    for (auto const& [station, link] : m_world.associated_stations())
        given.push_back(link->aid);
    std::vector<int> expected;
    for (int aid = 1; aid <= kStations; ++aid)
        expected.push_back(aid);
    EXPECT_EQ(given, expected);
    EXPECT_EQ(all.at("sta-00000"), 1);
    EXPECT_EQ(all.at("sta-01023"), 1024);
}

// A leaver's identifier goes to the next joiner; several free ones go smallest first, and
// after them the ones never given.
TEST_F(BusyAccessPoint, LeaversIdentifiersGoToTheNextJoinersSmallestFirst)
{
    live("sta-leave sta-00499"); // identifier 500
    live("sta-add late-1 mac=02:31:00:00:00:01 phy=g");
    EXPECT_EQ(aids().at("late-1"), 500);

    live("sta-leave sta-00799"); // 800
    live("sta-remove sta-00099"); // 100
    live("sta-leave sta-01023"); // 1024, the highest
    live("sta-add late-2 mac=02:31:00:00:00:02 phy=g");
    live("sta-add late-3 mac=02:31:00:00:00:03 phy=g");
    live("sta-add late-4 mac=02:31:00:00:00:04 phy=g");
    live("sta-join sta-00499");
    live("sta-add late-5 mac=02:31:00:00:00:05 phy=g");
    auto const now = aids();
    EXPECT_EQ(now.at("late-2"), 100);
    EXPECT_EQ(now.at("late-3"), 800);
    EXPECT_EQ(now.at("late-4"), 1024);
    EXPECT_EQ(now.at("sta-00499"), 1025) << "back after its identifier was taken";
    EXPECT_EQ(now.at("late-5"), 1026);
    EXPECT_EQ(now.size(), std::size_t(kStations) + 2);
}

// A network started anew hands out identifiers from 1 again.
TEST_F(BusyAccessPoint, RestartedNetworkCountsFromOne)
{
    live("sta-leave sta-00000");
    auto config = default_ap_config(true, 1, 7);
    std::memset(config.Ssid, 0, sizeof config.Ssid);
    std::memcpy(config.Ssid, "Other", 5);
    config.SsidLen = 5;
    m_world.softap_apply_config(config, 0);
    auto const all = aids();
    ASSERT_EQ(all.size(), std::size_t(kStations) - 1);
    EXPECT_EQ(all.at("sta-00001"), 1);
    EXPECT_EQ(all.at("sta-01023"), 1023);
}
