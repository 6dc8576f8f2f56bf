// The WLAN library in memory, for tests that need answers the stand-in's world cannot give. Every
// export is bound and answers as the library does: 1 (VXWL_ERROR_SUCCESS) for most, 0 for
// VXWL_ReadSSOStatus, 0 for a profile that is not stored, -16 for a profile name already taken,
// and -10 with the needed count for a list buffer too small. The stored profiles, the active
// profile, the link status and the rights are plain members a test sets; `answer` makes one
// export answer a chosen code and do nothing else (a failing library). Every call is logged by
// export name without the "VXWL_" prefix.
//
// One instance at a time: the slots hold plain functions. Its destructor empties every slot.
#pragma once

#include "station/core/VxWlLib.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/Channels.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace station::testing {

class ContractLibrary;

// What the exports read and change; set by the test.
struct ContractState {
    std::vector<WLANPROFILE> profiles;
    std::string active;
    int win_os { 12 };
    int admin { 1 };
    int standard_user_profile { 1 };
    int standard_user_advance { 1 };
    int wpa_capable { 1 };
    int op_mode { 0 };
    int ms_config_service { 1 };
    int zero_config { 0 };
    int radio { 1 };
    VXWL_U32 hw_radio { 1 };
    VXWL_U32 sw_radio { 1 };
    VXWL_U32 wps_flag { 0 };
    WLAN_STATUS status { disconnected() };
    SSO_STATUS sso {};
    std::string driver_description { "Simulated Wireless LAN Adapter" };
    // The records handed to VXWL_SetWLANProfile, oldest first.
    std::vector<WLANPROFILE> joined;
    // Runs after a count of the stored profiles (a list read without a buffer): another program
    // may store a profile between the count and the read.
    std::function<void(ContractLibrary&)> after_count;

    static WLAN_STATUS disconnected()
    {
        WLAN_STATUS s {};
        s.Status = VxStatus_Disconnected; // one adapter, no link
        return s;
    }
};

class ContractLibrary : public ContractState {
public:
    // [SECTION] What was called, by export name without "VXWL_"
    std::vector<std::string> calls;

    ContractLibrary()
    {
        the_pointer() = this;
        bind_defaults();
        bind_state();
    }
    virtual ~ContractLibrary()
    {
#define STATION_CONTRACT_UNBIND(name, result, params) G_VxWlLib.VXWL_##name.bind(nullptr);
        VXWL_EXPORTS(STATION_CONTRACT_UNBIND)
#undef STATION_CONTRACT_UNBIND
        the_pointer() = nullptr;
    }
    ContractLibrary(ContractLibrary const&) = delete;
    ContractLibrary& operator=(ContractLibrary const&) = delete;

    static ContractLibrary& the() { return *the_pointer(); }

    // What the library answers an export by default: its success code, which for
    // VXWL_ReadSSOStatus and the certificate store's exports is 0.
    static int success_of(std::string_view export_name)
    {
        if (export_name.starts_with("VXWL_"))
            export_name.remove_prefix(5);
        for (std::string_view zero : { "ReadSSOStatus", "LoadX509UserCertificate", "LoadX509ASCertificate",
                 "SetupX509UserCertificate", "SetupX509ASCertificate", "EnumSystemCertificate", "DeleteCertificate",
                 "GetCertificateManagerParam" })
            if (export_name == zero)
                return 0;
        return VXWL_ERROR_SUCCESS;
    }

    // From now on `export_name` (without "VXWL_") answers `code` and changes nothing.
    void answer(std::string const& export_name, int code)
    {
        std::lock_guard lock(m_mutex);
        m_answers[export_name] = code;
    }
    void forget_answer(std::string const& export_name)
    {
        std::lock_guard lock(m_mutex);
        m_answers.erase(export_name);
    }

    std::size_t count(std::string_view export_name) const
    {
        std::lock_guard lock(m_mutex);
        return std::size_t(std::count(calls.begin(), calls.end(), export_name));
    }
    void clear_calls()
    {
        std::lock_guard lock(m_mutex);
        calls.clear();
    }

