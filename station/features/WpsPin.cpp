/*
 * WPS PIN and credential helpers. Random bytes come from a source installed with
 * SetWpsRandomSource, or from getrandom when none is set; they feed both eight-digit PIN
 * generation and the registrar's generated profile. Profiles are clamped to their array and field
 * sizes before storing, and the PIN is kept as decimal text in the stored mode record. Other
 * helpers give texts for the authentication and encryption codes, build the hex and ASCII forms of
 * a WEP key, check passphrases, and match a credential against the reported connection status.
 */
#include "station/features/WpsPin.h"

#include "station/core/HexText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/random.h>

namespace station::features {

namespace {

WpsRandomSource& random_source()
{
    // Created on first use and shared by every caller; while it is empty, GetRandomBytes uses the
    // system.
    static WpsRandomSource source;
    return source;
}

void system_random(std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t const got = ::getrandom(out.data() + done, out.size() - done, 0);
        if (got <= 0)
            continue; // interrupted by a signal: ask again
        done += std::size_t(got);
    }
}

// For example, digit(1234567, 6) is 1 and digit(1234567, 0) is 7.
std::uint32_t digit(std::uint32_t value, int from_right) // 0 = units
{
    for (int i = 0; i < from_right; ++i)
        value /= 10;
    return value % 10;
}

}

void SetWpsRandomSource(WpsRandomSource source) { random_source() = std::move(source); }

void GetRandomBytes(std::span<std::uint8_t> out)
{
    if (random_source())
        random_source()(out);
    else
        system_random(out);
}

int ComputePinChecksum(std::uint32_t value)
{
    value %= 10'000'000;
    // d1 is the millions digit (6 places from the right), d7 the units.
    std::uint32_t const odd = digit(value, 6) + digit(value, 4) + digit(value, 2) + digit(value, 0);
    std::uint32_t const even = digit(value, 5) + digit(value, 3) + digit(value, 1);
    std::uint32_t const sum = 3 * odd + even;
    // Worked through 1234567: odd places give 1+3+5+7=16 and even places give 2+4+6=12. Then
    // 3·16+12 is 60, so the check digit is 0 and the PIN is 12345670.
    return int((10 - sum % 10) % 10);
}

std::uint32_t PinFromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    // Three bytes give up to 16777215, which is cut to seven digits. For example, FF FF FF gives
    // 6777215; the odd places sum to 20 and the even to 15, so the sum is 75, the check digit 5
    // and the PIN 67772155.
    std::uint32_t const v = ((std::uint32_t(b0) << 16) | (std::uint32_t(b1) << 8) | b2) % 10'000'000;
    return v * 10 + std::uint32_t(ComputePinChecksum(v));
}

std::uint32_t GenerateDevPwd()
{
    std::uint8_t bytes[3] {};
    GetRandomBytes(bytes);
    return PinFromBytes(bytes[0], bytes[1], bytes[2]);
}

PinTextCheck CheckPinText(std::string_view text, std::uint32_t& pin)
{
    // A non-digit counts as a wrong length too; pin is written only when the result is Valid.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return PinTextCheck::WrongLength;
    std::uint32_t value = 0;
    for (char c : text)
        value = value * 10 + std::uint32_t(c - '0');
    // For example, 12345670 passes, while 12345671 fails with WrongCheckDigit.
    if (value % 10 != std::uint32_t(ComputePinChecksum(value / 10)))
        return PinTextCheck::WrongCheckDigit;
    pin = value;
    return PinTextCheck::Valid;
}

WPS_PROFILE GenerateRegistrarProfile(std::uint8_t const (&address)[6])
{
    WPS_PROFILE profile {};
    profile.ProfileCnt = 1;
    WPS_CREDENTIAL& c = profile.Profile[0];
    char ssid[16] {};
    // "ExRegNW" and six hex digits from the address's last three bytes make 13 characters, which
    // is why 13 bytes are copied.
    std::snprintf(ssid, sizeof ssid, "ExRegNW%02X%02X%02X", address[3], address[4], address[5]);
    c.SsidLength = 13;
    std::memcpy(c.Ssid, ssid, 13);
    c.AuthType = 32;
    c.EncrType = 8;
    c.KeyIndex = 1;
    c.KeyLength = 64;
    std::uint8_t bytes[32] {};
    GetRandomBytes(bytes);
    char key[65] {};
    // Thirty-two random bytes become 64 uppercase hex characters. Only those 64 are stored,
    // without the terminator, which matches KeyLength 64.
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        std::snprintf(key + 2 * i, 3, "%02X", bytes[i]);
    std::memcpy(c.Key, key, 64);
    return profile;
}

WPS_PROFILE ClampWpsProfile(WPS_PROFILE const& profile)
{
    WPS_PROFILE out {};
    // Bytes past each copied length stay zero, as do credentials past the capped count.
    out.ProfileCnt = std::min(profile.ProfileCnt, WPS_MAX_CREDENTIALS);
    for (std::uint32_t i = 0; i < out.ProfileCnt; ++i) {
        WPS_CREDENTIAL const& from = profile.Profile[i];
        WPS_CREDENTIAL& to = out.Profile[i];
        to.SsidLength = std::min<std::uint32_t>(from.SsidLength, sizeof to.Ssid);
        std::memcpy(to.Ssid, from.Ssid, to.SsidLength);
        to.AuthType = from.AuthType;
        to.EncrType = from.EncrType;
        to.KeyIndex = from.KeyIndex;
        to.KeyLength = std::min<std::uint32_t>(from.KeyLength, sizeof to.Key);
        std::memcpy(to.Key, from.Key, to.KeyLength);
        std::memcpy(to.MacAddr, from.MacAddr, sizeof to.MacAddr);
    }
    return out;
}

