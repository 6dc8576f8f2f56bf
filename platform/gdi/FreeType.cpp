/*
 * Binds libfreetype's functions on the first call; later calls share that table.
 */
#include "platform/gdi/FreeType.h"

#include "platform/gdi/LoadedLibrary.h"

namespace platform::gdi {

FreeType const& freetype()
{
    static FreeType const table = ZORVEL_LOAD_FUNCTION_TABLE(FreeType, "libfreetype.so.6", ZORVEL_FREETYPE_FUNCTIONS);
    return table;
}

}
