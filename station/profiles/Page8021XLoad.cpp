// The 802.1X tab's side of the editors: the defaults, loading the editor's block, the checks
// of the editor's OK, gathering the sub-tabs for the save, and what the tab re-does whenever
// it shows.
#include "station/profiles/Page8021XDlg.h"

#include "station/controls/CTabDialog.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/profiles/AuthEncryModel.h"
#include "station/profiles/EapSubTabs.h"
#include "station/profiles/EditorTabs.h"
#include "station/profiles/PageAuthEncryDlg.h"
#include "station/profiles/PageClientCertificationDlg.h"
#include "station/profiles/PageEAPFastDlg.h"
#include "station/profiles/PageNamePasswordDlg.h"
#include "station/profiles/PageProfileSSODlg.h"
#include "station/profiles/PageServerCertificationDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "wlan/profile/ProfileCodes.h"

#include <charconv>
#include <cstring>

using namespace station::profiles;

namespace {

using Name = CPageNamePasswordDlg;
// Tunnel code that makes LoadFromEditor apply the block's password mode once more at its end.
constexpr int kTunnelGtc = 6;

// Name rule 1: the server name needs a dot that is neither its first nor its last character.
bool domain_rule_fails(std::string const& name)
{
    // Only the first dot is examined: "corp.example" passes, while ".local" and "server." fail.
    std::size_t const dot = name.find('.');
    return dot == std::string::npos || dot == 0 || dot + 1 == name.size();
}

// "YYYY/MM/DD", each part decimal; false for a text that is not such a date.
bool parse_date(char const* text, int& year, int& month, int& day)
{
    // The read is bounded by strnlen, so a buffer without a terminator is scanned for at most 256
    // bytes.
    std::string const s(text, strnlen(text, 256));
    int* const parts[3] = { &year, &month, &day };
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        // The first two parts end at '/', and the day runs to the end of the text. An empty part
        // fails. from_chars must consume the whole part, so a part such as "1x" fails at 'x'.
        std::size_t const end = i < 2 ? s.find('/', pos) : s.size();
        if (end == std::string::npos || end == pos)
            return false;
        auto const [ptr, ec] = std::from_chars(s.data() + pos, s.data() + end, *parts[i]);
        if (ec != std::errc() || ptr != s.data() + end)
            return false;
        pos = end + 1;
    }
    return true;
}

// A certificate expiring today is still valid.
bool expired(char const* expiration)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // An expiration that cannot be parsed is treated as expired, so the certificate is refused.
    if (!parse_date(expiration, year, month, day))
        return true;
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    // The dates are compared year, then month, then day. The first field that differs decides; an
    // equal date is not expired.
    if (year != now.wYear)
        return year < now.wYear;
    if (month != now.wMonth)
        return month < now.wMonth;
    return day < now.wDay;
}

// Index to PEAP tunnel code; 26 when tunnel_code has no code for the index.
std::uint32_t provisioning_code(int tunnel)
{
    return wlan::profile::tunnel_code(EAP_PEAP, tunnel).value_or(26);
}

}

// [SECTION] Defaults

void CPage8021XDlg::reset_sub_tabs()
{
    // Puts every sub-tab back to its default values and pushes them into the controls. It assumes
    // all sub-tab pointers are set, which ResetToDefault checks through m_name.
    Name& name = *m_name;
    name.m_strIdentity.Empty();
    name.m_strPassword.Empty();
    name.m_strDomain.Empty();
    name.m_nPasswordMode = 1;
    name.m_bShowPassword = 0;
    name.m_bCacheUserInfo = 1;
    name.SetIdentityKind(0);
    name.UpdateDataEx(FALSE);
    CPageEAPFastDlg& fast = *m_fast;
    fast.m_strPACFilePath.Empty();
    fast.m_bAllowUnauthProvision = 1;
    fast.m_bUsePAC = 1;
    fast.EnableUsePAC();
    fast.m_nProvisioningTunnel = 0;
    fast.LoadPACFolder();
    fast.UpdateData(FALSE);
    m_client->Reset();
    m_server->Reset();
    m_sso->SetBits(0);
}

