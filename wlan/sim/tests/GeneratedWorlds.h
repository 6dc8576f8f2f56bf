// Worlds of many generated access points or stations, for the tests of a crowded air or a
// busy access point. Everything is derived from the index, so a world is the same every run.
#pragma once

#include <cstdio>
#include <string>

namespace wlan::sim::test_worlds {

// The signal of generated access point `i`: spread over -20 to -94 dBm in no particular order,
// many at the same level.
inline int generated_ap_rssi(int i)
{
    return -20 - int((unsigned(i) * 7919u) % 75u);
}

// One adapter and `n` open access points gen-00000, gen-00001, ... on channels 1, 6 and 11.
inline std::string generated_aps(int n)
{
    std::string text = "[adapter:a]\nname = A\ninit_delay_ms = 0\n";
    char section[200];
    for (int i = 0; i < n; ++i) {
        std::snprintf(section, sizeof section,
            "[ap:gen-%05d]\nssid = gen-%05d\nbssid = 02:00:00:00:%02X:%02X\nchannel = %d\nrssi = %d\n", i, i,
            (i >> 8) & 0xFF, i & 0xFF, 1 + 5 * (i % 3), generated_ap_rssi(i));
        text += section;
    }
    return text;
}

// One 802.11n adapter and `n` stations sta-00000, sta-00001, ... that join any open network.
inline std::string generated_stations(int n)
{
    std::string text = "[world]\n11n = 1\n[adapter:a]\nname = A\ninit_delay_ms = 0\n";
    char section[160];
    for (int i = 0; i < n; ++i) {
        std::snprintf(section, sizeof section, "[station:sta-%05d]\nmac = 02:30:00:00:%02X:%02X\nphy = g\n", i,
            (i >> 8) & 0xFF, i & 0xFF);
        text += section;
    }
    return text;
}

}
