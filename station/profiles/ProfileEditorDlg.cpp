/*
 * Edits one wireless profile through tabbed pages for system settings, authentication and
 * encryption, 802.1X and optionally WAPI, reading and writing it through G_VxWlLib. EditProfile
 * fills the pages from a stored record via LoadProfile and RefreshTabs, while PresetNewProfile
 * fills them for a new profile from a scan entry or from defaults. OnOK reads the pages, runs the
 * checks in a fixed order and gathers the security, 802.1X and PAC state into the editor's fields.
 * SaveProfile then builds a zeroed record with fill_record and writes it under the old name. The
 * PAC block m_pPACList is heap memory owned by the editor and is released by FreePACList on reset,
 * after loading, after each write attempt and in the destructor.
 */
#include "station/profiles/ProfileEditorDlg.h"

#include "station/controls/CTabDialog.h"
#include "station/controls/PageFrame.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/Helpers.h"
#include "station/core/HideDlgIds.h"
#include "station/core/HideDlgServices.h"
#include "station/core/Trace.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/profiles/EapBlockCollect.h"
#include "station/profiles/Page8021XDlg.h"
#include "station/profiles/PageAuthEncryDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/PageWAPICertManageDlg.h"
#include "station/profiles/PageWAPIDlg.h"
#include "wlan/profile/ProfileCodes.h"
#include "wlan/profile/ProfileFields.h"

#include <cstdlib>
#include <cstring>

using namespace station::profiles;

namespace {

// The order fixes the m_btnTabs indices 0 to 3 that CreatePages pairs with the system,
// authentication, 802.1X and WAPI pages.
CTabbedEditorDlg::TabButton const kTabButtons[] = {
    { TAB_BUTTON_SYSCONFIG, &G_UiStr.IDS_TAB_SYSCONFIG },
    { TAB_BUTTON_AUTH, &G_UiStr.IDS_AUTH_ENCRY },
    { TAB_BUTTON_8021X, &G_UiStr.IDS_TAB8021X },
    { TAB_BUTTON_WAPI, &G_UiStr.IDS_TAB_WAPI },
};
constexpr int kNameMax = 32;
// Library answers: -10 from VXWL_ReadPACList for a block that is too small; -16 from the
// duplicate-name check and from the profile write for a taken name; VXWL_IsDuplicateProfileID
// answers 0 for a taken ID and 3 for an overflowing one.
constexpr int kBufferTooSmall = -10;
constexpr int kNameTaken = -16;
constexpr int kIdTaken = 0;
constexpr int kIdOverflow = 3;

// A name in the zeroed 128-byte buffer the library reads.
struct NameBuffer {
    char text[PROFILE_NAME_SIZE] {};
    explicit NameBuffer(CString const& name) { wlan::profile::write_text(text, name.str()); }
};

std::string text_of(char const* field, std::size_t size) { return wlan::profile::read_text(field, size); }

// The ID text as its number, saturating; no digits read as 0.
std::uint32_t id_number(CString const& text)
{
    // Example: "42x" gives 42, "" and "-5" give 0, and "99999999999" stops at 4294967295; the
    // 64-bit sum cannot wrap because it is capped after every digit.
    std::uint64_t value = 0;
    for (char c : text.str()) {
        if (c < '0' || c > '9')
            break;
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c - '0'), UINT32_MAX);
    }
    return std::uint32_t(value);
}

bool is_8021x_method_profile(int auth, int b8021x, bool infra)
{
    // WPA and WPA2 count only on an infrastructure network, Open and Shared only with 802.1X on,
    // and CCKM in every case.
    return (infra && (auth == kAuthWpa || auth == kAuthWpa2)) || ((auth == kAuthOpen || auth == kAuthShared) && b8021x)
        || auth == kAuthCckm;
}

}

BEGIN_MESSAGE_MAP(CProfileEditorDlg, CTabbedEditorDlg)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(CProfileEditorDlg::IDC_OK, OnButtonOK)
ON_BN_CLICKED(CProfileEditorDlg::IDC_CANCEL, OnButtonCancel)
END_MESSAGE_MAP()

CProfileEditorDlg::CProfileEditorDlg(CWnd* pParent)
    : CTabbedEditorDlg(IDD, pParent, kTabButtons, IDC_TAB_PLACE1)
{
    ResetSettings();
}

CProfileEditorDlg::~CProfileEditorDlg()
{
    FreePACList();
}

// [SECTION] Creation

