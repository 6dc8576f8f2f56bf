// The library stand-in, loaded as the program loads it, has every export the program calls,
// and the stored-profile exports answer by the library's contract: 1 for success, -10 with the
// needed count for a list buffer too small, 0 for a profile that is not stored.
#include "platform/system/Module.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/StandInLibraryTest.h"
#include "wlan/profile/ProfileFields.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using station::testing::ProgramFolder;
using station::testing::named;

namespace {

using StandInContract = station::testing::StandInLibraryTest;

// Every library function the station utility calls, by export name, read from its sources
// (tests left out): "G_VxWlLib.VXWL_<name>(".
std::set<std::string> exports_the_program_calls()
{
    std::set<std::string> names;
    std::regex const call(R"(G_VxWlLib\.(VXWL_\w+)\s*\()");
    for (auto const& entry : std::filesystem::recursive_directory_iterator(ZORVEL_SOURCE_DIR "/station")) {
        std::string const path = entry.path().string();
        if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos
            || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string const source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

// The names among `names` the loaded library does not export.
std::vector<std::string> missing_exports(std::set<std::string> const& names)
{
    std::vector<std::string> out;
    for (std::string const& name : names)
        if (!GetProcAddress(G_VxWlLib.hModule, name.c_str()))
            out.push_back(name);
    return out;
}

}

TEST_F(StandInContract, HasEveryExportTheProgramCalls)
{
    std::set<std::string> const called = exports_the_program_calls();
    ASSERT_GT(called.size(), 100u) << "the sources were read";
    EXPECT_TRUE(called.count("VXWL_WriteDomainName")) << "the identity re-prompt stores the domain";
    EXPECT_EQ(missing_exports(called), std::vector<std::string> {});
    // The check names an export the library lacks.
    EXPECT_EQ(missing_exports({ "VXWL_WriteDomainName", "VXWL_NotInTheLibrary" }), std::vector<std::string> { "VXWL_NotInTheLibrary" });
}

TEST_F(StandInContract, StoredProfileAnswers)
{
    WLANPROFILE home = named("HomeNet 5G");
    WLANPROFILE cafe = named("Corner Cafe");
    ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &home), VXWL_ERROR_SUCCESS);
    ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &cafe), VXWL_ERROR_SUCCESS);

    VXWL_U32 count = 0;
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(nullptr, &count), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    std::vector<WLANPROFILE> buffer(2);
    count = 1; // a list that grew since its size was asked
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(buffer.data(), &count), VXWL_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(buffer.data(), &count), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(wlan::profile::name_of(buffer[1]), "Corner Cafe");

    WLANPROFILE read {};
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Corner Cafe"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Harbour"), VXWL_ERROR_FAIL);
    WLANPROFILE again = named("HomeNet 5G");
    EXPECT_EQ(G_VxWlLib.VXWL_WriteProfile("", &again), -16) << "a name taken by another profile";
    EXPECT_EQ(G_VxWlLib.VXWL_CheckDuplicatedProfileName("homenet 5g"), -16);
    EXPECT_EQ(G_VxWlLib.VXWL_CheckDuplicatedProfileName("Harbour"), VXWL_ERROR_SUCCESS);
}

// The identity re-prompt stores identity, password and domain in the active stored profile;
// with no active profile nothing stored changes.
TEST_F(StandInContract, TheDomainTypedWithANewIdentityIsStored)
{
    WLANPROFILE office = named("Office");
    wlan::profile::write_text(office.chDomainName, "OLD");
    ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &office), VXWL_ERROR_SUCCESS);

    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName("CORP"), VXWL_ERROR_SUCCESS);
    WLANPROFILE read {};
    ASSERT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(wlan::profile::read_text(read.chDomainName), "OLD") << "no active profile";

    ASSERT_EQ(G_VxWlLib.VXWL_CopyProfileToCurrentSetting("Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_WriteIDnPasswd("alice", "s3cret"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName("CORP"), VXWL_ERROR_SUCCESS);
    ASSERT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(wlan::profile::read_text(read.chID), "alice");
    EXPECT_EQ(wlan::profile::read_text(read.chPassword), "s3cret");
    EXPECT_EQ(wlan::profile::read_text(read.chDomainName), "CORP");
    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName(nullptr), VXWL_ERROR_FAIL);
}