// The tab's own fields are reset first. Before the sub-tabs exist (m_name null), these values
// still take effect when the tabs are filled later.
void CPage8021XDlg::ResetToDefault()
{
    m_bSessionResumption = 1;
    m_nEapMethod = EAP_PEAP;
    m_nTunnelIndex = 0;
    m_nTtlsTunnelIndex = 0;
    m_storedUserCert = KT_BLOB_KEY {};
    m_nSsoBits = 0;
    if (!m_name)
        return;
    reset_sub_tabs();
    m_fast->SetTunnel(0);
    ApplyEapMethod(EAP_PEAP);
    UpdateData(FALSE);
}

// [SECTION] Loading the editor's block

void CPage8021XDlg::load_name_tab(EAP_SETTING_DATA const& block)
{
    Name& name = *m_name;
    // Identity kind 1 disables the identity, mode and certificate controls. It enables the
    // password whatever the password mode is. The domain is enabled only for a user identity under
    // EAP-FAST.
    name.SetIdentityKind(block.nIDModeIndex == 1 ? 1 : 0);
    name.m_strIdentity = CutText(block.strIdentity, kEapTextLimit).c_str();
    name.m_strPassword = CutText(block.strPassword, kEapTextLimit).c_str();
    name.m_nPasswordMode = block.nPasswordMode;
    name.m_strDomain = CutText(block.strDomainName, kEapTextLimit).c_str();
    name.m_bShowPassword = 0;
    name.m_bCacheUserInfo = block.bCacheUserInfo;
    bool const user = block.nIDModeIndex != 1;
    EnableItems(name, { Name::IDC_IDENTITY, Name::IDC_MODE_LABEL, Name::IDC_MODE_TOKEN, Name::IDC_MODE_STATIC }, user);
    // The certificate buttons may not be created yet, so both the pointer and its window are
    // checked.
    for (CShadeButtonST* b : { m_pBtnClientCert, m_pBtnServerCert })
        if (b && b->m_hWnd)
            b->EnableWindow(user ? TRUE : FALSE);
    EnableItems(name, { Name::IDC_PASSWORD_LABEL, Name::IDC_PASSWORD }, !user || block.nPasswordMode != 0);
    EnableItems(name, { Name::IDC_DOMAIN_LABEL, Name::IDC_DOMAIN }, user && m_nEapMethod == EAP_FAST);
    name.UpdateDataEx(FALSE);
}

void CPage8021XDlg::load_certificates(EAP_SETTING_DATA const& block)
{
    CPageClientCertificationDlg& client = *m_client;
    client.m_bUseClientCert = block.bClientCert;
    // The client list is refreshed for the method and tunnel before the stored certificate is
    // selected in it.
    client.RefreshForMethod(m_nEapMethod, block.nTunnel);
    client.m_nCertLocation = block.bClientCertInSmartCard;
    client.SelectStored(block.UserCert);
    client.UpdateData(FALSE);
    CPageServerCertificationDlg& server = *m_server;
    server.m_bUseServerCert = block.bServerCert;
    server.m_bAllowIntermediate = block.bIntermediateCert;
    server.m_nServerNameRule = block.nServerNameRule;
    server.m_strServerName = CutText(block.strServerName, kEapTextLimit).c_str();
    server.RefreshServerCert();
    server.SelectStored(block.CACert);
}