BOOL CProfileEditorDlg::CreatePages()
{
    if (!make_tab_buttons())
        return FALSE;
    // The 802.1X tab button starts disabled.
    m_btnTabs[2]->EnableWindow(FALSE);
    CWnd* const host = m_pTabDlg.get();
    m_system = std::make_unique<CPageSystemConfigDlg>(host);
    m_auth = std::make_unique<CPageAuthEncryDlg>(host);
    m_auth->m_model.editor.in_profile_editor = true;
    m_8021x = std::make_unique<CPage8021XDlg>(host);
    m_8021x->m_bInProfileEditor = TRUE;
    // Set before the pages are created: their set-up already asks the editor.
    m_pPageSystemConfigDlg = m_system.get();
    m_pPageAuthEncryDlg = m_auth.get();
    m_pPage8021XDlg = m_8021x.get();
    // A failure to create any of the three pages fails the whole set-up.
    if (!m_system->Create(CPageSystemConfigDlg::IDD, host) || !m_auth->Create(CPageAuthEncryDlg::IDD, host)
        || !m_8021x->Create(CPage8021XDlg::IDD, host))
        return FALSE;
    m_pTabDlg->AddPage(m_system.get(), m_btnTabs[0].get());
    m_pTabDlg->AddPage(m_auth.get(), m_btnTabs[1].get());
    m_pTabDlg->AddPage(m_8021x.get(), m_btnTabs[2].get());
    // At most one WAPI page is built: the certificate page when bWAPICert is set, otherwise the
    // certificate-manage page; with neither flag, slot 3 gets no page.
    if (G_VxWlLib.bWAPICert) {
        m_wapi = std::make_unique<CPageWAPIDlg>(host);
        if (!m_wapi->Create(CPageWAPIDlg::IDD, host))
            return FALSE;
        m_pPageWAPIDlg = m_wapi.get();
        m_pTabDlg->AddPage(m_wapi.get(), m_btnTabs[3].get());
    } else if (G_VxWlLib.bWAPICertManage) {
        m_wapiManage = std::make_unique<CPageWAPICertManageDlg>(host);
        if (!m_wapiManage->Create(CPageWAPICertManageDlg::IDD, host))
            return FALSE;
        m_pPageWAPICertManageDlg = m_wapiManage.get();
        m_pTabDlg->AddPage(m_wapiManage.get(), m_btnTabs[3].get());
    }
    // The WAPI tab button is shown only with WAPI support and a non-zero adapter type.
    bool const wapi = G_VxWlLib.bSupportWAPI && CheckAdapterType() != 0;
    m_btnTabs[3]->ShowWindow(wapi ? SW_SHOW : SW_HIDE);
    return TRUE;
}

// [SECTION] Showing

void CProfileEditorDlg::ResetSettings()
{
    // Value-initialised before Reset, and session resumption is then forced off whatever Reset
    // left; the default key stays 1-based, as in the record.
    m_EapData = EAP_SETTING_DATA {};
    m_EapData.Reset();
    m_EapData.nSessionResumption = 0;
    m_nAuthIndex = 0;
    m_nCipherIndex = 0;
    m_nDefaultKey = 1;
    m_b8021X = 0;
    FreePACList();
}

void CProfileEditorDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // Each showing resets the editor's own fields and selects the first tab; the pages' fields are
    // not touched here.
    ResetSettings();
    click_tab_button(TAB_BUTTON_SYSCONFIG);
}

void CProfileEditorDlg::OnCancel()
{
    // The config window is told before the base class closes the dialog.
    if (HWND window = config_window())
        ::SendMessage(window, MSG_SHOW_PROFILEEDITOR, 0, 0);
    CResizeDlg::OnCancel();
}

void CProfileEditorDlg::FreePACList()
{
    // Freeing null does nothing, so calling this again on an empty list has no effect.
    std::free(m_pPACList);
    m_pPACList = nullptr;
    m_nPACCount = 0;
}

// [SECTION] Loading

