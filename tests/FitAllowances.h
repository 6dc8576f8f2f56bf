// The allowance list (FitAllowanceList.h) applied to the label-fit check's misfits.
#pragma once

#include "platform/controls/tests/LabelFit.h"
#include "tests/FitAllowanceList.h"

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

}
