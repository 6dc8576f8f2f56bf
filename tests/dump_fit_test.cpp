// What a window-tree dump says of its texts' fit, read as the whole-program sweeps read it: a
// visible control whose text needs more width than its room is cut; a hidden one, one the
// platform does not lay out (room 0) and a text of the allowance list are not. The allowance
// list is the one the README gives its readers.
#include "DumpFit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// A dialog 0x1 with a button, statics and an inner dialog 0x6; fields as the dump writes them:
// window, depth, handle, class, id, rectangle, state, text, needed, room.
std::vector<std::string> const kDump {
    "window\t0\t0x1\t#32770\t0\t0,0,300,200\tVEf\tSettings\t0\t0",
    "window\t1\t0x2\tButton\t1\t10,10,70,30\tVEf\t&Apply now\t60\t56",
    "window\t1\t0x3\tStatic\t2\t10,40,110,50\tVEf\tFits\t30\t100",
    "window\t1\t0x4\tButton\t3\t10,60,20,70\tvEf\tHidden and cut\t90\t10",
    "window\t1\t0x5\tButton\t4\t10,80,40,90\tVEf\tDrawn by its owner\t90\t0",
    "window\t1\t0x6\t#32770\t0\t0,100,300,200\tVEf\t\t0\t0",
    "window\t2\t0x7\tStatic\t5\t10,110,60,120\tVEf\tInner text cut\t90\t50",
    "item\t0x7\t0\t0\tnot a window",
    "window\t1\t0x8\tButton\t1151\t10,130,43,140\tVEf\tChannel\t51\t33",
};

}

TEST(DumpFit, AVisibleControlWhoseTextNeedsMoreThanItsRoomIsCut)
{
    EXPECT_EQ(dump_fit::cut_texts(kDump, "0x1"), (std::vector<std::string> { "Button 1 \"&Apply now\": room 56, needs 60" }));
    EXPECT_EQ(dump_fit::cut_texts(kDump, "0x6"), (std::vector<std::string> { "Static 5 \"Inner text cut\": room 50, needs 90" }));
    EXPECT_EQ(dump_fit::cut_texts(kDump).size(), 2u) << "every window of the dump";
    EXPECT_TRUE(dump_fit::cut_texts(kDump, "0x2").empty());
}

namespace {

// The rows of the README's table of texts that do not show whole, each as the allowance list
// writes an entry: the text (a quoted text, or a pattern in backquotes), where, room, needs.
std::vector<std::string> readme_rows()
{
    std::ifstream in(README_PATH);
    std::vector<std::string> rows;
    bool table = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, std::regex("^\\s*\\| Text \\| Where \\| Room \\| Needs \\|")))
            table = true;
        else if (table && std::regex_match(line, m, std::regex("^\\s*\\| [\"`]([^\"`]+)[\"`][^|]* \\| ([^|]+) \\| (\\d+) \\| (\\d+) \\|\\s*$")))
            rows.push_back(m[1].str() + " | " + m[2].str() + " | " + m[3].str() + " | " + m[4].str());
        else if (table && !std::regex_search(line, std::regex("^\\s*\\|[-|]+\\|\\s*$")))
            table = false;
    }
    return rows;
}

}

TEST(DumpFit, TheAllowanceListIsTheReadmesTableOfTextsThatDoNotShowWhole)
{
    std::vector<std::string> listed;
    for (auto const& a : fit_allowances::allowances())
        listed.push_back(std::string(a.text) + " | " + a.where + " | " + std::to_string(a.room) + " | " + std::to_string(a.needs));
    EXPECT_EQ(readme_rows(), listed);
}
