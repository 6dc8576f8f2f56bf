/*
 * Implements the button window class: push buttons, check boxes, three-state boxes, radio buttons,
 * group boxes and owner-drawn buttons, told apart by the style's type bits through kind(). Pointer
 * and space-key presses share one pushed flag. A press sets it, and pointer moves outside the
 * button clear it. A release inside, or space up while still pushed, calls clicked(), which
 * advances any automatic check state and then sends BN_CLICKED. Focus loss, capture loss and
 * WM_CANCELMODE end a press through cancel_press(). paint() draws by kind, and hands owner-drawn
 * buttons to the parent as WM_DRAWITEM, naming the change that caused the repaint.
 */
#include "platform/controls/Button.h"

#include "platform/controls/ControlPaint.h"

namespace platform::controls {

namespace {

// The two image kinds BM_SETIMAGE accepts in wparam; any other kind is refused.
constexpr WPARAM IMAGE_BITMAP_TYPE = 0;
constexpr WPARAM IMAGE_ICON_TYPE = 1;

// Used when a radio group is cleared: only automatic radio buttons are unchecked by a sibling's
// click, and plain BS_RADIOBUTTON siblings are left to their owner.
bool is_auto_radio(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

}

Button::Button(HWND hwnd)
    : Control(hwnd)
{
}

void Button::register_class()
{
    // CS_DBLCLKS makes a second quick press arrive as WM_LBUTTONDBLCLK, which handle() also treats
    // as a press.
    register_control<Button>("Button", CS_DBLCLKS | CS_PARENTDC);
}

// Any type not listed, such as BS_PUSHBUTTON or BS_DEFPUSHBUTTON, counts as Push.
Button::Kind Button::kind() const
{
    switch (type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return Kind::Radio;
    case BS_GROUPBOX:
        return Kind::Group;
    case BS_OWNERDRAW:
        return Kind::OwnerDraw;
    default:
        return Kind::Push;
    }
}

LRESULT Button::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return on_button_down(lparam, false);
    case WM_LBUTTONDBLCLK:
        return on_button_down(lparam, true);
    case WM_MOUSEMOVE:
        return on_mouse_move(lparam);
    case WM_LBUTTONUP:
        return on_button_up(lparam);
    case WM_KEYDOWN:
        return on_key_down(wparam);
    case WM_KEYUP:
        return on_key_up(wparam);
    case WM_SETFOCUS:
        return on_focus(true);
    case WM_KILLFOCUS:
        return on_focus(false);
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Capture moving to another window (lparam names the new owner), or a cancel-mode request,
        // ends a press without a click. Capture changing to this button itself keeps the press.
        if (message == WM_CANCELMODE || reinterpret_cast<HWND>(lparam) != hwnd())
            cancel_press();
        return default_handling(message, wparam, lparam);
    case WM_NCHITTEST:
        // A group box lies above the controls it frames (it comes before them in a template):
        // the pointer passes through it to them.
        if (kind() == Kind::Group)
            return HTTRANSPARENT;
        return default_handling(message, wparam, lparam);
    case WM_GETDLGCODE:
        return on_get_dlg_code();
    case WM_ENABLE:
    case WM_SETTEXT:
        invalidate();
        return default_handling(message, wparam, lparam);
    case WM_UPDATEUISTATE:
        // The focus rectangle and the access keys' underlines follow the keyboard cues.
        invalidate();
        return default_handling(message, wparam, lparam);
    case BM_GETCHECK:
        // Push, group and owner-drawn buttons report unchecked, whatever m_check holds.
        return kind() == Kind::Check || kind() == Kind::Radio ? m_check : 0;
    case BM_SETCHECK:
        return on_set_check(wparam);
    case BM_GETSTATE:
        // m_check is 0, 1 or 2, the values of BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE, so
        // it ORs straight into the state bits.
        return m_check | (m_pushed ? BST_PUSHED : 0) | (focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        return on_set_state(wparam != 0);
    case BM_SETSTYLE:
        // Only the low word of lparam carries the redraw flag.
        return on_set_style(wparam, LOWORD(lparam) != 0);
    case BM_CLICK:
        return on_click();
    case BM_SETIMAGE:
        return on_set_image(wparam, lparam);
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(m_image);
    }
    return default_handling(message, wparam, lparam);
}

// lparam holds the signed client coordinates of a mouse message. PtInRect excludes the right and
// bottom edges, so a point on either edge counts as outside.
bool Button::inside(LPARAM lparam) const
{
    RECT c = client_rect();
    POINT p { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) };
    return PtInRect(&c, p);
}

// Only a real change repaints. It also marks the next owner-draw call as a selection change
// (ODA_SELECT) rather than a full draw.
void Button::set_pushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    m_pending_action = ODA_SELECT;
    invalidate();
}

