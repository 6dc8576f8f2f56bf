/*
 * Helpers behind the WMM settings. They build the power-save status text, list the DLS entries
 * that are linked up as display rows, and check the DLS form's six MAC fields and timeout into an
 * entry. After a WMM change, they rejoin the current network, but only when its encryption is one
 * of the TKIP or AES states. On newer systems the rejoin disconnects and reconnects by profile
 * name; on older ones it disassociates, sets the SSID again and reapplies the CCX information.
 */
#include "station/features/WmmSettings.h"

#include "station/core/MacText.h"
#include "station/core/VxWlLib.h"
#include "station/features/CcxWord.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFirstNewerSystem = 10;
constexpr int kDefaultTimeout = 60;
constexpr int kShortestTimeout = 21;
constexpr int kLongestTimeout = 65535;

bool all_of(std::string const& text, int (*is)(int))
{
    // Each byte is cast to unsigned char so bytes above 127 never reach the ctype test as negative
    // values; empty text passes.
    return std::all_of(text.begin(), text.end(), [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

}

std::string PowerSaveStatusText(std::string const& enabled, WMM_CATEGORIES const& c)
{
    // For example, "On" with BE and VO set gives "On:AC_BE:AC_VO".
    std::string text = enabled;
    if (c.nBE)
        text += ":AC_BE";
    if (c.nBK)
        text += ":AC_BK";
    if (c.nVI)
        text += ":AC_VI";
    if (c.nVO)
        text += ":AC_VO";
    return text;
}

std::string FormatDlsMac(std::uint8_t const (&mac)[6])
{
    return DashedMacText(mac);
}

std::vector<DLS_ROW> DlsRows(DLS_ENTRY const (&table)[DLS_TABLE_ENTRIES])
{
    std::vector<DLS_ROW> rows;
    for (DLS_ENTRY const& e : table)
        if (e.InUse == 1 && e.State == DLS_STATE_LINK_UP)
            rows.push_back({ FormatDlsMac(e.MacAddr), e.TimeOut });
    return rows;
}

// The checks run in order: six two-digit hex fields, then the all-zero, broadcast and own-address
// cases, then the group bit, then the timeout. The first failure returns. strMacDigits holds the
// twelve digits once parsing starts, even if a later check fails.
DlsFormCheck CheckDlsForm(std::array<std::string, 6> const& mac_texts, std::string const& timeout_text,
    std::uint8_t const (&own_mac)[6])
{
    DlsFormCheck check;
    for (std::string const& t : mac_texts) {
        if (t.size() != 2 || !all_of(t, std::isxdigit)) {
            check.result = DlsFormResult::InvalidMac;
            return check;
        }
    }
    std::uint8_t mac[6] {};
    for (std::size_t i = 0; i < 6; ++i) {
        mac[i] = static_cast<std::uint8_t>(std::stoi(mac_texts[i], nullptr, 16));
        check.strMacDigits += mac_texts[i];
    }
    std::string const formatted = FormatDlsMac(mac);
    if (formatted == "00-00-00-00-00-00" || formatted == "FF-FF-FF-FF-FF-FF" || std::memcmp(mac, own_mac, 6) == 0) {
        check.result = DlsFormResult::InvalidMac;
        return check;
    }
    // A set low bit in the first byte marks a group address, which is reported apart from a
    // malformed one.
    if (mac[0] & 1) {
        check.result = DlsFormResult::GroupAddress;
        return check;
    }
    long timeout = kDefaultTimeout;
    // An empty field takes the default of 60 and records that it did.
    if (timeout_text.empty()) {
        check.bTimeoutDefaulted = true;
    } else {
        // All digits; more than five of them (a paste) is past the largest timeout anyway.
        std::size_t const first = std::min(timeout_text.find_first_not_of('0'), timeout_text.size());
        // Leading zeros are skipped before counting. For example, "000030" gives first 4, two
        // digits and the value 30, while "0" or "000" give 0.
        if (!all_of(timeout_text, std::isdigit) || timeout_text.size() - first > 5) {
            check.result = DlsFormResult::InvalidTimeout;
            return check;
        }
        timeout = first == timeout_text.size() ? 0 : std::stol(timeout_text.substr(first));
        // Zero is accepted as is; any other value must lie between 21 and 65535, so "20" is
        // rejected.
        if (timeout != 0 && (timeout < kShortestTimeout || timeout > kLongestTimeout)) {
            check.result = DlsFormResult::InvalidTimeout;
            return check;
        }
    }
    check.entry.TimeOut = static_cast<std::uint16_t>(timeout);
    std::memcpy(check.entry.MacAddr, mac, 6);
    check.entry.InUse = 1;
    return check;
}

bool WmmChangeRejoins(std::uint32_t encryption)
{
    switch (encryption) {
    case ENC_TKIP:
    case ENC_TKIP_KEY_ABSENT:
    case ENC_AES:
    case ENC_AES_KEY_ABSENT:
    case ENC_TKIP_MFP:
    case ENC_AES_MFP: return true;
    default: return false;
    }
}

void RejoinAfterWmmChange()
{
    auto& lib = G_VxWlLib;
    int const os = lib.VXWL_GetWinOS();
    WLAN_STATUS status {};
    WLAN_STATUS_REQUEST request {};
    request.Switch[1] = 1;
    lib.VXWL_QueryWLANStatus(&status, request);
    if (!WmmChangeRejoins(status.EncryptionStatus))
        return;
    if (os >= kFirstNewerSystem) {
        lib.VXWL_WlanDisconnect();
        int auth = 0;
        int encryption = 0;
        int network = 0;
        lib.VXWL_WlanConvertNdis2Dot11AuthType(int(status.AuthMode), &auth);
        lib.VXWL_WlanConvertNdis2Dot11EncryptType(int(status.EncryptionStatus), &encryption);
        lib.VXWL_WlanConvertNdis2Dot11NetworkType(int(status.NetworkType), &network);
        // The buffer is one byte longer than the name field, so the copy is zero-terminated even
        // when the name fills the field.
        char profile[sizeof status.ProfileName + 1] {};
        std::memcpy(profile, status.ProfileName, sizeof status.ProfileName);
        lib.VXWL_WlanConnect(profile, network, status.Ssid, int(status.ConnectMode), auth, encryption);
        return;
    }
    lib.VXWL_Disassociate();
    lib.VXWL_SetSSID(status.Ssid);
    VXWL_U32 word = 0;
    lib.VXWL_ReadCCX2Cont(&word);
    lib.VXWL_SetCCXInfo(ActiveProfileFastRoamingSwitch(), word);
}
