// The access point utility's string table: the choice of the language file through the
// library's existence test, the character sets, the cut of long values, a missing file, and
// the shipped English file against the key list.
#include "accesspoint/core/UiStr.h"
#include "accesspoint/core/tests/ApTestSupport.h"
#include "platform/user/Testing.h"

#include <set>

using hotvane::CUISTR;
using hotvane::G_VxApApi;
using hotvane::testing::ProgramFolder;

namespace {

// Builds a minimal language file: a [Font] section with the given CharSet name and the face "Test
// Sans", and a [Strings] section holding only IDS_TRAY_EXIT set to `tray`.
std::string lang_file(char const* charset, std::string const& tray)
{
    return std::string("[Font]\nCharSet=") + charset + "\nFaceName=Test Sans\n[Strings]\nIDS_TRAY_EXIT=" + tray + "\n";
}

// Each test starts on the manual clock with the library loaded; if the load fails, SetUp's
// assertion stops the test.
class ApUiStr : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::use_manual_clock();
        ASSERT_TRUE(G_VxApApi.Load(VXAPAPI_FOLDER "/VxAPAPI.dll"));
    }
};

}

// Only the 0409 and 0404 files exist, so asking for 0804 lands on the English file in the same
// Languages folder, where ANSI_CHARSET gives 0. Loading 0404 next replaces the text, gives 136 for
// CHINESEBIG5_CHARSET and reads the face name.
TEST_F(ApUiStr, AMissingLanguageFallsBackToEnglishInTheSameFolder)
{
    ProgramFolder folder;
    folder.write("Languages/APStr0409.ini", lang_file("ANSI_CHARSET", "Exit"));
    folder.write("Languages/APStr0404.ini", lang_file("CHINESEBIG5_CHARSET", "結束"));
    CUISTR table;
    table.load_from(folder.path() + "/", "0804");
    EXPECT_EQ(table.IDS_TRAY_EXIT, "Exit");
    EXPECT_EQ(table.nCharSet, 0);
    EXPECT_EQ(table.path(), folder.path() + "/Languages/APStr0409.ini");
    table.load_from(folder.path() + "/", "0404");
    EXPECT_EQ(table.IDS_TRAY_EXIT, "結束");
    EXPECT_EQ(table.nCharSet, 136);
    EXPECT_EQ(table.strFaceName, "Test Sans");
}

// Each name is written into the same file and read back. Both Korean spellings give 129, while
// lower-case "ansi_charset" and an unknown name both give 1, the same value the missing-file test
// expects as the default.
TEST_F(ApUiStr, CharacterSetNamesAreComparedExactly)
{
    ProgramFolder folder;
    CUISTR table;
    for (auto [name, value] : { std::pair { "HANGEUL_CHARSET", 129 }, { "HANGUL_CHARSET", 129 }, { "ansi_charset", 1 },
             { "THAI_CHARSET", 222 }, { "NO_SUCH_CHARSET", 1 } }) {
        SCOPED_TRACE(name);
        folder.write("Languages/APStr0409.ini", lang_file(name, "x"));
        EXPECT_EQ(table.GetCharSet(folder.path() + "/Languages/APStr0409.ini"), value);
    }
}

// The cut is 511 bytes: text made of two-byte characters is cut back to 510 so no character is
// split, while 600 single-byte 'a's keep all 511.
TEST_F(ApUiStr, LongValuesAreCutAt511BytesWhereACharacterBegins)
{
    ProgramFolder folder;
    // 300 two-byte characters: 600 bytes; 511 would split the 256th character.
    std::string value;
    for (int i = 0; i < 300; ++i)
        value += "é";
    folder.write("Languages/APStr0409.ini", lang_file("DEFAULT_CHARSET", value));
    CUISTR table;
    table.load_from(folder.path() + "/", "0409");
    EXPECT_EQ(table.IDS_TRAY_EXIT.size(), 510u);
    EXPECT_EQ(table.IDS_TRAY_EXIT, value.substr(0, 510));
    folder.write("Languages/APStr0409.ini", lang_file("DEFAULT_CHARSET", std::string(600, 'a')));
    table.load_from(folder.path() + "/", "0409");
    EXPECT_EQ(table.IDS_TRAY_EXIT.size(), 511u);
    std::string face;
    // GetIniString applies the same cut to a [Font] value read on its own.
    folder.write("Languages/APStr0409.ini", "[Font]\nFaceName=" + value + "\n");
    table.GetIniString(face, "Font", "FaceName", "", folder.path() + "/Languages/APStr0409.ini");
    EXPECT_EQ(face.size(), 510u);
}

// With no language file at all, leftover text is cleared, the character set is 1, the face is
// "Trebuchet MS", and path() still names the English file.
TEST_F(ApUiStr, NoFileGivesEmptyTextsAndTheDefaultFont)
{
    ProgramFolder folder;
    CUISTR table;
    table.IDS_TRAY_EXIT = "left over";
    table.load_from(folder.path() + "/", "0407");
    EXPECT_EQ(table.IDS_TRAY_EXIT, "");
    EXPECT_EQ(table.nCharSet, 1);
    EXPECT_EQ(table.strFaceName, "Trebuchet MS");
    EXPECT_EQ(table.path(), folder.path() + "/Languages/APStr0409.ini");
}

// Only lines between "[Strings]" and the next section header count, skipping blank and ';' lines.
// The text before '=' is the key, and the keys must equal kUiStringKeys in count (351) and in
// order.
TEST_F(ApUiStr, TheShippedEnglishFileHoldsExactlyTheKeyList)
{
    std::ifstream file(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    std::vector<std::string> keys;
    bool in_strings = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] == '[')
            in_strings = line == "[Strings]";
        else if (in_strings && !line.empty() && line[0] != ';')
            keys.push_back(line.substr(0, line.find('=')));
    }
    ASSERT_EQ(keys.size(), 351u);
    std::vector<std::string> const list(hotvane::kUiStringKeys, hotvane::kUiStringKeys + hotvane::kUiStringKeyCount);
    EXPECT_EQ(keys, list) << "the file's keys in the table's order";
    // The table's own spellings.
    for (char const* key : { "IDS_LINK_THROUGHT", "IDS_RESCAANING", "IDS_SHOW_PASSWARD", "IDS_ABOUT_VERSION", "IDS_MSG_INVALID_MAXCLIENT" })
        EXPECT_NE(std::find(list.begin(), list.end(), key), list.end()) << key;

    // The shipped file is copied into a program folder so load_from reads it the normal way. The
    // macro then checks that every key from HOTVANE_UISTR_KEYS loaded as non-empty text.
    ProgramFolder folder;
    std::ifstream shipped(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    std::stringstream text;
    text << shipped.rdbuf();
    folder.write("Languages/APStr0409.ini", text.str());
    CUISTR table;
    table.load_from(folder.path() + "/", "0409");
    EXPECT_EQ(table.IDS_EVENTMSG0, "Access point started");
#define AP_NOT_EMPTY(key) EXPECT_FALSE(table.key.empty()) << #key;
    HOTVANE_UISTR_KEYS(AP_NOT_EMPTY)
#undef AP_NOT_EMPTY
}
