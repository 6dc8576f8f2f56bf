/*
 * A dialog page that shows one WPS credential. It is read-only unless the role is registrar and
 * the profile holds credentials. In registrar mode, showing the page loads credential 0 of
 * m_WpsProfile into the authentication, encryption, key-length and key-index combos, and sets the
 * key edit's length and character limits. The selection handlers run in a chain: authentication,
 * then encryption, then key length. Each refills lists, clears the key when its limit changes and
 * enables only the fields that apply. OK checks the SSID, the selected index and the key, and
 * confirms an open, unencrypted network before saving. It then writes the form into
 * Profile[m_nSelIndex] and tells the configuration window through answer whether to store it.
 */
#include "station/features/PageWPSProfile.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dc.h"
#include "platform/framework/MessageBox.h"
#include "station/controls/CInfoWnd.h"
#include "station/controls/PageFrame.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HexText.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/WpsGlobals.h"
#include "station/features/WpsPin.h"

#include <algorithm>
#include <cstring>

using namespace station::features;

namespace {

// Positions in the authentication combo, in the order fill_combos adds them.
enum AuthItem : int { ITEM_OPEN = 0, ITEM_WPA_PSK = 1, ITEM_WPA2_PSK = 2 };
// The key-length items: characters and whether they are hexadecimal digits.
struct KeyLengthItem {
    int limit;
    bool hexadecimal;
};
// Indexed like the key-length combo's items: item 1 takes 10 hexadecimal digits, item 2 takes 13
// characters of any class.
constexpr KeyLengthItem kKeyLengths[] = { { 5, false }, { 10, true }, { 13, false }, { 26, true } };
// A passphrase may be 8 to 63 characters or exactly 64 hexadecimal digits, so the edit allows 64.
constexpr int kPassphraseLimit = 64;

// Maps a stored WEP key length to its combo item. Any length not in the table, 5 included, gives
// item 0.
int key_length_item(std::uint32_t length)
{
    switch (length) {
    case 10: return 1;
    case 13: return 2;
    case 26: return 3;
    default: return 0;
    }
}

}

// The three selection-change handlers form a chain: a change of authentication reruns the
// encryption handler, which reruns the key-length handler when WEP is chosen.
BEGIN_MESSAGE_MAP(CPageWPSProfile, CResizeDlg)
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(IDC_SHOW_PASSWORD, OnShowPassword)
    ON_BN_CLICKED(IDC_ASCII, OnAsciiFormat)
    ON_BN_CLICKED(IDC_OK, OnButtonOK)
    ON_BN_CLICKED(IDC_CANCEL, OnButtonCancel)
    ON_CBN_SELCHANGE(IDC_AUTH, OnSelchangeAuth)
    ON_CBN_SELCHANGE(IDC_ENCR, OnSelchangeEncr)
    ON_CBN_SELCHANGE(IDC_KEY_LENGTH, OnSelchangeKeyLength)
END_MESSAGE_MAP()

CPageWPSProfile::CPageWPSProfile(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
{
}

// Combos and the key edit are bound as controls; the texts and both check boxes are bound as
// values. UpdateData(TRUE) reads them and UpdateData(FALSE) writes them.
void CPageWPSProfile::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEY, m_editKey);
    DDX_Control(pDX, IDC_AUTH, m_comboAuth);
    DDX_Control(pDX, IDC_ENCR, m_comboEncr);
    DDX_Control(pDX, IDC_KEY_LENGTH, m_comboKeyLength);
    DDX_Control(pDX, IDC_KEY_INDEX, m_comboKeyIndex);
    DDX_Text(pDX, IDC_KEY_INDEX_TEXT, m_strKeyIndex);
    DDX_Text(pDX, IDC_KEY, m_strKeyMaterial);
    DDX_Text(pDX, IDC_KEY_LENGTH_TEXT, m_strKeyLength);
    DDX_Text(pDX, IDC_AUTH_TEXT, m_strAuth);
    DDX_Text(pDX, IDC_ENCR_TEXT, m_strEncr);
    DDX_Text(pDX, IDC_SSID, m_strSSID);
    DDX_Text(pDX, IDC_BSSID_TEXT, m_strBSSID);
    DDX_Check(pDX, IDC_SHOW_PASSWORD, m_bShowPassword);
    DDX_Check(pDX, IDC_ASCII, m_bAsciiFormat);
}

