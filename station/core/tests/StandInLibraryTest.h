// A test over the station library stand-in loaded as the program loads it: a one-adapter world
// and a fresh store in the test's own folder, the manual clock, the library released after.
#pragma once

#include "station/core/VxWlLib.h"
#include "station/core/tests/CoreTestSupport.h"
#include "wlan/profile/ProfileFields.h"

#include <cstdlib>

namespace station::testing {

// A profile record with `name` as its profile name and SSID.
inline WLANPROFILE named(char const* name)
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, name);
    wlan::profile::write_ssid(p, name);
    return p;
}

class StandInLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::use_manual_clock();
        m_folder.write("world.ini", "[world]\nos = 12\n[adapter:one]\nname = One\n");
        ::setenv("VXSIM_SCENARIO", m_folder.file("world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", m_folder.file("store").c_str(), 1);
        ASSERT_TRUE(G_VxWlLib.LoadAPI(VXWLAPI_FOLDER "/VxWLAPI.dll"));
    }
    void TearDown() override
    {
        if (G_VxWlLib.hModule) {
            G_VxWlLib.VXWL_DeInitial();
            G_VxWlLib.Release();
        }
        ::unsetenv("VXSIM_SCENARIO");
        ::unsetenv("VXSIM_STORE");
    }
    ProgramFolder m_folder;
};

}