// The list protocol: the count for a null block, then a block of exactly that count; a list
// that grew meanwhile (-10, with the new count) is asked once more.
void CProfileEditorDlg::read_pac_list(std::string const& name)
{
    FreePACList();
    NameBuffer const buffer(name.c_str());
    VXWL_U32 count = 0;
    // A failed count query leaves the list empty.
    if (G_VxWlLib.VXWL_ReadPACList(nullptr, &count, buffer.text) != VXWL_ERROR_SUCCESS)
        return;
    // Example: the count query says 3; the read answers -10 with filled 5, so the 3-row block is
    // freed and one 5-row block is tried. A second -10 or any other failure leaves no list.
    for (int attempt = 0; attempt < 2 && count > 0; ++attempt) {
        auto* block = static_cast<PAC_ENTRY*>(std::calloc(count, sizeof(PAC_ENTRY)));
        if (!block)
            return;
        VXWL_U32 filled = count;
        int const answer = G_VxWlLib.VXWL_ReadPACList(block, &filled, buffer.text);
        // A success that reports more rows than the block holds is treated as a failure.
        if (answer == VXWL_ERROR_SUCCESS && filled <= count) {
            m_pPACList = block;
            m_nPACCount = int(filled);
            return;
        }
        std::free(block);
        if (answer != kBufferTooSmall)
            return;
        count = filled;
    }
}

void CProfileEditorDlg::LoadProfile()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CProfileEditorDlg::LoadProfile\n");
    CPageSystemConfigDlg& sys = *m_pPageSystemConfigDlg;
    CPageAuthEncryDlg& auth = *m_pPageAuthEncryDlg;
    m_strOldProfileName = sys.m_strName;
    auto record = std::make_unique<WLANPROFILE>();
    std::memset(record.get(), 0, sizeof(WLANPROFILE));
    NameBuffer const name(m_strOldProfileName);
    // A missing profile is only traced; the pages are still filled from the zeroed, sanitised
    // record.
    if (!G_VxWlLib.VXWL_ReadProfileData(record.get(), name.text))
        TraceMsg(TRACE_FAIL, "[Kivra] CProfileEditorDlg::LoadProfile: no profile %s\n", name.text);
    WLANPROFILE& p = *record;
    wlan::profile::sanitise(p);

    sys.m_strSSID = wlan::profile::read_ssid(p).c_str();
    sys.m_nNetworkType = int(wlan::profile::network_type(p.enumNetworkType));
    auth.m_model.state.network_type = sys.m_nNetworkType;
    sys.m_strChannel.Format("%d", G_VxWlLib.VXWL_FrequencyToChannel(VXWL_U32(p.lFreq)));
    sys.m_strID.Format("%u", p.nProfileID);
    m_nOldProfileID = p.nProfileID;
    sys.m_nPowerSave = int(wlan::profile::power_save_mode(p.enumPSMode));
    // Out-of-range values fall back: transmit power to 0, an unused RTS or fragment threshold to
    // its maximum, a used one clamped into range. Example: a stored RTS of -4 with RTS on loads as
    // 0.
    sys.m_nTxPower = p.lTxPower >= 0 && p.lTxPower < wlan::profile::kTxPowerCodes ? p.lTxPower : 0;
    sys.m_bCAM = p.bACCam;
    sys.m_nPreamble = wlan::profile::preamble_is_long(p.enumPreamType) ? 1 : 0;
    sys.m_bUseRTS = p.bUseRTSThre;
    sys.m_nRtsThre = sys.m_nRtsValue = p.bUseRTSThre ? std::clamp(p.lRtsThre, 0, CPageSystemConfigDlg::kRtsMax) : CPageSystemConfigDlg::kRtsMax;
    sys.m_bUseFrag = p.bUseFragThre;
    sys.m_nFragThre = sys.m_nFragValue = p.bUseFragThre
        ? std::clamp(p.lFragThre, CPageSystemConfigDlg::kFragMin, CPageSystemConfigDlg::kFragMax)
        : CPageSystemConfigDlg::kFragMax;
    sys.m_bDiagnostic = p.bUseDiagnostic;

    AuthEncryState& s = auth.m_model.state;
    s.auth = wlan::profile::auth_tab_index(p.enumAuthenMode);
    // With no tab index for the stored cipher, the page's previous cipher stays selected.
    if (auto const cipher = wlan::profile::cipher_tab_index(p.enumEncryStatus))
        s.cipher = *cipher;
    // Stored key numbers 1 to 4 become indices 0 to 3; any other value selects the first key.
    s.default_key = p.wepDefaultKey >= 1 && p.wepDefaultKey <= 4 ? int(p.wepDefaultKey) - 1 : 0;
    char const* const keys[4] = { p.WEPKey1, p.WEPKey2, p.WEPKey3, p.WEPKey4 };
    std::uint32_t const types[4] = { p.WEPKey1Type, p.WEPKey2Type, p.WEPKey3Type, p.WEPKey4Type };
    for (std::size_t k = 0; k < 4; ++k) {
        s.wep_key[k] = text_of(keys[k], sizeof p.WEPKey1);
        // Any key type other than 1 reads as 0.
        s.wep_key_type[k] = types[k] == 1 ? 1 : 0;
    }
    s.psk_key = wlan::profile::read_psk(p);
    s.psk_key_type = p.nPskKeyType == 0 ? 0 : 1;
    s.b8021x = p.b8021X ? 1 : 0;

    EAP_SETTING_DATA& e = m_EapData;
    e.nEapMethod = int(p.enumAuthenProtocol);
    (p.enumAuthenProtocol == EAP_TTLS ? e.nTtlsTunnel : e.nTunnel) = int(p.enumTunnel);
    e.nProvisioningTunnel = int(p.enumProvisioningTunnel);
    e.nIDModeIndex = int(p.nIDModeIndex);
    e.strIdentity = text_of(p.chID, sizeof p.chID);
    e.strPassword = text_of(p.chPassword, sizeof p.chPassword);
    e.strDomainName = text_of(p.chDomainName, sizeof p.chDomainName);
    e.nSessionResumption = int(p.nSessionResumption);
    e.nPasswordMode = int(p.nPasswordMode);
    e.bClientCert = int(p.bClientCert);
    e.bClientCertInSmartCard = int(p.bClientCertInSmartCard);
    e.bServerCert = int(p.bServerCert);
    e.bPAC = int(p.bPAC);
    e.bProvision = int(p.bProvision);
    e.strPACFilePath = text_of(p.chPACfilepath, sizeof p.chPACfilepath);
    CopyEapBlob(e.UserCert, p.user_cert);
    CopyEapBlob(e.CACert, p.CA_cert);
    e.strServerName = text_of(p.chServerName, sizeof p.chServerName);
    e.nServerNameRule = int(p.nServerNameRule);
    e.bIntermediateCert = int(p.bIntermediateCert);
    e.bCacheUserInfo = int(p.bCacheUserInfo);

    // The PAC list is read under the stored name, after the record fields are copied.
    read_pac_list(m_strOldProfileName.str());
    m_nSsoBits = p.ssoInfo & wlan::profile::kProfSsoMask;
    m_strWAPIUserCert = text_of(p.chUserCertPath, sizeof p.chUserCertPath).c_str();
    m_strWAPIASCert = text_of(p.chASCertPath, sizeof p.chASCertPath).c_str();
    // Pushes the loaded state into every page.
    RefreshTabs();
}

