// CPageWPSDlg: set-up, the two lists, the stored records and the buttons other than the runs.
//
// [SECTION] Construction and set-up
// [SECTION] Lists
// [SECTION] Records
// [SECTION] Buttons
#include "station/features/PageWPSDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dc.h"
#include "station/controls/CInfoWnd.h"
#include "station/controls/PageFrame.h"
#include "station/controls/QuickListRecords.h"
#include "station/core/BssidQuery.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/ConnectionFlags.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/MacText.h"
#include "station/core/Trace.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/WpsGlobals.h"
#include "station/features/WpsApRows.h"
#include "station/features/WpsPin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace station::features;

namespace {

// One column of a list: its header text, its alignment, and its width as a share of the list's
// window width. insert() turns the share into pixels.
struct Column {
    char const* title;
    int format;
    double fraction; // of the list's width
};

// The order must match ApColumn, because cells are filled by subitem index. The shares add up to
// 0.92, so the columns never span the full width.
constexpr Column kApColumns[] = {
    { "", LVCFMT_CENTER, 0.03 },
    { "ID", LVCFMT_LEFT, 0.23 },
    { "SSID", LVCFMT_LEFT, 0.30 },
    { "BSSID", LVCFMT_LEFT, 0.25 },
    { "Channel", LVCFMT_LEFT, 0.08 },
    { "", LVCFMT_CENTER, 0.03 },
};
// The order must match ProfileColumn. The shares add up to 0.96 of the width.
constexpr Column kProfileColumns[] = {
    { "", LVCFMT_CENTER, 0.04 },
    { "SSID", LVCFMT_LEFT, 0.52 },
    { "BSSID", LVCFMT_LEFT, 0.25 },
    { "", LVCFMT_CENTER, 0.15 },
};
// Subitem indexes as they arrive in QuickCellRequest::m_nSubItem. Each value is the position of
// its entry in kApColumns.
enum ApColumn : int { AP_COL_STATE, AP_COL_ID, AP_COL_SSID, AP_COL_BSSID, AP_COL_CHANNEL, AP_COL_SECURED };
enum ProfileColumn : int { PROF_COL_STATE, PROF_COL_SSID, PROF_COL_BSSID, PROF_COL_SECURED };
// The site survey's image strip: 5 secured, 6 connected, 7 tried and not connected.
constexpr UINT kImageBitmap = 258;
// The secured image is drawn in the last column of both lists.
constexpr int kImageSecured = 5;
// AP rows with nState 1 and profile rows with nState 0 get this image.
constexpr int kImageConnected = 6;
// Only profile rows with nState 1 use this image.
constexpr int kImageTried = 7;
// Growth step given to CImageList::Create, which starts with no images.
constexpr int kImageGrow = 24;
// White pixels in the strip become transparent through the image mask.
constexpr COLORREF kImageMask = RGB(255, 255, 255);
// The scan list holds a 32-bit count and the entries of the listed access points.
constexpr size_t kScanListBytes = BSSID_LIST_BUFFER_SIZE;

// DoDataExchange binds m_buttons[i] to kButtonIds[i], so m_buttons must have at least this many
// elements.
constexpr int kButtonIds[] = { CPageWPSDlg::IDC_PIN, CPageWPSDlg::IDC_PBC, CPageWPSDlg::IDC_RESCAN,
    CPageWPSDlg::IDC_INFORMATION, CPageWPSDlg::IDC_DETAIL, CPageWPSDlg::IDC_CONNECT, CPageWPSDlg::IDC_ROTATE,
    CPageWPSDlg::IDC_DISCONNECT, CPageWPSDlg::IDC_IMPORT, CPageWPSDlg::IDC_DELETE, CPageWPSDlg::IDC_RENEW };
// Threshold compared with VXWL_GetWinOS(). At or above it: the band choice is hidden, profile
// changes are always allowed, and Delete stops an active run before the credential is removed.
constexpr int kNewerSystem = 10;
// What the page asks of the window with DLG_MSG_EXCHANGE besides SET_OID_FROM_REG.
constexpr LPARAM kWpsImportProfile = 1;

// Widths are computed once, from the list's size at insertion. For example, a 400-pixel-wide list
// gets a 120-pixel SSID column (400 × 0.30).
template <size_t N>
void insert(CQuickList& list, Column const (&columns)[N])
{
    CRect rect;
    list.GetWindowRect(&rect);
    int index = 0;
    for (Column const& c : columns)
        list.InsertColumn(index++, c.title, c.format, static_cast<int>(rect.Width() * c.fraction));
}

void select_first(CQuickList& list, int rows)
{
    // Guards against selecting row 0 when the list is empty or not yet created.
    if (rows <= 0 || !list.m_hWnd)
        return;
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}

// [SECTION] Construction and set-up

BEGIN_MESSAGE_MAP(CPageWPSDlg, CResizeDlg)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_MESSAGE(QLN_CELLREQUEST, OnCellRequest)
    ON_MESSAGE(VXWL_MSG_SCAN_FAILED, OnScanFail)
    ON_BN_CLICKED(IDC_PBC, OnPbcConnect)
    ON_BN_CLICKED(IDC_PIN, OnPinConnect)
    ON_BN_CLICKED(IDC_RESCAN, OnWpsRescan)
    ON_BN_CLICKED(IDC_INFORMATION, OnWpsInformation)
    ON_BN_CLICKED(IDC_DETAIL, OnWpsDetail)
    ON_BN_CLICKED(IDC_CONNECT, OnWpsConnect)
    ON_BN_CLICKED(IDC_ROTATE, OnWpsRotate)
    ON_BN_CLICKED(IDC_DISCONNECT, OnWpsDisconnect)
    ON_BN_CLICKED(IDC_DELETE, OnWpsDelete)
    ON_BN_CLICKED(IDC_IMPORT, OnWpsImport)
    ON_BN_CLICKED(IDC_RENEW, OnWpsRenew)
    ON_BN_CLICKED(IDC_AUTO_SELECT, OnAutoSelect)
    ON_NOTIFY(NM_CLICK, IDC_AP_LIST, OnListClick)
    ON_NOTIFY(NM_CLICK, IDC_PROFILE_LIST, OnListClick)
    ON_CBN_SELCHANGE(IDC_ROLE, OnSelchangeConfigMode)
    ON_CBN_SELCHANGE(IDC_BAND, OnSelchangeBand)
END_MESSAGE_MAP()

CPageWPSDlg::CPageWPSDlg(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
{
    // Resets shared globals at construction: the scan-complete flag is cleared, and the AP channel
    // that WriteBackWpsProfiletoRegistry stores starts at 1.
    G_bScanComplete.store(0);
    G_nWpsApChannel = 1;
}

CPageWPSDlg::~CPageWPSDlg() = default;

void CPageWPSDlg::DoDataExchange(CDataExchange* pDX)
{
    // The base exchange runs first. Then the controls are bound before any DDX_Text or DDX_Check
    // reads them.
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AP_LIST, m_listAP);
    DDX_Control(pDX, IDC_PROFILE_LIST, m_listProfile);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_PIN_EDIT, m_editPin);
    DDX_Control(pDX, IDC_ROLE, m_comboRole);
    DDX_Control(pDX, IDC_BAND, m_comboBand);
    for (std::size_t i = 0; i < std::size(kButtonIds); ++i)
        DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
    DDX_Text(pDX, IDC_PIN_EDIT, m_strPin);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Check(pDX, IDC_ASSOCIATE_IE, m_bAssociateIE);
    DDX_Check(pDX, IDC_PROBE_IE, m_bProbeIE);
    DDX_Check(pDX, IDC_AUTO_SELECT, m_bAutoSelect);
}

