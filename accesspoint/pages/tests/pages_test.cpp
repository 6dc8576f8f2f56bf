// The station table, event log, statistics and about pages inside the sheet, on the simulated
// world changed live through wlansim, and on fakes bound into the binding's slots where the
// world cannot give the edge (a count past the table, a model that changes between refreshes).
#include "PagesFixture.h"

#include "platform/system/Shell.h"

#include <filesystem>
#include <fstream>
#include <sys/time.h>

using namespace hotvane;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// 2009-03-07 12:00 UTC.
constexpr time_t kMarch7th2009 = 1236427200;

void write_note(std::string const& path, char const* version, char const* copyright = "")
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "ZORVEL-VERSION-NOTE 1\nFileVersion=" << version << "\nLegalCopyright=" << copyright << "\n";
    timeval times[2] = { { kMarch7th2009, 0 }, { kMarch7th2009, 0 } };
    ::utimes(path.c_str(), times);
}

}

// [SECTION] Station table

TEST_F(SheetTest, StationTableFollowsStationsJoiningAndLeaving)
{
    // The list stays empty until the page's timer fires, and advance(2000) lets it fire. rows
    // reads four columns of each row.
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageMacTable);
    EXPECT_EQ(sheet->m_pageMacTable.m_list.GetItemCount(), 0) << "filled on the first tick";
    advance(2000);
    Rows listed = rows(sheet->m_pageMacTable.m_list, 4);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], (std::vector<std::string> { "02-30-00-00-00-01", "1", "No", "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00" }));
    EXPECT_EQ(listed[1][0], "02-30-00-00-00-02");
    EXPECT_EQ(listed[2][0], "02-30-00-00-00-03");

    // A joining station is appended as -04 and the leaving printer's -03 row disappears, so the
    // count stays three.
    world("sta-join tablet");
    world("sta-leave printer");
    advance(2000);
    listed = rows(sheet->m_pageMacTable.m_list, 4);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2][0], "02-30-00-00-00-04");
    for (auto const& row : listed)
        EXPECT_NE(row[0], "02-30-00-00-00-03");

    // While the statistics page is active, the station page's refresh does not run, so the
    // laptop's leaving is not seen.
    sheet->SetActivePage(&sheet->m_pageStatistic);
    world("sta-leave laptop");
    advance(4000);
    EXPECT_EQ(sheet->m_pageMacTable.m_list.GetItemCount(), 3) << "not refreshed while another page shows";
}

// Models 2 and 3 have the table without rates; 1 and 9 are no model the page knows: the list
// stays as it was.
TEST_F(SheetTest, StationTableLayoutByDeviceModel)
{
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageMacTable);
    // Model 3 gives the table without rates, so the fourth column is empty.
    world("adapter-set wlan0 device_model=3");
    advance(2000);
    Rows listed = rows(sheet->m_pageMacTable.m_list, 4);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], (std::vector<std::string> { "02-30-00-00-00-01", "1", "No", "" }));

    for (char const* model : { "1", "9" }) {
        SCOPED_TRACE(model);
        world(std::string("adapter-set wlan0 device_model=") + model);
        // A station leaves before each tick, yet the rows must stay as they were. It rejoins so
        // that the next model starts from the same world.
        world("sta-leave phone");
        advance(2000);
        EXPECT_EQ(rows(sheet->m_pageMacTable.m_list, 4), listed);
        world("sta-join phone");
    }
}

