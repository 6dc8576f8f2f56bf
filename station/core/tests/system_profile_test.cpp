// The library stand-in keeps the record of every join as the system does, under its profile name
// or its SSID, and reports that name in the link status: a program that drops the link and joins
// again by that name (as the advanced settings and WMM do after a change) gets the same
// credential back, never an open record.
#include "platform/user/Testing.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/StandInLibraryTest.h"
#include "wlan/profile/ProfileFields.h"

#include <cstring>
#include <functional>
#include <string>

using station::testing::StandInLibrary;

namespace {

// Must match connect_ms in kWorld: the test moves the clock by kConnectMs + kDhcpMs (100 + 300 =
// 400 ms) so that a join reaches the connected state.
constexpr std::uint64_t kConnectMs = 100;
// Must match dhcp_ms in kWorld. If either value in the world text changes, the 400 ms wait may no
// longer cover a full join.
constexpr std::uint64_t kDhcpMs = 300;

constexpr char kWorld[] = "connect_ms = 100\n"
                          "dhcp_ms = 300\n"
                          "[ap:home]\n"
                          "ssid = HomeNet 5G\n"
                          "bssid = 02:00:00:00:00:01\n"
                          "channel = 6\n"
                          "security = wpa2-psk\n"
                          "cipher = aes\n"
                          "key = correct horse\n"
                          "[ap:lab]\n"
                          "ssid = Lab WEP\n"
                          "bssid = 02:00:00:00:00:02\n"
                          "channel = 11\n"
                          "security = wep\n"
                          "cipher = wep\n"
                          "wep_auth = shared\n"
                          "key = 0123456789abcdef0123456789\n"
                          "wps = 1\n";

// The EXPECT only records a failure and does not return, so callers still get the
// brace-initialised status if the query fails.
WLAN_STATUS link_status()
{
    WLAN_STATUS status {};
    WLAN_STATUS_REQUEST request {};
    request.Switch[1] = 1;
    EXPECT_EQ(G_VxWlLib.VXWL_QueryWLANStatus(&status, request), VXWL_ERROR_SUCCESS);
    return status;
}

// strnlen stops at the array's size, so a ProfileName that fills its buffer with no terminator
// still gives at most sizeof ProfileName characters.
std::string profile_name_of(WLAN_STATUS const& s) { return std::string(s.ProfileName, ::strnlen(s.ProfileName, sizeof s.ProfileName)); }

// What a program does to apply radio settings on a link: drop it and join again with the
// status's profile name, SSID and security.
void drop_and_join_again()
{
    // Read before the disconnect, so the join uses the name, SSID and modes of the live link.
    WLAN_STATUS const status = link_status();
    G_VxWlLib.VXWL_WlanDisconnect();
    // The converted values start at 0, and the conversion results are not checked, so a code that
    // fails to convert is passed on as 0.
    int auth = 0;
    int encryption = 0;
    int network = 0;
    G_VxWlLib.VXWL_WlanConvertNdis2Dot11AuthType(int(status.AuthMode), &auth);
    G_VxWlLib.VXWL_WlanConvertNdis2Dot11EncryptType(int(status.EncryptionStatus), &encryption);
    G_VxWlLib.VXWL_WlanConvertNdis2Dot11NetworkType(int(status.NetworkType), &network);
    std::string const profile = profile_name_of(status);
    // ASSERT_EQ inside a void helper only returns from the helper; the calling test goes on to its
    // next checks.
    ASSERT_EQ(G_VxWlLib.VXWL_WlanConnect(profile.c_str(), network, status.Ssid, int(status.ConnectMode), auth, encryption),
        VXWL_ERROR_SUCCESS);
}

// Each test starts from the kWorld access points with an adapter already selected.
class SystemProfile : public StandInLibrary {
protected:
    void SetUp() override
    {
        load(kWorld);
        select_adapter();
    }
};

}