// Order matters: the role combo must be filled before read_stored_records selects in it, and
// m_ScanList must be sized before ForceUpdateBssidList, whose steps return early on a short
// buffer.
BOOL CPageWPSDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    set_texts();
    insert_columns();
    set_up_band_and_role();
    read_stored_records();
    m_ScanList.assign(kScanListBytes, 0);
    UpdateWpsButtons();
    // A fresh device PIN on every set-up. An enrollee shows it as G_lPin. A registrar keeps the
    // stored PIN that read_stored_records loaded.
    m_nDevicePin = GenerateDevPwd();
    bool const registrar = G_nConfigMode == WPS_ROLE_REGISTRAR;
    if (!registrar)
        G_lPin = long(m_nDevicePin);
    apply_role_controls(registrar);
    show(IDC_AUTO_SELECT, true);
    show(IDC_AUTO_SELECT_LABEL, true);
    // Zero-padded to eight digits, e.g. 1234567 becomes "01234567".
    m_strPin.Format("%08ld", G_lPin);
    m_editPin.SetAcceptedClasses(CSmartEdit::kDigits);
    // Together with the digit filter, this lets at most eight digits be typed.
    m_editPin.SendMessage(EM_LIMITTEXT, 8);
    DisplayWPSProfile();
    bool const associate = G_VxWlLib.bWPSAssociateIE != 0;
    bool const probe = G_VxWlLib.bWPSProbeIE != 0;
    show(IDC_ASSOCIATE_IE, associate);
    show(IDC_ASSOCIATE_IE_LABEL, associate);
    show(IDC_PROBE_IE, probe);
    show(IDC_PROBE_IE_LABEL, probe);
    // Pushes m_strPin and the three check boxes into their controls.
    UpdateData(FALSE);
    m_nConnectTick = 1;
    ForceUpdateBssidList();
    VXWL_U32 flag = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&flag);
    // The connection-status timer starts only when the stored WPS flag is set and at least one
    // credential exists. The hardware push-button timer always starts.
    if (flag && m_WpsProfile.ProfileCnt != 0)
        SetTimer(TIMER_WPS_DLG_CONNECT_STATUS, 2000);
    SetTimer(TIMER_WPS_DLG_HW_PBC, 1000);
    return TRUE;
}