namespace {

// State shared by the fakes below and the test. These globals outlive a test, so the test resets
// each one before use.
int g_model = 5;
int g_model_calls = 0;
int g_query_result = 1;
std::uint32_t g_count = 0;

// Every other answer is the other layout's model, as an adapter swapped between two calls.
int fake_model(int* model)
{
    *model = (g_model_calls++ % 2 == 0) ? g_model : (g_model == 5 ? 3 : 5);
    return 1;
}

// All 32 entries are filled whatever Count says, so a count of 40 shows whether the page limits
// itself to 32. Mac[5] is the entry index, so row 31 ends in 1F.
int fake_table(KT_802_11_MAC_TABLE* table)
{
    table->Count = g_count;
    for (std::uint8_t i = 0; i < 32; ++i) {
        table->Entry[i].Mac[5] = i;
        table->Entry[i].Aid = std::uint8_t(i + 1);
        table->Entry[i].TxRate = 0x0003;
    }
    return g_query_result;
}

// PowerSave set on every entry makes the power-save column read "Yes" in this layout.
int fake_table_not_11n(KT_802_11_MAC_TABLE_NOT_11N* table)
{
    table->Count = g_count;
    for (std::uint8_t i = 0; i < 32; ++i) {
        table->Entry[i].Mac[5] = i;
        table->Entry[i].Aid = std::uint8_t(i + 1);
        table->Entry[i].PowerSave = 1;
    }
    return g_query_result;
}

}

// The count is taken within the table's 32 entries; a failed query keeps the rows; a model that
// changes between refreshes lists each table in its own layout (AddressSanitizer checks that no
// 260-byte table is read as ten-byte entries).
TEST_F(SheetTest, StationTableBoundsTheCountAndKeepsRowsOnAFailedQuery)
{
    // The real bindings are saved so that they can be put back for later tests.
    auto const saved_model = G_VxApApi.VXAP_GetCurrentDeviceModel.get();
    auto const saved_table = G_VxApApi.VXAP_QueryMacTable.get();
    auto const saved_not_11n = G_VxApApi.VXAP_QueryMacTableNOT_11N.get();
    G_VxApApi.VXAP_GetCurrentDeviceModel.bind(fake_model);
    G_VxApApi.VXAP_QueryMacTable.bind(fake_table);
    G_VxApApi.VXAP_QueryMacTableNOT_11N.bind(fake_table_not_11n);
    g_model = 5;
    g_model_calls = 0;
    g_query_result = 1;
    g_count = 40;
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageMacTable);
    g_model_calls = 0; // the configuration page asked for the model as it opened
    CListCtrl& list = sheet->m_pageMacTable.m_list;

    // The first refresh gets model 5 and the full layout. The count of 40 is cut to 32.
    sheet->m_pageMacTable.RefreshStations();
    ASSERT_EQ(list.GetItemCount(), 32);
    EXPECT_EQ(list.GetItemText(31, 0), "00-00-00-00-00-1F");
    EXPECT_EQ(list.GetItemText(31, 3), "B: Rate = 11.00");

    // The second refresh gets model 3, so the entries are read as the layout without rates.
    sheet->m_pageMacTable.RefreshStations(); // the other layout this time
    ASSERT_EQ(list.GetItemCount(), 32);
    EXPECT_EQ(list.GetItemText(0, 2), "Yes");
    EXPECT_EQ(list.GetItemText(0, 3), "");

    // A failed query that also reports a different count leaves the 32 rows in place.
    g_query_result = 0;
    g_count = 2;
    sheet->m_pageMacTable.RefreshStations();
    EXPECT_EQ(list.GetItemCount(), 32);

    G_VxApApi.VXAP_GetCurrentDeviceModel.bind(saved_model);
    G_VxApApi.VXAP_QueryMacTable.bind(saved_table);
    G_VxApApi.VXAP_QueryMacTableNOT_11N.bind(saved_not_11n);
}

// [SECTION] Event log

namespace {

// The 64-bit file time is split into FILETIME's low and high words. The MAC's last byte tells the
// rows apart, and the code picks the message.
KT_802_11_EVENT_LOG event(std::uint64_t filetime, std::uint16_t code, std::uint8_t last = 0x6E)
{
    KT_802_11_EVENT_LOG e {};
    e.Time = FILETIME { DWORD(filetime & 0xFFFFFFFF), DWORD(filetime >> 32) };
    std::uint8_t const mac[6] = { 0x02, 0x1A, 0x3B, 0x4C, 0x5D, last };
    std::memcpy(e.Mac, mac, 6);
    e.Code = code;
    return e;
}

// A FILETIME count of 100-nanosecond steps since 1601, which the page formats as the expected time
// text.
constexpr std::uint64_t kMarch2nd2009At130509 = 128804727090000000;

}

