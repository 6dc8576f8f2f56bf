#include "platform/gdi/FontCache.h"

#include "platform/gdi/FontMatchCache.h"
#include "platform/gdi/Fontconfig.h"
#include "platform/gdi/FreeType.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>

namespace platform::gdi {

namespace {

struct FontSettings {
    std::string pinned;
    std::map<std::string, std::shared_ptr<RealizedFont>> realized;
    unsigned generation { 1 };
};

FontSettings& settings()
{
    static FontSettings* s = new FontSettings;
    return *s;
}

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        freetype().FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// Faces the programs name that Linux does not have, and the installed families drawn
// instead, nearest first: the face whose widths and line height come closest, so that a label
// takes about the room its dialog was laid out for. Arial, Times New Roman and Courier New
// have metric-compatible faces (Liberation, and Arimo, Tinos and Cousine with the same
// widths); Microsoft Sans Serif and the dialog shell font share Arial's widths, as Nimbus Sans
// nearly does. Trebuchet MS and Segoe UI run a few per cent wider than Arial and DejaVu Sans
// some 15 per cent wider still, so Liberation Sans is the nearer. DejaVu Sans comes from
// Verdana's design widths; Tahoma is Verdana narrowed, as DejaVu Sans Condensed is DejaVu Sans.
// A family that is not installed falls to the next in its list; DejaVu, the last of each,
// is what the install script and the desktop's own fonts always have. The label-fit checks
// measured the candidates for the dialog faces (bench/fit_faces.sh): Liberation Sans, Carlito,
// DejaVu Sans and Nimbus Sans show every text whole.
struct Substitution {
    char const* face;
    char const* families; // in order, separated by commas
};
constexpr char kSans[] = "Liberation Sans,Arimo,Nimbus Sans,DejaVu Sans";
constexpr char kCondensed[] = "DejaVu Sans Condensed,DejaVu Sans";
constexpr Substitution substitutions[] = {
    { "Trebuchet MS", kSans },
    { "Microsoft Sans Serif", kSans },
    { "MS Sans Serif", kSans },
    { "MS Shell Dlg", kSans },
    { "MS Shell Dlg 2", kCondensed },
    { "Tahoma", kCondensed },
    { "Arial", kSans },
    { "Helvetica", kSans },
    { "Verdana", "DejaVu Sans" },
    { "Segoe UI", kSans },
    { "System", kSans },
    { "Times New Roman", "Liberation Serif,Tinos,DejaVu Serif" },
    { "Courier New", "Liberation Mono,Cousine,DejaVu Sans Mono" },
    { "Courier", "Liberation Mono,Cousine,DejaVu Sans Mono" },
    { "Terminal", "DejaVu Sans Mono" },
};

// fontconfig keeps its configuration for the whole process; it is released at exit. Reading
// it is about a fifth of a program's start-up, and its answers are kept across starts
// (FontMatchCache), so a program reads it only when an answer is missing: then early, on a
// thread of its own (preload_fonts), or when a face first needs it. The library itself is
// opened then too: a program whose answers are all kept never maps it.
struct FontconfigLoad {
    std::once_flag started;
    std::shared_future<void> done;
};

FontconfigLoad& fontconfig_load()
{
    static auto* load = new FontconfigLoad;
    return *load;
}

void start_fontconfig()
{
    auto& load = fontconfig_load();
    std::call_once(load.started, [&] {
        std::atexit([] {
            fontconfig_load().done.wait();
            fontconfig().FcFini();
        });
        load.done = std::async(std::launch::async, [] { fontconfig().FcInit(); }).share();
    });
}

FontMatchCache& match_cache()
{
    static auto* cache = new FontMatchCache(FontMatchCache::default_file());
    return *cache;
}

// The file fontconfig matches for `family`; with `exact`, only a file of that family itself
// (not the default fontconfig falls to), else "".
std::string ask_fontconfig(std::string const& family, bool bold, bool italic, char32_t needs, bool exact = false)
{
    start_fontconfig();
    fontconfig_load().done.wait();
    Fontconfig const& fc = fontconfig();
    FcPattern* pattern = fc.FcPatternCreate();
    if (!family.empty())
        fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
    fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (needs) {
        FcCharSet* set = fc.FcCharSetCreate();
        fc.FcCharSetAddChar(set, needs);
        fc.FcPatternAddCharSet(pattern, FC_CHARSET, set);
        fc.FcCharSetDestroy(set);
    }
    fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = fc.FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char const*>(file);
    if (exact && match && !path.empty()) {
        bool named = false;
        FcChar8* name = nullptr;
        for (int i = 0; !named && fc.FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            named = strcasecmp(reinterpret_cast<char const*>(name), family.c_str()) == 0;
        if (!named)
            path.clear();
    }
    if (match)
        fc.FcPatternDestroy(match);
    fc.FcPatternDestroy(pattern);
    return path;
}

// A face for a code point the first face lacks is asked of fontconfig each time (rare, and
// the answers would be one per code point); faces by name are kept.
// `family` may list families in order, separated by commas: the first installed one is
// drawn, and only when none is, what fontconfig answers for the first.
std::string match_file(std::string const& family, bool bold, bool italic, char32_t needs = 0)
{
    if (needs)
        return ask_fontconfig(family, bold, italic, needs);
    if (auto kept = match_cache().find(family, bold, italic))
        return *kept;
    std::string path;
    if (family.find(',') == std::string::npos) {
        path = ask_fontconfig(family, bold, italic, 0);
    } else {
        for (std::size_t start = 0; path.empty() && start < family.size();) {
            std::size_t const end = std::min(family.find(',', start), family.size());
            path = ask_fontconfig(family.substr(start, end - start), bold, italic, 0, true);
            start = end + 1;
        }
        if (path.empty())
            path = ask_fontconfig(family.substr(0, family.find(',')), bold, italic, 0);
    }
    match_cache().remember(family, bold, italic, path);
    return path;
}

}

void preload_fonts()
{
    if (!match_cache().warm())
        start_fontconfig();
}


class FontFace {
public:
    explicit FontFace(std::string path)
        : m_path(std::move(path))
    {
        // FreeType opens the file with a blocking read: a FIFO in a font's place would hang.
        if (!is_regular_font_file(m_path) || freetype().FT_New_Face(library(), m_path.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    ~FontFace()
    {
        if (m_face)
            freetype().FT_Done_Face(m_face);
    }
    FT_Face face() const { return m_face; }
    std::string const& path() const { return m_path; }
    std::string family() const { return m_face && m_face->family_name ? m_face->family_name : ""; }
    bool is_bold() const { return m_face && (m_face->style_flags & FT_STYLE_FLAG_BOLD); }
    bool is_italic() const { return m_face && (m_face->style_flags & FT_STYLE_FLAG_ITALIC); }

private:
    std::string m_path;
    FT_Face m_face { nullptr };
};

static std::shared_ptr<FontFace> open_face(std::string const& path)
{
    static std::map<std::string, std::weak_ptr<FontFace>> faces;
    if (auto face = faces[path].lock())
        return face;
    auto face = std::make_shared<FontFace>(path);
    faces[path] = face;
    return face;
}

std::string substitute_face(std::string const& face)
{
    for (Substitution const& s : substitutions)
        if (strcasecmp(s.face, face.c_str()) == 0)
            return s.families;
    return face.empty() ? "DejaVu Sans" : face;
}

bool detail::monochrome_glyphs_on = false;

void set_monochrome_glyphs(bool on)
{
    detail::monochrome_glyphs_on = on;
}

void pin_font_file(std::string const& path)
{
    settings().pinned = path;
    settings().realized.clear();
    ++settings().generation;
}

unsigned realized_font_generation()
{
    return settings().generation;
}

std::u32string decode_utf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD); // a stray or truncated byte
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

static int pixel_size_for(LOGFONT const& lf, FT_Face face)
{
    if (lf.lfHeight < 0)
        return -lf.lfHeight;
    int cell = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    TT_OS2* os2 = face ? static_cast<TT_OS2*>(freetype().FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
    double units = face ? face->units_per_EM : 1;
    double span = os2 ? os2->usWinAscent + os2->usWinDescent : (face ? face->ascender - face->descender : 1);
    return std::max(1, static_cast<int>(std::lround(cell * units / span)));
}

// A record is one line: a format number, the numbers in the order of FaceMetrics, then the
// family name, which may hold spaces, to the end of the line.
constexpr int kMetricsFormat = 1;

std::string encode_face_metrics(FaceMetrics const& m)
{
    int const flags = (m.opened ? 1 : 0) | (m.face_bold ? 2 : 0) | (m.face_italic ? 4 : 0) | (m.fixed_width ? 8 : 0);
    std::string text;
    for (long value : { long(kMetricsFormat), long(flags), long(m.pixel_size), long(m.ascent), long(m.descent),
             long(m.average_width), long(m.widest), long(m.underline_position), long(m.underline_thickness) })
        text += std::to_string(value) + ' ';
    for (int advance : m.advances)
        text += std::to_string(advance) + ' ';
    return text + m.family;
}

// Whether kept metrics could be a face's at their pixel size. The cache is a file anybody with
// the user's rights may have written: heights and advances are not negative and at most a few
// ems (the widest glyph's box, which may reach past its advance, twice that), the underline
// lies within the face's descent on either side of the baseline, and a font is at most some
// thousands of pixels high. Anything else is measured again.
static bool plausible_face_metrics(FaceMetrics const& m)
{
    constexpr long kLargestPixelSize = 2048;
    constexpr long kEms = 4;
    long const em = m.pixel_size;
    if (em < 1 || em > kLargestPixelSize)
        return false;
    auto within = [](long value, long most) { return value >= 0 && value <= most; };
    if (!within(m.ascent, kEms * em) || !within(m.descent, kEms * em) || !within(m.average_width, kEms * em)
        || !within(m.widest, 2 * kEms * em) || !within(m.underline_thickness, em))
        return false;
    long const below = std::max<long>(m.descent, 1) + m.underline_thickness;
    if (m.underline_position < -below || m.underline_position > below)
        return false;
    return std::all_of(m.advances.begin(), m.advances.end(), [&](int advance) { return within(advance, kEms * em); });
}

std::optional<FaceMetrics> decode_face_metrics(std::string_view text)
{
    // Every number is small: a font is at most some thousands of pixels high.
    constexpr long kLargest = 1 << 16;
    auto number = [&text](long& out) {
        auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != ' ' || out < -kLargest
            || out > kLargest)
            return false;
        text.remove_prefix(std::size_t(end - text.data()) + 1);
        return true;
    };
    long format = 0, flags = 0, pixel_size = 0, ascent = 0, descent = 0, average = 0, widest = 0, position = 0, thickness = 0;
    for (long* field : { &format, &flags, &pixel_size, &ascent, &descent, &average, &widest, &position, &thickness })
        if (!number(*field))
            return std::nullopt;
    if (format != kMetricsFormat || flags < 0 || flags > 15 || pixel_size < 1)
        return std::nullopt;
    FaceMetrics m;
    m.opened = flags & 1;
    m.face_bold = flags & 2;
    m.face_italic = flags & 4;
    m.fixed_width = flags & 8;
    m.pixel_size = int(pixel_size);
    m.ascent = ascent;
    m.descent = descent;
    m.average_width = average;
    m.widest = widest;
    m.underline_position = int(position);
    m.underline_thickness = int(thickness);
    for (int& advance : m.advances) {
        long value = 0;
        if (!number(value) || value < 0)
            return std::nullopt;
        advance = int(value);
    }
    m.family = std::string(text);
    if (!plausible_face_metrics(m))
        return std::nullopt;
    return m;
}

RealizedFont::RealizedFont(LOGFONT const& logfont, std::string path, FaceMetrics const* kept)
    : m_logfont(logfont)
    , m_path(std::move(path))
{
    if (kept) {
        m_kept = *kept;
        adopt_sizes();
    } else {
        measure_face();
    }
    fill_text_metrics();
}

RealizedFont::~RealizedFont() = default;

FontFace& RealizedFont::face()
{
    if (!m_face)
        m_face = open_face(m_path);
    return *m_face;
}

void RealizedFont::adopt_sizes()
{
    m_pixel_size = m_kept.pixel_size;
    m_bold_synthetic = m_logfont.lfWeight >= FW_SEMIBOLD && !m_kept.face_bold;
    m_italic_synthetic = m_logfont.lfItalic && !m_kept.face_italic;
}

void RealizedFont::measure_face()
{
    FaceMetrics& k = m_kept;
    FT_Face f = face().face();
    k.pixel_size = pixel_size_for(m_logfont, f);
    k.opened = f != nullptr;
    k.face_bold = face().is_bold();
    k.face_italic = face().is_italic();
    k.family = face().family();
    adopt_sizes();
    if (!f)
        return;
    FreeType const& ft = freetype();
    ft.FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(m_pixel_size));
    TT_OS2* os2 = static_cast<TT_OS2*>(ft.FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    double scale = static_cast<double>(m_pixel_size) / f->units_per_EM;
    double ascent = os2 ? os2->usWinAscent : f->ascender;
    double descent = os2 ? os2->usWinDescent : -f->descender;
    k.ascent = static_cast<LONG>(std::ceil(ascent * scale - 0.01));
    k.descent = static_cast<LONG>(std::ceil(descent * scale - 0.01));
    k.average_width = os2 && os2->xAvgCharWidth ? static_cast<LONG>(std::lround(os2->xAvgCharWidth * scale)) : glyph(U'x').advance;
    k.widest = static_cast<LONG>(std::ceil((f->bbox.xMax - f->bbox.xMin) * scale));
    k.fixed_width = FT_IS_FIXED_WIDTH(f);
    k.underline_position = std::max(1, static_cast<int>(std::lround(-f->underline_position * scale)));
    k.underline_thickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * scale)));
}

void RealizedFont::measure_kept_advances()
{
    FT_Face f = face().face();
    if (!f || renders_mono())
        return;
    for (char32_t c = FaceMetrics::kFirstKept; c <= FaceMetrics::kLastKept; ++c) {
        if (freetype().FT_Get_Char_Index(f, c) != 0)
            m_kept.advances[c - FaceMetrics::kFirstKept] = scaled_advance(face(), c);
    }
}

void RealizedFont::fill_text_metrics()
{
    TEXTMETRIC& tm = m_metrics;
    tm.tmWeight = m_logfont.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = m_logfont.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_logfont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = m_logfont.lfStrikeOut ? 1 : 0;
    tm.tmCharSet = m_logfont.lfCharSet;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    if (!m_kept.opened)
        return;
    tm.tmAscent = m_kept.ascent;
    tm.tmDescent = m_kept.descent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - m_pixel_size);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = m_kept.average_width;
    tm.tmMaxCharWidth = m_kept.widest;
    tm.tmPitchAndFamily = static_cast<BYTE>((m_kept.fixed_width ? 0 : 1) | 0x04 | FF_SWISS); // TMPF_TRUETYPE
}

