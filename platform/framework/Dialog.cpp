/*
 * Builds dialog windows from a template, taken either by id from the resources or from an indirect
 * template. Every creation path first resolves the template and then calls create_from to make the
 * window. After that, handle_init_dialog sends WM_INITDIALOG, and only then does DoModal enter the
 * window core's modal loop or CreateIndirect show the modeless window. OnWndMsg routes
 * WM_INITDIALOG to the virtual OnInitDialog. It also keeps the default-button id and the font in
 * members, so it can answer DM_GETDEFID and WM_GETFONT itself.
 */
#include "platform/framework/Dialog.h"

#include "platform/framework/DialogManager.h"
#include "platform/framework/WinApp.h"
#include "platform/user/WindowCore.h"

using namespace platform::framework;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate)
    , m_nIDTemplate(nIDTemplate)
    , m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)))
    , m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::create_from(DialogResource const& dialog, HWND parent)
{
    if (!build_dialog(dialog, parent, this))
        return FALSE;
    return TRUE;
}

// WM_INITDIALOG: OnInitDialog answers whether the dialog manager sets the focus.
BOOL CDialog::handle_init_dialog(bool modal)
{
    // OnInitDialog may end or destroy the dialog. The check after the send stops the rest of the
    // setup when this handle has expired or the window is gone.
    std::weak_ptr<int> alive = life();
    HWND const hwnd = m_hWnd;
    HWND const first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // The rectangle is taken before WM_INITDIALOG, so centre_after_init sees where the window
    // stood before OnInitDialog could move it.
    RECT created_at {};
    ::GetWindowRect(hwnd, &created_at);
    // The answer is OnInitDialog's value, which OnWndMsg stores in the result.
    LRESULT const focus = ::SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (alive.expired() || !::IsWindow(hwnd))
        return FALSE;
    centre_after_init(hwnd, created_at, modal);
    initialize_keyboard_cues(hwnd);
    if (focus && first && ::IsWindow(first))
        dialog_set_focus(hwnd, first);
    return focus != 0;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_INITDIALOG:
        *pResult = OnInitDialog();
        return TRUE;
    case DM_GETDEFID:
        // The dialog manager sees the default-button messages only after the message map:
        // they share their numbers (WM_USER + 0 and + 1) with private messages of dialogs.
        if (CWnd::OnWndMsg(message, wParam, lParam, pResult))
            return TRUE;
        *pResult = m_bHasDefID ? MAKELRESULT(static_cast<WORD>(m_nDefID), DC_HASDEFID) : 0;
        return TRUE;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the redraw flag.
        if (LOWORD(lParam))
            Invalidate();
        *pResult = 0;
        return TRUE;
    case WM_GETFONT:
        *pResult = reinterpret_cast<LRESULT>(m_hFont);
        return TRUE;
    case DM_SETDEFID:
        if (CWnd::OnWndMsg(message, wParam, lParam, pResult))
            return TRUE;
        m_nDefID = static_cast<UINT>(wParam);
        m_bHasDefID = true;
        *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

INT_PTR CDialog::DoModal()
{
    // A template recorded by InitModalIndirect takes precedence over m_nIDTemplate.
    DialogResource const* dialog = m_pIndirect ? m_pIndirect : resources().dialog(static_cast<int>(m_nIDTemplate));
    if (!dialog)
        return -1;
    HWND const owner = GetSafeOwner_(m_pParentWnd);
    // The copy leaves the shared resource unchanged. Clearing WS_CHILD makes the modal dialog a
    // top-level window owned by `owner`.
    DialogResource modal = *dialog;
    modal.style &= ~WS_CHILD;
    if (!create_from(modal, owner))
        return -1;
    HWND const hwnd = m_hWnd;
    handle_init_dialog(true);
    // When OnInitDialog ended or destroyed the window, IDCANCEL is answered without entering the
    // loop.
    if (!::IsWindow(hwnd))
        return IDCANCEL;
    return platform::user::run_dialog_modal(hwnd, owner);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate));
    if (!m_nIDHelp)
        m_nIDHelp = nIDTemplate;
    // The null template makes CreateIndirect look the dialog up by the m_nIDTemplate just set.
    return CreateIndirect(static_cast<LPCDLGTEMPLATE>(nullptr), pParentWnd);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    auto const* locked = static_cast<LPCDLGTEMPLATE>(hDialogTemplate);
    // The handle is used directly as a template pointer. A null handle, or a template that
    // template_of does not know, answers FALSE.
    return locked && template_of(locked) && CreateIndirect(locked, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    // This only records the template and parent; DoModal makes the window.
    m_pIndirect = template_of(lpDialogTemplate);
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return m_pIndirect != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    DialogResource const* dialog = lpDialogTemplate ? template_of(lpDialogTemplate)
                                                    : resources().dialog(static_cast<int>(m_nIDTemplate));
    // A dialog that already has a window is not created again.
    if (!dialog || m_hWnd)
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    CWnd* const main = AfxGetMainWnd();
    // The parent is the given parent if there is one, else the main window unless this dialog is
    // the main window itself, else none.
    HWND const parent = m_pParentWnd ? m_pParentWnd->m_hWnd : (main && main != this ? main->m_hWnd : nullptr);
    DialogResource const copy = *dialog;
    if (!create_from(copy, parent))
        return FALSE;
    HWND const hwnd = m_hWnd;
    // WS_VISIBLE is read from the template, because the window is shown only after OnInitDialog.
    bool const visible = copy.style & WS_VISIBLE;
    if (!handle_init_dialog()) {
        // OnInitDialog answering FALSE refuses a modeless dialog.
        if (::IsWindow(hwnd) && m_hWnd == hwnd)
            DestroyWindow();
        return FALSE;
    }
    if (visible && ::IsWindow(hwnd))
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
    return ::IsWindow(hwnd);
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    ExecuteDlgInit(m_nIDTemplate);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When the data exchange fails, the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const
{
    if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE))
        dialog_set_focus(m_hWnd, next);
}

void CDialog::PrevDlgCtrl() const
{
    if (HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE))
        dialog_set_focus(m_hWnd, previous);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl && pWndCtrl->m_hWnd)
        dialog_set_focus(m_hWnd, pWndCtrl->m_hWnd);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    // Going through the message lets a message-map handler for DM_GETDEFID answer before the
    // stored id.
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    bool const keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    // Only keyboard messages for the dialog or its descendants are handed on. IsDialogMessage
    // dispatches whatever it takes, so a TRUE answer means the message needs no further dispatch.
    if (!keyboard || !m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
