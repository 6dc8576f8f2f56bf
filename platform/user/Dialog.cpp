// The dialog window class "#32770". Its procedure hands each message to the dialog's DLGPROC
// (kept at DWLP_DLGPROC) and does the default dialog work for what that leaves. Templates
// and controls are built on top of this by the dialog manager. The default work keeps the
// dialog's focus: deactivated, the dialog remembers the control holding the focus; activated
// or given the focus, it hands the focus back to that control when it can still take it, else
// to its first tab stop.
#include "platform/user/Input.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

#include <map>

namespace platform::user {

namespace {

// A dialog procedure's own return value is the message's result for these; for the others
// the result is what the procedure stored at DWLP_MSGRESULT.
bool returns_directly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    }
    return false;
}

constexpr int COLOR_BTNFACE_INDEX = 15;

// The control each dialog held the focus on when it was last deactivated (user-interface
// thread only).
std::map<HWND, HWND>& saved_focus()
{
    static std::map<HWND, HWND> saved;
    return saved;
}

bool usable(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// The first visible, enabled WS_TABSTOP control in z-order, looking inside the children
// that are control parents (child dialogs with DS_CONTROL).
HWND first_tab_stop(HWND parent)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!usable(child))
            continue;
        if (GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (HWND inner = first_tab_stop(child))
                return inner;
        } else if (GetWindowLong(child, GWL_STYLE) & WS_TABSTOP) {
            return child;
        }
    }
    return nullptr;
}

// Where the focus goes when the dialog gets it: the remembered control, else the one already
// holding it inside the dialog (set while the dialog was made), else the first tab stop.
void restore_focus(HWND dialog)
{
    auto it = saved_focus().find(dialog);
    HWND target = it != saved_focus().end() ? it->second : nullptr;
    if (target && !(IsWindow(target) && IsChild(dialog, target) && usable(target)))
        target = nullptr;
    HWND const focus = GetFocus();
    if (!target && focus && IsChild(dialog, focus))
        return;
    if (!target)
        target = first_tab_stop(dialog);
    if (target && target != focus)
        SetFocus(target);
}

LRESULT on_activate(HWND dialog, WPARAM wparam)
{
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND const focus = GetFocus();
        if (focus && IsChild(dialog, focus))
            saved_focus()[dialog] = focus;
        return 0;
    }
    if (!IsIconic(dialog))
        restore_focus(dialog);
    return 0;
}

LRESULT default_dialog_work(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        auto const& hooks = paint_hooks();
        if (!wparam || !hooks.fill_rect)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        hooks.fill_rect(reinterpret_cast<HDC>(wparam), client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE_INDEX + 1));
        return 1;
    }
    case WM_CLOSE:
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_INITDIALOG:
        return 0;
    case WM_ACTIVATE:
        return on_activate(hwnd, wparam);
    case WM_SETFOCUS:
        restore_focus(hwnd);
        return 0;
    case WM_NCDESTROY:
        saved_focus().erase(hwnd);
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

struct DialogClassRegistration {
    DialogClassRegistration()
    {
        WNDCLASSEX wc {};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = "#32770";
        register_system_class(wc);
    }
};

DialogClassRegistration const registration;

}

}

using namespace platform::user;

extern "C" {

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, message, wparam, lparam);
        if (!IsWindow(hwnd))
            return handled;
        if (handled)
            return returns_directly(message) ? handled : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
    }
    return default_dialog_work(hwnd, message, wparam, lparam);
}

}
