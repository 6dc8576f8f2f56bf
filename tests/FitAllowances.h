// The allowance list (FitAllowanceList.h) applied to the label-fit check's misfits.
#pragma once

#include "platform/controls/tests/LabelFit.h"
#include "tests/FitAllowanceList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fit_allowances {

inline bool allowed(platform::controls::testing::Misfit const& m)
{
    return allowed(m.id, m.text);
}

// The misfits that are not on the list.
inline std::vector<platform::controls::testing::Misfit> unlisted(std::vector<platform::controls::testing::Misfit> misfits)
{
    std::erase_if(misfits, [](auto const& m) { return allowed(m); });
    return misfits;
}

// The entries whose figures are not what `misfits` measured: an entry none of them matches
// (its text fits now, or moved), or one whose room, or widest need over the texts it matches,
// differs. For a check over every window the list's texts are drawn in, in the faces the
// list's figures are measured in.
inline std::vector<std::string> stale(std::vector<platform::controls::testing::Misfit> const& misfits)
{
    std::vector<std::string> out;
    for (Allowance const& a : allowances()) {
        int room = -1;
        int needs = -1;
        for (auto const& m : misfits)
            if (m.id == a.control && ::fnmatch(a.text, m.text.c_str(), 0) == 0 && !m.too_tall) {
                room = room < 0 || room == m.width ? m.width : -2;
                needs = std::max(needs, m.needed);
            }
        if (room != a.room || needs != a.needs)
            out.push_back(std::string(a.text) + " (" + a.where + "): listed room " + std::to_string(a.room) + ", needs "
                + std::to_string(a.needs) + "; measured room " + std::to_string(room) + ", needs " + std::to_string(needs));
    }
    return out;
}

}
