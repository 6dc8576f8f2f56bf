/*
 * Shows a modal prompt for a one-time identity and password and hands the answer to a thread that
 * waits for it. One process-wide Answer record, guarded by its mutex, holds the result code and
 * the confirmed credentials. The code is 0 while pending, 1 for OK and 2 for Cancel. Only the
 * first non-zero result set after BeginWait is kept until the next BeginWait. The user-interface
 * thread runs WaitForInput, whose modal loop is ended through EndWait by OK, Cancel, hiding or
 * destroying the dialog. Another thread can block in WaitForAnswer and then read
 * ConfirmedCredentials, and AbortWaits releases such a waiter without touching any window.
 */
#include "station/profiles/PeapSettingDlg.h"

#include "platform/user/ClockThreads.h"

#include "platform/user/WindowCore.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

// Shared by every dialog instance. result is the answer code; identity and password are filled
// only when OK answers before any other result.
struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    int result { 0 };
    std::string identity;
    std::string password;
};

Answer& answer()
{
    // A function-local static, so the record is built on first use, whichever thread gets there
    // first.
    static Answer a;
    return a;
}

// `text` cut to 127 bytes without splitting a UTF-8 character.
std::string credential_text(CString const& text)
{
    std::string s = text.str();
    if (s.size() <= 127)
        return s;
    // Example: if bytes 126 and 127 form one two-byte character, s[127] is a continuation byte
    // (10xxxxxx), so n drops to 126 and 126 bytes are kept; an ASCII byte at 127 keeps all 127.
    std::size_t n = 127;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

void copy_field(char (&field)[128], std::string const& text)
{
    // Zero-filling first and copying at most 127 bytes leaves at least the last byte zero, so the
    // field is always NUL-terminated with no stale tail.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

struct MethodTexts {
    char const* title;
    char const* identity_label;
    char const* password_label;
    bool identity_enabled;
};

// Only PEAP and EAP-FAST get the tunnel labels and an editable identity; any other method asks
// just for a new password.
MethodTexts texts_for(std::uint32_t method)
{
    switch (method) {
    case EAP_PEAP: return { "Peap Setting - One Time Password", "Tunnel Identity", "Tunnel Password", true };
    case EAP_FAST: return { "EapFast Setting - One Time Password", "Tunnel Identity", "Tunnel Password", true };
    default: return { "Enter your new password", "Identity", "Password", false };
    }
}

}

BEGIN_MESSAGE_MAP(CPeapSettingDlg, CResizeDlg)
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_BN_CLICKED(CPeapSettingDlg::IDC_OK, OnButtonOK)
ON_BN_CLICKED(CPeapSettingDlg::IDC_CANCEL, OnButtonCancel)
END_MESSAGE_MAP()

CPeapSettingDlg::CPeapSettingDlg(CWnd* pParent)
    : CResizeDlg(IDD, pParent)
{
    // Zeroes the profile record from which the texts, the ID mode and the stored credentials are
    // read and written.
    std::memset(m_pProfile.get(), 0, sizeof(WLANPROFILE));
}

CPeapSettingDlg::~CPeapSettingDlg() = default;

void CPeapSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OK, m_btnOK);
    DDX_Control(pDX, IDC_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_IDENTITY, m_editIdentity);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Text(pDX, IDC_IDENTITY, m_strIdentity);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

BOOL CPeapSettingDlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    MarkEditSecret(::GetDlgItem(m_hWnd, IDC_PASSWORD));
    SetWindowText("PeapSettingDlg");
    m_font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<BYTE>(G_UiStr.nCharSet), 0, 0, 0, 0,
        G_UiStr.strFaceName.c_str());
    init_texts();
    return TRUE;
}

void CPeapSettingDlg::init_texts()
{
    // These tunnel labels are only the first texts; show_texts_for_method replaces them from the
    // method each time the dialog is shown.
    SetCtrlText(m_hWnd, ::GetDlgItem(m_hWnd, IDC_LABEL_IDENTITY), G_UiStr.IDS_TUNNEL_ID);
    SetCtrlText(m_hWnd, ::GetDlgItem(m_hWnd, IDC_LABEL_PASSWORD), G_UiStr.IDS_TUNNEL_PASSWORD);
    for (int id : { IDC_DESCRIPTION, IDC_LABEL_IDENTITY, IDC_LABEL_PASSWORD, IDC_IDENTITY, IDC_PASSWORD }) {
        if (CWnd* control = GetDlgItem(id))
            control->SetFont(&m_font);
    }
    // 127 matches the cut in credential_text and leaves room for the terminator in the 128-byte
    // fields.
    for (int id : { IDC_IDENTITY, IDC_PASSWORD })
        SendDlgItemMessage(id, EM_LIMITTEXT, 127);
    struct Face {
        CShadeButtonST& button;
        std::string const& text;
    };
    for (Face const& f : { Face { m_btnOK, G_UiStr.IDS_OK }, Face { m_btnCancel, G_UiStr.IDS_CANCEL } }) {
        // A button not attached to its control has no window and is skipped.
        if (!f.button.m_hWnd)
            continue;
        f.button.SetWindowText(f.text.c_str());
        f.button.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
        f.button.SetFont(&m_font);
    }
}

// A prompt that is hidden while an answer is awaited can no longer be answered: the wait ends
// as Cancel.
void CPeapSettingDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizeDlg::OnShowWindow(bShow, nStatus);
    if (bShow)
        show_texts_for_method();
    else
        EndWait(2);
}