    // A stored infrastructure profile named `name` for `ssid`.
    WLANPROFILE& add(char const* name, char const* ssid, std::uint32_t auth = AUTH_OPEN, std::uint32_t cipher = ENC_NONE)
    {
        WLANPROFILE p {};
        wlan::profile::write_text(p.strProfileName, name);
        wlan::profile::write_ssid(p, ssid);
        p.enumNetworkType = 1;
        p.enumAuthenMode = auth;
        p.enumEncryStatus = cipher;
        p.nProfileID = std::uint32_t(profiles.size() + 1);
        p.wepDefaultKey = 1;
        profiles.push_back(p);
        return profiles.back();
    }
    WLANPROFILE* find(char const* name)
    {
        for (auto& p : profiles)
            if (wlan::profile::same_name(wlan::profile::name_of(p), name ? name : ""))
                return &p;
        return nullptr;
    }
    WLANPROFILE const* find(char const* name) const { return const_cast<ContractLibrary*>(this)->find(name); }
    // Back to an empty store, no link and every answer the library's own; the log stays.
    void reset_state()
    {
        static_cast<ContractState&>(*this) = ContractState {};
        std::lock_guard lock(m_mutex);
        m_answers.clear();
    }
    // Linked to `ssid`.
    void connect_to(char const* ssid)
    {
        status = WLAN_STATUS {};
        status.Status = VxStatus_Connected;
        status.Ssid.SsidLength = std::uint32_t(std::strlen(ssid));
        std::memcpy(status.Ssid.Ssid, ssid, status.Ssid.SsidLength);
        status.Bssid[0] = 2;
    }

    // Logs the call; the code `answer` set for it, if any.
    static std::optional<int> enter(char const* export_name)
    {
        auto& l = the();
        std::lock_guard lock(l.m_mutex);
        l.calls.emplace_back(export_name);
        auto const it = l.m_answers.find(export_name);
        return it == l.m_answers.end() ? std::nullopt : std::optional<int>(it->second);
    }

private:
    static ContractLibrary*& the_pointer()
    {
        static ContractLibrary* library = nullptr;
        return library;
    }

    // Every export: logged, and the success code (outputs left as they are).
    template<int N, typename R, typename... A>
    static void bind_default(station::core::VxSlot<R (*)(A...)>& slot, char const* export_name)
    {
        static char const* name = nullptr;
        name = export_name;
        struct Thunk {
            static R call(A...)
            {
                auto const code = enter(name);
                return code ? *code : success_of(name);
            }
        };
        slot.bind(&Thunk::call);
    }
    static void bind_defaults()
    {
#define STATION_CONTRACT_DEFAULT(name, result, params) bind_default<__COUNTER__>(G_VxWlLib.VXWL_##name, #name);
        VXWL_EXPORTS(STATION_CONTRACT_DEFAULT)
#undef STATION_CONTRACT_DEFAULT
    }