BOOL CPageWPSProfile::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    MarkEditSecret(::GetDlgItem(m_hWnd, IDC_KEY));
    CUISTR const& s = G_UiStr;
    struct Text {
        int id;
        std::string const& text;
    } const texts[] = {
        { 1045, s.IDS_SSID }, { 1510, s.IDS_SITESUR_BSSID }, { 1340, s.IDS_AUTH_TYPE }, { 1511, s.IDS_KEY_LENGTH },
        { 1512, s.IDS_KEY_MATERIAL }, { 1347, s.IDS_ENCRY_TYPE }, { 1513, s.IDS_KEY_INDEX },
        { IDC_SHOW_PASSWORD_LABEL, s.IDS_SHOW_PASSWORD }, { IDC_ASCII_LABEL, s.IDS_ASCII_FORMAT }, { IDC_OK, s.IDS_OK },
        { IDC_CANCEL, s.IDS_CANCEL },
    };
    // An empty string leaves the control's resource text in place.
    for (Text const& t : texts)
        if (!t.text.empty())
            SetDlgItemText(t.id, t.text.c_str());
    return TRUE;
}

void CPageWPSProfile::enable(int id, bool on)
{
    // A control id with no window is ignored, so callers need not check that the control exists.
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(control, on ? TRUE : FALSE);
}

void CPageWPSProfile::show(int id, bool on)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::ShowWindow(control, on ? SW_SHOW : SW_HIDE);
}

void CPageWPSProfile::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}

LRESULT CPageWPSProfile::OnNcHitTest(CPoint) { return PageNcHitTest(*this); }

// Edit mode shows the combos and hides the matching read-only texts; view mode does the reverse.
void CPageWPSProfile::set_mode(bool edit)
{
    m_bEditMode = edit;
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_SSID), EM_SETREADONLY, edit ? FALSE : TRUE, 0);
    set_key_read_only(!edit);
    for (int id : { IDC_AUTH_TEXT, IDC_ENCR_TEXT, IDC_KEY_LENGTH_TEXT, IDC_KEY_INDEX_TEXT })
        show(id, !edit);
    for (int id : { IDC_AUTH, IDC_ENCR, IDC_KEY_LENGTH, IDC_KEY_INDEX })
        show(id, edit);
}

void CPageWPSProfile::set_key_read_only(bool read_only)
{
    m_bKeyReadOnly = read_only;
    m_editKey.SendMessage(EM_SETREADONLY, read_only ? TRUE : FALSE);
}

// The limit also records which validation rule check_key applies; the hexadecimal flag narrows the
// characters the edit accepts while typing.
void CPageWPSProfile::set_key_limit(int limit, bool hexadecimal)
{
    m_nKeyLimit = limit;
    m_editKey.SetAcceptedClasses(hexadecimal ? CSmartEdit::kHexDigits : CSmartEdit::kAllClasses);
    m_editKey.SendMessage(EM_LIMITTEXT, WPARAM(limit));
}

void CPageWPSProfile::fill_encryption_items(bool wpa_family)
{
    m_bWpaFamily = wpa_family;
    m_comboEncr.ResetContent();
    // Two named lists: a list built inside the condition would end with it, before the loop.
    static constexpr char const* kWpaItems[] = { "TKIP", "AES" };
    static constexpr char const* kOtherItems[] = { "NONE", "WEP" };
    for (char const* item : wpa_family ? kWpaItems : kOtherItems)
        m_comboEncr.AddString(item);
}