void CPageWPSDlg::set_texts()
{
    // Each entry keeps a reference to a G_UiStr string, so no text is copied.
    CUISTR const& s = G_UiStr;
    struct Text {
        int id;
        std::string const& text;
    } const texts[] = {
        { IDC_AP_TITLE, s.IDS_SEPARATOR_WPS_AP_LIST }, { IDC_RESCAN, s.IDS_SITESUR_RESCAN },
        { IDC_INFORMATION, s.IDS_WPS_INFO }, { IDC_PIN_GROUP, s.IDS_PIN_CODE }, { IDC_RENEW, s.IDS_WPS_RENEW },
        { IDC_CONFIG_MODE_LABEL, s.IDS_CONFIG_MODE }, { IDC_PROFILE_TITLE, s.IDS_SEPARATOR_WPS_PROFILE_LIST },
        { IDC_DETAIL, s.IDS_WPS_DETAIL }, { IDC_CONNECT, s.IDS_SITESUR_CONNECT }, { IDC_ROTATE, s.IDS_WPS_ROTATE },
        { IDC_DISCONNECT, s.IDS_WPS_DISCONNECT }, { IDC_IMPORT, s.IDS_IMPORT_PROFILE }, { IDC_DELETE, s.IDS_PROF_DEL },
        { IDC_ASSOCIATE_IE_LABEL, s.IDS_WPS_ASSOCIATE_IE }, { IDC_PROBE_IE_LABEL, s.IDS_WPS_PROBE_IE },
        { IDC_AUTO_SELECT_LABEL, s.IDS_WPS_AUTO_SELECT }, { IDC_BAND_LABEL, s.IDS_WIRELESS_MODE },
    };
    // An empty string leaves the control's text from the dialog template.
    for (Text const& t : texts)
        if (!t.text.empty())
            SetDlgItemText(t.id, t.text.c_str());
    m_progress.SetRange(0, 100);
    m_progress.SetCaptionFormat(G_UiStr.IDS_PROGRESS.c_str(), PBS_SHOW_PERCENT);
    m_progress.SetPos(0);
    for (CShadeButtonST& button : m_buttons) {
        // Skips buttons that the dialog template did not create.
        if (!button.m_hWnd)
            continue;
        button.m_bLeftAlignedText = FALSE;
        button.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
    }
}

void CPageWPSDlg::insert_columns()
{
    for (CQuickList* list : { &m_listAP, &m_listProfile }) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        list->SetColumnStepping(false);
    }
    CBitmap strip;
    // The strip is added only when both the list and the bitmap are created. Otherwise the image
    // list stays empty.
    if (m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, kImageGrow) && strip.LoadBitmap(kImageBitmap))
        m_imageList.Add(&strip, kImageMask);
    insert(m_listAP, kApColumns);
    insert(m_listProfile, kProfileColumns);
}

// The band choice shows only when the option asks for it and never on newer systems.
void CPageWPSDlg::set_up_band_and_role()
{
    // Evaluated once at set-up; later OS changes are not seen.
    bool const band = G_VxWlLib.bSupportPhyModeinWps != 0 && G_VxWlLib.VXWL_GetWinOS() < kNewerSystem;
    show(IDC_BAND_LABEL, band);
    show(IDC_BAND, band);
    m_comboBand.ResetContent();
    // Item order fixes the meaning of G_nPreferWpsBand: 0, 1 and 2 are the three choices in this
    // order, and SetCurSel uses the global directly as an index.
    for (std::string const* text : { &G_UiStr.IDS_WPS_BGFIRST, &G_UiStr.IDS_WPS_AFIRST, &G_UiStr.IDS_WPS_AUTO_PHY_MODE })
        m_comboBand.AddString(text->c_str());
    m_comboBand.SetCurSel(G_nPreferWpsBand);
    // Index 0 is enrollee and 1 is registrar. This page uses combo indexes and G_nConfigMode
    // values interchangeably.
    m_comboRole.ResetContent();
    m_comboRole.AddString(G_UiStr.IDS_ENROLLEE.c_str());
    m_comboRole.AddString(G_UiStr.IDS_REGISTRAR.c_str());
}

void CPageWPSDlg::read_stored_records()
{
    // Both records start zeroed, so fields the read does not fill stay zero.
    WPS_MODE mode {};
    WPS_PROFILE profile {};
    G_VxWlLib.VXWL_ReadWPSProfile(&mode, &profile);
    m_WpsProfile = ClampWpsProfile(profile);
    // Any stored mode other than registrar is treated as enrollee.
    G_nConfigMode = mode.ConfigMode == WPS_ROLE_REGISTRAR ? WPS_ROLE_REGISTRAR : WPS_ROLE_ENROLLEE;
    std::memcpy(m_WpsBssid, mode.Bssid, sizeof m_WpsBssid);
    // Only a registrar restores the stored PIN. An enrollee keeps the generated device PIN set
    // later in OnInitDialog.
    if (G_nConfigMode == WPS_ROLE_REGISTRAR)
        G_lPin = long(StoredPin(mode));
    m_comboRole.SetCurSel(G_nConfigMode);
}

