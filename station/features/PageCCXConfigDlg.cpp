/*
 * Shows and edits the CCX options kept in one driver word, and runs the CCX diagnostic test on a
 * stored profile. The boxes round-trip through CCX_PAGE_OPTIONS: ReadCCX2Control turns the read
 * word into members and shows them. Apply builds a word from the members and the current word,
 * stores it as the "CCX2Control" value and sends it with SendCCXInfo. Each box handler follows one
 * pattern: take_data, adjust the dependent members, then show_data, which also sets the enabling.
 * The diagnostic test on newer systems is a chain of three timers, tracked in m_nPendingTimer,
 * plus connect results counted in m_nCountDC; StopDiagnostic undoes whichever stage is pending.
 */
#include "station/features/PageCCXConfigDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dc.h"
#include "station/controls/PageFrame.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/ConnectionFlags.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/Helpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/StoredProfiles.h"
#include "station/core/Trace.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "wlan/api/Wmm.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

constexpr int kFirstNewerSystem = 10;
constexpr WPARAM kAuthStatusFromCcx = 9;
constexpr UINT kMsPerSecond = 1000;
constexpr std::size_t kProfileBytes = sizeof(WLANPROFILE);
constexpr std::size_t kSystemNameBytes = 64;

// The option boxes with their labels: disabled while CCX is off.
constexpr int kOptionIds[] = { CPageCCXConfigDlg::IDC_CCKM, CPageCCXConfigDlg::IDC_CCKM_LABEL, CPageCCXConfigDlg::IDC_RM,
    CPageCCXConfigDlg::IDC_RM_LABEL, CPageCCXConfigDlg::IDC_NETWORK_EAP, CPageCCXConfigDlg::IDC_NETWORK_EAP_LABEL,
    CPageCCXConfigDlg::IDC_CAC_ENABLE, CPageCCXConfigDlg::IDC_CAC_ENABLE_LABEL, CPageCCXConfigDlg::IDC_ROTATE,
    CPageCCXConfigDlg::IDC_ROTATE_LABEL, CPageCCXConfigDlg::IDC_MFP, CPageCCXConfigDlg::IDC_MFP_LABEL,
    CPageCCXConfigDlg::IDC_RF_ROAM, CPageCCXConfigDlg::IDC_RF_ROAM_LABEL, CPageCCXConfigDlg::IDC_VOICE_RATE,
    CPageCCXConfigDlg::IDC_VOICE_RATE_LABEL };

// The diagnostic group's label, list and texts (1583, 1522, 1605-1612).
constexpr int kDiagnosticIds[] = { CPageCCXConfigDlg::IDC_DIAG_HEADING, CPageCCXConfigDlg::IDC_PROFILE_LIST,
    CPageCCXConfigDlg::IDC_INFO_GROUP, CPageCCXConfigDlg::IDC_NAME_LABEL, CPageCCXConfigDlg::IDC_SSID_LABEL,
    CPageCCXConfigDlg::IDC_NAME_TEXT, CPageCCXConfigDlg::IDC_SSID_TEXT, CPageCCXConfigDlg::IDC_CAP_TEXT,
    CPageCCXConfigDlg::IDC_PROFILE_LABEL, CPageCCXConfigDlg::IDC_CAP_LABEL };

// An emptied edit is 0; a number too large for the word stays too large to be accepted.
bool parse_time_limit(std::string const& text, unsigned& out)
{
    // Any non-digit, a sign or a space included, refuses the whole text and leaves out untouched;
    // an empty text passes this check and gives 0.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    unsigned long long value = 0;
    // Saturates at the largest unsigned value: "123" gives 123, while a longer run of digits stops
    // growing at the maximum instead of wrapping round to a small number.
    for (char c : text)
        value = std::min<unsigned long long>(value * 10 + unsigned(c - '0'), std::numeric_limits<unsigned>::max());
    out = static_cast<unsigned>(value);
    return true;
}

