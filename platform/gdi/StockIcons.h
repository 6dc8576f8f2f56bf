// The platform's own stock icons, drawn for this project (not a desktop theme's, so that they
// look the same everywhere): the four a message box shows. Each is 32 x 32, made once and
// shared, as LoadIcon(nullptr, IDI_...) hands out shared icons that no one destroys.
#pragma once

#include "platform/gdi/Gdi.h"

namespace platform::gdi {

enum class StockIcon {
    Error,       // a red disc with a white cross
    Question,    // a blue disc with a white question mark
    Warning,     // a yellow triangle with a black exclamation mark
    Information, // a blue disc with a white "i"
};

HICON stock_icon(StockIcon which);

}