TEST_F(SheetTest, EventLogListsTheArrayWithTimesAndMessages)
{
    // A local offset of zero makes the shown time equal the constant's UTC time. Code 0 has no
    // address in its message, code 3 starts with the address after a space, and code 7 shows an
    // empty message.
    platform::manual_clock()->set_local_offset_minutes(0);
    G_aryEventLog.Add(event(kMarch2nd2009At130509, 0));
    G_aryEventLog.Add(event(kMarch2nd2009At130509, 3));
    G_aryEventLog.Add(event(kMarch2nd2009At130509, 7));
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageEventLog);
    advance(2000);
    Rows const listed = rows(sheet->m_pageEventLog.m_list, 2);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], (std::vector<std::string> { "2009 / 03 / 02 - 13 : 05 : 09", "Access point started" }));
    EXPECT_EQ(listed[1][1], " 02-1A-3B-4C-5D-6E was refused by the access control list");
    EXPECT_EQ(listed[2][1], "");
    EXPECT_EQ(G_nEventLogShown, 3);

    // A new sheet starts from the whole array again.
    sheet.reset();
    // The shown-entries counter is global, so it is reset before the new sheet opens.
    G_nEventLogShown = 0;
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageEventLog);
    advance(2000);
    EXPECT_EQ(sheet->m_pageEventLog.m_list.GetItemCount(), 3);
}

TEST_F(SheetTest, EventLogClearThenOnlyLaterEvents)
{
    G_aryEventLog.Add(event(kMarch2nd2009At130509, 1));
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageEventLog);
    advance(2000);
    ASSERT_EQ(sheet->m_pageEventLog.m_list.GetItemCount(), 1);
    // Clear empties the list, the shared array and the counter in one step. The next tick then
    // lists only the event added afterwards.
    sheet->m_pageEventLog.SendMessage(WM_COMMAND, MAKEWPARAM(CEventLogPage::IDC_CLEAR, BN_CLICKED));
    EXPECT_EQ(sheet->m_pageEventLog.m_list.GetItemCount(), 0);
    EXPECT_EQ(G_aryEventLog.GetSize(), 0);
    EXPECT_EQ(G_nEventLogShown, 0);
    G_aryEventLog.Add(event(kMarch2nd2009At130509, 2, 0x01));
    advance(2000);
    Rows const listed = rows(sheet->m_pageEventLog.m_list, 2);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][1], " 02-1A-3B-4C-5D-01 left");
}

// The array drops its oldest as the hidden dialog appends; the list follows with the entries it
// has not shown and keeps at most 100 rows, the oldest going first.
TEST_F(SheetTest, EventLogKeepsAtMostAHundredRows)
{
    for (int i = 0; i < 100; ++i)
        G_aryEventLog.Add(event(kMarch2nd2009At130509, 1, std::uint8_t(i)));
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageEventLog);
    advance(2000);
    ASSERT_EQ(sheet->m_pageEventLog.m_list.GetItemCount(), 100);
    EventTable table {};
    table.Count = 10;
    for (int i = 0; i < 10; ++i)
        table.Event[i] = event(kMarch2nd2009At130509, 2, std::uint8_t(100 + i));
    // Ten new entries arrive through the same path the hidden dialog uses. The list must drop its
    // ten oldest rows: the first row now ends in 0x0A and the last in 0x6D, which is 109.
    AppendEventTable(table);
    advance(2000);
    CListCtrl& list = sheet->m_pageEventLog.m_list;
    ASSERT_EQ(list.GetItemCount(), 100);
    EXPECT_EQ(list.GetItemText(0, 1), " 02-1A-3B-4C-5D-0A associated");
    EXPECT_EQ(list.GetItemText(99, 1), " 02-1A-3B-4C-5D-6D left");

    // More new entries than rows: the list holds the last 100 of them alone.
    G_aryEventLog.RemoveAll();
    for (int i = 0; i < 150; ++i)
        G_aryEventLog.Add(event(kMarch2nd2009At130509, 4, std::uint8_t(i)));
    // The counter set to zero makes all 150 entries new. Only entries 50 (0x32) to 149 (0x95)
    // stay, and the counter records all 150 as shown.
    G_nEventLogShown = 0;
    advance(2000);
    ASSERT_EQ(list.GetItemCount(), 100);
    EXPECT_EQ(list.GetItemText(0, 1), " 02-1A-3B-4C-5D-32 failed authentication");
    EXPECT_EQ(list.GetItemText(99, 1), " 02-1A-3B-4C-5D-95 failed authentication");
    EXPECT_EQ(G_nEventLogShown, 150);
}