// Reads at most size bytes and stops at the first zero, so a field filled to its end without a
// terminator still gives a bounded string.
std::string text_of(char const* bytes, std::size_t size) { return std::string(bytes, ::strnlen(bytes, size)); }

}

BEGIN_MESSAGE_MAP(CPageCCXConfigDlg, CResizeDlg)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_APPLY, OnApply)
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_CCX_ENABLE, OnCcxEnable)
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_RM, OnRadioMeasure)
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_DCRM, OnNonServingMeasure)
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_DIAGNOSTIC, OnDiagnostic)
ON_BN_CLICKED(CPageCCXConfigDlg::IDC_CAC_SET, OnCacSet)
ON_EN_CHANGE(CPageCCXConfigDlg::IDC_TIME_LIMIT, OnTimeLimitChanged)
ON_CBN_SELCHANGE(CPageCCXConfigDlg::IDC_PROFILE_LIST, OnProfileChanged)
ON_MESSAGE(CPageCCXConfigDlg::MSG_CCX_DC_CONNECT, OnDcConnect)
ON_MESSAGE(CPageCCXConfigDlg::MSG_CCX_TEST_FINISHED, OnTestFinished)
ON_MESSAGE(CPageCCXConfigDlg::MSG_CCX_DIAG_MESSAGE, OnDiagMessage)
ON_MESSAGE(CPageCCXConfigDlg::MSG_CCX_TEST_FAILED, OnTestFailed)
END_MESSAGE_MAP()

CPageCCXConfigDlg::CPageCCXConfigDlg(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
{
}

void CPageCCXConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CCX_ENABLE, m_bCCXEnable);
    DDX_Check(pDX, IDC_CCKM, m_bCCKM);
    DDX_Check(pDX, IDC_RM, m_bRM);
    DDX_Check(pDX, IDC_DCRM, m_bDCRM);
    DDX_Check(pDX, IDC_NETWORK_EAP, m_bNetworkEAP);
    DDX_Check(pDX, IDC_CAC_ENABLE, m_bCAC);
    DDX_Check(pDX, IDC_ROTATE, m_bRotateProfile);
    DDX_Check(pDX, IDC_MFP, m_bMFP);
    DDX_Check(pDX, IDC_RF_ROAM, m_bRFRoam);
    DDX_Check(pDX, IDC_VOICE_RATE, m_bVoiceRate);
    // The time limit goes both ways through a CString copy; after a save, m_strTimeLimit holds the
    // edit's text, which is not yet parsed.
    CString limit(m_strTimeLimit.c_str());
    DDX_Text(pDX, IDC_TIME_LIMIT, limit);
    m_strTimeLimit = limit.str();
    // The three profile fields only flow to the controls: on a save their CStrings are filled but
    // never copied back, so the members keep what show_selected_row set.
    CString name(m_strName.c_str());
    CString ssid(m_strSsid.c_str());
    CString capability(m_strCapability.c_str());
    DDX_Text(pDX, IDC_NAME_TEXT, name);
    DDX_Text(pDX, IDC_SSID_TEXT, ssid);
    DDX_Text(pDX, IDC_CAP_TEXT, capability);
}

// [SECTION] Building and showing

