// The text both programs show for a MAC address: six upper-case hexadecimal pairs joined by
// "-" ("00-1A-2B-3C-4D-5E"). Header-only, so that the block-acknowledgement logic, which links
// only the library contract, shares it too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string DashedMacText(std::uint8_t const* mac)
{
    char text[18] {};
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}