// Member values are taken first so they hold even without sub-tabs. A tunnel code with no known
// index leaves the previous index in place. The SSO bits are masked to kProfSsoMask.
void CPage8021XDlg::LoadFromEditor(EAP_SETTING_DATA const& block, PAC_ENTRY const* pacs, int pac_count, std::uint32_t sso_bits)
{
    m_nEapMethod = block.nEapMethod;
    if (auto const index = wlan::profile::tunnel_index(EAP_PEAP, std::uint32_t(block.nTunnel)))
        m_nTunnelIndex = *index;
    if (auto const index = wlan::profile::tunnel_index(EAP_TTLS, std::uint32_t(block.nTtlsTunnel)))
        m_nTtlsTunnelIndex = *index;
    m_bSessionResumption = block.nSessionResumption;
    // A null array or a count of zero or less gives assign(pacs, pacs), an empty list.
    m_PacRows.assign(pacs, pacs + (pacs && pac_count > 0 ? pac_count : 0));
    m_nSsoBits = sso_bits & wlan::profile::kProfSsoMask;
    CopyEapBlob(m_storedUserCert, block.UserCert);
    if (!m_name)
        return;
    // m_nEapMethod is already set here, which load_name_tab relies on when it decides whether the
    // domain is enabled.
    ApplyEapMethod(m_nEapMethod);
    UpdateData(FALSE);
    load_name_tab(block);
    CPageEAPFastDlg& fast = *m_fast;
    fast.m_strPACFilePath = CutText(block.strPACFilePath, kPacPathLimit).c_str();
    fast.m_arrPAC = m_PacRows;
    // The last byte of each PAC name and path is forced to zero. A full-length entry is cut by one
    // character instead of being left unterminated.
    for (PAC_ENTRY& e : fast.m_arrPAC) {
        e.Name[sizeof e.Name - 1] = 0;
        e.Path[sizeof e.Path - 1] = 0;
    }
    fast.RefreshPACList();
    fast.m_bAllowUnauthProvision = block.bProvision;
    fast.m_bUsePAC = block.bPAC;
    fast.EnableUsePAC();
    if (auto const index = wlan::profile::tunnel_index(EAP_PEAP, std::uint32_t(block.nProvisioningTunnel)))
        fast.m_nProvisioningTunnel = *index;
    fast.UpdateData(FALSE);
    fast.ApplyTunnel();
    load_certificates(block);
    m_sso->SetBits(m_nSsoBits);
    UpdateData(FALSE);
    // With GTC as either tunnel, the block's password mode is written again after all other
    // sub-tabs and this tab have been updated. This makes it the value shown.
    if (block.nTunnel == kTunnelGtc || block.nProvisioningTunnel == kTunnelGtc) {
        m_name->m_nPasswordMode = block.nPasswordMode;
        m_name->UpdateDataEx(FALSE);
    }
}

// [SECTION] What the editors save

void CPage8021XDlg::GatherSubTabs()
{
    // Results go to m_SubTabValues. A tunnel index with no code leaves the earlier code there.
    // Without sub-tab windows, only the method-level fields are refreshed.
    EAP_SETTING_DATA& e = m_SubTabValues;
    if (m_hWnd)
        UpdateData(TRUE);
    e.nEapMethod = m_nEapMethod;
    if (auto const code = wlan::profile::tunnel_code(EAP_PEAP, m_nTunnelIndex))
        e.nTunnel = int(*code);
    if (auto const code = wlan::profile::tunnel_code(EAP_TTLS, m_nTtlsTunnelIndex))
        e.nTtlsTunnel = int(*code);
    e.nSessionResumption = m_bSessionResumption;
    if (!m_name || !m_name->m_hWnd)
        return;
    Name& name = *m_name;
    name.UpdateDataEx(TRUE);
    e.strIdentity = CutText(name.m_strIdentity.str(), kEapTextLimit);
    e.strPassword = CutText(name.m_strPassword.str(), kEapTextLimit);
    e.strDomainName = CutText(name.m_strDomain.str(), kEapTextLimit);
    e.nPasswordMode = name.m_nPasswordMode;
    e.bCacheUserInfo = name.m_bCacheUserInfo;
    e.nIDModeIndex = name.IdentityKind() == 1 ? 1 : 0;
    CPageClientCertificationDlg& client = *m_client;
    client.UpdateData(TRUE);
    e.bClientCert = client.m_bUseClientCert;
    e.bClientCertInSmartCard = client.m_nCertLocation;
    client.m_selectedCert.to_blob(e.UserCert);
    CPageServerCertificationDlg& server = *m_server;
    server.UpdateData(TRUE);
    e.bServerCert = server.m_bUseServerCert;
    e.bIntermediateCert = server.m_bAllowIntermediate;
    e.nServerNameRule = server.m_nServerNameRule;
    e.strServerName = CutText(server.m_strServerName.str(), kEapTextLimit);
    server.m_selectedCA.to_blob(e.CACert);
    CPageEAPFastDlg& fast = *m_fast;
    fast.UpdateData(TRUE);
    e.bProvision = fast.m_bAllowUnauthProvision;
    e.bPAC = fast.m_bUsePAC;
    // An index with no PEAP code is saved as 26.
    e.nProvisioningTunnel = int(provisioning_code(fast.m_nProvisioningTunnel));
    e.strPACFilePath = CutText(fast.m_strPACFilePath.str(), kPacPathLimit);
    // Keeps the sub-tab's current PAC list as the tab's own copy for the next load.
    m_PacRows = fast.m_arrPAC;
    if (m_sso->m_hWnd)
        m_sso->UpdateData(TRUE);
    // The bits are read even when the SSO window does not exist; then they are whatever SetBits
    // last stored.
    m_nSsoBits = m_sso->Bits();
}