// Stations of the world leave and join: the events the library reports reach the list.
TEST_F(SheetTest, EventLogShowsTheWorldsEvents)
{
    EventTable table {};
    // Drains the events already pending, so the next table holds the printer's leaving.
    while (G_VxApApi.VXAP_QueryEventTable(&table))
        AppendEventTable(table);
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageEventLog);
    world("sta-leave printer");
    ASSERT_TRUE(G_VxApApi.VXAP_QueryEventTable(&table));
    AppendEventTable(table);
    advance(2000);
    CListCtrl& list = sheet->m_pageEventLog.m_list;
    ASSERT_GE(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), " 02-30-00-00-00-03 left");
}

// [SECTION] Statistics

TEST_F(SheetTest, StatisticsShowTheCountersAndResetZeroesThemAtOnce)
{
    // These switches decide whether the RTS rows show: 1 gives the label and "=", and 0 leaves
    // both empty. The failure value then stays empty throughout.
    G_VxApApi.RTSSuccessCount = 1;
    G_VxApApi.RTSFailureCount = 0;
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageStatistic);
    CStatisticPage& page = sheet->m_pageStatistic;
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSOK_LABEL), "RTS Frames Successfully Receive CTS");
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSOK_EQUALS), "=");
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSFAIL_LABEL), "");
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSFAIL_EQUALS), "");
    world("softap counters 5000");
    advance(2000);
    EXPECT_NE(shown(page, CStatisticPage::IDC_TXOK), "0");
    EXPECT_NE(shown(page, CStatisticPage::IDC_TXOK), "");
    EXPECT_NE(shown(page, CStatisticPage::IDC_RTSOK), "");
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSFAIL), "");

    // Reset clears the shown values at once, without waiting for a tick, and also resets the
    // library's counters.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CStatisticPage::IDC_RESET, BN_CLICKED));
    for (int id : { CStatisticPage::IDC_TXOK, CStatisticPage::IDC_TXALLRETRY, CStatisticPage::IDC_TXRETRY, CStatisticPage::IDC_RXOK,
             CStatisticPage::IDC_RXCRC, CStatisticPage::IDC_DROP, CStatisticPage::IDC_RXDUP, CStatisticPage::IDC_RTSOK })
        EXPECT_EQ(shown(page, id), "0") << id;
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RTSFAIL), "");
    AP_WLAN_STATUS status {};
    G_VxApApi.VXAP_QueryApWLANStatus(&status);
    EXPECT_LT(status.Counters[COUNTER_TX_OK / 8], 5000u) << "the library's counters were reset";

    // Not refreshed while another page shows.
    world("softap counters 9000");
    // After the switch to About, four seconds of ticks must leave the zero in place.
    sheet->SetActivePage(&sheet->m_pageAbout);
    advance(4000);
    EXPECT_EQ(shown(page, CStatisticPage::IDC_TXOK), "0");
}