void CProfileEditorDlg::PresetNewProfile(CString const& name, CString const& id, NDIS_WLAN_BSSID_EX const* entry, int wpa,
    CString const& encryption, int security)
{
    if (!m_pPageSystemConfigDlg)
        return;
    // A new profile replaces none: the name of a profile edited before must not reach the
    // duplicate check or the write, and nothing of that profile's 802.1X, WAPI or single
    // sign-on settings is carried into the new one.
    m_strOldProfileName.Empty();
    ResetSettings();
    m_nSsoBits = 0;
    m_strWAPIUserCert.Empty();
    m_strWAPIASCert.Empty();
    m_pPageSystemConfigDlg->Preset(entry, name, id);
    m_pPageSystemConfigDlg->m_bFromSiteSurvey = entry != nullptr;
    // A scanned entry with InfrastructureMode 1 gives 1, any other scanned entry 0, and a typed-in
    // profile starts as 1.
    m_pPageAuthEncryDlg->m_model.state.network_type = entry ? (entry->InfrastructureMode == 1 ? 1 : 0) : 1;
    if (entry)
        m_pPageAuthEncryDlg->Preset(wpa, encryption, security);
    else
        m_pPageAuthEncryDlg->Preset(0, CString(), 0);
    m_pPage8021XDlg->ResetToDefault();
    if (m_pPageWAPIDlg)
        m_pPageWAPIDlg->ClearCertificates();
    m_bNewProfile = TRUE;
}

void CProfileEditorDlg::EditProfile(CString const& name, CString const& id)
{
    if (!m_pPageSystemConfigDlg)
        return;
    // m_strOldName is the name SaveProfile writes under; LoadProfile copies m_strName into
    // m_strOldProfileName for the duplicate-name check.
    m_pPageSystemConfigDlg->m_strName = m_pPageSystemConfigDlg->m_strOldName = name;
    m_pPageSystemConfigDlg->m_strID = id;
    m_pPageAuthEncryDlg->m_model.editor.in_profile_editor = true;
    m_pPage8021XDlg->m_bInProfileEditor = TRUE;
    LoadProfile();
    m_bNewProfile = FALSE;
    // Released after LoadProfile's RefreshTabs has passed the block to the 802.1X page; OK
    // rebuilds it from that page's rows in collect_pac_list.
    FreePACList();
}

