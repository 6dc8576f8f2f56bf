/*
 * Shows the hosted network's BSSID and its stations in a two-column list, refreshed on a timer
 * only while the page is visible. Showing the page starts the timer and hiding it kills it. Each
 * tick runs refresh, which queries the library, rebuilds m_arrStations and sets the list's item
 * count. The list then asks for each cell's text through QLN_CELLREQUEST, and OnCellRequest
 * answers from m_arrStations. So the rows are as current as the last refresh.
 */
#include "station/features/ExtAPMACTableDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dc.h"
#include "station/controls/PageFrame.h"
#include "station/controls/QuickListRecords.h"
#include "station/core/MacText.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"

#include <algorithm>
#include <cstdio>

namespace {

// The BSSID is shown only when the reported state equals this value; any other state blanks it.
constexpr std::uint32_t kStateRunning = 1;
// An AuthState equal to this shows "Authenticated"; any other value shows "Invalid".
constexpr std::uint32_t kAuthenticated = 1;

CString dashed_mac(BYTE const* mac) { return DashedMacText(mac).c_str(); }

}

BEGIN_MESSAGE_MAP(CExtAPMACTableDlg, CResizeDlg)
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_MESSAGE(QLN_CELLREQUEST, OnCellRequest)
END_MESSAGE_MAP()

CExtAPMACTableDlg::CExtAPMACTableDlg(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
{
}

void CExtAPMACTableDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Text(pDX, IDC_BSSID, m_strBSSID);
}

BOOL CExtAPMACTableDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    // The font follows the loaded string table's charset and face, so that translated labels draw
    // in a font that has their characters.
    m_font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<BYTE>(G_UiStr.nCharSet), 0, 0, 0, 0,
        G_UiStr.strFaceName.c_str());
    SetDlgItemText(IDC_TITLE, G_UiStr.IDS_MAC_TABLE.c_str());
    SetDlgItemText(IDC_BSSID_LABEL, G_UiStr.IDS_SITESUR_BSSID.c_str());
    // Every child control gets the dialog's font, including the list.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->SetFont(&m_font);
    init_list();
    return TRUE;
}

// Two centred columns, each half the list's width.
void CExtAPMACTableDlg::init_list()
{
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    CRect rect;
    // The widths come from the list's size at creation and are not recomputed later. For a
    // 400-pixel list, each column is 200 pixels.
    m_list.GetWindowRect(&rect);
    m_list.InsertColumn(0, "MAC", LVCFMT_CENTER, rect.Width() / 2);
    m_list.InsertColumn(1, "Auth State", LVCFMT_CENTER, rect.Width() / 2);
}

void CExtAPMACTableDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}

LRESULT CExtAPMACTableDlg::OnNcHitTest(CPoint) { return PageNcHitTest(*this); }

void CExtAPMACTableDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // The timer ID is kept so that hiding the page can kill it. The first refresh comes only
        // after kRefreshMs.
        m_nTimer = SetTimer(kRefreshTimer, kRefreshMs, nullptr);
        return;
    }
    if (m_nTimer)
        KillTimer(m_nTimer);
    // Reset so a second hide does not kill the timer again.
    m_nTimer = 0;
}

void CExtAPMACTableDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Other timer IDs go to the base class.
    if (nIDEvent == kRefreshTimer)
        refresh();
    else
        CResizeDlg::OnTimer(nIDEvent);
}

// The record holds at most 50 stations, whatever count it reports.
void CExtAPMACTableDlg::refresh()
{
    m_arrStations.clear();
    // Zero-initialised: if the query writes nothing, the state, and so the BSSID, stays blank and
    // there are no rows.
    HOSTED_NETWORK_STATUS status {};
    G_VxWlLib.VXWL_HostedNetworkQueryStatus(&status);
    m_strBSSID = status.State == kStateRunning ? dashed_mac(status.Bssid) : CString();
    SetDlgItemText(IDC_BSSID, m_strBSSID);
    // For example, a reported count of 60 lists 50 stations; a lower count lists that many.
    std::uint32_t const listed = std::min<std::uint32_t>(status.StationCount, HOSTED_STATUS_MAX_STATIONS);
    for (std::uint32_t i = 0; i < listed; ++i) {
        Station station {};
        std::copy(std::begin(status.Stations[i].MacAddress), std::end(status.Stations[i].MacAddress), station.mac);
        station.auth = status.Stations[i].AuthState;
        m_arrStations.push_back(station);
    }
    int const rows = static_cast<int>(m_arrStations.size());
    // The list holds no items of its own: the count only sets how many rows it will ask about.
    m_list.SetItemCountEx(rows);
    // Guarded because with no rows the last index, rows - 1, would be -1.
    if (rows > 0)
        m_list.RedrawItems(0, rows - 1);
    m_list.Invalidate();
}

LRESULT CExtAPMACTableDlg::OnCellRequest(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<QuickCellRequest*>(lParam);
    // Requests from another window, or for rows past the last refresh, are left unanswered.
    if (!cell || reinterpret_cast<HWND>(wParam) != m_list.m_hWnd || cell->m_nItem < 0
        || cell->m_nItem >= static_cast<int>(m_arrStations.size()))
        return 0;
    Station const& station = m_arrStations[static_cast<std::size_t>(cell->m_nItem)];
    // Column 0 gets the dashed MAC and column 1 the auth text; other columns keep the text they
    // came with.
    if (cell->m_nSubItem == 0)
        cell->m_strText = dashed_mac(station.mac);
    else if (cell->m_nSubItem == 1)
        cell->m_strText = station.auth == kAuthenticated ? "Authenticated" : "Invalid";
    return 0;
}
