#include "platform/framework/MessageBox.h"

#include "platform/system/Shell.h"

#include "platform/framework/DialogManager.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/SystemParameters.h"
#include "platform/gdi/Text.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <mutex>

namespace platform::framework {

std::vector<MessageBoxRecord>& message_box_log()
{
    static std::vector<MessageBoxRecord> log;
    return log;
}

namespace {

struct ButtonSpec {
    int id;
    char const* text;
};

std::vector<ButtonSpec> buttons_of(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "&Yes" }, { IDNO, "&No" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "&Yes" }, { IDNO, "&No" }, { IDCANCEL, "Cancel" } };
    }
    return { { IDOK, "OK" } };
}

INT_PTR message_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        int const id = LOWORD(wparam);
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO)
            EndDialog(hwnd, id);
        return TRUE;
    }
    return FALSE;
}

// The stock icon a box's type names, or 0.
int icon_of(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;        // IDI_HAND
    case MB_ICONQUESTION: return 32514;    // IDI_QUESTION
    case MB_ICONEXCLAMATION: return 32515; // IDI_EXCLAMATION
    case MB_ICONASTERISK: return 32516;    // IDI_ASTERISK
    }
    return 0;
}

// Sizes in pixels of what the box shows, measured in the faces it is drawn in: the text in
// the box's font, wrapped at `wrap` pixels, and the title in the caption font.
struct Measured {
    SIZE text {};
    int title {};
};

Measured measure(std::string const& text, std::string const& title, HFONT font, int wrap)
{
    Measured m;
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, font);
    RECT r { 0, 0, wrap, 0 };
    DrawText(dc, text.empty() ? " " : text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    m.text = SIZE { r.right - r.left, r.bottom - r.top };
    NONCLIENTMETRICS metrics = platform::gdi::nonclient_metrics();
    HFONT const caption = CreateFontIndirect(&metrics.lfCaptionFont);
    SelectObject(dc, caption);
    RECT t { 0, 0, 0, 0 };
    DrawText(dc, title.c_str(), -1, &t, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    m.title = t.right - t.left;
    SelectObject(dc, old);
    DeleteObject(caption);
    DeleteDC(dc);
    return m;
}

// Pixels to dialog units, rounded up so that nothing measured is cut.
int to_units_x(int pixels, SIZE units) { return (pixels * 4 + units.cx - 1) / units.cx; }
int to_units_y(int pixels, SIZE units) { return (pixels * 8 + units.cy - 1) / units.cy; }

// The client width in pixels a frame of `style` needs to show `title_width` pixels of title
// whole: the title starts 4 pixels into the caption bar and ends 2 before the close button,
// a square the bar's height less 4, 2 from the bar's right end.
int client_width_for_title(int title_width, DWORD style)
{
    RECT const insets = platform::user::frame_insets(style, 0);
    int const bar = insets.top - insets.left - 1;
    int const window = insets.left + 4 + title_width + 2 + (bar - 4) + 2 + insets.right;
    return window - insets.left - insets.right;
}

// The layout in dialog units: the icon at the left, the text beside it (wrapped at 240 units),
// the buttons centred below; as wide as the text, the buttons and the title need.
DialogResource layout(LPCSTR text, LPCSTR caption, UINT type)
{
    DialogResource d;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE;
    d.caption = caption ? caption : "Error";
    d.font_face = "MS Shell Dlg";
    d.font_points = 8;
    std::string const body = text ? text : "";
    HFONT const font = CreateFont(-MulDiv(d.font_points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
        0, d.font_face.c_str());
    SIZE const units = font_base_units(font);
    Measured const m = measure(body, d.caption, font, MulDiv(240, units.cx, 4));
    DeleteObject(font);

    int const icon = icon_of(type);
    int const icon_width = icon ? to_units_x(32, units) : 0;
    int const icon_height = icon ? to_units_y(32, units) : 0;
    int const text_left = icon ? 10 + icon_width + 7 : 10;
    int const text_width = to_units_x(m.text.cx, units) + 1;
    int const text_height = std::max(to_units_y(m.text.cy, units), icon ? icon_height : 8);
    auto const buttons = buttons_of(type);
    int const buttons_width = static_cast<int>(buttons.size()) * 56 - 6;
    int const title_width = to_units_x(client_width_for_title(m.title, d.style), units);
    int const width = std::max({ text_left + text_width + 10, buttons_width + 20, title_width });
    d.rect = RECT { 0, 0, width, 10 + text_height + 10 + 14 + 7 };
    if (icon)
        d.controls.push_back({ "Static", message_box_icon_id, SS_ICON | WS_VISIBLE, 0,
            RECT { 10, 10, 10 + icon_width, 10 + icon_height }, "", icon, 0 });
    d.controls.push_back({ "Static", message_box_text_id, SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, 0,
        RECT { text_left, 10, text_left + text_width, 10 + text_height }, body, 0, 0 });
    int x = (width - buttons_width) / 2;
    int const y = 10 + text_height + 10;
    bool first = true;
    for (ButtonSpec const& b : buttons) {
        DWORD const style = WS_VISIBLE | WS_TABSTOP | (first ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        d.controls.push_back({ "Button", b.id, style, 0, RECT { x, y, x + 50, y + 14 }, b.text, 0, 0 });
        x += 56;
        first = false;
    }
    return d;
}

}

}

using namespace platform::framework;

extern "C" {

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    HWND const top = owner ? ::GetLastActivePopup(platform::user::top_level_of(owner)) : nullptr;
    DialogResource const dialog = layout(text, caption, type);
    HWND const box = build_dialog(dialog, top, nullptr);
    if (!box)
        return 0;
    RECT created_at {};
    ::GetWindowRect(box, &created_at);
    centre_after_init(box, created_at, true);
    ::SetWindowLongPtr(box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(message_box_proc));
    if (HWND first = ::GetNextDlgTabItem(box, nullptr, FALSE))
        ::SetFocus(first);
    int const answer = static_cast<int>(platform::user::run_dialog_modal(box, top));
    message_box_log().push_back({ text ? text : "", caption ? caption : "", type, answer });
    return answer;
}

}

