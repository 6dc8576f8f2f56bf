/*
 * Turns an ApSpec into the bytes a scan reports for it. build_element_area writes the beacon's
 * fixed fields and then its elements in a fixed order, calling the anonymous helpers for security,
 * HT and WPS and applying any malformation the spec asks for. build_entry places that area after
 * the fixed part of an NDIS_WLAN_BSSID_EX entry and fills the fixed fields at their byte offsets.
 * build_list ranks finished entries by the signal stored inside them and packs as many as fit
 * behind a 32-bit count. Entry fields go through put32 in host byte order, while the element
 * area's own two-byte fields are written low byte first.
 */
#include "wlan/sim/ScanList.h"

#include "wlan/api/Records.h"
#include "wlan/sim/Channels.h"
#include "wlan/sim/IeFormats.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace wlan::sim {

namespace {

// Writes `v` in host byte order at byte `at`. The caller must already have sized `out` to hold
// four bytes there, as build_entry and build_list do before every call.
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    std::memcpy(out.data() + at, &v, 4);
}

// Derives the RSN suites from the cipher setting. TKIP in the cipher makes the group suite TKIP
// and adds TKIP as a pairwise suite, and AES adds CCMP. A cipher with neither (None, Wep, Sms4)
// still gets CCMP, so the pairwise list is never empty. For example, TkipAes gives group TKIP and
// pairwise TKIP then CCMP. The AKM list is `akm`, followed by the CCKM suite for a Cckm access
// point.
SecurityInfo rsn_of(ApSpec const& ap, std::uint32_t akm)
{
    SecurityInfo s;
    bool const aes = ap.cipher == Cipher::Aes || ap.cipher == Cipher::TkipAes;
    bool const tkip = ap.cipher == Cipher::Tkip || ap.cipher == Cipher::TkipAes;
    s.group = tkip ? suite::Tkip : suite::Ccmp;
    if (tkip)
        s.pairwise.push_back(suite::Tkip);
    if (aes || s.pairwise.empty())
        s.pairwise.push_back(suite::Ccmp);
    s.akm = { akm };
    if (ap.security == Security::Cckm)
        s.akm.push_back(suite::Cckm);
    return s;
}

// Starts from the RSN suites and rewrites them for the WPA vendor element. Each cipher suite keeps
// its low byte and takes 0x0050F2 as its upper three bytes. Only AKM suites whose upper three
// bytes are 0x000FAC are rewritten, and any other AKM passes through unchanged.
SecurityInfo wpa_of(ApSpec const& ap, std::uint32_t akm)
{
    SecurityInfo s = rsn_of(ap, akm);
    for (auto* list : { &s.pairwise }) {
        for (auto& c : *list)
            c = (c & 0xFF) | 0x0050F200;
    }
    s.group = (s.group & 0xFF) | 0x0050F200;
    for (auto& a : s.akm)
        if ((a >> 8) == 0x000FAC)
            a = (a & 0xFF) | 0x0050F200;
    return s;
}

// Appends the security elements for the access point's mode. Open, Wep and Dot1xWep add none. The
// PSK and 802.1X modes add an RSN element, a WPA vendor element, or both for WpaWpa2Psk. The WAPI
// modes add a WAPI element with SMS4 as both pairwise and group cipher.
void add_security(std::vector<std::uint8_t>& out, ApSpec const& ap)
{
    // Both lambdas append to `out` in the order they are called, which is what puts the RSN
    // element before the WPA element for WpaWpa2Psk.
    auto rsn = [&](std::uint32_t akm) {
        auto body = build_rsn(rsn_of(ap, akm));
        if (ap.malformed == Malformation::BadRsn)
            body.resize(body.size() - 7); // cuts into the AKM list
        append_element(out, eid::Rsn, body);
    };
    auto wpa = [&](std::uint32_t akm) { append_vendor(out, kOuiWifi, kWpaType, build_wpa(wpa_of(ap, akm))); };
    switch (ap.security) {
    case Security::Open:
    case Security::Wep:
    case Security::Dot1xWep:
        break;
    case Security::WpaPsk: wpa(suite::WpaAkmPsk); break;
    case Security::Wpa2Psk: rsn(suite::AkmPsk); break;
    case Security::WpaWpa2Psk:
        rsn(suite::AkmPsk);
        wpa(suite::WpaAkmPsk);
        break;
    case Security::Wpa: wpa(suite::WpaAkm8021X); break;
    case Security::Wpa2:
    case Security::Cckm: rsn(suite::Akm8021X); break;
    case Security::WapiPsk:
    case Security::WapiCert: {
        SecurityInfo w;
        w.akm = { ap.security == Security::WapiPsk ? suite::WapiPsk : suite::WapiCert };
        w.pairwise = { suite::WapiSms4 };
        w.group = suite::WapiSms4;
        append_element(out, eid::Wapi, build_wapi(w));
        break;
    }
    }
}

