// The 2.4 GHz country region texts both programs list ("<code>: <channels>", code 0 to 7), one
// table for the station utility's advanced page and the access point's configuration page.
#pragma once

inline constexpr char const* kRegion24Texts[] = {
    "0: CH1-11",
    "1: CH1-13",
    "2: CH10-11",
    "3: CH10-13",
    "4: CH14",
    "5: CH1-14",
    "6: CH3-9",
    "7: CH5-13",
};
