// The shipped English texts of both programs, read as the programs read them: every key of a
// program's string table has a text; a text carries exactly the placeholders its caller fills;
// no text is a key's paraphrase (a doubled word, a fragment of a key or a code name); and each
// name the help pages set in bold is a text the program shows; a text carries at most one
// access key, and none when a message or a tip shows it.
#include "accesspoint/core/UiStringKeys.h"
#include "station/core/UiStringKeys.h"

#include "platform/system/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#define WORDS_KEY_NAME(key) #key,
char const* const kStationKeys[] = { CUISTR_KEYS(WORDS_KEY_NAME) };
char const* const kAccessPointKeys[] = { HOTVANE_UISTR_KEYS(WORDS_KEY_NAME) };
#undef WORDS_KEY_NAME

// The placeholders of a text in order: conversions ("%d", "%s") and the escaped percent "%%".
// A lone "%" ending a text ("100%") is no placeholder: no caller formats those texts.
std::vector<std::string> placeholders(std::string const& text)
{
    static std::regex const token("%(%|[-+ 0#]*[0-9]*(\\.[0-9]+)?[a-zA-Z])");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

using Placeholders = std::map<std::string, std::vector<std::string>>;

struct LanguageFile {
    char const* name;
    std::string folder; // the program's resources
    std::string path;
    std::vector<std::string> keys;
    // Each text a caller formats, with what the caller puts in; every other text has none.
    Placeholders formatted;
    // Texts the program shows that are not in its language file: its templates' own and the
    // framework's.
    std::vector<std::string> framework_texts;
};

std::vector<LanguageFile> const& language_files()
{
    static std::vector<LanguageFile> const files = [] {
        std::vector<std::string> const ssid { "%s" };
        std::vector<std::string> const percent { "%d", "%%" };
        std::vector<std::string> const number { "%d" };
        LanguageFile station { "Zorvel", ZORVEL_STATION_RESOURCES, std::string(ZORVEL_STATION_RESOURCES) + "/Languages/Lang0409.ini",
            { std::begin(kStationKeys), std::end(kStationKeys) },
            {
                // The tray tip: the connected network's name.
                { "IDS_VEXLOR_GOOD", ssid }, { "IDS_VEXLOR_NORMAL", ssid }, { "IDS_VEXLOR_WEAK", ssid },
                { "IDS_WHITE_VEXLOR_GOOD", ssid }, { "IDS_WHITE_VEXLOR_NORMAL", ssid }, { "IDS_WHITE_VEXLOR_WEAK", ssid },
                // The tray tip of a key error: the reason.
                { "IDS_VEXLOR_WEP_ERROR", ssid }, { "IDS_WHITE_VEXLOR_WEP_ERROR", ssid },
                // The link status bars draw their percentage through their label.
                { "IDS_LINK_QUALITY", percent }, { "IDS_LINK_STRENGTH", percent }, { "IDS_LINK_STRENGTH2", percent },
                { "IDS_LINK_STRENGTH3", percent },
                // With Show dBm the signal bars show the reading.
                { "IDS_LINK_STRENGTH_DBM", number }, { "IDS_LINK_STRENGTH2_DBM", number }, { "IDS_LINK_STRENGTH3_DBM", number },
                // The WPS progress bar draws its percentage through it.
                { "IDS_PROGRESS", percent },
            },
            {} };
        LanguageFile access_point { "Hotvane", ZORVEL_ACCESSPOINT_RESOURCES,
            std::string(ZORVEL_ACCESSPOINT_RESOURCES) + "/Languages/APStr0409.ini",
            { std::begin(kAccessPointKeys), std::end(kAccessPointKeys) },
            {
                // The security dialog's hint: a line break between its two key rules.
                { "IDS_KEY_LENGTH_DESCRIPTION_HEX", { "%s" } },
                // The number of the WEP key that fails.
                { "IDS_MSGHEXWEPKEYINVALID", number }, { "IDS_MSGASCIIWEPKEYINVALID", number },
            },
            // The property sheet's own buttons.
            { "OK", "Cancel", "Apply", "Help" } };
        return std::vector<LanguageFile> { station, access_point };
    }();
    return files;
}

// A text as the program reads it from its language file, read once per run.
std::string const& text_of(LanguageFile const& file, std::string const& key)
{
    static std::map<std::pair<std::string, std::string>, std::string> read;
    auto [it, added] = read.try_emplace({ file.path, key });
    if (added) {
        char buffer[1024] {};
        GetPrivateProfileString("Strings", key.c_str(), "", buffer, sizeof buffer, file.path.c_str());
        it->second = buffer;
    }
    return it->second;
}

// The keys of section [Strings] as the file spells them, in order.
std::vector<std::string> keys_in(std::string const& path)
{
    std::ifstream in(path);
    std::vector<std::string> keys;
    bool strings = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[')
            strings = line.rfind("[Strings]", 0) == 0;
        else if (strings && !line.empty() && line[0] != ';' && line.find('=') != std::string::npos)
            keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
}

// Stored names, not texts: the profile keys the program writes.
bool is_stored_name(std::string const& key) { return key.rfind("IDS_REGSTR_", 0) == 0; }

std::string without_ampersands(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

TEST(LanguageFiles, EveryKeyOfTheStringTableHasATextAndTheFileNoOtherKey)
{
    for (LanguageFile const& file : language_files()) {
        SCOPED_TRACE(file.name);
        std::vector<std::string> in_file = keys_in(file.path);
        std::set<std::string> const listed(file.keys.begin(), file.keys.end());
        for (std::string const& key : file.keys)
            EXPECT_FALSE(text_of(file, key).empty()) << key;
        for (std::string const& key : in_file)
            EXPECT_TRUE(listed.count(key)) << key << " is no key of the string table";
        std::sort(in_file.begin(), in_file.end());
        EXPECT_EQ(std::adjacent_find(in_file.begin(), in_file.end()), in_file.end()) << "a key given twice";
    }
}

TEST(LanguageFiles, TextsCarryExactlyThePlaceholdersTheirCallersFill)
{
    for (LanguageFile const& file : language_files()) {
        SCOPED_TRACE(file.name);
        for (auto const& [key, expected] : file.formatted)
            EXPECT_TRUE(std::find(file.keys.begin(), file.keys.end(), key) != file.keys.end()) << key;
        for (std::string const& key : file.keys) {
            std::string const text = text_of(file, key);
            auto const it = file.formatted.find(key);
            std::vector<std::string> const expected = it == file.formatted.end() ? std::vector<std::string> {} : it->second;
            EXPECT_EQ(placeholders(text), expected) << key << "=" << text;
            // No text is a placeholder alone: with its placeholders taken out it still has words.
            std::string const words = std::regex_replace(text, std::regex("%(%|[-+ 0#]*[0-9]*(\\.[0-9]+)?[a-zA-Z])"), "");
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](unsigned char c) { return std::isalnum(c); }))
                << key << "=" << text;
        }
    }
}

