/*
 * Counts the stored profiles with a read that passes no buffer, then fills a vector of that size.
 * The overload without a library argument reads through the global binding G_VxWlLib.
 */
#include "station/core/StoredProfiles.h"

#include "station/core/VxWlLib.h"
#include "wlan/api/Callback.h"

#include <algorithm>

namespace station::core {

std::optional<std::vector<WLANPROFILE>> read_stored_profiles(VXWLLIB& library)
{
    VXWL_U32 count = 0;
    int answer = library.VXWL_ReadProfileList(nullptr, &count);
    // A library that answers the size query as a too-small buffer still gives the count.
    if (answer != VXWL_ERROR_SUCCESS && answer != VXWL_ERROR_BUFFER_TOO_SMALL)
        return std::nullopt;
    std::vector<WLANPROFILE> profiles;
    if (count == 0)
        return profiles;
    answer = VXWL_ERROR_BUFFER_TOO_SMALL;
    // Runs at most twice, and only while the answer is too small. For example, a count of 2 that
    // grew to 3 answers too small with filled 3, so the second pass assigns 3 records. On success
    // the vector is trimmed to filled and never grown past its buffer.
    for (int attempt = 0; attempt < 2 && answer == VXWL_ERROR_BUFFER_TOO_SMALL; ++attempt) {
        profiles.assign(count, WLANPROFILE {});
        VXWL_U32 filled = count;
        answer = library.VXWL_ReadProfileList(profiles.data(), &filled);
        if (answer == VXWL_ERROR_SUCCESS)
            profiles.resize(std::min<std::size_t>(filled, profiles.size()));
        else
            count = filled;
    }
    if (answer != VXWL_ERROR_SUCCESS)
        return std::nullopt;
    return profiles;
}

std::optional<std::vector<WLANPROFILE>> read_stored_profiles() { return read_stored_profiles(G_VxWlLib); }

}