BOOL CPageCCXConfigDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    SetWindowText("CCX Config");
    // The controls keep the template's font: its labels are laid out for it, and the page font
    // would not let them fit.
    struct Label {
        int id;
        std::string const& text;
    };
    Label const labels[] = { { IDC_CCX_LABEL, G_UiStr.IDS_CCX20 }, { IDC_CCKM_LABEL, G_UiStr.IDS_LEAP_CCKM },
        { IDC_RM_LABEL, G_UiStr.IDS_RADIO_MEASURE }, { IDC_DCRM_LABEL, G_UiStr.IDS_NON_SERVING_CHANNEL_MEASURE },
        { IDC_TIME_LIMIT_LABEL, G_UiStr.IDS_CCX_MEASURE_TIME_UNIT }, { IDC_NETWORK_EAP_LABEL, G_UiStr.IDS_NETWORKEAP },
        { IDC_CAC_ENABLE_LABEL, G_UiStr.IDS_ENABLE_CAC }, { IDC_ROTATE_LABEL, G_UiStr.IDS_ROTATE_PROFILE },
        { IDC_MFP_LABEL, G_UiStr.IDS_ENABLE_MFP }, { IDC_RF_ROAM_LABEL, G_UiStr.IDS_RF_ROAM_ENABLE },
        { IDC_VOICE_RATE_LABEL, G_UiStr.IDS_VOICE_RATE }, { IDC_CAC_LABEL, G_UiStr.IDS_CAC },
        { IDC_CAC_SET, G_UiStr.IDS_CAC_APPLY }, { IDC_PROFILE_LABEL, G_UiStr.IDS_CCX_SELECT_PROFILE },
        { IDC_INFO_GROUP, G_UiStr.IDS_STATIC_PROFILE_INFORMATION }, { IDC_NAME_LABEL, G_UiStr.IDS_STATIC_PROFILENAME },
        { IDC_SSID_LABEL, G_UiStr.IDS_SSID }, { IDC_CAP_LABEL, G_UiStr.IDS_PROF_DIAGNOSTIC_CAP_HEADER },
        { IDC_DIAGNOSTIC, G_UiStr.IDS_PROF_DIAGNOSTIC_CONNECT }, { IDC_APPLY, G_UiStr.IDS_APPLY } };
    for (Label const& l : labels)
        SetDlgItemText(l.id, l.text.c_str());
    ::SendDlgItemMessage(m_hWnd, IDC_TIME_LIMIT, EM_LIMITTEXT, 4, 0);
    // Hiding by adapter type runs before the first showing; apply_enabling later only enables or
    // disables, so the hidden controls stay hidden.
    hide_for_adapter_type();
    ReadCCX2Control();
    // Pushes the options just read to the library, with the active profile's fast-roaming switch,
    // before the user changes anything.
    SendCCXInfo();
    fill_profile_table();
    return TRUE;
}

// Adapters of kinds 0-3 have neither RF roaming, voice rate, the diagnostic test nor admission
// control.
void CPageCCXConfigDlg::hide_for_adapter_type()
{
    // Any nonzero adapter type keeps every control; only a type of 0 hides the groups below.
    if (CheckAdapterType() != 0)
        return;
    for (int id : { int(IDC_RF_ROAM), int(IDC_RF_ROAM_LABEL), int(IDC_VOICE_RATE), int(IDC_VOICE_RATE_LABEL),
             int(IDC_DIAGNOSTIC), int(IDC_CAC_LABEL), int(IDC_CAC_LIST), int(IDC_CAC_SET) })
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    for (int id : kDiagnosticIds)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
}

void CPageCCXConfigDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}

void CPageCCXConfigDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    // Each showing rereads the word and the stored profiles, so changes made while the page was
    // hidden appear; hiding does nothing here.
    if (!bShow)
        return;
    ReadCCX2Control();
    fill_profile_table();
}

void CPageCCXConfigDlg::show_data()
{
    UpdateData(FALSE);
    apply_enabling();
}

bool CPageCCXConfigDlg::take_data()
{
    // The boxes are always taken. Only the time limit can fail, and then m_nTimeLimit keeps its
    // previous number while m_strTimeLimit already holds the new text.
    UpdateData(TRUE);
    return parse_time_limit(m_strTimeLimit, m_nTimeLimit);
}

// Showing the data enables the controls by the boxes. CCX off leaves the test's button and the
// admission control group as they are.
void CPageCCXConfigDlg::apply_enabling()
{
    BOOL const on = m_bCCXEnable ? TRUE : FALSE;
    for (int id : kOptionIds)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    for (int id : kDiagnosticIds)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    // Non-serving measurement depends on radio measurement, and the time limit on both: with CCX
    // and RM on but DCRM off, the DCRM box is enabled and the limit edit stays disabled.
    BOOL const dcrm = on && m_bRM;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DCRM), dcrm);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DCRM_LABEL), dcrm);
    BOOL const limit = on && m_bRM && m_bDCRM;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TIME_LIMIT), limit);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TIME_LIMIT_LABEL), limit);
    // While a test runs, the button stays disabled even with CCX on; set_test_running(false) is
    // what enables it again.
    if (on && !m_bTestRunning)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DIAGNOSTIC), TRUE);
}