TEST(LanguageFiles, TextsAreNamesNotParaphrasesOfTheirKeys)
{
    // A doubled word ("EAP EAP"), a programmer's abbreviation or a code name ("dlg", "passwd",
    // "Phy_", "VxAPAPI.dll"): texts made from a key's name rather than from what the control
    // does. The four access categories of WMM are written with "_" as the standard writes them.
    std::regex const doubled("\\b([A-Za-z0-9.]+)\\s+\\1\\b", std::regex::icase);
    std::regex const fragment("dlg|passwd|Phy_|\\.dll\\b|\\bIDS_|\\bIDC_", std::regex::icase);
    std::regex const underscore("\\b\\w*_\\w*\\b");
    std::set<std::string> const categories { "AC_BK", "AC_BE", "AC_VI", "AC_VO" };
    for (LanguageFile const& file : language_files()) {
        SCOPED_TRACE(file.name);
        for (std::string const& key : file.keys) {
            if (is_stored_name(key))
                continue;
            std::string const text = text_of(file, key);
            EXPECT_FALSE(std::regex_search(text, doubled)) << key << "=" << text;
            EXPECT_FALSE(std::regex_search(text, fragment)) << key << "=" << text;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), underscore); it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(categories.count(it->str())) << key << "=" << text;
        }
    }
}

// The access keys a text carries: each "&" that does not double one ("&&" shows "&").
int access_keys_in(std::string const& text)
{
    int keys = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&')
            ++i;
        else
            ++keys;
    }
    return keys;
}

// The keys a program's sources hand to a message box or a tip: every key named on a line
// that calls one.
std::set<std::string> keys_shown_as_messages(std::string const& sources)
{
    std::regex const call("\\b(ShowMessageBox|MessageBox|message|SetTooltipText|AddTool|UpdateTipText)\\s*\\(");
    std::regex const key("\\bIDS_\\w+");
    std::set<std::string> keys;
    for (auto const& entry : fs::recursive_directory_iterator(fs::canonical(sources))) {
        std::string const path = entry.path().string();
        if (entry.path().extension() != ".cpp" || path.find("/tests/") != std::string::npos)
            continue;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, call))
                continue;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator(); ++it)
                keys.insert(it->str());
        }
    }
    return keys;
}

TEST(LanguageFiles, ATextCarriesAtMostOneAccessKeyAndAMessageOrTipNone)
{
    for (LanguageFile const& file : language_files()) {
        SCOPED_TRACE(file.name);
        int keyed = 0;
        for (std::string const& key : file.keys) {
            int const keys = access_keys_in(text_of(file, key));
            EXPECT_LE(keys, 1) << key << "=" << text_of(file, key);
            keyed += keys;
        }
        EXPECT_GT(keyed, 10) << "the controls carry their access keys";
        std::string const sources = file.folder + "/../../" + (std::string(file.name) == "Zorvel" ? "station" : "accesspoint");
        std::set<std::string> const messages = keys_shown_as_messages(sources);
        EXPECT_GT(messages.size(), 10u) << sources;
        for (std::string const& key : messages)
            if (std::find(file.keys.begin(), file.keys.end(), key) != file.keys.end()) {
                EXPECT_EQ(access_keys_in(text_of(file, key)), 0) << key << " is shown in a message or a tip";
            }
    }
}

