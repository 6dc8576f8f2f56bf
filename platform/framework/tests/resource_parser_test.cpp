// The resource reader on hostile input: coordinates near the ends of the integer range, numbers
// with doubled or misplaced signs, and files that are not files. Each is one clear error (or
// one missing file) and the rest of the set is kept.
#include "platform/framework/Resources.h"
#include "platform/user/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using platform::framework::ResourceSet;

namespace {

// One line to parse and the outcome it must give; besides an empty text and the tail of an error,
// error may be the word "range", which expect_cases widens to the full range message.
struct Case {
    char const* line;
    char const* error; // "" = accepted; otherwise the end of the error text
};

// Parses text as the file t.res and returns only the first recorded error, or an empty text when
// none was recorded, so each case is judged by its first failure.
std::string error_of(std::string const& text)
{
    ResourceSet set;
    set.parse(text, ".", "t.res");
    return set.errors().empty() ? std::string() : set.errors()[0];
}

void expect_cases(char const* before, char const* after, std::initializer_list<Case> cases)
{
    constexpr char kRange[] = "coordinates out of range (x and y from -32767 to 32767, sizes from 0 to 32767)";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        std::string const error = error_of(std::string(before) + c.line + "\n" + after);
        std::string const expected = std::string(c.error) == "range" ? kRange : c.error;
        if (expected.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_TRUE(error.ends_with(expected)) << error;
    }
}

// Coordinates run from -32767 to 32767, so -32768 fails though it fits 16 bits. Numbers that fit a
// 32-bit int but leave that range give the range error, while 2147483648, longer numbers and
// misplaced signs give the malformed error instead; a 0x prefix and a leading zero are accepted.
TEST(ResourceParser, ChecksDialogCoordinatesAndSizes)
{
    expect_cases("", "end\n", {
        { "dialog 1 0 0 10 10", "" },
        { "dialog 1 32767 32767 32767 32767", "" },
        { "dialog 1 -32767 -32767 0 0", "" },
        { "dialog 1 -32768 0 10 10", "range" },
        { "dialog 1 32768 0 10 10", "range" },
        { "dialog 1 2147483647 0 10 10", "range" },
        { "dialog 1 0 0 2147483647 10", "range" },
        { "dialog 1 -2000000000 0 10 10", "range" },
        { "dialog 1 0 0 10 -1", "range" },
        { "dialog 1 0 0 2147483648 10", "t.res:1: malformed \"dialog\"" },
        { "dialog 1 0 0 99999999999999999999 10", "t.res:1: malformed \"dialog\"" },
        { "dialog 1 0 0 0x-10 10", "t.res:1: malformed \"dialog\"" },
        { "dialog 1 0 0 --6 10", "t.res:1: malformed \"dialog\"" },
        { "dialog 1 0 0 0x10 010", "" },
    });
}

TEST(ResourceParser, ChecksControlCoordinatesAndSizes)
{
    expect_cases("dialog 1 0 0 100 100\n", "end\n", {
        { "control \"Button\" 1 WS_CHILD 0 0 50 14 \"OK\"", "" },
        { "control \"Button\" 1 WS_CHILD 2147483600 0 100 14 \"OK\"", "range" },
        { "control \"Button\" 1 WS_CHILD 0 -2000000000 50 14 \"OK\"", "range" },
        { "control \"Button\" 1 WS_CHILD 0 0 40000 14 \"OK\"", "range" },
        { "control \"Button\" 1 WS_CHILD 0 0 50 14 \"OK\" icon --3", "t.res:2: malformed \"control\"" },
        { "control \"Button\" 1 WS_CHILD|0x-1 0 0 50 14 \"OK\"", "t.res:2: malformed \"control\"" },
        { "control \"Button\" 1 0x1ffffffff 0 0 50 14 \"OK\"", "t.res:2: malformed \"control\"" },
        { "control \"Button\" 1 0xffffffff 0 0 50 14 \"OK\"", "" },
    });
}

// Style words join numbers and names; a word read before is found whole the next time, so
// each case is read twice, in two controls, and must give the same both times.
TEST(ResourceParser, ReadsStyleWordsOfNumbersAndNames)
{
    // What one style word must give: the style both controls get, or kept false when the control
    // must be dropped with an error.
    struct StyleCase {
        char const* word;
        DWORD style;
        bool kept;
    };
    // Negative numbers wrap into the unsigned style (-1 gives 0xffffffff) and a trailing bar is
    // tolerated, but a leading or doubled bar, a name fused to a number, a bare sign, a lower-case
    // name or a part over 32 bits rejects the word.
    constexpr StyleCase cases[] = {
        { "WS_CHILD|WS_VISIBLE", WS_CHILD | WS_VISIBLE, true },
        { "0x10|WS_CHILD", 0x10 | WS_CHILD, true },
        { "WS_CHILD|+5", WS_CHILD | 5, true },
        { "-1", 0xffffffff, true },
        { "-0x10|WS_CHILD", 0xfffffff0, true },
        { "WS_CHILD|", WS_CHILD, true },
        { "|WS_CHILD", 0, false },
        { "WS_CHILD||WS_VISIBLE", 0, false },
        { "1WS_CHILD", 0, false },
        { "WS_CHILD|-", 0, false },
        { "ws_child", 0, false },
        { "WS_CHILD|0x100000000", 0, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.word);
        std::string const control = std::string("control \"Button\" 7 ") + c.word + " 0 0 10 10 \"x\"\n";
        ResourceSet set;
        set.parse("dialog 1 0 0 100 100\n" + control + control + "end\n", ".", "t.res");
        ASSERT_NE(set.dialog(1), nullptr);
        auto const& controls = set.dialog(1)->controls;
        // A rejected word drops both controls and records one error for each reading, two in all;
        // a kept word must give the same style on both readings.
        ASSERT_EQ(controls.size(), c.kept ? 2u : 0u);
        EXPECT_EQ(set.errors().size(), c.kept ? 0u : 2u);
        for (auto const& kept : controls)
            EXPECT_EQ(kept.style, c.style);
    }

    // A dialog keeps what a failing style word's parts before the failure gave, read once or twice.
    ResourceSet set;
    // The same failing style word in two dialogs: the second reading meets a word already seen and
    // must still keep WS_CHILD and record its own error.
    set.parse("dialog 1 0 0 100 100\nstyle WS_CHILD|BOGUS\nend\ndialog 2 0 0 100 100\nstyle WS_CHILD|BOGUS\nend\n", ".", "t.res");
    ASSERT_NE(set.dialog(2), nullptr);
    EXPECT_EQ(set.dialog(1)->style, WS_CHILD);
    EXPECT_EQ(set.dialog(2)->style, WS_CHILD);
    EXPECT_EQ(set.errors().size(), 2u);
}

// Escaped texts are unescaped into storage the line's words share: several on one line, long
// and short, must each keep its own text.
TEST(ResourceParser, UnescapesQuotedTexts)
{
    ResourceSet set;
    // A backslash before a quote or a backslash keeps that character, and before another letter it
    // is dropped (a backslash before q gives q). The init line mixes quoted texts of different
    // lengths, an empty one and an unquoted word, and each must come back intact and in order.
    set.parse("string 1 \"say \\\"hi\\\" to C:\\\\dir\"\n"
              "string 2 \"\\q\\\\\"\n"
              "dialog 1 0 0 100 100\n"
              "init 5 \"a\\\"\" plain \"\" \"b\\\\\" \"a much longer text with \\\"quotes\\\" in it\" \"c\"\n"
              "end\n"
              "string 3 \"unterminated \\\"\n",
        ".", "t.res");
    ASSERT_NE(set.string(1), nullptr);
    EXPECT_EQ(*set.string(1), "say \"hi\" to C:\\dir");
    ASSERT_NE(set.string(2), nullptr);
    EXPECT_EQ(*set.string(2), "q\\");
    ASSERT_NE(set.dialog(1), nullptr);
    ASSERT_EQ(set.dialog(1)->init.size(), 1u);
    std::vector<std::string> const items { "a\"", "plain", "", "b\\", "a much longer text with \"quotes\" in it", "c" };
    EXPECT_EQ(set.dialog(1)->init[0].second, items);
    EXPECT_EQ(set.string(3), nullptr);
    ASSERT_EQ(set.errors().size(), 1u);
    EXPECT_EQ(set.errors()[0], "t.res:6: unterminated text");
}

TEST(ResourceParser, AFileThatIsNotAFileIsMissingNotFatal)
{
    // The process id keeps the folder apart from other runs; folder.bin is made a directory so a
    // raw entry names something that exists but is not a file.
    std::filesystem::path const dir = std::filesystem::temp_directory_path() / ("res_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.bin");
    std::ofstream(dir / "main.res") << "raw 5 \"BLOB\" \"folder.bin\"\nraw 6 \"BLOB\" \"none.bin\"\nstring 1 \"kept\"\n";
    ResourceSet set;
    ASSERT_TRUE(set.load((dir / "main.res").string()));
    EXPECT_TRUE(set.errors().empty());
    // Both unusable raw files go to missing(), in line order, rather than to errors(); the raw
    // entry is left out and later lines are still read. A directory given as the resource file
    // itself makes load fail.
    ASSERT_EQ(set.missing().size(), 2u);
    EXPECT_TRUE(set.missing()[0].ends_with("folder.bin: not a regular file")) << set.missing()[0];
    EXPECT_TRUE(set.missing()[1].ends_with("none.bin: missing")) << set.missing()[1];
    EXPECT_EQ(set.raw(5, "BLOB"), nullptr);
    ASSERT_NE(set.string(1), nullptr);

    ResourceSet folder;
    EXPECT_FALSE(folder.load((dir / "folder.bin").string()));
    EXPECT_FALSE(folder.loaded());
    std::filesystem::remove_all(dir);
}

TEST(ResourceParser, ReportsWhatStopsTheProgramAndWhatDoesNot)
{
    ResourceSet missing;
    missing.load("/nonexistent/Zorvel.res");
    char* text = nullptr;
    size_t size = 0;
    // open_memstream collects what report_resources writes into a heap buffer, whose text is
    // complete only after fclose and which free releases.
    std::FILE* out = open_memstream(&text, &size);
    EXPECT_FALSE(platform::framework::report_resources(missing, "Zorvel", out));
    std::fclose(out);
    EXPECT_STREQ(text, "Zorvel: cannot read /nonexistent/Zorvel.res: missing\n");
    std::free(text);

    ResourceSet binary;
    // The explicit length keeps the embedded zero bytes that would otherwise end the literal; the
    // report must start with the first malformed line and sum up the remaining ones in one closing
    // line.
    binary.parse(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 16) + "\x01\x02\n\x03\n\x04\n\x05\n\x06\n", ".", "Zorvel.res");
    out = open_memstream(&text, &size);
    EXPECT_FALSE(platform::framework::report_resources(binary, "Zorvel", out));
    std::fclose(out);
    EXPECT_EQ(std::string(text).rfind("Zorvel: Zorvel.res:1: malformed", 0), 0u) << text;
    EXPECT_NE(std::string(text).find("... and 2 more malformed lines"), std::string::npos) << text;
    std::free(text);
}

}