// A double click on a radio button, an owner-drawn button or any BS_NOTIFY button first sends
// BN_DOUBLECLICKED, then starts an ordinary press. Group boxes take no press.
LRESULT Button::on_button_down(LPARAM, bool double_click)
{
    if (kind() == Kind::Group)
        return 0;
    bool notifies_double = kind() == Kind::Radio || kind() == Kind::OwnerDraw || (style() & BS_NOTIFY);
    if (double_click && notifies_double)
        notify(BN_DOUBLECLICKED);
    SetFocus(hwnd());
    SetCapture(hwnd());
    m_tracking = true;
    set_pushed(true);
    return 0;
}

LRESULT Button::on_mouse_move(LPARAM lparam)
{
    // While the button holds capture, leaving the client area un-pushes it and coming back pushes
    // it again, so a release outside does not click.
    if (m_tracking && GetCapture() == hwnd())
        set_pushed(inside(lparam));
    return 0;
}

LRESULT Button::on_button_up(LPARAM lparam)
{
    if (!m_tracking)
        return 0;
    // The flags are cleared and capture is released before clicked(), so the BN_CLICKED handler
    // finds the button idle.
    bool click = m_pushed && inside(lparam);
    m_tracking = false;
    set_pushed(false);
    if (GetCapture() == hwnd())
        ReleaseCapture();
    if (click)
        clicked();
    return 0;
}

LRESULT Button::on_key_down(WPARAM key)
{
    // A space press during a tracked pointer press is ignored, so the two kinds of press never
    // mix.
    if (key == VK_SPACE && kind() != Kind::Group && !m_tracking) {
        m_space_down = true;
        set_pushed(true);
    }
    return 0;
}

LRESULT Button::on_key_up(WPARAM key)
{
    // Only a space whose key-down started a press here can click. If BM_SETSTATE un-pushed the
    // button in between, the release does not click.
    if (key != VK_SPACE || !m_space_down)
        return 0;
    m_space_down = false;
    bool click = m_pushed;
    set_pushed(false);
    if (click)
        clicked();
    return 0;
}