// The expected name is the SSID for the nameless record and the WPS credential, and the record's
// own name "Home" for the stored profile. In every case the second join must get the same name and
// the case's auth mode back.
TEST_F(SystemProfile, AJoinAgainByTheStatusNameUsesTheLinksOwnCredential)
{
    struct Case {
        char const* name;
        std::function<void()> start;
        char const* ssid;
        std::uint32_t auth;
    };
    Case const cases[] = {
        { "a site-survey join: a nameless WPA2 record",
            [] {
                WLANPROFILE p {};
                wlan::profile::write_ssid(p, "HomeNet 5G");
                p.enumNetworkType = 1;
                p.enumAuthenMode = AUTH_WPA2_PSK;
                p.enumEncryStatus = ENC_AES;
                std::strcpy(p.chPskKey, "correct horse");
                // The PSK length is the text's own length, 13 for "correct horse", with no
                // terminator counted.
                p.nPskKeyLen = std::uint32_t(std::strlen(p.chPskKey));
                ASSERT_EQ(G_VxWlLib.VXWL_SetWLANProfile(&p), VXWL_ERROR_SUCCESS);
            },
            "HomeNet 5G", AUTH_WPA2_PSK },
        { "a WPS credential: shared WEP",
            [] {
                WPS_CREDENTIAL c {};
                // The length must equal the 7 bytes copied from "Lab WEP"; the SSID is not
                // NUL-terminated here.
                c.SsidLength = 7;
                std::memcpy(c.Ssid, "Lab WEP", 7);
                c.AuthType = 4; // shared
                c.EncrType = 2; // WEP
                // 26 is the length of the copied key text, the same key that the "lab" access
                // point holds.
                c.KeyLength = 26;
                std::memcpy(c.Key, "0123456789abcdef0123456789", 26);
                ASSERT_EQ(G_VxWlLib.VXWL_ConnectWPSProfile(c), VXWL_ERROR_SUCCESS);
            },
            "Lab WEP", AUTH_SHARED },
        { "a stored profile's record keeps its own name",
            [] {
                WLANPROFILE p {};
                wlan::profile::write_text(p.strProfileName, "Home");
                wlan::profile::write_ssid(p, "HomeNet 5G");
                p.enumNetworkType = 1;
                p.enumAuthenMode = AUTH_WPA2_PSK;
                p.enumEncryStatus = ENC_AES;
                std::strcpy(p.chPskKey, "correct horse");
                p.nPskKeyLen = std::uint32_t(std::strlen(p.chPskKey));
                ASSERT_EQ(G_VxWlLib.VXWL_SetWLANProfile(&p), VXWL_ERROR_SUCCESS);
            },
            "Home", AUTH_WPA2_PSK },
    };
    for (Case const& c : cases) {
        // Tags every failure below with the case's name, so a failing case can be told from the
        // others.
        SCOPED_TRACE(c.name);
        c.start();
        // Gives the join its connect and DHCP time; before this the status is not yet connected.
        platform::testing::advance(kConnectMs + kDhcpMs);
        WLAN_STATUS linked = link_status();
        // ASSERT stops the whole test on failure, so later cases don't run on a link that never
        // came up.
        ASSERT_EQ(linked.Status, VxStatus_Connected);
        EXPECT_EQ(profile_name_of(linked), c.ssid) << "the name the system keeps the record under";

        drop_and_join_again();
        // Checked right after the join request: the link must be down until the clock moves on
        // again.
        EXPECT_NE(link_status().Status, VxStatus_Connected) << "the link went down to join again";
        platform::testing::advance(kConnectMs + kDhcpMs);
        linked = link_status();
        EXPECT_EQ(linked.Status, VxStatus_Connected) << "joined again with the link's own credential";
        EXPECT_EQ(linked.AuthMode, c.auth) << "not an open record";
        EXPECT_EQ(profile_name_of(linked), c.ssid);
        // Drops the link so the next case starts from no connection.
        G_VxWlLib.VXWL_WlanDisconnect();
    }
}
