// The access point library through its binding on the manual clock: adapters, stations joining
// and leaving under access control and security, the messages it posts, readiness, counters,
// block-ack agreements, the channel plan and what survives a reload.
#include "wlan/VxAPAPI/tests/ApLibraryFixture.h"

#include <cstring>
#include <string>
#include <iterator>
#include <fstream>

using aptest::ApLibraryTest;

namespace {

// A world with three adapters, the first of the given device model, and three stations:
// an 802.11n laptop, a printer in power save and a tablet that does not join.
std::string world(int model, std::string const& extra = {})
{
    // The extra text follows the world keys and comes before the first adapter section, so any
    // plain key=value lines in it land in the world section. Only the first adapter gets the
    // device model. The laptop's key is the passphrase that the security test later sets, the
    // printer's key is not, and the tablet is described with join = 0.
    return "[world]\nos = 12\n11n = 1\nregion24 = 1\nregion5 = 7\nsoftap_rssi = -61\n" + extra
        + "[adapter:one]\nname = First\nmac = 00:0A:00:00:00:01\ninit_delay_ms = 0\nchains = 2\ndevice_model = "
        + std::to_string(model)
        + "\n[adapter:two]\nname = Second\n[adapter:three]\nname = Third\n"
          "[station:laptop]\nmac = 02:20:00:00:00:01\nrssi = -44\nphy = n\nmcs = 7\nbw40 = 1\nsgi = 1\n"
          "key = correct horse battery\ntraffic = 1000\nba_tids = 0,5\n"
          "[station:printer]\nmac = 02:20:00:00:00:02\nrssi = -70\nphy = b\npower_save = 1\nkey = wrong\ntraffic = 500\n"
          "[station:tablet]\nmac = 02:20:00:00:00:03\nphy = g\njoin = 0\n";
}

// The dashed spellings are what events() and table_macs() are compared with; the world text gives
// the same addresses with colons.
constexpr char kAdapter[] = "00-0A-00-00-00-01";
constexpr char kLaptop[] = "02-20-00-00-00-01";
constexpr char kPrinter[] = "02-20-00-00-00-02";
constexpr char kTablet[] = "02-20-00-00-00-03";

// The list starts zeroed, Count is copied from the vector's size, and each address fills one Entry
// row in the order given; unused rows stay zero.
AccessControlList acl(std::uint32_t policy, std::vector<std::array<std::uint8_t, 6>> macs)
{
    AccessControlList list {};
    list.Policy = policy;
    list.Count = std::uint32_t(macs.size());
    for (std::size_t i = 0; i < macs.size(); ++i)
        std::memcpy(list.Entry[i], macs[i].data(), 6);
    return list;
}

// The byte forms of kLaptop and kPrinter, for the calls that take raw six-byte addresses.
constexpr std::array<std::uint8_t, 6> kLaptopMac { 0x02, 0x20, 0, 0, 0, 1 };
constexpr std::array<std::uint8_t, 6> kPrinterMac { 0x02, 0x20, 0, 0, 0, 2 };

}

// Each name in kApExportNames must resolve in the loaded module; the failing name is printed with
// the failure.
TEST_F(ApLibraryTest, EverySlotIsExportedByItsName)
{
    load(world(5));
    for (char const* name : wlan::api::kApExportNames)
        EXPECT_NE(GetProcAddress(m_module, name), nullptr) << name;
}

TEST_F(ApLibraryTest, AdapterListAnswersMinusTenWithTheCountThenTheList)
{
    load(world(5));
    // The buffer has room for the 4-byte count and only one entry. With three adapters, the call
    // answers -10 and writes the count, and that count sizes the second buffer.
    std::vector<std::uint8_t> list(4 + sizeof(AdapterEntry));
    EXPECT_EQ(m_api.GetAvailableAdapters(list.data(), 1), -10);
    std::uint32_t count = 0;
    std::memcpy(&count, list.data(), 4);
    ASSERT_EQ(count, 3u);
    list.assign(4 + count * sizeof(AdapterEntry), 0);
    ASSERT_EQ(m_api.GetAvailableAdapters(list.data(), int(count)), 1);
    // The entries start right after the 4-byte count.
    auto const* entries = reinterpret_cast<AdapterEntry const*>(list.data() + 4);
    EXPECT_STREQ(entries[0].FriendlyName, "First");
    EXPECT_STREQ(entries[2].FriendlyName, "Third");
}