// [SECTION] The CCX word

CCX_PAGE_OPTIONS CPageCCXConfigDlg::options() const
{
    CCX_PAGE_OPTIONS o;
    o.bEnable = m_bCCXEnable;
    o.bCCKM = m_bCCKM;
    o.bRM = m_bRM;
    o.bDCRM = m_bDCRM;
    o.bNetworkEAP = m_bNetworkEAP;
    o.bCAC = m_bCAC;
    o.bRotateProfile = m_bRotateProfile;
    o.bMFP = m_bMFP;
    o.bRFRoam = m_bRFRoam;
    o.bVoiceRate = m_bVoiceRate;
    o.nTimeLimit = m_nTimeLimit;
    return o;
}

void CPageCCXConfigDlg::set_options(CCX_PAGE_OPTIONS const& o)
{
    m_bCCXEnable = o.bEnable;
    m_bCCKM = o.bCCKM;
    m_bRM = o.bRM;
    m_bDCRM = o.bDCRM;
    m_bNetworkEAP = o.bNetworkEAP;
    m_bCAC = o.bCAC;
    m_bRotateProfile = o.bRotateProfile;
    m_bMFP = o.bMFP;
    m_bRFRoam = o.bRFRoam;
    m_bVoiceRate = o.bVoiceRate;
    m_nTimeLimit = o.nTimeLimit;
    // The text follows the number so that the next UpdateData(FALSE) shows it: a limit of 0
    // becomes "0".
    m_strTimeLimit = std::to_string(m_nTimeLimit);
}

void CPageCCXConfigDlg::ReadCCX2Control()
{
    VXWL_U32 word = 0;
    // A failed read leaves the members as they were, and show_data still refreshes the controls
    // from them.
    if (G_VxWlLib.VXWL_ReadCCX2Cont(&word))
        set_options(CcxOptionsFromWord(word));
    show_data();
}

std::uint32_t CPageCCXConfigDlg::build_word()
{
    VXWL_U32 read_word = 0;
    // The word now in the driver goes in with the options so CcxWordFromOptions can build on it;
    // if the read leaves it untouched, 0 goes in.
    G_VxWlLib.VXWL_ReadCCX2Cont(&read_word);
    CCX_PAGE_OPTIONS o = options();
    std::uint32_t const word = CcxWordFromOptions(read_word, o);
    // o is handed to CcxWordFromOptions and read afterwards: whatever DCRM value it holds then
    // becomes the page's, and the next show_data displays it.
    m_bDCRM = o.bDCRM;
    return word;
}

void CPageCCXConfigDlg::WriteCCX2Control()
{
    VXWL_U32 const word = build_word();
    // Passes the word's four bytes under the "CCX2Control" name.
    G_VxWlLib.VXWL_WriteRegValue("CCX2Control", 4, &word, 4);
}

void CPageCCXConfigDlg::SendCCXInfo()
{
    std::uint32_t const word = build_word();
    G_VxWlLib.VXWL_SetCCXInfo(ActiveProfileFastRoamingSwitch(), word);
}

void CPageCCXConfigDlg::OnApply()
{
    // A text with a non-digit, or a number above kLargestTimeLimit, stops Apply before anything is
    // written; the members already hold the taken boxes, but nothing reaches the driver.
    if (!take_data() || m_nTimeLimit > kLargestTimeLimit) {
        ShowMessageBox(G_UiStr.IDS_INVALID_MEASURE_TIME);
        return;
    }
    // The stored value is written first and the same options are then sent to the library; each
    // call builds its own word from a fresh read.
    WriteCCX2Control();
    SendCCXInfo();
    show_data();
}