namespace {

// A link the desktop cannot open says so in a box, on the user-interface thread; a worker that
// opened the link waits for it there.
void show_opener_box(HWND owner, std::string const& text)
{
    platform::user::run_on_ui_thread([&]() -> LRESULT {
        // Owned by the window that asked, else by the one the user works in.
        // Titled with the program's name, as every box of the framework is.
        HWND const asking = owner && ::IsWindow(owner) ? owner : ::GetActiveWindow();
        CWinApp const* app = AfxGetApp();
        LPCSTR const title = app && app->m_pszAppName ? app->m_pszAppName : "";
        return ::MessageBox(asking, text.c_str(), title, MB_OK | MB_ICONERROR);
    });
}

// A help or web link with no opener on the desktop, or one the opener could not open (no
// browser, say), says so instead of doing nothing.
[[maybe_unused]] bool const g_reports_opener_failures = [] {
    platform::system::set_missing_opener_report([](HWND owner, std::string const& program, std::string const& target) {
        show_opener_box(owner, "\"" + target + "\" cannot be opened: the desktop's opener (" + program + ") is not installed.");
    });
    platform::system::set_failed_opener_report([](HWND owner, std::string const& program, std::string const& target, int status) {
        char const* const why = status == 2 ? "did not find it"
            : status == 3                   ? "found no program for it"
                                            : "could not open it";
        show_opener_box(owner, "\"" + target + "\" cannot be opened: the desktop's opener (" + program + ") " + why + ".");
    });
    return true;
}();

}

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    LPCSTR const caption = app && app->m_pszAppName ? app->m_pszAppName : "";
    HWND const owner = CWnd::GetSafeOwner_(nullptr);
    return ::MessageBox(owner, text, caption, type);
}

// A string id the table does not have shows an empty box, as a missing string would.
int AfxMessageBox(UINT string_id, UINT type, UINT help_id)
{
    CString text;
    text.LoadString(string_id);
    return AfxMessageBox(text, type, help_id);
}
