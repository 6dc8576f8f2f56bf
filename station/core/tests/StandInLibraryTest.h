// A test over the station library stand-in loaded as the program loads it: a one-adapter world
// and a fresh store in the test's own folder, the manual clock, the library released after.
#pragma once

#include "station/core/VxWlLib.h"
#include "station/core/tests/CoreTestSupport.h"
#include "wlan/profile/ProfileFields.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace station::testing {

// A profile record with `name` as its profile name and SSID.
inline WLANPROFILE named(char const* name)
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, name);
    wlan::profile::write_ssid(p, name);
    return p;
}

// Loads the stand-in on a one-adapter world whose [world] section holds the given keys.
class StandInLibrary : public ::testing::Test {
protected:
    void load(std::string const& world)
    {
        platform::testing::use_manual_clock();
        m_folder.write("world.ini", "[world]\n" + world + "\n[adapter:one]\nname = One\n");
        ::setenv("VXSIM_SCENARIO", m_folder.file("world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", m_folder.file("store").c_str(), 1);
        ASSERT_TRUE(G_VxWlLib.LoadAPI(VXWLAPI_FOLDER "/VxWLAPI.dll"));
    }
    // The world's adapter selected, as the program selects it at start (no callback, no window).
    void select_adapter()
    {
        std::vector<std::uint8_t> list(ADAPTER_LIST_HEADER_SIZE + sizeof(AdapterEntry));
        ASSERT_EQ(G_VxWlLib.VXWL_GetAvailableAdapters(list.data(), 1), VXWL_ERROR_SUCCESS);
        std::memcpy(&G_VxWlLib.adapter, list.data() + ADAPTER_LIST_HEADER_SIZE, sizeof(AdapterEntry));
        ASSERT_EQ(G_VxWlLib.VXWL_AdapterSelect(&G_VxWlLib.adapter, nullptr, nullptr), VXWL_ERROR_SUCCESS);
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

// The stand-in on the newest system's world, loaded before each test.
class StandInLibraryTest : public StandInLibrary {
protected:
    void SetUp() override { load("os = 12"); }
};

}