LRESULT Button::on_focus(bool gained)
{
    // Losing focus cancels any press before the repaint. That repaint is marked as a focus change
    // for owner draw.
    if (!gained)
        cancel_press();
    m_pending_action = ODA_FOCUS;
    invalidate();
    if (style() & BS_NOTIFY)
        notify(gained ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

void Button::cancel_press()
{
    // Capture is released only if this button holds it for its own pointer press, so a capture
    // owned elsewhere is left alone.
    bool had_capture = m_tracking && GetCapture() == hwnd();
    m_tracking = false;
    m_space_down = false;
    set_pushed(false);
    if (had_capture)
        ReleaseCapture();
}

LRESULT Button::on_get_dlg_code() const
{
    switch (kind()) {
    case Kind::Push:
        // Push buttons report default or not by their type, and radio buttons add
        // DLGC_RADIOBUTTON. Group boxes report as static.
        return DLGC_BUTTON | (type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::Radio:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::Group:
        return DLGC_STATIC;
    case Kind::Check:
    case Kind::OwnerDraw:
        return DLGC_BUTTON;
    }
    return DLGC_BUTTON;
}

LRESULT Button::on_set_check(WPARAM check)
{
    if (kind() != Kind::Check && kind() != Kind::Radio)
        return 0;
    // BST_INDETERMINATE holds only on a three-state type. On other types it counts as checked,
    // like any nonzero value: check 2 on BS_AUTOCHECKBOX gives 1.
    bool three_state = type() == BS_3STATE || type() == BS_AUTO3STATE;
    int next = check == BST_INDETERMINATE && three_state ? 2 : (check != 0 ? 1 : 0);
    if (next != m_check) {
        m_check = next;
        invalidate();
    }
    return 0;
}

LRESULT Button::on_set_state(bool pushed)
{
    set_pushed(pushed);
    return 0;
}

LRESULT Button::on_set_style(WPARAM new_style, bool redraw)
{
    // The type bits are replaced by the requested type. Other button bits of new_style in its low
    // word are ORed onto the current style.
    DWORD kept = style() & ~BS_TYPEMASK;
    DWORD requested = static_cast<DWORD>(new_style) & BS_TYPEMASK;
    if (type() == BS_OWNERDRAW && (requested == BS_DEFPUSHBUTTON || requested == BS_PUSHBUTTON)) {
        // An owner-drawn button stays owner-drawn; the default state shows as ODS_DEFAULT.
        m_default_owner_draw = requested == BS_DEFPUSHBUTTON;
        requested = BS_OWNERDRAW;
    }
    set_style(kept | requested | (static_cast<DWORD>(new_style) & ~BS_TYPEMASK & 0xFFFF));
    if (redraw)
        invalidate();
    return 0;
}

LRESULT Button::on_set_image(WPARAM type_of_image, LPARAM image)
{
    // Any other image kind returns 0 and keeps the current image.
    if (type_of_image != IMAGE_BITMAP_TYPE && type_of_image != IMAGE_ICON_TYPE)
        return 0;
    HANDLE old = m_image;
    m_image = reinterpret_cast<HANDLE>(image);
    invalidate();
    // Returns the previous handle. Nothing here destroys either image.
    return reinterpret_cast<LRESULT>(old);
}

LRESULT Button::on_click()
{
    // A programmatic click skips the pushed look but still advances the check and notifies. It is
    // refused when the button is disabled or is a group box.
    if (!enabled() || kind() == Kind::Group)
        return 0;
    clicked();
    return 0;
}

void Button::clicked()
{
    // The check state changes before BN_CLICKED, so the parent reads the new state in its handler.
    advance_check();
    notify(BN_CLICKED);
}

void Button::advance_check()
{
    // An auto check box toggles, and an auto three-state box cycles 0, 1, 2, 0. An auto radio
    // button checks itself and unchecks its group. Other types leave the check to the owner.
    switch (type()) {
    case BS_AUTOCHECKBOX:
        on_set_check(m_check ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        on_set_check(m_check == 0 ? BST_CHECKED : (m_check == 1 ? BST_INDETERMINATE : BST_UNCHECKED));
        break;
    case BS_AUTORADIOBUTTON:
        on_set_check(BST_CHECKED);
        uncheck_group_siblings();
        break;
    default:
        break;
    }
}

// The group runs from the nearest sibling at or before this button that has WS_GROUP to the
// sibling before the next one with WS_GROUP.
void Button::uncheck_group_siblings()
{
    HWND start = hwnd();
    // Walks back to the group's first window. If no earlier sibling has WS_GROUP, the first
    // sibling starts the group.
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous)
            break;
        start = previous;
    }
    for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The next WS_GROUP sibling begins the following group, so the walk stops there.
        if (w != start && (GetWindowLong(w, GWL_STYLE) & WS_GROUP))
            break;
        if (w != hwnd() && is_auto_radio(w))
            SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Focused, and the keyboard cues not hidden (a dialog opened with the mouse hides them until
// a key moves the focus).
bool Button::focus_cue() const
{
    return focused() && !(hidden_cues() & UISF_HIDEFOCUS);
}

void Button::paint(HDC dc)
{
    RECT r = client_rect();
    if (kind() == Kind::OwnerDraw) {
        paint_owner_draw(dc);
        return;
    }
    // The returned brush is used only to fill the background of check and radio buttons.
    HBRUSH background = control_colour(dc, kind() == Kind::Push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    std::string caption = text();
    switch (kind()) {
    case Kind::Push: {
        PushButtonLook look { caption, m_pushed, focus_cue(), type() == BS_DEFPUSHBUTTON, enabled(), (style() & BS_MULTILINE) != 0,
            access_key_format() != 0 };
        paint_push_button(dc, r, look);
        if (m_image && (style() & BS_ICON)) {
            // Centres the icon on the assumption that it is 16 by 16, one pixel right and down
            // while pushed. A 75x23 client gives x 29, y 3, or 30, 4 when pushed.
            int x = (r.right - r.left - 16) / 2 + (m_pushed ? 1 : 0);
            int y = (r.bottom - r.top - 16) / 2 + (m_pushed ? 1 : 0);
            DrawIconEx(dc, x, y, static_cast<HICON>(m_image), 0, 0, 0, nullptr, DI_NORMAL);
        }
        break;
    }
    case Kind::Check:
    case Kind::Radio:
        FillRect(dc, &r, background);
        paint_check_button(dc, r, CheckButtonLook { caption, m_check, kind() == Kind::Radio, m_pushed, focus_cue(), enabled(), (style() & BS_LEFTTEXT) != 0,
                                          access_key_format() != 0 });
        break;
    case Kind::Group:
        paint_group_box(dc, r, caption, enabled());
        break;
    case Kind::OwnerDraw:
        break;
    }
}

void Button::paint_owner_draw(HDC dc)
{
    // control_colour sets the dc's colours before the parent draws on it.
    control_colour(dc, WM_CTLCOLORBTN);
    SetBkMode(dc, OPAQUE);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id());
    item.itemID = 0;
    item.itemAction = m_pending_action;
    WORD const hidden = hidden_cues();
    // Hidden keyboard cues pass on as ODS_NOFOCUSRECT and ODS_NOACCEL. The default look of an
    // owner-drawn button comes from m_default_owner_draw, set by BM_SETSTYLE.
    item.itemState = (m_pushed ? ODS_SELECTED : 0) | (focused() ? ODS_FOCUS : 0) | (enabled() ? 0 : ODS_DISABLED)
        | (m_default_owner_draw ? ODS_DEFAULT : 0) | ((hidden & UISF_HIDEFOCUS) ? ODS_NOFOCUSRECT : 0)
        | ((hidden & UISF_HIDEACCEL) ? ODS_NOACCEL : 0);
    item.hwndItem = hwnd();
    item.hDC = dc;
    item.rcItem = client_rect();
    // Reset after being read, so only the repaint right after a select or focus change reports
    // that change. Without a parent, nothing is drawn.
    m_pending_action = ODA_DRAWENTIRE;
    if (HWND p = parent())
        SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&item));
}

}
