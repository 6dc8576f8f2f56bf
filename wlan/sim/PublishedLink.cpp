#include "wlan/sim/PublishedLink.h"

#include "wlan/sim/World.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace wlan::sim {

PublishedLink published_link_of(World const& world, std::uint64_t now)
{
    // Zero-initialised so that the unset fields and `reserved` compare equal in LinkPublisher's
    // memcmp.
    PublishedLink link {};
    WLAN_STATUS status {};
    // If fill_status fails, or the station is connected without an address yet, connected stays 0
    // and the address fields stay zero.
    if (world.fill_status(status, now) && status.Status == VxStatus_Connected && world.address_assigned(now)) {
        link.connected = 1;
        std::memcpy(link.address, status.IpAddress, 4);
        std::memcpy(link.gateway, status.Gateway, 4);
        std::memcpy(link.ap_mac, status.Bssid, 6);
    }
    ApSpec const* ap = world.linked_ap();
    link.phase = static_cast<std::uint8_t>(world.phase());
    if (ap && world.phase() != LinkPhase::Idle) {
        // The SSID is cut to the record's 32 bytes.
        link.ssid_length = static_cast<std::uint8_t>(std::min<std::size_t>(ap->ssid.size(), sizeof link.ssid));
        std::memcpy(link.ssid, ap->ssid.data(), link.ssid_length);
        std::memcpy(link.bssid, ap->bssid.data(), 6);
    }
    WorldSpec const& spec = world.spec();
    link.pranto_open = spec.pranto_open ? 1 : 0;
    link.pranto_forced = static_cast<std::int8_t>(spec.pranto_forced);
    // The clamp keeps each value within a uint16_t: -5 becomes 0 and 20000 becomes 10000.
    link.ping_min_ms = static_cast<std::uint16_t>(std::clamp(spec.ping_min_ms, 0, 10000));
    link.ping_max_ms = static_cast<std::uint16_t>(std::clamp(spec.ping_max_ms, 0, 10000));
    return link;
}

namespace {

std::string escaped_ssid(std::uint8_t const* ssid, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        char const c = static_cast<char>(ssid[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (ssid[i] < 0x20 || ssid[i] == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", ssid[i]);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

char const* phase_text(std::uint8_t phase)
{
    // A phase byte read from the store may hold any value. Any value above Failed prints as
    // "unknown" instead of being cast to a LinkPhase.
    if (phase > static_cast<std::uint8_t>(LinkPhase::Failed))
        return "unknown";
    return to_string(static_cast<LinkPhase>(phase));
}

}

std::string describe_published_link(std::optional<PublishedLink> const& link)
{
    // A record with no SSID counts as idle, even if its connected byte is set.
    if (!link || link->ssid_length == 0)
        return "link: idle\n";
    char text[160];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", link->bssid[0], link->bssid[1], link->bssid[2],
        link->bssid[3], link->bssid[4], link->bssid[5]);
    std::string out = std::string("link: ") + phase_text(link->phase) + ", ssid \""
        + escaped_ssid(link->ssid, std::min<std::size_t>(link->ssid_length, sizeof link->ssid)) + "\", bssid " + text;
    if (link->connected)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", link->address[0], link->address[1], link->address[2], link->address[3]);
    else
        std::snprintf(text, sizeof text, "none");
    return out + ", address " + text + "\n";
}

std::optional<PublishedLink> read_published_link(Store const& store)
{
    return store.read_record<PublishedLink>(kPublishedLinkKey);
}

bool LinkPublisher::update(World const& world, Store& store, std::uint64_t now)
{
    PublishedLink const link = published_link_of(world, now);
    // A record equal to the last one written is not written again. The first call always writes.
    if (m_last && std::memcmp(&*m_last, &link, sizeof link) == 0)
        return true;
    if (!store.write_record(kPublishedLinkKey, link))
        return false;
    // m_last changes only after a successful write, so a failed write is retried on the next
    // update.
    m_last = link;
    return true;
}

}