// Appends the HT capabilities and HT operation elements, then a secondary channel offset element
// for 40 MHz, then a one-byte extended capabilities element. The extended capabilities element
// therefore appears only when HT is on.
void add_ht(std::vector<std::uint8_t>& out, ApSpec const& ap)
{
    HtCapabilities cap;
    // 0x000C is always set, and the 40 MHz and short guard interval settings add 0x0002, 0x0020
    // and 0x0040. For example, ht40 with both guard intervals gives 0x006E.
    cap.info = std::uint16_t((ap.ht40 ? 0x0002 : 0) | (ap.sgi20 ? 0x0020 : 0) | (ap.sgi40 ? 0x0040 : 0) | 0x000C);
    cap.ampdu_params = 0x1B; // 64 KiB factor, 8 us spacing
    // Writes one 0xFF byte per spatial stream in the MCS set. A scenario limits `streams` to 1 to
    // 4, so only the first four bytes are filled this way.
    for (int s = 0; s < ap.streams; ++s)
        cap.mcs[std::size_t(s)] = 0xFF;
    if (ap.ht40)
        cap.mcs[4] = 0x01; // MCS 32
    cap.mcs[12] = 0x01;
    append_element(out, eid::HtCapabilities, build_ht_capabilities(cap));
    HtOperation op;
    op.primary_channel = std::uint8_t(ap.channel);
    op.info[0] = ap.ht40 ? std::uint8_t(0x05) : std::uint8_t(0x00); // secondary above, any width
    op.basic_mcs[0] = 0x00;
    append_element(out, eid::HtOperation, build_ht_operation(op));
    if (ap.ht40) {
        // The value 1 agrees with the secondary-above setting written into op.info[0] above.
        std::uint8_t const offset = 1;
        append_element(out, eid::SecondaryChannelOffset, Bytes(&offset, 1));
    }
    std::uint8_t const ext = 0x01;
    append_element(out, eid::ExtendedCapabilities, Bytes(&ext, 1));
}

// Fills the WPS vendor element from the access point's WPS settings. The state is 2 when
// configured and 1 otherwise, the selected-registrar fields are set only while push-button is
// active, and the RF band follows the channel (2 for 5 GHz, 1 otherwise).
void add_wps(std::vector<std::uint8_t>& out, ApSpec const& ap)
{
    WpsInfo w;
    w.version = ap.wps_version;
    w.state = ap.wps_configured ? 2 : 1;
    if (ap.wps_locked)
        w.ap_setup_locked = 1;
    if (ap.wps_pbc_active) {
        w.selected_registrar = 1;
        w.device_password_id = 0x0004;
        w.registrar_config_methods = 0x0084;
    }
    w.config_methods = 0x0084;
    std::array<std::uint8_t, 16> uuid {};
    for (std::size_t i = 0; i < 16; ++i)
        uuid[i] = std::uint8_t(ap.bssid[i % 6] ^ (i * 17));
    w.uuid_e = uuid;
    w.rf_bands = is_5ghz_channel(ap.channel) ? 2 : 1;
    auto body = build_wps(w);
    if (ap.malformed == Malformation::BadWps)
        body.resize(body.size() - 1); // the last attribute claims one more byte than it has
    append_vendor(out, kOuiWifi, kWpsType, body);
}

}