// [SECTION] Box rules

void CPageCCXConfigDlg::OnCcxEnable()
{
    take_data();
    // Switching CCX either way clears every option. Turning it on then checks both measurement
    // boxes; turning it off clears them too and resets the limit.
    m_bCCKM = m_bNetworkEAP = m_bCAC = m_bRotateProfile = m_bRFRoam = m_bMFP = m_bVoiceRate = FALSE;
    m_bRM = m_bDCRM = m_bCCXEnable ? TRUE : FALSE;
    if (!m_bCCXEnable) {
        m_nTimeLimit = kDefaultTimeLimit;
        m_strTimeLimit = std::to_string(m_nTimeLimit);
    }
    show_data();
}

void CPageCCXConfigDlg::OnRadioMeasure()
{
    take_data();
    // Unchecking RM also unchecks DCRM and resets the limit, keeping the dependency that
    // apply_enabling shows.
    if (!m_bRM) {
        m_bDCRM = FALSE;
        m_nTimeLimit = kDefaultTimeLimit;
        m_strTimeLimit = std::to_string(m_nTimeLimit);
    }
    show_data();
}

void CPageCCXConfigDlg::OnNonServingMeasure()
{
    take_data();
    if (!m_bDCRM) {
        m_nTimeLimit = kDefaultTimeLimit;
        m_strTimeLimit = std::to_string(m_nTimeLimit);
    }
    show_data();
}

void CPageCCXConfigDlg::OnTimeLimitChanged()
{
    // Acts only when the edit has been emptied. Writing "0" back fires this handler again, but the
    // text is then not empty and it returns at once, so it does not loop.
    if (::GetWindowTextLength(::GetDlgItem(m_hWnd, IDC_TIME_LIMIT)) != 0)
        return;
    take_data();
    m_nTimeLimit = 0;
    m_strTimeLimit = "0";
    show_data();
}

// [SECTION] Profile table

// The list may grow between asking its size and reading it: a read answering that the buffer is
// too small is asked once more with the count it gives.
void CPageCCXConfigDlg::fill_profile_table()
{
    // Rows and list entries are rebuilt together in the same order, so list entry i names
    // m_rows[i]; show_selected_row still matches by name.
    m_rows.clear();
    ::SendDlgItemMessage(m_hWnd, IDC_PROFILE_LIST, CB_RESETCONTENT, 0, 0);
    std::vector<WLANPROFILE> const profiles = station::core::read_stored_profiles().value_or(std::vector<WLANPROFILE> {});
    // The build stops if the size of the profile record changes.
    static_assert(kProfileBytes == 5460);
    for (WLANPROFILE const& p : profiles) {
        CCX_PROFILE_ROW row;
        row.strName = text_of(p.strProfileName, sizeof p.strProfileName);
        // The SSID length is clamped to the array, and a zero byte inside ends it earlier, so a
        // stored length larger than the array still reads only the array's bytes.
        row.strSsid = std::string(reinterpret_cast<char const*>(p.SSID.Ssid),
            ::strnlen(reinterpret_cast<char const*>(p.SSID.Ssid), std::min<std::size_t>(p.SSID.SsidLength, sizeof p.SSID.Ssid)));
        // Only a library answer of exactly 1 counts as YES; OnDiagnostic refuses rows marked NO.
        row.strCapability = G_VxWlLib.VXWL_WlanIsCCXDiagnosticProfile(row.strName.c_str()) == 1 ? "YES" : "NO";
        ::SendDlgItemMessage(m_hWnd, IDC_PROFILE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.strName.c_str()));
        m_rows.push_back(std::move(row));
    }
    ::SendDlgItemMessage(m_hWnd, IDC_PROFILE_LIST, CB_SETCURSEL, 0, 0);
    show_selected_row();
}

