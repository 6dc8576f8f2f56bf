// Libraries the drawing module opens on first use instead of at load: a program that never
// needs one never maps it. Their functions are bound into tables of pointers (Fontconfig.h,
// FreeType.h); a missing library or function ends the program as the dynamic loader would.
#pragma once

namespace platform::gdi {

void* open_library(char const* name);
// The address of `symbol` in `library`, opened as `name`.
void* library_symbol(void* library, char const* name, char const* symbol);

}

// A `Table` of function pointers filled from the library `name`: `FUNCTIONS(X)` lists its
// members as X(function), as the table's own list macro does.
#define ZORVEL_LOAD_FUNCTION_TABLE(Table, name, FUNCTIONS)                                                             \
    [] {                                                                                                               \
        char const* const library_name = name;                                                                         \
        void* const library = ::platform::gdi::open_library(library_name);                                             \
        Table table {};                                                                                                \
        FUNCTIONS(ZORVEL_BIND_LIBRARY_FUNCTION)                                                                        \
        return table;                                                                                                  \
    }()
#define ZORVEL_BIND_LIBRARY_FUNCTION(function)                                                                         \
    table.function = reinterpret_cast<decltype(table.function)>(                                                       \
        ::platform::gdi::library_symbol(library, library_name, #function));