// Registrar: the PIN is typed, the list holds the offered credential only (no Delete) and
// there is no device PIN to renew nor access point to pick automatically.
void CPageWPSDlg::apply_role_controls(bool registrar)
{
    // An enrollee's PIN is the generated device PIN, so its edit is read-only.
    m_editPin.SendMessage(EM_SETREADONLY, registrar ? FALSE : TRUE);
    show(IDC_DELETE, !registrar);
    enable(IDC_RENEW, !registrar);
    enable(IDC_AUTO_SELECT, !registrar);
    enable(IDC_AUTO_SELECT_LABEL, !registrar);
}

void CPageWPSDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}

LRESULT CPageWPSDlg::OnNcHitTest(CPoint) { return PageNcHitTest(*this); }

CWnd* CPageWPSDlg::ActionButton(int index)
{
    if (index < 0 || index >= kActionButtons || !m_hWnd)
        return nullptr;
    return GetDlgItem(kActionButtonIds[index]);
}

void CPageWPSDlg::enable(int id, bool on)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(control, on ? TRUE : FALSE);
}

void CPageWPSDlg::show(int id, bool on)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::ShowWindow(control, on ? SW_SHOW : SW_HIDE);
}

bool CPageWPSDlg::radio_on() const
{
    // The radio counts as on only when both states are nonzero after the query.
    VXWL_U32 hardware = 1, software = 1;
    G_VxWlLib.VXWL_QueryHWAndSWRadioState(&hardware, &software);
    return hardware && software;
}

bool CPageWPSDlg::may_change_profiles() const
{
    // Any one of the three conditions allows the change. Only Delete uses this check.
    return G_VxWlLib.VXWL_GetWinOS() >= kNewerSystem || G_VxWlLib.VXWL_DetectUserAdmin() != 0
        || G_VxWlLib.VXWL_IsAllowStandardUserSetProfile() == 1;
}

int CPageWPSDlg::selected_row(CQuickList& list) const
{
    // Returns the first selected row, or -1 when nothing is selected or the list has no window.
    return list.m_hWnd ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CPageWPSDlg::exchange(LPARAM what)
{
    // Does nothing when no configuration window exists. Otherwise the request code travels in
    // lParam, tagged with this page's id.
    if (HWND window = hide_dlg_services().config_window())
        ::SendMessage(window, DLG_MSG_EXCHANGE, PAGE_WPS_DLG, what);
}

// [SECTION] Lists

// The list shows only the SSID of a row whose BSSID text is the scan-wait marker, so the SSID
// carries the waiting text.
void CPageWPSDlg::ShowScanWait()
{
    ApRow row;
    row.strSSID = G_UiStr.IDS_SITESUR_SCAN_WAIT;
    row.strBSSID = kScanWait;
    m_arrApRows.assign(1, row);
    if (!m_ScanList.empty())
        std::memset(m_ScanList.data(), 0, sizeof(std::uint32_t));
    if (!m_listAP.m_hWnd)
        return;
    int const rows = static_cast<int>(m_arrApRows.size());
    m_listAP.SetItemCountEx(rows);
    // With one row, this redraws item 0 only.
    m_listAP.RedrawItems(0, rows - 1);
}

void CPageWPSDlg::ClearListContainers()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CPageWPSDlg::ClearListContainers\n");
    m_arrApRows.clear();
    if (!m_ScanList.empty())
        std::memset(m_ScanList.data(), 0, sizeof(std::uint32_t));
    if (m_listAP.m_hWnd)
        m_listAP.SetItemCountEx(0);
}

void CPageWPSDlg::RescanTimeEnd()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CPageWPSDlg::RescanTimeEnd\n");
    // The count is copied with memcpy rather than read through a cast, so the cache needn't be
    // aligned.
    BYTE const* cache = G_VxWlLib.pBssidList;
    std::uint32_t count = 0;
    if (cache)
        std::memcpy(&count, cache, sizeof count);
    // On an empty scan the current rows stay as they are, for example the wait row. A short
    // m_ScanList means set-up has not run yet.
    if (count == 0 || m_ScanList.size() < kScanListBytes) {
        TraceMsg(TRACE_STEP, "[Kivra] BSSID list count is 0!\n");
        return;
    }
    // The cache may be merged again while the rows are built: work on a copy.
    std::vector<BYTE> const copy(cache, cache + kScanListBytes);
    WpsApLibrary library;
    library.frequency_to_channel = [](std::uint32_t khz) { return G_VxWlLib.VXWL_FrequencyToChannel(khz); };
    library.parse = [](NDIS_WLAN_BSSID_EX const* entry, IE_INFO_WPA* digest) {
        G_VxWlLib.VXWL_ParseInfoElement(entry, digest);
    };
    // BuildWpsApRows receives m_ScanList as well, and EntryOfRow later reads entries from it by
    // row.
    m_arrApRows = BuildWpsApRows(copy, G_nPreferWpsBand, library, m_ScanList);
    int const rows = int(m_arrApRows.size());
    // The band is saved after the rows are built, so this build used the previous preference.
    if (m_comboBand.m_hWnd && m_comboBand.GetCurSel() >= 0)
        G_nPreferWpsBand = m_comboBand.GetCurSel();
    if (!m_listAP.m_hWnd)
        return;
    m_listAP.SetItemCountEx(rows);
    select_first(m_listAP, rows);
    if (rows > 0)
        m_listAP.RedrawItems(0, rows - 1);
}