StoredWps StoredWpsRecords(WPS_PROFILE const& page, int config_mode, std::uint32_t pin, std::uint8_t const (&bssid)[6],
    int channel)
{
    StoredWps stored;
    stored.profile = ClampWpsProfile(page);
    stored.mode.ConfigMode = std::uint8_t(config_mode);
    char text[16] {};
    int const n = std::snprintf(text, sizeof text, "%d", int(pin));
    // snprintf returns the text's length, which is clamped to the PIN field, so a longer text is
    // cut and no terminator is stored. The value 12345670 is stored as "12345670".
    std::memcpy(stored.mode.PIN, text, std::size_t(std::clamp(n, 0, int(sizeof stored.mode.PIN))));
    std::memcpy(stored.mode.Bssid, bssid, sizeof stored.mode.Bssid);
    stored.mode.Channel = std::uint8_t(channel & 0xFF);
    return stored;
}

std::uint32_t StoredPin(WPS_MODE const& mode)
{
    std::uint32_t value = 0;
    // Reading stops at the first non-digit, such as the zero padding after a short PIN; a field
    // full of digits is read whole.
    for (char c : mode.PIN) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + std::uint32_t(c - '0');
    }
    return value;
}

std::string WpsAuthText(std::uint32_t auth)
{
    switch (auth) {
    case 1: return "OPEN";
    case 2: return "WPA-PSK";
    case 4: return "SHARED";
    case 8: return "WPA";
    case 16: return "WPA2";
    case 32: return "WPA2-PSK";
    case 34: return "WPA-PSK;WPA2-PSK";
    default: return {};
    }
}

std::string WpsEncrText(std::uint32_t encr)
{
    switch (encr) {
    case 1: return "NONE";
    case 2: return "WEP";
    case 4: return "TKIP";
    case 8: return "AES";
    case 12: return "TKIP;AES";
    default: return {};
    }
}

bool IsWpsCredentialSecured(WPS_CREDENTIAL const& credential)
{
    return !(credential.AuthType == 1 && credential.EncrType == 1);
}

std::string WpsSsidText(WPS_CREDENTIAL const& credential)
{
    auto const* bytes = reinterpret_cast<char const*>(credential.Ssid);
    return std::string(bytes, std::min<std::size_t>(credential.SsidLength, sizeof credential.Ssid));
}

WepKeyForms MakeWepKeyForms(std::string_view key)
{
    WepKeyForms forms;
    forms.hex = std::string(key);
    forms.length = int(key.size());
    // Ten or 26 characters are taken as hex and decoded to 5 or 13 bytes for the ASCII form. Five
    // or 13 are taken as ASCII and encoded as lowercase hex at twice the length, so "abcde" gives
    // "6162636465" with length 10. Any other length keeps the text as hex at its own length.
    if (key.size() == 10 || key.size() == 26) {
        BYTE bytes[13] {};
        std::size_t const n = HexStringToBytes(forms.hex.c_str(), bytes, key.size() / 2);
        forms.ascii.assign(reinterpret_cast<char const*>(bytes), n);
    } else if (key.size() == 5 || key.size() == 13) {
        forms.ascii = std::string(key);
        forms.hex.clear();
        for (unsigned char c : key) {
            char pair[3] {};
            std::snprintf(pair, sizeof pair, "%02x", c);
            forms.hex += pair;
        }
        forms.length = int(key.size()) * 2;
        forms.ascii_available = true;
    }
    return forms;
}

bool IsValidWpsPassphrase(std::string_view key)
{
    // Eight to 63 characters of any kind pass; a 64-character key must be all hex digits.
    if (key.size() >= 8 && key.size() <= 63)
        return true;
    return key.size() == 64 && IsHexString(std::string(key).c_str());
}

namespace {

// The operating system's authentication mode a credential's AuthType stands for.
std::uint32_t os_auth_mode(std::uint32_t auth)
{
    switch (auth) {
    case 2:
    case 34: return 4;
    case 4: return 1;
    case 8: return 3;
    case 16: return 6;
    case 32: return 7;
    default: return 0;
    }
}

// The two encryption states (enabled, key absent) a credential's EncrType stands for.
std::pair<std::uint32_t, std::uint32_t> os_encryption_states(std::uint32_t encr)
{
    switch (encr) {
    case 2: return { 0, 2 };
    case 4:
    case 12: return { 4, 5 };
    case 8: return { 6, 7 };
    default: return { 1, 2 };
    }
}

}

// Matches only while the status reports a connection. An empty reported SSID matches any
// credential, and either encryption state (enabled or key absent) is accepted.
bool IsCredentialConnected(WPS_CREDENTIAL const& credential, WLAN_STATUS const& status)
{
    if (status.Status != VxStatus_Connected)
        return false;
    std::uint32_t const len = std::min<std::uint32_t>(status.Ssid.SsidLength, sizeof status.Ssid.Ssid);
    bool const ssid_ok = len == 0
        || (len == std::min<std::uint32_t>(credential.SsidLength, sizeof credential.Ssid)
            && std::memcmp(status.Ssid.Ssid, credential.Ssid, len) == 0);
    auto const [enabled, absent] = os_encryption_states(credential.EncrType);
    return ssid_ok && status.AuthMode == os_auth_mode(credential.AuthType)
        && (status.EncryptionStatus == enabled || status.EncryptionStatus == absent);
}

}
