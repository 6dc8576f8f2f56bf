// The link as the station library publishes it in the store ("link"), for the programs that
// stand in for the system's own tools and for the diagnostics library: whether the station is
// connected with an address, the address, the gateway, the access point's MAC, the world's
// settings of those stand-ins, and the association as it stands (its step, SSID and BSSID, for
// wlansim's list). The library writes it whenever it changes, so that the ping
// command, the diagnostics library and the station library tell one story.
#pragma once

#include "wlan/sim/Store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wlan::sim {

class World;

struct PublishedLink {
    std::uint8_t connected;   // 1 while connected with an address
    std::uint8_t address[4];
    std::uint8_t gateway[4];
    std::uint8_t ap_mac[6];
    std::uint8_t pranto_open; // 1 when the diagnostics library opens the adapter
    std::int8_t pranto_forced; // -1: the link decides; else the diagnostics library's answer
    std::uint8_t reserved;     // keeps the record free of padding, which is compared
    std::uint16_t ping_min_ms;
    std::uint16_t ping_max_ms;
    std::uint8_t phase;        // LinkPhase
    std::uint8_t ssid_length;  // of the associated access point, 0 while idle
    std::uint8_t bssid[6];
    std::uint8_t ssid[32];
};
static_assert(sizeof(PublishedLink) == 62, "the record is compared as bytes: no padding");

// One line for a reader: "link: <step>, ssid \"<ssid>\", bssid <mac>, address <a.b.c.d|none>",
// or "link: idle" (the SSID with '"', '\\' and control characters escaped).
std::string describe_published_link(std::optional<PublishedLink> const& link);

inline constexpr char kPublishedLinkKey[] = "link";

PublishedLink published_link_of(World const& world, std::uint64_t now);
// What the store holds; nullopt when nothing was published.
std::optional<PublishedLink> read_published_link(Store const& store);

// Writes the record when it differs from the last one written. False when that write failed
// (a full disk): the next update tries again.
class LinkPublisher {
public:
    bool update(World const& world, Store& store, std::uint64_t now);

private:
    std::optional<PublishedLink> m_last;
};

}
