// What a program's window-tree dump says of its texts' fit: each text control's line gives the
// width its text needs and the room its drawing leaves it, both measured by the program in the
// faces it draws (see platform/display/WindowTreeDump.h); a text that needs more is cut. Plain
// text work, for tests that see a program only through its dumps.
#pragma once

#include "tests/FitAllowanceList.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace dump_fit {

// A control's text as it is drawn: each access key's "&" taken out, "&&" shown as "&". The
// programs' tests see them only through X and their files and link no platform library, so
// this is a copy of platform::gdi::without_prefixes.
inline std::string drawn_text(std::string const& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// A dump's text as its lines.
inline std::vector<std::string> lines_of(std::string const& dump)
{
    std::vector<std::string> lines;
    std::stringstream in(dump);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The visible windows of the dump `lines` that are children of the window with handle
// `parent` (every window when `parent` is empty) and whose text is cut, the allowance list's
// texts excepted; each as "<class> <id> "<text>": room R, needs N".
inline std::vector<std::string> cut_texts(std::vector<std::string> const& lines, std::string const& parent = {})
{
    std::vector<std::string> cut;
    std::vector<std::string> ancestors;
    for (auto const& line : lines) {
        std::vector<std::string> f;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            f.push_back(field);
        if (f.size() < 10 || f[0] != "window")
            continue;
        auto const depth = static_cast<std::size_t>(std::atoi(f[1].c_str()));
        ancestors.resize(depth);
        bool const under = parent.empty() || (depth > 0 && ancestors.back() == parent);
        ancestors.push_back(f[2]);
        int const id = std::atoi(f[4].c_str());
        int const needed = std::atoi(f[8].c_str());
        int const room = std::atoi(f[9].c_str());
        if (!under || f[6][0] != 'V' || room <= 0 || needed <= room || fit_allowances::allowed(id, drawn_text(f[7])))
            continue;
        cut.push_back(f[3] + " " + f[4] + " \"" + f[7] + "\": room " + f[9] + ", needs " + f[8]);
    }
    return cut;
}

}
