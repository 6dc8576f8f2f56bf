/*
 * Parses INI text into Line records that hold offsets and lengths into one owned string, m_text,
 * and serialize writes each line's text back followed by '\n'. A lookup scans for a section header
 * and then scans the lines up to the next header. A write appends the new line's text to the end
 * of m_text and changes only the Line entries it touches. m_live counts the bytes the lines still
 * use, and compact_if_wasteful copies them together once the replaced or removed text outweighs
 * them. Because pieces are offsets rather than views, m_text may grow or be replaced without
 * breaking any line.
 */
#include "platform/system/IniDocument.h"

#include "platform/system/TextSplit.h"

#include <algorithm>
#include <cctype>

namespace platform::system {

namespace {

constexpr size_t npos = std::string::npos;

bool is_blank(char c)
{
    // These are the six characters std::isspace treats as blank in the C locale, tested directly
    // so the result does not depend on the current locale.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view unquoted(std::string_view value)
{
    // Quotes come off only when both ends hold the same quote character: "'a'" gives a, "\"a'"
    // stays as it is, and a lone quote stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Each byte goes through unsigned char because std::tolower on a negative char value is
        // undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument document;
    document.m_text = text;
    document.m_lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    // whole views the stored copy, not the argument, so raw.data() - whole.data() below is an
    // offset into m_text.
    std::string_view const whole = document.m_text;
    LineReader lines(whole);
    for (std::string_view raw; lines.next(raw);) {
        // A CRLF line loses its '\r' here, so serialize writes that line back with '\n' alone.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        document.read_line(Piece { size_t(raw.data() - whole.data()), raw.size() }, document.m_lines.emplace_back());
        // Only the line's bytes are counted, not its end; serialize adds one '\n' per line itself.
        document.m_live += raw.size();
    }
    return document;
}

void IniDocument::read_line(Piece raw, Line& line) const
{
    std::string_view const whole = m_text;
    auto const piece = [whole](std::string_view part) { return Piece { size_t(part.data() - whole.data()), part.size() }; };
    line.text = raw;
    std::string_view const body = trim_blanks(view(raw));
    if (!body.empty() && body.front() == '[') {
        // A header with no ']' takes the rest of the line as its name ("[ab" names ab), and text
        // after ']' is ignored ("[a] x" names a).
        size_t close = body.find(']');
        line.kind = LineKind::Section;
        line.name = piece(trim_blanks(body.substr(1, close == npos ? npos : close - 1)));
    } else if (!body.empty() && body.front() != ';') {
        size_t equals = body.find('=');
        if (equals != npos) {
            line.kind = LineKind::Entry;
            line.name = piece(trim_blanks(body.substr(0, equals)));
            // The value is trimmed before it is unquoted, so blanks inside the quotes survive: k =
            // " x " gives " x ".
            line.value = piece(unquoted(trim_blanks(body.substr(equals + 1))));
        }
    }
}

std::string IniDocument::serialize() const
{
    std::string out;
    // The size is exact: the live line bytes plus one '\n' for each line.
    out.reserve(m_live + m_lines.size());
    for (auto const& line : m_lines) {
        out += view(line.text);
        out += '\n';
    }
    return out;
}

IniDocument::Line IniDocument::add_line(LineKind kind, std::string_view text, Piece name, Piece value)
{
    size_t const at = m_text.size();
    m_text += text;
    m_live += text.size();
    // name and value arrive relative to the new text and are shifted by where it landed; "k=v"
    // appended at 100 gets its name at 100 and its value at 102.
    return Line { kind, { at, text.size() }, { at + name.at, name.size }, { at + value.at, value.size } };
}

void IniDocument::compact_if_wasteful()
{
    // With m_live at 1000, this compacts only once m_text passes 6096 bytes; the 4096 slack keeps
    // small documents from being copied on every write.
    if (m_text.size() <= 2 * m_live + 4096)
        return;
    std::string text;
    text.reserve(m_live);
    for (Line& line : m_lines) {
        size_t const at = text.size();
        text += view(line.text);
        // The name and value move with the line's text.
        line.name.at = line.name.at - line.text.at + at;
        line.value.at = line.value.at - line.text.at + at;
        line.text.at = at;
    }
    m_text = std::move(text);
}

size_t IniDocument::find_section(std::string_view section) const
{
    std::string_view const name = trim_blanks(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section && equal_ignoring_case(view(m_lines[i].name), name))
            return i;
    }
    return npos;
}

size_t IniDocument::section_end(size_t header) const
{
    // The last section runs to the end of m_lines.
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

size_t IniDocument::find_entry(size_t header, std::string_view key) const
{
    std::string_view const name = trim_blanks(key);
    // Only the first matching key counts, so later duplicates in the same section are neither read
    // nor replaced.
    for (size_t i = header + 1, end = section_end(header); i < end; ++i) {
        if (m_lines[i].kind == LineKind::Entry && equal_ignoring_case(view(m_lines[i].name), name))
            return i;
    }
    return npos;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    size_t header = find_section(section);
    if (header == npos)
        return std::nullopt;
    size_t entry = find_entry(header, key);
    if (entry == npos)
        return std::nullopt;
    // A key with an empty value gives "", not nullopt, so it stays distinct from a missing key.
    return std::string(view(m_lines[entry].value));
}

bool IniDocument::has_section(std::string_view section) const
{
    return find_section(section) != npos;
}

std::vector<std::string> IniDocument::section_names() const
{
    std::vector<std::string> names;
    for (auto const& line : m_lines) {
        if (line.kind == LineKind::Section)
            names.emplace_back(view(line.name));
    }
    return names;
}

std::vector<std::string> IniDocument::key_names(std::string_view section) const
{
    std::vector<std::string> names;
    size_t header = find_section(section);
    if (header == npos)
        return names;
    for (size_t i = header + 1, end = section_end(header); i < end; ++i) {
        if (m_lines[i].kind == LineKind::Entry)
            names.emplace_back(view(m_lines[i].name));
    }
    return names;
}

std::vector<std::string> IniDocument::section_entries(std::string_view section) const
{
    std::vector<std::string> entries;
    size_t header = find_section(section);
    if (header == npos)
        return entries;
    for (size_t i = header + 1, end = section_end(header); i < end; ++i) {
        if (m_lines[i].kind != LineKind::Entry)
            continue;
        std::string_view const name = view(m_lines[i].name);
        std::string_view const value = view(m_lines[i].value);
        std::string& entry = entries.emplace_back();
        entry.reserve(name.size() + 1 + value.size());
        entry.append(name).append(1, '=').append(value);
    }
    return entries;
}

void IniDocument::set_value(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view const name = trim_blanks(key);
    std::string text;
    text.reserve(name.size() + 1 + value.size());
    text.append(name).append(1, '=').append(value);
    // The value is stored as given, neither trimmed nor unquoted, so value() returns it exactly
    // until the text is parsed again.
    Line const entry = add_line(LineKind::Entry, text, { 0, name.size() }, { name.size() + 1, value.size() });
    size_t header = find_section(section);
    if (header == npos) {
        std::string_view const section_name = trim_blanks(section);
        std::string const header_text = "[" + std::string(section_name) + "]";
        // A missing section is appended at the document's end with its trimmed name: "  Net "
        // becomes "[Net]".
        m_lines.push_back(add_line(LineKind::Section, header_text, { 1, section_name.size() }, {}));
        m_lines.push_back(entry);
        return;
    }
    size_t existing = find_entry(header, key);
    if (existing != npos) {
        // The old text stays in m_text, so it leaves m_live before the line is replaced.
        forget(m_lines[existing]);
        m_lines[existing] = entry;
        compact_if_wasteful();
        return;
    }
    // After the section's last entry, so that blank lines between sections stay between them.
    size_t insert_at = header + 1;
    // For a header at 3 with entries at 4 and 5, a blank at 6 and the next header at 7, the key
    // goes in at 6. With no entries, it goes right after the header.
    for (size_t i = header + 1, end = section_end(header); i < end; ++i) {
        if (m_lines[i].kind == LineKind::Entry)
            insert_at = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insert_at), entry);
}

void IniDocument::remove_key(std::string_view section, std::string_view key)
{
    size_t header = find_section(section);
    if (header == npos)
        return;
    size_t const entry = find_entry(header, key);
    if (entry == npos)
        return;
    forget(m_lines[entry]);
    // The line's text stays in m_text until compaction, because the other lines' offsets still
    // point past it.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry));
    compact_if_wasteful();
}

void IniDocument::remove_section(std::string_view section)
{
    size_t header = find_section(section);
    if (header == npos)
        return;
    auto const first = m_lines.begin() + static_cast<std::ptrdiff_t>(header);
    // The header and every line up to the next header go, comments and blank lines included.
    auto const last = m_lines.begin() + static_cast<std::ptrdiff_t>(section_end(header));
    for (auto line = first; line != last; ++line)
        forget(*line);
    m_lines.erase(first, last);
    compact_if_wasteful();
}

}
