// The dialog catalogue against the programs' resources: every dialog template of each program
// (its resource file and the files it includes) is in the catalogue once, and the catalogue
// names no template the program does not have; a dialog the tests cannot open says why, and a
// page says which button shows it.
#include "DialogCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using namespace dialog_catalogue;

// The dialog templates of `file` and of the files it includes, beside it.
void templates_of(std::filesystem::path const& file, std::set<int>& ids)
{
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("dialog ", 0) == 0)
            ids.insert(std::stoi(line.substr(7)));
        else if (line.rfind("include \"", 0) == 0)
            templates_of(file.parent_path() / line.substr(9, line.find('"', 9) - 9), ids);
    }
}

}

TEST(DialogCatalogue, NamesEveryTemplateOfBothProgramsOnce)
{
    std::map<Program, std::filesystem::path> const resources {
        { Program::Station, STATION_RESOURCES_DIR "/Zorvel.res" },
        { Program::AccessPoint, ACCESSPOINT_RESOURCES_DIR "/Hotvane.res" },
    };
    for (auto const& [program, file] : resources) {
        SCOPED_TRACE(file.string());
        std::set<int> in_resources;
        templates_of(file, in_resources);
        ASSERT_FALSE(in_resources.empty());
        std::multiset<int> catalogued;
        for (Dialog const& d : dialogs())
            if (d.program == program)
                catalogued.insert(d.template_id);
        for (int id : in_resources)
            EXPECT_EQ(catalogued.count(id), 1u) << "template " << id;
        for (int id : catalogued)
            EXPECT_TRUE(in_resources.count(id)) << "the catalogue names template " << id << ", which the program lacks";
    }
}

TEST(DialogCatalogue, EachRowSaysHowItOpensOrWhyItCannot)
{
    for (Dialog const& d : dialogs()) {
        SCOPED_TRACE(std::string(d.what) + " " + std::to_string(d.template_id));
        ASSERT_NE(d.opener, nullptr);
        ASSERT_NE(d.needs, nullptr);
        if (d.opening == Opening::Never)
            EXPECT_TRUE(d.cannot && *d.cannot) << "a dialog never shown says why";
        else
            EXPECT_NE(std::string(d.opener), "") << "how the program opens it";
    }
}