void CProfileEditorDlg::RefreshTabs()
{
    m_pPageSystemConfigDlg->RefreshControls();
    m_pPageAuthEncryDlg->RefreshControls();
    m_pPage8021XDlg->LoadFromEditor(m_EapData, m_pPACList, m_nPACCount, m_nSsoBits);
    if (m_pPageWAPIDlg)
        m_pPageWAPIDlg->LoadCertificates(m_strWAPIUserCert, m_strWAPIASCert);
}

// [SECTION] OK: the checks in their order, the collection, the write

void CProfileEditorDlg::refuse(std::string const& text, bool back_to_first_tab)
{
    ShowMessageBox(text);
    // Returning to the first tab needs the config window; without one only the message is shown.
    if (back_to_first_tab && config_window())
        click_tab_button(TAB_BUTTON_SYSCONFIG);
}

// Steps 2 to 4: the thresholds and the name.
bool CProfileEditorDlg::check_system_config()
{
    CPageSystemConfigDlg const& sys = *m_pPageSystemConfigDlg;
    // Threshold errors keep the current tab; name errors return to the first.
    if (sys.m_nRtsValue < 0 || sys.m_nRtsValue > CPageSystemConfigDlg::kRtsMax) {
        refuse(G_UiStr.IDS_INVALIDRTSTHRE, false);
        return false;
    }
    if (sys.m_nFragValue < CPageSystemConfigDlg::kFragMin || sys.m_nFragValue > CPageSystemConfigDlg::kFragMax) {
        refuse(G_UiStr.IDS_INVALIDFRAGTHRE, false);
        return false;
    }
    if (sys.m_strName.IsEmpty()) {
        refuse(G_UiStr.IDS_INPUTPROFILENAME, true);
        return false;
    }
    if (sys.m_strName.GetLength() > kNameMax) {
        refuse(G_UiStr.IDS_PROFILENAMELENGTH, true);
        return false;
    }
    return true;
}

// Steps 5 and 6. From code 10 on only the SSID and the name are checked; below it an empty SSID
// passes for an infrastructure profile that was typed in, and the ID is checked too. The ID
// overflow closes the editor without saving (`close_unsaved`).
bool CProfileEditorDlg::check_names_and_id(bool& close_unsaved)
{
    CPageSystemConfigDlg const& sys = *m_pPageSystemConfigDlg;
    int const auth = m_pPageAuthEncryDlg->m_model.state.auth;
    bool const newer = G_VxWlLib.VXWL_GetWinOS() >= 10;
    // Example: below code 10, an infrastructure profile typed in with Open authentication may keep
    // an empty SSID; the same profile from a scan, an ad-hoc one or a WAPI one may not.
    bool const ssid_needed = newer || sys.m_nNetworkType == 0 || sys.m_bFromSiteSurvey || auth == kAuthWapiPsk || auth == kAuthWapiCa;
    if (ssid_needed && sys.m_strSSID.IsEmpty()) {
        // Only from code 10 on does this refusal return to the first tab.
        refuse(G_UiStr.IDS_ADHOCINPUTSSID, newer);
        return false;
    }
    // The duplicate check runs only for a changed name; a new profile has an empty old name, so
    // its name is always checked.
    if (!wlan::profile::same_name(sys.m_strName.str(), m_strOldProfileName.str())) {
        NameBuffer const name(sys.m_strName);
        if (G_VxWlLib.VXWL_CheckDuplicatedProfileName(name.text) == kNameTaken) {
            refuse(G_UiStr.IDS_DUPLIPROF, true);
            return false;
        }
    }
    if (newer)
        return true;
    if (sys.m_strID.IsEmpty()) {
        refuse(G_UiStr.IDS_PROF_IDREQUIRED, true);
        return false;
    }
    // Example: an existing profile whose ID reads "007" with stored ID 7 skips the check;
    // otherwise the number is formatted again, so "007" is asked about as "7".
    std::uint32_t const id = id_number(sys.m_strID);
    if (id == m_nOldProfileID && !m_bNewProfile)
        return true;
    CString text;
    text.Format("%u", id);
    int const answer = G_VxWlLib.VXWL_IsDuplicateProfileID(NameBuffer(text).text);
    if (answer == kIdTaken) {
        refuse(G_UiStr.IDS_DUPLIPROFID, true);
        return false;
    }
    if (answer == kIdOverflow) {
        ShowMessageBox(G_UiStr.IDS_PROF_IDOVERFLOW);
        close_unsaved = true;
        return false;
    }
    return true;
}