// [SECTION] Showing

void CPage8021XDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    if (!bShow || !m_name)
        return;
    CEditorTabs* const editor = FindEditorOf(this);
    // MD5 is allowed only when 802.1X is checked on the auth tab and the auth is open or shared,
    // or the cipher is none or WEP. Without an auth tab it stays disallowed.
    m_bAllowMD5 = 0;
    if (CPageAuthEncryDlg* auth = editor ? editor->auth_tab() : nullptr) {
        AuthEncryState const& s = auth->m_model.state;
        m_bAllowMD5 = s.b8021x && (s.auth == kAuthOpen || s.auth == kAuthShared || s.cipher == kCipherNone || s.cipher == kCipherWep);
    }
    if (!m_bInProfileEditor)
        return;
    // LEAP goes through on_method; every other method is re-applied directly.
    if (m_nEapMethod == EAP_LEAP)
        on_method(EAP_LEAP);
    else
        ApplyEapMethod(m_nEapMethod);
    CPageSystemConfigDlg* const sys = editor ? editor->system_config_tab() : nullptr;
    if (sys) {
        // The name is cut to 127 bytes in a zeroed 128-byte buffer, so the profile text stays
        // terminated.
        char profile[128] {};
        std::string const name = CutText(sys->m_strOldName.str(), sizeof profile - 1);
        std::memcpy(profile, name.data(), name.size());
        KT_BLOB_KEY stored {};
        // A new profile has no stored certificate: the one loaded or chosen stays.
        if (G_VxWlLib.VXWL_Read8021XCert(&stored, profile) == VXWL_ERROR_SUCCESS && stored.BlobLength <= sizeof stored.BlobData)
            m_storedUserCert = stored;
    }
    // Selects whichever stored certificate survived: the one read for the profile, or the one
    // loaded or chosen earlier.
    m_client->SelectStored(m_storedUserCert);
}

// [SECTION] The checks of the editor's OK

BOOL CPage8021XDlg::Validate()
{
    // Without the name sub-tab's window there is nothing to check, so OK is allowed. Otherwise the
    // three sub-tabs are read before the version-specific rules run.
    if (!m_name || !m_name->m_hWnd)
        return TRUE;
    m_name->UpdateDataEx(TRUE);
    m_client->UpdateData(TRUE);
    m_server->UpdateData(TRUE);
    return newer() ? validate_newer() : validate_older();
}