TEST_F(ApLibraryTest, StationsJoinInTheTableLayoutOfTheDeviceModel)
{
    // Model 3 answers only the table query without 802.11n, and model 5 answers only the 802.11n
    // one. The other query answers 0 on each model, which the two EXPECT_EQ lines below check.
    for (int model : { 3, 5 }) {
        SCOPED_TRACE(model);
        load(world(model));
        serve();
        step(0);
        // The adapter's event with code 0 comes first, then the stations in joining order; the
        // tablet never joins, so it has no event.
        EXPECT_EQ(events(), (std::vector<Event> { { kAdapter, 0 }, { kLaptop, 1 }, { kPrinter, 1 } }));
        KT_802_11_MAC_TABLE_NOT_11N legacy {};
        KT_802_11_MAC_TABLE ht {};
        EXPECT_EQ(m_api.QueryMacTableNOT_11N(&legacy), model == 3 ? 1 : 0);
        EXPECT_EQ(m_api.QueryMacTable(&ht), model == 5 ? 1 : 0);
        if (model == 3) {
            ASSERT_EQ(legacy.Count, 2u);
            EXPECT_EQ(legacy.Entry[0].Aid, 1);
            EXPECT_EQ(legacy.Entry[1].Aid, 2);
            EXPECT_EQ(legacy.Entry[0].PowerSave, 0);
            EXPECT_EQ(legacy.Entry[1].PowerSave, 1);
        } else {
            ASSERT_EQ(ht.Count, 2u);
            // MCS 7, 40 MHz (bit 7), short guard interval (bit 8), HT mode 2 in bits 14-15.
            EXPECT_EQ(ht.Entry[0].TxRate, 0x8187);
            // CCK (mode 0), rate index 3: 11 Mbps.
            EXPECT_EQ(ht.Entry[1].TxRate, 3);
            EXPECT_EQ(std::memcmp(ht.Entry[1].Mac, kPrinterMac.data(), 6), 0);
        }
        // -44 is the laptop's signal, stronger than the printer's -70.
        int dbm = 0;
        m_api.QuerySignalStrength(&dbm);
        EXPECT_EQ(dbm, -44) << "the strongest station";
        unload();
    }
}

TEST_F(ApLibraryTest, AccessControlRemovesRefusesAndAdmits)
{
    load(world(5));
    serve();
    step(0);
    events();
    // Rejecting the listed laptop gives two laptop events, code 5 then code 3, and takes it out of
    // the table while the printer stays.
    auto reject_laptop = acl(AP_ACL_REJECT_LISTED, { kLaptopMac });
    ASSERT_EQ(m_api.Set80211ACL(&reject_laptop), 1);
    EXPECT_EQ(events(), (std::vector<Event> { { kLaptop, 5 }, { kLaptop, 3 } }));
    EXPECT_EQ(table_macs(), (std::vector<std::string> { kPrinter }));

    // With only the printer allowed, the absent laptop is refused again (code 3). Once it is
    // listed, it joins (code 1).
    auto only_printer = acl(AP_ACL_ALLOW_LISTED, { kPrinterMac });
    m_api.Set80211ACL(&only_printer);
    EXPECT_EQ(events(), (std::vector<Event> { { kLaptop, 3 } }));
    // The laptop's rejoin comes after the printer's join, yet the table lists the laptop first,
    // which is the order the trailing message names.
    auto both = acl(AP_ACL_ALLOW_LISTED, { kPrinterMac, kLaptopMac });
    m_api.Set80211ACL(&both);
    EXPECT_EQ(events(), (std::vector<Event> { { kLaptop, 1 } }));
    EXPECT_EQ(table_macs(), (std::vector<std::string> { kLaptop, kPrinter })) << "in the order of their identifiers";

    // 33 entries with an empty vector behind them: the call answers 0 and the table keeps both
    // stations.
    auto too_long = acl(AP_ACL_ALLOW_LISTED, {});
    too_long.Count = 33;
    EXPECT_EQ(m_api.Set80211ACL(&too_long), 0);
    EXPECT_EQ(table_macs().size(), 2u) << "a malformed list changes nothing";
}

