// The in-memory library with the hosted-network, mode, channel and adapter calls the hosted
// network and about pages use: it records what the pages write and answers as the library does
// from what the test put in it (a hosted network never set up cannot be read); the system and
// the mode are the shared state. One instance at a time.
#pragma once

#include "station/core/HideDlgServices.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "wlan/api/Profile.h"

#include <cstring>
#include <string>
#include <vector>

// The lambdas capture nothing and reach the test's values through the(). The constructor binds the
// exports and installs Services, which records sub-dialog requests; the destructor uninstalls it.
struct FakeHostedLibrary : station::testing::ContractLibrary {
    // [SECTION] What the library answers
    bool stored { false };
    ExtAPConfig record {};
    // Returned by QueryWirelessMode. ConvertPhyModeToAdHocMode passes any mode back unchanged.
    int wireless_mode { 5 };
    std::vector<std::uint8_t> channels { 1, 6, 11 };
    // When negative, the reported count is channels.size(). When 0 or more, this value is reported
    // whatever bytes were copied: channels {1, 6, 11} with an override of 5 copies 3 bytes and
    // reports 5.
    int channel_count_override { -1 };
    // Copied whole into the caller on each status query.
    HOSTED_NETWORK_STATUS hosted {};
    BYTE mac[6] { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    int model { 5 };
    bool model_ok { true };
    bool eeprom_ok { true };
    // This and the firmware value are written to the output even when the matching *_ok flag makes
    // the call fail.
    VXWL_U32 eeprom { 0x0201 };
    bool firmware_ok { true };
    VXWL_U32 firmware { 0x0201 };
    // The name is relative and has no leading separator; the about page joins it to the system
    // folder.
    std::string driver_name { "drivers/vxsim.sys" };
    int wow64 { 0 };

    // [SECTION] What the pages did
    std::vector<ExtAPConfig> writes;
    std::vector<ExtAPConfig> setups;
    // Counts every read, including ones that find nothing stored.
    int reads { 0 };
    int status_queries { 0 };
    std::vector<int> sub_dialogs;

    FakeHostedLibrary()
    {
        auto& lib = G_VxWlLib;
        lib.VXWL_ReadExtAPConfig.bind([](EXTAP_CONFIG_DATA* r) {
            STATION_CONTRACT_ENTER(ReadExtAPConfig)
            ++the()->reads;
            *r = the()->stored ? the()->record : ExtAPConfig {};
            // On failure the caller still gets a zeroed record rather than whatever its buffer
            // held.
            return the()->stored ? 1 : 0;
        });
        lib.VXWL_WriteExtAPConfig.bind([](EXTAP_CONFIG_DATA r) {
            STATION_CONTRACT_ENTER(WriteExtAPConfig)
            the()->writes.push_back(r);
            return 1;
        });
        lib.VXWL_HostedNetworkSetup.bind([](EXTAP_CONFIG_DATA r) {
            STATION_CONTRACT_ENTER(HostedNetworkSetup)
            the()->setups.push_back(r);
            return 1;
        });
        lib.VXWL_HostedNetworkQueryStatus.bind([](HOSTED_NETWORK_STATUS* s) {
            STATION_CONTRACT_ENTER(HostedNetworkQueryStatus)
            ++the()->status_queries;
            *s = the()->hosted;
            return 1;
        });
        lib.VXWL_QueryWirelessMode.bind([](int* mode) {
            STATION_CONTRACT_ENTER(QueryWirelessMode)
            *mode = the()->wireless_mode;
            return 1;
        });
        lib.VXWL_ConvertPhyModeToAdHocMode.bind([](int mode, int* adhoc) {
           STATION_CONTRACT_ENTER(ConvertPhyModeToAdHocMode)
            STATION_CONTRACT_ENTER(ConvertPhyModeToAdHocMode)
            *adhoc = mode;
            return 1;
        });
        lib.VXWL_GetAvailableChannels.bind([](int, int, int, std::uint8_t* out, int* count, int) {
            STATION_CONTRACT_ENTER(GetAvailableChannels)
            auto const& c = the()->channels;
            // At most 64 bytes are copied, so the caller's buffer must hold that many.
            std::memcpy(out, c.data(), std::min<std::size_t>(c.size(), 64));
            *count = the()->channel_count_override >= 0 ? the()->channel_count_override : int(c.size());
            return 1;
        });
        bind_adapter();
        set_hide_dlg_services(&m_services);
    }

    ~FakeHostedLibrary() override { set_hide_dlg_services(nullptr); }

    static FakeHostedLibrary* the() { return static_cast<FakeHostedLibrary*>(&ContractLibrary::the()); }

private:
    // Records the lower children the pages ask the configuration window to show.
    struct Services final : HideDlgServices {
        void show_sub_dialog(int index) override { the()->sub_dialogs.push_back(index); }
    };
    Services m_services;

    void bind_adapter()
    {
        auto& lib = G_VxWlLib;
        lib.VXWL_QueryMacAddrs.bind([](std::uint8_t* out) {
            STATION_CONTRACT_ENTER(QueryMacAddrs)
            std::memcpy(out, the()->mac, 6);
            return 1;
        });
        lib.VXWL_GetCurrentDeviceModel.bind([](int* model) {
            STATION_CONTRACT_ENTER(GetCurrentDeviceModel)
            *model = the()->model;
            // The model is written before success or failure is reported, so a failed query still
            // leaves the test's value in the output.
            return the()->model_ok ? 1 : 0;
        });
        lib.VXWL_QueryEEPROMVersion.bind([](VXWL_U32* v) {
            STATION_CONTRACT_ENTER(QueryEEPROMVersion)
            *v = the()->eeprom;
            return the()->eeprom_ok ? 1 : 0;
        });
        lib.VXWL_QueryFWVersion.bind([](VXWL_U32* v) {
            STATION_CONTRACT_ENTER(QueryFWVersion)
            *v = the()->firmware;
            return the()->firmware_ok ? 1 : 0;
        });
        lib.VXWL_ReadDriverName.bind([](char* text) {
            STATION_CONTRACT_ENTER(ReadDriverName)
            std::snprintf(text, DRIVER_TEXT_SIZE, "%s", the()->driver_name.c_str());
            return 1;
        });
        // The wow64 value goes back as the call's result, with no separate success flag.
        lib.VXWL_IsWow64.bind([] { STATION_CONTRACT_ENTER(IsWow64) return the()->wow64; });
    }
};
