// Realised fonts: a logical font resolved to a font file (substitution table, fontconfig, or
// the pinned test font), opened with FreeType at a pixel size, with its GDI metrics and a
// cache of rendered glyphs. Code points the face lacks come from a fallback face.
// Text is drawn on the user-interface thread; the cache is not shared between threads.
#pragma once

#include "platform/gdi/Text.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct Glyph {
    int advance { 0 }; // pixels to the next glyph
    int left { 0 }; // from the pen position to the bitmap's left column
    int top { 0 }; // from the baseline up to the bitmap's top row
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> coverage; // 0..255 per pixel, rows top-down
};

class FontFace;

// Starts reading the font configuration on a thread of its own, so that the first text a
// program draws waits for less of it. Programs call it first thing; it is never needed.
void preload_fonts();

namespace detail {
extern bool monochrome_glyphs_on;
}
// The test switch set_monochrome_glyphs(); glyphs are rendered again when it flips. Read for
// every glyph drawn, so inline.
inline bool monochrome_glyphs() { return detail::monochrome_glyphs_on; }

// What a realised font takes from its face. It is kept across starts (FontMatchCache) with
// the face file's stamp, so that a font that is only measured never opens its face: a
// tray-only start measures its dialog font and draws no text, and so never loads FreeType.
struct FaceMetrics {
    static constexpr char32_t kFirstKept = 0x20;
    static constexpr char32_t kLastKept = 0x7E;

    bool opened { false }; // the face was read; the rest is zero when it was not
    int pixel_size { 0 };
    bool face_bold { false };
    bool face_italic { false };
    bool fixed_width { false };
    LONG ascent { 0 };
    LONG descent { 0 };
    LONG average_width { 0 };
    LONG widest { 0 };
    int underline_position { 1 };
    int underline_thickness { 1 };
    // The antialiased advances of ' ' to '~' as RealizedFont::advance() gives them (synthetic
    // bold included); 0 where not measured yet, or where the face lacks the glyph and a
    // fallback face draws it.
    std::array<int, kLastKept - kFirstKept + 1> advances {};
    std::string family;
};

// One line of text and back; nothing for a line that is not one whole record, or whose
// metrics no face could have at their pixel size.
std::string encode_face_metrics(FaceMetrics const& metrics);
std::optional<FaceMetrics> decode_face_metrics(std::string_view text);

class RealizedFont {
public:
    // `kept`: the face's metrics as an earlier start measured them; the face is then opened
    // only when a glyph is drawn or an advance is not among those kept.
    RealizedFont(LOGFONT const& logfont, std::string path, FaceMetrics const* kept = nullptr);
    ~RealizedFont();

    TEXTMETRIC const& metrics() const { return m_metrics; }
    FaceMetrics const& face_metrics() const { return m_kept; }
    LOGFONT const& logfont() const { return m_logfont; }
    std::string const& face_name() const { return m_kept.family; }
    // The font file drawn from.
    std::string const& file() const { return m_path; }
    bool face_opened() const { return m_face != nullptr; }
    // Measures every advance FaceMetrics keeps, for keeping them.
    void measure_kept_advances();
    Glyph const& glyph(char32_t code_point)
    {
        if (code_point < m_latin.size() && m_latin[code_point] && m_mono_at_render == monochrome_glyphs())
            return *m_latin[code_point];
        return find_glyph(code_point);
    }
    // The glyph's advance in pixels, as glyph(code_point).advance. Measuring text needs only
    // this: in the antialiased mode it comes from the font's metrics table, without hinting
    // or rendering the glyph (light hinting keeps advances as the font has them, rounded).
    int advance(char32_t code_point)
    {
        if (code_point < m_latin.size() && m_latin[code_point] && m_mono_at_render == monochrome_glyphs())
            return m_latin[code_point]->advance;
        return find_advance(code_point);
    }
    int underline_position() const { return m_kept.underline_position; } // below the baseline
    int underline_thickness() const { return m_kept.underline_thickness; }

private:
    FontFace& face();
    void measure_face();
    void adopt_sizes();
    void fill_text_metrics();
    Glyph const& find_glyph(char32_t code_point);
    int find_advance(char32_t code_point);
    int scaled_advance(FontFace& face, char32_t code_point);
    bool renders_mono() const;
    FontFace* face_for(char32_t code_point, std::shared_ptr<FontFace>& fallback);
    Glyph load_glyph(char32_t code_point);
    Glyph render(FontFace& face, char32_t code_point, int pixel_size);

    LOGFONT m_logfont;
    std::string m_path;
    std::shared_ptr<FontFace> m_face; // opened on first need
    FaceMetrics m_kept;
    int m_pixel_size { 0 };
    bool m_bold_synthetic { false };
    bool m_italic_synthetic { false };
    TEXTMETRIC m_metrics {};
    std::map<char32_t, Glyph> m_glyphs;
    // Latin-1 glyphs of m_glyphs, looked up without a search (map nodes do not move).
    std::array<Glyph const*, 256> m_latin {};
    // Advances measured without rendering beyond those kept; a glyph rendered later gives
    // the same value.
    std::map<char32_t, int> m_advances;
    bool m_mono_at_render { false };
};

// The realised font of a logical font; equal logical fonts share one.
std::shared_ptr<RealizedFont> realize_font(LOGFONT const& logfont);
// Changes whenever the realised fonts are dropped, so that holders of one ask again.
unsigned realized_font_generation();
// The installed families a face name stands for, nearest first and separated by commas
// ("Arial" -> "Liberation Sans,Arimo,..."): the first installed one is drawn.
std::string substitute_face(std::string const& face);

// Test switches.
void set_monochrome_glyphs(bool on);
// Every face resolves to this file (bold and italic are synthesised); empty to undo.
void pin_font_file(std::string const& path);

std::u32string decode_utf8(std::string_view text);

}