std::string CPageCCXConfigDlg::selected_name() const
{
    HWND const list = ::GetDlgItem(m_hWnd, IDC_PROFILE_LIST);
    int const selected = int(::SendMessage(list, CB_GETCURSEL, 0, 0));
    // With nothing selected the name is empty, which OnDiagnostic treats as no profile chosen.
    if (selected < 0)
        return {};
    int const length = int(::SendMessage(list, CB_GETLBTEXTLEN, WPARAM(selected), 0));
    if (length < 0)
        return {};
    // One extra byte takes the terminator that CB_GETLBTEXT writes, and strnlen trims the string
    // back to the text.
    std::string text(std::size_t(length) + 1, '\0');
    ::SendMessage(list, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(::strnlen(text.c_str(), text.size()));
    return text;
}

void CPageCCXConfigDlg::show_selected_row()
{
    std::string const name = selected_name();
    // When two rows share a name, the first one is shown.
    auto const row = std::find_if(m_rows.begin(), m_rows.end(), [&](CCX_PROFILE_ROW const& r) { return r.strName == name; });
    bool const shown = !name.empty() && row != m_rows.end();
    m_strName = shown ? row->strName : "";
    m_strSsid = shown ? row->strSsid : "";
    m_strCapability = shown ? row->strCapability : "";
    for (auto [id, text] : { std::pair { int(IDC_NAME_TEXT), &m_strName }, std::pair { int(IDC_SSID_TEXT), &m_strSsid },
             std::pair { int(IDC_CAP_TEXT), &m_strCapability } })
        SetDlgItemText(id, text->c_str());
}

void CPageCCXConfigDlg::OnProfileChanged() { show_selected_row(); }

// [SECTION] Admission control

// The list is not filled by the page: with nothing selected the command carries 0.
void CPageCCXConfigDlg::OnCacSet()
{
    ACM_COMMAND command {};
    int const selected = int(::SendDlgItemMessage(m_hWnd, IDC_CAC_LIST, CB_GETCURSEL, 0, 0));
    // Selection index i sends command i + 1: entry 0 sends 1, entry 2 sends 3.
    command.Command = std::uint16_t(selected + 1);
    command.Flag = 1;
    G_VxWlLib.VXWL_SetACMCmd(command);
}

// [SECTION] Diagnostic test

void CPageCCXConfigDlg::set_message(char const* text)
{
    // At most kMessageChars characters are kept; the rest of the buffer stays zero.
    std::memset(m_chMessage, 0, sizeof m_chMessage);
    std::memcpy(m_chMessage, text, strnlen(text, kMessageChars));
}

void CPageCCXConfigDlg::show_message() const
{
    // Nothing is sent when no config window exists; the text stays in m_chMessage until it is
    // replaced.
    if (HWND window = hide_dlg_services().config_window())
        ::SendMessage(window, MSG_SHOW_AUTHSTATUS, kAuthStatusFromCcx, 0);
}

void CPageCCXConfigDlg::set_test_running(bool running)
{
    // The button is disabled for the whole run, so a second start cannot be clicked until
    // StopDiagnostic re-enables it.
    m_bTestRunning = running ? TRUE : FALSE;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DIAGNOSTIC), running ? FALSE : TRUE);
}

void CPageCCXConfigDlg::start_s64(std::string const& name) const
{
    char16_t wide[kS64NameUnits];
    S64NameOf(name, wide);
    G_VxWlLib.VXWL_WlanSendS64Start(wide);
}

void CPageCCXConfigDlg::restore_user_profile() const
{
    // The buffer starts zeroed, so a name the library does not write reads as empty.
    char name[128] {};
    G_VxWlLib.VXWL_ReadActiveProfileName(name);
    WLANPROFILE profile {};
    // Without a stored active profile (a site-survey join, or one deleted meanwhile) there is
    // nothing to go back to; an empty record would join nothing.
    if (G_VxWlLib.VXWL_ReadProfileData(&profile, name) != VXWL_ERROR_SUCCESS) {
        TraceMsg(TRACE_FAIL, "[Kivra] CPageCCXConfigDlg: no stored active profile to go back to\n");
        return;
    }
    G_VxWlLib.VXWL_SetWLANProfile(&profile);
}

