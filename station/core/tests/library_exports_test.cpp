// The library stand-in, loaded as the program loads it, has every export the program calls,
// and the stored-profile exports answer by the library's contract: 1 for success, -10 with the
// needed count for a list buffer too small, 0 for a profile that is not stored. The tests' in-memory
// library answers one table of calls as the stand-in does.
#include "platform/system/Module.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/core/tests/StandInLibraryTest.h"
#include "wlan/profile/ProfileFields.h"

#include <algorithm>
#include <filesystem>
#include <functional>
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
    // Group 1 captures the export name. Only calls written through G_VxWlLib with a dot,
    // optionally spaced before the parenthesis, are counted.
    std::regex const call(R"(G_VxWlLib\.(VXWL_\w+)\s*\()");
    // ZORVEL_SOURCE_DIR is a string macro joined to the literal, so the walk covers the station
    // source tree.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(ZORVEL_SOURCE_DIR "/station")) {
        // The match on "/tests/" relies on forward slashes in the path string; directories and
        // files other than .cpp and .h are skipped as well.
        std::string const path = entry.path().string();
        if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos
            || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        std::ifstream in(path);
        std::stringstream text;
        // Reads the whole file into one string, so a call split across lines after the name is
        // still matched.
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
    // Names come out in the set's sorted order, so the expected list is compared directly.
    return out;
}

}

TEST_F(StandInContract, HasEveryExportTheProgramCalls)
{
    std::set<std::string> const called = exports_the_program_calls();
    // More than 100 names proves the source walk found files; an empty set would make the
    // missing-export check pass with nothing checked.
    ASSERT_GT(called.size(), 100u) << "the sources were read";
    // One known name confirms the pattern catches a call that the identity re-prompt depends on.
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
    // A null buffer asks only for the count.
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(nullptr, &count), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    std::vector<WLANPROFILE> buffer(2);
    // Offering room for 1 while 2 are stored gives -10 with the count raised to 2. The same call
    // repeated with that count then succeeds.
    count = 1; // a list that grew since its size was asked
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(buffer.data(), &count), VXWL_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileList(buffer.data(), &count), VXWL_ERROR_SUCCESS);
    // Profiles come back in the order they were written, so the second one is Corner Cafe.
    EXPECT_EQ(wlan::profile::name_of(buffer[1]), "Corner Cafe");

    WLANPROFILE read {};
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Corner Cafe"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Harbour"), VXWL_ERROR_FAIL);
    WLANPROFILE again = named("HomeNet 5G");
    // -16 marks a name already held by another profile.
    EXPECT_EQ(G_VxWlLib.VXWL_WriteProfile("", &again), -16) << "a name taken by another profile";
    // The name check ignores case: "homenet 5g" matches "HomeNet 5G".
    EXPECT_EQ(G_VxWlLib.VXWL_CheckDuplicatedProfileName("homenet 5g"), -16);
    EXPECT_EQ(G_VxWlLib.VXWL_CheckDuplicatedProfileName("Harbour"), VXWL_ERROR_SUCCESS);
}

