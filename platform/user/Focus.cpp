// Keyboard focus and mouse capture. Both belong to the user-interface thread; a destroyed
// window loses them.
#include "platform/user/Input.h"
#include "platform/user/InputRouter.h"
#include "platform/user/Observers.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

HWND g_focus = nullptr;
HWND g_capture = nullptr;
LRESULT g_capture_hit = HTCLIENT;

// A presenter showing real windows follows the capture: the window system's pointer must
// come to the program while one of its windows tracks the mouse.
void report_capture(HWND hwnd)
{
    for_each_observer([hwnd](WindowObserver& observer) { observer.capture_changed(hwnd); });
}

// A window that DestroyWindow has begun on, or one inside it, takes no focus.
bool dying(Window const* w)
{
    for (; w; w = w->parent) {
        if (w->dying || w->destroying)
            return true;
    }
    return false;
}

bool focus_within(HWND hwnd)
{
    return g_focus && (g_focus == hwnd || IsChild(hwnd, g_focus));
}

}

// A child hidden or destroyed with the focus on it or inside it hands the focus to its
// parent, so that the keys after it reach a window the user sees: a dialog passes it on to its
// remembered control or its first tab stop. A parent that is going itself takes nothing: the
// focus then dies with the windows, as the top one's going hands it on where it can.
void focus_leaves(HWND hwnd)
{
    Window const* w = window_from(hwnd);
    if (!w || !w->is_child() || !w->parent || !focus_within(hwnd) || dying(w->parent))
        return;
    SetFocus(w->parent->handle);
}

void drop_focus_within(HWND hwnd)
{
    run_on_ui_thread([=]() -> LRESULT {
        if (IsWindow(hwnd) && focus_within(hwnd))
            g_focus = nullptr;
        return 0;
    });
}

// Called while a window is destroyed, before its handle dies.
void drop_focus_and_capture(HWND hwnd)
{
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_capture == hwnd) {
        g_capture = nullptr;
        g_capture_hit = HTCLIENT;
        report_capture(nullptr);
    }
    forget_mouse_tracking(hwnd);
}

void set_capture_hit(LRESULT code)
{
    if (g_capture)
        g_capture_hit = code;
}

LRESULT capture_hit()
{
    return g_capture_hit;
}

}

using namespace platform::user;

extern "C" {

HWND SetFocus(HWND hwnd)
{
    return reinterpret_cast<HWND>(run_on_ui_thread([=]() -> LRESULT {
        if (hwnd && !IsWindow(hwnd))
            return 0;
        HWND old = g_focus;
        if (old == hwnd)
            return reinterpret_cast<LRESULT>(old);
        // A handler that moves the focus while windows go (WM_KILLFOCUS, WM_SETFOCUS,
        // WM_DESTROY) cannot put it back into them.
        if (hwnd && dying(window_from(hwnd)))
            return 0;
        // The focus lives in the active window: focusing a window of another top-level
        // window activates that one first (its WM_ACTIVATE may move the focus itself).
        HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
        if (top && top != GetActiveWindow()) {
            SetActiveWindow(top);
            old = g_focus;
            if (old == hwnd || !IsWindow(hwnd) || dying(window_from(hwnd)))
                return reinterpret_cast<LRESULT>(old);
        }
        g_focus = hwnd;
        if (old && IsWindow(old))
            SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if (hwnd && g_focus == hwnd && IsWindow(hwnd))
            SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        return reinterpret_cast<LRESULT>(old);
    }));
}

HWND GetFocus()
{
    return reinterpret_cast<HWND>(run_on_ui_thread([]() -> LRESULT { return reinterpret_cast<LRESULT>(g_focus); }));
}

HWND SetCapture(HWND hwnd)
{
    return reinterpret_cast<HWND>(run_on_ui_thread([=]() -> LRESULT {
        HWND old = g_capture;
        g_capture = IsWindow(hwnd) ? hwnd : nullptr;
        g_capture_hit = HTCLIENT;
        if (old && old != g_capture && IsWindow(old))
            SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(g_capture));
        if (old != g_capture)
            report_capture(g_capture);
        return reinterpret_cast<LRESULT>(old);
    }));
}

BOOL ReleaseCapture()
{
    return static_cast<BOOL>(run_on_ui_thread([]() -> LRESULT {
        HWND old = g_capture;
        g_capture = nullptr;
        g_capture_hit = HTCLIENT;
        if (old && IsWindow(old))
            SendMessage(old, WM_CAPTURECHANGED, 0, 0);
        if (old)
            report_capture(nullptr);
        return TRUE;
    }));
}

HWND GetCapture()
{
    return reinterpret_cast<HWND>(run_on_ui_thread([]() -> LRESULT { return reinterpret_cast<LRESULT>(g_capture); }));
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = cursor_position();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    set_cursor_position(POINT { x, y });
    return TRUE;
}

}