std::vector<std::uint8_t> default_rates(ApSpec const& ap)
{
    if (ap.phy == 'b')
        return { 0x82, 0x84, 0x8B, 0x96 };
    if (ap.phy == 'a' || is_5ghz_channel(ap.channel))
        return { 0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C };
    return { 0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C };
}

// Bytes 0-7 are the timestamp and stay zero. Bytes 8-9 hold the beacon interval and bytes 10-11
// the capability field, both low byte first. Elements follow in the order the calls below append
// them.
std::vector<std::uint8_t> build_element_area(ApSpec const& ap)
{
    std::vector<std::uint8_t> out(12, 0);
    out[8] = std::uint8_t(ap.beacon_interval);
    out[9] = std::uint8_t(ap.beacon_interval >> 8);
    // Ad hoc sets 0x0002 instead of 0x0001, and any mode other than Open adds 0x0010. A WEP access
    // point in infrastructure mode therefore gets 0x0011.
    std::uint16_t capability = ap.adhoc ? 0x0002 : 0x0001;
    if (ap.security != Security::Open)
        capability |= 0x0010;
    out[10] = std::uint8_t(capability);
    out[11] = std::uint8_t(capability >> 8);

    // A hidden access point still gets an SSID element, with length zero; build_entry blanks its
    // SSID field the same way.
    std::string const shown = ap.hidden ? std::string() : ap.ssid;
    append_element(out, eid::Ssid, Bytes(reinterpret_cast<std::uint8_t const*>(shown.data()), shown.size()));
    // Explicit rates are used as given, and a scenario allows up to 16. Only the first eight go
    // into Supported Rates and the rest into Extended Rates, so the twelve default g rates become
    // 8 plus 4.
    auto rates = ap.rates.empty() ? default_rates(ap) : ap.rates;
    append_element(out, eid::SupportedRates, Bytes(rates.data(), std::min<std::size_t>(rates.size(), 8)));
    std::uint8_t const channel = std::uint8_t(ap.channel);
    append_element(out, eid::DsParameter, Bytes(&channel, 1));
    if (rates.size() > 8)
        append_element(out, eid::ExtendedRates, Bytes(rates.data() + 8, rates.size() - 8));
    add_security(out, ap);
    if (ap.mdid) {
        append_element(out, eid::MobilityDomain, build_mobility_domain({ *ap.mdid, 0x01 }));
    }
    if (ap.ht)
        add_ht(out, ap);
    if (ap.wps)
        add_wps(out, ap);
    if (ap.ccx) {
        std::uint8_t const flags = kCcxCmic | kCcxCkip;
        append_vendor(out, kOuiCcx, kCcxType, Bytes(&flags, 1));
    }
    // This element is appended after every well-formed element, so only a parser walking to the
    // end of the area meets it.
    if (ap.malformed == Malformation::TruncatedElement) {
        out.push_back(eid::Rsn); // claims 40 bytes where 3 follow
        out.push_back(40);
        out.insert(out.end(), { 0x01, 0x00, 0x00 });
    }
    return out;
}

