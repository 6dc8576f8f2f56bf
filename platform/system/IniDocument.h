// One INI file in memory, kept line by line so that a write changes only the line it is about
// and leaves comments and layout as they were. Section and key names compare without regard to
// case; names and values are trimmed of surrounding blanks, and a value enclosed in matching
// quotes loses them. Lines that start with ';' are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

class IniDocument {
public:
    static IniDocument parse(std::string_view text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    std::vector<std::string> section_names() const;
    std::vector<std::string> key_names(std::string_view section) const;
    // The section's entries as "key=value" texts, in file order.
    std::vector<std::string> section_entries(std::string_view section) const;

    void set_value(std::string_view section, std::string_view key, std::string_view value);
    void remove_key(std::string_view section, std::string_view key);
    void remove_section(std::string_view section);

private:
    enum class LineKind : unsigned char { Other, Section, Entry };
    // Where a piece of the document's text starts and how long it is.
    struct Piece {
        size_t at { 0 };
        size_t size { 0 };
    };
    // A line is pieces of the document's one text: the whole line (without its end), and its
    // section or key name and its value within it. Reading a file so makes two allocations,
    // not some for every line.
    struct Line {
        LineKind kind { LineKind::Other };
        Piece text;
        Piece name;
        Piece value;
    };

    std::string_view view(Piece piece) const { return std::string_view(m_text).substr(piece.at, piece.size); }
    // Fills `line` from the line of the text at `raw` (its '\r' taken off).
    void read_line(Piece raw, Line& line) const;
    // A line written by the program: its text goes to the end of the document's.
    Line add_line(LineKind kind, std::string_view text, Piece name, Piece value);
    void forget(Line const& line) { m_live -= line.text.size; }
    // The text the lines still use, copied together, once the text the program replaced or
    // removed outweighs it.
    void compact_if_wasteful();

    // Index of the section's header line, or npos.
    size_t find_section(std::string_view section) const;
    // One past the section's last line.
    size_t section_end(size_t header) const;
    size_t find_entry(size_t header, std::string_view key) const;

    std::string m_text;
    std::vector<Line> m_lines;
    // How much of m_text the lines use.
    size_t m_live { 0 };
};

bool equal_ignoring_case(std::string_view a, std::string_view b);
std::string_view trim_blanks(std::string_view text);

}