void CPageWPSProfile::fill_combos(WPS_CREDENTIAL const& c)
{
    m_comboAuth.ResetContent();
    m_comboAuth.AddString(G_UiStr.IDS_OPENSYSTEM.empty() ? "Open" : G_UiStr.IDS_OPENSYSTEM.c_str());
    m_comboAuth.AddString("WPA-PSK");
    m_comboAuth.AddString("WPA2-PSK");
    // Per WpsAuthText, 2 and the combined 34 both show as WPA-PSK, 32 as WPA2-PSK, and anything
    // else falls back to Open.
    int const auth = c.AuthType == 2 || c.AuthType == 34 ? ITEM_WPA_PSK : c.AuthType == 32 ? ITEM_WPA2_PSK : ITEM_OPEN;
    m_comboAuth.SetCurSel(auth);
    fill_encryption_items(auth != ITEM_OPEN);
    // Item 0 is NONE in the Open list and TKIP in the WPA list, so EncrType 1, 4 and 12 all land
    // there. For example, 12 (TKIP;AES) shows TKIP, while 2 or 8 selects WEP or AES.
    m_comboEncr.SetCurSel(c.EncrType == 1 || c.EncrType == 4 || c.EncrType == 12 ? 0 : 1);
    bool const wep = c.EncrType == 2;
    enable(IDC_KEY_LENGTH, wep);
    enable(IDC_KEY_INDEX, wep);
    if (wep) {
        int const item = key_length_item(c.KeyLength);
        m_comboKeyLength.SetCurSel(item);
        set_key_limit(kKeyLengths[item].limit, kKeyLengths[item].hexadecimal);
        // The top bit is masked off and the result capped at the last index 3. For example,
        // 0x80000001 selects item 1 and 7 selects item 3.
        m_comboKeyIndex.SetCurSel(int(std::min<std::uint32_t>(c.KeyIndex & 0x7FFFFFFF, 3)));
    } else {
        m_comboKeyLength.SetCurSel(0);
        m_comboKeyIndex.SetCurSel(0);
        set_key_limit(kPassphraseLimit, false);
        // Only an Open/NONE credential locks the key edit, since there is no key to edit.
        set_key_read_only(c.AuthType == 1 && c.EncrType == 1);
    }
    std::size_t const length = std::min<std::size_t>(c.KeyLength, sizeof c.Key);
    // The key length is capped at the buffer size. The text passes through c_str(), so it ends at
    // the first zero byte in the key.
    m_strKeyMaterial = std::string(reinterpret_cast<char const*>(c.Key), length).c_str();
}

void CPageWPSProfile::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // Pushes the members to the controls before the combos are filled; the second UpdateData below
    // repeats this because fill_combos has just rewritten m_strKeyMaterial.
    UpdateData(FALSE);
    bool const registrar = G_nConfigMode == WPS_ROLE_REGISTRAR;
    set_mode(registrar && m_WpsProfile.ProfileCnt != 0);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_SSID), EM_LIMITTEXT, 32, 0);
    // The passphrase limit is the default; for a WEP credential, fill_combos replaces it with the
    // key-length limit.
    set_key_limit(kPassphraseLimit, false);
    if (!registrar) {
        show(IDC_ASCII, m_bEdit != 0);
        show(IDC_ASCII_LABEL, m_bEdit != 0);
    } else {
        show(IDC_ASCII, false);
        show(IDC_ASCII_LABEL, false);
        fill_combos(m_WpsProfile.Profile[0]);
        UpdateData(FALSE);
    }
    // An Open credential's key text is shown in the form chosen by the ASCII box.
    if (m_strAuth == "OPEN")
        OnAsciiFormat();
    // Reapplies the password mask each time the page appears, so it matches the check box and the
    // library setting.
    OnShowPassword();
}

void CPageWPSProfile::OnShowPassword()
{
    UpdateData(TRUE);
    bool const allowed = G_VxWlLib.bShowPassword != 0;
    show(IDC_SHOW_PASSWORD, allowed);
    show(IDC_SHOW_PASSWORD_LABEL, allowed);
    // The mask is lifted only when the library permits showing passwords and the box is checked; a
    // password character of 0 shows plain text.
    bool const plain = allowed && m_bShowPassword;
    m_editKey.SendMessage(EM_SETPASSWORDCHAR, plain ? 0 : '*');
    m_editKey.Invalidate();
}

