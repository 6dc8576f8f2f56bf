// What a window does with a message its own procedure leaves alone.
#include "platform/user/Input.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Observers.h"
#include "platform/user/WindowClass.h"
#include "platform/user/Visibility.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {

namespace {

// Stores the text under the window table's write lock, with null text stored as an empty string.
// Only a window without a parent reports the change to the observers; a child's new text reaches
// none of them. The answer is always TRUE.
LRESULT set_text(Window& w, LPCSTR text)
{
    WindowTable::the().write([&] { w.text = text ? text : ""; });
    if (!w.parent)
        for_each_observer([&](WindowObserver& o) { o.window_text_changed(w.handle); });
    return TRUE;
}

// Copies at most size - 1 bytes and always ends them with a NUL. For example, the text "Hello"
// with size 4 gives "Hel" and answers 3, the count without the terminator. A null buffer or a size
// of 0 writes nothing and answers 0.
LRESULT get_text(Window const& w, WPARAM size, LPSTR buffer)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = std::min<size_t>(w.text.size(), size - 1);
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Fills the whole client area in client coordinates with the class's background brush. A client
// rectangle of {4,30,204,130} inside the window fills {0,0,200,100}. The answer is 0, meaning
// nothing was erased, when the class has no brush, there is no DC or no fill_rect hook is
// installed.
LRESULT erase_background(Window const& w, HDC dc)
{
    HBRUSH brush = w.window_class->background;
    auto const& hooks = paint_hooks();
    if (!brush || !dc || !hooks.fill_rect)
        return 0;
    RECT c = w.client_in_window();
    hooks.fill_rect(dc, RECT { 0, 0, c.right - c.left, c.bottom - c.top }, brush);
    return 1;
}

// The lparam point is in screen coordinates. It is made relative to the window's top-left so that
// it can be compared with the client and scroll-bar rectangles, which are in window coordinates.
// For a window at (100,100), the screen point (110,105) becomes (10,5). The tests run in order:
// outside the window, client, vertical then horizontal scroll bar, caption, and whatever is left
// is border.
LRESULT hit_test(Window const& w, LPARAM lparam)
{
    POINT p { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) };
    RECT r;
    GetWindowRect(w.handle, &r);
    if (!PtInRect(&r, p))
        return HTNOWHERE;
    RECT c = w.client_in_window();
    int x = p.x - r.left;
    int y = p.y - r.top;
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
        return HTCLIENT;
    for (bool vertical : { true, false }) {
        RECT bar = scroll_bar_rect(w.handle, vertical);
        POINT in_window { x, y };
        if (PtInRect(&bar, in_window))
            return vertical ? HTVSCROLL : HTHSCROLL;
    }
    RECT insets = frame_insets(w.style, w.ex_style);
    // Both bits of WS_CAPTION must be set. The caption band runs from the frame inset down to the
    // client's top edge.
    if ((w.style & WS_CAPTION) == WS_CAPTION && y >= insets.left && y < c.top)
        return HTCAPTION;
    return HTBORDER;
}

// For nonclient mouse messages, wparam carries the hit-test code. Only hits on a scroll bar go to
// the installed hook, together with the screen point. The answer is always 0.
LRESULT scroll_bar_mouse(HWND hwnd, UINT message, WPARAM hit, LPARAM lparam)
{
    auto const& hooks = scroll_bar_hooks();
    if ((hit == static_cast<WPARAM>(HTVSCROLL) || hit == static_cast<WPARAM>(HTHSCROLL)) && hooks.mouse)
        hooks.mouse(hwnd, message, hit, POINT { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) });
    return 0;
}

// The low four bits of a WM_SYSCOMMAND code are not part of the command, so they are masked off.
// Commands not listed do nothing. SC_CLOSE is sent on as WM_CLOSE, so the window's own procedure
// sees the close first.
LRESULT system_command(HWND hwnd, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    }
    return 0;
}

