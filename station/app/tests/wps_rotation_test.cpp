// Stored WPS credentials rotate from the start: the program started in the tray ("-s"), with
// no window ever opened, tries the first stored credential and, when its network is not there,
// the next one after the option file's rotation period.
#include "ConnectionHarness.h"

#include "station/app/HideDlg.h"

#include <fstream>
#include <regex>
#include <sstream>

using station::testing::ConnectionHarness;

namespace {

WPS_CREDENTIAL open_credential(char const* ssid)
{
    WPS_CREDENTIAL c {};
    c.SsidLength = std::uint32_t(std::strlen(ssid));
    std::memcpy(c.Ssid, ssid, c.SsidLength);
    c.AuthType = 1;
    c.EncrType = 1;
    return c;
}

std::string linked_ssid()
{
    WLAN_STATUS s {};
    WLAN_STATUS_REQUEST request {};
    request.Switch[1] = 1;
    G_VxWlLib.VXWL_QueryWLANStatus(&s, request);
    if (s.Status != VxStatus_Connected)
        return {};
    return std::string(reinterpret_cast<char const*>(s.Ssid.Ssid), std::min<std::uint32_t>(s.Ssid.SsidLength, 32));
}

class WpsRotationRun : public ConnectionHarness {
protected:
    void rotate_every(int seconds)
    {
        std::ifstream in(std::string(STATION_RESOURCES_DIR) + "/Zorvel.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        write("Zorvel.ini",
            std::regex_replace(text.str(), std::regex("WPSRotatePeriod=[^\n]*"), "WPSRotatePeriod=" + std::to_string(seconds)));
    }
};

}

TEST_F(WpsRotationRun, ATrayOnlyStartJoinsTheSecondCredentialAfterOnePeriod)
{
    constexpr int kPeriodSeconds = 5;
    rotate_every(kPeriodSeconds);
    bool ran = false;
    on_running([&](CHideDlg&) {
        ran = true;
        // Stored before the start-up's reconnection (4 s after the card's initialisation): the
        // first credential's network is absent, the second's ("Cafe") is in range.
        WPS_MODE mode {};
        WPS_PROFILE credentials {};
        credentials.ProfileCnt = 2;
        credentials.Profile[0] = open_credential("Nowhere");
        credentials.Profile[1] = open_credential("Cafe");
        ASSERT_EQ(G_VxWlLib.VXWL_WriteWPSProfile(mode, credentials), VXWL_ERROR_SUCCESS);
        ASSERT_EQ(G_VxWlLib.VXWL_WriteWPSFlag(1), VXWL_ERROR_SUCCESS);
        pass_start_up();
        advance_settled(2000);
        EXPECT_EQ(linked_ssid(), "") << "the first credential's network is not there";
        // The period, then the join and the address, within a bound of simulated time that a
        // start without rotation never meets (it keeps trying the first credential).
        run_until([] { return linked_ssid() == "Cafe"; }, "the join to the second credential's network",
            kPeriodSeconds * 1000 * 4);
        EXPECT_EQ(linked_ssid(), "Cafe");
    });
    run({ "-s" });
    EXPECT_TRUE(ran);
}