void CPageWPSProfile::OnAsciiFormat()
{
    UpdateData(TRUE);
    if (m_bAsciiFormat) {
        m_strKeyMaterial = m_strKeyAscii;
        // Two hexadecimal digits make one character, so the ASCII form shows half the length; a
        // 26-digit key shows 13.
        m_strKeyLength.Format("%d", m_nKeyLength / 2);
    } else {
        m_strKeyMaterial = m_strKeyHex;
        m_strKeyLength.Format("%d", m_nKeyLength);
    }
    UpdateData(FALSE);
}

void CPageWPSProfile::OnSelchangeAuth()
{
    bool const wpa_family = m_comboAuth.GetCurSel() != ITEM_OPEN;
    // The list is refilled only when the family changes, so moving between WPA-PSK and WPA2-PSK
    // keeps the chosen cipher.
    if (wpa_family != m_bWpaFamily) {
        fill_encryption_items(wpa_family);
        m_comboEncr.SetCurSel(0);
    }
    OnSelchangeEncr();
}

void CPageWPSProfile::OnSelchangeEncr()
{
    if (m_bWpaFamily) {
        set_key_read_only(false);
        // A WEP key is cleared when switching to a passphrase, since the key's limit and rules no
        // longer hold. A key already under the passphrase limit is kept.
        if (m_nKeyLimit != kPassphraseLimit)
            SetDlgItemText(IDC_KEY, "");
        enable(IDC_KEY_INDEX, false);
        enable(IDC_KEY_LENGTH, false);
        set_key_limit(kPassphraseLimit, false);
        return;
    }
    // In the Open list, item 0 is NONE: the key is emptied and locked, and the WEP fields are
    // disabled.
    if (m_comboEncr.GetCurSel() == 0) {
        SetDlgItemText(IDC_KEY, "");
        set_key_read_only(true);
        enable(IDC_KEY_INDEX, false);
        enable(IDC_KEY_LENGTH, false);
        return;
    }
    set_key_read_only(false);
    enable(IDC_KEY_INDEX, true);
    enable(IDC_KEY_LENGTH, true);
    OnSelchangeKeyLength();
}

void CPageWPSProfile::OnSelchangeKeyLength()
{
    // GetCurSel returns -1 when nothing is selected; the clamp turns that into item 0.
    int const item = std::clamp(m_comboKeyLength.GetCurSel(), 0, int(std::size(kKeyLengths)) - 1);
    // The key is cleared only when the limit actually changes, so reselecting the same length
    // keeps what was typed.
    if (kKeyLengths[item].limit != m_nKeyLimit)
        SetDlgItemText(IDC_KEY, "");
    set_key_limit(kKeyLengths[item].limit, kKeyLengths[item].hexadecimal);
}

// A typed key passes the edit's filter, a pasted one does not: the digits are checked here too.
bool CPageWPSProfile::check_key()
{
    // A read-only key (Open/NONE) has nothing to check.
    if (m_bKeyReadOnly)
        return true;
    CString text;
    m_editKey.GetWindowText(text);
    std::string const key = text.GetString();
    std::string const* error = nullptr;
    switch (m_nKeyLimit) {
    case 5: error = key.size() == 5 ? nullptr : &G_UiStr.IDS_WPS_5LENGTH_ERROR; break;
    case 10: error = key.size() == 10 && IsHexString(key.c_str()) ? nullptr : &G_UiStr.IDS_WPS_10LENGTH_ERROR; break;
    case 13: error = key.size() == 13 ? nullptr : &G_UiStr.IDS_WPS_13LENGTH_ERROR; break;
    case 26: error = key.size() == 26 && IsHexString(key.c_str()) ? nullptr : &G_UiStr.IDS_WPS_26LENGTH_ERROR; break;
    // Any other limit is the passphrase limit 64: 8 to 63 characters, or exactly 64 hexadecimal
    // digits.
    default: error = IsValidWpsPassphrase(key) ? nullptr : &G_UiStr.IDS_WPS_WPA_ERROR; break;
    }
    if (!error)
        return true;
    m_editKey.SetFocus();
    // The error text appears as a pop-up beside the key edit, which receives focus, and OK is
    // refused.
    if (CInfoWnd* hint = m_editKey.info_window())
        hint->PopUpText(&m_editKey, error->c_str());
    return false;
}