TEST_F(ApLibraryTest, AWrongKeyFailsAndAChangedConfigurationRemovesFirst)
{
    load(world(5));
    serve();
    step(0);
    events();
    ApConfigData config {};
    m_api.ReadConfigData(&config);
    // WPA2-PSK with AES, and a passphrase that matches the laptop's key but not the printer's. The
    // printer gets code 5 then code 4 and leaves, while the laptop stays.
    config.Security.AuthenMode = AP_AUTH_WPA2_PSK;
    config.Security.EncryStatus = AP_ENC_AES;
    // 21 is the passphrase's length; the copy carries no terminator, and WpaPskLen gives the
    // length.
    std::memcpy(config.Security.WpaPsk, "correct horse battery", 21);
    config.Security.WpaPskLen = 21;
    ASSERT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 1);
    EXPECT_EQ(events(), (std::vector<Event> { { kPrinter, 5 }, { kPrinter, 4 } }));
    EXPECT_EQ(table_macs(), (std::vector<std::string> { kLaptop }));

    // A changed key makes the printer try again at the next step; it is still wrong, so only code
    // 4 follows.
    live("sta-set printer key=still-wrong");
    step(0);
    EXPECT_EQ(events(), (std::vector<Event> { { kPrinter, 4 } })) << "tries again after a change, still wrong";
}

// A new name or channel starts the network anew: the stations leave, the access point starts
// and they join again; the same name and channel again changes nothing.
TEST_F(ApLibraryTest, ANewNameOrChannelRestartsTheNetwork)
{
    load(world(5));
    serve();
    step(0);
    events();
    ApConfigData config {};
    m_api.ReadConfigData(&config);
    // Each station leaves with code 2, the adapter starts again with code 0, and the stations
    // rejoin in their first order.
    std::vector<Event> const restart { { kLaptop, 2 }, { kPrinter, 2 }, { kAdapter, 0 }, { kLaptop, 1 }, { kPrinter, 1 } };
    config.SsidLen = 6;
    std::memcpy(config.Ssid, "Garden", 6);
    ASSERT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 1);
    EXPECT_EQ(events(), restart) << "a new name";
    // This toggles between two channels so that the frequency always differs from the current one;
    // from the default 2437000 it becomes 2462000.
    config.lFreq = config.lFreq == 2462000 ? 2412000 : 2462000;
    ASSERT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 1);
    EXPECT_EQ(events(), restart) << "a new channel";
    // Only the beacon period differs, so the name and the channel are the same and no event comes.
    config.nBeaconPeriod = 200;
    ASSERT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 1);
    EXPECT_EQ(events(), std::vector<Event> {}) << "the same network";
    EXPECT_EQ(table_macs(), (std::vector<std::string> { kLaptop, kPrinter }));
}

TEST_F(ApLibraryTest, StationsJoinAndLeaveThroughTheLiveLog)
{
    load(world(5));
    serve();
    step(0);
    events();
    // The three live lines take effect at the next step(0), and their events come in the order of
    // the lines.
    live("sta-join tablet");
    live("sta-leave laptop");
    live("sta-add watch mac=02:20:00:00:00:09 phy=g");
    step(0);
    EXPECT_EQ(events(), (std::vector<Event> { { kTablet, 1 }, { kLaptop, 2 }, { "02-20-00-00-00-09", 1 } }));
    // The tablet joined while the laptop still held 1 and the printer 2, so the tablet took 3. The
    // laptop then left and freed 1, and the watch took it. That puts the watch first in the table,
    // before the printer and then the tablet.
    EXPECT_EQ(table_macs(), (std::vector<std::string> { "02-20-00-00-00-09", kPrinter, kTablet }))
        << "the laptop's identifier 1 went to the station that came after it left";
    live("sta-remove printer");
    step(0);
    EXPECT_EQ(events(), (std::vector<Event> { { kPrinter, 2 } }));
}