Glyph const& RealizedFont::find_glyph(char32_t code_point)
{
    if (m_mono_at_render != monochrome_glyphs()) {
        m_glyphs.clear();
        m_latin.fill(nullptr);
        m_mono_at_render = monochrome_glyphs();
    }
    auto it = m_glyphs.find(code_point);
    if (it == m_glyphs.end())
        it = m_glyphs.emplace(code_point, load_glyph(code_point)).first;
    if (code_point < m_latin.size())
        m_latin[code_point] = &it->second;
    return it->second;
}

// The face that draws `code_point`: the font's own, or a fallback face that has it (kept
// alive by `fallback`).
FontFace* RealizedFont::face_for(char32_t code_point, std::shared_ptr<FontFace>& fallback)
{
    FontFace* own = &face();
    FreeType const* ft = own->face() && code_point >= 0x20 ? &freetype() : nullptr;
    if (ft && ft->FT_Get_Char_Index(own->face(), code_point) == 0) {
        std::string path = match_file("", m_logfont.lfWeight >= FW_SEMIBOLD, m_logfont.lfItalic, code_point);
        if (!path.empty()) {
            fallback = open_face(path);
            if (fallback->face() && ft->FT_Get_Char_Index(fallback->face(), code_point) != 0)
                return fallback.get();
        }
    }
    return own;
}