// Every text a program's templates and menus hold: the last quoted string of each control,
// caption, menu popup and item line of its resource files.
std::set<std::string> template_texts(std::string const& folder)
{
    std::set<std::string> out;
    std::regex const line_with_text("^\\s*(control|caption|popup|item)\\b.*\"([^\"]*)\"\\s*$");
    for (auto const& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".res")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, line_with_text))
                out.insert(without_ampersands(m[2].str()));
        }
    }
    return out;
}

std::string decoded_html(std::string text)
{
    std::pair<char const*, char const*> const entities[] = { { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" },
        { "&amp;", "&" } };
    for (auto const& [entity, character] : entities)
        for (size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), character);
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string read_all(std::string const& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LanguageFiles, EveryBoldNameInTheHelpIsATextTheProgramShows)
{
    struct Help {
        char const* program;
        char const* page;
    };
    Help const helps[] = { { "Zorvel", "VXCONFIGENG.html" }, { "Hotvane", "APCONFIGENG.html" } };
    for (Help const& help : helps) {
        SCOPED_TRACE(help.page);
        LanguageFile const& file = *std::find_if(language_files().begin(), language_files().end(),
            [&](LanguageFile const& f) { return std::string(f.name) == help.program; });
        std::set<std::string> shown = template_texts(file.folder);
        for (std::string const& key : file.keys)
            shown.insert(without_ampersands(text_of(file, key)));
        shown.insert(file.framework_texts.begin(), file.framework_texts.end());

        std::string const html = read_all(file.folder + "/" + help.page);
        std::regex const bold("<b>([^<]*)</b>");
        int names = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), bold); it != std::sregex_iterator(); ++it, ++names) {
            std::string const name = decoded_html((*it)[1].str());
            EXPECT_TRUE(shown.count(name)) << "\"" << name << "\" is no text of " << help.program;
        }
        EXPECT_GT(names, 10) << "the help names the controls it explains";
    }
}

// What both programs show for the same thing bears the same name in both.
TEST(LanguageFiles, BothProgramsNameTheSameThingAlike)
{
    std::pair<char const*, char const*> const same[] = { { "IDS_TRAY_LAUNCH", "IDS_TRAY_LAUNCH" },
        { "IDS_TRAY_EXIT", "IDS_TRAY_EXIT" }, { "IDS_TRAY_SWITCH_APCLIENT_MODE", "IDS_TRAY_SWITCH_APCLIENT_MODE" },
        { "IDS_TRAY_SWITCH_STA_MODE", "IDS_TRAY_SWITCH_STATION_MODE" }, { "IDS_STA_RESETCOUNTER", "IDS_STA_RESETCOUNTER" },
        { "IDS_EXTAP_DEFAULTVALUE", "IDS_EXTAP_DEFAULTVALUE" }, { "IDS_ADHOCINPUTSSID", "IDS_ADHOCINPUTSSID" },
        { "IDS_ABOUT_PHY_ADDR", "IDS_ABOUT_PHY_ADDR" }, { "IDS_ABOUT_DLL_VERSION", "IDS_VXAPAPI_DLL" },
        { "IDS_AUTH_WEPKEY", "IDS_AUTH_WEPKEY" }, { "IDS_AUTH_KEY1", "IDS_AUTH_KEY1" }, { "IDS_AUTH_KEY4", "IDS_AUTH_KEY4" } };
    LanguageFile const& zorvel = language_files().at(0);
    LanguageFile const& hotvane = language_files().at(1);
    for (auto const& [station_key, access_point_key] : same)
        EXPECT_EQ(text_of(zorvel, station_key), text_of(hotvane, access_point_key)) << station_key;
}

// The access policies name what each does, and the help explains the three by those names.
TEST(LanguageFiles, AccessPoliciesAreNamedByWhatTheyDoAndExplainedInTheHelp)
{
    LanguageFile const& hotvane = language_files().at(1);
    std::string const html = decoded_html(read_all(hotvane.folder + "/APCONFIGENG.html"));
    for (char const* key : { "IDS_DISABLE", "IDS_ALLOWALL", "IDS_REJECTALL" }) {
        std::string const name = text_of(hotvane, key);
        EXPECT_NE(html.find("<b>" + name + "</b>:"), std::string::npos) << name << " is explained in the help";
    }
    EXPECT_NE(text_of(hotvane, "IDS_ALLOWALL").find("only"), std::string::npos) << "admits only the listed stations";
    EXPECT_EQ(text_of(hotvane, "IDS_ALLOWALL").find("All"), std::string::npos);
    EXPECT_EQ(text_of(hotvane, "IDS_REJECTALL").find("All"), std::string::npos) << "rejects only the listed stations";
}

}
