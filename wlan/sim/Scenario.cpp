// [SECTION] index: value readers, [ap] keys, [station] keys, [adapter] keys, [world] keys, the
// file walk, writing an [ap] section.
#include "wlan/sim/Scenario.h"

#include "platform/system/ParseInteger.h"
#include "platform/system/ReadFile.h"
#include "platform/system/TextSplit.h"
#include "wlan/sim/Certificates.h"
#include "wlan/api/Profile.h"

#include <algorithm>
#include <cstdio>

namespace wlan::sim {

namespace {

// Strips spaces, tabs and carriage returns from both ends. A string made only of these characters,
// or an empty one, gives an empty string.
std::string trim(std::string_view s)
{
    auto const first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    auto const last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// A value written by format_section_value; any other as it is.
std::string read_section_value(std::string const& text)
{
    // Only a value at least two characters long that both starts and ends with a double quote is
    // unquoted. Anything else, including a lone quote, is returned unchanged.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // A backslash makes the next character literal, except one right before the closing quote,
        // which is kept as is. For example, the six characters "a\"b" read as a"b.
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::optional<long> to_int(std::string const& text)
{
    // Accepts decimal or hexadecimal text as parse_integer defines it. Any text it rejects gives
    // an empty optional.
    return platform::system::parse_integer<long>(text, platform::system::IntegerBase::DecimalOrHex);
}

std::optional<bool> to_bool(std::string const& text)
{
    // Matching is exact and case-sensitive, so "Yes" or "TRUE" is neither true nor false.
    if (text == "1" || text == "yes" || text == "true" || text == "on")
        return true;
    if (text == "0" || text == "no" || text == "false" || text == "off")
        return false;
    return std::nullopt;
}

// Exactly `N` fields of 1 or 2 hex digits (MAC) or 1 to 3 decimal digits (IPv4), split by `sep`.
template<std::size_t N>
std::optional<std::array<std::uint8_t, N>> to_bytes(std::string_view text, char sep, bool hex)
{
    // Each field but the last ends at the next separator, and the last takes the rest of the text.
    // An extra separator therefore lands inside the last field and fails the digit check, so
    // 1.2.3.4.5 is rejected.
    std::array<std::uint8_t, N> out {};
    for (std::size_t i = 0; i < N; ++i) {
        auto const end = i + 1 < N ? text.find(sep) : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        auto const field = text.substr(0, end);
        // The digit and length check refuses signs, spaces and prefixes whatever parse_integer
        // would make of them. The field must also parse as a std::uint8_t.
        bool const digits_only = !field.empty() && field.size() <= (hex ? 2u : 3u)
            && field.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string_view::npos;
        auto const value = platform::system::parse_integer<std::uint8_t>(field,
            hex ? platform::system::IntegerBase::Hex : platform::system::IntegerBase::Decimal);
        if (!digits_only || !value)
            return std::nullopt;
        out[i] = *value;
        // Skips the field and its separator; after the last field nothing remains.
        text.remove_prefix(i + 1 < N ? end + 1 : end);
    }
    return out;
}

// Takes four decimal fields of one to three digits split by '.', such as 192.168.0.1.
std::optional<std::array<std::uint8_t, 4>> to_ipv4(std::string const& text) { return to_bytes<4>(text, '.', false); }

// Splits with split_text and trims every part, so "a , b" gives "a" and "b".
std::vector<std::string> split(std::string const& text, char sep)
{
    std::vector<std::string> out = platform::system::split_text(text, sep);
    for (auto& part : out)
        part = trim(part);
    return out;
}

// Returns an empty string on success and an error text otherwise, with inclusive bounds. `field`
// is left untouched on any error, so a bad value keeps the default or earlier value. The other
// setters in this file follow the same contract.
template<typename T>
std::string assign_int(T& field, std::string const& value, long lo, long hi)
{
    auto v = to_int(value);
    if (!v || *v < lo || *v > hi)
        return "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    field = static_cast<T>(*v);
    return {};
}

// Any word to_bool accepts is taken, although the message names only 0 and 1.
std::string assign_bool(bool& field, std::string const& value)
{
    auto v = to_bool(value);
    if (!v)
        return "expected 0 or 1";
    field = *v;
    return {};
}

// The names of the enumerated values, read by the scenario and written by format_ap_section.
constexpr std::pair<char const*, Security> kSecurityNames[] = {
    { "open", Security::Open }, { "wep", Security::Wep }, { "wpa-psk", Security::WpaPsk },
    { "wpa2-psk", Security::Wpa2Psk }, { "wpa-wpa2-psk", Security::WpaWpa2Psk }, { "wpa", Security::Wpa },
    { "wpa2", Security::Wpa2 }, { "wapi-psk", Security::WapiPsk }, { "wapi-cert", Security::WapiCert },
    { "cckm", Security::Cckm }, { "8021x-wep", Security::Dot1xWep },
};
constexpr std::pair<char const*, Cipher> kCipherNames[] = {
    { "none", Cipher::None }, { "wep", Cipher::Wep }, { "tkip", Cipher::Tkip }, { "aes", Cipher::Aes },
    { "tkip+aes", Cipher::TkipAes }, { "sms4", Cipher::Sms4 },
};
constexpr std::pair<char const*, int> kEapNames[] = {
    { "peap", int(EAP_PEAP) }, { "tls", int(EAP_TLS) }, { "ttls", int(EAP_TTLS) }, { "fast", int(EAP_FAST) },
    { "md5", int(EAP_MD5) }, { "leap", int(EAP_LEAP) },
};
constexpr std::pair<char const*, Malformation> kMalformationNames[] = {
    { "none", Malformation::None }, { "inconsistent-length", Malformation::InconsistentLength },
    { "truncated-element", Malformation::TruncatedElement }, { "bad-rsn", Malformation::BadRsn },
    { "bad-wps", Malformation::BadWps },
};

// Searches linearly by exact, case-sensitive name, and the first entry with that name wins.
template<typename T, std::size_t N>
std::optional<T> value_named(std::pair<char const*, T> const (&table)[N], std::string const& s)
{
    for (auto const& [name, value] : table)
        if (s == name)
            return value;
    return std::nullopt;
}

// The reverse lookup used when writing a section. A value missing from the table comes back as
// "?".
template<typename T, std::size_t N>
char const* name_of(std::pair<char const*, T> const (&table)[N], T value)
{
    for (auto const& [name, v] : table)
        if (v == value)
            return name;
    return "?";
}

std::optional<Security> to_security(std::string const& s) { return value_named(kSecurityNames, s); }

std::optional<Cipher> to_cipher(std::string const& s) { return value_named(kCipherNames, s); }

std::optional<int> to_eap_method(std::string const& s) { return value_named(kEapNames, s); }

std::optional<Malformation> to_malformation(std::string const& s) { return value_named(kMalformationNames, s); }

// The names accepted after inner= and written back by join_accounts.
constexpr std::pair<char const*, int> kInnerNames[] = {
    { "mschapv2", int(EAP_INNER_MSCHAPV2) }, { "tls", int(EAP_INNER_TLS) }, { "gtc", int(EAP_INNER_GTC) },
    { "chap", int(EAP_INNER_CHAP) }, { "mschap", int(EAP_INNER_MSCHAP) }, { "pap", int(EAP_INNER_PAP) },
    { "md5", int(EAP_INNER_MD5) },
};

// The flags after an account's password: "expired", "inner=<method>", "cert=<id>".
std::string assign_account_flag(EapAccount& account, std::string const& flag)
{
    if (flag == "expired") {
        account.expired = true;
        return {};
    }
    // rfind(prefix, 0) tests for a prefix. The method name is the text after inner=, so inner=
    // alone looks up an empty name and is rejected. When a flag is repeated, the later one wins.
    if (flag.rfind("inner=", 0) == 0) {
        auto const inner = value_named(kInnerNames, flag.substr(6));
        if (!inner)
            return "unknown inner method '" + flag.substr(6) + "'";
        account.inner = *inner;
        return {};
    }
    // cert= needs a non-empty identifier; a bare cert= falls through to the error below.
    if (flag.rfind("cert=", 0) == 0 && flag.size() > 5) {
        account.cert = flag.substr(5);
        return {};
    }
    return "expected expired, inner=<method> or cert=<id>, got '" + flag + "'";
}

// Accounts: "method:identity:password" separated by ';', each followed by its flags
// (":expired" for an account whose password the server wants changed, ":inner=gtc",
// ":cert=carol").
std::string assign_accounts(std::vector<EapAccount>& out, std::string const& value)
{
    // Accounts are collected separately and replace `out` only when every item parses, so one bad
    // item leaves the earlier list in place. Items are split on ';' and fields on ':', so an
    // identity or password can contain neither character, and each part is trimmed.
    std::vector<EapAccount> accounts;
    for (auto const& item : split(value, ';')) {
        auto parts = split(item, ':');
        // Parts beyond the third are flags, and fewer than three parts is an error, as with
        // peap:alice.
        if (parts.size() < 3)
            return "expected method:identity:password[:flag...]";
        auto method = to_eap_method(parts[0]);
        if (!method)
            return "unknown EAP method '" + parts[0] + "'";
        EapAccount account;
        account.method = *method;
        account.identity = parts[1];
        account.password = parts[2];
        for (std::size_t i = 3; i < parts.size(); ++i)
            if (auto error = assign_account_flag(account, parts[i]); !error.empty())
                return error;
        accounts.push_back(std::move(account));
    }
    out = std::move(accounts);
    return {};
}

std::string assign_rates(std::vector<std::uint8_t>& out, std::string const& value)
{
    // Each rate is a byte from 1 to 255 in decimal or hex, with at most 16 in all. The list
    // replaces `out` only when every item is valid.
    std::vector<std::uint8_t> rates;
    for (auto const& item : split(value, ',')) {
        auto v = to_int(item);
        if (!v || *v <= 0 || *v > 255)
            return "expected rate bytes";
        rates.push_back(std::uint8_t(*v));
    }
    if (rates.size() > 16)
        return "at most 16 rates";
    out = std::move(rates);
    return {};
}

// Names separated by commas, each 1-32 bytes; empty: none.
std::string assign_names(std::vector<std::string>& out, std::string const& value)
{
    std::vector<std::string> names;
    for (auto const& item : split(value, ',')) {
        // An empty item is skipped only when the whole value has no comma, which is how an empty
        // value yields no names. In a list such as a,,b the empty item is an error.
        if (item.empty() && value.find(',') == std::string::npos)
            continue;
        if (item.empty() || item.size() > 32)
            return "expected names of 1-32 bytes separated by commas";
        names.push_back(item);
    }
    out = std::move(names);
    return {};
}

}

// Takes six fields of one or two hex digits split by ':', so 1:2:3:4:5:6 is accepted as well as
// 01:02:03:04:05:06.
std::optional<Mac> parse_mac(std::string const& text) { return to_bytes<6>(text, ':', true); }

std::string format_mac(Mac const& mac)
{
    // Holds 17 characters of the form XX:XX:XX:XX:XX:XX in upper case, plus the terminating null.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// [SECTION] [ap] keys

std::string set_ap_key(ApSpec& ap, std::string const& key, std::string const& value, bool& known)
{
    // `known` starts true and is cleared only when no key matches. The caller can then tell an
    // unknown key (empty error, known false) from a bad value (non-empty error).
    known = true;
    if (key == "ssid") {
        // 32 bytes is the size of the SSID field that build_entry copies into.
        if (value.size() > 32)
            return "an SSID has at most 32 bytes";
        ap.ssid = value;
        return {};
    }
    if (key == "hidden") return assign_bool(ap.hidden, value);
    if (key == "bssid") {
        auto mac = parse_mac(value);
        if (!mac)
            return "expected xx:xx:xx:xx:xx:xx";
        ap.bssid = *mac;
        return {};
    }
    if (key == "channel") {
        auto v = to_int(value);
        // Accepts 1 to 14 and 34 to 196, so 15 to 33 (for example 20) and anything outside those
        // ranges is refused.
        if (!v || (*v < 1 || (*v > 14 && *v < 34) || *v > 196))
            return "not a channel of the plan";
        ap.channel = int(*v);
        return {};
    }
    if (key == "rssi") return assign_int(ap.rssi, value, -120, 0);
    if (key == "noise") return assign_int(ap.noise, value, -120, 0);
    if (key == "drift") return assign_int(ap.drift, value, 0, 40);
    if (key == "adhoc") return assign_bool(ap.adhoc, value);
    if (key == "present") return assign_bool(ap.present, value);
    if (key == "beacon") return assign_int(ap.beacon_interval, value, 1, 65535);
    if (key == "rates") return assign_rates(ap.rates, value);
    if (key == "phy") {
        if (value != "b" && value != "g" && value != "a" && value != "n")
            return "expected b, g, a or n";
        // Only the letter is stored, since each accepted value is a single character.
        ap.phy = value[0];
        return {};
    }
    if (key == "security") {
        auto s = to_security(value);
        if (!s)
            return "unknown security '" + value + "'";
        ap.security = *s;
        return {};
    }
    if (key == "cipher") {
        auto c = to_cipher(value);
        if (!c)
            return "unknown cipher '" + value + "'";
        ap.cipher = *c;
        return {};
    }
    if (key == "key") {
        if (value.size() > 64)
            return "a key has at most 64 characters";
        ap.key = value;
        return {};
    }
    if (key == "wep_auth") {
        if (value != "open" && value != "shared")
            return "expected open or shared";
        ap.wep_shared = value == "shared";
        return {};
    }
    if (key == "accounts") return assign_accounts(ap.accounts, value);
    if (key == "wps") return assign_bool(ap.wps, value);
    if (key == "wps_configured") return assign_bool(ap.wps_configured, value);
    if (key == "wps_locked") return assign_bool(ap.wps_locked, value);
    if (key == "wps_pbc") return assign_bool(ap.wps_pbc_active, value);
    if (key == "wps_version") return assign_int(ap.wps_version, value, 0, 255);
    // Accepts up to eight decimal digits; an empty value is accepted and clears the PIN.
    if (key == "wps_pin") {
        if (value.size() > 8 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "expected at most 8 digits";
        ap.wps_pin = value;
        return {};
    }
    if (key == "wps_fail") {
        int code = 0;
        // The code is parsed into a local first, so `ap.wps_fail` changes only when it is both in
        // range and one of the allowed codes. 0, 259 to 261 and 514 to 517 pass, while 300 does
        // not.
        auto error = assign_int(code, value, 0, 517);
        if (!error.empty())
            return error;
        if (code != 0 && !(code >= 259 && code <= 261) && !(code >= 514 && code <= 517))
            return "expected 0, 259-261 or 514-517";
        ap.wps_fail = code;
        return {};
    }
    if (key == "ht") return assign_bool(ap.ht, value);
    if (key == "ht40") return assign_bool(ap.ht40, value);
    if (key == "sgi20") return assign_bool(ap.sgi20, value);
    if (key == "sgi40") return assign_bool(ap.sgi40, value);
    if (key == "streams") return assign_int(ap.streams, value, 1, 4);
    if (key == "mdid") {
        std::uint16_t mdid = 0;
        // mdid is optional and is set only on a valid value. Once set, no value in the file clears
        // it.
        auto error = assign_int(mdid, value, 0, 0xFFFF);
        if (error.empty())
            ap.mdid = mdid;
        return error;
    }
    if (key == "ccx") return assign_bool(ap.ccx, value);
    if (key == "malformed") {
        auto m = to_malformation(value);
        if (!m)
            return "unknown malformation '" + value + "'";
        ap.malformed = *m;
        return {};
    }
    if (key == "ip") {
        auto ip = to_ipv4(value);
        if (!ip)
            return "expected an IPv4 address";
        ap.ip = *ip;
        return {};
    }
    if (key == "name") {
        if (value.size() > 15)
            return "a name has at most 15 characters";
        ap.name = value;
        return {};
    }
    if (key == "auth_timeout") return assign_bool(ap.auth_timeout, value);
    if (key == "eap_fast_aid") {
        // Longer values are cut to 127 bytes rather than refused, as are server_name and
        // server_ca, while wapi_as keeps up to 255.
        ap.eap_fast_aid = value.substr(0, 127);
        return {};
    }
    if (key == "server_name") {
        ap.server_name = value.substr(0, 127);
        return {};
    }
    if (key == "server_ca") {
        ap.server_ca = value.substr(0, 127);
        return {};
    }
    if (key == "wapi_as") {
        ap.wapi_as = value.substr(0, 255);
        return {};
    }
    known = false;
    return {};
}

// [SECTION] [station] keys

namespace {

// Reads a comma list of byte values. An empty value gives an empty list, and the count is checked
// only after all items parse. On any error `out` is unchanged.
std::string assign_channels(std::vector<std::uint8_t>& out, std::string const& value, std::size_t max)
{
    std::vector<std::uint8_t> channels;
    if (!value.empty()) {
        for (auto const& item : split(value, ',')) {
            auto v = to_int(item);
            if (!v || *v < 0 || *v > 255)
                return "expected numbers from 0 to 255, separated by ','";
            channels.push_back(std::uint8_t(*v));
        }
    }
    if (channels.size() > max)
        return "at most " + std::to_string(max) + " numbers";
    out = std::move(channels);
    return {};
}

// "major.minor" with each part 0-255.
std::optional<std::array<std::uint8_t, 2>> to_version(std::string const& text)
{
    // sscanf must fill exactly two fields, because the third conversion into `extra` succeeds only
    // when text follows the minor number. So "1.2" passes and "1.2b" is refused.
    unsigned major, minor;
    char extra;
    if (std::sscanf(text.c_str(), "%u.%u%c", &major, &minor, &extra) != 2 || major > 255 || minor > 255)
        return std::nullopt;
    return std::array<std::uint8_t, 2> { std::uint8_t(major), std::uint8_t(minor) };
}

}

std::string set_station_key(StationSpec& s, std::string const& key, std::string const& value, bool& known)
{
    known = true;
    if (key == "mac") {
        auto mac = parse_mac(value);
        if (!mac)
            return "expected xx:xx:xx:xx:xx:xx";
        s.mac = *mac;
        return {};
    }
    if (key == "rssi") return assign_int(s.rssi, value, -120, 0);
    if (key == "phy") {
        if (value != "b" && value != "g" && value != "n")
            return "expected b, g or n";
        s.phy = value[0];
        return {};
    }
    // Parsed through a local int and stored only on success.
    if (key == "mcs") {
        int mcs = 0;
        auto error = assign_int(mcs, value, 0, 127);
        if (error.empty())
            s.mcs = mcs;
        return error;
    }
    if (key == "bw40") return assign_bool(s.bw40, value);
    if (key == "sgi") return assign_bool(s.sgi, value);
    if (key == "power_save") return assign_bool(s.power_save, value);
    if (key == "key") {
        if (value.size() > 64)
            return "a key has at most 64 characters";
        s.key = value;
        return {};
    }
    if (key == "traffic") return assign_int(s.traffic, value, 0, 100000);
    if (key == "join") return assign_bool(s.join, value);
    if (key == "band") {
        if (value != "2.4" && value != "5")
            return "expected 2.4 or 5";
        // The band is kept as the number 5 or 24.
        s.band = value == "5" ? 5 : 24;
        return {};
    }
    // TIDs reuse the channel list reader with a limit of 8, and then every TID must be at most 7.
    // The list replaces s.ba_tids only when both checks pass.
    if (key == "ba_tids") {
        std::vector<std::uint8_t> tids;
        auto error = assign_channels(tids, value, 8);
        for (auto tid : tids)
            if (tid > 7)
                return "a TID is 0 to 7";
        if (error.empty())
            s.ba_tids = std::move(tids);
        return error;
    }
    known = false;
    return {};
}

// [SECTION] [adapter] keys

std::string set_adapter_key(AdapterSpec& a, std::string const& key, std::string const& value, bool& known)
{
    known = true;
    // A text field must be shorter than `max`, at most max - 1 characters: 63 for name and
    // description, 255 for hardware_id and location.
    auto text = [&](std::string& field, std::size_t max) -> std::string {
        if (value.size() >= max)
            return "text longer than " + std::to_string(max - 1) + " characters";
        field = value;
        return {};
    };
    if (key == "name") return text(a.friendly_name, 64);
    if (key == "description") return text(a.description, 64);
    if (key == "hardware_id") return text(a.hardware_id, 256);
    if (key == "location") return text(a.location, 256);
    if (key == "mac") {
        auto mac = parse_mac(value);
        if (!mac)
            return "expected xx:xx:xx:xx:xx:xx";
        a.mac = *mac;
        return {};
    }
    if (key == "kind") return assign_int(a.kind, value, 0, 0xFFFF);
    if (key == "present") return assign_bool(a.present, value);
    if (key == "init_delay_ms") return assign_int(a.init_delay_ms, value, 0, 600000);
    if (key == "chains") return assign_int(a.chains, value, 1, 3);
    if (key == "tx_power") return assign_int(a.tx_power, value, 0, 100);
    if (key == "device_model") return assign_int(a.device_model, value, 0, 15);
    if (key == "antenna") {
        if (value != "chains" && value != "none")
            return "expected chains or none";
        a.antenna = value == "chains";
        return {};
    }
    if (key == "eeprom" || key == "firmware") {
        // An empty value or none clears the optional version instead of setting one.
        if (value.empty() || value == "none") {
            if (key == "eeprom")
                a.eeprom.reset();
            else
                a.firmware.reset();
            return {};
        }
        auto version = to_version(value);
        if (!version)
            return "expected major.minor (0-255 each) or none";
        if (key == "eeprom")
            a.eeprom = *version;
        else
            a.firmware = std::uint16_t(((*version)[0] << 8) | (*version)[1]);
        return {};
    }
    known = false;
    return {};
}

// [SECTION] hosted-network stations

std::string parse_hosted_stations(std::string const& value, std::vector<HostedStation>& out)
{
    // Items are split on ';' and empty ones skipped. Each item is mac or mac/auth, with auth
    // defaulting to 1, as in 02:00:00:00:00:01/3. The list is replaced only when every item
    // parses.
    std::vector<HostedStation> stations;
    for (auto const& item : split(value, ';')) {
        if (item.empty())
            continue;
        auto const slash = item.find('/');
        // With no slash, substr takes the whole item as the address.
        auto mac = parse_mac(trim(item.substr(0, slash)));
        if (!mac)
            return "expected mac/auth, got '" + item + "'";
        HostedStation station { *mac, 1 };
        if (slash != std::string::npos) {
            auto auth = platform::system::parse_integer<std::uint32_t>(trim(item.substr(slash + 1)));
            if (!auth)
                return "expected mac/auth, got '" + item + "'";
            station.auth = *auth;
        }
        stations.push_back(station);
    }
    out = std::move(stations);
    return {};
}

// [SECTION] [world] keys

namespace {

// The keys of the adapter's access point side.
std::string set_world_ap_key(WorldSpec& w, std::string const& key, std::string const& value, bool& known)
{
    // Keys not matched here go on to set_world_wmm_key, which also decides `known`.
    known = true;
    if (key == "11a") return assign_bool(w.supports_11a, value);
    if (key == "ieee80211h") return assign_int(w.ieee80211h, value, 0, 1);
    if (key == "sideband_bg") return assign_int(w.sideband_bg, value, 0, 1);
    if (key == "bw40_24") return assign_bool(w.bw40_24, value);
    if (key == "bw40_5") return assign_bool(w.bw40_5, value);
    if (key == "region24_max") return assign_int(w.region24_max, value, 0, 255);
    if (key == "region5_max") return assign_int(w.region5_max, value, 0, 255);
    if (key == "region24_selectable") return assign_bool(w.region24_selectable, value);
    if (key == "region5_selectable") return assign_bool(w.region5_selectable, value);
    if (key == "region30_24") return assign_channels(w.region30_24, value, 32);
    if (key == "region30_5") return assign_channels(w.region30_5, value, 32);
    if (key == "hosted_network") return assign_bool(w.hosted_network, value);
    if (key == "softap_rssi") return assign_int(w.softap_rssi, value, -120, 0);
    if (key == "hosted_stations") return parse_hosted_stations(value, w.hosted_stations);
    if (key == "hosted_state") return assign_int(w.hosted_state, value, -1, 0xFFFF);
    return set_world_wmm_key(w, key, value, known);
}

// "a-b": reply times from a to b ms (0 to 10000, a not above b); "a" alone is both.
std::string assign_range(int& low, int& high, std::string const& value)
{
    // With no dash, b equals a, so 50 sets both ends to 50, while 20-80 sets 20 and 80. Requiring
    // a >= 0, b <= 10000 and a <= b bounds both ends.
    auto const dash = value.find('-');
    auto const a = to_int(trim(value.substr(0, dash)));
    auto const b = dash == std::string::npos ? a : to_int(trim(value.substr(dash + 1)));
    if (!a || !b || *a < 0 || *b > 10000 || *a > *b)
        return "expected a range of milliseconds a-b (0 to 10000)";
    low = int(*a);
    high = int(*b);
    return {};
}

std::string assign_choice(bool& field, std::string const& value, char const* yes, char const* no)
{
    // The value must match one of the two words exactly, and `field` becomes true for `yes`.
    if (value != yes && value != no)
        return std::string("expected ") + yes + " or " + no;
    field = value == yes;
    return {};
}

// The answer the diagnostics library gives whatever the link: ok 0, fail 1, overflow 10,
// error 7; "link" lets the link decide again.
std::string assign_pranto_result(int& field, std::string const& value)
{
    // link is stored as -1, which no forced answer uses.
    static constexpr std::pair<char const*, int> kAnswers[] = { { "link", -1 }, { "ok", 0 }, { "fail", 1 },
        { "overflow", 10 }, { "error", 7 } };
    for (auto const& [name, answer] : kAnswers) {
        if (value == name) {
            field = answer;
            return {};
        }
    }
    return "expected link, ok, fail, overflow or error";
}

}

// World keys are tried here first, then by set_world_ap_key, and finally by set_world_wmm_key. A
// key name matched earlier in that chain never reaches a later one.
std::string set_world_key(WorldSpec& w, std::string const& key, std::string const& value, bool& known)
{
    known = true;
    if (key == "os") return assign_int(w.win_os, value, 0, 100);
    if (key == "admin") return assign_bool(w.admin, value);
    if (key == "zero_config") return assign_int(w.zero_config, value, 0, 2);
    if (key == "config_tool") return assign_int(w.config_tool, value, 0, 255);
    if (key == "ms_config_service") return assign_bool(w.ms_config_service, value);
    if (key == "wpa_capable") return assign_bool(w.wpa_capable, value);
    if (key == "wow64") return assign_bool(w.wow64, value);
    if (key == "more_than_one_user") return assign_bool(w.more_than_one_user, value);
    if (key == "standard_user_profile") return assign_bool(w.allow_standard_user_profile, value);
    if (key == "allow_standard_user_advance") return assign_bool(w.allow_standard_user_advance, value);
    if (key == "tdls") return assign_bool(w.tdls, value);
    if (key == "os_profiles") return assign_names(w.os_profiles, value);
    if (key == "11n") return assign_bool(w.supports_11n, value);
    if (key == "ap_mode") return assign_bool(w.supports_ap_mode, value);
    if (key == "bssid_reposit") return assign_bool(w.bssid_reposit, value);
    if (key == "hw_radio") return assign_bool(w.hw_radio, value);
    if (key == "sw_radio") return assign_bool(w.sw_radio, value);
    if (key == "op_mode") return assign_int(w.op_mode, value, 0, 2);
    if (key == "wireless_mode") return assign_int(w.wireless_mode, value, 0, 10);
    if (key == "region24") return assign_int(w.region24, value, 0, 7);
    if (key == "region5") return assign_int(w.region5, value, 0, 10);
    if (key == "scan_ms") return assign_int(w.scan_ms, value, 0, 60000);
    if (key == "connect_ms") return assign_int(w.connect_ms, value, 0, 60000);
    if (key == "dhcp_ms") return assign_int(w.dhcp_ms, value, 0, 60000);
    if (key == "eap_ms") return assign_int(w.eap_ms, value, 0, 60000);
    if (key == "eap_ui_ms") return assign_int(w.eap_ui_ms, value, 0, 600000);
    if (key == "eap_ui_cancel") return assign_bool(w.eap_ui_cancel, value);
    if (key == "adhoc_wpa2_aes") return assign_bool(w.adhoc_wpa2_aes, value);
    if (key == "ps_mode") return assign_int(w.ps_mode, value, 0, 1);
    if (key == "handshake_timeout_ms") return assign_int(w.handshake_timeout_ms, value, 0, 60000);
    if (key == "auth_timeout_ms") return assign_int(w.auth_timeout_ms, value, 0, 600000);
    if (key == "wps_step_ms") return assign_int(w.wps_step_ms, value, 1, 60000);
    if (key == "wps_walk_ms") return assign_int(w.wps_walk_ms, value, 0, 600000);
    // The lambdas capture `value`, so each key only has to name its destination field.
    auto ip = [&](std::array<std::uint8_t, 4>& field) -> std::string {
        auto v = to_ipv4(value);
        if (!v)
            return "expected an IPv4 address";
        field = *v;
        return {};
    };
    if (key == "address") return ip(w.address);
    if (key == "netmask") return ip(w.netmask);
    if (key == "gateway") return ip(w.gateway);
    auto traffic = [&](std::vector<int>& field) -> std::string {
        auto v = parse_traffic(value);
        if (!v)
            return "expected kB/s values separated by commas";
        field = *v;
        return {};
    };
    if (key == "traffic_tx") return traffic(w.traffic_tx);
    if (key == "traffic_rx") return traffic(w.traffic_rx);
    // The driver name is cut to 63 bytes rather than refused.
    if (key == "driver_name") {
        w.driver_name = value.substr(0, 63);
        return {};
    }
    // Read by load_scenario before the walk: the world this one starts from.
    if (key == "base") return {};
    if (key == "eap_host") return assign_bool(w.eap_host, value);
    if (key == "sso") return assign_bool(w.sso, value);
    if (key == "logon_domain") {
        w.logon_domain = value.substr(0, 255);
        return {};
    }
    if (key == "domain_controller") {
        w.domain_controller = value.substr(0, 255);
        return {};
    }
    if (key == "domain_controller_refuses") return assign_bool(w.domain_controller_refuses, value);
    if (key == "driver_description") {
        w.driver_description = value.substr(0, 255);
        return {};
    }
    // The number of generated access points that parse_scenario adds once the whole text has been
    // read.
    if (key == "crowd") return assign_int(w.crowd, value, 0, 1000);
    if (key == "ping_ms") return assign_range(w.ping_min_ms, w.ping_max_ms, value);
    if (key == "pranto_open") return assign_choice(w.pranto_open, value, "ok", "fail");
    if (key == "pranto_result") return assign_pranto_result(w.pranto_forced, value);
    if (key == "ba_peers") return parse_ba_peers(value, w.ba_peers);
    if (key == "ack_policy_read_fail") return assign_bool(w.ack_policy_read_fail, value);
    return set_world_ap_key(w, key, value, known);
}

namespace {

// The crowd: channels 1 to 13 in turn, signals spread evenly from -45 to -90 dBm.
void add_crowd(WorldSpec& w)
{
    // Generated access points are appended after those of the text. A base and its file are parsed
    // as one text, so only the last crowd value counts.
    for (int i = 0; i < w.crowd; ++i) {
        ApSpec ap;
        int const number = i + 1;
        std::string digits = std::to_string(number);
        // Numbers below 100 are padded to three digits, so 7 becomes 007, while 1000 stays 1000.
        digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
        ap.id = "crowd-" + digits;
        ap.ssid = "Crowd " + digits;
        // The number's two bytes end the BSSID, so each generated access point up to 1000 gets a
        // distinct address.
        ap.bssid = Mac { 0x02, 0xC0, 0x00, 0x00, std::uint8_t(number >> 8), std::uint8_t(number & 0xFF) };
        // Channels cycle through 1 to 13, so the 14th access point is back on channel 1.
        ap.channel = 1 + i % 13;
        // Signals fall linearly from -45 to -90 using integer division. A crowd of 4 gives -45,
        // -60, -75 and -90, and a crowd of 1 skips the division and gets -45.
        ap.rssi = w.crowd > 1 ? -45 - 45 * i / (w.crowd - 1) : -45;
        w.aps.push_back(std::move(ap));
    }
}

}


// Every address is checked before the list changes.
std::string parse_ba_peers(std::string const& value, std::vector<Mac>& out)
{
    std::vector<Mac> peers;
    std::size_t start = 0;
    // A blank value gives an empty list. Otherwise every comma-separated item must be an address,
    // so a trailing comma yields an empty item and an error.
    while (!trim(value).empty() && start <= value.size()) {
        std::size_t const comma = std::min(value.find(',', start), value.size());
        std::string const item = trim(value.substr(start, comma - start));
        auto const mac = parse_mac(item);
        if (!mac)
            return "expected xx:xx:xx:xx:xx:xx, got '" + item + "'";
        // The count is checked before adding, so exactly kMaxBaPeers addresses pass and one more
        // fails.
        if (peers.size() == kMaxBaPeers)
            return "at most " + std::to_string(kMaxBaPeers) + " peers";
        peers.push_back(*mac);
        // After the last item, comma equals value.size(), so start moves past the end and the loop
        // stops.
        start = comma + 1;
    }
    out = std::move(peers);
    return {};
}

// [SECTION] the file walk

std::optional<std::vector<int>> parse_traffic(std::string const& text)
{
    std::vector<int> values;
    std::size_t start = 0;
    // Same walk as parse_ba_peers but without the blank check, so every item goes through
    // parse_integer, including the single item of an empty text. Each value must be 0 to 1000000,
    // and one bad item fails the whole list.
    while (start <= text.size()) {
        std::size_t const comma = std::min(text.find(',', start), text.size());
        std::string const item = trim(text.substr(start, comma - start));
        auto const v = platform::system::parse_integer<int>(item);
        if (!v || *v < 0 || *v > 1000000)
            return std::nullopt;
        values.push_back(*v);
        start = comma + 1;
    }
    return values;
}

// Errors and warnings collect in the result rather than ending the walk, so one pass reports every
// problem in the text.
ScenarioResult parse_scenario(std::string_view text)
{
    ScenarioResult result;
    // `in` records the current section, and keys go to the last spec added for it. That is why
    // each section header pushes a fresh entry.
    enum class In { Nothing, World, Adapter, Ap, Station, Cert } in = In::Nothing;
    platform::system::LineReader lines(text);
    // Counts every line, including blank and comment lines, so messages name the line as it stands
    // in the text.
    int number = 0;
    for (std::string_view raw; lines.next(raw);) {
        ++number;
        std::string const line = trim(raw);
        auto where = [&] { return "line " + std::to_string(number) + ": "; };
        // A comment must start its line; a ';' or '#' after a value is part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                result.errors.push_back(where() + "unclosed section header");
                in = In::Nothing;
                continue;
            }
            std::string const name = line.substr(1, line.size() - 2);
            if (name == "world") {
                in = In::World;
            } else if (name.rfind("adapter:", 0) == 0) {
                in = In::Adapter;
                result.world.adapters.push_back({});
                // The id is whatever follows the prefix, and duplicate ids are not merged, so two
                // [ap:x] sections make two access points. [cert:] without an id is an unknown
                // section, while the other kinds accept an empty id.
                result.world.adapters.back().id = name.substr(8);
            } else if (name.rfind("ap:", 0) == 0) {
                in = In::Ap;
                result.world.aps.push_back({});
                result.world.aps.back().id = name.substr(3);
            } else if (name.rfind("station:", 0) == 0) {
                in = In::Station;
                result.world.stations.push_back({});
                result.world.stations.back().id = name.substr(8);
            } else if (name.rfind("cert:", 0) == 0 && name.size() > 5) {
                in = In::Cert;
                result.world.certs.push_back({});
                result.world.certs.back().id = name.substr(5);
            } else {
                result.warnings.push_back(where() + "unknown section [" + name + "]");
                in = In::Nothing;
            }
            continue;
        }
        // Splitting at the first '=' lets a value contain '='.
        auto const eq = line.find('=');
        if (eq == std::string::npos) {
            result.errors.push_back(where() + "expected key = value");
            continue;
        }
        std::string const key = trim(line.substr(0, eq));
        // The value is trimmed before it is unquoted, so a quoted value keeps the spaces a bare
        // one would lose.
        std::string const value = read_section_value(trim(line.substr(eq + 1)));
        bool known = true;
        std::string error;
        switch (in) {
        case In::World: error = set_world_key(result.world, key, value, known); break;
        case In::Adapter: error = set_adapter_key(result.world.adapters.back(), key, value, known); break;
        case In::Ap: error = set_ap_key(result.world.aps.back(), key, value, known); break;
        case In::Station: error = set_station_key(result.world.stations.back(), key, value, known); break;
        case In::Cert: error = set_cert_key(result.world.certs.back(), key, value, known); break;
        case In::Nothing: known = false; break;
        }
        // A bad value is an error and an unknown key only a warning, and neither stops the walk.
        if (!error.empty())
            result.errors.push_back(where() + key + ": " + error);
        else if (!known)
            result.warnings.push_back(where() + "unknown key '" + key + "'");
    }
    // The crowd is added once, after every line, so its access points follow all [ap] sections.
    add_crowd(result.world);
    return result;
}

namespace {

// The value of "base" in the [world] section, if any.
std::optional<std::string> base_of(std::string const& text)
{
    // Reads the raw text before the real walk and returns the trimmed value of the first base key
    // inside a [world] section. Any line starting with '[' switches sections.
    platform::system::LineReader lines(text);
    bool in_world = false;
    for (std::string_view raw; lines.next(raw);) {
        std::string const line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            in_world = line == "[world]";
            continue;
        }
        auto const eq = line.find('=');
        if (in_world && eq != std::string::npos && trim(line.substr(0, eq)) == "base")
            return trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

std::string read_error(std::string const& path, std::string& text)
{
    // Reads at most kMaxScenarioBytes; an empty result means success.
    auto const error = platform::system::read_regular_file(path, text, kMaxScenarioBytes);
    if (error == platform::system::ReadFileError::None)
        return {};
    return std::string("cannot read ") + path + ": " + platform::system::to_string(error);
}

}

// A file whose [world] names a base (one level, beside the file) is read after that base: its
// keys change the base's world and its sections add to it.
ScenarioResult load_scenario(std::string const& path)
{
    std::string text;
    ScenarioResult failed;
    // If the file, or later its base, cannot be read, the result holds only that error and a
    // default world.
    if (auto error = read_error(path, text); !error.empty()) {
        failed.errors.push_back(error);
        return failed;
    }
    auto const base = base_of(text);
    // The folder keeps its trailing slash, so folder + base names a file beside the scenario. A
    // path without '/' resolves against the working directory.
    std::string const folder = path.find('/') == std::string::npos ? "" : path.substr(0, path.find_last_of('/') + 1);
    std::string base_text;
    if (base) {
        if (auto error = read_error(folder + *base, base_text); !error.empty()) {
            failed.errors.push_back(error);
            return failed;
        }
        // The newline ends the base's last line, so it cannot merge with the first line of the
        // file.
        base_text += "\n";
    }
    // Both texts are parsed as one. The file's [world] keys overwrite the base's, its sections are
    // appended, and line numbers in messages count from the start of the base. A base named inside
    // the base is ignored, because set_world_key skips the base key.
    ScenarioResult result = parse_scenario(base_text + text);
    // Certificate files are named relative to the scenario's folder; one that cannot be read
    // leaves its certificate with the keys given beside it (a copied world still loads).
    for (auto& cert : result.world.certs)
        if (auto error = locate_cert_file(cert, folder.empty() ? "." : folder.substr(0, folder.size() - 1)); !error.empty())
            result.warnings.push_back("[cert:" + cert.id + "] " + error);
    return result;
}

// [SECTION] writing an [ap] section

namespace {

// Writes decimal values separated by commas, the form assign_rates reads back.
std::string join_rates(std::vector<std::uint8_t> const& rates)
{
    std::string out;
    for (auto rate : rates)
        out += (out.empty() ? "" : ",") + std::to_string(rate);
    return out;
}

// Writes the method:identity:password[:flag...] form that assign_accounts reads, adding inner=
// only when the inner method is not negative.
std::string join_accounts(std::vector<EapAccount> const& accounts)
{
    std::string out;
    for (auto const& a : accounts)
        out += (out.empty() ? "" : ";") + std::string(name_of(kEapNames, a.method)) + ":" + a.identity + ":" + a.password
            + (a.expired ? ":expired" : "") + (a.inner >= 0 ? std::string(":inner=") + name_of(kInnerNames, a.inner) : "")
            + (a.cert.empty() ? "" : ":cert=" + a.cert);
    return out;
}

// Writes dotted decimal, the form to_ipv4 reads back.
std::string format_ipv4(std::array<std::uint8_t, 4> const& ip)
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." + std::to_string(ip[3]);
}

}

// Quotes a value only when reading it bare would change it. That happens with leading or trailing
// blanks, which trim would drop, or a leading quote, which read_section_value would strip. Inside
// quotes, '"' and '\' get a backslash, so " a" is written with its quotes and read back with the
// space. An empty value is written bare and reads back empty.
std::string format_section_value(std::string const& value)
{
    if (value.empty() || (value == trim(value) && value.front() != '"'))
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string format_ap_section(ApSpec const& ap)
{
    // A default ApSpec is the reference: only keys whose value differs from it are written, so
    // reading the section onto a default spec rebuilds `ap`.
    ApSpec const d;
    std::string out = "[ap:" + ap.id + "]\n";
    auto put = [&](char const* key, bool differs, std::string const& value) {
        if (differs)
            out += std::string(key) + " = " + format_section_value(value) + "\n";
    };
    auto flag = [&](char const* key, bool value, bool fallback) { put(key, value != fallback, value ? "1" : "0"); };
    auto number = [&](char const* key, long value, long fallback) { put(key, value != fallback, std::to_string(value)); };
    put("ssid", ap.ssid != d.ssid, ap.ssid);
    flag("hidden", ap.hidden, d.hidden);
    put("bssid", ap.bssid != d.bssid, format_mac(ap.bssid));
    number("channel", ap.channel, d.channel);
    number("rssi", ap.rssi, d.rssi);
    number("noise", ap.noise, d.noise);
    number("drift", ap.drift, d.drift);
    flag("adhoc", ap.adhoc, d.adhoc);
    flag("present", ap.present, d.present);
    put("phy", ap.phy != d.phy, std::string(1, ap.phy));
    number("beacon", ap.beacon_interval, d.beacon_interval);
    put("rates", ap.rates != d.rates, join_rates(ap.rates));
    put("security", ap.security != d.security, name_of(kSecurityNames, ap.security));
    put("cipher", ap.cipher != d.cipher, name_of(kCipherNames, ap.cipher));
    put("key", ap.key != d.key, ap.key);
    put("wep_auth", ap.wep_shared != d.wep_shared, ap.wep_shared ? "shared" : "open");
    put("accounts", ap.accounts != d.accounts, join_accounts(ap.accounts));
    flag("wps", ap.wps, d.wps);
    flag("wps_configured", ap.wps_configured, d.wps_configured);
    flag("wps_locked", ap.wps_locked, d.wps_locked);
    flag("wps_pbc", ap.wps_pbc_active, d.wps_pbc_active);
    number("wps_version", ap.wps_version, d.wps_version);
    put("wps_pin", ap.wps_pin != d.wps_pin, ap.wps_pin);
    number("wps_fail", ap.wps_fail, d.wps_fail);
    flag("ht", ap.ht, d.ht);
    flag("ht40", ap.ht40, d.ht40);
    flag("sgi20", ap.sgi20, d.sgi20);
    flag("sgi40", ap.sgi40, d.sgi40);
    number("streams", ap.streams, d.streams);
    // mdid has no default to compare against, so it is written whenever it is set.
    put("mdid", ap.mdid.has_value(), std::to_string(ap.mdid.value_or(0)));
    flag("ccx", ap.ccx, d.ccx);
    put("malformed", ap.malformed != d.malformed, name_of(kMalformationNames, ap.malformed));
    put("ip", ap.ip != d.ip, format_ipv4(ap.ip));
    put("name", ap.name != d.name, ap.name);
    flag("auth_timeout", ap.auth_timeout, d.auth_timeout);
    put("eap_fast_aid", ap.eap_fast_aid != d.eap_fast_aid, ap.eap_fast_aid);
    put("server_name", ap.server_name != d.server_name, ap.server_name);
    put("server_ca", ap.server_ca != d.server_ca, ap.server_ca);
    put("wapi_as", ap.wapi_as != d.wapi_as, ap.wapi_as);
    return out;
}

}
