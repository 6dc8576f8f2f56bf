#include "station/controls/ShadePatterns.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace station::controls {

namespace {

std::uint32_t g_state = 1;

// A pixel of the image by row counted from the bottom, the block's own row order.
class Pixels {
public:
    explicit Pixels(CCeXDib& image)
        : m_image(image), m_bits(image.PixelArea()), m_w(image.width()), m_h(image.height()) { }
    int w() const { return m_w; }
    int h() const { return m_h; }
    int get(int x, int r) const { return m_bits[index(x, r)]; }
    void set(int x, int r, int value) { m_bits[index(x, r)] = static_cast<BYTE>(value); }
    void fill(int value) { m_image.WipeImage(static_cast<BYTE>(value)); }
    // Counted from the top row, outside points skipped.
    void set_from_top(int x, int y, int value) { m_image.StorePixelValue(x, y, static_cast<BYTE>(value)); }

private:
    size_t index(int x, int r) const { return static_cast<size_t>(x) + static_cast<size_t>(r) * static_cast<size_t>(m_image.line_width()); }
    CCeXDib& m_image;
    BYTE* m_bits;
    int m_w;
    int m_h;
};

int grain(int g) { return shade_rand() / (32767 / std::max(2 * g, 1)) - g; }
int cube(int t) { return (t - 127) * (t - 127) * (t - 127) / 16384; }

// A pixel that the second pass of a pattern leaves as the first pass made it.
constexpr int untouched = INT_MIN;

// The values of one pattern before its grain, row by row from the bottom: what a pattern of
// one type, size and granularity computes the same for every button. Only the grain, drawn
// from the shared generator, differs from button to button.
struct PatternValues {
    std::vector<int> first; // each pixel's value, the grain added to all
    std::vector<int> second; // curved sides: a pixel's new value, the grain added again, or untouched
};

template<typename Value>
std::vector<int> values_of(int w, int h, Value value)
{
    std::vector<int> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            out.push_back(value(x, r));
    return out;
}

// The sides bend in along a parabola whose depth is E. A button narrower than 6 pixels (E = 0)
// or lower than 2 (Q = 0) keeps its plain rows: the bend would divide by zero.
std::vector<int> curved_sides(int w, int h, int g)
{
    int const e = std::min(w / 6, 16);
    int const q = h * h / 4;
    if (e == 0 || q == 0)
        return {};
    return values_of(w, h, [&](int x, int r) {
        int const y = r - h / 2;
        int const edge = (e * y) * y / q + w / 2 - e;
        if (edge < x - w / 2)
            return g + 128 * (w - x) / e;
        if (edge + x - w / 2 < 0)
            return (255 - g) - 128 * x / e;
        return untouched;
    });
}

PatternValues values_before_grain(unsigned type, int w, int h, int g)
{
    int const k = 255 - 2 * g;
    switch (type) {
    case 1:
        return { values_of(w, h, [&](int x, int r) { return (k / 2) * (w - x) / w + (k / 2) * r / h + g; }), {} };
    case 2:
        return { values_of(w, h, [&](int, int r) { return g + r * k / h; }), {} };
    case 3:
        return { values_of(w, h, [&](int x, int) { return g + k * (w - x) / w; }), {} };
    case 4:
        return { values_of(w, h, [&](int, int r) { return cube(255 * r / h) * (128 - g) / 128 + 128; }), {} };
    case 5:
        return { values_of(w, h, [&](int x, int) { return cube(255 * (w - x) / w) * (128 - g) / 128 + 128; }), {} };
    case 6:
        return { values_of(w, h, [&](int x, int r) {
                    int v = (cube(255 * (w - x) / w) + cube(255 * r / h)) * (128 - g) / 128 + 128;
                    if (v < g)
                        v = g;
                    if (v > 255 - g)
                        v = 255 - g;
                    return v;
                }),
            {} };
    case 7:
        return { values_of(w, h, [&](int, int r) { return cube(255 * r / h) * (64 - g) * 2 / 128 + 128; }), curved_sides(w, h, g) };
    case 8: // the ramp under the strokes
        return { values_of(w, h, [&](int x, int r) {
                    int const d = (255 - 2 * g - 40) / 2;
                    return d * (w - x) / w + d * r / h;
                }),
            {} };
    default:
        return {};
    }
}

// Kept for the program (user-interface thread only, as the generator): a window start shades
// a hundred buttons in a few sizes.
PatternValues const& cached_values(unsigned type, int w, int h, int g)
{
    static auto* cache = new std::map<std::tuple<unsigned, int, int, int>, PatternValues>;
    auto const key = std::make_tuple(type, w, h, g);
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->emplace(key, values_before_grain(type, w, h, g)).first;
    return it->second;
}

// Each pixel's value plus its grain, the grain drawn row by row from the bottom; then the
// second pass's pixels again with a grain of their own.
void add_grain(Pixels& p, PatternValues const& values, int g)
{
    size_t i = 0;
    for (int r = 0; r < p.h(); ++r)
        for (int x = 0; x < p.w(); ++x)
            p.set(x, r, values.first[i++] + grain(g));
    i = 0;
    for (int r = 0; r < p.h() && !values.second.empty(); ++r) {
        for (int x = 0; x < p.w(); ++x, ++i) {
            if (values.second[i] != untouched)
                p.set(x, r, values.second[i] + grain(g));
        }
    }
}

// Random strokes on a cleared image. The divisors are kept at 1 or more so that an image
// wider or higher than 32767 pixels cannot divide by zero; an empty image gets no strokes.
void strokes(Pixels& p)
{
    int const w = p.w();
    int const h = p.h();
    p.fill(0);
    if (w <= 0 || h <= 0)
        return;
    for (int stroke = 0; stroke < 200; ++stroke) {
        int const x0 = shade_rand() / std::max(1, 32767 / w);
        int const y0 = shade_rand() / std::max(1, 32767 / h);
        int const length = (shade_rand() / std::max(1, 32767 / std::min(w, h))) / 2;
        int const value = shade_rand() / 819;
        for (int i = 0; i < length; ++i) {
            if (x0 - i > 0 && y0 + i < h)
                p.set_from_top(x0 - i, y0 + i, value);
            if (x0 + i < w && y0 - i > 0)
                p.set_from_top(w - x0 + i, y0 - i, value);
        }
    }
}

void stroked_ramp(Pixels& p, int g)
{
    strokes(p);
    std::vector<int> const& ramp = cached_values(8, p.w(), p.h(), g).first;
    size_t i = 0;
    for (int r = 0; r < p.h(); ++r) {
        for (int x = 0; x < p.w(); ++x)
            p.set(x, r, p.get(x, r) + ramp[i++] + shade_rand() / (32767 / std::max(2 * g, 1)));
    }
}

}

int shade_rand()
{
    // The linear congruential generator the C standard gives as its example: 15 bits out.
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state / 65536u) % 32768u);
}

void seed_shade_rand(unsigned seed)
{
    g_state = seed;
}

void paint_shade_pattern(CCeXDib& image, unsigned type, int granularity)
{
    if (!image.PixelArea())
        return;
    Pixels p(image);
    int const g = granularity;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return add_grain(p, cached_values(type, p.w(), p.h(), g), g);
    case 8:
        return stroked_ramp(p, g);
    default:
        return p.fill(255);
    }
}

}