// WM_SIZE carries the client size, always with SIZE_RESTORED. WM_MOVE carries the client origin:
// with rect.left 50 and a client left of 4, x is 54. The coordinates are cast to WORD so that
// negative values fit the 16-bit halves.
LRESULT position_changed(Window& w, WINDOWPOS const* pos)
{
    if (!pos)
        return 0;
    HWND hwnd = w.handle;
    RECT c = w.client_in_window();
    if (!(pos->flags & SWP_NOSIZE))
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    // The handle is looked up again because the WM_SIZE handler may have destroyed the window.
    if (!(pos->flags & SWP_NOMOVE) && window_from(hwnd)) {
        POINT origin { w.rect.left + c.left, w.rect.top + c.top };
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    return 0;
}

// ICON_BIG selects the big slot and any other wparam the small one. The answer is the slot's
// previous icon. A top-level window reports the change through the same observer call as a text
// change.
HICON set_icon(Window& w, WPARAM which, HICON icon)
{
    HICON old = which == ICON_BIG ? w.icon_big : w.icon_small;
    WindowTable::the().write([&] { (which == ICON_BIG ? w.icon_big : w.icon_small) = icon; });
    if (!w.parent)
        for_each_observer([&](WindowObserver& o) { o.window_text_changed(w.handle); });
    return old;
}

// A wheel turn no child uses goes on to its parent, which may scroll.
LRESULT pass_to_parent(Window const& w, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (w.is_child() && w.parent && w.parent != &WindowTable::the().desktop())
        return SendMessage(w.parent->handle, message, wparam, lparam);
    return 0;
}

// Ends the capture of the window or of a window inside it; the one inside hears it as its own
// WM_CANCELMODE first, to end its press or drag.
LRESULT cancel_mode(HWND hwnd)
{
    // When the capture belongs to a descendant, it is told to cancel its own mode. Its default
    // handling then finds the capture equal to its own handle and releases it.
    HWND capture = GetCapture();
    if (capture == hwnd)
        ReleaseCapture();
    else if (capture && IsChild(hwnd, capture))
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    return 0;
}

// A child asks its parent first; a parent that answers TRUE has set the pointer.
LRESULT mouse_activate(Window const& w, WPARAM wparam, LPARAM lparam)
{
    // Any nonzero answer from the parent is returned unchanged. Zero falls through to MA_ACTIVATE.
    if (w.is_child() && w.parent && w.parent != &WindowTable::the().desktop()) {
        if (LRESULT answer = SendMessage(w.parent->handle, WM_MOUSEACTIVATE, wparam, lparam))
            return answer;
    }
    return MA_ACTIVATE;
}

LRESULT set_cursor(Window const& w, WPARAM wparam, LPARAM lparam)
{
    if (w.is_child() && w.parent && w.parent != &WindowTable::the().desktop()) {
        if (SendMessage(w.parent->handle, WM_SETCURSOR, wparam, lparam))
            return TRUE;
    }
    // The low word of lparam is the hit-test code, read as a signed SHORT because some codes are
    // negative. Only the client area gets the class cursor; elsewhere the answer is FALSE.
    if (static_cast<SHORT>(LOWORD(lparam)) == HTCLIENT && w.window_class->cursor) {
        SetCursor(w.window_class->cursor);
        return TRUE;
    }
    return FALSE;
}

}

}

