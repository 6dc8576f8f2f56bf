#include "station/controls/CGradient.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Band k of n over a segment of `length` pixels covers k * length / n up to
// (k + 1) * length / n (integer division, 64-bit products), so the bands tile the segment
// exactly and differ in length by at most one pixel; the last one ends at the length.
int band_edge(int k, int bands, int length)
{
    return k >= bands ? length : static_cast<int>(static_cast<int64_t>(k) * length / bands);
}

// Colour of band k of n between two colours: each component is the first colour's plus
// k / n of the difference, the division truncating toward zero, kept to 0..255.
BYTE blend_component(int from, int to, int k, int bands)
{
    int const value = from + static_cast<int>(static_cast<int64_t>(to - from) * k / bands);
    return static_cast<BYTE>(value & 0xFF);
}

int largest_difference(COLORREF a, COLORREF b)
{
    int const dr = std::abs(GetRValue(a) - GetRValue(b));
    int const dg = std::abs(GetGValue(a) - GetGValue(b));
    int const db = std::abs(GetBValue(a) - GetBValue(b));
    return std::max({ dr, dg, db });
}

void append(GradBands& out, COLORREF colour, int length)
{
    if (length > 0)
        out.push_back(CGradElement { colour, length });
}

// The first pixel of logical row `y` of `pixels` (inside the area).
std::uint32_t* row_of(station::controls::PixelArea const& pixels, int y)
{
    return pixels.bits + static_cast<size_t>(y - pixels.origin.y) * static_cast<size_t>(pixels.stride);
}

// Copies the first row of the logical rectangle `box` (inside the area) of `pixels` to its
// other rows: a row copy goes many pixels a step, where a fill goes one.
void copy_first_row(station::controls::PixelArea const& pixels, CRect const& box)
{
    std::uint32_t const* const first = row_of(pixels, box.top) + (box.left - pixels.origin.x);
    for (int y = box.top + 1; y < box.bottom; ++y)
        std::copy(first, first + box.Width(), row_of(pixels, y) + (box.left - pixels.origin.x));
}

std::uint32_t pixel_of(COLORREF colour)
{
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

int total_length(GradBands const& bands)
{
    int total = 0;
    for (CGradElement const& b : bands)
        total += b.length;
    return total;
}

// Appends the part of `bands` (laid end to end from 0) that lies between start and end.
void append_cut(GradBands& out, GradBands const& bands, int start, int end)
{
    int position = 0;
    for (CGradElement const& b : bands) {
        int const lo = std::max(position, start);
        int const hi = std::min(position + b.length, end);
        append(out, b.colour, hi - lo);
        position += b.length;
        if (position >= end)
            break;
    }
}

}

CGradient::~CGradient()
{
    delete_palette();
}

void CGradient::set_pegs(std::vector<COLORREF> pegs)
{
    m_pegs = std::move(pegs);
    m_whole.reset();
    m_segments.assign(m_pegs.size() > 1 ? m_pegs.size() - 1 : 0, m_pegs.size() > 1 ? 100.0 / static_cast<double>(m_pegs.size() - 1) : 0.0);
    delete_palette();
}

void CGradient::BlendBands(GradBands& out, COLORREF from, COLORREF to, int segment_length, int start, int end,
    int max_bands)
{
    int const bands = std::max(1, std::min({ largest_difference(from, to), max_bands, segment_length }));
    for (int k = 0; k < bands; ++k) {
        int const lo = band_edge(k, bands, segment_length);
        int const hi = band_edge(k + 1, bands, segment_length);
        if (lo >= end)
            break;
        if (hi <= start)
            continue;
        COLORREF const colour = RGB(blend_component(GetRValue(from), GetRValue(to), k, bands),
            blend_component(GetGValue(from), GetGValue(to), k, bands),
            blend_component(GetBValue(from), GetBValue(to), k, bands));
        append(out, colour, std::min(hi, end) - std::max(lo, start));
    }
}