// The utility asks for the signal every tick, and the answer is kept while the world stands:
// whatever changes it shows in the next answer, whether time brought it (the driver ready and
// the stations joining), wlansim (a station's signal, a station leaving) or the radio. What
// the library publishes for wlansim's list follows too.
TEST_F(ApLibraryTest, TheTicksSignalReadingFollowsEachChange)
{
    // init_delay_ms = 1000 keeps the driver unready until 1000 ms after serve().
    load("[world]\nsoftap_rssi = -61\n[adapter:one]\nname = First\ninit_delay_ms = 1000\n"
         "[station:laptop]\nmac = 02:20:00:00:00:01\nrssi = -44\nphy = g\n"
         "[station:printer]\nmac = 02:20:00:00:00:02\nrssi = -70\nphy = g\n");
    serve();
    // A failed query and a missing reading both give 0.
    auto const signal = [&] {
        int dbm = 0;
        return m_api.QuerySignalStrength(&dbm) ? dbm : 0;
    };
    // The text the library publishes under store/softap.status, read whole on each call.
    auto const published = [&] {
        std::ifstream in(m_folder + "/store/softap.status");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // One millisecond short of the delay.
    step(999);
    EXPECT_EQ(signal(), 0) << "no reading before the driver is ready";
    // The clock moves without a step, so the reading at 313 is what the signal query itself brings
    // up to date.
    m_clock->advance(1);
    EXPECT_EQ(signal(), -44) << "ready: serving, both stations joined";
    EXPECT_NE(published().find("softap serving"), std::string::npos) << published();
    for (int i = 0; i < 3; ++i) {
        step(1000);
        EXPECT_EQ(signal(), -44);
    }
    // With the laptop at -80, the printer's -70 becomes the strongest. Once the printer leaves,
    // the laptop's -80 is all that remains.
    live("sta-set laptop rssi=-80");
    EXPECT_EQ(signal(), -70);
    live("sta-leave printer");
    EXPECT_EQ(signal(), -80);
    EXPECT_NE(published().find("station printer 02:20:00:00:00:02 away"), std::string::npos) << published();
    // Switching the software radio off stops the access point, so no station is left and the query
    // answers 0.
    live("radio sw off");
    EXPECT_EQ(signal(), 0);
    EXPECT_NE(published().find("softap stopped"), std::string::npos) << published();
}

// Thirty stations join at once: the utility reads their events ten a tick, and taking them
// from the log is no change to the world, so none of those reads advances the world or makes
// its stations' lines again; every event still comes, in the order they joined.
TEST_F(ApLibraryTest, ReadingTheEventLogIsNoChange)
{
    std::string text = "[adapter:one]\nname = First\ninit_delay_ms = 0\n";
    char section[80];
    for (int i = 0; i < 30; ++i) {
        std::snprintf(section, sizeof section, "[station:s%02d]\nmac = 02:20:00:00:01:%02X\nphy = g\n", i, i);
        text += section;
    }
    load(text);
    serve();
    step(0);
    // A counter of world syncs exported by the library, compared before and after the reads.
    auto const syncs = reinterpret_cast<unsigned long long (*)()>(GetProcAddress(m_module, "VXSIM_ApWorldSyncs"));
    ASSERT_NE(syncs, nullptr);
    int dbm = 0;
    // A first signal query, as at each tick of the utility, comes before the baseline is taken.
    // The queries in the loop must then add no sync either.
    m_api.QuerySignalStrength(&dbm);
    unsigned long long const before = syncs();
    std::vector<int> joined;
    EventTable table {};
    // At most ten reads; the loop stops early once QueryEventTable answers 0.
    for (int tick = 0; tick < 10 && m_api.QueryEventTable(&table); ++tick) {
        for (std::uint32_t i = 0; i < table.Count; ++i) {
            if (table.Event[i].Code == AP_EVENT_ASSOCIATED)
                joined.push_back(table.Event[i].Mac[5]);
        }
        m_api.QuerySignalStrength(&dbm);
    }
    EXPECT_EQ(syncs(), before) << "a read of the event log advanced the world";
    ASSERT_EQ(joined.size(), 30u);
    for (std::size_t i = 0; i < joined.size(); ++i)
        EXPECT_EQ(joined[i], int(i)) << "in the order they joined";
}

TEST_F(ApLibraryTest, RadioOffPostsToTheWindowAndEmptiesTheTable)
{
    load(world(5));
    // The window handed to serve() is where the library posts its messages.
    HWND hwnd = make_window();
    serve(hwnd);
    step(0);
    ASSERT_EQ(table_macs().size(), 2u);
    live("radio sw off");
    step(0);
    // Exactly one message, the radio-off one, and the table is empty.
    EXPECT_EQ(aptest::window_messages(), (std::vector<UINT> { VXAP_MSG_RADIO_OFF }));
    EXPECT_TRUE(table_macs().empty());
    // -1 as the start value, so a reply that writes nothing fails the checks. The software switch
    // reads 0 while the hardware one still reads 1.
    int software = -1, hardware = -1;
    m_api.QuerySWRadioState(&software, &hardware);
    EXPECT_EQ(software, 0);
    EXPECT_EQ(hardware, 1);
    // This drains the leaving events, so that after the radio comes back only the restart sequence
    // is compared.
    events();
    live("radio sw on");
    step(0);
    EXPECT_EQ(aptest::window_messages().back(), UINT(VXAP_MSG_RADIO_ON));
    EXPECT_EQ(events(), (std::vector<Event> { { kAdapter, 0 }, { kLaptop, 1 }, { kPrinter, 1 } }));
}

TEST_F(ApLibraryTest, PowerAdapterExitAndProfileMessagesReachTheProgram)
{
    load(world(5));
    HWND hwnd = make_window();
    serve(hwnd);
    step(0);
    live("adapter pull one");
    step(0);
    EXPECT_EQ(aptest::window_messages(), (std::vector<UINT> { WM_DEVICECHANGE }));
    std::vector<std::uint8_t> list(4 + 3 * sizeof(AdapterEntry));
    m_api.GetAvailableAdapters(list.data(), 3);
    AdapterEntry first {};
    std::strcpy(first.ServiceName, "{one}");
    // While adapter one is pulled, its service name "{one}" is not found.
    EXPECT_EQ(m_api.IsDeviceExist(&first), 0);
    live("adapter insert one");
    live("power suspend");
    live("power resume");
    live("softap exit");
    step(0);
    // 6 is the length of "SoftAP". The connect-complete message comes after the next step, behind
    // the messages of the live lines, which follow in the order the lines were given.
    ASSERT_EQ(m_api.SetVistaWindowsProfile("SoftAP", 6), 1);
    step(0);
    EXPECT_EQ(aptest::window_messages(), (std::vector<UINT> { WM_DEVICECHANGE, WM_DEVICECHANGE, 0x10000 | 4, 0x10000 | 18,
                                             VXAP_MSG_EXIT, VXAP_MSG_CONNECT_COMPLETE }));
}

TEST_F(ApLibraryTest, TheDriverIsReadyAfterItsDelayOrNever)
{
    load(world(5));
    serve();
    auto ready = [&] {
        // 9 is neither answer, so a call that writes nothing does not pass as ready or unready.
        VXAP_U32 state = 9;
        m_api.QueryInitialState(&state);
        return state;
    };
    // With init_delay_ms = 0, the driver is ready as soon as serve() returns.
    EXPECT_EQ(ready(), 1u);
    // The delay applies to the next start of the driver, here the one that follows the resume.
    live("driver-delay 3000");
    live("power suspend");
    live("power resume");
    step(0);
    EXPECT_EQ(ready(), 0u);
    EXPECT_TRUE(table_macs().empty()) << "a resumed driver has lost its configuration";
    // 2999 ms is still short, and one more millisecond makes 3000.
    step(2999);
    EXPECT_EQ(ready(), 0u);
    step(1);
    EXPECT_EQ(ready(), 1u);
    // With "never", the restart that follows a pull and an insert is not ready even after 600000
    // ms.
    live("driver-delay never");
    live("adapter pull one");
    live("adapter insert one");
    step(600000);
    EXPECT_EQ(ready(), 0u);
}

TEST_F(ApLibraryTest, CountersPassTheThirtyTwoBitLimitAndReset)
{
    load(world(5));
    serve();
    step(0);
    // This starts the counters 296 below 2^32, so one second of traffic carries them past it.
    live("softap counters 4294967000");
    step(0);
    step(1000); // 1500 frames a second from the laptop and the printer
    AP_WLAN_STATUS s {};
    ASSERT_EQ(m_api.QueryApWLANStatus(&s), 1);
    EXPECT_EQ(s.RxOk, 4294968500ull);
    EXPECT_EQ(s.Counters[COUNTER_TX_OK / 8], 4294968500ull);
    EXPECT_EQ(s.RxOkLegacy, std::uint32_t(4294968500ull));
    ASSERT_EQ(m_api.ResetStatisticsCounter(), 1);
    m_api.QueryApWLANStatus(&s);
    EXPECT_EQ(s.RxOk, 0u);
    // After the reset, two seconds at 1500 frames a second give 3000.
    step(2000);
    m_api.QueryApWLANStatus(&s);
    EXPECT_EQ(s.RxOk, 3000u);
    EXPECT_EQ(s.Counters[COUNTER_RX_CRC / 8], 30u);
}

TEST_F(ApLibraryTest, AgreementsAreAddedAndDeletedOneAndAll)
{
    load(world(5));
    serve();
    step(0);
    BA_TABLE table {};
    ASSERT_EQ(m_api.QueryBATable(&table), 1);
    ASSERT_EQ(table.RecipientCount, 1) << "the laptop's seeded agreements";
    // The seeded ba_tids 0 and 5 give bits 0 and 5, which is 0x21, each with a window of 64.
    EXPECT_EQ(table.Recipient[0].TidBitmap, 0x21);
    EXPECT_EQ(table.Recipient[0].WindowSize[5], 64);

    BA_REQUEST add {};
    std::memcpy(add.Mac, kLaptopMac.data(), 6);
    // Direction 0 adds to the originator half, so Tid 3 shows as bit 3 (0x08) with window 32.
    add.Tid = 3;
    add.WindowSize = 32;
    EXPECT_EQ(m_api.SetIMMEBA(add), 1);
    BA_REQUEST to_printer = add;
    std::memcpy(to_printer.Mac, kPrinterMac.data(), 6);
    EXPECT_EQ(m_api.SetIMMEBA(to_printer), 0) << "not an 802.11n station";
    m_api.QueryBATable(&table);
    ASSERT_EQ(table.OriginatorCount, 1);
    EXPECT_EQ(table.Originator[0].TidBitmap, 0x08);
    EXPECT_EQ(table.Originator[0].WindowSize[3], 32);

    BA_REQUEST one {};
    // Direction 1 names the recipient half; this request takes tid 0 from it, so 0x21 becomes
    // 0x20.
    one.Direction = 1;
    std::memcpy(one.Mac, kLaptopMac.data(), 6);
    one.Tid = 0;
    EXPECT_EQ(m_api.SetIMMEBA(one), 1);
    m_api.QueryBATable(&table);
    EXPECT_EQ(table.Recipient[0].TidBitmap, 0x20);
    BA_REQUEST all = one;
    // DeleteAll with Direction 0 clears only the originator half.
    all.DeleteAll = 1;
    all.Direction = 0;
    EXPECT_EQ(m_api.SetIMMEBA(all), 1);
    m_api.QueryBATable(&table);
    EXPECT_EQ(table.OriginatorCount, 0);
    EXPECT_EQ(table.RecipientCount, 1) << "only the originator half was named";

    live("ba add 02:20:00:00:00:02 6 orig 16");
    step(0);
    m_api.QueryBATable(&table);
    EXPECT_EQ(table.OriginatorCount, 1);
    live("sta-leave laptop");
    step(0);
    m_api.QueryBATable(&table);
    EXPECT_EQ(table.RecipientCount, 0) << "a station takes its agreements when it leaves";
}

TEST_F(ApLibraryTest, TheCallLogKeepsTheRecordsPassedByValue)
{
    load(world(5));
    // GetAPDefault and WriteandSetConfigData together add one record, and the record at index
    // `before` is the write.
    int const before = m_api.CallCount();
    ApConfigData config {};
    m_api.GetAPDefault(&config);
    ApOptionData options {};
    options.nIdleTime = 77;
    m_api.WriteandSetConfigData(config, options);
    ASSERT_EQ(m_api.CallCount(), before + 1);
    char name[64];
    std::vector<std::uint8_t> bytes(sizeof config + sizeof options);
    // The call answers the number of argument bytes it copied: the configuration, then the
    // options.
    ASSERT_EQ(m_api.Call(before, name, sizeof name, bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_STREQ(name, "WriteandSetConfigData");
    EXPECT_EQ(std::memcmp(bytes.data(), &config, sizeof config), 0);
    // The test expects nIdleTime's value, 77, at byte 24 of the options copy.
    EXPECT_EQ(bytes[sizeof config + 24], 77);
}

TEST_F(ApLibraryTest, TheDefaultsAndWhatSurvivesAReload)
{
    load(world(5));
    ApConfigData config {};
    ASSERT_EQ(m_api.ReadConfigData(&config), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(config.Ssid), config.SsidLen), "SoftAP");
    EXPECT_EQ(config.lFreq, 2437000u) << "channel 6";
    EXPECT_EQ(config.WirelessMode, 9u);
    EXPECT_EQ(config.nBeaconPeriod, 100u);
    EXPECT_EQ(config.nIdleTime, 300u);
    EXPECT_EQ(config.Security.AuthenMode, AP_AUTH_OPEN);
    EXPECT_EQ(config.Security.EncryStatus, AP_ENC_NONE);
    EXPECT_EQ(config.Security.nRekeyInterval, 60u);
    EXPECT_EQ((config.HT_PhyMode & AP_HT_MCS_MASK) >> AP_HT_MCS_SHIFT, 33u);
    VXAP_U32 packed = 0;
    // ReadBACap answers 0 until a value has been written.
    EXPECT_EQ(m_api.ReadBACap(&packed), 0) << "nothing written yet";

    std::memcpy(config.Ssid, "Garden", 6);
    config.SsidLen = 6;
    m_api.WriteandSetConfigData(config, ApOptionData {});
    m_api.WriteAccessPolicy(2);
    m_api.WriteAccessList("021A3B4C5D6E\0", 14);
    m_api.WriteBACap(0x01FC2020);
    m_api.SetOPMode(1);
    unload();
    // A fresh load after unload; what the test wrote is read back from the store on disk.
    reload();
    ApConfigData again {};
    m_api.ReadConfigData(&again);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again.Ssid), again.SsidLen), "Garden");
    char text[AP_ACL_TEXT_SIZE] = {};
    m_api.ReadAccessPolicy(text);
    // The policy comes back as text.
    EXPECT_STREQ(text, "2");
    m_api.ReadAccessList(text);
    EXPECT_STREQ(text, "021A3B4C5D6E");
    EXPECT_EQ(text[13], '\0') << "the list ends with an empty entry";
    EXPECT_EQ(m_api.ReadBACap(&packed), 1);
    EXPECT_EQ(packed, 0x01FC2020u);
    EXPECT_EQ(m_api.QueryOPMode(), 1);
}

