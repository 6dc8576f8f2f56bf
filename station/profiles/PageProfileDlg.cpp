// CPageProfileDlg: building the page, the rows of the list and their cells, and the active
// row's mark. The detail panel is in PageProfileDetail.cpp, the buttons in
// PageProfileActions.cpp.
#include "station/profiles/PageProfileDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dc.h"
#include "station/controls/PageFrame.h"
#include "station/controls/QuickListRecords.h"
#include "station/core/StoredProfiles.h"
#include "station/core/Trace.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "wlan/profile/ProfileFields.h"

#include <cstring>

namespace {

// One column of the profile list: its header title, its alignment, and its width as a share of the
// list's window width. set_up_list turns that share into pixels once.
struct ColumnSpec {
    char const* title;
    int format;
    double fraction; // of the list's width
};

// Columns are inserted in this order, so each one's index is the subitem number that fill_cell
// switches on through the COL_ constants. The shares add up to 0.96, so a 500-pixel list gets
// columns of 20, 40, 100, 280, 20 and 20 pixels, 480 in all.
constexpr ColumnSpec kColumns[] = {
    { "", LVCFMT_CENTER, 0.04 },
    { "ID", LVCFMT_LEFT, 0.08 },
    { "NAME", LVCFMT_LEFT, 0.20 },
    { "SSID", LVCFMT_LEFT, 0.56 },
    { "", LVCFMT_CENTER, 0.04 },
    { "", LVCFMT_CENTER, 0.04 },
};

// The image list starts with room for no images and grows by this many as the bitmap strip is
// added. White pixels in the strip are treated as transparent through kImageMask.
constexpr int kImageGrow = 24;
constexpr COLORREF kImageMask = RGB(255, 255, 255);
constexpr int kTitleHeight = 16;

}

// QLN_CELLREQUEST is how the list gets its cells: it asks for each cell, and OnGetCellText answers
// from m_aryProfile. The six buttons go to the handlers in PageProfileActions.cpp.
BEGIN_MESSAGE_MAP(CPageProfileDlg, CResizeDlg)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_MESSAGE(QLN_CELLREQUEST, OnGetCellText)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_ACTIVATE, OnActivate)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
END_MESSAGE_MAP()

CPageProfileDlg::CPageProfileDlg(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
    , m_texts(station::profiles::ProfileTexts::FromUiStrings())
{
}

CPageProfileDlg::~CPageProfileDlg() = default;

// The controls are bound here. OnInitDialog calls the base first, so these members are attached to
// their windows before the font, the columns or the texts are set on them.
void CPageProfileDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_LIST, m_listProfile);
    DDX_Control(pDX, IDC_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_ACTIVATE, m_btnActivate);
    DDX_Control(pDX, IDC_IMPORT, m_btnImport);
    DDX_Control(pDX, IDC_EXPORT, m_btnExport);
}

// [SECTION] Building

BOOL CPageProfileDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    // The title font's charset and face come from G_UiStr, the same source as the strings the page
    // shows.
    m_fontTitle.CreateFont(kTitleHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<BYTE>(G_UiStr.nCharSet), 0, 0, 0, 0,
        G_UiStr.strFaceName.c_str());
    m_title.SetFont(&m_fontTitle);
    // The columns and the image list must exist before RefreshProfileList sets the row count and
    // cells start being requested.
    set_up_list();
    set_texts();
    RefreshProfileList(TRUE);
    // Activate stays enabled for a user who is not allowed. RefreshProfileList applies the same
    // restriction again each time it re-enables the buttons.
    if (!user_allowed())
        enable({ IDC_ADD, IDC_EDIT, IDC_DELETE, IDC_IMPORT, IDC_EXPORT }, false);
    // The id is kept so that OnDestroy kills the timer only if SetTimer returned one. Each tick
    // refreshes the active row's mark.
    m_nTimer = SetTimer(TIMER_ACTIVE_MARK, kActiveMarkMs);
    return TRUE;
}