Glyph RealizedFont::load_glyph(char32_t code_point)
{
    std::shared_ptr<FontFace> fallback;
    return render(*face_for(code_point, fallback), code_point, m_pixel_size);
}

bool RealizedFont::renders_mono() const
{
    return monochrome_glyphs() || m_logfont.lfQuality == NONANTIALIASED_QUALITY;
}

// Light hinting leaves an outline glyph's advance as the font's metrics give it, scaled and
// rounded to whole pixels, so the advance is read from the metrics table without loading the
// glyph (hinting and rendering 52 letters was most of measuring a dialog font). Monochrome
// glyphs are fully hinted, which can move the advance: those are loaded.
int RealizedFont::find_advance(char32_t code_point)
{
    if (renders_mono() || code_point < 0x20)
        return glyph(code_point).advance;
    int* const kept = code_point <= FaceMetrics::kLastKept ? &m_kept.advances[code_point - FaceMetrics::kFirstKept] : nullptr;
    if (kept && *kept > 0)
        return *kept;
    if (auto it = m_advances.find(code_point); it != m_advances.end())
        return it->second;
    std::shared_ptr<FontFace> fallback;
    FontFace* const from = face_for(code_point, fallback);
    int const advance = scaled_advance(*from, code_point);
    if (advance == 0)
        return glyph(code_point).advance;
    if (kept && from == m_face.get())
        *kept = advance;
    else
        m_advances.emplace(code_point, advance);
    return advance;
}

