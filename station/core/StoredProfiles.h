// The one reader of the library's stored profile list, for every page and check that shows or
// counts the stored profiles. The list is asked for its size and then read; the store may grow
// between the two calls, so a read answering that the buffer is too small (with the count it
// needs) is asked once more with a buffer of that count.
#pragma once

#include "wlan/api/Profile.h"

#include <optional>
#include <vector>

class VXWLLIB;

namespace station::core {

// The stored profiles in the library's order; no value when the library could not give the
// list (a failed call, or a list still growing after the second read). An empty store is an
// empty list, not a failure.
std::optional<std::vector<WLANPROFILE>> read_stored_profiles(VXWLLIB& library);
std::optional<std::vector<WLANPROFILE>> read_stored_profiles();

}