namespace platform::user {

namespace {

// Only UISF_HIDEFOCUS and UISF_HIDEACCEL from the high word count. For example, state 0 with
// MAKEWPARAM(UIS_SET, UISF_HIDEACCEL) becomes UISF_HIDEACCEL. UIS_INITIALIZE shows the cues after
// a key press and hides them after a mouse press. Unknown actions keep the state.
WORD ui_state_after(WORD state, WPARAM wparam)
{
    WORD const flags = HIWORD(wparam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    switch (LOWORD(wparam)) {
    case UIS_SET:
        return state | flags;
    case UIS_CLEAR:
        return state & ~flags;
    case UIS_INITIALIZE:
        return input::last_press_was_key() ? (state & ~flags) : (state | flags);
    default:
        return state;
    }
}

// A child asks its top-level window; that one updates the whole tree when the state changes.
LRESULT change_ui_state(Window& w, WPARAM wparam, LPARAM lparam)
{
    if (w.is_child() && w.parent && w.parent != &WindowTable::the().desktop())
        return SendMessage(w.parent->handle, WM_CHANGEUISTATE, wparam, lparam);
    // UIS_INITIALIZE is passed down the tree even when the top-level window's own state does not
    // change.
    if (ui_state_after(w.ui_state, wparam) != w.ui_state || LOWORD(wparam) == UIS_INITIALIZE)
        SendMessage(w.handle, WM_UPDATEUISTATE, wparam, lparam);
    return 0;
}

LRESULT update_ui_state(Window& w, WPARAM wparam, LPARAM lparam)
{
    w.ui_state = ui_state_after(w.ui_state, wparam);
    // The child handles are copied first because the sends below run the children's procedures,
    // which may change w.children. Each child applies the same wparam to its own state.
    std::vector<HWND> children;
    for (Window* child : w.children)
        children.push_back(child->handle);
    for (HWND child : children)
        SendMessage(child, WM_UPDATEUISTATE, wparam, lparam);
    return 0;
}

}

}

using namespace platform::user;

extern "C" {

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // A handle that names no window answers 0 for every message.
    Window* w = window_from(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT:
        return set_text(*w, reinterpret_cast<LPCSTR>(lparam));
    case WM_GETTEXT:
        return get_text(*w, wparam, reinterpret_cast<LPSTR>(lparam));
    case WM_GETTEXTLENGTH:
        // The length is in bytes and does not count a terminator.
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        // Beginning and ending a paint validates the update region, so the same WM_PAINT is not
        // generated again.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return erase_background(*w, reinterpret_cast<HDC>(wparam));
    case WM_NCHITTEST:
        return hit_test(*w, lparam);
    case WM_SYSCOMMAND:
        return system_command(hwnd, wparam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
        return scroll_bar_mouse(hwnd, message, wparam, lparam);
    case WM_WINDOWPOSCHANGED:
        return position_changed(*w, reinterpret_cast<WINDOWPOS const*>(lparam));
    case WM_SETICON:
        return reinterpret_cast<LRESULT>(set_icon(*w, wparam, reinterpret_cast<HICON>(lparam)));
    case WM_GETICON:
        // There is no fallback between slots: an empty big icon answers null even when a small one
        // is set.
        return reinterpret_cast<LRESULT>(wparam == ICON_BIG ? w->icon_big : w->icon_small);
    case WM_HELP:
    case WM_CONTEXTMENU:
        // Bubble up to the parent, which may know what to do.
        if (w->parent && w->parent != &WindowTable::the().desktop())
            return SendMessage(w->parent->handle, message, wparam, lparam);
        return 0;
    case WM_CHANGEUISTATE:
        return change_ui_state(*w, wparam, lparam);
    case WM_UPDATEUISTATE:
        return update_ui_state(*w, wparam, lparam);
    case WM_QUERYUISTATE:
        return w->ui_state;
    // Going through WM_CHANGEUISTATE lets a child forward the change to its top-level window,
    // which then updates every window below it.
    case WM_SYSKEYDOWN:
        // Alt shows the access keys' underlines from then on.
        if (wparam == VK_MENU)
            SendMessage(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        return 0;
    case WM_MOUSEACTIVATE:
        return mouse_activate(*w, wparam, lparam);
    case WM_SETCURSOR:
        return set_cursor(*w, wparam, lparam);
    case WM_CANCELMODE:
        return cancel_mode(hwnd);
    case WM_MOUSEWHEEL:
        return pass_to_parent(*w, message, wparam, lparam);
    case WM_ACTIVATE:
        // An activated window takes the focus unless one of its children already has it.
        if (LOWORD(wparam) != WA_INACTIVE && !(w->style & WS_MINIMIZE) && !IsChild(hwnd, GetFocus()))
            SetFocus(hwnd);
        return 0;
    }
    // Every message not listed above answers 0.
    return 0;
}

}