void CPageCCXConfigDlg::OnDiagnostic()
{
    std::string const name = selected_name();
    if (name.empty()) {
        ShowMessageBox("Please select a profile");
        return;
    }
    // Systems below kFirstNewerSystem run the test inside the library directly; newer ones go
    // through the profile checks and the S64 steps below.
    if (G_VxWlLib.VXWL_GetWinOS() < kFirstNewerSystem) {
        G_bReConnect = FALSE;
        G_VxWlLib.VXWL_StartDiagTest();
        set_test_running(true);
    } else {
        auto const row = std::find_if(m_rows.begin(), m_rows.end(), [&](CCX_PROFILE_ROW const& r) { return r.strName == name; });
        if (row == m_rows.end())
            return;
        char system_name[kSystemNameBytes] {};
        // At most 63 characters are copied, so the last byte keeps the zero from its
        // initialisation.
        std::strncpy(system_name, name.c_str(), sizeof system_name - 1);
        if (G_VxWlLib.VXWL_WlanIsWindowsProfileExist(system_name) == 0) {
            ShowMessageBox("Please activate the profile before diagnosing");
            return;
        }
        if (row->strCapability == "NO") {
            ShowMessageBox("Please enable diagnostic function");
            return;
        }
        // Marked running before the first timer, so the button stays disabled through the whole
        // chain.
        set_test_running(true);
        if (!IsDiagnosticChannelSsid(row->strSsid)) {
            TraceMsg(TRACE_STEP, "[Kivra] The ssid of current profile is not \"Diagnostic Channel\"\n");
            WLANPROFILE profile = DiagnosticChannelProfile();
            G_VxWlLib.VXWL_SetWLANProfile(&profile);
            // The diagnostic profile is set first and joined only after the configured delay; the
            // chain then runs kTimerJoinDiagnostic, kTimerRestoreProfile and kTimerReconnect in
            // turn.
            start_timer(kTimerJoinDiagnostic, G_VxWlLib.nDelayAfterSetDCProf);
        } else {
            TraceMsg(TRACE_STEP, "[Kivra] The ssid of current profile is \"Diagnostic Channel\"\n");
            // A profile whose SSID is already the diagnostic channel starts S64 at once, with no
            // timers.
            start_s64(name);
        }
    }
    set_message("Test Started");
    show_message();
}

void CPageCCXConfigDlg::start_timer(UINT_PTR id, int seconds)
{
    // Only one chain timer is pending at a time; this records which one, for StopDiagnostic.
    m_nPendingTimer = id;
    // Delays are whole seconds: 3 becomes 3000 ms, and a negative delay becomes 0.
    SetTimer(id, UINT(std::max(seconds, 0)) * kMsPerSecond, nullptr);
}

void CPageCCXConfigDlg::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerJoinDiagnostic:
        KillTimer(kTimerJoinDiagnostic);
        m_nPendingTimer = 0;
        // Resets the connect count just before the first S64 start, so OnDcConnect counts the
        // first result as 1.
        m_nCountDC = 0;
        start_s64(kDiagnosticChannel);
        start_timer(kTimerRestoreProfile, G_VxWlLib.nDelayAfterIHVContDC);
        return;
    case kTimerRestoreProfile:
        KillTimer(kTimerRestoreProfile);
        m_nPendingTimer = 0;
        restore_user_profile();
        start_timer(kTimerReconnect, G_VxWlLib.nDelayAfterSetCurProf);
        return;
    case kTimerReconnect: {
        KillTimer(kTimerReconnect);
        m_nPendingTimer = 0;
        char name[128] {};
        G_VxWlLib.VXWL_ReadActiveProfileName(name);
        // Starts S64 on whichever profile is active now, read afresh rather than taken from the
        // list's selection.
        start_s64(text_of(name, sizeof name));
        return;
    }
    default: CResizeDlg::OnTimer(nIDEvent);
    }
}

