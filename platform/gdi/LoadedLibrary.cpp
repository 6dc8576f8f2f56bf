/*
 * Opens a library and finds its functions for the function tables. Either failure prints the
 * library's name and the loader's message or the missing symbol to stderr, then ends the program
 * with status 127.
 */
#include "platform/gdi/LoadedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform::gdi {

void* open_library(char const* name)
{
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s: %s\n", name, ::dlerror());
        std::_Exit(127);
    }
    return library;
}

void* library_symbol(void* library, char const* name, char const* symbol)
{
    void* address = ::dlsym(library, symbol);
    if (!address) {
        std::fprintf(stderr, "%s: no %s\n", name, symbol);
        std::_Exit(127);
    }
    return address;
}

}
