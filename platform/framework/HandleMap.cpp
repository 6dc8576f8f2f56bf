/*
 * Keeps the window-handle maps behind one mutex. Permanent entries point at objects held
 * elsewhere; temporary objects are created and owned here on first request, and
 * delete_temporary_objects releases them. AfxDeleteTempMap clears the temporary windows, menus,
 * device contexts and drawing objects together, and temporary_object_count totals what is left.
 */
#include "platform/framework/HandleMap.h"

#include "platform/framework/MenuObject.h"
#include "platform/framework/Wnd.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform::framework {

namespace {

struct Maps {
    std::mutex mutex;
    // Pointers are not owned here; an entry stays until remove_permanent.
    std::map<HWND, CWnd*> permanent;
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

Maps& maps()
{
    static Maps m;
    return m;
}

}

CWnd* permanent_object(HWND hwnd)
{
    std::lock_guard lock(maps().mutex);
    auto it = maps().permanent.find(hwnd);
    return it == maps().permanent.end() ? nullptr : it->second;
}

void add_permanent(HWND hwnd, CWnd* object)
{
    std::lock_guard lock(maps().mutex);
    maps().permanent[hwnd] = object;
}

void remove_permanent(HWND hwnd)
{
    std::lock_guard lock(maps().mutex);
    maps().permanent.erase(hwnd);
}

// Does not consult the permanent map; there is one wrapper per handle until the next clean-up.
CWnd* temporary_object(HWND hwnd)
{
    std::lock_guard lock(maps().mutex);
    auto& slot = maps().temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

void delete_temporary_objects()
{
    std::map<HWND, std::unique_ptr<CWnd>> doomed;
    {
        std::lock_guard lock(maps().mutex);
        doomed.swap(maps().temporary);
    }
    // A temporary object never owns its window: forget the handle before it goes.
    for (auto& [hwnd, object] : doomed)
        object->m_hWnd = nullptr;
}

// Returns a reference to a per-thread slot, so callers can set it as well as read it, and each
// thread has its own.
CWnd*& creating_object()
{
    thread_local CWnd* object = nullptr;
    return object;
}

}

namespace platform::framework {

std::size_t temporary_object_count()
{
    std::size_t windows = 0;
    {
        std::lock_guard lock(maps().mutex);
        windows = maps().temporary.size();
    }
    return windows + temporary_menu_count() + temporary_dc_count() + temporary_gdi_object_count();
}

}

void AfxDeleteTempMap()
{
    platform::framework::delete_temporary_objects();
    platform::framework::delete_temporary_menus();
    platform::framework::delete_temporary_dcs();
    platform::framework::delete_temporary_gdi_objects();
}
