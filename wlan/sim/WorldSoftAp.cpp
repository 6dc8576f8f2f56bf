// [SECTION] index: the rules (defaults, admission, keys, rate words, counters), serving and
// stopping, admission of the stations, events, counters, the station list.
#include "wlan/sim/World.h"

#include "wlan/sim/Channels.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace wlan::sim {

namespace {

// The window of the agreements a station sets up as it associates.
constexpr std::uint8_t kSeededWindow = 64;

// Copies a fixed character field up to its first NUL, or all N characters when the field is full
// with no terminator, so reading never runs past the array.
template<std::size_t N>
std::string field_text(char const (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

}

// [SECTION] the rules

char const* to_string(StationState state)
{
    switch (state) {
    case StationState::Away: return "away";
    case StationState::Associated: return "associated";
    case StationState::Refused: return "refused";
    case StationState::AuthFailed: return "auth-failed";
    }
    // Reached only for a value outside the four listed states, such as one cast from a stray
    // integer.
    return "?";
}

// Builds the access point's starting configuration: an open, unencrypted network on channel 6 with
// the given country regions. Mode 9 is one of the two modes that softap_ht_with treats as HT, and
// serves_5ghz does not count it as 5 GHz, so an 11n adapter starts with HT on 2.4 GHz.
ApConfigData default_ap_config(bool has_11n, int region24, int region5)
{
    ApConfigData c {};
    static constexpr char kSsid[] = "SoftAP";
    // The terminator is not part of the length: a 7-byte literal gives SsidLen 6.
    c.SsidLen = sizeof kSsid - 1;
    std::memcpy(c.Ssid, kSsid, c.SsidLen);
    c.WirelessMode = has_11n ? 9 : 0;
    c.lFreq = channel_to_frequency(6);
    // The HT word carries the wireless mode in its low bits, with automatic MCS shifted into its
    // field and the short guard interval and STBC flags set.
    if (has_11n)
        c.HT_PhyMode = c.WirelessMode | (AP_HT_MCS_AUTO << AP_HT_MCS_SHIFT) | AP_HT_SHORT_GI | AP_HT_STBC | AP_HT_ALWAYS_SET;
    c.CountryRegion_11BG = std::uint32_t(region24);
    c.CountryRegion_11A = std::uint32_t(region5);
    c.nBeaconPeriod = 100;
    c.nRtsThreshold = 2347;
    c.nFragThreshold = 2346;
    c.bShortSlot = 1;
    c.Security.AuthenMode = AP_AUTH_OPEN;
    c.Security.EncryStatus = AP_ENC_NONE;
    c.Security.nRekeyInterval = 60;
    c.Security.nRekeyMethod = 0;
    c.Security.nRadiusPort = 1812;
    c.nIdleTime = 300;
    return c;
}

// Reuses a returned identifier before m_next grows. Example: take gives 1, 2, 3; give_back(2)
// stores 2; the next take yields 2 and m_next stays 4.
int AidPool::take()
{
    if (m_returned.empty())
        return m_next++;
    int const aid = *m_returned.begin();
    m_returned.erase(m_returned.begin());
    return aid;
}

void AidPool::give_back(int aid)
{
    // Ignores 0, negatives and identifiers never handed out (m_next or above).
    if (aid < 1 || aid >= m_next)
        return;
    if (aid != m_next - 1) {
        m_returned.insert(aid);
        return;
    }
    // The highest one given: the pool shrinks back over every returned identifier below it.
    --m_next;
    // Example: 1 to 4 handed out (m_next 5), with 2 and 3 already returned. give_back(4) drops
    // m_next to 4, then 3 lowers it to 3 and 2 lowers it to 2, leaving the returned set empty.
    while (!m_returned.empty() && *m_returned.rbegin() == m_next - 1) {
        m_returned.erase(std::prev(m_returned.end()));
        --m_next;
    }
}

void AidPool::clear()
{
    m_returned.clear();
    // Numbering restarts at 1, so identifier 0 is never handed out.
    m_next = 1;
}

bool acl_admits(AccessControlList const& acl, Mac const& mac)
{
    // Clamping a damaged Count keeps the scan inside Entry. A disabled policy, an empty list or an
    // unknown policy value admits every station.
    std::uint32_t const count = std::min<std::uint32_t>(acl.Count, AP_ACL_ENTRIES);
    if (acl.Policy == AP_ACL_DISABLED || count == 0)
        return true;
    bool listed = false;
    for (std::uint32_t i = 0; i < count; ++i)
        listed = listed || std::memcmp(acl.Entry[i], mac.data(), 6) == 0;
    if (acl.Policy == AP_ACL_ALLOW_LISTED)
        return listed;
    if (acl.Policy == AP_ACL_REJECT_LISTED)
        return !listed;
    return true;
}

bool key_matches(ApSecurity const& security, std::string const& key)
{
    // WEP is checked before the authentication mode. Masking with 3 keeps the key index in 0 to 3
    // whatever nDefaultKeyId holds.
    if (security.EncryStatus == AP_ENC_WEP)
        return key == field_text(security.WepKey[security.nDefaultKeyId & 3]);
    switch (security.AuthenMode) {
    case AP_AUTH_WPA_PSK:
    case AP_AUTH_WPA2_PSK:
    case AP_AUTH_WPA_WPA2_PSK:
    case 6:
    case 8: {
        // The compared key is the shorter of WpaPskLen, the buffer size and the text up to its
        // first NUL. Example: WpaPskLen 10 with a NUL at offset 8 compares 8 characters.
        std::size_t const length = std::min<std::size_t>(security.WpaPskLen, sizeof security.WpaPsk);
        return key == std::string(security.WpaPsk, ::strnlen(security.WpaPsk, length));
    }
    default:
        // Open system without encryption; a RADIUS server (3) is not simulated.
        return security.AuthenMode != 3 && security.EncryStatus == AP_ENC_NONE;
    }
}

namespace {

// The same network name on the same channel.
bool same_network(ApConfigData const& a, ApConfigData const& b)
{
    std::size_t const length = std::min<std::size_t>(a.SsidLen, AP_SSID_MAX);
    // Lengths are compared first. The byte comparison is clamped to AP_SSID_MAX so a damaged
    // SsidLen cannot read past Ssid.
    return a.SsidLen == b.SsidLen && a.lFreq == b.lFreq && std::memcmp(a.Ssid, b.Ssid, length) == 0;
}

}

namespace {

// The 5 GHz band: the channel's frequency says, else the band code (2 and 8).
bool serves_5ghz(ApConfigData const& config)
{
    constexpr std::uint32_t k5GhzFromKhz = 4900000;
    // lFreq is compared in kHz, so 4.9 GHz and above count as 5 GHz. Only when the frequency is 0
    // does the mode code decide.
    if (config.lFreq != 0)
        return config.lFreq >= k5GhzFromKhz;
    return config.WirelessMode == 2 || config.WirelessMode == 8;
}

// b and g stations hear 2.4 GHz; an n station both bands, unless it names one.
bool hears(StationSpec const& s, ApConfigData const& config)
{
    bool const at5 = serves_5ghz(config);
    // A station that is not 'n' hears only 2.4 GHz. An 'n' station that names a band hears only
    // that band.
    if (s.phy != 'n')
        return !at5;
    return !s.band || (*s.band == 5) == at5;
}

}

// Packs a station's rate: 'b' defaults to MCS 3 with mode bits 0; other stations default to 7 with
// mode 1. An 'n' station without HT maps its MCS modulo 8, so MCS 15 becomes rate 7 in mode 1.
// With HT it keeps the MCS, uses mode 2 and adds the 40 MHz and short guard interval flags.
std::uint16_t station_rate_word(StationSpec const& s, bool ht)
{
    constexpr int kBestOfdm = 7;
    switch (s.phy) {
    case 'b': return std::uint16_t(s.mcs.value_or(3) & MAC_RATE_MCS_MASK);
    case 'n':
        if (!ht)
            return std::uint16_t((std::min(s.mcs.value_or(kBestOfdm) % 8, kBestOfdm) & MAC_RATE_MCS_MASK) | (1u << MAC_RATE_MODE_SHIFT));
        return std::uint16_t((s.mcs.value_or(7) & MAC_RATE_MCS_MASK) | (s.bw40 ? MAC_RATE_BW40 : 0)
            | (s.sgi ? MAC_RATE_SHORT_GI : 0) | (2u << MAC_RATE_MODE_SHIFT));
    default: return std::uint16_t((s.mcs.value_or(7) & MAC_RATE_MCS_MASK) | (1u << MAC_RATE_MODE_SHIFT));
    }
}

// Derives every counter from one frame count by fixed integer ratios. Example: 1000 frames give 50
// retried, 5 failed acks, 20 RTS successes, 2 RTS failures, 3 duplicates, 10 CRC errors and 1
// dropped. Below 20 frames, retried is 0.
ApCounters counters_for(std::uint64_t frames)
{
    ApCounters c;
    c.tx_ok = frames;
    c.tx_retried = frames / 20;
    c.tx_failed_ack = frames / 200;
    c.rts_ok = frames / 50;
    c.rts_failed = frames / 500;
    c.rx_ok = frames;
    c.rx_duplicate = frames / 300;
    c.rx_crc = frames / 100;
    c.rx_dropped = frames / 1000;
    return c;
}

// [SECTION] serving and stopping

bool World::softap_serving(std::uint64_t now) const
{
    // All four must hold; reconcile_softap stops the network as soon as any one fails.
    return m_ap.config && driver_ready(now) && op_mode() == 1 && radio_on();
}

bool World::softap_ht_with(StationSpec const& station) const
{
    // HT needs an 'n' station, 11n support in the adapter and a configured mode of 8 or 9.
    bool const ht_band = m_ap.config && (m_ap.config->WirelessMode == 8 || m_ap.config->WirelessMode == 9);
    return station.phy == 'n' && m_spec.supports_11n && ht_band;
}

// A new network name or channel starts the network anew: the stations associated to the old
// one leave it and, once it serves again, join the new one, as they would on the air.
void World::softap_apply_config(ApConfigData const& config, std::uint64_t now)
{
    // Old stations are dropped before stop_softap because stop_softap resets links without events,
    // so each old station gets a LEFT event and returns its identifier. When only other settings
    // change, associated stations stay, and reconcile_softap removes any that no longer fit the
    // new key.
    if (m_ap.config && m_ap.started && !same_network(*m_ap.config, config)) {
        for (auto const& s : m_spec.stations)
            if (auto& link = m_ap.links[s.id]; link.state == StationState::Associated)
                drop_station(s, link, AP_EVENT_LEFT, now);
        stop_softap(now);
    }
    m_ap.config = config;
    // Refused and failed stations get a fresh attempt under the new settings.
    reset_station_attempts();
    reconcile_softap(now);
}

void World::softap_apply_acl(AccessControlList const& acl, std::uint64_t now)
{
    m_ap.acl = acl;
    if (m_ap.acl.Count > AP_ACL_ENTRIES)
        m_ap.acl.Count = AP_ACL_ENTRIES;
    reset_station_attempts();
    reconcile_softap(now);
}

void World::reset_station_attempts()
{
    // Only Refused and AuthFailed go back to Away; associated stations keep their links.
    for (auto& [id, link] : m_ap.links)
        if (link.state == StationState::Refused || link.state == StationState::AuthFailed)
            link.state = StationState::Away;
}

// The access point stopped (radio, mode, adapter, driver): its stations are gone with it.
void World::stop_softap(std::uint64_t now)
{
    // Stopping twice does nothing. The fold runs before the links are cleared, so traffic up to
    // now still counts.
    if (!m_ap.started)
        return;
    fold_counters(now);
    // operator[] also makes a link for a station that had none. Block Ack agreements are removed
    // only for associated stations, and no events are queued.
    for (auto& s : m_spec.stations) {
        auto& link = m_ap.links[s.id];
        if (link.state == StationState::Associated)
            m_block_acks.remove_peer_everywhere(s.mac);
        link = StationLink {};
    }
    // Also clears links whose identifiers no longer name a station.
    for (auto& [id, link] : m_ap.links)
        link = StationLink {};
    m_ap.aids.clear();
    m_ap.started = false;
}

void World::softap_post(unsigned message)
{
    m_outbox.push_back({ Outgoing::Kind::Post, message, 0, {}, Audience::AccessPoint });
}

// [SECTION] admission

void World::reconcile_softap(std::uint64_t now)
{
    // Stopping first means a network that stops serving loses its stations before anything else is
    // checked.
    if (!softap_serving(now)) {
        stop_softap(now);
        return;
    }
    if (!m_ap.started) {
        // Counting starts at the moment of starting, not from an older folded_at.
        m_ap.started = true;
        m_ap.folded_at = now;
        reset_station_attempts();
        auto const* adapter = selected_adapter();
        // With no adapter selected, the started event carries an empty address.
        softap_event(adapter ? adapter->mac : Mac {}, AP_EVENT_STARTED, now);
    }
    for (auto const& s : m_spec.stations) {
        auto& link = m_ap.links[s.id];
        // A station that does not join, or cannot hear the band, stays away without a word.
        if (!s.join || !hears(s, *m_ap.config)) {
            if (link.state == StationState::Associated)
                drop_station(s, link, AP_EVENT_LEFT, now);
            link.state = StationState::Away;
            continue;
        }
        // Fit is computed once per station. An associated station that no longer passes the list
        // or the key is removed with REMOVED rather than LEFT. A station left Refused or
        // AuthFailed is not tried again here, so its event is not repeated on every reconcile.
        bool const fits = acl_admits(m_ap.acl, s.mac) && key_matches(m_ap.config->Security, s.key);
        if (link.state == StationState::Associated && !fits)
            drop_station(s, link, AP_EVENT_REMOVED, now);
        if (link.state == StationState::Away)
            admit_station(s, link, now);
    }
}

void World::admit_station(StationSpec const& s, StationLink& link, std::uint64_t now)
{
    // The list is checked before the key, so a station that fails both is reported refused.
    if (!acl_admits(m_ap.acl, s.mac)) {
        link.state = StationState::Refused;
        softap_event(s.mac, AP_EVENT_REFUSED_BY_ACL, now);
        return;
    }
    if (!key_matches(m_ap.config->Security, s.key)) {
        link.state = StationState::AuthFailed;
        softap_event(s.mac, AP_EVENT_AUTH_FAILED, now);
        return;
    }
    // Folding before the station joins means its traffic counts only from now.
    fold_counters(now);
    // The smallest identifier no associated station holds.
    link = StationLink { StationState::Associated, m_ap.aids.take(), now };
    softap_event(s.mac, AP_EVENT_ASSOCIATED, now);
    // Block Ack agreements are seeded only on an HT link, one per traffic identifier in ba_tids.
    if (softap_ht_with(s))
        for (auto tid : s.ba_tids)
            m_block_acks.add(BaDirection::Recipient, s.mac, tid, kSeededWindow);
}

void World::drop_station(StationSpec const& s, StationLink& link, std::uint16_t event, std::uint64_t now)
{
    fold_counters(now);
    m_block_acks.remove_peer_everywhere(s.mac);
    // Only an associated link holds an identifier to return. The link is reset before the event is
    // queued.
    if (link.state == StationState::Associated)
        m_ap.aids.give_back(link.aid);
    link = StationLink {};
    softap_event(s.mac, event, now);
}

// The pointer points into m_spec.stations and becomes invalid when that vector is added to or
// erased from.
StationSpec* World::find_station(std::string const& id)
{
    auto it = std::find_if(m_spec.stations.begin(), m_spec.stations.end(), [&](auto const& s) { return s.id == id; });
    return it == m_spec.stations.end() ? nullptr : &*it;
}

bool World::add_station(StationSpec station, std::uint64_t now)
{
    // A duplicate identifier is refused, and nothing changes.
    if (find_station(station.id))
        return false;
    m_spec.stations.push_back(std::move(station));
    reconcile_softap(now);
    return true;
}

void World::station_changed(std::string const& id, std::uint64_t now)
{
    auto it = m_ap.links.find(id);
    // A station that is not associated gets another attempt. An associated one stays and is
    // rechecked by reconcile_softap.
    if (it != m_ap.links.end() && it->second.state != StationState::Associated)
        it->second.state = StationState::Away;
    reconcile_softap(now);
}

void World::remove_station(std::string const& id, std::uint64_t now)
{
    // The station is dropped while its pointer is still valid, before the erase below. No
    // reconcile follows.
    StationSpec* s = find_station(id);
    if (!s)
        return;
    auto& link = m_ap.links[id];
    if (link.state == StationState::Associated)
        drop_station(*s, link, AP_EVENT_LEFT, now);
    // Erasing the link means a later station with the same identifier starts fresh.
    m_ap.links.erase(id);
    std::erase_if(m_spec.stations, [&](auto const& st) { return st.id == id; });
}

void World::replace_stations(std::vector<StationSpec> stations, std::uint64_t now)
{
    // Identifiers are collected first because remove_station erases from m_spec.stations and would
    // break this loop.
    std::vector<std::string> gone;
    for (auto const& s : m_spec.stations)
        if (std::none_of(stations.begin(), stations.end(), [&](StationSpec const& kept) { return kept.id == s.id; }))
            gone.push_back(s.id);
    for (auto const& id : gone)
        remove_station(id, now);
    m_spec.stations = std::move(stations);
    // Stations kept under the same identifier keep their links, so associated ones stay associated
    // unless they no longer fit.
    for (auto& [id, link] : m_ap.links)
        if (link.state != StationState::Associated)
            link.state = StationState::Away;
    reconcile_softap(now);
}

// [SECTION] events

void World::softap_event(Mac const& mac, std::uint16_t code, std::uint64_t now)
{
    // The backlog is bounded: when full, the oldest event is dropped.
    if (m_ap.events.size() >= kApEventBacklog)
        m_ap.events.pop_front();
    m_ap.events.push_back(ApEvent { now, mac, code });
}

std::vector<ApEvent> World::take_softap_events(std::size_t max)
{
    // Hands over up to max of the oldest events in order and removes them. A max of 0 returns
    // nothing and leaves the queue as it is.
    std::size_t const n = std::min(max, m_ap.events.size());
    std::vector<ApEvent> out(m_ap.events.begin(), m_ap.events.begin() + std::ptrdiff_t(n));
    m_ap.events.erase(m_ap.events.begin(), m_ap.events.begin() + std::ptrdiff_t(n));
    return out;
}

// [SECTION] counters

namespace {

std::uint64_t traffic_of(std::vector<StationSpec> const& stations, std::map<std::string, StationLink> const& links)
{
    std::uint64_t per_second = 0;
    for (auto const& s : stations) {
        auto it = links.find(s.id);
        if (it != links.end() && it->second.state == StationState::Associated)
            per_second += std::uint64_t(s.traffic);
    }
    return per_second;
}

}

void World::fold_counters(std::uint64_t now)
{
    // Accumulates traffic times elapsed milliseconds. Example: stations at 100 and 50 per second
    // over 2000 ms add 300000, which is 300 frames. A clock that goes backwards adds nothing but
    // still moves folded_at.
    if (m_ap.started && now > m_ap.folded_at)
        m_ap.frame_ms += traffic_of(m_spec.stations, m_ap.links) * (now - m_ap.folded_at);
    m_ap.folded_at = now;
}

ApCounters World::softap_counters(std::uint64_t now) const
{
    std::uint64_t frame_ms = m_ap.frame_ms;
    // Same sum as fold_counters without changing state, so reading the counters does not alter
    // them.
    if (m_ap.started && now > m_ap.folded_at)
        frame_ms += traffic_of(m_spec.stations, m_ap.links) * (now - m_ap.folded_at);
    return counters_for(m_ap.counter_base + frame_ms / 1000);
}

void World::set_softap_counter_base(std::uint64_t frames, std::uint64_t now)
{
    // The fold and the zeroing together discard earlier traffic: after a base of 5000, the
    // counters read as 5000 frames, with 250 retried.
    fold_counters(now);
    m_ap.counter_base = frames;
    m_ap.frame_ms = 0;
}

// [SECTION] the station list

std::vector<std::pair<StationSpec const*, StationLink const*>> World::associated_stations() const
{
    std::vector<std::pair<StationSpec const*, StationLink const*>> out;
    for (auto const& s : m_spec.stations) {
        auto it = m_ap.links.find(s.id);
        if (it != m_ap.links.end() && it->second.state == StationState::Associated)
            out.emplace_back(&s, &it->second);
    }
    // Sorted by association identifier rather than station order. The pointers stay valid until
    // the stations or links change.
    std::sort(out.begin(), out.end(), [](auto const& a, auto const& b) { return a.second->aid < b.second->aid; });
    return out;
}

StationLink World::link_of(std::string const& station_id) const
{
    auto it = m_ap.links.find(station_id);
    // An unknown identifier yields a default link without inserting one, unlike operator[].
    return it == m_ap.links.end() ? StationLink {} : it->second;
}

int World::softap_signal_dbm() const
{
    auto const stations = associated_stations();
    if (stations.empty())
        return m_spec.softap_rssi;
    // Starts below any signal so the strongest associated station wins. With no associated
    // stations, the configured softap_rssi is returned.
    int best = -200;
    for (auto const& [s, link] : stations)
        best = std::max(best, s->rssi);
    return best;
}

}
