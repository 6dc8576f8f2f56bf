// wlansim as a user runs it: wrong commands and arguments exit 2 with a message in the tool's
// own words and leave the log alone; accepted ones land in the log and show in `list`; what the
// store holds is printed as data.
#include <gtest/gtest.h>
#include "wlan/tools/wlansim/tests/WlansimRun.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/Certificates.h"
#include "wlan/sim/ProfileStore.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace wlansim_testing;

class WlansimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/wlansim-test-XXXXXX";
        m_folder = ::mkdtemp(templ);
        std::ofstream(m_folder + "/world.ini") << "[adapter:a]\nname = A\n[ap:open]\nssid = Open\nchannel = 1\n";
        ::setenv("VXSIM_STORE", (m_folder + "/store").c_str(), 1);
        ::setenv("VXSIM_SCENARIO", (m_folder + "/world.ini").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    ToolRun run(std::vector<std::string> args) { return run_wlansim(std::move(args)); }
    std::string log()
    {
        std::ifstream in(m_folder + "/store/live.cmd");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_folder;
};

TEST_F(WlansimTest, RefusesWrongArgumentsInItsOwnWords)
{
    struct Case {
        std::vector<std::string> args;
        char const* message;
    };
    Case const cases[] = {
        { { "" }, "wlansim: an empty argument" },
        { { "bogus" }, "wlansim: unknown command 'bogus'" },
        { { "radio", "sw" }, "wlansim: 'radio' takes 2 arguments, got 1 (radio hw|sw on|off)" },
        { { "radio", "sw", "off", "now" }, "wlansim: 'radio' takes 2 arguments, got 3" },
        { { "radio", "sideways", "off" }, "wlansim: expected hw or sw, got 'sideways'" },
        { { "list", "all" }, "wlansim: 'list' takes no arguments" },
        { { "ap-add", std::string(120 * 1024, 'z') }, "wlansim: an argument has at most 256 characters" },
        { { "ap-add", "z", "rssi=--9223372036854775808" }, "wlansim: rssi: expected a number from -120 to 0" },
        { { "ap-move", "open", "--6" }, "wlansim: not a channel of the plan" },
        { { "ap-remove", "open\nradio sw off" }, "wlansim: an argument with a line end or a control character" },
        { {}, "usage: wlansim list" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        ToolRun const r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
    EXPECT_EQ(log(), "");
}

TEST_F(WlansimTest, KeepsARadioChangeWithNoProgramRunning)
{
    ToolRun const change = run({ "radio", "sw", "off" });
    EXPECT_EQ(change.status, 0) << change.err;
    EXPECT_EQ(log(), "radio sw off\n");
    ToolRun const list = run({ "list" });
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.rfind("radio: hw on, sw off", 0), 0u) << list.out;
}

TEST_F(WlansimTest, ReadsOnlyARegularScenarioFile)
{
    ::setenv("VXSIM_SCENARIO", "/dev/zero", 1);
    ToolRun const r = run({ "list" });
    EXPECT_NE(r.err.find("cannot read /dev/zero: not a regular file"), std::string::npos) << r.err;
}

}

TEST_F(WlansimTest, ProfilesListsWhatProfileAddStoresAndTheActiveName)
{
    EXPECT_EQ(run({ "profile-add", "Corner Cafe", "ssid=Corner Cafe" }).status, 0);
    ToolRun const add = run({ "profile-add", "HomeNet 5G", "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes",
        "key=" + std::string(64, 'a') });
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(run({ "profile-activate", "homenet 5g" }).status, 0);
    // Adding a stored name again (in another case) replaces it and keeps its ID.
    EXPECT_EQ(run({ "profile-add", "corner cafe", "ssid=Cafe 2" }).status, 0);
    ToolRun const list = run({ "profiles" });
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
        "profile\t1\tcorner cafe\tCafe 2\topen/none\tpac 0\n"
        "profile\t2\tHomeNet 5G\tHomeNet 5G\twpa2-psk/aes\tpac 0\n"
        "active\tHomeNet 5G\n");
    EXPECT_EQ(run({ "profiles", "x" }).status, 2);
    EXPECT_EQ(run({ "profile-add", "Long", "ssid=L", "key=" + std::string(65, 'a') }).status, 2);
    EXPECT_EQ(log(), "");
}

