// The WLAN library for the site survey page's tests: the shared in-memory library, with the scan
// a test scripts. The scan list is a fixture list in a heap buffer of exactly 0x8000 bytes; each
// entry's digest is chosen by its address's last byte. Also a fake of the seam to the hidden
// dialog and the window, whose window is the test's recording parent.
#pragma once

#include "station/core/BssidQuery.h"
#include "station/core/HideDlgServices.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/core/tests/ScanFixtures.h"

#include <cstring>
#include <map>
#include <memory>

namespace station::testing {

// What the survey's exports answer, each with its default.
struct ScanAnswers {
    int wapi_connecting { 0 };
    int wireless_mode { 5 };
    int channels { 13 };
    int scans { 0 };
    std::map<int, IE_INFO_WPA> digests; // by the last byte of the address
    ScanListBuffer list;                // what VXWL_SiteSurveyQuery answers
};

struct FakeWlan : ContractLibrary, ScanAnswers {
    FakeWlan(FakeWlan const&) = delete;
    FakeWlan& operator=(FakeWlan const&) = delete;

    // Back to the default answers and an empty list.
    void reset()
    {
        reset_state();
        static_cast<ScanAnswers&>(*this) = ScanAnswers {};
    }

    static FakeWlan* current() { return static_cast<FakeWlan*>(&ContractLibrary::the()); }

    FakeWlan()
    {
        bind();
        m_cache = std::make_unique<std::uint8_t[]>(BSSID_LIST_BUFFER_SIZE);
        std::memset(m_cache.get(), 0, BSSID_LIST_BUFFER_SIZE);
        G_VxWlLib.pBssidList = m_cache.get();
        m_bSurveyComplete = 0;
    }
    ~FakeWlan() override { G_VxWlLib.pBssidList = nullptr; }

    // The cache the page copies its rows from: the fixture list, as a merge would leave it.
    void cache_list() { std::memcpy(m_cache.get(), list.data(), BSSID_LIST_BUFFER_SIZE); }
    // The scan ended: the library calls the page's callback on its thread.
    void finish_scan() { FuncScanFinished(); }

private:
    static FakeWlan& f() { return *current(); }

    static void bind()
    {
        auto& l = G_VxWlLib;
        l.VXWL_IsWAPIConnecting.bind([] { return enter("IsWAPIConnecting").value_or(f().wapi_connecting); });
        l.VXWL_SiteSurveyScan.bind([](ScanFinishedFunc) { return enter("SiteSurveyScan").value_or((++f().scans, VXWL_ERROR_SUCCESS)); });
        l.VXWL_SiteSurveyQuery.bind([](void* out, VXWL_U32* size) {
            if (auto const code = enter("SiteSurveyQuery"))
                return *code;
            std::memcpy(out, f().list.data(), std::min<VXWL_U32>(*size, BSSID_LIST_BUFFER_SIZE));
            return VXWL_ERROR_SUCCESS;
        });
        l.VXWL_ParseInfoElement.bind([](NDIS_WLAN_BSSID_EX const* entry, IE_INFO_WPA* digest) {
            if (auto const code = enter("ParseInfoElement"))
                return *code;
            auto it = f().digests.find(entry->MacAddress[5]);
            *digest = it == f().digests.end() ? IE_INFO_WPA {} : it->second;
            return VXWL_ERROR_SUCCESS;
        });
        l.VXWL_ReadAdvanceCfgData.bind([](ADVANCE_CONFIG_DATA* config) {
            if (auto const code = enter("ReadAdvanceCfgData"))
                return *code;
            *config = ADVANCE_CONFIG_DATA {};
            config->WirelessMode = std::uint32_t(f().wireless_mode);
            return VXWL_ERROR_SUCCESS;
        });
        l.VXWL_ConvertPhyModeToAdHocMode.bind([](int mode, int* adhoc) {
            if (auto const code = enter("ConvertPhyModeToAdHocMode"))
                return *code;
            *adhoc = mode;
            return VXWL_ERROR_SUCCESS;
        });
        l.VXWL_GetAvailableChannels.bind([](int, int, int, std::uint8_t* channels, int* count, int) {
            if (auto const code = enter("GetAvailableChannels"))
                return *code;
            *count = f().channels;
            for (int i = 0; i < *count; ++i)
                channels[i] = std::uint8_t(1 + i);
            return VXWL_ERROR_SUCCESS;
        });
        l.VXWL_QueryWirelessMode.bind([](int* mode) {
            if (auto const code = enter("QueryWirelessMode"))
                return *code;
            *mode = f().wireless_mode;
            return VXWL_ERROR_SUCCESS;
        });
    }

    std::unique_ptr<std::uint8_t[]> m_cache;
};

// The seam, with the test's parent window standing for the configuration window.
class FakeServices : public HideDlgServices {
public:
    explicit FakeServices(HWND window)
        : m_window(window)
    {
        set_hide_dlg_services(this);
    }
    ~FakeServices() override { set_hide_dlg_services(nullptr); }

    HWND config_window() const override { return m_window; }
    bool copy_current_profile(WLANPROFILE& out) const override
    {
        out = current;
        return true;
    }

    WLANPROFILE current {};

private:
    HWND m_window;
};

// An entry with a name, a signal, a channel (0: a frequency outside every plan) and the fixed
// fields the list shows.
inline std::vector<std::uint8_t> named_entry(std::uint8_t mac_last, char const* ssid, int rssi, int channel = 6)
{
    auto bytes = scan_entry(mac_last, channel);
    NDIS_WLAN_BSSID_EX fixed;
    std::memcpy(&fixed, bytes.data(), sizeof fixed);
    fixed.Ssid.SsidLength = std::uint32_t(std::strlen(ssid));
    std::memcpy(fixed.Ssid.Ssid, ssid, fixed.Ssid.SsidLength);
    fixed.Rssi = rssi;
    fixed.InfrastructureMode = 1;
    fixed.NetworkTypeInUse = 3;
    if (channel == 0)
        fixed.DSConfig = 0;
    std::memcpy(bytes.data(), &fixed, sizeof fixed);
    return bytes;
}

}
