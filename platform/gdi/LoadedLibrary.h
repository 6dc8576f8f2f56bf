// Libraries the drawing module opens on first use instead of at load: a program that never
// needs one never maps it. Their functions are bound into tables of pointers (Fontconfig.h,
// FreeType.h); a missing library or function ends the program as the dynamic loader would.
#pragma once

namespace platform::gdi {

void* open_library(char const* name);
// The address of `symbol` in `library`, opened as `name`.
void* library_symbol(void* library, char const* name, char const* symbol);

}
