// Values with blanks in the live log: wlansim gets such a value as one word from the shell and
// writes it quoted; every reader gets it back whole, before and after a compaction. Line ends
// and control characters stay refused, and lines of older logs read as they always did.
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/LiveCompaction.h"
#include "wlan/sim/LiveLog.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/World.h"
#include "wlan/sim/tests/OneOpenNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace wlan::sim;

namespace {

// Each call parses the scenario anew, so every reader and every compaction starts from the same
// world, and only the log's commands can make a difference.
WorldSpec base() { return parse_scenario(test_worlds::kOneOpenNetwork).world; }

class LiveQuotingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vxsim-quoting-XXXXXX";
        // mkdtemp fills in the X's of templ and returns a pointer into templ, so the name is
        // copied into m_folder before templ goes out of scope.
        m_folder = ::mkdtemp(templ);
        m_store = std::make_unique<Store>(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Builds a new World over the store and applies the log from its start, as a reader that has
    // just started would; it is returned by value, so each check sees only its own world.
    World reader()
    {
        World world(base(), m_store.get(), 0, StoreUse::ReadOnly);
        LiveLog log(*m_store);
        log.set_quiet(true);
        log.apply_new(world, 0);
        return world;
    }
    // As wlansim takes the words: checked, written as one line, appended.
    void wlansim(std::vector<std::string> const& words)
    {
        // An empty answer means the words were accepted; an ASSERT in a helper returns from the
        // helper only, so the test body goes on after a failure here.
        ASSERT_EQ(check_live_words(words), "");
        ASSERT_TRUE(append_live_command(*m_store, format_live_line(words)));
    }
    // Opening without append truncates, so the log holds exactly this text, written raw rather
    // than through format_live_line; the tests use it to write lines as older writers did.
    void write_log(std::string const& text) { std::ofstream(m_folder + "/live.cmd", std::ios::binary) << text; }
    std::string log_text()
    {
        std::ifstream in(m_folder + "/live.cmd", std::ios::binary);
        // Binary mode and istreambuf_iterator return the bytes exactly as stored, including the
        // final line end.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_folder;
    std::unique_ptr<Store> m_store;
};

TEST_F(LiveQuotingTest, ValuesComeBackWholeWithAndWithoutCompaction)
{
    struct Case {
        char const* name;
        std::string ssid;
    };
    Case const cases[] = {
        { "one blank", "Corner Cafe" },
        { "two blanks", "Corner  Cafe" },
        { "leading blank", " Cafe" },
        { "trailing blank", "Cafe " },
        { "quotes", "say \"hi\"" },
        { "a leading quote", "\"quoted" },
        { "backslash", "back\\slash" },
        { "backslash before a quote", "a\\\"b" },
        { "equals", "a=b=c" },
        { "unicode", "Café ünïcode" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Tearing down and setting up again gives each case an empty folder and a new store, so no
        // earlier case's lines come before its own.
        TearDown();
        SetUp();
        // The value goes into three places: the last word of an ap-set, a middle word of an ap-add
        // followed by a bssid, and a world setting; this checks that a quoted word ends where its
        // quote closes, wherever it sits on the line.
        wlansim({ "ap-set", "open", "ssid=" + c.ssid });
        wlansim({ "ap-add", "second", "ssid=" + c.ssid, "bssid=02:00:00:00:00:02" });
        wlansim({ "world-set", "driver_name=" + c.ssid });
        // The first pass reads the lines as wlansim appended them; the second compacts the same
        // store and reads again, so the value must survive being written out by the compaction as
        // well.
        for (bool compacted : { false, true }) {
            SCOPED_TRACE(compacted ? "compacted" : "as written");
            if (compacted) {
                ASSERT_TRUE(compact_live_log(*m_store, base(), 0, 0));
            }
            World const w = reader();
            // Index 0 is the scenario's own "open" network, changed by ap-set; index 1 is the
            // network that ap-add appended.
            EXPECT_EQ(w.spec().aps.at(0).ssid, c.ssid);
            EXPECT_EQ(w.spec().aps.at(1).ssid, c.ssid);
            EXPECT_EQ(w.spec().driver_name, c.ssid);
        }
    }
}

TEST_F(LiveQuotingTest, LineEndsControlCharactersAndOverLongWordsAreRefused)
{
    struct Case {
        char const* name;
        std::string value;
    };
    Case const cases[] = {
        { "line feed", "Corner\nCafe" },
        { "carriage return", "Corner\rCafe" },
        { "control character", "Corner\x01" },
        { "tab", "Corner\tCafe" },
        { "over-long word", std::string(kMaxLiveWord, 'x') },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the check is asked, and nothing is appended; a non-empty answer is the refusal.
        EXPECT_NE(check_live_words({ "ap-set", "open", "ssid=" + c.value }), "");
    }
}

// Lines written before values were quoted: a word that does not start with '"' reads as it
// always did, backslashes and inner quotes included.
TEST_F(LiveQuotingTest, OldLogsReadTheSame)
{
    // In the third line only the first '=' divides the key from its value, so driver_name receives
    // "x=y".
    write_log("ap-set open ssid=a\\b\nap-add q ssid=say\"hi\" bssid=02:00:00:00:00:09\nworld-set driver_name=x=y\n");
    World const w = reader();
    EXPECT_EQ(w.spec().aps.at(0).ssid, "a\\b");
    EXPECT_EQ(w.spec().aps.at(1).ssid, "say\"hi\"");
    EXPECT_EQ(w.spec().driver_name, "x=y");
}

TEST_F(LiveQuotingTest, BrokenQuotedWordsSkipTheirLineOnly)
{
    // The three words are a quote that is never closed, a closing quote with more text after it,
    // and a backslash-n inside quotes, which is refused as well.
    for (char const* line : { "ap-set open \"ssid=unclosed", "ap-set open \"ssid=a\"b", "ap-set open \"ssid=\\n\"" }) {
        SCOPED_TRACE(line);
        // A new reader for each line, so one broken line cannot affect the next case.
        World world = reader();
        EXPECT_NE(apply_live_command(world, line, 0), "");
        // "Open" is the scenario's own SSID; it shows the refused line changed nothing.
        EXPECT_EQ(world.spec().aps.at(0).ssid, "Open");
    }
    // The broken line comes first, and the valid quoted line after it still applies: a failure
    // skips its own line only.
    write_log("ap-set open \"ssid=unclosed\nap-set open \"ssid=Good one\"\n");
    EXPECT_EQ(reader().spec().aps.at(0).ssid, "Good one");
}

TEST_F(LiveQuotingTest, OnlyWordsThatNeedItAreQuoted)
{
    wlansim({ "ap-set", "open", "ssid=Corner Cafe", "key=plain" });
    // Only the word that holds a blank is put in quotes; key=plain is written bare, and the line
    // ends with one line feed.
    EXPECT_EQ(log_text(), "ap-set open \"ssid=Corner Cafe\" key=plain\n");
}

}