// The antialiased advance of `code_point` in `face` from its metrics table, or 0 where the
// table cannot give it (a bitmap face, an unreadable glyph).
int RealizedFont::scaled_advance(FontFace& face, char32_t code_point)
{
    FT_Face f = face.face();
    if (!f || !FT_IS_SCALABLE(f))
        return 0;
    FreeType const& ft = freetype();
    FT_Fixed units = 0;
    ft.FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(m_pixel_size));
    if (ft.FT_Get_Advance(f, ft.FT_Get_Char_Index(f, code_point), FT_LOAD_NO_SCALE, &units) != 0)
        return 0;
    FT_Pos const rounded = (ft.FT_MulFix(units, f->size->metrics.x_scale) + 32) & ~63;
    return static_cast<int>((rounded + 32) >> 6) + (m_bold_synthetic ? 1 : 0);
}

Glyph RealizedFont::render(FontFace& face, char32_t code_point, int pixel_size)
{
    Glyph g;
    FT_Face f = face.face();
    if (!f)
        return g;
    FreeType const& ft = freetype();
    ft.FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixel_size));
    FT_Matrix shear { 0x10000, m_italic_synthetic ? 0x5800 : 0, 0, 0x10000 };
    ft.FT_Set_Transform(f, &shear, nullptr);
    bool mono = renders_mono();
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    if (code_point < 0x20 || ft.FT_Load_Char(f, code_point, flags) != 0) {
        ft.FT_Set_Transform(f, nullptr, nullptr);
        return g;
    }
    FT_GlyphSlot slot = f->glyph;
    int extra = 0;
    if (m_bold_synthetic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        ft.FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(64, pixel_size * 2));
        extra = 1;
    }
    ft.FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
    ft.FT_Set_Transform(f, nullptr, nullptr);
    FT_Bitmap const& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width * g.height));
    for (int y = 0; y < g.height; ++y) {
        unsigned char const* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            std::uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
            g.coverage[static_cast<std::size_t>(y * g.width + x)] = v;
        }
    }
    return g;
}