void CPageWPSDlg::fetch_scan_list()
{
    // The query writes a whole scan-list buffer, so an unsized buffer skips the fetch entirely.
    if (m_ScanList.size() < kScanListBytes)
        return;
    QueryBssidList(m_ScanList.data());
    TraceBssidList(m_ScanList.data());
    // Pushes the fresh list into the library's cache, which RescanTimeEnd then copies back out.
    G_VxWlLib.UpdateBssidList(m_ScanList.data());
}

void CPageWPSDlg::ForceUpdateBssidList()
{
    fetch_scan_list();
    RescanTimeEnd();
}

NDIS_WLAN_BSSID_EX const* CPageWPSDlg::EntryOfRow(int row) const
{
    // Rejects rows outside the current AP rows and an unset buffer, returning nullptr.
    if (row < 0 || row >= int(m_arrApRows.size()) || m_ScanList.empty())
        return nullptr;
    return WpsListEntry(m_ScanList, row);
}

void CPageWPSDlg::set_image(QuickCellRequest& cell, int image) const
{
    // A negative image leaves the cell without an image.
    if (image < 0)
        return;
    cell.m_nImage = image;
    cell.m_hImageList = m_imageList.GetSafeHandle();
    cell.m_bCenterImage = 1;
}

void CPageWPSDlg::fill_ap_cell(QuickCellRequest& cell, ApRow const& row) const
{
    // A row whose SSID is the marker itself is drawn with every cell blank.
    if (row.strSSID == kScanWait)
        return;
    if (row.strBSSID == kScanWait) {
        if (cell.m_nSubItem == AP_COL_SSID)
            cell.m_strText = row.strSSID.c_str();
        return;
    }
    switch (cell.m_nSubItem) {
    case AP_COL_STATE: set_image(cell, row.nState == 1 ? kImageConnected : -1); break;
    // The device password id gets a prefix, e.g. "x" is shown as "ID : x".
    case AP_COL_ID: cell.m_strText.Format("ID : %s", row.strDevPwdId.c_str()); break;
    case AP_COL_SSID: cell.m_strText = row.strSSID.c_str(); break;
    case AP_COL_BSSID: cell.m_strText = row.strBSSID.c_str(); break;
    case AP_COL_CHANNEL: cell.m_strText = row.strChannel.c_str(); break;
    case AP_COL_SECURED: set_image(cell, row.bSecured ? kImageSecured : -1); break;
    default: break;
    }
}

void CPageWPSDlg::fill_profile_cell(QuickCellRequest& cell, ProfileRow const& row) const
{
    switch (cell.m_nSubItem) {
    // Profile rows use 0 for connected and 1 for tried, unlike AP rows, where 1 means connected.
    // DisplayWPSProfile's -1 shows nothing.
    case PROF_COL_STATE: set_image(cell, row.nState == 0 ? kImageConnected : row.nState == 1 ? kImageTried : -1); break;
    case PROF_COL_SSID: cell.m_strText = row.strSSID.c_str(); break;
    case PROF_COL_BSSID: cell.m_strText = row.strSecond.c_str(); break;
    case PROF_COL_SECURED: set_image(cell, row.bSecured ? kImageSecured : -1); break;
    default: break;
    }
}

// wParam carries the requesting list's window handle, which selects the row array. Items past the
// end of the array get no text or image.
LRESULT CPageWPSDlg::OnCellRequest(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<QuickCellRequest*>(lParam);
    if (!cell || cell->m_nItem < 0)
        return 0;
    auto const item = static_cast<size_t>(cell->m_nItem);
    HWND const list = reinterpret_cast<HWND>(wParam);
    if (list == m_listAP.m_hWnd && item < m_arrApRows.size())
        fill_ap_cell(*cell, m_arrApRows[item]);
    else if (list == m_listProfile.m_hWnd && item < m_arrProfileRows.size())
        fill_profile_cell(*cell, m_arrProfileRows[item]);
    return 0;
}

