// Creating and destroying windows, in the order of messages the programs rely on:
// WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, then WM_SHOWWINDOW for a window created visible;
// on destruction WM_DESTROY to a parent before its children and WM_NCDESTROY last.
#include "platform/user/Geometry.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Modal.h"
#include "platform/user/Observers.h"
#include "platform/user/Paint.h"
#include "platform/user/Trace.h"
#include "platform/user/Visibility.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowTable.h"

#include <algorithm>

namespace platform::user {

void drop_focus_and_capture(HWND hwnd);
void focus_leaves(HWND hwnd);

namespace {

// Position and size used where CREATESTRUCT carries CW_USEDEFAULT.
constexpr int default_x = 40;
constexpr int default_y = 40;
constexpr int default_width = 640;
constexpr int default_height = 480;

// A top-level window's owner is the top-level window above the given parent, so naming a child as
// parent makes its top-level window the owner; a null or unknown handle gives none.
Window* owner_top_level(HWND hwnd)
{
    Window* w = window_from(hwnd);
    while (w && w->parent)
        w = w->parent;
    return w;
}

// A new child goes to the end of its parent's list, the bottom of the z-order; a new top-level
// window goes to the front, the top.
void link(Window& w)
{
    WindowTable::the().write([&] {
        if (w.parent)
            w.parent->children.push_back(&w);
        else
            WindowTable::the().top_levels().insert(WindowTable::the().top_levels().begin(), &w);
    });
}

// The list is chosen by parent, so this must run before forget clears parent.
void unlink(Window& w)
{
    WindowTable::the().write([&] {
        auto& list = w.parent ? w.parent->children : WindowTable::the().top_levels();
        std::erase(list, &w);
    });
}

RECT initial_rect(CREATESTRUCT const& cs)
{
    // cs.x decides for both coordinates and cs.cx for both sizes: x = CW_USEDEFAULT with y = 100
    // gives 40,40, and cx = CW_USEDEFAULT with cy = 300 gives 640 by 480. A negative size becomes
    // 0.
    int x = cs.x == CW_USEDEFAULT ? default_x : cs.x;
    int y = cs.x == CW_USEDEFAULT ? default_y : cs.y;
    int width = cs.cx == CW_USEDEFAULT ? default_width : std::max(cs.cx, 0);
    int height = cs.cx == CW_USEDEFAULT ? default_height : std::max(cs.cy, 0);
    return RECT { x, y, x + width, y + height };
}

void send_size_and_move(Window& w)
{
    HWND hwnd = w.handle;
    RECT c = w.client_in_window();
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    // A WM_SIZE handler may destroy the window, so it is looked up again before WM_MOVE.
    if (Window* alive = window_from(hwnd)) {
        // WM_MOVE carries the client origin: in the parent's client coordinates for a child, on
        // the screen for a top-level window. Each coordinate is cut to 16 bits.
        POINT origin = alive->parent ? POINT { alive->rect.left + c.left, alive->rect.top + c.top } : client_screen_origin(*alive);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
}

std::shared_ptr<Window> make_window(CREATESTRUCT const& cs, std::shared_ptr<WindowClass const> window_class)
{
    auto w = std::make_shared<Window>();
    w->window_class = window_class;
    w->proc = window_class->proc;
    // The window starts hidden whatever the style says; run_creation shows it through set_visible,
    // which would do nothing if the bit were already set.
    w->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    w->ex_style = cs.dwExStyle;
    // A dialog of class "#32770" with DS_MODALFRAME also gets WS_EX_DLGMODALFRAME.
    if (cs.style & DS_MODALFRAME && window_class->name == "#32770")
        w->ex_style |= WS_EX_DLGMODALFRAME;
    // A name given as an integer resource leaves the text empty.
    w->text = cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : "";
    w->instance = cs.hInstance;
    // Extra bytes start at zero; a negative class size gives none.
    w->extra.assign(static_cast<size_t>(std::max(window_class->window_extra, 0)), 0);
    w->rect = initial_rect(cs);
    // A child takes its parent, inherits its keyboard-cue state and uses hMenu as its id; a
    // top-level window takes an owner instead.
    if (w->is_child()) {
        w->parent = window_from(cs.hwndParent);
        w->id = reinterpret_cast<UINT_PTR>(cs.hMenu);
        if (w->parent)
            w->ui_state = w->parent->ui_state;
    } else {
        w->owner = owner_top_level(cs.hwndParent);
    }
    return w;
}

// Runs the creation messages; false when the window refused or died meanwhile.
bool run_creation(HWND hwnd, CREATESTRUCT& cs, bool show)
{
    // WM_NCCREATE returning 0 or WM_CREATE returning -1 destroys the window, as does a handler
    // that destroys it itself.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !window_from(hwnd)) {
        DestroyWindow(hwnd);
        return false;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !window_from(hwnd)) {
        DestroyWindow(hwnd);
        return false;
    }
    Window* w = window_from(hwnd);
    // create_done is set before WM_SIZE and WM_MOVE go.
    w->create_done = true;
    send_size_and_move(*w);
    // The new window activates only when top-level and without WS_EX_NOACTIVATE.
    if (show && (w = window_from(hwnd)))
        set_visible(*w, true, !w->is_child() && !(w->ex_style & WS_EX_NOACTIVATE));
    return window_from(hwnd) != nullptr;
}

void destroy_owned(Window& w)
{
    // Handles are gathered first, since each DestroyWindow removes a window from the list being
    // walked.
    std::vector<HWND> owned;
    for (Window* top : WindowTable::the().top_levels()) {
        if (top->owner == &w)
            owned.push_back(top->handle);
    }
    for (HWND hwnd : owned)
        DestroyWindow(hwnd);
}

void send_destroy(Window& w)
{
    // destroying is set before WM_DESTROY, so a DestroyWindow from the handler returns at once.
    WindowTable::the().write([&] { w.destroying = true; });
    SendMessage(w.handle, WM_DESTROY, 0, 0);
    // Children are held by shared pointers while their handlers run, since a handler may change
    // the children list; each gets WM_DESTROY after its parent.
    std::vector<std::shared_ptr<Window>> children;
    for (Window* child : w.children)
        children.push_back(child->shared_from_this());
    for (auto const& child : children) {
        if (child->alive && !child->destroying)
            send_destroy(*child);
    }
}

void forget(Window& w)
{
    // Children are forgotten first, so WM_NCDESTROY reaches them before their parent, the reverse
    // of the WM_DESTROY order.
    std::vector<std::shared_ptr<Window>> children;
    for (Window* child : w.children)
        children.push_back(child->shared_from_this());
    for (auto const& child : children)
        forget(*child);
    HWND hwnd = w.handle;
    drop_focus_and_capture(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    MessageQueue::current().timers().kill_all(hwnd);
    modal_window_destroyed(hwnd);
    activate_next(w);
    // Owned windows still alive lose their pointer to this record.
    for (Window* top : WindowTable::the().top_levels()) {
        if (top->owner == &w)
            WindowTable::the().write([&] { top->owner = nullptr; });
    }
    unlink(w);
    // alive goes false and parent is cleared only after unlink, whose list depends on parent.
    WindowTable::the().write([&] { w.alive = false; w.parent = nullptr; });
    WindowTable::the().remove(hwnd);
}

HWND create_window(CREATESTRUCT& cs)
{
    // Windows belong to one user-interface thread; a call from another thread is refused.
    if (!WindowTable::the().claim_ui_thread()) {
        trace("CreateWindowEx refused: windows belong to the user-interface thread %u", WindowTable::the().ui_thread());
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return nullptr;
    }
    MessageQueue::set_ui(MessageQueue::current_shared());
    auto window_class = cs.lpszClass ? WindowClassTable::the().find(cs.lpszClass, cs.hInstance) : nullptr;
    if (!window_class) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if ((cs.style & WS_CHILD) && !window_from(cs.hwndParent)) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto w = make_window(cs, window_class);
    HWND hwnd = WindowTable::the().add(w);
    if (!hwnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    link(*w);
    // Observers hear of a top-level window before WM_NCCREATE; the result is null when creation
    // failed and the window was destroyed.
    if (!w->parent)
        for_each_observer([&](WindowObserver& o) { o.window_created(hwnd); });
    return run_creation(hwnd, cs, (cs.style & WS_VISIBLE) != 0) ? hwnd : nullptr;
}

}

}

using namespace platform;
using namespace platform::user;

extern "C" {

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // Fields follow CREATESTRUCT's order, which reverses the parameter order.
    CREATESTRUCT cs { param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), window_name,
        class_name, ex_style };
    return create_window(cs);
}

BOOL DestroyWindow(HWND hwnd)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        // The desktop cannot be destroyed.
        if (!w || w == &WindowTable::the().desktop()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // A second call while destroying returns TRUE without repeating anything.
        if (w->destroying || w->dying)
            return TRUE;
        // keep holds the record until this call ends, whatever the handlers below destroy.
        auto keep = w->shared_from_this();
        WindowTable::the().write([&] { w->dying = true; });
        // Observers hear before anything goes, while the window still shows.
        if (!w->parent && w->visible_bit())
            for_each_observer([&](WindowObserver& o) { o.window_destroying(hwnd); });
        destroy_owned(*w);
        // Hiding here sends no WM_SHOWWINDOW; a child's rectangle is exposed in its parent.
        if (w->visible_bit()) {
            if (w->parent)
                expose(*w->parent, w->rect);
            WindowTable::the().write([&] { w->style &= ~WS_VISIBLE; });
        }
        focus_leaves(hwnd);
        // A handler of WM_KILLFOCUS or WM_SETFOCUS may have destroyed a window above this
        // one, and this one with it.
        if (!w->alive)
            return TRUE;
        send_destroy(*w);
        if (!w->parent)
            for_each_observer([&](WindowObserver& o) { o.window_destroyed(hwnd); });
        forget(*w);
        return TRUE;
    }));
}

BOOL IsWindow(HWND hwnd)
{
    // A handle with the foreign bit is answered by the hook, FALSE when none is set.
    if (reinterpret_cast<ULONG_PTR>(hwnd) & foreign_window_bit) {
        auto hooks = foreign_window_hooks();
        return hooks.exists && hooks.exists(hwnd);
    }
    auto w = WindowTable::the().find(hwnd);
    // A record still in the table but marked dead counts as no window.
    return w && w->alive;
}

}
