#include "platform/user/MenuCapture.h"

#include <utility>

namespace platform::user {

namespace {

// The capture running on this thread; a capture inside another keeps its own record.
thread_local CapturedMenu* t_capture = nullptr;

}

CapturedMenu capture_menus(std::function<void()> const& deliver)
{
    CapturedMenu captured;
    CapturedMenu* const outer = std::exchange(t_capture, &captured);
    deliver();
    t_capture = outer;
    return captured;
}

bool capturing_menus()
{
    return t_capture != nullptr;
}

void record_captured_menu(CapturedMenu menu)
{
    if (t_capture)
        *t_capture = std::move(menu);
}

}
