/*
 * Implements the palette image. AllocateImage builds a BITMAPINFO-shaped block (header, then
 * palette) and a separate pixel buffer held through a shared_ptr. CopyFrom can therefore share the
 * pixels, and the non-const PixelArea unshares them before any write. Palette writers address the
 * block just past the header, and pixel writers index bottom-up rows of m_line_width bytes. BlitTo
 * makes a DIB section from the block on first use, copies the current pixels into it on every
 * call, and blits through a memory DC kept until ReleaseImage.
 */
#include "station/controls/CeXDib.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Only 1-, 4- and 8-bit depths get palette entries; any other depth gets none, so palette()
// answers null and palette and pixel writes are ignored.
WORD palette_size_for(int bits_per_pixel)
{
    switch (bits_per_pixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Truncating blend: colour 200, entry 100, percent 30 gives (6000 + 7000) / 100 = 130.
BYTE mix(BYTE colour, BYTE entry, int percent)
{
    return static_cast<BYTE>((colour * percent + entry * (100 - percent)) / 100);
}

}

CCeXDib::CCeXDib() = default;

CCeXDib::~CCeXDib()
{
    ReleaseImage();
}

void* CCeXDib::AllocateImage(int width, int height, int bits_per_pixel)
{
    // Releasing first means a rejected or failed allocation leaves an empty image, not the
    // previous one.
    ReleaseImage();
    if (width < 0 || height < 0 || bits_per_pixel <= 0)
        return nullptr;
    BITMAPINFOHEADER header {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits_per_pixel);
    header.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit words: width 10 at 8 bits gives ((80 + 31) / 32) * 4 = 12
    // bytes.
    int const line = ((width * bits_per_pixel + 31) / 32) * 4;
    header.biSizeImage = static_cast<DWORD>(line) * static_cast<DWORD>(height);
    WORD const entries = palette_size_for(bits_per_pixel);
    // On a failed allocation both buffers are cleared so empty() reports true and no half-made
    // image remains.
    try {
        m_block.assign(header.biSize + entries * sizeof(RGBQUAD), 0);
        m_pixels = std::make_shared<std::vector<std::uint8_t>>(header.biSizeImage, 0);
    } catch (std::bad_alloc const&) {
        m_block.clear();
        m_pixels.reset();
        return nullptr;
    }
    m_header = header;
    m_line_width = line;
    m_palette_entries = entries;
    // The header is copied into the block so the palette entries that follow it form one
    // BITMAPINFO for CreateDIBSection.
    std::memcpy(m_block.data(), &m_header, sizeof m_header);
    return m_block.data();
}

void CCeXDib::ReleaseImage()
{
    if (m_memory_dc)
        DeleteDC(m_memory_dc);
    if (m_section)
        DeleteObject(m_section);
    m_memory_dc = nullptr;
    m_section = nullptr;
    m_section_bits = nullptr;
    m_block.clear();
    m_block.shrink_to_fit();
    m_pixels.reset();
    m_header = {};
    m_line_width = 0;
    m_palette_entries = 0;
}

void CCeXDib::CopyFrom(CCeXDib const& source)
{
    if (&source == this)
        return;
    ReleaseImage();
    // An empty source leaves this image released and empty.
    if (source.empty())
        return;
    m_block = source.m_block;
    // Shares the pixel buffer; the first non-const PixelArea call on either side makes its own
    // copy.
    m_pixels = source.m_pixels;
    m_header = source.m_header;
    m_line_width = source.m_line_width;
    m_palette_entries = source.m_palette_entries;
}

RGBQUAD* CCeXDib::palette()
{
    if (m_block.empty() || !m_palette_entries)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(m_block.data() + m_header.biSize);
}

RGBQUAD const* CCeXDib::palette() const
{
    return const_cast<CCeXDib*>(this)->palette();
}

void CCeXDib::StorePaletteEntry(int index, BYTE red, BYTE green, BYTE blue)
{
    // The index is taken as a byte, as the palette of an 8-bit image is addressed.
    BYTE const slot = static_cast<BYTE>(index);
    RGBQUAD* entries = palette();
    // The byte slot must fall inside the palette; for a 4-bit image slots 16 and above are
    // dropped.
    if (!entries || slot >= m_palette_entries)
        return;
    // RGBQUAD stores blue first, so the arguments are reordered here.
    entries[slot] = RGBQUAD { blue, green, red, 0 };
}

void CCeXDib::StorePalette(RGBQUAD const* entries, int count)
{
    RGBQUAD* const to = palette();
    if (!to || !entries || count <= 0)
        return;
    std::memcpy(to, entries, sizeof(RGBQUAD) * static_cast<size_t>(std::min(count, static_cast<int>(m_palette_entries))));
}

void CCeXDib::TintPalette(COLORREF colour, int percent)
{
    RGBQUAD* entries = palette();
    if (!entries)
        return;
    percent = std::clamp(percent, 0, 100);
    for (WORD i = 0; i < m_palette_entries; ++i) {
        entries[i].rgbBlue = mix(GetBValue(colour), entries[i].rgbBlue, percent);
        entries[i].rgbGreen = mix(GetGValue(colour), entries[i].rgbGreen, percent);
        entries[i].rgbRed = mix(GetRValue(colour), entries[i].rgbRed, percent);
    }
}

RGBQUAD CCeXDib::palette_entry(int index) const
{
    RGBQUAD const* entries = palette();
    if (!entries || index < 0 || index >= m_palette_entries)
        return RGBQUAD {};
    return entries[index];
}

void CCeXDib::WipeImage(BYTE value)
{
    if (BYTE* pixels = PixelArea())
        std::memset(pixels, value, m_header.biSizeImage);
}

void CCeXDib::StorePixelValue(int x, int y, BYTE value)
{
    if (!palette() || x < 0 || y < 0 || x >= width() || y >= height())
        return;
    BYTE* pixels = PixelArea();
    if (!pixels)
        return;
    // y counts from the top but rows are stored bottom-up: with height 4, y 0 lands in row 3.
    pixels[x + static_cast<size_t>(height() - y - 1) * static_cast<size_t>(m_line_width)] = value;
}

BYTE CCeXDib::row_pixel(int x, int row_from_bottom) const
{
    BYTE const* pixels = PixelArea();
    if (!pixels || x < 0 || row_from_bottom < 0 || x >= width() || row_from_bottom >= height())
        return 0;
    return pixels[x + static_cast<size_t>(row_from_bottom) * static_cast<size_t>(m_line_width)];
}

// Pixels about to be written are this image's own: rows still shared with a copy are
// copied first.
BYTE* CCeXDib::PixelArea()
{
    if (m_block.empty() || !m_pixels)
        return nullptr;
    // Another owner still holds these rows, so they are copied before the caller can write through
    // the pointer.
    if (m_pixels.use_count() > 1)
        m_pixels = std::make_shared<std::vector<std::uint8_t>>(*m_pixels);
    return m_pixels->data();
}

BYTE const* CCeXDib::PixelArea() const
{
    if (m_block.empty() || !m_pixels)
        return nullptr;
    return m_pixels->data();
}

bool CCeXDib::make_section()
{
    if (m_section)
        return true;
    void* bits = nullptr;
    m_section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO const*>(m_block.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    // A section without bits is dropped so the next BlitTo tries again.
    if (m_section && !bits) {
        DeleteObject(m_section);
        m_section = nullptr;
    }
    m_section_bits = m_section ? bits : nullptr;
    return m_section != nullptr;
}

void CCeXDib::BlitTo(HDC dc, int x, int y)
{
    if (m_block.empty() || !make_section())
        return;
    // The const PixelArea reads without unsharing the rows; copying every blit makes pixel writes
    // since the last draw visible.
    std::memcpy(m_section_bits, std::as_const(*this).PixelArea(), m_header.biSizeImage);
    if (!m_memory_dc)
        m_memory_dc = CreateCompatibleDC(dc);
    if (!m_memory_dc)
        return;
    // The previous bitmap is put back so ReleaseImage can delete the section while the memory DC
    // still exists.
    HGDIOBJ const previous = SelectObject(m_memory_dc, m_section);
    BitBlt(dc, x, y, width(), height(), m_memory_dc, 0, 0, SRCCOPY);
    SelectObject(m_memory_dc, previous);
}