// Step 7: a WAPI certificate profile names both certificates.
bool CProfileEditorDlg::check_wapi_names()
{
    if (m_pPageAuthEncryDlg->m_model.state.auth != kAuthWapiCa || !G_VxWlLib.bWAPICert || !m_pPageWAPIDlg)
        return true;
    CPageWAPIDlg& wapi = *m_pPageWAPIDlg;
    // The user certificate is checked first, so with both paths empty only its message is shown
    // and its sub-tab opened.
    bool const user = wapi.m_strUserCertPath.IsEmpty();
    if (!user && !wapi.m_strASCertPath.IsEmpty())
        return true;
    ShowMessageBox(user ? G_UiStr.IDS_NO_USER_CERT : G_UiStr.IDS_NO_AS_CERT);
    click_tab_button(TAB_BUTTON_WAPI);
    if (user)
        wapi.ShowUserCertTab();
    else
        wapi.ShowASCertTab();
    return false;
}

void CProfileEditorDlg::collect_security()
{
    AuthEncryState const& s = m_pPageAuthEncryDlg->m_model.state;
    m_nAuthIndex = s.auth;
    m_nCipherIndex = s.cipher;
    // Back to the record's 1-based numbering: index 2 becomes key 3.
    m_nDefaultKey = s.default_key + 1;
    m_b8021X = s.b8021x;
}

// Step 13: the 802.1X block from the 802.1X tab and what its sub-tabs hold.
void CProfileEditorDlg::collect_8021x()
{
    // The sub-tabs are gathered into the page before the block is collected from it.
    m_pPage8021XDlg->GatherSubTabs();
    Collect8021XBlock(*m_pPage8021XDlg, m_EapData);
    m_nSsoBits = m_pPage8021XDlg->m_nSsoBits;
}

// The PAC block always has the list's row count, whatever block an earlier load left.
bool CProfileEditorDlg::collect_pac_list()
{
    // Returns false only when allocation fails, leaving the list empty.
    auto const& rows = m_pPage8021XDlg->m_PacRows;
    FreePACList();
    if (rows.empty())
        return true;
    m_pPACList = static_cast<PAC_ENTRY*>(std::calloc(rows.size(), sizeof(PAC_ENTRY)));
    if (!m_pPACList)
        return false;
    std::copy(rows.begin(), rows.end(), m_pPACList);
    m_nPACCount = int(rows.size());
    return true;
}