void CPageProfileDlg::set_texts()
{
    // Each entry holds a reference to a member of the global G_UiStr, not a copy, so the texts are
    // read at the moment SetDlgItemText runs.
    auto const& s = G_UiStr;
    struct Text {
        int id;
        std::string const& text;
    } const texts[] = {
        { IDC_TITLE, s.IDS_PROFILE_LIST }, { IDC_ADD, s.IDS_PROF_ADD }, { IDC_EDIT, s.IDS_PROF_EDIT },
        { IDC_DELETE, s.IDS_PROF_DEL }, { IDC_ACTIVATE, s.IDS_PROF_ACTIVATE }, { IDC_IMPORT, s.IDS_PROF_IMPORT },
        { IDC_EXPORT, s.IDS_PROF_EXPORT }, { IDC_PROFILE_LABEL, s.IDS_PROF_PROFILE }, { IDC_SSID_LABEL, s.IDS_PROF_SSID },
        { 1046, s.IDS_PROF_NETTYPE }, { 1047, s.IDS_PROF_AUTH }, { 1048, s.IDS_PROF_ENCRYP }, { 1049, s.IDS_PROF_USE8021X },
        { 1050, s.IDS_PROF_TX_POWER }, { 1051, s.IDS_PROF_CHANNEL }, { 1052, s.IDS_PROF_POWER_SAVE_MODE },
        { 1053, s.IDS_PROF_RTS_THRESHOLD }, { 1054, s.IDS_PROF_FRAG_THRESHOLD },
    };
    for (Text const& t : texts)
        SetDlgItemText(t.id, t.text.c_str());
    // All six buttons get centred text and the same shading that the SSO page's Apply button gets.
    for (CShadeButtonST* button : { &m_btnAdd, &m_btnEdit, &m_btnDelete, &m_btnActivate, &m_btnImport, &m_btnExport }) {
        button->m_bLeftAlignedText = FALSE;
        button->ConfigureShading(2, 8, 10, 0, 0, 0, 0);
    }
}

void CPageProfileDlg::set_up_list()
{
    // Full-row select lets a click on any cell pick the whole row. Header drag-and-drop changes
    // only the order columns are shown in, not their subitem indices.
    m_listProfile.SetExtendedStyle(m_listProfile.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    CBitmap strip;
    // The strip is added only when both the image list and the bitmap are created. Otherwise the
    // list has no images to draw.
    if (m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, kImageGrow) && strip.LoadBitmap(kImageBitmap))
        m_imageList.Add(&strip, kImageMask);
    CRect rect;
    // The widths are worked out from the list's outer window rectangle.
    m_listProfile.GetWindowRect(&rect);
    int index = 0;
    for (ColumnSpec const& c : kColumns)
        m_listProfile.InsertColumn(index++, c.title, c.format, static_cast<int>(rect.Width() * c.fraction));
}

void CPageProfileDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}

LRESULT CPageProfileDlg::OnNcHitTest(CPoint) { return PageNcHitTest(*this); }

void CPageProfileDlg::OnDestroy()
{
    // The timer is killed only if one was started, and the id is cleared afterwards so a second
    // destroy does not kill it again.
    if (m_nTimer)
        KillTimer(TIMER_ACTIVE_MARK);
    m_nTimer = 0;
    CResizeDlg::OnDestroy();
}

// [SECTION] Rows

void CPageProfileDlg::RefreshProfileList(BOOL bSelectFirst)
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CPageProfileDlg::RefreshProfileList\n");
    // The rows are emptied before the read, so a failed read (an empty optional) leaves an empty
    // list rather than the old rows.
    m_aryProfile.clear();
    std::vector<WLANPROFILE> const records = station::core::read_stored_profiles().value_or(std::vector<WLANPROFILE> {});
    bool active_listed = false;
    for (WLANPROFILE const& p : records) {
        ProfileListItem row;
        row.strID.Format("%u", p.nProfileID);
        row.strName = wlan::profile::name_of(p).c_str();
        row.strSSID = wlan::profile::read_ssid(p).c_str();
        // A row counts as unsecured only for open authentication with no encryption. For example,
        // open authentication with WEP is marked secured.
        row.bSecured = !(p.enumAuthenMode == AUTH_OPEN && p.enumEncryStatus == ENC_NONE);
        row.nNetworkType = station::profiles::NetworkIndex(p.enumNetworkType);
        // This records whether m_strProfile names any row, with case ignored.
        active_listed = active_listed || row.strName.CompareNoCase(m_strProfile) == 0;
        m_aryProfile.push_back(row);
    }
    // Only a value of exactly 1 selects row 0. In that case ShowDetail also runs below, once the
    // window exists.
    if (bSelectFirst == 1 && RowCount() > 0)
        select_row(0);
    show_row_count();
    bool const rows = RowCount() > 0;
    // If rows exist but none carries the active name, the name is dropped so that mark_row finds
    // nothing. With zero rows the name is kept.
    if (rows && !active_listed)
        m_strProfile.Empty();
    enable({ IDC_DELETE, IDC_EDIT, IDC_ACTIVATE, IDC_EXPORT }, rows);
    // The panel describes the row just selected, not the one shown before the list was read
    // again (after a save it kept the old profile's security beside row 0).
    if (bSelectFirst == 1 && m_hWnd)
        ShowDetail();
    // This comes after the enable call above so that a user who is not allowed keeps these buttons
    // disabled whatever the row count.
    if (!user_allowed())
        enable({ IDC_ADD, IDC_DELETE, IDC_EDIT, IDC_IMPORT, IDC_EXPORT }, false);
}

