/*
 * Implements the drawing-object wrappers and their temporary-wrapper maps. FromHandle for each
 * kind looks the handle up in that kind's map and makes a wrapper the first time it is asked for.
 * Repeated calls for one handle therefore return the same object until AfxDeleteTempMap empties
 * the maps through delete_temporary_gdi_objects. The Create and Load methods all go through
 * Attach, which gives the object a handle only when it has none yet.
 */
#include "platform/framework/GdiObjects.h"

#include "platform/framework/Dc.h"
#include "platform/framework/HandleMap.h"
#include "platform/framework/ResourceApi.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Temporary wrappers never own their handle. They live until the thread's idle time
// (AfxDeleteTempMap), as the framework's other temporary objects do: kept for the process,
// every handle ever selected out of a device context left one behind.
struct TempWrappers {
    std::mutex mutex;
    // There is one map per kind, so one handle asked for as a CFont and as a CGdiObject gets two
    // different wrappers.
    std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
    std::map<HGDIOBJ, std::unique_ptr<CFont>> fonts;
    std::map<HGDIOBJ, std::unique_ptr<CPen>> pens;
    std::map<HGDIOBJ, std::unique_ptr<CBrush>> brushes;
    std::map<HGDIOBJ, std::unique_ptr<CBitmap>> bitmaps;
};

TempWrappers& temp_wrappers()
{
    // Never destroyed: a wrapper must not delete a handle it does not own at exit.
    static auto* wrappers = new TempWrappers;
    return *wrappers;
}

// A null handle gives null. Each call sets the wrapper's handle again, so a wrapper that was
// detached or deleted through is handed back holding the handle asked for.
template<typename T>
T* temporary_wrapper(std::map<HGDIOBJ, std::unique_ptr<T>> TempWrappers::*which, HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    TempWrappers& all = temp_wrappers();
    // All five maps share this mutex. The returned pointer stays valid after unlocking because the
    // map owns the wrapper until the next clean-up.
    std::lock_guard lock(all.mutex);
    auto& slot = (all.*which)[handle];
    if (!slot)
        slot = std::make_unique<T>();
    slot->m_hObject = handle;
    return slot.get();
}

// Clears each handle before the wrappers are destroyed, so every wrapper goes without one.
template<typename T>
void forget_all(std::map<HGDIOBJ, std::unique_ptr<T>>& doomed)
{
    for (auto& [handle, wrapper] : doomed)
        wrapper->m_hObject = nullptr;
}

}

namespace platform::framework {

std::size_t temporary_gdi_object_count()
{
    TempWrappers& all = temp_wrappers();
    std::lock_guard lock(all.mutex);
    return all.objects.size() + all.fonts.size() + all.pens.size() + all.brushes.size() + all.bitmaps.size();
}

void delete_temporary_gdi_objects()
{
    TempWrappers& all = temp_wrappers();
    // Swapping into a local set under the lock empties the shared maps at once. Handles are
    // cleared, and the wrappers destroyed when doomed leaves scope, outside the lock. A wrapper
    // another thread makes meanwhile lands in the fresh maps.
    TempWrappers doomed;
    {
        std::lock_guard lock(all.mutex);
        doomed.objects.swap(all.objects);
        doomed.fonts.swap(all.fonts);
        doomed.pens.swap(all.pens);
        doomed.brushes.swap(all.brushes);
        doomed.bitmaps.swap(all.bitmaps);
    }
    forget_all(doomed.objects);
    forget_all(doomed.fonts);
    forget_all(doomed.pens);
    forget_all(doomed.brushes);
    forget_all(doomed.bitmaps);
}

}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // Fails on a null handle and on an object that already holds one. A second Create on the same
    // object therefore answers FALSE and keeps its first handle.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ const object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detaches first, so the object is empty afterwards even when the system call fails.
    BOOL const ok = ::DeleteObject(Detach());
    return ok;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    m_hObject = ::GetStockObject(index);
    return m_hObject != nullptr;
}

CFont* CFont::FromHandle(HFONT font)
{
    return temporary_wrapper(&TempWrappers::fonts, static_cast<HGDIOBJ>(font));
}

BOOL CFont::CreateFontIndirect(LOGFONT const* font)
{
    return Attach(::CreateFontIndirect(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
    BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCTSTR face)
{
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
        out_precision, clip_precision, quality, pitch_and_family, face));
}

BOOL CFont::CreatePointFont(int tenths_of_points, LPCTSTR face, CDC*)
{
    LOGFONT lf {};
    // Converts tenths of a point to pixels at 96 per inch, rounded to nearest by the +360. For 80
    // (8 points), (7680 + 360) / 720 = 11, so the height is -11.
    lf.lfHeight = -((tenths_of_points * 96 + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed LOGFONT supplies the terminator, and a
    // null face leaves the name empty.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirect(&lf);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return temporary_wrapper(&TempWrappers::objects, object); }
CPen* CPen::FromHandle(HPEN pen) { return temporary_wrapper(&TempWrappers::pens, static_cast<HGDIOBJ>(pen)); }

BOOL CPen::CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return temporary_wrapper(&TempWrappers::brushes, static_cast<HGDIOBJ>(brush)); }
BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
// A new solid brush in the colour as it is at the call, owned by this object; later changes of the
// system colour do not reach it.
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return temporary_wrapper(&TempWrappers::bitmaps, static_cast<HGDIOBJ>(bitmap)); }
BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // A null CDC passes a null DC to the system call.
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, void const* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) { return Attach(::CreateRectRgn(left, top, right, bottom)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }

int CRgn::CombineRgn(CRgn const* a, CRgn const* b, int mode)
{
    // A null region argument is passed as a null handle.
    return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
        b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}
