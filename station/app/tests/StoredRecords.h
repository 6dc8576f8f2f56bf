// Profile records as a user stores them, written into the library stand-in's store by the
// tests, and the store read back through the library: what the profile tests of the
// configuration window compare with.
#pragma once

#include "station/core/VxWlLib.h"
#include "wlan/profile/ProfileCodes.h"
#include "wlan/profile/ProfileFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace stored_records {

inline WLANPROFILE stored_record(char const* name, char const* ssid)
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, name);
    wlan::profile::write_ssid(p, ssid);
    p.nProfileID = 1;
    p.enumNetworkType = 1;
    p.lFreq = 2437000;
    return p;
}

// A WPA2-PSK profile of "HomeNet 5G", as a user stored it.
inline WLANPROFILE home_psk()
{
    WLANPROFILE p = stored_record("HomeNet 5G", "HomeNet 5G");
    p.enumAuthenMode = AUTH_WPA2_PSK;
    p.enumEncryStatus = ENC_AES;
    wlan::profile::write_psk(p, "correct horse battery");
    return p;
}

// A WPA2 profile with PEAP: identity, password, domain, and single sign-on.
inline WLANPROFILE office_peap()
{
    WLANPROFILE p = stored_record("Office", "HomeNet 5G");
    p.enumAuthenMode = AUTH_WPA2;
    p.enumEncryStatus = ENC_AES;
    p.enumAuthenProtocol = EAP_PEAP;
    wlan::profile::write_text(p.chID, "alice");
    wlan::profile::write_text(p.chPassword, "s3cret-pass");
    wlan::profile::write_text(p.chDomainName, "CORP");
    p.ssoInfo = wlan::profile::PROF_SSO_USE | wlan::profile::PROF_SSO_LOGON;
    return p;
}

// A WAPI certificate profile with both certificates named, and single sign-on.
inline WLANPROFILE wapi_ca()
{
    WLANPROFILE p = stored_record("Campus", "Corner Cafe");
    p.enumAuthenMode = AUTH_WAPI_CERT;
    p.enumEncryStatus = ENC_SMS4;
    std::string const certs = std::string(VXWLAPI_FOLDER) + "/scenarios/certs/";
    wlan::profile::write_text(p.chUserCertPath, certs + "wapi-user.cer");
    wlan::profile::write_text(p.chASCertPath, certs + "wapi-as.cer");
    wlan::profile::write_text(p.chID, "alice");
    p.ssoInfo = wlan::profile::PROF_SSO_USE;
    return p;
}

inline std::vector<WLANPROFILE> stored()
{
    VXWL_U32 count = 0;
    G_VxWlLib.VXWL_ReadProfileList(nullptr, &count);
    std::vector<WLANPROFILE> list(count);
    if (count && G_VxWlLib.VXWL_ReadProfileList(list.data(), &count) != VXWL_ERROR_SUCCESS)
        ADD_FAILURE() << "the stored list could not be read";
    list.resize(std::min<std::size_t>(count, list.size()));
    return list;
}

inline std::optional<WLANPROFILE> find_stored(std::string const& name)
{
    for (WLANPROFILE const& p : stored())
        if (wlan::profile::name_of(p) == name)
            return p;
    return std::nullopt;
}

}