TEST_F(ApLibraryTest, OddInputIsRefusedWithoutHarm)
{
    load(world(5));
    ApConfigData config {};
    // An SSID length of 40 is refused, and so are a 2000-byte access list and policy 7, while
    // policy 2 is accepted in the reload test.
    config.SsidLen = 40;
    EXPECT_EQ(m_api.WriteandSetConfigData(config, ApOptionData {}), 0);
    EXPECT_EQ(m_api.WriteAccessList("x", 2000), 0);
    EXPECT_EQ(m_api.WriteAccessPolicy(7), 0);
    std::uint8_t mac[6] = { 1, 2, 3, 4, 5, 6 };
    // Five groups are too few; the call answers 0 and the buffer keeps its 1.
    EXPECT_EQ(m_api.ConvertMACStrToByte("02-1A-3B-4C-5D", mac), 0);
    EXPECT_EQ(mac[0], 1) << "nothing written for a short text";
    // Hex digits in either case are read.
    EXPECT_EQ(m_api.ConvertMACStrToByte("02-1a-3B-4C-5D-6E", mac), 1);
    EXPECT_EQ(mac[1], 0x1A);
    EXPECT_EQ(mac[5], 0x6E);
    // Mode 3 is refused and the mode stays 0, while SetOPMode(1) is accepted in the reload test.
    EXPECT_EQ(m_api.SetOPMode(3), 0);
    EXPECT_EQ(m_api.QueryOPMode(), 0);
}
