/*
 * Two dialogs pick a peer address and a traffic identifier for a block-ack agreement. They share a
 * base that fills the TID combo with 0-7 and a one-column peer list, then turns the chosen row
 * back into MAC bytes through the library's converter. The add dialog lists peers built from the
 * library's MAC table and also checks a window size. The delete dialog lists the peers it was
 * given, leaving out all-zero addresses, and hides the TID controls when one_agreement is 0.
 * Results are left in m_byMac and m_nTID, plus m_nWindowSize for the add dialog.
 */
#include "accesspoint/pages/BlockAckDialogs.h"

#include "accesspoint/core/UiStr.h"
#include "accesspoint/core/VxApApi.h"
#include "accesspoint/pages/PageTexts.h"
#include "accesspoint/pages/SheetModalGuard.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <cstdlib>

namespace hotvane {

namespace {

// TIDs run from 0 to 7. Row text handed to the converter is cut to kNameBuffer - 1 bytes and
// terminated.
constexpr int kTidCount = 8;
constexpr std::size_t kNameBuffer = 128;

}

// [SECTION] Shared

void CBlockAckDialogBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TID, m_cmbTid);
    DDX_Control(pDX, IDC_PEERS, m_listPeers);
}

// The guard stays in scope while the modal box is shown; the box's return value is passed on to
// the caller.
int CBlockAckDialogBase::message(std::string const& text)
{
    CSheetModalGuard guard;
    return ::MessageBox(m_hWnd, text.c_str(), G_UiStr.IDS_APCONFIGMSG.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CBlockAckDialogBase::set_up(std::string const& caption, std::vector<BlockAckMac> const& peers)
{
    SetWindowText(caption.c_str());
    SetDlgItemText(IDC_TID_LABEL, G_UiStr.IDS_ADD_BLOCKACK_TID.c_str());
    SetDlgItemText(IDC_PEERS_LABEL, G_UiStr.IDS_ADD_BLOCKACK_AVAIL_BSSID.c_str());
    SetDlgItemText(IDOK, G_UiStr.IDS_ADD_BLOCKACK_CONFIRM.c_str());
    SetDlgItemText(IDCANCEL, G_UiStr.IDS_ADD_BLOCKACK_CANCEL.c_str());
    // Each item's text is the decimal form of its own index, so take_choice can turn the text back
    // into the TID with atoi.
    for (int tid = 0; tid < kTidCount; ++tid)
        m_cmbTid.AddString(std::to_string(tid).c_str());
    m_cmbTid.SetCurSel(0);
    CRect rect;
    m_listPeers.GetClientRect(&rect);
    m_listPeers.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The single column takes nine tenths of the list's client width.
    m_listPeers.InsertColumn(0, "BSSID", LVCFMT_LEFT, rect.Width() * 9 / 10, 0);
    for (auto const& peer : peers)
        m_listPeers.InsertItem(m_listPeers.GetItemCount(), MacText(peer.data()).c_str());
    // The first row is preselected, so OK works without a click when at least one peer is listed.
    if (m_listPeers.GetItemCount() > 0)
        m_listPeers.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The selection is checked before its text is read.
bool CBlockAckDialogBase::take_choice()
{
    // An empty list or no selected row is refused with the same message before any row text is
    // read.
    int const sel = m_listPeers.GetNextItem(-1, LVNI_SELECTED);
    if (m_listPeers.GetItemCount() == 0 || sel < 0) {
        message(G_UiStr.IDS_ADD_BLOCKACK_BSSID_ERR_MSG);
        return false;
    }
    char text[kNameBuffer] {};
    std::string const shown = m_listPeers.GetItemText(sel, 0).GetString();
    std::copy_n(shown.begin(), std::min(shown.size(), kNameBuffer - 1), text);
    G_VxApApi.VXAP_ConvertMACStrToByte(text, m_byMac.data());
    CString tid;
    // With no TID selection, item 0 is read, giving TID 0.
    m_cmbTid.GetLBText(std::max(m_cmbTid.GetCurSel(), 0), tid);
    m_nTID = std::atoi(tid.GetString());
    return true;
}

// [SECTION] Add

CAddBlockAckDlg::CAddBlockAckDlg(bool originator, CWnd* pParent)
    : CBlockAckDialogBase(IDD, pParent)
    , m_bOriginator(originator)
{
}

void CAddBlockAckDlg::DoDataExchange(CDataExchange* pDX)
{
    CBlockAckDialogBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WINDOW, m_nWindowSize);
}

BOOL CAddBlockAckDlg::OnInitDialog()
{
    CBlockAckDialogBase::OnInitDialog();
    SetDlgItemText(IDC_WINDOW_LABEL, G_UiStr.IDS_ADD_BLOCKACK_WINDOW_SIZE.c_str());
    KT_802_11_MAC_TABLE table {};
    G_VxApApi.VXAP_QueryMacTable(&table);
    set_up(G_UiStr.IDS_TAB_ADD_BLOCK_ACK, BlockAckPeerList(table));
    return TRUE;
}

// A window size outside 1-64 is refused with the direction's message: the dialog stays, the edit
// keeps what was typed and nothing reaches the library.
void CAddBlockAckDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // For example, 0 or 65 is refused. The message depends on whether the dialog was opened for
    // the originator or the recipient side.
    if (!BlockAckWindowSizeValid(m_nWindowSize)) {
        message(m_bOriginator ? G_UiStr.IDS_ADD_BLOCKACK_ORI_WM_SIZE_ERR_MSG : G_UiStr.IDS_ADD_BLOCKACK_REC_WM_SIZE_ERR_MSG);
        return;
    }
    if (take_choice())
        EndDialog(IDOK);
}

// [SECTION] Delete

CDeleteBlockAckDlg::CDeleteBlockAckDlg(bool originator, int one_agreement, std::vector<BlockAckMac> peers, CWnd* pParent)
    : CBlockAckDialogBase(IDD, pParent)
    , m_bOriginator(originator)
    , m_nOneAgreement(one_agreement)
    , m_peers(std::move(peers))
{
}

BOOL CDeleteBlockAckDlg::OnInitDialog()
{
    CBlockAckDialogBase::OnInitDialog();
    // Only addresses with at least one nonzero byte are shown; m_peers itself is left unchanged.
    std::vector<BlockAckMac> shown;
    std::copy_if(m_peers.begin(), m_peers.end(), std::back_inserter(shown), [](BlockAckMac const& mac) {
        return std::any_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b != 0; });
    });
    set_up(G_UiStr.IDS_TAB_DELETE_BLOCK_ACK, shown);
    // With the TID controls hidden, take_choice still reads the combo, which set_up left at 0.
    if (m_nOneAgreement == 0)
        for (int id : { IDC_TID, IDC_TID_LABEL })
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    return TRUE;
}

void CDeleteBlockAckDlg::OnOK()
{
    // Unlike the add dialog, there is no window size to check here.
    if (UpdateData(TRUE) && take_choice())
        EndDialog(IDOK);
}

}