// The identity re-prompt stores identity, password and domain in the active stored profile;
// with no active profile nothing stored changes.
TEST_F(StandInContract, TheDomainTypedWithANewIdentityIsStored)
{
    WLANPROFILE office = named("Office");
    // The domain is set before storing, so an unchanged "OLD" proves the later write did not reach
    // this profile.
    wlan::profile::write_text(office.chDomainName, "OLD");
    ASSERT_EQ(G_VxWlLib.VXWL_WriteProfile("", &office), VXWL_ERROR_SUCCESS);

    // With no active profile the write still answers success, but no stored profile changes.
    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName("CORP"), VXWL_ERROR_SUCCESS);
    WLANPROFILE read {};
    ASSERT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(wlan::profile::read_text(read.chDomainName), "OLD") << "no active profile";

    // Making Office active is what routes the following identity, password and domain writes into
    // its stored record.
    ASSERT_EQ(G_VxWlLib.VXWL_CopyProfileToCurrentSetting("Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_WriteIDnPasswd("alice", "s3cret"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName("CORP"), VXWL_ERROR_SUCCESS);
    ASSERT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(wlan::profile::read_text(read.chID), "alice");
    EXPECT_EQ(wlan::profile::read_text(read.chPassword), "s3cret");
    EXPECT_EQ(wlan::profile::read_text(read.chDomainName), "CORP");
    EXPECT_EQ(G_VxWlLib.VXWL_WriteDomainName(nullptr), VXWL_ERROR_FAIL);
}

namespace {

// One call of the library and what it gives back: its answer, and the outputs it wrote as text.
struct ContractCall {
    // Labels the row in failure messages.
    char const* what;
    // Runs the library call, may write its outputs into out, and returns the library's answer.
    std::function<int(std::string& out)> call;
    int answer;
    std::string out;
};

// Joins the names with commas and no trailing comma, such as "HomeNet 5G,Corner Cafe".
std::string names_of(WLANPROFILE const* list, VXWL_U32 count)
{
    std::string out;
    for (VXWL_U32 i = 0; i < count; ++i)
        out += (i ? "," : "") + wlan::profile::name_of(list[i]);
    return out;
}

// Gives "not stored" when the read fails; otherwise identity, password and domain joined by
// slashes, so three empty fields read "//".
std::string credentials_of(char const* name)
{
    WLANPROFILE read {};
    if (G_VxWlLib.VXWL_ReadProfileData(&read, name) != VXWL_ERROR_SUCCESS)
        return "not stored";
    using wlan::profile::read_text;
    return read_text(read.chID) + "/" + read_text(read.chPassword) + "/" + read_text(read.chDomainName);
}

// The table both the library and the in-memory library answer alike, on an empty store, one
// adapter, the radio on and no link.
std::vector<ContractCall> contract_table()
{
    // The calls capture the global by reference and names by pointer value, so every row acts on
    // the library bound when it runs.
    auto& l = G_VxWlLib;
    // The call ignores out, so these rows expect "".
    auto write_new = [&](char const* name) {
        return [&l, name](std::string&) {
            WLANPROFILE p = named(name);
            return l.VXWL_WriteProfile("", &p);
        };
    };
    // A room of 0 passes a null buffer, which asks for the count. The buffer holds at least one
    // record so data() stays valid. out is the count, replaced by the names only on success with a
    // buffer; room 1 over two profiles gives -10 and "2".
    auto list_of = [&](VXWL_U32 room) {
        return [&l, room](std::string& out) {
            VXWL_U32 count = room;
            std::vector<WLANPROFILE> buffer(std::max<VXWL_U32>(room, 1));
            int const answer = l.VXWL_ReadProfileList(room ? buffer.data() : nullptr, &count);
            out = std::to_string(count);
            if (answer == VXWL_ERROR_SUCCESS && room)
                out = names_of(buffer.data(), count);
            return answer;
        };
    };
    auto read_data = [&](char const* name) {
        return [&l, name](std::string& out) {
            WLANPROFILE p {};
            int const answer = l.VXWL_ReadProfileData(&p, name);
            out = wlan::profile::name_of(p);
            return answer;
        };
    };
    auto active_name = [&l](std::string& out) {
        // The name buffer starts zeroed, so an answer that writes nothing reads as "".
        char name[PROFILE_NAME_SIZE] {};
        int const answer = l.VXWL_ReadActiveProfileName(name);
        out = name;
        return answer;
    };
    auto wps_flag = [&l](std::string& out) {
        // The preset 7 makes a read that writes nothing show up as 7 rather than the expected 0 or
        // 1.
        VXWL_U32 flag = 7;
        int const answer = l.VXWL_ReadWPSFlag(&flag);
        out = std::to_string(flag);
        return answer;
    };
    // Rows run in order, and each row sees the store the rows before it left. For example, "a name
    // taken" expects -16 only because the first row stored HomeNet 5G.
    return {
        { "a first profile", write_new("HomeNet 5G"), VXWL_ERROR_SUCCESS, "" },
        { "a second profile", write_new("Corner Cafe"), VXWL_ERROR_SUCCESS, "" },
        { "a name taken, in another case", write_new("homenet 5g"), -16, "" },
        { "the count", list_of(0), VXWL_ERROR_SUCCESS, "2" },
        { "a list grown since its count", list_of(1), VXWL_ERROR_BUFFER_TOO_SMALL, "2" },
        { "the list", list_of(2), VXWL_ERROR_SUCCESS, "HomeNet 5G,Corner Cafe" },
        { "a room larger than the list", list_of(5), VXWL_ERROR_SUCCESS, "HomeNet 5G,Corner Cafe" },
        { "a missing profile", read_data("Harbour"), VXWL_ERROR_FAIL, "" },
        { "a stored profile", read_data("Corner Cafe"), VXWL_ERROR_SUCCESS, "Corner Cafe" },
        { "a taken name", [&l](std::string&) { return l.VXWL_CheckDuplicatedProfileName("homenet 5g"); }, -16, "" },
        { "a free name", [&l](std::string&) { return l.VXWL_CheckDuplicatedProfileName("Harbour"); }, VXWL_ERROR_SUCCESS, "" },
        { "no active profile", active_name, VXWL_ERROR_SUCCESS, "" },
        { "a domain with no active profile", [&l](std::string& out) {
             // No profile is active yet, so HomeNet 5G keeps three empty fields, "//".
             int const answer = l.VXWL_WriteDomainName("CORP");
             out = credentials_of("HomeNet 5G");
             return answer; }, VXWL_ERROR_SUCCESS, "//" },
        { "a missing profile made active", [&l](std::string&) { return l.VXWL_CopyProfileToCurrentSetting("Harbour"); }, VXWL_ERROR_FAIL, "" },
        { "a profile made active", [&l](std::string&) { return l.VXWL_CopyProfileToCurrentSetting("homenet 5g"); }, VXWL_ERROR_SUCCESS, "" },
        { "the active profile", active_name, VXWL_ERROR_SUCCESS, "HomeNet 5G" },
        { "identity and password", [&l](std::string& out) {
             int const answer = l.VXWL_WriteIDnPasswd("alice", "s3cret");
             out = credentials_of("HomeNet 5G");
             return answer; }, VXWL_ERROR_SUCCESS, "alice/s3cret/" },
        { "the domain", [&l](std::string& out) {
             int const answer = l.VXWL_WriteDomainName("CORP");
             // Only the active profile takes the domain; Corner Cafe stays "//".
             out = credentials_of("HomeNet 5G") + " " + credentials_of("Corner Cafe");
             return answer; }, VXWL_ERROR_SUCCESS, "alice/s3cret/CORP //" },
        { "no domain", [&l](std::string&) { return l.VXWL_WriteDomainName(nullptr); }, VXWL_ERROR_FAIL, "" },
        { "a profile deleted", [&l](std::string&) { return l.VXWL_DeleteProfile("Corner Cafe", 0); }, VXWL_ERROR_SUCCESS, "" },
        { "a missing profile deleted", [&l](std::string&) { return l.VXWL_DeleteProfile("Corner Cafe", 0); }, VXWL_ERROR_FAIL, "" },
        { "the active profile deleted", [&l](std::string&) { return l.VXWL_DeleteProfile("HomeNet 5G", 0); }, VXWL_ERROR_SUCCESS, "" },
        { "no active profile after it", active_name, VXWL_ERROR_SUCCESS, "" },
        { "an empty store", list_of(0), VXWL_ERROR_SUCCESS, "0" },
        { "single sign-on's state", [&l](std::string&) {
             SSO_STATUS s {};
             return l.VXWL_ReadSSOStatus(&s); }, 0, "" },
        { "no certificate installed", [&l](std::string& out) {
             // The preset 7 must come back as 0, so the call has to write the count even with no
             // certificates.
             VXWL_U32 count = 7;
             std::vector<std::uint8_t> buffers(SYSTEM_CERT_ENTRY_SIZE);
             int const answer = l.VXWL_EnumSystemCertificate(&count, buffers.data());
             out = std::to_string(count);
             return answer; }, 0, "0" },
        { "no certificate to delete", [&l](std::string&) { return l.VXWL_DeleteCertificate(0); }, 1, "" },
        { "the WPS flag", wps_flag, VXWL_ERROR_SUCCESS, "0" },
        { "the WPS flag set", [&l](std::string&) { return l.VXWL_WriteWPSFlag(1); }, VXWL_ERROR_SUCCESS, "" },
        { "the WPS flag read back", wps_flag, VXWL_ERROR_SUCCESS, "1" },
        { "the radio", [&l](std::string&) { return l.VXWL_ReadRadioStatus(); }, 1, "" },
        { "the link", [&l](std::string& out) {
             WLAN_STATUS s {};
             int const answer = l.VXWL_QueryWLANStatus(&s, WLAN_STATUS_REQUEST {});
             out = std::to_string(s.Status);
             return answer; }, VXWL_ERROR_SUCCESS, std::to_string(VxStatus_Disconnected) },
        { "a channel", [&l](std::string&) { return l.VXWL_FrequencyToChannel(2437000); }, 6, "" },
        { "the system", [&l](std::string&) { return l.VXWL_GetWinOS(); }, 12, "" },
    };
}

void answers_the_contract_table()
{
    // The table is rebuilt on every call, so each library under test answers the same rows from an
    // empty store; a failure names its row.
    for (auto const& row : contract_table()) {
        std::string out;
        EXPECT_EQ(row.call(out), row.answer) << row.what;
        EXPECT_EQ(out, row.out) << row.what;
    }
}

}

TEST_F(StandInContract, AnswersTheContractTable)
{
    // Selects an adapter first, to match the table's premise of a single adapter.
    select_adapter();
    answers_the_contract_table();
}

TEST(ContractLibrary, AnswersTheContractTable)
{
    // The library object stays alive for the whole table; the last test shows the slots are
    // emptied when it goes.
    station::testing::ContractLibrary library;
    answers_the_contract_table();
}

// Every export is bound, logged by name, and a chosen answer replaces what it does.
TEST(ContractLibrary, BindsEveryExportAndAnswersWhatATestChooses)
{
    std::vector<std::string> unbound;
    {
        station::testing::ContractLibrary library;
// Expands once for each export that VXWL_EXPORTS lists, collecting the name of any slot left null.
#define STATION_CHECK_BOUND(name, result, params) \
    if (!G_VxWlLib.VXWL_##name)                  \
        unbound.push_back(#name);
        VXWL_EXPORTS(STATION_CHECK_BOUND)
#undef STATION_CHECK_BOUND
        EXPECT_EQ(G_VxWlLib.VXWL_SetSSID(NDIS_802_11_SSID {}), VXWL_ERROR_SUCCESS);
        library.add("Office", "Office");
        // A chosen answer of -3 replaces ReadProfileData: the record stays zeroed even though
        // Office is stored.
        library.answer("ReadProfileData", -3);
        WLANPROFILE read {};
        EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), -3);
        EXPECT_EQ(wlan::profile::name_of(read), "") << "a chosen answer does nothing else";
        // Forgetting the answer restores the library's own behaviour, so the stored Office is
        // read.
        library.forget_answer("ReadProfileData");
        EXPECT_EQ(G_VxWlLib.VXWL_ReadProfileData(&read, "Office"), VXWL_ERROR_SUCCESS);
        // The log holds export names without the VXWL_ prefix, in call order, including the call
        // that was overridden.
        EXPECT_EQ(library.calls, (std::vector<std::string> { "SetSSID", "ReadProfileData", "ReadProfileData" }));
    }
    EXPECT_EQ(unbound, std::vector<std::string> {});
    // Checked after the block, once the library object is gone.
    EXPECT_FALSE(G_VxWlLib.VXWL_SetSSID) << "the slots are emptied after";
}
