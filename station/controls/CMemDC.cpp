/*
 * Implements the off-screen drawing of CMemDC. Construction picks a bitmap, either the object's
 * own or one kept by the caller and reused when it still fits, and selects it into a memory DC.
 * Destruction copies the bitmap back to the target. If the memory DC or bitmap cannot be made,
 * drawing goes straight to the target instead.
 */
#include "station/controls/CMemDC.h"

#include <vector>

CMemDC::CMemDC(CDC* dc, CRect const* rect, bool copy_screen, bool use_palette)
    : m_pDC(dc)
    , m_bUsePalette(use_palette)
{
    // Without a rectangle, the target's current clip box sets both the area and the bitmap size.
    if (rect) {
        m_rect = *rect;
    } else {
        RECT clip {};
        ::GetClipBox(*dc, &clip);
        m_rect = clip;
    }
    begin(nullptr, copy_screen);
}

CMemDC::CMemDC(CDC* dc, CRect const& rect, CBitmap& kept, bool copy_screen)
    : m_pDC(dc)
    , m_rect(rect)
{
    begin(&kept, copy_screen);
}

namespace {

// Whether a bitmap kept from an earlier paint serves a rectangle of this size on `dc`.
bool fits(CBitmap const& kept, CDC* dc, CSize size)
{
    BITMAP info {};
    // A kept bitmap that was never made or cannot be queried never fits, so it is made again.
    if (!kept.m_hObject || !kept.GetBitmap(&info))
        return false;
    return info.bmWidth == size.cx && info.bmHeight == size.cy && info.bmBitsPixel == dc->GetDeviceCaps(BITSPIXEL);
}

// A bitmap kept between paints on a 32-bit target is a top-down 32-bit DIB section, so that
// its owner may also reach its pixels; otherwise it is a bitmap compatible with the target.
bool make_kept(CBitmap& kept, CDC* dc, CSize size)
{
    // Targets below 32 bits, and empty sizes, get a plain compatible bitmap.
    if (dc->GetDeviceCaps(BITSPIXEL) != 32 || size.cx <= 0 || size.cy <= 0)
        return kept.CreateCompatibleBitmap(dc, size.cx, size.cy);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the section top-down, so row 0 is the top of the rectangle.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP const section = CreateDIBSection(*dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If the section cannot be made, a compatible bitmap is still tried, so a failure there only
    // loses direct pixel access.
    return section ? kept.Attach(section) : kept.CreateCompatibleBitmap(dc, size.cx, size.cy);
}

}

void CMemDC::begin(CBitmap* kept, bool copy_screen)
{
    CDC* const dc = m_pDC;
    CBitmap& bitmap = kept ? *kept : m_bitmap;
    bool const reuse = kept && fits(*kept, dc, m_rect.Size());
    if (kept && !reuse)
        kept->DeleteObject();
    bool const made = reuse || (kept ? make_kept(bitmap, dc, m_rect.Size()) : bitmap.CreateCompatibleBitmap(dc, m_rect.Width(), m_rect.Height()));
    // This platform has no printer DCs: every target gets the off-screen bitmap.
    if (!CreateCompatibleDC(dc) || !made) {
        DeleteDC();
        Attach(*dc);
        return;
    }
    m_bMemDC = true;
    m_oldBitmap = SelectObject(static_cast<HGDIOBJ>(bitmap.m_hObject));
    // Moving the window origin to the rectangle's corner lets callers draw in target coordinates
    // while the bitmap starts at 0,0.
    SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
    if (copy_screen)
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *dc, m_rect.left, m_rect.top, SRCCOPY);
}

CMemDC::~CMemDC()
{
    if (!m_bMemDC) {
        // Detaching keeps the target's DC from being deleted with this object.
        Detach();
        return;
    }
    copy_back();
    // The old bitmap is selected back before DeleteDC, which frees the drawn bitmap from the DC so
    // it can be kept or destroyed.
    SelectObject(m_oldBitmap);
    DeleteDC();
}

void CMemDC::copy_back()
{
    HPALETTE palette {};
    HPALETTE old_palette {};
    if (m_bUsePalette && (m_pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
        RGBQUAD table[236] {};
        // At most 236 colours are read from the bitmap's table; a bitmap without a table gives 0,
        // and then no palette is built.
        UINT const count = GetDIBColorTable(m_hDC, 0, 236, table);
        if (count) {
            std::vector<BYTE> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
            auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
            // 0x300 is the version value LOGPALETTE requires.
            log->palVersion = 0x300;
            log->palNumEntries = static_cast<WORD>(count);
            for (UINT i = 0; i < count; ++i)
                log->palPalEntry[i] = PALETTEENTRY { table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0 };
            palette = CreatePalette(log);
            old_palette = SelectPalette(*m_pDC, palette, FALSE);
            RealizePalette(*m_pDC);
        }
    }
    ::BitBlt(*m_pDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top, SRCCOPY);
    if (palette) {
        // The target's previous palette is restored before the temporary one is deleted, because a
        // palette still selected into a DC must not be deleted.
        SelectPalette(*m_pDC, old_palette, FALSE);
        DeleteObject(palette);
    }
}
