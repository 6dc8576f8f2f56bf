/*
 * A resizable dialog that puts a CTabDialog host over its upper part and keeps the template's OK
 * and Cancel buttons below it. OnInitDialog builds the shared font and creates the host, then runs
 * CreatePages; only when both succeed does it place the host and style OK and Cancel. The host
 * holds one shaded button per entry of m_tabs, each at a placeholder control, with the pages under
 * them. Tab ids reach their buttons through the matching index in m_btnTabs.
 */
#include "station/profiles/TabbedEditorDlg.h"

#include "station/controls/CTabDialog.h"
#include "station/controls/PageFrame.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"

namespace {

// Tab buttons are children of the host, shown as soon as they are created and reachable with the
// Tab key.
constexpr DWORD kTabButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

}

BEGIN_MESSAGE_MAP(CTabbedEditorDlg, CResizeDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTabbedEditorDlg::CTabbedEditorDlg(UINT idd, CWnd* parent, std::span<TabButton const> tabs, int first_place)
    : CResizeDlg(idd, parent)
    , m_tabs(tabs)
    , m_firstPlace(first_place)
{
}

CTabbedEditorDlg::~CTabbedEditorDlg() = default;

void CTabbedEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OK, m_btnOK);
    DDX_Control(pDX, IDC_CANCEL, m_btnCancel);
}

BOOL CTabbedEditorDlg::OnInitDialog()
{
    // The base runs first: DoDataExchange binds m_btnOK and m_btnCancel, which the loop below
    // styles.
    CResizeDlg::OnInitDialog();
    m_font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<BYTE>(G_UiStr.nCharSet), 0, 0, 0, 0, G_UiStr.strFaceName.c_str());
    m_pTabDlg = std::make_unique<CTabDialog>(CTabDialog::IDD, this);
    // A failed host or page creation returns before anything is placed or styled.
    if (!m_pTabDlg->Create(CTabDialog::IDD, this) || !CreatePages())
        return FALSE;
    place_tab_host();
    // References, so the loop changes the members themselves and not copies held by the
    // initializer list.
    struct Button {
        CShadeButtonST& button;
        std::string const& text;
    };
    for (Button const& b : { Button { m_btnOK, G_UiStr.IDS_OK }, Button { m_btnCancel, G_UiStr.IDS_CANCEL } }) {
        b.button.SetWindowText(b.text.c_str());
        b.button.m_bLeftAlignedText = FALSE;
        b.button.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
        b.button.SetFont(&m_font);
    }
    return TRUE;
}

// Button i sits on the rectangle of control m_firstPlace + i, so with m_firstPlace 1000 and three
// tabs it uses 1000, 1001 and 1002; the first failed Create stops the loop, and the buttons
// already made are kept.
BOOL CTabbedEditorDlg::make_tab_buttons()
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        auto button = std::make_unique<CShadeButtonST>();
        if (!button->Create(m_tabs[i].text->c_str(), kTabButtonStyle, placeholder(m_firstPlace + int(i)), m_pTabDlg.get(),
                UINT(m_tabs[i].id)))
            return FALSE;
        button->SetFont(&m_font);
        button->ConfigureShading(4, 8, 40, 5, 0, RGB(180, 180, 180), RGB(0, 255, 0));
        // Pushed only after a successful Create, so index i here matches m_tabs[i].
        m_btnTabs.push_back(std::move(button));
    }
    return TRUE;
}

// The host covers the dialog down to the tab area's bottom; the pages fill the tab area. The
// host goes first among the editor's children, before the template's OK and Cancel: the focus
// a shown editor takes and the Tab order then start at the tab buttons and the page, where the
// user begins, and end at OK and Cancel, as the editor reads from top to bottom.
void CTabbedEditorDlg::place_tab_host()
{
    CRect client;
    GetClientRect(&client);
    // With a 500×400 client and a tab area ending at 300, the host becomes 500×300 at the origin,
    // and OK and Cancel stay visible below it.
    CRect const area = placeholder(IDC_TAB_AREA);
    ::SetWindowPos(m_pTabDlg->m_hWnd, HWND_TOP, 0, 0, client.Width(), area.bottom, SWP_SHOWWINDOW);
    m_pTabDlg->MovePages(area, 0);
}

// Screen coordinates are turned into client coordinates corner by corner: CRect stores left, top,
// right and bottom in that order, so &left and &right serve as two POINTs.
CRect CTabbedEditorDlg::placeholder(int id) const
{
    CRect rect;
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rect);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect.right));
    return rect;
}

CShadeButtonST* CTabbedEditorDlg::tab_button(int id)
{
    // Both sizes bound the search, so a partly built button list never indexes past its end; the
    // first matching id wins.
    for (std::size_t i = 0; i < m_tabs.size() && i < m_btnTabs.size(); ++i)
        if (m_tabs[i].id == id)
            return m_btnTabs[i].get();
    return nullptr;
}

void CTabbedEditorDlg::enable_tab_button(int id, BOOL enable)
{
    if (CShadeButtonST* button = tab_button(id); button && button->m_hWnd)
        button->EnableWindow(enable);
}

void CTabbedEditorDlg::click_tab_button(int id)
{
    // BM_CLICK makes the button notify the host just as a mouse click would.
    if (CShadeButtonST* button = tab_button(id); button && button->m_hWnd)
        button->SendMessage(BM_CLICK);
}

HWND CTabbedEditorDlg::config_window() const
{
    // The services' window comes first; otherwise the parent's window is used, or nullptr when
    // neither exists.
    if (HWND window = hide_dlg_services().config_window())
        return window;
    CWnd* const parent = m_hWnd ? GetParent() : nullptr;
    return parent ? parent->m_hWnd : nullptr;
}

void CTabbedEditorDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPageTopLine(*this, dc);
}