// Writers started at once wait for each other: every one's change is kept, each with its own ID.
TEST_F(WlansimTest, ConcurrentProfileAddsLoseNothing)
{
    std::vector<std::vector<std::string>> adds;
    for (int i = 0; i < 40; ++i)
        adds.push_back({ "profile-add", "p" + std::to_string(i), "ssid=Net" + std::to_string(i) });
    EXPECT_EQ(all_done(adds), 40);
    ToolRun const profiles = run({ "profiles" });
    EXPECT_EQ(std::count(profiles.out.begin(), profiles.out.end(), '\n'), 41) << profiles.out;
    for (int id = 1; id <= 40; ++id)
        EXPECT_NE(profiles.out.find("profile\t" + std::to_string(id) + "\t"), std::string::npos) << id;
}

TEST_F(WlansimTest, ConcurrentCertAddsLoseNothing)
{
    std::vector<std::vector<std::string>> adds;
    for (int i = 0; i < 30; ++i)
        adds.push_back({ "cert-add", "c" + std::to_string(i), "store=MY", "issued_to=User" + std::to_string(i) });
    EXPECT_EQ(all_done(adds), 30);
    ToolRun const list = run({ "list" });
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(list.out.find("cert c" + std::to_string(i) + " "), std::string::npos) << i;
}

// A stored profile's texts are printed escaped, so one SSID holding a NUL or a tab ends neither
// the listing nor its line; names that would break a line are refused.
TEST_F(WlansimTest, ProfilesPrintsEveryProfileWithItsTextsEscaped)
{
    {
        wlan::sim::Store store(m_folder + "/store");
        wlan::sim::ProfileStore profiles(store);
        WLANPROFILE p {};
        wlan::profile::write_text(p.strProfileName, "Odd");
        p.nProfileID = 1;
        p.enumEncryStatus = ENC_NONE;
        p.SSID.SsidLength = 6;
        std::memcpy(p.SSID.Ssid, "a\0b\tc\\", 6);
        ASSERT_EQ(profiles.write("", p), wlan::sim::ProfileStore::kOk);
    }
    EXPECT_EQ(run({ "profile-add", "After", "ssid=After" }).status, 0);
    ToolRun const list = run({ "profiles" });
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
        "profile\t1\tOdd\ta\\x00b\\x09c\\\\\topen/none\tpac 0\n"
        "profile\t2\tAfter\tAfter\topen/none\tpac 0\n"
        "active\t\n");
    for (char const* name : { "Tab\tName", "Line\nName" }) {
        ToolRun const refused = run({ "profile-add", name, "ssid=X" });
        EXPECT_EQ(refused.status, 2) << name;
        EXPECT_EQ(refused.err, "wlansim: a profile name without tabs, line breaks or other control characters\n");
    }
}

// world-set changes what it names or refuses the line: the crowd and the base world are read as
// a scenario loads, so setting them later is refused rather than silently ignored.
TEST_F(WlansimTest, WorldSetRefusesKeysReadOnlyAtLoad)
{
    for (char const* pair : { "crowd=5", "base=other.ini" }) {
        ToolRun const r = run({ "world-set", pair });
        EXPECT_EQ(r.status, 2) << pair;
        EXPECT_NE(r.err.find("read when a scenario loads"), std::string::npos) << r.err;
    }
    EXPECT_EQ(log(), "");
    EXPECT_EQ(run({ "world-set", "ps_mode=1" }).status, 0);
    EXPECT_EQ(log(), "world-set ps_mode=1\n");
}

// A certificate's texts are data: a subject holding a section of the store's file neither
// removes another certificate nor adds a section, and reads back as given.
TEST_F(WlansimTest, CertificateTextsNeverBecomeSectionsOfTheStore)
{
    std::ofstream(m_folder + "/world.ini", std::ios::app) << "[cert:corp-root]\nstore = ROOT\nissued_to = Corp Root CA\n";
    std::string const subject = "Mallory\n[cert:corp-root]\nremoved = 1";
    ToolRun const add = run({ "cert-add", "mallory", "store=MY", "issued_to=" + subject });
    ASSERT_EQ(add.status, 0) << add.err;
    ToolRun const list = run({ "list" });
    EXPECT_NE(list.out.find("cert corp-root    ROOT Corp Root CA"), std::string::npos) << list.out;
    std::ifstream in(m_folder + "/store/certs.ini");
    std::string const stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored.find("\n[cert:corp-root]"), std::string::npos) << stored;
    EXPECT_EQ(stored.rfind("[cert:mallory]\n", 0), 0u) << stored;
    wlan::sim::Store store(m_folder + "/store");
    auto const world = wlan::sim::load_scenario(m_folder + "/world.ini").world;
    auto const mallory = wlan::sim::find_cert(world, &store, "mallory");
    ASSERT_TRUE(mallory);
    EXPECT_EQ(mallory->issued_to, subject);
    ToolRun const refused = run({ "cert-add", "a\tb", "store=MY", "issued_to=x" });
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "wlansim: a certificate id without brackets or control characters\n");
}