// The checks run in order, and the first failure shows its message and returns FALSE. An empty
// identity is refused only when the password mode is not 0. PEAP needs a password unless the
// tunnel index is 1.
BOOL CPage8021XDlg::validate_older()
{
    Name const& name = *m_name;
    bool const no_password = name.m_strPassword.IsEmpty();
    auto refuse = [](std::string const& text) {
        ShowMessageBox(text);
        return FALSE;
    };
    if (name.m_strIdentity.IsEmpty() && name.m_nPasswordMode != 0)
        return refuse(G_UiStr.IDS_IDREQUIRED);
    if (m_nEapMethod == EAP_PEAP && no_password && m_nTunnelIndex != 1)
        return refuse(G_UiStr.IDS_PWDREQUIRED);
    if ((m_nEapMethod == EAP_TTLS || m_nEapMethod == EAP_FAST || m_nEapMethod == EAP_LEAP) && no_password)
        return refuse(G_UiStr.IDS_PWDREQUIRED);
    if (m_nEapMethod == EAP_MD5 && no_password)
        return refuse(G_UiStr.IDS_CHECKRULE4);
    if (m_client->m_bUseClientCert && m_client->m_selectedCert.empty())
        return refuse(G_UiStr.IDS_CHECKRULE5);
    // With server checking on, the name must not be empty, and under rule 1 it must contain an
    // inner dot.
    if (m_server->m_bUseServerCert) {
        std::string const server = m_server->m_strServerName.str();
        if (server.empty())
            return refuse(G_UiStr.IDS_IDREQUIRED);
        if (m_server->m_nServerNameRule == 1 && domain_rule_fails(server))
            return refuse(G_UiStr.IDS_CHECKRULE7);
    }
    return TRUE;
}

// Which checks apply depends on the method. PEAP index 0 needs identity, password and server;
// index 1 needs identity, certificate and server. Index 2 needs identity and password only with
// static mode 1, plus server. TLS needs identity, certificate and server. LEAP needs identity and
// password only in static mode. Any other method needs nothing.
BOOL CPage8021XDlg::validate_newer()
{
    Name const& name = *m_name;
    bool const is_static = name.m_nPasswordMode == 1;
    bool identity = false;
    bool password = false;
    bool certificate = false;
    bool server = false;
    if (m_nEapMethod == EAP_PEAP && m_nTunnelIndex >= 0 && m_nTunnelIndex <= 2) {
        identity = m_nTunnelIndex != 2 || is_static;
        password = m_nTunnelIndex == 0 || (m_nTunnelIndex == 2 && is_static);
        certificate = m_nTunnelIndex == 1;
        server = true;
    } else if (m_nEapMethod == EAP_TLS) {
        identity = certificate = server = true;
    } else if (m_nEapMethod == EAP_LEAP) {
        identity = password = is_static;
    }
    auto refuse = [](std::string const& text) {
        ShowMessageBox(text);
        return FALSE;
    };
    if (identity && name.m_strIdentity.IsEmpty() && name.m_nPasswordMode != 0)
        return refuse(G_UiStr.IDS_IDREQUIRED);
    if (password && name.m_strPassword.IsEmpty())
        return refuse(G_UiStr.IDS_PWDREQUIRED);
    if (certificate && m_client->m_bUseClientCert) {
        if (m_client->m_selectedCert.empty())
            return refuse(G_UiStr.IDS_CHECKRULE5);
        // The expiration date is checked only after a certificate has been confirmed as selected.
        if (expired(m_client->m_selectedCert.record.Expiration))
            return refuse(G_UiStr.IDS_ERROR_CERT_INVALID_EXPDAT);
    }
    if (server && m_server->m_bUseServerCert) {
        std::string const name_text = m_server->m_strServerName.str();
        if (name_text.empty())
            return refuse(G_UiStr.IDS_SERVER_NAME_REQUIRED);
        if (m_server->m_nServerNameRule == 1 && domain_rule_fails(name_text))
            return refuse(G_UiStr.IDS_CHECKRULE7);
    }
    return TRUE;
}
