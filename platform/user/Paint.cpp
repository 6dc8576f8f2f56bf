#include "platform/user/Paint.h"

#include "platform/user/Geometry.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowCore.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <vector>

namespace platform::user {

namespace {

// The windows that may have something to paint: every window whose update region grew or
// that asked for an internal paint since it last painted. Entries whose window died or
// validated are dropped when the next target is looked for, so an idle peek costs a look at
// this set, not a walk over every window.
std::vector<HWND>& pending()
{
    static std::vector<HWND> windows;
    return windows;
}

void mark_pending(Window& w)
{
    auto& windows = pending();
    if (std::find(windows.begin(), windows.end(), w.handle) == windows.end())
        windows.push_back(w.handle);
}

PaintHooks& hooks()
{
    static PaintHooks installed;
    return installed;
}

bool needs_paint(Window const& w)
{
    return !w.update.is_empty() || w.internal_paint;
}

// A window can be seen when it and every ancestor are shown and none is minimised.
bool seen(Window const& w)
{
    for (Window const* cur = &w; cur; cur = cur->parent) {
        if (!cur->visible_bit() || (cur->style & WS_MINIMIZE))
            return false;
    }
    return true;
}

bool inside(Window* w, Window* filter)
{
    for (; w; w = w->parent) {
        if (w == filter)
            return true;
    }
    return false;
}

Window* search(Window& w, Window* filter)
{
    if (!w.visible_bit() || (w.style & WS_MINIMIZE))
        return nullptr;
    if (needs_paint(w) && (!filter || inside(&w, filter)))
        return &w;
    // Lower siblings first, so that upper ones paint over them where they overlap.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        if (Window* found = search(**it, filter))
            return found;
    }
    return nullptr;
}

RECT client_rect_of(Window const& w)
{
    RECT c = w.client_in_window();
    return RECT { 0, 0, c.right - c.left, c.bottom - c.top };
}

// The part of `rect` (client coordinates of `window`) that lies inside the client areas of
// the window and every ancestor; empty when the window cannot be seen at all.
RECT visible_part(Window const& window, RECT const& rect)
{
    if (!seen(window))
        return RECT {};
    RECT area = rect_intersection(rect, client_rect_of(window));
    POINT offset { 0, 0 };
    for (Window const* cur = &window; cur->parent && !rect_is_empty(area); cur = cur->parent) {
        RECT client = cur->client_in_window();
        int dx = cur->rect.left + client.left;
        int dy = cur->rect.top + client.top;
        OffsetRect(&area, dx, dy);
        offset.x += dx;
        offset.y += dy;
        area = rect_intersection(area, client_rect_of(*cur->parent));
    }
    if (rect_is_empty(area))
        return RECT {};
    OffsetRect(&area, -offset.x, -offset.y);
    return area;
}

// Records `rect` in the window's update region as far as it can be seen; false when nothing
// of it can.
bool record_update(Window& window, RECT const& rect, bool erase)
{
    RECT area = visible_part(window, rect);
    if (rect_is_empty(area))
        return false;
    WindowTable::the().write([&] {
        window.update.add(area);
        window.erase_pending = window.erase_pending || erase;
    });
    mark_pending(window);
    return true;
}

}

static ScrollBarHooks& scroll_hooks_storage()
{
    static ScrollBarHooks hooks;
    return hooks;
}

void set_scroll_bar_hooks(ScrollBarHooks new_hooks)
{
    scroll_hooks_storage() = std::move(new_hooks);
}

ScrollBarHooks const& scroll_bar_hooks()
{
    return scroll_hooks_storage();
}

void set_paint_hooks(PaintHooks new_hooks)
{
    hooks() = std::move(new_hooks);
}

PaintHooks const& paint_hooks()
{
    return hooks();
}

HWND find_paint_target(HWND filter)
{
    auto& windows = pending();
    if (windows.empty())
        return nullptr;
    Window* filter_window = filter ? window_from(filter) : nullptr;
    Window* only = nullptr;
    int ready = 0;
    std::erase_if(windows, [&](HWND hwnd) {
        Window* w = window_from(hwnd);
        if (!w || !needs_paint(*w))
            return true;
        // A window out of sight keeps what it has to paint until it shows again.
        if (seen(*w) && (!filter_window || inside(w, filter_window))) {
            only = w;
            ++ready;
        }
        return false;
    });
    if (ready <= 1)
        return only ? only->handle : nullptr;
    // Several wait: the tree gives their order.
    for (Window* top : WindowTable::the().top_levels()) {
        if (Window* found = search(*top, filter_window))
            return found->handle;
    }
    return nullptr;
}

void invalidate_only(Window& window, RECT const& rect, bool erase)
{
    record_update(window, rect, erase);
}

