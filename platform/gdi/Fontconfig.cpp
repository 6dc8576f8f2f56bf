#include "platform/gdi/Fontconfig.h"

#include "platform/gdi/LoadedLibrary.h"

namespace platform::gdi {

Fontconfig const& fontconfig()
{
    static Fontconfig const table = [] {
        constexpr char kLibrary[] = "libfontconfig.so.1";
        void* library = open_library(kLibrary);
        Fontconfig t {};
#define ZORVEL_FONTCONFIG_BIND(name) t.name = reinterpret_cast<decltype(t.name)>(library_symbol(library, kLibrary, #name));
        ZORVEL_FONTCONFIG_FUNCTIONS(ZORVEL_FONTCONFIG_BIND)
#undef ZORVEL_FONTCONFIG_BIND
        return t;
    }();
    return table;
}

}