void CProfileEditorDlg::OnOK()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CProfileEditorDlg::OnOK\n");
    CPageSystemConfigDlg& sys = *m_pPageSystemConfigDlg;
    CPageAuthEncryDlg& auth = *m_pPageAuthEncryDlg;
    // Controls are read first, so every check sees the typed values.
    sys.ReadControls();
    auth.ReadControls();
    bool close_unsaved = false;
    if (!check_system_config() || !check_names_and_id(close_unsaved)) {
        // Only the ID overflow sets close_unsaved; the editor then closes through the config
        // window without writing.
        if (close_unsaved)
            ::SendMessage(config_window(), MSG_SHOW_PROFILEEDITOR, 0, 0);
        return;
    }
    bool const newer = G_VxWlLib.VXWL_GetWinOS() >= 10;
    // From code 10 on, the WAPI certificate names are not required.
    if (!newer && !check_wapi_names())
        return;
    // A new profile is written under its own name, because SaveProfile uses m_strOldName as the
    // name to write under.
    if (m_bNewProfile)
        sys.m_strOldName = sys.m_strName;
    // An empty channel stops the save and switches the config window to the advanced page.
    if (sys.m_strChannel.IsEmpty()) {
        ShowMessageBox(G_UiStr.IDS_SYSCONFIG_NO_CHANN_4_ADHOC);
        ::SendMessage(config_window(), CHANGE_DLG_PAGE, PAGE_ADVANCE, 0);
        return;
    }
    AuthEncryState const& s = auth.m_model.state;
    bool const infra = sys.m_nNetworkType == 1;
    // 802.1X validation runs for Open with 802.1X on, and for WPA, WPA2 or CCKM on an
    // infrastructure network.
    bool const needs_8021x = (s.auth == kAuthOpen && s.b8021x) || ((s.auth == kAuthWpa || s.auth == kAuthWpa2 || s.auth == kAuthCckm) && infra);
    if (needs_8021x && !m_pPage8021XDlg->Validate())
        return;
    if (!auth.ValidateKeys())
        return;
    collect_security();
    bool const wpa_capable = G_VxWlLib.VXWL_IsWpaCapable() != 0;
    bool collected = true;
    // The 802.1X and PAC state is collected only when the adapter reports WPA capability and the
    // method uses 802.1X; otherwise m_EapData keeps what loading or reset left.
    if (wpa_capable && is_8021x_method_profile(m_nAuthIndex, m_b8021X, infra)) {
        collect_8021x();
        collected = collect_pac_list();
    }
    // The WAPI paths are taken from the page only after a successful collection.
    if (collected && G_VxWlLib.bWAPICert && wpa_capable && infra && m_nAuthIndex == kAuthWapiCa && m_pPageWAPIDlg) {
        m_strWAPIUserCert = m_pPageWAPIDlg->m_strUserCertPath;
        m_strWAPIASCert = m_pPageWAPIDlg->m_strASCertPath;
    }
    char active[PROFILE_NAME_SIZE] {};
    G_VxWlLib.VXWL_ReadActiveProfileName(active);
    std::string const old_name = sys.m_strOldName.str();
    // Renaming the active profile first resets the connection to the default setting. Example:
    // active "Home" renamed to "Office" triggers the reset, while saving "Home" unchanged does
    // not.
    if (!old_name.empty() && wlan::profile::same_name(old_name, wlan::profile::read_text(active)) && old_name != sys.m_strName.str())
        G_VxWlLib.VXWL_ResetToDefaultConnecctionSetting();
    int const written = SaveProfile();
    if (written != VXWL_ERROR_SUCCESS) {
        FreePACList();
        // Only a taken name returns the user to the first tab; any other failure shows the
        // registry message.
        refuse(written == kNameTaken ? G_UiStr.IDS_DUPLIPROF : G_UiStr.IDS_REGISTRYFAIL, written == kNameTaken);
        return;
    }
    // On success the editor is hidden and the config window switches to the profile page.
    HWND const window = config_window();
    ::SendMessage(window, MSG_SHOW_PROFILEEDITOR, 0, 0);
    ::SendMessage(window, CHANGE_DLG_PAGE, PAGE_PROFILE, 0);
    FreePACList();
}

// [SECTION] The record

