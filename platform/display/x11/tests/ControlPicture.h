// A control as the screen shows it: its pixels in its top-level window's surface, for probes
// that compare two moments of one control.
#pragma once

#include "platform/gdi/WindowSurfaces.h"
#include "platform/user/User.h"

#include <vector>

namespace control_picture {

using Picture = std::vector<std::vector<COLORREF>>;

// The pixels of `control` as its top-level window's surface holds them, row by row.
inline Picture of(HWND control)
{
    RECT top {}, r {};
    GetWindowRect(GetAncestor(control, GA_ROOT), &top);
    GetWindowRect(control, &r);
    Picture rows;
    for (int y = r.top; y < r.bottom; ++y) {
        rows.emplace_back();
        for (int x = r.left; x < r.right; ++x)
            rows.back().push_back(platform::gdi::window_pixel(control, x - top.left, y - top.top));
    }
    return rows;
}

// The rows in which two pictures of one control differ.
inline std::vector<int> rows_changed(Picture const& a, Picture const& b)
{
    std::vector<int> rows;
    for (size_t y = 0; y < a.size() && y < b.size(); ++y) {
        if (a[y] != b[y])
            rows.push_back(static_cast<int>(y));
    }
    return rows;
}

}
