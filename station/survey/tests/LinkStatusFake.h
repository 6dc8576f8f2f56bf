// What the link status page asks the library: the in-memory library, with the link details the
// page reads besides the status record (the adapter's mode and model, the transmit-setting OID, the
// access point's address, the CCX word, the station configuration, the parsed elements of the
// cached entry) and the record of "HomeNet 5G" connected. Shared by the page's tests and its
// benchmark, so it needs no test framework.
#pragma once

#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// What the library answers; `bind` starts a fresh one.
struct FakeLink : station::testing::ContractLibrary {
    int wireless_mode { 9 };
    int supports_11n { 1 };
    int device_model { 2 };
    int model_answer { 1 };
    std::uint32_t transmit_word { 0 };
    std::uint32_t answered_oid { 0xFF0C0021 };
    int snr2_answer { 0 };
    std::int32_t snr2 { 0 };
    AP_ADDRESS_RECORD ap {};
    int ap_answer { 0 };
    VXWL_U32 ccx_word { 0 };
    int ccx_query_answer { 1 };
    int wapi_connecting { 0 };
    int wapi_progress { 0 };
    KT_802_11_STA_CONFIG sta {};
    IE_INFO_WPA ie {};
    int status_queries { 0 };
    std::vector<std::uint32_t> oids;

    // Bytes the counters carry from one status query to the next (none unless set).
    std::uint32_t tx_step { 0 };
    std::uint32_t rx_step { 0 };

    FakeLink()
    {
        win_os = 10;
        status = WLAN_STATUS {}; // no driver until the test puts a record
        auto& lib = G_VxWlLib;
        lib.VXWL_QueryWLANStatus.bind(&query_status);
        lib.VXWL_OIDQueryInfo.bind(&oid_query);
        lib.VXWL_GetCurrentDeviceModel.bind(&device_model_of);
        lib.VXWL_QueryWirelessMode.bind(&mode_of);
        lib.VXWL_QueryAPIPAddress.bind(&ap_address);
        lib.VXWL_ReadCCX2Cont.bind(&read_ccx);
        lib.VXWL_QueryCCXInfo.bind(&query_ccx);
        lib.VXWL_QuerySTAConfig.bind(&sta_config);
        lib.VXWL_ParseInfoElement.bind(&parse);
        lib.VXWL_Is80211NSupport.bind([] { STATION_CONTRACT_ENTER(Is80211NSupport) return the().supports_11n; });
        lib.VXWL_IsWAPIConnecting.bind([] { STATION_CONTRACT_ENTER(IsWAPIConnecting) return the().wapi_connecting; });
        lib.VXWL_GetWAPIProgress.bind([] { STATION_CONTRACT_ENTER(GetWAPIProgress) return the().wapi_progress; });
    }

    static FakeLink& the() { return *instance(); }
    // A fresh library in the slots.
    static void bind()
    {
        instance().reset();
        instance().emplace();
    }
    static void unbind() { instance().reset(); }

private:
    static std::optional<FakeLink>& instance()
    {
        static std::optional<FakeLink> link;
        return link;
    }