void CPageWPSDlg::DisplayWPSProfile()
{
    m_arrProfileRows.clear();
    // Clamped so a bad count never indexes past Profile[].
    std::uint32_t const count = std::min(m_WpsProfile.ProfileCnt, WPS_MAX_CREDENTIALS);
    for (std::uint32_t i = 0; i < count; ++i) {
        WPS_CREDENTIAL const& c = m_WpsProfile.Profile[i];
        // Every row starts unmarked (-1) with empty BSSID text, so rebuilding drops marks set by
        // MarkWpsProfileRow.
        m_arrProfileRows.push_back(ProfileRow { -1, WpsSsidText(c), "", IsWpsCredentialSecured(c) ? 1 : 0 });
    }
    if (!m_listProfile.m_hWnd)
        return;
    int const rows = int(m_arrProfileRows.size());
    m_listProfile.SetItemCountEx(rows);
    select_first(m_listProfile, rows);
    if (rows > 0)
        m_listProfile.RedrawItems(0, rows - 1);
}

void CPageWPSDlg::MarkWpsProfileRow(int row, int value)
{
    // At most one row is marked. An out-of-range row just clears every mark.
    for (ProfileRow& r : m_arrProfileRows)
        r.nState = -1;
    if (row >= 0 && row < int(m_arrProfileRows.size()))
        m_arrProfileRows[std::size_t(row)].nState = value;
    if (m_listProfile.m_hWnd && !m_arrProfileRows.empty())
        m_listProfile.RedrawItems(0, int(m_arrProfileRows.size()) - 1);
}

void CPageWPSDlg::UpdateWpsButtons()
{
    if (!m_hWnd)
        return;
    // The radio state is queried again on each call.
    bool const radio = radio_on();
    bool const ap_row = selected_row(m_listAP) >= 0;
    enable(IDC_INFORMATION, ap_row);
    // With auto-select on, PIN works without a chosen access point.
    enable(IDC_PIN, ap_row || m_bAutoSelect);
    bool const profile_row = selected_row(m_listProfile) >= 0;
    enable(IDC_DETAIL, profile_row);
    enable(IDC_CONNECT, profile_row && radio);
    // Delete needs a selected row and may_change_profiles.
    enable(IDC_DELETE, profile_row && may_change_profiles());
    enable(IDC_ROTATE, m_WpsProfile.ProfileCnt != 0 && radio);
    // Push-button only for an enrollee with the radio on.
    enable(IDC_PBC, G_nConfigMode != WPS_ROLE_REGISTRAR && radio);
}

void CPageWPSDlg::OnListClick(NMHDR*, LRESULT* pResult)
{
    UpdateWpsButtons();
    if (pResult)
        *pResult = 0;
}

// [SECTION] Records

void CPageWPSDlg::WriteBackWpsProfiletoRegistry()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CPageWPSDlg::WriteBackWpsProfiletoRegistry\n");
    // G_lPin is stored as an unsigned 32-bit value, together with the role, BSSID and AP channel.
    StoredWps const stored = StoredWpsRecords(m_WpsProfile, G_nConfigMode, std::uint32_t(G_lPin), m_WpsBssid,
        G_nWpsApChannel);
    TraceMsg(TRACE_DUMP, "[Kivra] struct WPS_MODE:\n");
    // %.8s prints at most eight characters of the PIN field.
    TraceMsg(TRACE_DUMP, "[Kivra] ConfigMode = %d, Channel = %d, PIN = %.8s\n", int(stored.mode.ConfigMode),
        int(stored.mode.Channel), stored.mode.PIN);
    TraceMsg(TRACE_DUMP, "[Kivra] struct WPS_PROFILE:\n");
    TraceMsg(TRACE_DUMP, "[Kivra] ProfileCnt = %u\n", stored.profile.ProfileCnt);
    // Walks the packaged count, which StoredWpsRecords produced.
    for (std::uint32_t i = 0; i < stored.profile.ProfileCnt; ++i) {
        WPS_CREDENTIAL const& c = stored.profile.Profile[i];
        TraceMsg(TRACE_DUMP, "[Kivra] struct WPS_CREDENTIAL:\n");
        TraceMsg(TRACE_DUMP, "[Kivra] Ssid = %s, AuthType = %u, EncrType = %u, KeyIndex = %u, KeyLength = %u\n",
            WpsSsidText(c).c_str(), c.AuthType, c.EncrType, c.KeyIndex, c.KeyLength);
    }
    G_VxWlLib.VXWL_WriteWPSProfile(stored.mode, stored.profile);
}