GradBands CGradient::LayOutBands(int length, int start, int end, int max_bands)
{
    if (end == -1)
        end = length;
    GradBands out;
    if (m_pegs.empty() || start >= end)
        return out;
    if (m_pegs.size() == 1) {
        append(out, m_pegs.front(), end - start);
        return out;
    }
    int const segments = static_cast<int>(m_segments.size());
    int const per_segment = std::max(1, max_bands / segments);
    double sum = 0;
    int segment_start = 0;
    for (int i = 0; i < segments && segment_start < end; ++i) {
        sum += m_segments[static_cast<size_t>(i)];
        // The segment ends at length x (running share) / 100, fraction dropped; the last one
        // ends exactly at the length, whatever the shares add up to.
        int const segment_end = i == segments - 1 ? length : static_cast<int>(static_cast<double>(length) * sum / 100.0);
        if (segment_end >= start && segment_end > segment_start) {
            BlendBands(out, m_pegs[static_cast<size_t>(i)], m_pegs[static_cast<size_t>(i) + 1], segment_end - segment_start,
                std::max(0, start - segment_start), std::min(end, segment_end) - segment_start, per_segment);
        }
        segment_start = std::max(segment_start, segment_end);
    }
    return out;
}

GradBands CGradient::LayOutShiftedBands(int shift, int length, int start, int end, int max_bands)
{
    if (length <= 0 || m_pegs.size() < 2)
        return LayOutBands(length, start, end, max_bands);
    shift %= length;
    if (shift < 0)
        shift += length;
    if (shift == 0)
        return LayOutBands(length, start, end, max_bands);
    if (end == -1)
        end = length;
    GradBands const& whole = whole_layout(length, max_bands);
    if (whole.size() <= 1) {
        GradBands out;
        append(out, m_pegs.front(), end - start);
        return out;
    }
    // The last `shift` pixels of the gradient move to its front; a band that straddles the
    // cut is split in two. Each of the two parts is cut to start..end where it lies.
    int const total = total_length(whole);
    GradBands out;
    out.reserve(whole.size() + 2);
    append_cut(out, whole, total - shift + std::max(start, 0), total - shift + std::min(end, shift));
    append_cut(out, whole, std::max(start, shift) - shift, std::min(end, total) - shift);
    return out;
}

GradBands const& CGradient::whole_layout(int length, int max_bands)
{
    if (!m_whole || m_whole->length != length || m_whole->max_bands != max_bands)
        m_whole = WholeLayout { length, max_bands, LayOutBands(length, 0, length, max_bands) };
    return m_whole->bands;
}

HPALETTE CGradient::palette()
{
    if (m_palette)
        return m_palette;
    GradBands const bands = LayOutBands(PALETTE_BANDS, 0, PALETTE_BANDS, PALETTE_BANDS);
    if (bands.empty())
        return nullptr;
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + bands.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(bands.size());
    for (size_t i = 0; i < bands.size(); ++i)
        log->palPalEntry[i] = PALETTEENTRY { GetRValue(bands[i].colour), GetGValue(bands[i].colour), GetBValue(bands[i].colour), 0 };
    m_palette = CreatePalette(log);
    return m_palette;
}

void CGradient::delete_palette()
{
    if (m_palette)
        DeleteObject(m_palette);
    m_palette = nullptr;
}

void CGradient::fill_pixels(station::controls::PixelArea const& pixels, CRect box, COLORREF colour)
{
    box.IntersectRect(&box, CRect(pixels.origin, CSize(pixels.width, pixels.height)));
    if (box.IsRectEmpty())
        return;
    std::uint32_t* const first = row_of(pixels, box.top) + (box.left - pixels.origin.x);
    std::fill(first, first + box.Width(), pixel_of(colour));
    copy_first_row(pixels, box);
}

CRect CGradient::band_rect(CRect const& rect, int offset, int length) const
{
    CRect band = rect;
    switch (m_nDirection) {
    case 1:
        band.right = rect.right - offset;
        band.left = band.right - length;
        break;
    case 2:
        band.top = rect.top + offset;
        band.bottom = band.top + length;
        break;
    case 3:
        band.bottom = rect.bottom - offset;
        band.top = band.bottom - length;
        break;
    default:
        band.left = rect.left + offset;
        band.right = band.left + length;
        break;
    }
    return band;
}