namespace {

std::uint64_t g_rx_ok = 0;
std::uint32_t g_rx_ok_legacy = 0;

// The TX counter's top bit is set, so it must print as the unsigned 2^63 + 1 rather than a
// negative number. Likewise 4000000000 is above the largest signed 32-bit value.
int fake_status(AP_WLAN_STATUS* status)
{
    status->RxOk = g_rx_ok;
    status->RxOkLegacy = g_rx_ok_legacy;
    status->Counters[COUNTER_TX_OK / 8] = 0x8000000000000001ull;
    return 1;
}

}

// Frames received: the 64-bit counter at 416 on code 10 and above, the 32-bit one at 424 below;
// neither shows negative.
TEST_F(SheetTest, StatisticsReceivedFramesBySystem)
{
    auto const saved = G_VxApApi.VXAP_QueryApWLANStatus.get();
    G_VxApApi.VXAP_QueryApWLANStatus.bind(fake_status);
    g_rx_ok = 5000000000ull;
    g_rx_ok_legacy = 4000000000u;
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageStatistic);
    CStatisticPage& page = sheet->m_pageStatistic;
    // System code 10 selects RxOk and code 9 selects RxOkLegacy. Each change needs a tick before
    // it shows.
    world("world-set os=10");
    advance(2000);
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RXOK), "5000000000");
    EXPECT_EQ(shown(page, CStatisticPage::IDC_TXOK), "9223372036854775809");
    world("world-set os=9");
    advance(2000);
    EXPECT_EQ(shown(page, CStatisticPage::IDC_RXOK), "4000000000");
    G_VxApApi.VXAP_QueryApWLANStatus.bind(saved);
}

// [SECTION] About

class AboutTest : public SheetTest {
protected:
    // Zero offset keeps the dates from shifting. The system folder variable points the driver
    // lookup into the test folder, and each file gets a note with its own version.
    void SetUp() override
    {
        SheetTest::SetUp();
        platform::manual_clock()->set_local_offset_minutes(0);
        ::setenv("ZORVEL_SYSTEM_DIR", (m_folder + "/system32").c_str(), 1);
        write_note(m_folder + "/Hotvane", "2.1.0.5", "Copyright (C) Tarsel test");
        write_note(m_folder + "/VxAPAPI.so", "1.0.0.3");
        write_note(m_folder + "/system32/drivers/vxsim.sys", "4.2.0.17");
    }
    void TearDown() override
    {
        ::unsetenv("ZORVEL_SYSTEM_DIR");
        SheetTest::TearDown();
    }
    CAboutPage& about() { return sheet->m_pageAbout; }
};

TEST_F(AboutTest, VersionsDatesAndAdapterRows)
{
    // Adapter values set before the sheet opens appear once it opens. The address and mask come
    // from the simulated world, and the gateway stays empty.
    world("adapter-set wlan0 mac=02:1A:3B:4C:5D:6E eeprom=1.5 firmware=1.2 device_model=5");
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageAbout);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_UTILITY), "2.1.0.5");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_UTILITY_DATE), "03-07-2009");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_COPYRIGHT), "Copyright (C) Tarsel test");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_LIBRARY), "1.0.0.3");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_LIBRARY_DATE), "03-07-2009");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_DRIVER), "4.2.0.17");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_DRIVER_DATE), "03-07-2009");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_MAC), "02-1A-3B-4C-5D-6E");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_EEPROM), "1.5");
    EXPECT_TRUE(visible(about(), CAboutPage::IDC_FIRMWARE));
    EXPECT_EQ(shown(about(), CAboutPage::IDC_FIRMWARE), "1.2");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_UTILITY_LABEL), "Utility version");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_DRIVER_LABEL), "Driver version");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_IP), "192.168.1.23");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_MASK), "255.255.255.0");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_GATEWAY), "");
}

