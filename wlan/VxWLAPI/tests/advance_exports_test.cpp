// The advanced settings' exports of the built library, bound by name as the program binds
// them: the stored record answers 0 until the first write, a standard user without the right
// changes nothing, the region query's argument order, the antenna word, and the conversions
// to the 802.11 values of the system's connection call; damaged stored records read as defaults.
#include "platform/system/Module.h"
#include "platform/user/Testing.h"
#include "wlan/api/Exports.h"
#include "wlan/sim/LiveLog.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The scenario the library reads through VXSIM_SCENARIO. The tests below expect its values back:
// region24 = 3 and region5 = 9 packed as 3 | 9 << 8, wireless_mode = 5 after damaged records, and
// chains = 3 as the antenna word 0x33.
constexpr char kWorld[] = R"(
[world]
admin = 1
wireless_mode = 5
region24 = 3
region5 = 9
region5_selectable = 0
[adapter:one]
name = One
chains = 3
)";

// Each test gets its own temporary folder holding the scenario file and the store, a loaded
// library and one selected adapter. TearDown unloads the library and deletes the folder.
class AdvanceExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the manual clock, live() moves time by exactly 100 ms instead of waiting in real
        // time.
        platform::testing::use_manual_clock();
        // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array rather
        // than a string literal.
        char templ[] = "/tmp/vxwlapi-advance-XXXXXX";
        m_folder = ::mkdtemp(templ);
        // The scenario file and both environment variables are in place before load(), which is
        // the first call into the library.
        std::ofstream(m_folder + "/world.ini") << kWorld;
        ::setenv("VXSIM_SCENARIO", (m_folder + "/world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", (m_folder + "/store").c_str(), 1);
        load();
    }
    void load()
    {
        // load() also runs a second time after unload() in the damaged-record test, so it has to
        // rebuild everything SetUp relies on.
        m_module = LoadLibrary((std::string(VXWLAPI_FOLDER) + "/VxWLAPI.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        fn<PFN_VXWL_Initial>("VXWL_Initial")("Vexlor", nullptr);
        // The buffer is a 4-byte header followed by room for exactly one AdapterEntry. The
        // capacity passed is therefore 1, and the entry is read at offset 4.
        std::vector<std::uint8_t> list(4 + sizeof(AdapterEntry));
        ASSERT_EQ(fn<PFN_VXWL_GetAvailableAdapters>("VXWL_GetAvailableAdapters")(list.data(), 1), VXWL_ERROR_SUCCESS);
        // Selecting an adapter answers 1 on success, while listing adapters answers
        // VXWL_ERROR_SUCCESS.
        ASSERT_EQ(fn<PFN_VXWL_AdapterSelect>("VXWL_AdapterSelect")(reinterpret_cast<AdapterEntry*>(list.data() + 4), nullptr, nullptr), 1);
    }
    void unload()
    {
        // The guard and the reset to nullptr let unload() run twice, as it does in the
        // damaged-record test and then in TearDown. They also keep later calls away from a freed
        // handle.
        if (m_module) {
            fn<PFN_VXWL_DeInitial>("VXWL_DeInitial")();
            FreeLibrary(m_module);
            m_module = nullptr;
        }
    }
    void TearDown() override
    {
        unload();
        platform::testing::reset_windows();
        std::filesystem::remove_all(m_folder);
    }
    template<typename Fn>
    Fn fn(char const* name)
    {
        // A missing export becomes a non-fatal failure that names the export, but the null pointer
        // is still returned to the caller.
        auto* f = reinterpret_cast<Fn>(GetProcAddress(m_module, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // A wlansim command, through the store's live log.
    void live(std::string const& line)
    {
        // The command goes into the store's live log. Advancing the clock and calling VXSIM_Settle
        // lets the loaded library take it in before the next assertion runs.
        wlan::sim::Store store(m_folder + "/store");
        ASSERT_TRUE(wlan::sim::append_live_command(store, line)) << line;
        platform::testing::advance(100);
        fn<void (*)()>("VXSIM_Settle")();
    }

    std::string m_folder;
    HMODULE m_module { nullptr };
};

}

TEST_F(AdvanceExportsTest, TheStoredRecordAnswersNothingUntilItIsWrittenAndApplyReachesTheDriver)
{
    auto read = fn<PFN_VXWL_ReadConfigData>("VXWL_ReadConfigData");
    auto write = fn<PFN_VXWL_WriteAdvanceCfgData>("VXWL_WriteAdvanceCfgData");
    auto set = fn<PFN_VXWL_SetAdvanceSetting>("VXWL_SetAdvanceSetting");
    auto region = fn<PFN_VXWL_QueryCountryRegion>("VXWL_QueryCountryRegion");
    auto mode = fn<PFN_VXWL_QueryWirelessMode>("VXWL_QueryWirelessMode");
    auto sta = fn<PFN_VXWL_QuerySTAConfig>("VXWL_QuerySTAConfig");

    ADVANCE_CONFIG_DATA config {};
    // Nothing has been written to the stored record yet, so the read answers 0 even though the
    // scenario defines a wireless mode.
    EXPECT_EQ(read(&config), 0);
    // The region word, then the 5 GHz flag, then the 2.4 GHz flag.
    VXWL_U32 word = 0, flag5 = 7, flag24 = 7;
    // The flags start at 7 so that the test can tell both of them were overwritten.
    ASSERT_EQ(region(&word, &flag5, &flag24), 1);
    // The 2.4 GHz region is in the low byte and the 5 GHz region is in the next byte: 3 | 9 << 8 =
    // 0x0903.
    EXPECT_EQ(word, 3u | 9u << 8);
    EXPECT_EQ(flag5, 0u);
    EXPECT_EQ(flag24, 1u);

    config.WirelessMode = 9;
    config.ShowAuthStatus = 1;
    EXPECT_EQ(write(config), 1);
    ADVANCE_CONFIG_DATA back {};
    ASSERT_EQ(read(&back), 1);
    EXPECT_EQ(back.WirelessMode, 9u);
    EXPECT_EQ(back.ShowAuthStatus, 1u);

    ADVANCE_OID oid {};
    oid.KTphyMode = 9;
    oid.CountryRegIndex11BG = 5;
    oid.CountryRegIndex11A = 2;
    oid.bTXBurst = 1;
    oid.nBGProtection = 2;
    // Applying the settings asks for mode 9, a 2.4 GHz region of 5 and a 5 GHz region of 2. The
    // queries below show the first two taking effect, giving 5 | 9 << 8 = 0x0905.
    EXPECT_EQ(set(oid), 1);
    int m = 0;
    mode(&m);
    EXPECT_EQ(m, 9);
    region(&word, &flag5, &flag24);
    EXPECT_EQ(word, 5u | 9u << 8) << "the fixed 5 GHz band keeps the driver's region";
    KT_802_11_STA_CONFIG station {};
    ASSERT_EQ(sta(&station), 1);
    EXPECT_EQ(station.EnableTxBurst, 1u);
    EXPECT_EQ(station.UseBGProtection, 2u);

    // A standard user without the right: both calls answer 0 and change nothing.
    live("world-set admin=0 allow_standard_user_advance=0");
    EXPECT_EQ(fn<PFN_VXWL_IsAllowStandardUserSetAdvance>("VXWL_IsAllowStandardUserSetAdvance")(), 0);
    // These values differ from the stored ones, so a write or set that got through would show up
    // in the reads below.
    config.WirelessMode = 0;
    EXPECT_EQ(write(config), 0);
    oid.KTphyMode = 0;
    EXPECT_EQ(set(oid), 0);
    read(&back);
    EXPECT_EQ(back.WirelessMode, 9u);
    mode(&m);
    EXPECT_EQ(m, 9);
}

TEST_F(AdvanceExportsTest, TheAntennaWordCarriesTheChainsInBothNibbles)
{
    auto antenna = fn<PFN_VXWL_QueryAntennaNumber>("VXWL_QueryAntennaNumber");
    int word = 0;
    ASSERT_EQ(antenna(&word), 1);
    // Three chains in each nibble give 0x33.
    EXPECT_EQ(word, 0x33);
    live("adapter-set one antenna=none");
    word = 7;
    // Once the adapter reports no antenna, the query answers 0 and leaves the preset 7 in place.
    EXPECT_EQ(antenna(&word), 0);
    EXPECT_EQ(word, 7);
}

TEST_F(AdvanceExportsTest, ConversionsGoOneToOneOntoThe80211Values)
{
    struct Case {
        char const* name;
        int value;
        int expected; // -1: refused
    };
    struct Table {
        char const* fn;
        std::vector<Case> cases;
    };
    // Each row pairs an input value with the 802.11 value expected, or -1 where the conversion
    // must refuse it. Note that "auto switch" converts to the same 1 as "open".
    Table const tables[] = {
        { "VXWL_WlanConvertNdis2Dot11AuthType",
            { { "open", 0, 1 }, { "shared", 1, 2 }, { "auto switch", 2, 1 }, { "WPA", 3, 3 }, { "WPA-PSK", 4, 4 },
                { "WPA-None", 5, 5 }, { "WPA2", 6, 6 }, { "WPA2-PSK", 7, 7 }, { "WAPI", 10, -1 } } },
        { "VXWL_WlanConvertNdis2Dot11EncryptType",
            { { "WEP", 0, 0x101 }, { "none", 1, 0 }, { "TKIP", 4, 2 }, { "AES", 6, 4 }, { "key absent", 2, -1 } } },
        { "VXWL_WlanConvertNdis2Dot11NetworkType",
            { { "ad hoc", 0, 2 }, { "infrastructure", 1, 1 }, { "automatic", 2, 3 }, { "other", 4, -1 } } },
    };
    for (Table const& t : tables) {
        auto convert = fn<int (*)(int, int*)>(t.fn);
        for (Case const& c : t.cases) {
            SCOPED_TRACE(std::string(t.fn) + " " + c.name);
            // result starts at -1, so a refused case also checks that the output is left
            // untouched. An accepted case must answer 1 and write the expected value.
            int result = -1;
            EXPECT_EQ(convert(c.value, &result), c.expected < 0 ? 0 : 1);
            EXPECT_EQ(result, c.expected);
        }
    }
}

// Records of random bytes in the store (as a damaged disk or another program leaves them): the
// library starts, the wireless mode and the regions read as the world's own, and every mode's
// channel list answers without reading past an empty list.
TEST_F(AdvanceExportsTest, RandomStoredRecordsReadAsTheWorldsOwnModes)
{
    auto const random_bytes = [](std::size_t size, unsigned seed) {
        std::mt19937 generator(seed);
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes)
            b = std::uint8_t(generator() | 0x80); // every word far past the known values
        return bytes;
    };
    // The library is unloaded before the records are written, so it meets them when it next
    // starts. The Store goes out of scope before load().
    unload();
    {
        wlan::sim::Store store(m_folder + "/store");
        // This record is 8 bytes longer than an ADVANCE_OID. The two records use different seeds,
        // so their bytes differ.
        ASSERT_TRUE(store.write("advance_applied", random_bytes(sizeof(ADVANCE_OID) + 8, 59)));
        ASSERT_TRUE(store.write("advance_cfg", random_bytes(sizeof(ADVANCE_CONFIG_DATA), 60)));
    }
    load();
    int m = 0;
    ASSERT_EQ(fn<PFN_VXWL_QueryWirelessMode>("VXWL_QueryWirelessMode")(&m), 1);
    EXPECT_EQ(m, 5);
    VXWL_U32 word = 0, flag5 = 0, flag24 = 0;
    ASSERT_EQ(fn<PFN_VXWL_QueryCountryRegion>("VXWL_QueryCountryRegion")(&word, &flag5, &flag24), 1);
    EXPECT_EQ(word, 3u | 9u << 8);
    ADVANCE_CONFIG_DATA config {};
    // Unlike the first test, a record now exists, so the read answers 1. Its mode is still the
    // scenario's 5 rather than the random bytes.
    ASSERT_EQ(fn<PFN_VXWL_ReadConfigData>("VXWL_ReadConfigData")(&config), 1);
    EXPECT_EQ(config.WirelessMode, 5u);
    config = {};
    ASSERT_EQ(fn<PFN_VXWL_ReadAdvanceCfgData>("VXWL_ReadAdvanceCfgData")(&config), 1);
    EXPECT_EQ(config.WirelessMode, 5u);
    auto channels = fn<PFN_VXWL_GetAvailableChannels>("VXWL_GetAvailableChannels");
    // The modes from -1 to 11 run past the known values on both sides. count is preset to -1, so
    // each call must write a non-negative count.
    for (int mode = -1; mode <= 11; ++mode) {
        std::uint8_t list[CHANNEL_LIST_MAX] {};
        int count = -1;
        EXPECT_EQ(channels(0, mode, 0, list, &count, 0), 1);
        EXPECT_GE(count, 0);
    }
    // A setting the driver does not know changes neither the mode nor the regions.
    ADVANCE_OID oid {};
    oid.KTphyMode = 0xFFFFFFFFu;
    oid.CountryRegIndex11BG = 99;
    oid.CountryRegIndex11A = 99;
    // The call answers 1, but the queries below show that the mode and the regions stay as they
    // were.
    EXPECT_EQ(fn<PFN_VXWL_SetAdvanceSetting>("VXWL_SetAdvanceSetting")(oid), 1);
    fn<PFN_VXWL_QueryWirelessMode>("VXWL_QueryWirelessMode")(&m);
    EXPECT_EQ(m, 5);
    fn<PFN_VXWL_QueryCountryRegion>("VXWL_QueryCountryRegion")(&word, &flag5, &flag24);
    EXPECT_EQ(word, 3u | 9u << 8);
}
