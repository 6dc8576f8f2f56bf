// The texts of both programs that do not show whole where they are drawn and that stay so:
// each is a text the design gives word for word in a room whose width (a column's share, a
// template the design sizes, a font it fixes) it gives too, and no face of the metrics the
// programs draw in makes it fit. The label-fit tests pass these and no other misfit; the
// README lists the same texts under what the system does not do yet. `needs` is the width
// measured in the faces a user's machine draws (the font substitution table), `room` the
// width it gets, in pixels. This list is plain data, for the tests that see the programs only
// through their window-tree dumps as well as for the label-fit tests (FitAllowances.h).
#pragma once

#include <algorithm>
#include <fnmatch.h>
#include <string>
#include <vector>

namespace fit_allowances {

struct Allowance {
    char const* text; // as drawn, or a shell pattern ("*", "[0-9]") for a family of texts
    int control;      // the control that draws it
    char const* where;
    int room;
    int needs;
};

inline std::vector<Allowance> const& allowances()
{
    static std::vector<Allowance> const list {
        // The site survey list's column titles, each at the share of the list's width its
        // column is given (a few hundredths): the columns show icons, not their titles.
        { "Connected Icon", 1023, "site survey list, first icon column", 20, 87 },
        { "Network Type", 1023, "site survey list, network type icon column", 15, 80 },
        { "Channel", 1023, "site survey list, channel column", 20, 51 },
        { "a Icon", 1023, "site survey list, 802.11a icon column", 10, 41 },
        { "b Icon", 1023, "site survey list, 802.11b icon column", 15, 41 },
        { "g Icon", 1023, "site survey list, 802.11g icon column", 15, 41 },
        { "n Icon", 1023, "site survey list, 802.11n icon column", 15, 41 },
        { "Security Icon", 1023, "site survey list, security icon column", 20, 75 },
        // Other lists' column titles the design gives word for word at a share of a list
        // width that leaves them too little room: the WPS access point list's channel column
        // (0.08), the WMM direct-link list's MAC column (30 per cent) and the 802.11n page's
        // agreement tables, whose eight TID columns, titled "0" to "7", get a fifteenth each.
        { "Channel", 1151, "WPS page, access point list, channel column", 33, 51 },
        { "MAC Address", 1102, "WMM page, direct-link list, MAC column", 74, 80 },
        { "[0-7]", 1128, "802.11n page, originator table, TID columns", 14, 18 },
        { "[0-7]", 1129, "802.11n page, recipient table, TID columns", 14, 18 },
        // The 5 GHz region lists: each entry names every channel of its region after the
        // region's number ("7: CH 36, 40, ..."), up to 26 of them; the field shows the number
        // and the first channels.
        { "[0-9]*: *CH *", 1253, "the station's advanced page, 5 GHz region list", 55, 653 },
    };
    return list;
}

// Whether the list lets control `control` show `text` (as drawn) cut.
inline bool allowed(int control, std::string const& text)
{
    return std::any_of(allowances().begin(), allowances().end(),
        [&](Allowance const& a) { return a.control == control && ::fnmatch(a.text, text.c_str(), 0) == 0; });
}

}