// The count of connect results: the diagnostic channel's (1) and the user's profile's (2). A
// failed second connect connects the selected profile once more; its result counts from 0.
LRESULT CPageCCXConfigDlg::OnDcConnect(WPARAM, LPARAM lParam)
{
    // Counts 1, then 2, then wraps: a third result, after a retry, makes it 3 and resets it to 0.
    // A failed first result (count 1) ends the test through StopDiagnostic; a success followed by
    // a failure (count 2) retries the selected profile on newer systems.
    if (++m_nCountDC > 2)
        m_nCountDC = 0;
    if (lParam != 0) {
        set_message("Connect to the Diagnostic Channel successfully");
        // A successful second connect closes the count at once.
        if (m_nCountDC == 2)
            m_nCountDC = 0;
    } else {
        set_message("Could not connect to the Diagnostic Channel. Please try again later");
        // The count stays at 2 until the retry's result arrives, and OnTestFinished stays silent
        // meanwhile.
        if (m_nCountDC == 2) {
            TraceMsg(TRACE_STEP, "[Kivra] m_bRetryDC = FALSE\n");
            if (G_VxWlLib.VXWL_GetWinOS() >= kFirstNewerSystem) {
                start_s64(selected_name());
                set_test_running(true);
            }
        } else {
            StopDiagnostic();
        }
    }
    TraceMsg(TRACE_STEP, "[Kivra] m_nCountDC = %d\n", m_nCountDC);
    show_message();
    return 0;
}

LRESULT CPageCCXConfigDlg::OnTestFinished(WPARAM, LPARAM)
{
    // While the count is 2 a retry is pending, so no finished message is shown.
    if (m_nCountDC == 2)
        return 0;
    set_message("Test finished");
    show_message();
    return 0;
}

// The library writes at most 255 characters and the terminator; 240 of them are kept.
LRESULT CPageCCXConfigDlg::OnDiagMessage(WPARAM wParam, LPARAM)
{
    char text[256] {};
    G_VxWlLib.VXWL_WlanBuildIHVMessage(wParam, text);
    // Forces a terminator in case the library filled the whole buffer.
    text[sizeof text - 1] = '\0';
    set_message(text);
    show_message();
    return 0;
}

LRESULT CPageCCXConfigDlg::OnTestFailed(WPARAM, LPARAM)
{
    set_message("The test could not be run");
    show_message();
    return 0;
}

// Also ends the test's timers: a test stopped while the diagnostic profile is set (timer 5 or 7
// pending) gets the user's profile back once, as timer 7 would have, and joins nothing more.
void CPageCCXConfigDlg::StopDiagnostic()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CPageCCXConfigDlg::StopDiagnostic\n");
    // Does nothing before the window exists or after it is gone, since KillTimer and the button
    // both need it.
    if (!m_hWnd)
        return;
    // Read before the timers are cleared, because clearing resets it.
    UINT_PTR const pending = m_nPendingTimer;
    for (UINT_PTR timer : { kTimerJoinDiagnostic, kTimerRestoreProfile, kTimerReconnect })
        KillTimer(timer);
    m_nPendingTimer = 0;
    // With kTimerReconnect pending, the user's profile is already back, so only the timer is
    // dropped.
    if (pending == kTimerJoinDiagnostic || pending == kTimerRestoreProfile)
        restore_user_profile();
    // The library is told to stop only for a running test, using the same system split as
    // OnDiagnostic.
    if (m_bTestRunning) {
        if (G_VxWlLib.VXWL_GetWinOS() >= kFirstNewerSystem) {
            G_VxWlLib.VXWL_WlanSendClientAbort();
        } else {
            G_VxWlLib.VXWL_StopDiagTest();
            hide_dlg_services().set_oid_from_reg(FALSE);
        }
    }
    // Always re-enables the test's button, whether or not a test was running.
    set_test_running(false);
    TraceMsg(TRACE_STEP, "[Kivra] <-- CPageCCXConfigDlg::StopDiagnostic\n");
}