    static int query_status(WLAN_STATUS* s, WLAN_STATUS_REQUEST)
    {
        STATION_CONTRACT_ENTER(QueryWLANStatus)
        if (!s)
            return VXWL_ERROR_FAIL;
        ++the().status_queries;
        the().status.BytesTx += the().tx_step;
        the().status.BytesRx += the().rx_step;
        *s = the().status;
        return VXWL_ERROR_SUCCESS;
    }
    // The SNR of the second chain and the transmit setting, each under its identifier; any
    // other identifier, or a buffer too small, fails.
    static int oid_query(VXWL_U32 oid, void* buffer, VXWL_U32 length, VXWL_U32* returned)
    {
        STATION_CONTRACT_ENTER(OIDQueryInfo)
        the().oids.push_back(oid);
        if (!buffer)
            return 0;
        auto answer = [&](void const* data) {
            if (length < 4)
                return 0;
            std::memcpy(buffer, data, 4);
            if (returned)
                *returned = 4;
            return 1;
        };
        if (oid == 0x0D7101C0 && the().snr2_answer)
            return answer(&the().snr2);
        if (oid == the().answered_oid)
            return answer(&the().transmit_word);
        return 0;
    }
    static int device_model_of(int* model)
    {
        STATION_CONTRACT_ENTER(GetCurrentDeviceModel)
        if (!model)
            return 0;
        *model = the().device_model;
        return the().model_answer;
    }
    static int mode_of(int* mode)
    {
        STATION_CONTRACT_ENTER(QueryWirelessMode)
        if (!mode)
            return VXWL_ERROR_FAIL;
        *mode = the().wireless_mode;
        return VXWL_ERROR_SUCCESS;
    }
    // No address until the link has one: the record is left as it was.
    static int ap_address(AP_ADDRESS_RECORD* record)
    {
        STATION_CONTRACT_ENTER(QueryAPIPAddress)
        if (!record || !the().ap_answer)
            return 0;
        *record = the().ap;
        return 1;
    }
    static int read_ccx(VXWL_U32* word)
    {
        STATION_CONTRACT_ENTER(ReadCCX2Cont)
        if (!word)
            return VXWL_ERROR_FAIL;
        *word = the().ccx_word;
        return VXWL_ERROR_SUCCESS;
    }
    static int query_ccx(VXWL_U32* word)
    {
        STATION_CONTRACT_ENTER(QueryCCXInfo)
        if (!word || !the().ccx_query_answer)
            return VXWL_ERROR_FAIL;
        *word = the().ccx_word;
        return VXWL_ERROR_SUCCESS;
    }
    static int sta_config(KT_802_11_STA_CONFIG* config)
    {
        STATION_CONTRACT_ENTER(QuerySTAConfig)
        if (!config)
            return 0;
        *config = the().sta;
        return 1;
    }
    static int parse(NDIS_WLAN_BSSID_EX const* entry, IE_INFO_WPA* ie)
    {
        STATION_CONTRACT_ENTER(ParseInfoElement)
        if (!entry || !ie)
            return VXWL_ERROR_FAIL;
        *ie = the().ie;
        return VXWL_ERROR_SUCCESS;
    }
};

// "HomeNet 5G" on channel 36 at 40 MHz, two chains, as the default world has it.
inline WLAN_STATUS connected_status()
{
    WLAN_STATUS s {};
    s.Status = VxStatus_Connected;
    s.LinkState = LINK_UP;
    s.Ssid.SsidLength = 10;
    std::memcpy(s.Ssid.Ssid, "HomeNet 5G", 10);
    std::uint8_t const bssid[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    std::memcpy(s.Bssid, bssid, 6);
    s.NetworkType = 1;
    s.Ant1Dbm = -50;
    s.Ant1Percent = 80;
    s.Ant2Present = 1;
    s.Ant2Dbm = -53;
    s.Ant2Percent = 74;
    s.Ant3Dbm = -200;
    s.Snr1 = 40;
    s.Snr2 = 37;
    s.FrequencyKHz = 5180000;
    s.AuthMode = 7;
    s.EncryptionStatus = 6;
    s.TxRate = 600;
    s.LinkQuality = 80;
    s.CentralChannel = 38;
    s.TxRateMbps = 300.0;
    s.RxRateMbps = 270.0;
    s.TxPowerPercent = 100;
    s.TransmitSetting = 0x818F;
    std::uint8_t const ip[4] = { 192, 168, 1, 23 }, mask[4] = { 255, 255, 255, 0 }, gw[4] = { 192, 168, 1, 1 };
    std::memcpy(s.IpAddress, ip, 4);
    std::memcpy(s.SubnetMask, mask, 4);
    std::memcpy(s.Gateway, gw, 4);
    return s;
}
