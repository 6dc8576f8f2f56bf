/*
 * Turns dialog resources into windows and wraps them for CDialogTemplate. CDialogTemplate keeps
 * its own copy of a resource and a global handle whose DLGTEMPLATE points at that copy. Because of
 * that, template_of can get the resource back from the locked handle, and SetFont changes reach
 * dialogs built from the handle later. build_dialog takes a shared font and its base units from
 * dialog_font, sizes and places the window with window_rect and to_pixels, then adds each control
 * with add_control. centre_after_init runs after WM_INITDIALOG and compares the window against the
 * rectangle it had when built.
 */
#include "platform/framework/DialogTemplate.h"

#include "platform/framework/DialogManager.h"
#include "platform/framework/ResourceApi.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/FontCache.h"
#include "platform/gdi/Text.h"
#include "platform/system/Kernel.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <map>
#include <mutex>

using namespace platform::framework;

// A source that is null or lacks the magic leaves the object empty, with no handle and no
// resource.
CDialogTemplate::CDialogTemplate(LPCDLGTEMPLATE source)
{
    if (DialogResource const* dialog = template_of(source))
        set(*dialog);
}

CDialogTemplate::~CDialogTemplate()
{
    release();
}

// Frees only the handle; the resource copy in m_dialog is replaced by set, not cleared here.
void CDialogTemplate::release()
{
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
    m_hTemplate = nullptr;
    m_dwTemplateSize = 0;
}

void CDialogTemplate::set(DialogResource const& dialog)
{
    release();
    // The handle stores a pointer to this copy rather than to the caller's resource, so the
    // caller's object may go away while the handle stays usable for as long as this object lives.
    m_dialog = std::make_unique<DialogResource>(dialog);
    m_hTemplate = GlobalAlloc(0, sizeof(DLGTEMPLATE));
    if (auto* locked = static_cast<DLGTEMPLATE*>(GlobalLock(m_hTemplate))) {
        *locked = DLGTEMPLATE { dialog_template_magic, m_dialog.get() };
        GlobalUnlock(m_hTemplate);
    }
    m_dwTemplateSize = sizeof(DLGTEMPLATE);
    // A template without DS_SETFONT is built with the system dialog font, and m_bSystemFont
    // reports that.
    m_bSystemFont = !(dialog.style & DS_SETFONT);
}

BOOL CDialogTemplate::Load(LPCTSTR name)
{
    // Only MAKEINTRESOURCE names are looked up by number; a string name becomes -1.
    int const id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : -1;
    DialogResource const* dialog = resources().dialog(id);
    if (!dialog)
        return FALSE;
    set(*dialog);
    return TRUE;
}

BOOL CDialogTemplate::SetFont(LPCTSTR face, WORD points)
{
    if (!m_dialog || !face)
        return FALSE;
    // Edits the copy the handle points at, so a dialog built from m_hTemplate afterwards uses this
    // face and size. DS_SETFONT makes build_dialog honour it, though an empty face still falls
    // back to the system dialog font there.
    m_dialog->font_face = face;
    m_dialog->font_points = points;
    m_dialog->style |= DS_SETFONT;
    m_bSystemFont = FALSE;
    return TRUE;
}

BOOL CDialogTemplate::GetFont(CString& face, WORD& points) const
{
    if (!m_dialog || !(m_dialog->style & DS_SETFONT))
        return FALSE;
    face = m_dialog->font_face.c_str();
    points = static_cast<WORD>(m_dialog->font_points);
    return TRUE;
}

HGLOBAL CDialogTemplate::Detach()
{
    return m_hTemplate;
}