void CGradient::fill_band(CDC* dc, CRect const& rect, int offset, int length, COLORREF colour, bool palette_device,
    bool palette_selected) const
{
    CRect band = band_rect(rect, offset, length);
    if (!palette_device) {
        dc->FillSolidRect(&band, colour);
        return;
    }
    CBrush brush(palette_selected ? PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)) : colour);
    dc->FillRect(&band, &brush);
}

// A band through the DC costs a trip down the whole drawing path; a bar animating dozens of
// one-pixel bands a frame spends most of its frame there. Where the pixels are at hand, each
// band is written into them as FillSolidRect would write it.
void CGradient::fill_bands(CDC* dc, CRect const& rect, int start, GradBands const& bands,
    station::controls::PixelArea const& pixels) const
{
    if (m_nDirection == 0 || m_nDirection == 1) {
        fill_columns(dc, rect, start, bands, pixels);
    } else {
        int offset = start;
        for (CGradElement const& band : bands) {
            if (band.colour >> 24)
                fill_band(dc, rect, offset, band.length, band.colour, false, false);
            else
                fill_pixels(pixels, band_rect(rect, offset, band.length), band.colour);
            offset += band.length;
        }
    }
    // FillSolidRect leaves its colour as the DC's background colour.
    if (!bands.empty())
        dc->SetBkColor(bands.back().colour);
}

// Bands across a horizontal gradient are alike in every row: they are written into its first
// row in the area, which is then copied to the others.
void CGradient::fill_columns(CDC* dc, CRect const& rect, int start, GradBands const& bands,
    station::controls::PixelArea const& pixels) const
{
    int const top = std::max(rect.top, pixels.origin.y);
    int const bottom = std::min(rect.bottom, pixels.origin.y + pixels.height);
    int const area_left = pixels.origin.x;
    int const area_right = area_left + pixels.width;
    if (top >= bottom)
        return;
    std::uint32_t* const row = row_of(pixels, top);
    int written_left = area_right, written_right = area_left;
    int offset = start;
    for (CGradElement const& band : bands) {
        int const x = m_nDirection == 0 ? rect.left + offset : rect.right - offset - band.length;
        int const left = std::max(x, area_left), right = std::min(x + band.length, area_right);
        if (band.colour >> 24) {
            fill_band(dc, rect, offset, band.length, band.colour, false, false);
        } else if (left < right) {
            std::fill(row + (left - area_left), row + (right - area_left), pixel_of(band.colour));
            written_left = std::min(written_left, left), written_right = std::max(written_right, right);
        }
        offset += band.length;
    }
    if (written_left < written_right)
        copy_first_row(pixels, CRect(written_left, top, written_right, bottom));
}

void CGradient::Draw(CDC* dc, CRect const& rect, int start, int end, int shift)
{
    Draw(dc, rect, start, end, shift, {});
}

void CGradient::Draw(CDC* dc, CRect const& rect, int start, int end, int shift, station::controls::PixelArea const& pixels)
{
    if (m_pegs.empty())
        return;
    bool const palette_device = (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    bool const vertical = m_nDirection == 2 || m_nDirection == 3;
    int const extent = vertical ? rect.Height() : rect.Width();
    if (end == -1)
        end = extent;
    if (!palette_device && dc->GetDeviceCaps(BITSPIXEL) * dc->GetDeviceCaps(PLANES) < 8) {
        fill_band(dc, rect, start, end - start, m_pegs.front(), false, false);
        return;
    }
    int const length = static_cast<int>(m_fStretch * static_cast<float>(extent));
    GradBands const bands = LayOutShiftedBands(shift, length, start, end, palette_device ? PALETTE_BANDS : UNLIMITED);
    HPALETTE old_palette {};
    bool const use_palette = palette_device && m_bUsePalette && palette();
    if (use_palette) {
        old_palette = SelectPalette(*dc, m_palette, FALSE);
        RealizePalette(*dc);
    }
    if (!palette_device && pixels.bits) {
        fill_bands(dc, rect, start, bands, pixels);
        return;
    }
    int offset = start;
    for (CGradElement const& band : bands) {
        fill_band(dc, rect, offset, band.length, band.colour, palette_device, use_palette);
        offset += band.length;
    }
    if (use_palette)
        SelectPalette(*dc, old_palette, FALSE);
}