// Reads the edit's text directly, so m_strPin need not be current. Only a valid PIN is stored, and
// it is written back at once.
BOOL CPageWPSDlg::CheckEditPinCode()
{
    CString text;
    m_editPin.GetWindowText(text);
    std::uint32_t pin = 0;
    switch (CheckPinText(text.GetString(), pin)) {
    case PinTextCheck::Valid:
        G_lPin = long(pin);
        WriteBackWpsProfiletoRegistry();
        return TRUE;
    case PinTextCheck::WrongLength:
        m_editPin.SetFocus();
        // The hint pops up only when the edit has an info window.
        if (CInfoWnd* hint = m_editPin.info_window())
            hint->PopUpText(&m_editPin, "Invaild Pin Code");
        return FALSE;
    case PinTextCheck::WrongCheckDigit:
        ShowMessageBox("Pin Code error");
        m_editPin.SetFocus();
        return FALSE;
    }
    // Reached only if CheckPinText returns something outside the three handled results.
    return FALSE;
}

// [SECTION] Buttons

void CPageWPSDlg::OnWpsRescan()
{
    // The buttons stay disabled until the scan ends. OnScanFail turns them back on when
    // VXWL_MSG_SCAN_FAILED arrives.
    for (int id : { IDC_RESCAN, IDC_INFORMATION, IDC_PIN, IDC_PBC, IDC_DETAIL, IDC_CONNECT, IDC_ROTATE })
        enable(id, false);
    G_VxWlLib.VXWL_SiteSurveyScan(FuncScanFinished);
}

LRESULT CPageWPSDlg::OnScanFail(WPARAM, LPARAM)
{
    // Rescan is re-enabled only here and only with the radio on. UpdateWpsButtons then recomputes
    // PBC from role and radio.
    if (radio_on()) {
        enable(IDC_RESCAN, true);
        enable(IDC_PBC, true);
    }
    UpdateWpsButtons();
    return 0;
}

void CPageWPSDlg::OnSelchangeBand()
{
    // Stored before the rescan so the new scan's rows see the choice. The library is told only
    // after the scan has started.
    G_nPreferWpsBand = m_comboBand.GetCurSel();
    OnWpsRescan();
    G_VxWlLib.VXWL_SetPreferWPSAPPhyType(G_nPreferWpsBand);
}

void CPageWPSDlg::OnWpsInformation()
{
    if (selected_row(m_listAP) < 0) {
        ShowMessageBox(G_UiStr.IDS_NOSELECTEDITEM);
        return;
    }
    std::uint32_t count = 0;
    // The count is the buffer's leading 32 bits. It is zero after ShowScanWait,
    // ClearListContainers or an empty scan.
    std::memcpy(&count, m_ScanList.data(), sizeof count);
    if (count == 0)
        return;
    if (HWND window = hide_dlg_services().config_window())
        ::SendMessage(window, MSG_SHOW_WPSINFO, 1, 0);
}

void CPageWPSDlg::fill_detail_strings(WPS_CREDENTIAL const& c)
{
    m_strSSID = WpsSsidText(c).c_str();
    m_strBSSID = DashedMacText(c.MacAddr).c_str();
    m_strAuth = WpsAuthText(c.AuthType).c_str();
    m_strEncr = WpsEncrText(c.EncrType).c_str();
    m_nKeyLength = 0;
    m_nKeyIndex = 0;
    m_strKeyHex.Empty();
    m_strKeyAscii.Empty();
    // For AuthType 1 with EncrType 1, every key field stays cleared.
    if (c.AuthType == 1 && c.EncrType == 1)
        return;
    // The length is clamped to the Key array, so no more bytes than it holds are ever shown.
    m_nKeyLength = int(std::min<std::uint32_t>(c.KeyLength, sizeof c.Key));
    // The top bit is dropped and the index shown 1-based, e.g. a stored index of 0 is shown as 1.
    m_nKeyIndex = int(c.KeyIndex & 0x7FFFFFFF) + 1;
    // Hex and text forms of the key are made only for EncrType 2.
    if (c.EncrType != 2)
        return;
    WepKeyForms const forms = MakeWepKeyForms(std::string(reinterpret_cast<char const*>(c.Key), std::size_t(m_nKeyLength)));
    m_strKeyHex = forms.hex.c_str();
    m_strKeyAscii = forms.ascii.c_str();
}

void CPageWPSDlg::OnWpsDetail()
{
    int row = selected_row(m_listProfile);
    if (row < 0) {
        TraceMsg(TRACE_STEP, "[Kivra] No WPS profile is selected!\n");
        return;
    }
    // A registrar always shows credential 0, whichever row was clicked.
    if (G_nConfigMode == WPS_ROLE_REGISTRAR)
        row = 0;
    // The index is checked against the clamped count before Profile[] is read.
    if (std::uint32_t(row) >= std::min(m_WpsProfile.ProfileCnt, WPS_MAX_CREDENTIALS))
        return;
    fill_detail_strings(m_WpsProfile.Profile[row]);
    if (HWND window = hide_dlg_services().config_window())
        ::SendMessage(window, MSG_SHOW_WPSPROFILE, 1, 0);
}

void CPageWPSDlg::OnWpsImport() { exchange(kWpsImportProfile); }