void CProfileEditorDlg::fill_record(WLANPROFILE& p) const
{
    using namespace wlan::profile;
    CPageSystemConfigDlg const& sys = *m_pPageSystemConfigDlg;
    AuthEncryState const& s = m_pPageAuthEncryDlg->m_model.state;
    EAP_SETTING_DATA const& e = m_EapData;
    p.enumAuthenMode = auth_code_of_tab(m_nAuthIndex);
    p.enumEncryStatus = cipher_code_of_tab(m_nCipherIndex);
    // A channel text that is not a number converts as 0.
    p.lFreq = G_VxWlLib.VXWL_ChannelToFrequency(std::atoi(sys.m_strChannel.GetString()));
    p.bACCam = std::uint32_t(sys.m_bCAM);
    p.enumPSMode = std::uint32_t(sys.m_nPowerSave);
    p.lTxPower = sys.m_nTxPower;
    p.bUseDiagnostic = std::uint32_t(sys.m_bDiagnostic);
    p.lRtsThre = sys.m_nRtsValue;
    p.lFragThre = sys.m_nFragValue;
    p.bUseRTSThre = std::uint32_t(sys.m_bUseRTS);
    p.bUseFragThre = std::uint32_t(sys.m_bUseFrag);
    p.enumNetworkType = std::uint32_t(sys.m_nNetworkType);
    p.enumPreamType = preamble_code(sys.m_nPreamble == 1);
    write_ssid(p, sys.m_strSSID.str());
    write_text(p.strProfileName, sys.m_strName.str());
    // Parsed the same way as in the ID check, so the saved ID is the number that was checked.
    p.nProfileID = id_number(sys.m_strID);
    char* const keys[4] = { p.WEPKey1, p.WEPKey2, p.WEPKey3, p.WEPKey4 };
    std::uint32_t* const types[4] = { &p.WEPKey1Type, &p.WEPKey2Type, &p.WEPKey3Type, &p.WEPKey4Type };
    for (std::size_t k = 0; k < 4; ++k) {
        write_text(keys[k], sizeof p.WEPKey1, s.wep_key[k]);
        *types[k] = std::uint32_t(s.wep_key_type[k]);
    }
    p.wepDefaultKey = std::uint32_t(m_nDefaultKey);
    write_psk(p, s.psk_key);
    p.nPskKeyType = std::uint32_t(s.psk_key_type);
    p.b8021X = std::uint32_t(m_b8021X);
    p.enumAuthenProtocol = std::uint32_t(e.nEapMethod);
    p.enumProvisioningTunnel = std::uint32_t(e.nProvisioningTunnel);
    p.nSessionResumption = std::uint32_t(e.nSessionResumption);
    // Mirrors LoadProfile: the TTLS tunnel field is used only for EAP-TTLS.
    p.enumTunnel = std::uint32_t(e.nEapMethod == int(EAP_TTLS) ? e.nTtlsTunnel : e.nTunnel);
    write_text(p.chID, e.strIdentity);
    write_text(p.chPassword, e.strPassword);
    write_text(p.chDomainName, e.strDomainName);
    p.nPasswordMode = std::uint32_t(e.nPasswordMode);
    p.nIDModeIndex = std::uint32_t(e.nIDModeIndex);
    p.bClientCert = std::uint32_t(e.bClientCert);
    p.bClientCertInSmartCard = std::uint32_t(e.bClientCertInSmartCard);
    CopyEapBlob(p.user_cert, e.UserCert);
    p.bServerCert = std::uint32_t(e.bServerCert);
    CopyEapBlob(p.CA_cert, e.CACert);
    write_text(p.chServerName, e.strServerName);
    p.nServerNameRule = std::uint32_t(e.nServerNameRule);
    p.bIntermediateCert = std::uint32_t(e.bIntermediateCert);
    p.bPAC = std::uint32_t(e.bPAC);
    p.bProvision = std::uint32_t(e.bProvision);
    write_text(p.chPACfilepath, e.strPACFilePath);
    // Without bWAPICert the path fields stay zero.
    if (G_VxWlLib.bWAPICert) {
        write_text(p.chUserCertPath, m_strWAPIUserCert.str());
        write_text(p.chASCertPath, m_strWAPIASCert.str());
    }
    // Single sign-on bits are written only from code 10 on; below that the field stays zero.
    if (G_VxWlLib.VXWL_GetWinOS() >= 10)
        p.ssoInfo = m_nSsoBits & kProfSsoMask;
    p.bCacheUserInfo = std::uint32_t(e.bCacheUserInfo);
}

// The PAC list and the system's EAP configuration window follow only a record that was
// written; the window is disabled until the library says the configuration window closed.
int CProfileEditorDlg::SaveProfile()
{
    auto record = std::make_unique<WLANPROFILE>();
    // Zeroed first, so any field fill_record skips is written as zero.
    std::memset(record.get(), 0, sizeof(WLANPROFILE));
    fill_record(*record);
    NameBuffer const old_name(m_pPageSystemConfigDlg->m_strOldName);
    // Written under the old name, which for a new profile equals the new name.
    int const written = G_VxWlLib.VXWL_WriteProfile(old_name.text, record.get());
    if (written != VXWL_ERROR_SUCCESS)
        return written;
    NameBuffer const name(m_pPageSystemConfigDlg->m_strName);
    // The PAC list goes under the new name, only for EAP-FAST, and its result does not change the
    // returned answer.
    if (m_EapData.nEapMethod == int(EAP_FAST)) {
        PAC_LIST list { std::uint32_t(m_nPACCount), m_pPACList };
        G_VxWlLib.VXWL_WritePACList(&list, name.text);
    }
    std::uint32_t const code = record->enumAuthenMode;
    // EAP applies to WPA, WPA2 and CCKM, and to Open with 802.1X on.
    bool const eap = code == AUTH_WPA || code == AUTH_WPA2 || code == AUTH_CCKM || (code == AUTH_OPEN && record->b8021X);
    if (eap && m_EapData.nEapMethod == int(EAP_FAST) && G_VxWlLib.VXWL_GetWinOS() >= 10) {
        // PostMessage returns at once, without waiting for the hide dialog to handle the message.
        if (HWND hide = hide_dlg_services().hide_dialog())
            ::PostMessage(hide, MSG_ENABLE_CONFIG_UI, 0, 0);
        G_VxWlLib.VXWL_StartEapHostPeerInvokeConfigUI(name.text, nullptr, nullptr);
    }
    return written;
}
