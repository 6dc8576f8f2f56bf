// The FreeType functions the font cache calls, from libfreetype opened on first use: a program
// whose fonts' metrics are all kept (FontMatchCache) and that draws no text yet (a tray-only
// start measures its dialog font, nothing more) never maps it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace platform::gdi {

struct FreeType {
#define ZORVEL_FREETYPE_FUNCTIONS(X)                                                                                   \
    X(FT_Init_FreeType)                                                                                                \
    X(FT_New_Face)                                                                                                     \
    X(FT_Done_Face)                                                                                                    \
    X(FT_Set_Pixel_Sizes)                                                                                              \
    X(FT_Set_Transform)                                                                                                \
    X(FT_Get_Sfnt_Table)                                                                                               \
    X(FT_Get_Char_Index)                                                                                               \
    X(FT_Get_Advance)                                                                                                  \
    X(FT_MulFix)                                                                                                       \
    X(FT_Load_Char)                                                                                                    \
    X(FT_Outline_Embolden)                                                                                             \
    X(FT_Render_Glyph)
#define ZORVEL_FREETYPE_MEMBER(name) decltype(&::name) name;
    ZORVEL_FREETYPE_FUNCTIONS(ZORVEL_FREETYPE_MEMBER)
#undef ZORVEL_FREETYPE_MEMBER
};

// Opens the library on the first call.
FreeType const& freetype();

}
