// Which stations join the soft access point by band: 802.11b and g stations hear 2.4 GHz only,
// an 802.11n station either band unless its description names one; a station that cannot hear
// the band stays away without an event. On the band codes without 802.11n (0 at 2.4 GHz, 2 at
// 5 GHz) an 802.11n station gets an OFDM rate and makes no block-ack agreement.
#include "wlan/VxAPAPI/tests/ApLibraryFixture.h"

#include <algorithm>

#include <cstring>

using aptest::ApLibraryTest;

namespace {

std::string world()
{
    return "[world]\nos = 12\n11n = 1\nregion24 = 1\nregion5 = 7\n"
           "[adapter:one]\nname = First\nmac = 00:0A:00:00:00:01\ninit_delay_ms = 0\ndevice_model = 5\n"
           "[station:laptop]\nmac = 02:20:00:00:00:01\nphy = n\nmcs = 15\nbw40 = 1\nba_tids = 0\n"
           "[station:phone]\nmac = 02:20:00:00:00:02\nphy = g\n"
           "[station:printer]\nmac = 02:20:00:00:00:03\nphy = b\n"
           "[station:only24]\nmac = 02:20:00:00:00:04\nphy = n\nband = 2.4\n"
           "[station:only5]\nmac = 02:20:00:00:00:05\nphy = n\nband = 5\n";
}

constexpr char kAdapter[] = "00-0A-00-00-00-01";
constexpr char kLaptop[] = "02-20-00-00-00-01";
constexpr char kPhone[] = "02-20-00-00-00-02";
constexpr char kPrinter[] = "02-20-00-00-00-03";
constexpr char kOnly24[] = "02-20-00-00-00-04";
constexpr char kOnly5[] = "02-20-00-00-00-05";

// The rate word's mode field (bits 14-15 of the table's rate): 1 OFDM, 2 802.11n mixed.
unsigned rate_mode(std::uint16_t word) { return (word & 0xC000u) >> 14; }

}

TEST_F(ApLibraryTest, StationsJoinOnlyTheBandTheyHear)
{
    struct Case {
        char const* name;
        std::uint32_t band_code;
        std::uint32_t khz;
        std::vector<std::string> joined; // in the order they join
        unsigned laptop_mode;
        std::uint32_t agreements;
    };
    Case const cases[] = {
        { "channel 36, 5 GHz with 802.11n", 8, 5180000, { kLaptop, kOnly5 }, 2, 1 },
        { "channel 6, 2.4 GHz with 802.11n", 9, 2437000, { kLaptop, kPhone, kPrinter, kOnly24 }, 2, 1 },
        { "channel 6, 2.4 GHz without 802.11n", 0, 2437000, { kLaptop, kPhone, kPrinter, kOnly24 }, 1, 0 },
        { "channel 36, 5 GHz without 802.11n", 2, 5180000, { kLaptop, kOnly5 }, 1, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        load(world());
        serve();
        step(0);
        events();
        ApConfigData config {};
        m_api.ReadConfigData(&config);
        config.WirelessMode = c.band_code;
        config.lFreq = c.khz;
        // A new name restarts the network whatever the channel was.
        config.SsidLen = 5;
        std::memcpy(config.Ssid, "Bands", 5);
        ASSERT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 1);
        step(0);

        std::vector<Event> expected { { kAdapter, 0 } };
        for (auto const& mac : c.joined)
            expected.push_back({ mac, 1 });
        auto seen = events();
        // Whoever was there before the change left first; only what follows the restart counts.
        auto const restart = std::find(seen.begin(), seen.end(), Event { kAdapter, 0 });
        ASSERT_NE(restart, seen.end());
        EXPECT_EQ(std::vector<Event>(restart, seen.end()), expected) << "no event for a station that cannot hear";

        KT_802_11_MAC_TABLE table {};
        ASSERT_EQ(m_api.QueryMacTable(&table), 1);
        ASSERT_EQ(table.Count, c.joined.size());
        EXPECT_EQ(rate_mode(table.Entry[0].TxRate), c.laptop_mode);
        if (c.laptop_mode == 1) {
            EXPECT_EQ(table.Entry[0].TxRate & 0x7Fu, 7u) << "the best OFDM rate, 54 Mbps";
        }
        BA_TABLE agreements {};
        ASSERT_EQ(m_api.QueryBATable(&agreements), 1);
        EXPECT_EQ(agreements.RecipientCount, c.agreements);
        BA_REQUEST add {};
        std::uint8_t const laptop[6] = { 0x02, 0x20, 0, 0, 0, 1 };
        std::memcpy(add.Mac, laptop, 6);
        add.Tid = 3;
        add.WindowSize = 32;
        EXPECT_EQ(m_api.SetIMMEBA(add), c.agreements ? 1 : 0);
        unload();
        std::filesystem::remove_all(m_folder + "/store");
    }
}
