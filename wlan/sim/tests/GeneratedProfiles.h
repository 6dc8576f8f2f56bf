// Stores of many generated profiles, for the tests and benchmarks of a long profile list.
// Everything is derived from the index, so a list is the same every run.
#pragma once

#include "wlan/profile/ProfileFields.h"

#include <string>
#include <vector>

namespace wlan::sim::test_worlds {

// Profiles Profile-0, Profile-1, ... of the network "Net", every seventh a diagnostic one.
inline std::vector<WLANPROFILE> generated_profiles(int n)
{
    std::vector<WLANPROFILE> list;
    for (int i = 0; i < n; ++i) {
        WLANPROFILE p {};
        wlan::profile::write_text(p.strProfileName, "Profile-" + std::to_string(i));
        wlan::profile::write_ssid(p, "Net");
        p.nProfileID = std::uint32_t(i + 1);
        p.wepDefaultKey = 1;
        p.bUseDiagnostic = i % 7 == 0 ? 1 : 0;
        list.push_back(p);
    }
    return list;
}

}