TEST_F(AboutTest, FilesWithoutANoteLeaveTheirRowsEmpty)
{
    // The utility file is overwritten with text that lacks the note header, and the driver file is
    // removed. Their version and date rows stay empty, while the library row still shows.
    std::ofstream(m_folder + "/Hotvane") << "no note";
    std::filesystem::remove(m_folder + "/system32/drivers/vxsim.sys");
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageAbout);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_UTILITY), "");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_UTILITY_DATE), "");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_LIBRARY), "1.0.0.3");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_DRIVER), "");
    EXPECT_EQ(shown(about(), CAboutPage::IDC_DRIVER_DATE), "");
}

TEST_F(AboutTest, EepromAndFirmwareRowsByModelAndAnswer)
{
    struct Case {
        char const* name;
        char const* adapter;
        char const* eeprom; // null: row hidden
        char const* firmware;
    };
    // Model 5 shows both rows. Models 1 and 9 hide the firmware row and its label, and failing
    // answers hide both rows and their labels.
    Case const cases[] = {
        { "model 5", "device_model=5 eeprom=1.5 firmware=1.2", "1.5", "1.2" },
        { "model 1", "device_model=1 eeprom=1.5 firmware=1.2", "1.5", nullptr },
        { "model 9", "device_model=9 eeprom=1.5 firmware=1.2", "1.5", nullptr },
        { "both fail", "device_model=5 eeprom=none firmware=none", nullptr, nullptr },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        world(std::string("adapter-set wlan0 ") + c.adapter);
        // The sheet is reopened for each case because the rows are filled as the page opens.
        sheet.reset();
        open_sheet();
        sheet->SetActivePage(&sheet->m_pageAbout);
        EXPECT_EQ(visible(about(), CAboutPage::IDC_EEPROM), c.eeprom != nullptr);
        EXPECT_EQ(visible(about(), CAboutPage::IDC_EEPROM_LABEL), c.eeprom != nullptr);
        if (c.eeprom) {
            EXPECT_EQ(shown(about(), CAboutPage::IDC_EEPROM), c.eeprom);
        }
        EXPECT_EQ(visible(about(), CAboutPage::IDC_FIRMWARE), c.firmware != nullptr);
        EXPECT_EQ(visible(about(), CAboutPage::IDC_FIRMWARE_LABEL), c.firmware != nullptr);
        if (c.firmware) {
            EXPECT_EQ(shown(about(), CAboutPage::IDC_FIRMWARE), c.firmware);
        }
    }
}

// The address is read again every 5 s, only while the page is the active one.
TEST_F(AboutTest, AddressFollowsTheWorldWhileThePageIsActive)
{
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageAbout);
    world("world-set address=10.0.0.7");
    // Five seconds reaches the first reread.
    advance(5000);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_IP), "10.0.0.7");

    sheet->SetActivePage(&sheet->m_pageStatistic);
    world("world-set address=10.0.0.8");
    // While another page is active, ten seconds of ticks leave the old address in place.
    advance(10000);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_IP), "10.0.0.7");
    sheet->SetActivePage(&sheet->m_pageAbout);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_IP), "10.0.0.8") << "read again when shown";
}

TEST_F(AboutTest, LinkOpensTheMakersAddress)
{
    std::vector<std::string> opened;
    // Records each target instead of opening it, and reports success.
    platform::system::set_shell_opener([&](std::string const& target) {
        opened.push_back(target);
        return true;
    });
    open_sheet();
    sheet->SetActivePage(&sheet->m_pageAbout);
    EXPECT_EQ(shown(about(), CAboutPage::IDC_LINK), "www.vexlor.example");
    about().SendMessage(WM_COMMAND, MAKEWPARAM(CAboutPage::IDC_LINK, BN_CLICKED));
    // Cleared before checking so that later tests get the default opener. The opened target adds a
    // scheme in front of the shown text and a trailing slash.
    platform::system::set_shell_opener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string> { "http://www.vexlor.example/" }));
}