static std::string cache_key(LOGFONT const& lf)
{
    char face[LF_FACESIZE + 1] {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    return std::to_string(lf.lfHeight) + "/" + std::to_string(lf.lfWeight >= FW_SEMIBOLD) + "/" + std::to_string(lf.lfItalic != 0) + "/"
        + std::to_string(lf.lfUnderline != 0) + std::to_string(lf.lfStrikeOut != 0) + std::to_string(lf.lfQuality) + "/" + face;
}

// The key of a face's metrics at a logical font's height and weight: the file's identity
// and times are part of it, so a font file replaced in place is measured again. Empty when
// the file cannot be read.
static std::string metrics_key(std::string const& path, LOGFONT const& lf)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "|%llx:%llx:%llx.%lx|%ld|", static_cast<unsigned long long>(info.st_ino),
        static_cast<unsigned long long>(info.st_size), static_cast<unsigned long long>(info.st_mtim.tv_sec),
        static_cast<unsigned long>(info.st_mtim.tv_nsec), static_cast<long>(lf.lfHeight));
    return "metrics|" + path + stamp + (lf.lfWeight >= FW_SEMIBOLD ? "b" : "") + (lf.lfItalic ? "i" : "");
}

std::shared_ptr<RealizedFont> realize_font(LOGFONT const& logfont)
{
    std::string key = cache_key(logfont);
    auto& cache = settings().realized;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    char face_name[LF_FACESIZE + 1] {};
    std::memcpy(face_name, logfont.lfFaceName, LF_FACESIZE);
    bool bold = logfont.lfWeight >= FW_SEMIBOLD;
    std::string path = settings().pinned;
    if (path.empty())
        path = match_file(substitute_face(face_name), bold, logfont.lfItalic != 0);
    std::string const kept_key = match_cache().keeps() ? metrics_key(path, logfont) : std::string();
    std::optional<FaceMetrics> kept;
    if (!kept_key.empty()) {
        if (auto text = match_cache().find_value(kept_key))
            kept = decode_face_metrics(*text);
        // A height asked in pixels is the kept size itself; an entry of another size is stale.
        if (kept && logfont.lfHeight < 0 && kept->pixel_size != -logfont.lfHeight)
            kept.reset();
    }
    auto font = std::make_shared<RealizedFont>(logfont, path, kept ? &*kept : nullptr);
    if (!kept_key.empty() && !kept && font->face_metrics().opened) {
        font->measure_kept_advances();
        match_cache().remember_value(kept_key, encode_face_metrics(font->face_metrics()));
    }
    cache.emplace(key, font);
    return font;
}

}