void CPeapSettingDlg::show_texts_for_method()
{
    MethodTexts const t = texts_for(m_pProfile->enumAuthenProtocol);
    SetWindowText(t.title);
    std::string const description = std::string("Description : ") + t.title;
    SetCtrlText(m_hWnd, ::GetDlgItem(m_hWnd, IDC_DESCRIPTION), description);
    SetCtrlText(m_hWnd, ::GetDlgItem(m_hWnd, IDC_LABEL_IDENTITY), t.identity_label);
    SetCtrlText(m_hWnd, ::GetDlgItem(m_hWnd, IDC_LABEL_PASSWORD), t.password_label);
    // Pushes m_strIdentity and m_strPassword into the edits, so whatever those members hold
    // reappears in the prompt.
    UpdateData(FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IDENTITY), t.identity_enabled);
    // With the identity disabled, focus goes straight to the password edit.
    if (!t.identity_enabled)
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_PASSWORD));
}

void CPeapSettingDlg::OnButtonOK()
{
    // Reads both edits before checking; an empty field only shows a message and leaves the wait
    // pending.
    UpdateData(TRUE);
    if (m_strIdentity.IsEmpty()) {
        ShowMessageBox("Must input Identity");
        return;
    }
    if (m_strPassword.IsEmpty()) {
        ShowMessageBox("Must input Password");
        return;
    }
    std::string const identity = credential_text(m_strIdentity);
    std::string const password = credential_text(m_strPassword);
    // A machine identity stays as stored; the library still gets the typed one.
    if (m_pProfile->nIDModeIndex != 1)
        copy_field(m_pProfile->chID, identity);
    copy_field(m_pProfile->chPassword, password);
    // The library gets its own zeroed copies, since with a machine identity the profile's ID field
    // keeps the stored value.
    char id_buffer[128];
    char password_buffer[128];
    copy_field(id_buffer, identity);
    copy_field(password_buffer, password);
    G_VxWlLib.VXWL_WriteIDnPasswd(id_buffer, password_buffer);
    {
        std::lock_guard lock(answer().mutex);
        // Credentials are recorded only while no answer has come; after a Cancel they stay empty
        // and the EndWait(1) below keeps result 2.
        if (answer().result == 0) {
            answer().identity = identity;
            answer().password = password;
        }
    }
    // The credentials are stored before EndWait, so a waiter woken by it already sees them.
    EndWait(1);
    tell_main_window();
}

void CPeapSettingDlg::OnButtonCancel()
{
    EndWait(2);
    tell_main_window();
}

void CPeapSettingDlg::OnDestroy()
{
    CResizeDlg::OnDestroy();
    EndWait(2);
}

void CPeapSettingDlg::tell_main_window()
{
    // SendMessage returns only after the owner has handled the message.
    if (HWND main = CWnd::GetSafeOwner_(nullptr))
        ::SendMessage(main, MSG_SHOW_PEAPSETTING, 0, 0);
}

void CPeapSettingDlg::EndWait(int result)
{
    {
        std::lock_guard lock(answer().mutex);
        // The first answer wins; later calls only repeat the wake-up.
        if (answer().result == 0)
            answer().result = result;
        platform::wake_parked(&answer());
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    answer().given.notify_all();
    // The modal loop, if still running, ends with the stored result, which may be an earlier
    // answer rather than `result`.
    if (m_hWnd && ContinueModal())
        EndModalLoop(Answer());
}

int CPeapSettingDlg::WaitForInput(DWORD flags)
{
    // Clears the previous prompt's answer, which would otherwise stick because only the first
    // result after a reset is kept.
    BeginWait();
    // Without a window no loop can run, so the wait ends as Cancel.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return 2;
    int const looped = RunModalLoop(flags);
    int const result = Answer();
    if (result != 0)
        return result;
    // The loop ended without an answer: the program is quitting or the prompt went.
    return looped == -1 ? -1 : 2;
}

void CPeapSettingDlg::BeginWait()
{
    std::lock_guard lock(answer().mutex);
    answer().result = 0;
    answer().identity.clear();
    answer().password.clear();
}

// Blocks the calling thread until EndWait or AbortWaits sets a result, rechecking under the mutex;
// each false check parks again. Returns 1 or 2.
int CPeapSettingDlg::WaitForAnswer()
{
    std::unique_lock lock(answer().mutex);
    // Parked: the answer comes from the user-interface thread, which a test drives.
    platform::ParkedScope parked(&answer(), "waiting for the password prompt's answer");
    answer().given.wait(lock, [&] {
        if (answer().result != 0)
            return true;
        parked.park();
        return false;
    });
    return answer().result;
}

// Both strings are empty unless OK answered first since the last BeginWait.
void CPeapSettingDlg::ConfirmedCredentials(std::string& identity, std::string& password)
{
    std::lock_guard lock(answer().mutex);
    identity = answer().identity;
    password = answer().password;
}

// Sets Cancel and wakes waiters like EndWait, but touches no window, so a thread without the
// dialog can call it.
void CPeapSettingDlg::AbortWaits()
{
    {
        std::lock_guard lock(answer().mutex);
        if (answer().result == 0)
            answer().result = 2;
        platform::wake_parked(&answer());
    }
    answer().given.notify_all();
}

int CPeapSettingDlg::Answer()
{
    std::lock_guard lock(answer().mutex);
    return answer().result;
}
