// The reader of the resource text format (see Resources.h).
#include "platform/framework/Resources.h"

#include "platform/framework/ControlHeaders.h"

#include "platform/system/ParseInteger.h"
#include "platform/system/ReadFile.h"
#include "platform/system/TextSplit.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform::framework {

namespace {

struct Named {
    char const* name;
    DWORD value;
};

constexpr Named style_names[] = {
    { "WS_POPUP", WS_POPUP }, { "WS_CHILD", WS_CHILD }, { "WS_VISIBLE", WS_VISIBLE }, { "WS_DISABLED", WS_DISABLED },
    { "WS_CLIPSIBLINGS", WS_CLIPSIBLINGS }, { "WS_CLIPCHILDREN", WS_CLIPCHILDREN }, { "WS_CAPTION", WS_CAPTION },
    { "WS_BORDER", WS_BORDER }, { "WS_DLGFRAME", WS_DLGFRAME }, { "WS_VSCROLL", WS_VSCROLL }, { "WS_HSCROLL", WS_HSCROLL },
    { "WS_SYSMENU", WS_SYSMENU }, { "WS_THICKFRAME", WS_THICKFRAME }, { "WS_GROUP", WS_GROUP }, { "WS_TABSTOP", WS_TABSTOP },
    { "WS_MINIMIZEBOX", WS_MINIMIZEBOX }, { "WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE }, { "WS_EX_STATICEDGE", WS_EX_STATICEDGE },
    { "WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT }, { "WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW }, { "WS_EX_APPWINDOW", WS_EX_APPWINDOW },
    { "WS_EX_TRANSPARENT", WS_EX_TRANSPARENT }, { "WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME },
    { "DS_SETFONT", DS_SETFONT }, { "DS_MODALFRAME", DS_MODALFRAME }, { "DS_CENTER", DS_CENTER }, { "DS_3DLOOK", DS_3DLOOK },
    { "DS_CONTROL", DS_CONTROL }, { "DS_FIXEDSYS", DS_FIXEDSYS }, { "DS_NOFAILCREATE", DS_NOFAILCREATE },
    { "BS_PUSHBUTTON", BS_PUSHBUTTON }, { "BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON }, { "BS_CHECKBOX", BS_CHECKBOX },
    { "BS_AUTOCHECKBOX", BS_AUTOCHECKBOX }, { "BS_RADIOBUTTON", BS_RADIOBUTTON }, { "BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON },
    { "BS_GROUPBOX", BS_GROUPBOX }, { "BS_OWNERDRAW", BS_OWNERDRAW }, { "BS_ICON", BS_ICON }, { "BS_BITMAP", BS_BITMAP },
    { "BS_MULTILINE", BS_MULTILINE }, { "BS_NOTIFY", BS_NOTIFY }, { "BS_FLAT", BS_FLAT },
    { "SS_LEFT", SS_LEFT }, { "SS_CENTER", SS_CENTER }, { "SS_RIGHT", SS_RIGHT }, { "SS_ICON", SS_ICON },
    { "SS_BITMAP", SS_BITMAP }, { "SS_OWNERDRAW", SS_OWNERDRAW }, { "SS_NOTIFY", SS_NOTIFY }, { "SS_SUNKEN", SS_SUNKEN },
    { "SS_CENTERIMAGE", SS_CENTERIMAGE }, { "SS_ETCHEDHORZ", SS_ETCHEDHORZ }, { "SS_NOPREFIX", SS_NOPREFIX },
    { "SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP },
    { "ES_LEFT", ES_LEFT }, { "ES_CENTER", ES_CENTER }, { "ES_RIGHT", ES_RIGHT }, { "ES_MULTILINE", ES_MULTILINE },
    { "ES_PASSWORD", ES_PASSWORD }, { "ES_AUTOHSCROLL", ES_AUTOHSCROLL }, { "ES_AUTOVSCROLL", ES_AUTOVSCROLL },
    { "ES_READONLY", ES_READONLY }, { "ES_NUMBER", ES_NUMBER }, { "ES_WANTRETURN", ES_WANTRETURN },
    { "CBS_DROPDOWN", CBS_DROPDOWN }, { "CBS_DROPDOWNLIST", CBS_DROPDOWNLIST }, { "CBS_SORT", CBS_SORT },
    { "CBS_HASSTRINGS", CBS_HASSTRINGS }, { "CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED }, { "CBS_AUTOHSCROLL", CBS_AUTOHSCROLL },
    { "LBS_NOTIFY", LBS_NOTIFY }, { "LBS_SORT", LBS_SORT }, { "LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT },
    { "CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE }, { "LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED },
    { "LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE }, { "LBS_HASSTRINGS", LBS_HASSTRINGS },
    { "LVS_REPORT", LVS_REPORT }, { "LVS_SINGLESEL", LVS_SINGLESEL }, { "LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS },
    { "LVS_OWNERDATA", LVS_OWNERDATA }, { "LVS_NOSORTHEADER", LVS_NOSORTHEADER },
    { "LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER }, { "LVS_NOSCROLL", LVS_NOSCROLL },
    { "TBS_AUTOTICKS", TBS_AUTOTICKS }, { "TBS_VERT", TBS_VERT }, { "TBS_NOTICKS", TBS_NOTICKS },
    { "PBS_SMOOTH", PBS_SMOOTH }, { "PBS_VERTICAL", PBS_VERTICAL },
};

// Most characters are above the space, and one comparison tells those are no blank.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r'); }

// A word of a line, viewed in place: a quoted text without escapes is the part between its
// quotes, one with escapes is unescaped into the line's own buffer (LineWords).
struct Word {
    std::string_view text;
    bool quoted {};
};

// The words of one line, kept between lines so that reading a file makes no string per word
// and allocates only while lines grow: per-word strings were a third of reading the resources.
class LineWords {
public:
    // Splits `line` into words; quoted texts keep their spaces. False on an unterminated text.
    // Scanned by hand: find_first_of looked up each character in the blanks with a call of its
    // own, a sixth of reading the resources.
    bool split(std::string_view line)
    {
        m_words.clear();
        m_unescaped.clear();
        // Unescaping never lengthens a text, so room for the whole line keeps every view into
        // the buffer valid while the line is split.
        m_unescaped.reserve(line.size());
        size_t i = 0;
        while (i < line.size()) {
            if (is_blank(line[i]))
                ++i;
            else if (line[i] != '"')
                i = plain(line, i);
            else if ((i = quoted(line, i + 1)) > line.size())
                return false;
        }
        return true;
    }

    size_t size() const { return m_words.size(); }
    bool empty() const { return m_words.empty(); }
    Word const& operator[](size_t i) const { return m_words[i]; }

private:
    // The word from `i` to the next blank; answers where it ends.
    size_t plain(std::string_view line, size_t i)
    {
        size_t end = i;
        while (end < line.size() && !is_blank(line[end]))
            ++end;
        m_words.push_back({ std::string_view(line.data() + i, end - i), false });
        return end;
    }

    // The quoted text from `i`, just after its opening quote; answers where the next word may
    // start, or past the end of the line when the text has no closing quote. A backslash takes
    // the character after it as it is, a quote included.
    size_t quoted(std::string_view line, size_t i)
    {
        size_t const start = i;
        bool escaped = false;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                escaped = true;
                ++i;
            }
        }
        if (i >= line.size())
            return line.size() + 1;
        std::string_view const text(line.data() + start, i - start);
        m_words.push_back({ escaped ? unescape(text) : text, true });
        return i + 1;
    }

    std::string_view unescape(std::string_view text)
    {
        size_t const start = m_unescaped.size();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            m_unescaped += text[i];
        }
        return std::string_view(m_unescaped).substr(start);
    }

    std::vector<Word> m_words;
    std::string m_unescaped;
};

// A word as an error may show it: at most 32 bytes, anything but printable ASCII as \xNN, so
// that a binary file gives readable messages.
std::string printable(std::string_view word)
{
    std::string out;
    for (size_t i = 0; i < word.size() && i < 32; ++i) {
        unsigned char const c = static_cast<unsigned char>(word[i]);
        if (c >= ' ' && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return word.size() > 32 ? out + "..." : out;
}

// Any number the files may hold: decimal or 0x-hex, with a sign.
bool any_number(std::string_view word, long long& out)
{
    auto value = system::parse_integer<long long>(word, system::IntegerBase::DecimalOrHex);
    if (!value)
        return false;
    out = *value;
    return true;
}

// Most numbers are a few decimal digits, read here at a fraction of what parse_integer's signs,
// prefixes and range checks cost; nine digits always fit, and any other word goes to it.
bool number(std::string_view word, long long& out)
{
    if (word.empty() || word.size() > 9)
        return any_number(word, out);
    long long digits = 0;
    for (char const c : word) {
        if (c < '0' || c > '9')
            return any_number(word, out);
        digits = digits * 10 + (c - '0');
    }
    out = digits;
    return true;
}

// A number starts with a sign or a digit and no style name does; reading every name as a
// number first was a tenth of reading the resources.
bool may_be_number(std::string_view part)
{
    return !part.empty() && (part[0] == '+' || part[0] == '-' || (part[0] >= '0' && part[0] <= '9'));
}

// The style names in a table built while compiling, looked up for every part of every style.
// A walk through the names was once the largest part of loading the resources, and a general
// hash of each name cost several times this. A name's slot comes from its length and three of its characters; a
// name whose slot is taken goes to the next free one, and a table under half full keeps
// searches short and ends each at a free slot.
struct StyleSlot {
    std::string_view name;
    DWORD value {};
};

constexpr size_t kStyleSlots = 256;
static_assert(std::size(style_names) * 2 < kStyleSlots);

// `name` is not empty.
constexpr size_t style_slot(std::string_view name)
{
    auto const at = [name](size_t i) { return size_t(static_cast<unsigned char>(name[i])); };
    return (name.size() * 7 + at(0) * 3 + at(name.size() / 2) * 5 + at(name.size() - 1) * 11) % kStyleSlots;
}

constexpr std::array<StyleSlot, kStyleSlots> style_table()
{
    std::array<StyleSlot, kStyleSlots> table {};
    for (Named const& n : style_names) {
        size_t i = style_slot(n.name);
        while (!table[i].name.empty() && table[i].name != n.name)
            i = (i + 1) % kStyleSlots;
        table[i].name = n.name;
        table[i].value |= n.value;
    }
    return table;
}

constexpr auto style_slots = style_table();

bool style_value(std::string_view name, DWORD& out)
{
    if (name.empty())
        return false;
    for (size_t i = style_slot(name); !style_slots[i].name.empty(); i = (i + 1) % kStyleSlots) {
        if (style_slots[i].name == name) {
            out |= style_slots[i].value;
            return true;
        }
    }
    return false;
}

bool style_part(std::string_view part, DWORD& out)
{
    long long value = 0;
    if (may_be_number(part) && number(part, value)) {
        if (value < INT32_MIN || value > UINT32_MAX)
            return false;
        out |= static_cast<DWORD>(value);
        return true;
    }
    return style_value(part, out);
}

// Split by hand: a stream per style word made this the largest part of loading the resources.
// A "|" at the very end adds no empty part.
bool styles(std::string_view word, DWORD& out)
{
    out = 0;
    while (!word.empty()) {
        size_t const bar = word.find('|');
        if (!style_part(word.substr(0, bar), out))
            return false;
        word = bar == std::string_view::npos ? std::string_view() : word.substr(bar + 1);
    }
    return true;
}

}

struct KnownStyle {
    std::string word;
    DWORD value {};
};

constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxUnits = 32767;
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxRawBytes = 16u << 20;

// One statement at a time; blocks (dialog, menu, popup) keep their state on a small stack.
class ResourceParser {
public:
    ResourceParser(ResourceSet& set, std::string base_dir, std::string name)
        : m_set(set)
        , m_base(std::move(base_dir))
        , m_name(std::move(name))
    {
    }

    void line(std::string_view text)
    {
        ++m_line;
        if (!m_words.split(text))
            return error("unterminated text");
        // Only quoted words can be empty, so an unquoted one has a first character.
        if (m_words.empty() || (!m_words[0].quoted && word(0)[0] == '#'))
            return;
        m_reason.clear();
        if (!statement())
            error("malformed \"" + printable(word(0)) + "\"" + (m_reason.empty() ? "" : ": " + m_reason));
    }

    void finish()
    {
        if (m_dialog || !m_menus.empty())
            error("missing \"end\"");
    }

private:
    bool statement()
    {
        std::string_view const w = word(0);
        if (m_dialog)
            return dialog_statement(w);
        if (!m_menus.empty())
            return menu_statement(w);
        if (w == "dialog")
            return begin_dialog();
        if (w == "menu")
            return begin_menu();
        if (w == "icon" || w == "bitmap" || w == "toolbar")
            return image(w);
        if (w == "raw")
            return raw();
        if (w == "string")
            return string_entry();
        if (w == "include")
            return include();
        return false;
    }

    // Another resource file, relative to this one; its errors are reported under its name.
    // Nesting is bounded so that a file including itself cannot recurse without end.
    bool include()
    {
        if (m_words.size() != 2 || !text_at(1) || m_set.m_include_depth >= kMaxIncludeDepth)
            return false;
        ++m_set.m_include_depth;
        m_set.load(path_of(word(1)));
        --m_set.m_include_depth;
        return true;
    }

    bool string_entry()
    {
        bool ok = m_words.size() == 3 && text_at(2);
        int const id = int_at(1, ok);
        if (!ok)
            return false;
        m_set.m_strings[id] = word(2);
        return true;
    }

    int int_at(size_t i, bool& ok) const
    {
        long long v = 0;
        ok = ok && i < m_words.size() && !m_words[i].quoted && number(word(i), v) && v >= INT32_MIN && v <= INT32_MAX;
        return ok ? static_cast<int>(v) : 0;
    }

    // x, y, cx, cy at `i`: dialog units, which templates keep in 16 bits, so no rectangle built
    // from them can overflow and no window grows past what a screen shows.
    RECT rect_at(size_t i, bool& ok)
    {
        int const x = int_at(i, ok), y = int_at(i + 1, ok), cx = int_at(i + 2, ok), cy = int_at(i + 3, ok);
        if (!ok)
            return {};
        auto const in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
        if (!in(x, -kMaxUnits, kMaxUnits) || !in(y, -kMaxUnits, kMaxUnits) || !in(cx, 0, kMaxUnits) || !in(cy, 0, kMaxUnits)) {
            ok = false;
            m_reason = "coordinates out of range (x and y from -32767 to 32767, sizes from 0 to 32767)";
            return {};
        }
        return RECT { x, y, x + cx, y + cy };
    }

    bool text_at(size_t i) const { return i < m_words.size() && m_words[i].quoted; }

    std::string_view word(size_t i) const { return m_words[i].text; }

    // A file named in this one, relative to it.
    std::string path_of(std::string_view file) const
    {
        std::string path;
        path.reserve(m_base.size() + 1 + file.size());
        path += m_base;
        path += '/';
        path += file;
        return path;
    }

    bool begin_dialog()
    {
        bool ok = m_words.size() == 6;
        DialogResource d;
        d.id = int_at(1, ok);
        d.rect = rect_at(2, ok);
        if (!ok)
            return false;
        m_dialog = std::make_unique<DialogResource>(std::move(d));
        return true;
    }

    bool dialog_statement(std::string_view w)
    {
        DialogResource& d = *m_dialog;
        // Most statements of a dialog are controls, and the names tried first cost a comparison
        // of their letters each.
        if (w == "control")
            return control();
        if (w == "end") {
            // The controls were gathered in a vector kept from dialog to dialog; growing each
            // dialog's own vector moved every control several times.
            d.controls.assign(std::make_move_iterator(m_controls.begin()), std::make_move_iterator(m_controls.end()));
            m_controls.clear();
            int const id = d.id;
            m_set.m_dialogs[id] = std::move(d);
            m_dialog.reset();
            return true;
        }
        if ((w == "style" || w == "exstyle") && m_words.size() == 2)
            return known_styles(word(1), w == "style" ? d.style : d.ex_style);
        if (w == "caption" && m_words.size() == 2 && text_at(1)) {
            d.caption = word(1);
            return true;
        }
        if (w == "font" && m_words.size() == 3 && text_at(1)) {
            bool ok = true;
            d.font_face = word(1);
            d.font_points = int_at(2, ok);
            return ok && d.font_points > 0;
        }
        if (w == "init" && m_words.size() >= 2) {
            bool ok = true;
            std::vector<std::string> items;
            items.reserve(m_words.size() - 2);
            for (size_t i = 2; i < m_words.size(); ++i)
                items.emplace_back(word(i));
            d.init.emplace_back(int_at(1, ok), std::move(items));
            return ok;
        }
        return false;
    }

    // The strings are made last, in place, and only for a control that is kept: assigning them
    // to a control that was then moved into the dialog did the work twice.
    bool control()
    {
        bool ok = m_words.size() >= 9 && text_at(1) && text_at(8);
        int const id = int_at(2, ok);
        DWORD style = 0;
        ok = ok && known_styles(word(3), style);
        RECT const rect = rect_at(4, ok);
        DWORD ex_style = 0;
        int icon = 0;
        int bitmap = 0;
        if (!ok || !control_options(ex_style, icon, bitmap))
            return false;
        m_controls.push_back({ .class_name = std::string(word(1)), .id = id, .style = style, .ex_style = ex_style,
            .rect = rect, .text = std::string(word(8)), .icon = icon, .bitmap = bitmap });
        return true;
    }

    // The pairs of a keyword and its value after a control's text.
    bool control_options(DWORD& ex_style, int& icon, int& bitmap)
    {
        bool ok = true;
        for (size_t i = 9; ok && i < m_words.size(); i += 2) {
            if (i + 1 >= m_words.size())
                return false;
            if (word(i) == "exstyle")
                ok = known_styles(word(i + 1), ex_style);
            else if (word(i) == "icon")
                icon = int_at(i + 1, ok);
            else if (word(i) == "bitmap")
                bitmap = int_at(i + 1, ok);
            else
                return false;
        }
        return ok;
    }

    // Style words repeat: a few dozen make up the styles of a file's hundreds of controls, so a
    // word read is kept with its value, one per slot (chosen as for the style names), and found
    // whole when it comes again. A word that fails is not kept: it leaves in `out` what its
    // parts before the failing one gave, as it did before.
    bool known_styles(std::string_view word, DWORD& out)
    {
        KnownStyle& known = m_known_styles[word.empty() ? 0 : style_slot(word) % m_known_styles.size()];
        if (!word.empty() && known.word == word) {
            out = known.value;
            return true;
        }
        if (!styles(word, out))
            return false;
        known.word = word;
        known.value = out;
        return true;
    }

    bool begin_menu()
    {
        bool ok = m_words.size() == 2;
        MenuItemResource root;
        root.id = static_cast<UINT>(int_at(1, ok));
        if (ok)
            m_menus.push_back(std::move(root));
        return ok;
    }

    bool menu_statement(std::string_view w)
    {
        MenuItemResource& top = m_menus.back();
        if (w == "end") {
            MenuItemResource done = std::move(top);
            m_menus.pop_back();
            if (m_menus.empty()) {
                MenuResource menu { static_cast<int>(done.id), std::move(done.children) };
                m_set.m_menus[menu.id] = std::move(menu);
            } else {
                m_menus.back().children.push_back(std::move(done));
            }
            return true;
        }
        if (w == "separator" && m_words.size() == 1) {
            MenuItemResource item;
            item.separator = true;
            top.children.push_back(item);
            return true;
        }
        if (w == "popup" && m_words.size() == 2 && text_at(1)) {
            MenuItemResource popup;
            popup.text = word(1);
            popup.popup = true;
            m_menus.push_back(std::move(popup));
            return true;
        }
        if (w == "item" && m_words.size() >= 3 && text_at(2)) {
            bool ok = true;
            UINT const id = static_cast<UINT>(int_at(1, ok));
            bool grayed = false;
            bool checked = false;
            for (size_t i = 3; i < m_words.size(); ++i) {
                grayed = grayed || word(i) == "grayed";
                checked = checked || word(i) == "checked";
                ok = ok && (word(i) == "grayed" || word(i) == "checked");
            }
            if (ok)
                top.children.push_back({ .text = std::string(word(2)), .id = id, .grayed = grayed, .checked = checked, .children = {} });
            return ok;
        }
        return false;
    }

    bool image(std::string_view kind)
    {
        bool ok = m_words.size() >= 3 && text_at(2);
        int const id = int_at(1, ok);
        if (!ok)
            return false;
        ImageResource image { path_of(word(2)), {}, {} };
        if (kind == "icon") {
            if (m_words.size() == 6 && word(3) == "hotspot")
                image.hotspot = POINT { int_at(4, ok), int_at(5, ok) };
            else if (m_words.size() != 3)
                return false;
            m_set.m_icons[id] = image;
        } else if (kind == "bitmap") {
            if (m_words.size() != 3)
                return false;
            m_set.m_bitmaps[id] = image;
        } else {
            if (m_words.size() != 5)
                return false;
            image.cell = SIZE { int_at(3, ok), int_at(4, ok) };
            m_set.m_toolbars[id] = image;
        }
        return ok;
    }

    bool raw()
    {
        bool ok = m_words.size() == 4 && text_at(2) && text_at(3);
        int const id = int_at(1, ok);
        if (!ok)
            return false;
        std::string bytes;
        std::string const path = path_of(word(3));
        auto const error = system::read_regular_file(path, bytes, kMaxRawBytes);
        if (error != system::ReadFileError::None) {
            m_set.m_missing.push_back(path + ": " + system::to_string(error));
            return true;
        }
        std::string const type(word(2));
        RawResource r { type, std::vector<BYTE>(bytes.begin(), bytes.end()) };
        m_set.m_raw[{ id, type }] = std::move(r);
        return true;
    }

    void error(std::string const& what)
    {
        m_set.m_errors.push_back(m_name + ":" + std::to_string(m_line) + ": " + what);
    }

    ResourceSet& m_set;
    std::string m_reason; // why the statement failed, when more can be said than "malformed"
    std::string m_base;
    std::string m_name;
    int m_line {};
    LineWords m_words;
    std::unique_ptr<DialogResource> m_dialog;
    std::vector<DialogControlResource> m_controls; // of m_dialog
    std::array<KnownStyle, 64> m_known_styles;
    std::vector<MenuItemResource> m_menus;
};

bool ResourceSet::parse(std::string const& text, std::string const& base_dir, std::string const& name)
{
    ResourceParser parser(*this, base_dir, name);
    system::for_each_line(text, [&](std::string_view line) { parser.line(line); });
    parser.finish();
    return true;
}

bool ResourceSet::load(std::string const& path)
{
    std::string text;
    auto const error = system::read_regular_file(path, text, kMaxFileBytes);
    if (error != system::ReadFileError::None) {
        m_missing.push_back(path + ": " + system::to_string(error));
        return false;
    }
    if (m_include_depth == 0)
        m_loaded = true;
    size_t const slash = path.find_last_of('/');
    return parse(text, slash == std::string::npos ? "." : path.substr(0, slash), path);
}

}
