// The WLAN library for the profile pages' tests: the shared in-memory library (stored profiles,
// rights, link), with what the pages' own calls answer and what they asked for: the deleted,
// imported and exported profiles. Also the seam to the hidden dialog and the window, whose window
// is the test's recording parent. One instance at a time; unbound when it goes.
#pragma once

#include "station/core/HideDlgServices.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "wlan/profile/ProfileFields.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

struct FakeProfileLibrary : station::testing::ContractLibrary, HideDlgServices {
    // [SECTION] What the library answers besides the shared state
    VXWL_U32 ccx { 0 };
    int import_result { VXWL_ERROR_FAIL };
    int delete_result { VXWL_ERROR_SUCCESS };
    int export_result { VXWL_ERROR_SUCCESS };

    // [SECTION] What the page did
    std::vector<std::pair<std::string, int>> deleted;
    std::vector<std::string> imported;
    std::vector<std::pair<std::string, std::string>> exported;
    int zeroed { 0 };
    HWND window { nullptr };

    static FakeProfileLibrary* the() { return static_cast<FakeProfileLibrary*>(&ContractLibrary::the()); }
    static void log(char const* name) { enter(name); }

    explicit FakeProfileLibrary(HWND config_window)
        : window(config_window)
    {
        standard_user_profile = 0;
        set_hide_dlg_services(this);
        G_VxWlLib.bActiveProfileIcon = 1;
        bind_page_calls();
    }
    ~FakeProfileLibrary() override { set_hide_dlg_services(nullptr); }

    HWND config_window() const override { return window; }
    void zero_current_profile() override { ++zeroed; }

private:
    static void bind_page_calls()
    {
        auto& lib = G_VxWlLib;
        // A delete the test makes fail answers its code and leaves the store as it is.
        static auto const delete_stored = lib.VXWL_DeleteProfile.get();
        lib.VXWL_DeleteProfile.bind([](const char* name, int flag) {
            the()->deleted.emplace_back(name, flag);
            if (the()->delete_result != VXWL_ERROR_SUCCESS) {
                log("DeleteProfile");
                return the()->delete_result;
            }
            return delete_stored(name, flag);
        });
        lib.VXWL_GetNextProfileID.bind([](char* id) {
            if (auto const code = enter("GetNextProfileID"))
                return *code;
            std::strcpy(id, "7");
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ImportProfile.bind([](const char* path) {
            log("ImportProfile");
            the()->imported.emplace_back(path);
            return the()->import_result;
        });
        lib.VXWL_ExportProfile.bind([](const char* name, const char* path) {
            log("ExportProfile");
            the()->exported.emplace_back(name, path);
            return the()->export_result;
        });
        lib.VXWL_ReadCCX2Cont.bind([](VXWL_U32* word) {
            if (auto const code = enter("ReadCCX2Cont"))
                return *code;
            *word = the()->ccx;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_ReadAdvanceCfgData.bind([](ADVANCE_CONFIG_DATA* config) {
            if (auto const code = enter("ReadAdvanceCfgData"))
                return *code;
            config->CountryRegion = 1;
            config->CountryRegionABand = 2;
            return VXWL_ERROR_SUCCESS;
        });
        lib.VXWL_QuerySTAConfig.bind([](KT_802_11_STA_CONFIG* sta) {
            if (auto const code = enter("QuerySTAConfig"))
                return *code;
            sta->AdhocMode = 3;
            return VXWL_ERROR_SUCCESS;
        });
    }
};