namespace platform::framework {

namespace {

// A dialog font and its base units. The font is kept for the process: every dialog of a
// face and size shares one. Its units are measured again only when the fonts behind it
// change; measuring them for each dialog was a large part of creating a window with many
// pages.
struct DialogFont {
    HFONT font {};
    SIZE units {};
    // The realized_font_generation value when the units were last measured; a different current
    // value forces a new measurement.
    unsigned generation {};
};

// Creates the font once per face and point size. The units are measured again when they were never
// measured (cx 0) or when the generation moved. The result is a copy, so callers keep the handle
// and units as they were at the call.
DialogFont dialog_font(std::string const& face, int points)
{
    static std::mutex mutex;
    // Allocated and never freed, so the shared fonts and the map outlive static destruction.
    static auto* fonts = new std::map<std::pair<std::string, int>, DialogFont>;
    std::lock_guard lock(mutex);
    DialogFont& kept = (*fonts)[{ face, points }];
    if (!kept.font)
        kept.font = CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
    unsigned const generation = platform::gdi::realized_font_generation();
    if (!kept.units.cx || kept.generation != generation) {
        kept.units = font_base_units(kept.font);
        kept.generation = generation;
    }
    return kept;
}

// Dialog units to pixels: x by cx/4 and y by cy/8. With units {6, 13}, a left of 10 becomes
// MulDiv(10, 6, 4) = 15 and a top of 10 becomes MulDiv(10, 13, 8) = 16.
RECT to_pixels(RECT r, SIZE units)
{
    return RECT { MulDiv(r.left, units.cx, 4), MulDiv(r.top, units.cy, 8), MulDiv(r.right, units.cx, 4),
        MulDiv(r.bottom, units.cy, 8) };
}

RECT window_rect(DialogResource const& dialog, HWND parent, SIZE units)
{
    RECT client = to_pixels(dialog.rect, units);
    // The template's size is the client area; AdjustWindowRectEx grows it by the frame and caption
    // of the dialog's own style.
    RECT frame { 0, 0, client.right - client.left, client.bottom - client.top };
    AdjustWindowRectEx(&frame, dialog.style, FALSE, dialog.ex_style);
    int const width = frame.right - frame.left, height = frame.bottom - frame.top;
    POINT origin { client.left, client.top };
    // A pop-up is placed in screen coordinates, so its template offset is added to the owner's
    // client origin. A child's offset is already in its parent's client coordinates.
    if (!(dialog.style & WS_CHILD) && parent) {
        POINT owner_origin { 0, 0 };
        ClientToScreen(parent, &owner_origin);
        origin.x += owner_origin.x, origin.y += owner_origin.y;
    }
    // DS_CENTER discards the template's position. It centres the full frame size in the work area
    // for a pop-up, or in the parent's client area for a child.
    if (dialog.style & DS_CENTER) {
        RECT area = platform::user::work_area();
        if (dialog.style & WS_CHILD)
            GetClientRect(parent, &area);
        origin = POINT { area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2 };
    }
    return RECT { origin.x, origin.y, origin.x + width, origin.y + height };
}

bool add_control(HWND dialog, DialogControlResource const& c, SIZE units, HFONT font)
{
    RECT const r = to_pixels(c.rect, units);
    // Every control is forced to WS_CHILD and WS_EX_NOPARENTNOTIFY, and its id is passed in the
    // menu argument, as child windows take ids.
    HWND const control = CreateWindowEx(c.ex_style | WS_EX_NOPARENTNOTIFY, c.class_name.c_str(), c.text.c_str(),
        c.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
    if (!control)
        return false;
    // FALSE skips an immediate redraw; the dialog is still hidden at this point.
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Icon and bitmap numbers are loaded with a null instance, so they come from the system's
    // resources rather than the program's.
    if (c.icon)
        SendMessage(control, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(static_cast<WORD>(c.icon)))), 0);
    if (c.bitmap)
        SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(LoadBitmap(nullptr, MAKEINTRESOURCE(static_cast<WORD>(c.bitmap)))));
    return true;
}

}

DialogResource const* template_of(LPCDLGTEMPLATE locked)
{
    return locked && locked->magic == dialog_template_magic ? locked->dialog : nullptr;
}

HWND build_dialog(DialogResource const& dialog, HWND parent, CWnd* object)
{
    // A DS_CONTROL dialog is a control parent of the dialog it sits in: its controls join that
    // dialog's Tab order and access keys, and it has no caption or system menu of its own.
    if (dialog.style & DS_CONTROL) {
        DWORD const chrome = WS_CAPTION | WS_SYSMENU;
        // The copy has no chrome and carries WS_EX_CONTROLPARENT, so the recursive call passes
        // this test and the recursion stops after one level.
        if ((dialog.style & chrome) || !(dialog.ex_style & WS_EX_CONTROLPARENT)) {
            DialogResource control = dialog;
            control.style &= ~chrome;
            control.ex_style |= WS_EX_CONTROLPARENT;
            return build_dialog(control, parent, object);
        }
    }
    // A DS_SETFONT template with an empty face still gets the system dialog font.
    bool const own_font = (dialog.style & DS_SETFONT) && !dialog.font_face.empty();
    DialogFont const chosen = own_font ? dialog_font(dialog.font_face, dialog.font_points) : dialog_font("MS Shell Dlg", 8);
    HFONT const font = chosen.font;
    SIZE const units = chosen.units;
    RECT const r = window_rect(dialog, parent, units);
    // Created hidden under the dialog class whatever the template says, so the caller shows it
    // after initialisation.
    HWND const hwnd = CreateWindowEx(dialog.ex_style, "#32770", dialog.caption.c_str(), dialog.style & ~WS_VISIBLE,
        r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    // Recorded before subclassing, so the bound object can read the units from the first message
    // it handles.
    set_dialog_base_units(hwnd, units);
    if (object && !object->SubclassWindow(hwnd)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (DialogControlResource const& c : dialog.controls) {
        // With DS_NOFAILCREATE, a control that fails is simply left out and the remaining ones are
        // still made.
        if (!add_control(hwnd, c, units, font) && !(dialog.style & DS_NOFAILCREATE)) {
            DestroyWindow(hwnd);
            return nullptr;
        }
    }
    return hwnd;
}

void centre_after_init(HWND dialog, RECT const& created_at, bool modal)
{
    auto const style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
    RECT now {};
    // Leaves alone children, windows already shown, and any window its initialisation moved or
    // resized.
    if (!GetWindowRect(dialog, &now) || (style & (WS_CHILD | WS_VISIBLE)) || !EqualRect(&now, &created_at))
        return;
    HWND const owner = GetWindow(dialog, GW_OWNER);
    // An owned modeless dialog whose owner is still enabled keeps its place.
    if (owner && !modal && IsWindowEnabled(owner))
        return;
    RECT const work = platform::user::work_area();
    RECT over = work;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &over);
    int const width = now.right - now.left, height = now.bottom - now.top;
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    // The right-edge limit is applied first, so the left edge wins. For example, a box 300 pixels
    // wide in a work area 0..200 gets x = max(0, min(x, -100)) = 0.
    x = std::max(work.left, std::min(x, static_cast<int>(work.right) - width));
    y = std::max(work.top, std::min(y, static_cast<int>(work.bottom) - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}