void CPageWPSProfile::write_credential(WPS_CREDENTIAL& c)
{
    std::string const ssid = m_strSSID.GetString();
    std::memset(c.Ssid, 0, sizeof c.Ssid);
    // The SSID is cut to the buffer size, and the rest of the buffer stays zero from the memset.
    c.SsidLength = std::uint32_t(std::min(ssid.size(), sizeof c.Ssid));
    std::memcpy(c.Ssid, ssid.data(), c.SsidLength);
    std::memset(c.Key, 0, sizeof c.Key);
    CString text;
    m_editKey.GetWindowText(text);
    std::string const key = text.GetString();
    auto const copy_key = [&](std::size_t length) {
        // The copy takes the smallest of the requested length, the typed text and the buffer. For
        // example, a 10-digit WEP key typed in full copies 10 bytes.
        c.KeyLength = std::uint32_t(std::min({ length, key.size(), sizeof c.Key }));
        std::memcpy(c.Key, key.data(), c.KeyLength);
    };
    int const auth = m_comboAuth.GetCurSel();
    if (auth == ITEM_OPEN) {
        c.AuthType = 1;
        // Item 1 of the Open list is WEP (EncrType 2); item 0 stores NONE (EncrType 1) with an
        // empty key.
        if (m_comboEncr.GetCurSel() == 1) {
            int const item = std::clamp(m_comboKeyLength.GetCurSel(), 0, int(std::size(kKeyLengths)) - 1);
            c.EncrType = 2;
            c.KeyIndex = std::uint32_t(std::max(0, m_comboKeyIndex.GetCurSel()));
            copy_key(std::size_t(kKeyLengths[item].limit));
        } else {
            c.EncrType = 1;
            c.KeyLength = 0;
        }
        return;
    }
    // These codes match fill_combos' reading: WPA-PSK as 2, WPA2-PSK as 32, item 1 AES as 8 and
    // item 0 TKIP as 4. The full typed passphrase is stored.
    c.AuthType = auth == ITEM_WPA_PSK ? 2 : 32;
    c.EncrType = m_comboEncr.GetCurSel() == 1 ? 8 : 4;
    c.KeyIndex = 0;
    copy_key(key.size());
}

void CPageWPSProfile::answer(LPARAM store)
{
    // The lParam tells the configuration window whether the page wrote a credential: 1 after
    // write_credential, 0 for cancel or view mode.
    if (HWND window = hide_dlg_services().config_window())
        ::SendMessage(window, MSG_SHOW_WPSPROFILE, 0, store);
}

void CPageWPSProfile::OnButtonOK()
{
    UpdateData(TRUE);
    if (m_strSSID.IsEmpty()) {
        ShowMessageBox(G_UiStr.IDS_ADHOCINPUTSSID);
        return;
    }
    // An index outside the profile's credential array closes nothing and writes nothing.
    if (m_nSelIndex < 0 || m_nSelIndex >= int(WPS_MAX_CREDENTIALS))
        return;
    // Outside the registrar role the page is view-only, so OK simply closes without storing.
    if (G_nConfigMode != WPS_ROLE_REGISTRAR) {
        answer(0);
        return;
    }
    if (!check_key())
        return;
    // Open with NONE needs confirmation; any answer other than OK keeps the page open.
    if (m_comboAuth.GetCurSel() == ITEM_OPEN && m_comboEncr.GetCurSel() == 0
        && ::MessageBox(m_hWnd, G_UiStr.IDS_WPS_REGISTRAR_OPENNONE.c_str(), "", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    write_credential(m_WpsProfile.Profile[m_nSelIndex]);
    answer(1);
}

void CPageWPSProfile::OnButtonCancel() { answer(0); }
