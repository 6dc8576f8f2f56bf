// The scan cache and the scan timer period through the station library stand-in.
#include "platform/user/User.h"
#include "station/core/ScanList.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/core/tests/ScanFixtures.h"
#include "station/core/tests/StandInLibraryTest.h"

using station::testing::scan_entry;
using station::testing::ScanListBuffer;

namespace {

class LibraryScanTest : public station::testing::StandInLibrary { };

}

TEST_F(LibraryScanTest, ThirteenChannelsGive1950Milliseconds)
{
    // Region 1 on 2.4 GHz gives 13 channels here.
    load("region24 = 1\nregion5 = 0\nwireless_mode = 0");
    // 1950 / 13 = 150 milliseconds for each channel.
    EXPECT_EQ(SetTimerForScanByChnList(0), 1950);
}

TEST_F(LibraryScanTest, MergeUsesTheLibrarysChannelsAndClock)
{
    load("region24 = 0\nwireless_mode = 0");
    // Channels 1-11 only: a cached entry on 13 goes, one on 6 stays.
    ScanListBuffer cached;
    // Entries are built from a MAC byte and a channel: 11 on channel 6 and 12 on channel 13.
    cached.add(scan_entry(11, 6)).add(scan_entry(12, 13));
    std::memcpy(G_VxWlLib.pBssidList, cached.data(), BSSID_LIST_BUFFER_SIZE);
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    // Both cached entries are stamped with the current time, so the channel alone decides which
    // one is dropped.
    G_VxWlLib.bssidStamps[0] = G_VxWlLib.bssidStamps[1] = now;
    ScanListBuffer fresh;
    fresh.add(scan_entry(1, 1));
    G_VxWlLib.UpdateBssidList(fresh.data());
    // The fresh entry comes first, then cached entry 11; entry 12 on channel 13 is gone.
    EXPECT_EQ(fresh.macs(), (std::vector<int> { 1, 11 }));
}

TEST_F(LibraryScanTest, TheLibrarysOwnRepositoryReplacesTheCache)
{
    // With the library's repository on, the cache is not merged, and the stored list ends byte for
    // byte equal to the fresh scan.
    load("bssid_reposit = 1");
    ScanListBuffer cached;
    cached.add(scan_entry(11, 6));
    std::memcpy(G_VxWlLib.pBssidList, cached.data(), BSSID_LIST_BUFFER_SIZE);
    ScanListBuffer fresh;
    fresh.add(scan_entry(1, 1)).add(scan_entry(2, 1));
    G_VxWlLib.UpdateBssidList(fresh.data());
    EXPECT_EQ(std::memcmp(G_VxWlLib.pBssidList, fresh.data(), BSSID_LIST_BUFFER_SIZE), 0);
}