void CPageWPSDlg::OnWpsRenew()
{
    // Reads the controls first so the check boxes keep their current values after the final
    // UpdateData(FALSE).
    UpdateData(TRUE);
    m_nDevicePin = GenerateDevPwd();
    G_lPin = long(m_nDevicePin);
    m_strPin.Format("%08ld", G_lPin);
    WriteBackWpsProfiletoRegistry();
    UpdateData(FALSE);
}

void CPageWPSDlg::OnAutoSelect()
{
    UpdateData(TRUE);
    // Same rule as UpdateWpsButtons: auto-select or a selected access point enables PIN.
    enable(IDC_PIN, m_bAutoSelect == 1 || selected_row(m_listAP) >= 0);
}

void CPageWPSDlg::OnSelchangeConfigMode()
{
    int const role = m_comboRole.GetCurSel();
    // Reselecting the current role does nothing.
    if (role < 0 || role == G_nConfigMode)
        return;
    // The radio state is read before OnWpsDisconnect runs.
    bool const radio = radio_on();
    OnWpsDisconnect();
    G_nConfigMode = role;
    m_nCurProfile = 0;
    // The old credentials are dropped whichever role is chosen.
    m_WpsProfile = WPS_PROFILE {};
    bool const registrar = role == WPS_ROLE_REGISTRAR;
    if (registrar) {
        enable(IDC_PBC, false);
        std::uint8_t address[6] {};
        G_VxWlLib.VXWL_QueryCurrAddress(address);
        // A registrar gets a new single offered credential built from the adapter's current
        // address.
        m_WpsProfile = GenerateRegistrarProfile(address);
    } else {
        enable(IDC_PBC, radio);
        // Switching back to enrollee restores the device PIN generated at set-up.
        G_lPin = long(m_nDevicePin);
        m_strPin.Format("%08ld", G_lPin);
        SetDlgItemText(IDC_PIN_EDIT, m_strPin);
    }
    // The new role, PIN and credentials are stored before the list and controls are refreshed.
    WriteBackWpsProfiletoRegistry();
    DisplayWPSProfile();
    apply_role_controls(registrar);
}

// Removes credential `row`; the indexes that point at credentials move with them, and none is
// left at or above the new count (the connection watch would compare the wrong credential).
void CPageWPSDlg::delete_credential(int row)
{
    std::uint32_t const count = std::min(m_WpsProfile.ProfileCnt, WPS_MAX_CREDENTIALS);
    if (row < 0 || std::uint32_t(row) >= count)
        return;
    // Moves every later credential down by one slot.
    std::copy(m_WpsProfile.Profile + row + 1, m_WpsProfile.Profile + count, m_WpsProfile.Profile + row);
    // Zeroes the slot that is now past the count, so the stored record keeps no stale copy.
    m_WpsProfile.Profile[count - 1] = WPS_CREDENTIAL {};
    m_WpsProfile.ProfileCnt = count - 1;
    int const left = int(count - 1);
    // For example, with 3 credentials and row 1 deleted: index 2 becomes 1, index 1 becomes 0, and
    // index 0 stays 0. Deleting the only credential sets every index to 0.
    auto const follow = [&](int& index) {
        if (index > row)
            --index;
        else if (index == row)
            index = 0;
        if (index < 0 || index >= left)
            index = 0;
    };
    follow(m_nCurProfile);
    follow(G_nCurWpsProfile);
    follow(G_nRotateWpsProfile);
    // Once the last credential is gone, the status text and the progress bar are cleared.
    if (left == 0) {
        m_strStatus.Empty();
        SetDlgItemText(IDC_STATUS, "");
        m_progress.SetPos(0);
    }
}

void CPageWPSDlg::OnWpsDelete()
{
    int const row = selected_row(m_listProfile);
    if (row < 0) {
        TraceMsg(TRACE_STEP, "[Kivra] No WPS profile is selected!\n");
        return;
    }
    VXWL_U32 flag = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&flag);
    // The selected credential counts as active only when no rotation is running, the stored WPS
    // flag is exactly 1, and it is the current credential.
    bool const active = !G_bRotateProfile && flag == 1 && row == m_nCurProfile;
    bool const newer = G_VxWlLib.VXWL_GetWinOS() >= kNewerSystem;
    // On newer systems the run is stopped and disconnected before the credential is removed. On
    // older systems OnWpsDisconnect runs only after the list is rebuilt.
    if (newer && active) {
        TraceMsg(TRACE_STEP,
            "[Kivra] G_bRotateProfile is FALSE, WPS flag is TRUE, CurActiveWPSProfile is SelDelWPSProfile\n");
        StopWpsRoutine(TRUE);
        G_VxWlLib.VXWL_WPSDisconnect();
        G_bRotateProfile = FALSE;
    }
    delete_credential(row);
    // The shortened record is stored before the list is rebuilt from it.
    WriteBackWpsProfiletoRegistry();
    DisplayWPSProfile();
    if (!newer && active)
        OnWpsDisconnect();
    UpdateWpsButtons();
}
