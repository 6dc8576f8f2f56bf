/*
 * Binds libfontconfig's functions on the first call; every later call returns that same table.
 */
#include "platform/gdi/Fontconfig.h"

#include "platform/gdi/LoadedLibrary.h"

namespace platform::gdi {

Fontconfig const& fontconfig()
{
    static Fontconfig const table = ZORVEL_LOAD_FUNCTION_TABLE(Fontconfig, "libfontconfig.so.1", ZORVEL_FONTCONFIG_FUNCTIONS);
    return table;
}

}