    static WLANPROFILE* active_profile()
    {
        return the().active.empty() ? nullptr : the().find(the().active.c_str());
    }

public:
// The body of a stateful export, here and in a test's library built on this one: logged, and the
// code `answer` set for it instead, if any.
#define STATION_CONTRACT_ENTER(name)                                   \
    if (auto const code = ::station::testing::ContractLibrary::enter(#name)) \
        return *code;

private:

    static void bind_state()
    {
        auto& lib = G_VxWlLib;
        // [SECTION] The system and the user's rights
        lib.VXWL_GetWinOS.bind([] { STATION_CONTRACT_ENTER(GetWinOS) return the().win_os; });
        lib.VXWL_DetectUserAdmin.bind([] { STATION_CONTRACT_ENTER(DetectUserAdmin) return the().admin; });
        lib.VXWL_IsAllowStandardUserSetProfile.bind([] { STATION_CONTRACT_ENTER(IsAllowStandardUserSetProfile) return the().standard_user_profile; });
        lib.VXWL_IsAllowStandardUserSetAdvance.bind([] { STATION_CONTRACT_ENTER(IsAllowStandardUserSetAdvance) return the().standard_user_advance; });
        lib.VXWL_IsWpaCapable.bind([] { STATION_CONTRACT_ENTER(IsWpaCapable) return the().wpa_capable; });
        lib.VXWL_QueryOPMode.bind([] { STATION_CONTRACT_ENTER(QueryOPMode) return the().op_mode; });
        lib.VXWL_CheckMSConfigService.bind([] { STATION_CONTRACT_ENTER(CheckMSConfigService) return the().ms_config_service; });
        lib.VXWL_IsZeroConfig.bind([] { STATION_CONTRACT_ENTER(IsZeroConfig) return the().zero_config; });
        lib.VXWL_ReadRadioStatus.bind([] { STATION_CONTRACT_ENTER(ReadRadioStatus) return the().radio; });
        lib.VXWL_QueryHWAndSWRadioState.bind([](VXWL_U32* hw, VXWL_U32* sw) {
            STATION_CONTRACT_ENTER(QueryHWAndSWRadioState)
            if (!hw || !sw)
                return VXWL_ERROR_FAIL;
            *hw = the().hw_radio;
            *sw = the().sw_radio;
            return VXWL_ERROR_SUCCESS;
        });
        // Texts go into buffers of DRIVER_TEXT_SIZE bytes, cut to fit.
        lib.VXWL_ReadDriverDesc.bind([](char* text) {
            STATION_CONTRACT_ENTER(ReadDriverDesc)
            if (!text)
                return VXWL_ERROR_FAIL;
            wlan::profile::write_text(text, DRIVER_TEXT_SIZE, the().driver_description);
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_FrequencyToChannel.bind([](VXWL_U32 khz) { STATION_CONTRACT_ENTER(FrequencyToChannel) return wlan::sim::frequency_to_channel(khz); });
        lib.VXWL_ChannelToFrequency.bind([](int channel) { STATION_CONTRACT_ENTER(ChannelToFrequency) return int(wlan::sim::channel_to_frequency(channel)); });
        lib.VXWL_RssiToPercent.bind([](int dbm) { STATION_CONTRACT_ENTER(RssiToPercent) return wlan::sim::rssi_to_percent(dbm); });

        // [SECTION] The platform's 802.11 codes of the status record's network type, authentication
        // and cipher; a code without one fails.
        lib.VXWL_WlanConvertNdis2Dot11NetworkType.bind([](int value, int* result) {
            STATION_CONTRACT_ENTER(WlanConvertNdis2Dot11NetworkType)
            return convert({ { 0, kDot11Independent }, { 1, kDot11Infrastructure }, { 2, kDot11AnyBss } }, value, result);
        });
        lib.VXWL_WlanConvertNdis2Dot11AuthType.bind([](int value, int* result) {
            STATION_CONTRACT_ENTER(WlanConvertNdis2Dot11AuthType)
            return convert({ { int(AUTH_OPEN), kDot11Open }, { int(AUTH_SHARED), kDot11SharedKey }, { 2, kDot11Open },
                               { int(AUTH_WPA), 3 }, { int(AUTH_WPA_PSK), 4 }, { int(AUTH_WPA_NONE), 5 }, { int(AUTH_WPA2), 6 },
                               { int(AUTH_WPA2_PSK), 7 } },
                value, result);
        });
        lib.VXWL_WlanConvertNdis2Dot11EncryptType.bind([](int value, int* result) {
            STATION_CONTRACT_ENTER(WlanConvertNdis2Dot11EncryptType)
            return convert({ { int(ENC_WEP), kDot11Wep }, { int(ENC_NONE), kDot11NoCipher }, { int(ENC_TKIP), kDot11Tkip },
                               { int(ENC_AES), kDot11Ccmp } },
                value, result);
        });

        // [SECTION] The link
        lib.VXWL_QueryWLANStatus.bind([](WLAN_STATUS* s, WLAN_STATUS_REQUEST) {
            STATION_CONTRACT_ENTER(QueryWLANStatus)
            if (!s)
                return VXWL_ERROR_FAIL;
            *s = the().status;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadWPSFlag.bind([](VXWL_U32* flag) {
            STATION_CONTRACT_ENTER(ReadWPSFlag)
            if (!flag)
                return VXWL_ERROR_FAIL;
            *flag = the().wps_flag;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_WriteWPSFlag.bind([](VXWL_U32 flag) {
            STATION_CONTRACT_ENTER(WriteWPSFlag)
            the().wps_flag = flag;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadSSOStatus.bind([](SSO_STATUS* s) {
            STATION_CONTRACT_ENTER(ReadSSOStatus)
            if (s)
                std::memcpy(s, &the().sso, SSO_STATUS_LEGACY_SIZE);
            return 0;
        });

        // [SECTION] The certificate store: none installed.
        lib.VXWL_EnumSystemCertificate.bind([](VXWL_U32* count, std::uint8_t* buffers) {
            STATION_CONTRACT_ENTER(EnumSystemCertificate)
            if (!count || !buffers)
                return 1;
            *count = 0;
            return 0;
        });
        lib.VXWL_DeleteCertificate.bind([](int) {
            STATION_CONTRACT_ENTER(DeleteCertificate)
            return 1;
        });

        lib.VXWL_SetWLANProfile.bind([](WLANPROFILE* profile) {
            STATION_CONTRACT_ENTER(SetWLANProfile)
            if (!profile)
                return VXWL_ERROR_FAIL;
            the().joined.push_back(*profile);
            return VXWL_ERROR_SUCCESS;
        });

        // [SECTION] The stored profiles
        lib.VXWL_ReadProfileList.bind([](WLANPROFILE* out, VXWL_U32* count) {
            STATION_CONTRACT_ENTER(ReadProfileList)
            if (!count)
                return VXWL_ERROR_FAIL;
            auto& l = the();
            auto const needed = VXWL_U32(l.profiles.size());
            if (out && *count < needed) {
                *count = needed;
                return VXWL_ERROR_BUFFER_TOO_SMALL;
            }
            if (out)
                std::copy(l.profiles.begin(), l.profiles.end(), out);
            *count = needed;
            if (!out && l.after_count)
                l.after_count(l);
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadProfileData.bind([](WLANPROFILE* out, char const* name) {
            STATION_CONTRACT_ENTER(ReadProfileData)
            auto const* p = out && name ? the().find(name) : nullptr;
            if (!p)
                return VXWL_ERROR_FAIL;
            *out = *p;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadActiveProfileName.bind([](char* name) {
            STATION_CONTRACT_ENTER(ReadActiveProfileName)
            if (!name)
                return VXWL_ERROR_FAIL;
            wlan::profile::write_text(name, PROFILE_NAME_SIZE, the().active);
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_CopyProfileToCurrentSetting.bind([](char const* name) {
            STATION_CONTRACT_ENTER(CopyProfileToCurrentSetting)
            std::string wanted = name ? name : "";
            if (!wanted.empty()) {
                auto const* p = the().find(wanted.c_str());
                if (!p)
                    return VXWL_ERROR_FAIL;
                wanted = wlan::profile::name_of(*p);
            }
            the().active = wanted;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ResetToDefaultConnecctionSetting.bind([] {
            STATION_CONTRACT_ENTER(ResetToDefaultConnecctionSetting)
            the().active.clear();
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_WriteProfile.bind([](char const* old_name, WLANPROFILE* record) {
            STATION_CONTRACT_ENTER(WriteProfile)
            if (!record)
                return VXWL_ERROR_FAIL;
            auto& list = the().profiles;
            std::string const name = wlan::profile::name_of(*record);
            WLANPROFILE* old = old_name && *old_name ? the().find(old_name) : nullptr;
            for (auto const& p : list)
                if (&p != old && wlan::profile::same_name(wlan::profile::name_of(p), name))
                    return kNameTaken;
            if (old)
                *old = *record;
            else
                list.push_back(*record);
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_DeleteProfile.bind([](char const* name, int) {
            STATION_CONTRACT_ENTER(DeleteProfile)
            auto& l = the();
            auto const* p = name ? l.find(name) : nullptr;
            if (!p)
                return VXWL_ERROR_FAIL;
            if (wlan::profile::same_name(l.active, wlan::profile::name_of(*p)))
                l.active.clear();
            l.profiles.erase(l.profiles.begin() + (p - l.profiles.data()));
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_CheckDuplicatedProfileName.bind([](char const* name) {
            STATION_CONTRACT_ENTER(CheckDuplicatedProfileName)
            return name && the().find(name) ? kNameTaken : VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_WriteIDnPasswd.bind([](char const* identity, char const* password) {
            STATION_CONTRACT_ENTER(WriteIDnPasswd)
            if (auto* p = active_profile()) {
                if (identity && *identity)
                    wlan::profile::write_text(p->chID, identity);
                wlan::profile::write_text(p->chPassword, password ? password : "");
            }
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_WriteDomainName.bind([](char const* domain) {
            STATION_CONTRACT_ENTER(WriteDomainName)
            if (!domain)
                return VXWL_ERROR_FAIL;
            if (auto* p = active_profile())
                wlan::profile::write_text(p->chDomainName, domain);
            return VXWL_ERROR_SUCCESS;
        });
    }

    static constexpr int kNameTaken = -16;
public:
    // The platform's 802.11 codes.
    static constexpr int kDot11Open = 1, kDot11SharedKey = 2;
    static constexpr int kDot11NoCipher = 0, kDot11Tkip = 2, kDot11Ccmp = 4, kDot11Wep = 0x101;
    static constexpr int kDot11Infrastructure = 1, kDot11Independent = 2, kDot11AnyBss = 3;

private:
    static int convert(std::initializer_list<std::pair<int, int>> table, int value, int* result)
    {
        if (!result)
            return VXWL_ERROR_FAIL;
        for (auto const& [from, to] : table)
            if (from == value) {
                *result = to;
                return VXWL_ERROR_SUCCESS;
            }
        return VXWL_ERROR_FAIL;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, int, std::less<>> m_answers;
};

}