void CPageProfileDlg::show_row_count()
{
    // The list may not have a window yet when rows are read, so the count is set only once it
    // does.
    if (!m_listProfile.m_hWnd)
        return;
    m_listProfile.SetItemCountEx(RowCount());
    // Rows are redrawn from the top visible one to the last. This is skipped for an empty list,
    // where RowCount() - 1 would be -1.
    if (RowCount() > 0)
        m_listProfile.RedrawItems(m_listProfile.GetTopIndex(), RowCount() - 1);
    m_listProfile.Invalidate();
}

LRESULT CPageProfileDlg::OnGetCellText(WPARAM, LPARAM lParam)
{
    // A request for a row outside the current count, for example one removed since the count was
    // set, is answered with nothing filled in.
    auto* cell = reinterpret_cast<QuickCellRequest*>(lParam);
    if (cell && cell->m_nItem >= 0 && cell->m_nItem < RowCount())
        fill_cell(*cell, Row(cell->m_nItem));
    return 0;
}

void CPageProfileDlg::fill_cell(QuickCellRequest& cell, ProfileListItem const& row) const
{
    // -1 means no image. Text columns leave the cell's image fields alone.
    int image = -1;
    switch (cell.m_nSubItem) {
    // A mark of 0 shows the connected image and 1 the active image. Any other value, such as the
    // -1 from UpdateActiveMark's reset, shows none.
    case COL_MARK: image = row.nMark == 0 ? IMAGE_CONNECTED : row.nMark == 1 ? IMAGE_ACTIVE : -1; break;
    case COL_ID: cell.m_strText = row.strID; break;
    case COL_NAME: cell.m_strText = row.strName; break;
    case COL_SSID: cell.m_strText = row.strSSID; break;
    case COL_SECURED: image = row.bSecured ? IMAGE_SECURED : -1; break;
    // Network index 0 is ad hoc; every other index shows the infrastructure image.
    case COL_NETWORK: image = row.nNetworkType == 0 ? IMAGE_ADHOC : IMAGE_INFRASTRUCTURE; break;
    default: break;
    }
    if (image >= 0) {
        cell.m_nImage = image;
        cell.m_hImageList = m_imageList.GetSafeHandle();
        cell.m_bCenterImage = 1;
    }
}

// [SECTION] The active row's mark

void CPageProfileDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_ACTIVE_MARK)
        UpdateActiveMark();
}

// This returns the first row whose name equals m_strProfile with case ignored. It returns -1 when
// the name is empty or no row matches.
int CPageProfileDlg::mark_row() const
{
    if (m_strProfile.IsEmpty())
        return -1;
    for (int i = 0; i < RowCount(); ++i)
        if (Row(i).strName.CompareNoCase(m_strProfile) == 0)
            return i;
    return -1;
}

void CPageProfileDlg::UpdateActiveMark()
{
    // With no active row, the marks already set stay as they are.
    int const found = mark_row();
    if (found < 0)
        return;
    WLAN_STATUS link {};
    WLAN_STATUS_REQUEST request {};
    request.Switch[1] = 1;
    G_VxWlLib.VXWL_QueryWLANStatus(&link, request);
    VXWL_U32 wps = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&wps);
    ProfileListItem const& row = Row(found);
    // The mark starts at 1 (active). LinkMark decides from the link and WPS state when it can.
    // Otherwise ProfileMark decides, comparing the stored channel with the link's channel for ad
    // hoc profiles; an infrastructure profile passes 0 for both.
    int mark = 1;
    if (auto const early = station::profiles::LinkMark(link, wps != 0, m_bActiveProfile != 0, row.strSSID.str()))
        mark = *early;
    else {
        WLANPROFILE record {};
        G_VxWlLib.VXWL_ReadProfileData(&record, row.strName);
        bool const adhoc = station::profiles::NetworkIndex(record.enumNetworkType) == 0;
        mark = station::profiles::ProfileMark(adhoc, adhoc ? G_VxWlLib.VXWL_FrequencyToChannel(VXWL_U32(record.lFreq)) : 0,
            adhoc ? G_VxWlLib.VXWL_FrequencyToChannel(link.FrequencyKHz) : 0);
    }
    // On an OS value of 10 or more, marks are rewritten only when bActiveProfileIcon is 1.
    // Otherwise the queries above run and the old marks remain.
    if (G_VxWlLib.VXWL_GetWinOS() >= 10 && G_VxWlLib.bActiveProfileIcon != 1)
        return;
    // Every mark is cleared first so that only the found row carries one. found comes from
    // mark_row, which stays inside RowCount().
    for (ProfileListItem& r : m_aryProfile)
        r.nMark = -1;
    m_aryProfile[std::size_t(found)].nMark = mark;
    if (m_listProfile.m_hWnd && RowCount() > 0)
        m_listProfile.RedrawItems(m_listProfile.GetTopIndex(), RowCount() - 1);
}
