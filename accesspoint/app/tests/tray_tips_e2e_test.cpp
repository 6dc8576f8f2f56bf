// The tray tip of the running program, read from a snapshot's tray.txt as a bug report shows it,
// tick by tick under the manual clock: the best associated station's signal, the scenario's
// value while serving with no station, and "not serving" whenever the soft access point has no
// reading (another mode at start, a driver that never gets ready, the radio switched off).
#include "HotvaneAppHarness.h"

#include "platform/display/Snapshots.h"
#include "platform/display/SystemTraySource.h"
#include "platform/display/tests/SnapshotReader.h"

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::ready_world;

namespace {

constexpr char const* kGood = "Soft AP: signal good";
constexpr char const* kFair = "Soft AP: signal fair";
constexpr char const* kWeak = "Soft AP: signal weak";
constexpr char const* kNotServing = "Soft AP: not serving (radio off or not started)";

// The tip tray.txt shows for the program's one icon (the line is its id and its tip).
std::string tray_tip(std::string const& step)
{
    platform::testing::pump_until_idle();
    auto const folder = platform::display::testing::snapshot_folder("hotvane_tray_run", step);
    platform::display::write_snapshot(folder.string());
    std::ifstream in(folder / "tray.txt");
    std::string line;
    std::getline(in, line);
    return line.substr(line.find('\t') + 1);
}

class HotvaneTrayRun : public HotvaneAppHarness {
protected:
    // A snapshot's tray.txt lists what the tray model holds, as in a running program.
    void SetUp() override
    {
        HotvaneAppHarness::SetUp();
        platform::display::set_tray_source(std::make_shared<platform::display::SystemTraySource>());
    }
    void TearDown() override
    {
        platform::display::set_tray_source(nullptr);
        HotvaneAppHarness::TearDown();
    }
};

}

TEST_F(HotvaneTrayRun, StationsSignalGivesGoodFairWeak)
{
    on_running([&](CHideDlg&) {
        wlansim("sta-leave phone");
        wlansim("sta-leave printer");
        struct Case {
            int dbm;
            char const* tip;
        };
        for (auto const& c : { Case { -50, kGood }, Case { -70, kFair }, Case { -85, kWeak } }) {
            SCOPED_TRACE(c.dbm);
            wlansim("sta-set laptop rssi=" + std::to_string(c.dbm));
            advance(2000);
            EXPECT_EQ(tray_tip("station"), c.tip);
        }
    });
    run({ "-s" });
}

TEST_F(HotvaneTrayRun, ServingWithNoStationShowsTheScenariosValue)
{
    world(ready_world("softap_rssi = -85\n"));
    on_running([&](CHideDlg&) {
        for (char const* station : { "laptop", "phone", "printer" })
            wlansim(std::string("sta-leave ") + station);
        advance(2000);
        EXPECT_EQ(tray_tip("no-station"), kWeak);
    });
    run({ "-s" });
}

TEST_F(HotvaneTrayRun, AStartInApClientModeIsNotServing)
{
    world(ready_world("op_mode = 2\nhosted_network = 1\n"));
    on_running([&](CHideDlg& dialog) {
        for (int tick = 0; tick < 3; ++tick) {
            advance(2000);
            EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST) << tick;
            EXPECT_EQ(tray_tip("ap-client"), kNotServing) << tick;
        }
    });
    run({ "-s" });
}

TEST_F(HotvaneTrayRun, ADriverThatNeverGetsReadyIsNotServing)
{
    std::string never = ready_world();
    never.replace(never.find("init_delay_ms = 0"), 17, "init_delay_ms = 600000");
    world(never);
    on_running([&](CHideDlg& dialog) {
        // The configuration goes out when the wait runs out; the ticks after it find nothing served.
        advance(5000);
        EXPECT_EQ(count_calls("EnableDhcpServer"), 1);
        for (int tick = 0; tick < 2; ++tick) {
            advance(2000);
            EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST) << tick;
            EXPECT_EQ(tray_tip("never-ready"), kNotServing) << tick;
        }
    });
    run({ "-s" });
}

TEST_F(HotvaneTrayRun, RadioOffGoesTo133AndBack)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        UINT const serving_icon = dialog.tray_icon_id();
        std::string const serving_tip = tray_tip("radio-on");
        EXPECT_NE(serving_icon, IDI_AP_LOST);
        EXPECT_EQ(serving_tip, kGood) << "the laptop's signal";
        wlansim("radio sw off");
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        EXPECT_EQ(tray_tip("radio-off"), kNotServing);
        advance(2000);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        EXPECT_EQ(tray_tip("radio-off-tick"), kNotServing);
        wlansim("radio sw on");
        advance(2000);
        EXPECT_EQ(dialog.tray_icon_id(), serving_icon);
        EXPECT_EQ(tray_tip("radio-on-again"), serving_tip);
    });
    run({ "-s" });
}
