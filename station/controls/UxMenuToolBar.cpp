/*
 * Loads an RT_TOOLBAR resource and the bitmap sharing its id for the menu images. LoadToolBar
 * finds the record and hands its bytes to parse, which fills the image size and button ids, then
 * loads the bitmap at most once, reloading it with LR_LOADMAP3DCOLORS when it uses at most 16
 * colours. exists runs the same checks on a temporary object and keeps nothing. image_of maps a
 * button position to its image in the strip. The object owns the loaded bitmap and deletes it on
 * destruction.
 */
#include "station/controls/UxMenuToolBar.h"

#include <set>

UxMenuToolBar::~UxMenuToolBar()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

BOOL UxMenuToolBar::parse(BYTE const* bytes, size_t size)
{
    // Word i is the little-endian 16-bit value at bytes 2i and 2i+1; word 0, the version, is never
    // read.
    auto word = [&](size_t i) { return static_cast<WORD>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    if (!bytes || size < 8)
        return FALSE;
    size_t const count = word(3);
    // The size must cover the four header words plus one word per button: five buttons need 18
    // bytes.
    if (size < 8 + 2 * count)
        return FALSE;
    m_nBitmapWidth = word(1);
    m_nBitmapHeight = word(2);
    m_buttons.clear();
    for (size_t i = 0; i < count; ++i)
        m_buttons.push_back(word(4 + i));
    // The button list has already been replaced when a zero width or height makes this return
    // FALSE.
    return m_nBitmapWidth > 0 && m_nBitmapHeight > 0;
}

BOOL UxMenuToolBar::LoadToolBar(UINT id, bool with_bitmap)
{
    HRSRC const raw = FindResource(nullptr, MAKEINTRESOURCE(static_cast<WORD>(id)), MAKEINTRESOURCE(RT_TOOLBAR_TYPE));
    if (!raw || !parse(static_cast<BYTE const*>(LockResource(LoadResource(nullptr, raw))), SizeofResource(nullptr, raw)))
        return FALSE;
    // A bitmap already held is kept, and the call returns TRUE without loading it again.
    if (!with_bitmap || m_bitmap)
        return TRUE;
    LPCSTR const name = MAKEINTRESOURCE(static_cast<WORD>(id));
    auto plain = static_cast<HBITMAP>(LoadImage(nullptr, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!plain)
        return FALSE;
    if (is_sixteen_colour(plain)) {
        DeleteObject(plain);
        plain = static_cast<HBITMAP>(LoadImage(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    }
    m_bitmap = plain;
    // If the colour-mapped reload fails, m_bitmap stays null and the call returns FALSE.
    return m_bitmap != nullptr;
}

bool UxMenuToolBar::exists(UINT id)
{
    UxMenuToolBar bar;
    if (!bar.LoadToolBar(id, false))
        return false;
    HANDLE const bitmap = LoadImage(nullptr, MAKEINTRESOURCE(static_cast<WORD>(id)), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    if (!bitmap)
        return false;
    DeleteObject(bitmap);
    return true;
}

int UxMenuToolBar::image_of(size_t button) const
{
    int image = 0;
    // Separators (id 0) take no image: for buttons {10, 0, 11, 12}, image_of(3) counts 10 and 11
    // and returns 2.
    for (size_t i = 0; i < button && i < m_buttons.size(); ++i)
        image += m_buttons[i] != 0;
    return image;
}

// The images of this program are PNG files with no colour table: one that uses at most 16
// colours stands for a 16-colour bitmap.
bool UxMenuToolBar::is_sixteen_colour(HBITMAP bitmap)
{
    BITMAP bm {};
    if (!GetObject(bitmap, sizeof bm, &bm) || !bm.bmBits || bm.bmBitsPixel != 32)
        return false;
    auto const* pixels = static_cast<DWORD const*>(bm.bmBits);
    // A negative height marks a top-down bitmap, so its absolute value gives the row count.
    size_t const count = static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
    std::set<DWORD> colours;
    // Alpha is masked off, and the scan stops once a seventeenth colour is found.
    for (size_t i = 0; i < count && colours.size() <= 16; ++i)
        colours.insert(pixels[i] & 0xFFFFFF);
    return colours.size() <= 16;
}
