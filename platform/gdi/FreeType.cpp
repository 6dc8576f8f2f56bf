#include "platform/gdi/FreeType.h"

#include "platform/gdi/LoadedLibrary.h"

namespace platform::gdi {

FreeType const& freetype()
{
    static FreeType const table = [] {
        constexpr char kLibrary[] = "libfreetype.so.6";
        void* library = open_library(kLibrary);
        FreeType t {};
#define ZORVEL_FREETYPE_BIND(name) t.name = reinterpret_cast<decltype(t.name)>(library_symbol(library, kLibrary, #name));
        ZORVEL_FREETYPE_FUNCTIONS(ZORVEL_FREETYPE_BIND)
#undef ZORVEL_FREETYPE_BIND
        return t;
    }();
    return table;
}

}
