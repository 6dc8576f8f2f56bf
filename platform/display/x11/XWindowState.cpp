#include "platform/display/x11/XWindowState.h"

#include "platform/display/SurfaceSource.h"

namespace platform::display::x11 {

void Backing::update(HWND hwnd, RECT const& area, SIZE surface)
{
    auto source = surface_source();
    std::lock_guard lock(m_mutex);
    RECT whole { 0, 0, surface.cx, surface.cy };
    RECT wanted = area;
    if (surface.cx != m_width || surface.cy != m_height) {
        m_width = surface.cx;
        m_height = surface.cy;
        // New memory, not a resize: the X thread may still have the old one attached. The
        // damage noted so far lay in the old memory and may reach past the new one; the new
        // memory starts empty, so all of it is copied and all of it is damage.
        m_pixels = std::make_shared<PixelMemory>(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), m_shared);
        m_damage = {};
        wanted = whole;
    }
    RECT clipped {};
    if (!source || !m_pixels || !IntersectRect(&clipped, &wanted, &whole))
        return;
    std::uint32_t* out = m_pixels->data() + static_cast<std::size_t>(clipped.top) * m_width + clipped.left;
    if (!source->copy(hwnd, clipped, out, m_width))
        return;
    UnionRect(&m_damage, &m_damage, &clipped);
}

}
