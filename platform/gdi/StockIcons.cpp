/*
 * Draws the four message-box icons from a rule per icon, sampled at each pixel centre of a 32 x 32
 * grid, into a colour bitmap and a mask bitmap. stock_icon builds each icon on its first request,
 * under one lock, and returns that same handle afterwards; none is destroyed.
 */
#include "platform/gdi/StockIcons.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::gdi {

namespace {

constexpr int side = 32;
// Every colour the painters return has a zero top byte, so none equals this marker.
constexpr std::uint32_t transparent = 0xFF000000u; // marks a pixel for the mask

// A picture as a rule per pixel: the colour at the pixel's centre, or `transparent`.
using Painter = std::uint32_t (*)(double x, double y);

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

bool in_box(double x, double y, double left, double top, double right, double bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

// A disc with a darker rim, the symbol drawn over it.
std::uint32_t disc(double x, double y, std::uint32_t rim, std::uint32_t fill)
{
    double const d = distance(x, y, 16, 16);
    // Radius 15 about (16, 16), with the outer 1.2 pixels as rim: the centre (30.5, 16.5) lies
    // 14.51 away, so it takes the rim colour.
    if (d > 15)
        return transparent;
    return d > 13.8 ? rim : fill;
}

std::uint32_t error_icon(double x, double y)
{
    std::uint32_t const base = disc(x, y, 0x007A0E0E, 0x00D42A2A);
    double const dx = x - 16, dy = y - 16;
    // Points with |dx - dy| or |dx + dy| under 2.3, inside a 14-pixel square: (20.5, 20.5) has dx
    // = dy = 4.5, so it is white.
    bool const cross = std::abs(dx) < 7 && std::abs(dy) < 7 && (std::abs(dx - dy) < 2.3 || std::abs(dx + dy) < 2.3);
    return base != transparent && cross ? 0x00FFFFFF : base;
}

std::uint32_t information_icon(double x, double y)
{
    std::uint32_t const base = disc(x, y, 0x000A3778, 0x002266CC);
    bool const mark = distance(x, y, 16, 9) < 2.3 || in_box(x, y, 14, 13, 18, 25) || in_box(x, y, 12, 13, 18, 15)
        || in_box(x, y, 12, 23, 20, 25);
    return base != transparent && mark ? 0x00FFFFFF : base;
}

std::uint32_t question_icon(double x, double y)
{
    std::uint32_t const base = disc(x, y, 0x000A3778, 0x002266CC);
    double const d = distance(x, y, 16, 11.5);
    // The hook: a ring over the top and down the right, then the stem in the middle.
    bool const hook = d > 3.2 && d < 6.2 && (y < 11.5 || (x > 16 && y < 15.5));
    // The second box joins the hook's right end to the top of the stem.
    bool const stem = in_box(x, y, 14.5, 15, 17.5, 20.5) || in_box(x, y, 16, 14, 20, 17);
    bool const dot = distance(x, y, 16, 24.5) < 2.1;
    return base != transparent && (hook || stem || dot) ? 0x00FFFFFF : base;
}

std::uint32_t warning_icon(double x, double y)
{
    // Apex at (16, 1.5), base along y = 30 from x = 1 to x = 31.
    auto inside = [&](double inset) {
        // The half-width grows 15 pixels over the 28.5-pixel height; the inset pulls the top in
        // twice as far and the sides 1.2 times as far.
        double const half = (y - 1.5) * 15.0 / 28.5;
        return y >= 1.5 + 2 * inset && y <= 30 - inset && std::abs(x - 16) <= half - inset * 1.2;
    };
    if (!inside(0))
        return transparent;
    // The band left between the full triangle and a 1.3 inset is the darker outline.
    if (!inside(1.3))
        return 0x00705000;
    bool const mark = in_box(x, y, 14.5, 10, 17.5, 21) || distance(x, y, 16, 25) < 1.9;
    return mark ? 0x00000000 : 0x00F5C518;
}

HICON make_icon(Painter paint)
{
    std::vector<std::uint32_t> colours(side * side, 0);
    // Monochrome rows are padded to 16 bits: 32 pixels are four bytes. Bit set: transparent.
    std::vector<std::uint8_t> mask(side * side / 8, 0);
    // Pixel (x, y) sets bit 0x80 >> (x % 8) of mask byte y * 4 + x / 8, so (9, 2) sets 0x40 of
    // byte 9.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint32_t const colour = paint(x + 0.5, y + 0.5);
            if (colour == transparent)
                mask[static_cast<std::size_t>(y * side + x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            else
                colours[static_cast<std::size_t>(y * side + x)] = colour;
        }
    }
    HBITMAP const mask_bitmap = CreateBitmap(side, side, 1, 1, mask.data());
    HBITMAP const colour_bitmap = CreateBitmap(side, side, 1, 32, colours.data());
    ICONINFO info { TRUE, 0, 0, mask_bitmap, colour_bitmap };
    HICON const icon = CreateIconIndirect(&info);
    DeleteObject(mask_bitmap);
    DeleteObject(colour_bitmap);
    return icon;
}

}

HICON stock_icon(StockIcon which)
{
    static std::mutex mutex;
    static std::array<HICON, 4> made {};
    // Ordered as StockIcon's enumerators, whose values index both arrays.
    static constexpr std::array<Painter, 4> painters { error_icon, question_icon, warning_icon, information_icon };
    auto const index = static_cast<std::size_t>(which);
    std::lock_guard lock(mutex);
    // A null handle, made or not, is made again on the next call.
    if (!made[index])
        made[index] = make_icon(painters[index]);
    return made[index];
}

}