void invalidate_client(Window& window, RECT const& rect, bool erase, bool children)
{
    // What lies outside the window's visible part is outside its children's too.
    if (!record_update(window, rect, erase))
        return;
    // A parent without WS_CLIPCHILDREN paints over its children, so they repaint after it.
    if (!children && (window.style & WS_CLIPCHILDREN))
        return;
    for (Window* child : window.children) {
        if (!child->visible_bit())
            continue;
        RECT in_child = rect;
        RECT child_client = child->client_in_window();
        OffsetRect(&in_child, -(child->rect.left + child_client.left), -(child->rect.top + child_client.top));
        invalidate_client(*child, in_child, erase, true);
    }
}

void expose(Window& parent, RECT const& rect)
{
    invalidate_client(parent, rect, true, true);
}

void invalidate_all(Window& window)
{
    invalidate_client(window, client_rect_of(window), true, true);
}

Region update_region(HWND hwnd)
{
    Window* w = window_from(hwnd);
    return w ? w->update : Region {};
}

void invalidate_region(HWND hwnd, Region const& region, bool erase)
{
    Window* w = window_from(hwnd);
    if (!w)
        return;
    for (RECT const& r : region.rects())
        invalidate_client(*w, r, erase, false);
}

void validate_region(HWND hwnd, Region const& region)
{
    Window* w = window_from(hwnd);
    if (!w)
        return;
    WindowTable::the().write([&] {
        w->update.subtract(region);
        if (w->update.is_empty())
            w->erase_pending = false;
    });
}

}

using namespace platform;
using namespace platform::user;

extern "C" {

BOOL InvalidateRect(HWND hwnd, RECT const* rect, BOOL erase)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        if (!hwnd) {
            for (Window* top : WindowTable::the().top_levels())
                invalidate_all(*top);
            return TRUE;
        }
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        invalidate_client(*w, rect ? *rect : client_rect_of(*w), erase != FALSE, false);
        return TRUE;
    }));
}

BOOL ValidateRect(HWND hwnd, RECT const* rect)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        validate_region(hwnd, Region(rect ? *rect : client_rect_of(*w)));
        if (!rect)
            w->internal_paint = false;
        return TRUE;
    }));
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    Window* w = window_from(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.bounds();
    return !w->update.is_empty();
}

BOOL UpdateWindow(HWND hwnd)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        if (needs_paint(*w) && IsWindowVisible(hwnd))
            SendMessage(hwnd, WM_PAINT, 0, 0);
        return TRUE;
    }));
}

// Paints synchronously a window and, with RDW_ALLCHILDREN, its descendants.
static void update_now(HWND hwnd, bool children)
{
    UpdateWindow(hwnd);
    Window* w = window_from(hwnd);
    if (!w || !children)
        return;
    std::vector<HWND> kids;
    for (Window* child : w->children)
        kids.push_back(child->handle);
    for (HWND child : kids)
        update_now(child, true);
}

BOOL RedrawWindow(HWND hwnd, RECT const* rect, HRGN region, UINT flags)
{
    return static_cast<BOOL>(run_on_ui_thread([=]() -> LRESULT {
        Window* w = window_from(hwnd);
        if (!w)
            return FALSE;
        Region area;
        if (region && hooks().region_of) {
            hooks().region_of(region, area);
        } else {
            area.add(rect ? *rect : client_rect_of(*w));
        }
        bool children = (flags & RDW_ALLCHILDREN) != 0;
        if (flags & RDW_INVALIDATE) {
            for (RECT const& r : area.rects()) {
                if (flags & RDW_NOCHILDREN)
                    invalidate_only(*w, r, (flags & RDW_ERASE) != 0);
                else
                    invalidate_client(*w, r, (flags & RDW_ERASE) != 0, children);
            }
        }
        if (flags & RDW_INTERNALPAINT) {
            w->internal_paint = true;
            mark_pending(*w);
        }
        if (flags & RDW_VALIDATE)
            validate_region(hwnd, area);
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
            update_now(hwnd, children);
        return TRUE;
    }));
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = window_from(hwnd);
    if (!w || !paint)
        return nullptr;
    Region clip = w->update;
    bool erase = w->erase_pending;
    WindowTable::the().write([&] {
        w->update.clear();
        w->erase_pending = false;
        w->internal_paint = false;
    });
    *paint = PAINTSTRUCT {};
    paint->rcPaint = clip.bounds();
    paint->hdc = hooks().begin_paint ? hooks().begin_paint(hwnd, clip) : nullptr;
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && scroll_bar_hooks().paint)
        scroll_bar_hooks().paint(hwnd);
    paint->fErase = erase;
    if (erase && paint->hdc)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, PAINTSTRUCT const* paint)
{
    if (paint && paint->hdc && hooks().end_paint)
        hooks().end_paint(hwnd, paint->hdc);
    return TRUE;
}

}