// Lays the element area after the fixed part of NDIS_WLAN_BSSID_EX and fills the fixed fields at
// their byte offsets. Length is at 0, MAC at 4, SSID length and bytes at 12 and 16, Privacy at 48,
// Rssi at 52 and network type at 56. The beacon period is at 64, the DS frequency at 72, the
// infrastructure mode at 92, the rates at 96 and IELength at 112. Every other byte, padding
// included, stays zero.
std::vector<std::uint8_t> build_entry(ApSpec const& ap, int rssi)
{
    auto const ies = build_element_area(ap);
    // Length is rounded up to a multiple of 4. With the 116-byte fixed part and 50 element bytes,
    // 166 + 3 = 169 is masked down to 168.
    std::size_t const length = (NDIS_WLAN_BSSID_EX_FIXED + ies.size() + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> out(length, 0);
    put32(out, 0, std::uint32_t(length));
    std::memcpy(out.data() + 4, ap.bssid.data(), 6);
    std::string const shown = ap.hidden ? std::string() : ap.ssid;
    put32(out, 12, std::uint32_t(shown.size()));
    // The SSID must be at most 32 bytes to stay inside its field; set_ap_key refuses longer ones.
    std::memcpy(out.data() + 16, shown.data(), shown.size());
    put32(out, 48, ap.security == Security::Open ? 0 : 1);
    put32(out, 52, std::uint32_t(rssi));
    // The network type is 1 for PHY b, 2 for PHY a or any 5 GHz channel, and 3 otherwise. The
    // cases are checked in that order, the same split default_rates uses.
    std::uint32_t const type = ap.phy == 'b' ? 1 : (ap.phy == 'a' || is_5ghz_channel(ap.channel)) ? 2 : 3;
    put32(out, 56, type);
    put32(out, 64, std::uint32_t(ap.beacon_interval));
    put32(out, 72, channel_to_frequency(ap.channel));
    // The infrastructure mode is 0 for ad hoc and 1 otherwise.
    put32(out, 92, ap.adhoc ? 0 : 1);
    auto rates = ap.rates.empty() ? default_rates(ap) : ap.rates;
    // The fixed field holds up to 16 rate bytes, so all the rates a scenario allows fit here,
    // unlike the 8 of the Supported Rates element.
    std::memcpy(out.data() + 96, rates.data(), std::min<std::size_t>(rates.size(), 16));
    std::uint32_t ie_length = std::uint32_t(ies.size());
    // An entry that claims more element bytes than it holds: Length < 116 + IELength.
    if (ap.malformed == Malformation::InconsistentLength)
        ie_length += 64;
    put32(out, 112, ie_length);
    // Element bytes start right after the fixed part, and the rounding above only adds zeros after
    // them.
    std::memcpy(out.data() + NDIS_WLAN_BSSID_EX_FIXED, ies.data(), ies.size());
    return out;
}

namespace {

// The signal an entry reports; an entry too short to hold one ranks below every other.
std::int32_t entry_rssi(std::vector<std::uint8_t> const& entry)
{
    // Fewer than 56 bytes cannot hold the four-byte field at offset 52 that build_entry writes.
    if (entry.size() < 56)
        return std::numeric_limits<std::int32_t>::min();
    std::uint32_t raw;
    std::memcpy(&raw, entry.data() + 52, 4);
    // The value is read in host order, matching put32, and reinterpreted as signed, so a stored
    // -60 comes back as -60.
    return std::int32_t(raw);
}

}

// Entries are ranked through pointers and copied only when placed, so `entries` must stay alive
// and unchanged until the function returns.
std::vector<std::uint8_t> build_list(std::vector<std::vector<std::uint8_t>> const& entries, std::uint32_t limit)
{
    // Strongest first, equal signals in the order they were seen, so that a crowded air fills
    // the buffer with the networks a user can reach rather than the first ones found.
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t> const*>> order;
    order.reserve(entries.size());
    for (auto const& e : entries)
        order.emplace_back(entry_rssi(e), &e);
    std::stable_sort(order.begin(), order.end(), [](auto const& a, auto const& b) { return a.first > b.first; });

    // The first four bytes hold the count, which is filled in after the loop. `limit` includes
    // them, so a limit below 4 still returns the bare count of zero.
    std::vector<std::uint8_t> out(4, 0);
    std::uint32_t count = 0;
    for (auto const& [rssi, e] : order) {
        // Filling stops at the first entry that does not fit, even if a smaller, weaker entry
        // later in the order would. For example, with limit 1000 and three entries of 400 bytes,
        // two are placed (804 bytes) because the third would make 1204.
        if (out.size() + e->size() > limit)
            break;
        out.insert(out.end(), e->begin(), e->end());
        ++count;
    }
    put32(out, 0, count);
    return out;
}

}
