// Forwarders of Text.h.
#include "platform/gdi/TextLayout.h"

#include <cctype>
#include <cstring>
#include <utility>

using namespace platform::gdi;

namespace {

// A null pointer gives an empty view and a negative count reads up to the terminating NUL. Any
// other count takes exactly that many bytes, embedded NULs included.
std::string_view text_of(LPCSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}

// The point the text cell's top-left corner lies at, from the alignment's reference point.
POINT cell_origin(UINT align, POINT reference, int width, TEXTMETRIC const& tm)
{
    POINT p = reference;
    // TA_CENTER shares its bit with TA_RIGHT, so centring must be tested with == before the right
    // test. For example, width 40 centred gives x - 20.
    if ((align & TA_CENTER) == TA_CENTER)
        p.x -= width / 2;
    else if (align & TA_RIGHT)
        p.x -= width;
    // TA_BASELINE likewise contains TA_BOTTOM's bit, so it is tested whole first. Baseline moves
    // up by the ascent and bottom by the full cell height.
    if ((align & TA_BASELINE) == TA_BASELINE)
        p.y -= tm.tmAscent;
    else if (align & TA_BOTTOM)
        p.y -= tm.tmHeight;
    return p;
}

// Shared by TextOut and ExtTextOut. It fails only when the handle has no device context; every
// drawing path returns TRUE.
BOOL text_out(HDC dc, int x, int y, UINT options, RECT const* rect, std::string_view text, INT const* dx)
{
    DeviceContext* d = dc_of(dc);
    if (!d)
        return FALSE;
    // Empty text with an opaque rectangle never realises a font or decodes anything.
    if (text.empty() && rect && (options & ETO_OPAQUE)) {
        // Only the opaque rectangle: FillSolidRect's way of filling with the background colour.
        Paint back = d->solid_paint(d->state().background_colour);
        back.rop2 = 0b1100;
        paint_rect(d->canvas(), d->to_surface(*rect), back);
        return TRUE;
    }
    auto font = dc_font(*d);
    std::u32string cps = decode_utf8(text);
    std::vector<int> advances;
    LineOptions line;
    if (dx) {
        // dx is read per decoded code point, not per byte, so the caller must supply at least as
        // many entries as the UTF-8 text has code points.
        advances.assign(dx, dx + cps.size());
        line.dx = &advances;
    }
    // The width is measured with the same LineOptions used for drawing, so alignment offsets match
    // what is drawn.
    int width = text_width(*font, cps, line);
    UINT align = d->state().text_align;
    POINT reference { x, y };
    // With TA_UPDATECP the x and y arguments are ignored and the current position is the reference
    // point.
    if (align & TA_UPDATECP)
        reference = d->state().position;
    // Alignment applies along the text's direction; the cell origin is worked out unturned.
    int quarter = ((font->logfont().lfEscapement % 3600 + 3600) % 3600) / 900;
    POINT offset = cell_origin(align, POINT { 0, 0 }, width, font->metrics());
    POINT turned = offset;
    // Only exact multiples of 900 turn the offset, matching draw_text_line, which also falls back
    // to quarter 0 for other angles.
    switch (font->logfont().lfEscapement % 900 == 0 ? quarter : 0) {
    case 1:
        // The offset is turned like the glyphs. A centred, baseline-aligned cell of width 40 and
        // ascent 12 has offset (-20, -12), which becomes (-12, 20) at quarter 1.
        turned = POINT { offset.y, -offset.x };
        break;
    case 2:
        turned = POINT { -offset.x, -offset.y };
        break;
    case 3:
        turned = POINT { -offset.y, offset.x };
        break;
    default:
        break;
    }
    POINT origin { reference.x + turned.x, reference.y + turned.y };
    // The ETO_OPAQUE rectangle is painted before the text so the glyphs land on top of it.
    if (rect && (options & ETO_OPAQUE)) {
        Paint back = d->solid_paint(d->state().background_colour);
        back.rop2 = 0b1100;
        paint_rect(d->canvas(), d->to_surface(*rect), back);
    }
    // The cell background is skipped when the opaque rectangle has already covered it, so the
    // background is not painted twice.
    bool opaque = d->state().background_mode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    draw_text_line(*d, *font, origin, cps, line, (rect && (options & ETO_CLIPPED)) ? rect : nullptr, opaque, nullptr);
    // Right alignment moves the current position left by the width. Left and centred alignment
    // (the latter also has the right bit) move it right.
    if (align & TA_UPDATECP)
        d->state().position.x += (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? -width : width;
    return TRUE;
}

}

extern "C" {

HFONT CreateFontIndirect(LOGFONT const* font)
{
    if (!font)
        return nullptr;
    // The copy forces a NUL into the last face-name byte, so readers such as GetTextFace stop
    // inside the array.
    LOGFONT copy = *font;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(ObjectTable::the().add(std::make_unique<FontObject>(copy)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
    DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality, DWORD pitch_and_family,
    LPCSTR face)
{
    LOGFONT lf {};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Any nonzero flag value is stored as 1.
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    // lf was zero-initialised and at most LF_FACESIZE - 1 bytes are copied, so the name stays
    // terminated. Longer names are cut.
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* out)
{
    DeviceContext* d = dc_of(dc);
    // dc_font falls back to the stock system font, so a context with no font selected still
    // reports metrics.
    if (!d || !out)
        return FALSE;
    *out = dc_font(*d)->metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* out)
{
    DeviceContext* d = dc_of(dc);
    // Unlike TextOut's path, a negative count is refused here rather than read up to a NUL.
    if (!d || !out || count < 0)
        return FALSE;
    auto font = dc_font(*d);
    out->cx = text_width(*font, decode_utf8(text_of(text, count)));
    // The height is the font's cell height whatever the text, so empty text gives (0, tmHeight).
    out->cy = font->metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* out)
{
    return GetTextExtentPoint32(dc, text, count, out);
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* out)
{
    DeviceContext* d = dc_of(dc);
    // out must hold last - first + 1 entries. For example, first 65 and last 67 writes three.
    if (!d || !out || last < first)
        return FALSE;
    auto font = dc_font(*d);
    for (UINT c = first; c <= last; ++c)
        out[c - first] = font->advance(static_cast<char32_t>(c));
    return TRUE;
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, INT* out)
{
    return GetCharWidth32(dc, first, last, out);
}

int GetTextFace(HDC dc, int size, LPSTR out)
{
    DeviceContext* d = dc_of(dc);
    // Only the selected font is consulted, with no stock fallback, so a context with no font
    // answers 0.
    auto* font = d ? lookup<FontObject>(d->state().font) : nullptr;
    if (!font)
        return 0;
    std::string face(font->logfont.lfFaceName);
    // A null buffer asks for the size needed, counting the terminating NUL.
    if (!out)
        return static_cast<int>(face.size()) + 1;
    if (size <= 0)
        return 0;
    // The name is cut to size - 1 characters and the copied count excludes the NUL. "Arial" with
    // size 4 gives "Ari" and returns 3.
    std::size_t n = std::min(face.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, face.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

UINT SetTextAlign(HDC dc, UINT align)
{
    DeviceContext* d = dc_of(dc);
    // Returns the previous alignment, or GDI_ERROR for an unknown handle.
    return d ? std::exchange(d->state().text_align, align) : GDI_ERROR;
}

UINT GetTextAlign(HDC dc)
{
    DeviceContext* d = dc_of(dc);
    return d ? d->state().text_align : GDI_ERROR;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (count < 0)
        return FALSE;
    return text_out(dc, x, y, 0, nullptr, text_of(text, count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, RECT const* rect, LPCSTR text, UINT count, INT const* dx)
{
    return text_out(dc, x, y, options, rect, text_of(text, static_cast<int>(count)), dx);
}

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* d = dc_of(dc);
    // A negative count is allowed here and means the text runs to its NUL.
    if (!d || !rect || !text)
        return 0;
    return draw_text(*d, text_of(text, count), *rect, format);
}

}

namespace platform::gdi {

// An '&' is dropped and the character after it is kept literally, so "&&" gives "&" and "&File"
// gives "File". A trailing lone '&' stays.
std::string without_prefixes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Returns the lowercased character after the first single '&'. A doubled "&&" is skipped as a
// literal, so "A&&B" gives 0 and "Save &As" gives 'a'.
char access_key_of(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

}
