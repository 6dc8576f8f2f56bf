/*
 * Exercises FontMatchCache through real files in a per-test temporary folder. Answers are kept
 * under a family name plus two flags and must be found again by a fresh cache reading the same
 * file. Each test writes or damages the file, the kept font path, or the user's fontconfig folder,
 * then checks through a new cache what is still answered. That covers stale or unreadable files,
 * kept paths that are not regular files, names that cannot fit on one line, a cache with no file,
 * the default file location, and the file's size limit.
 */
#include "platform/gdi/FontMatchCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::gdi::FontMatchCache;

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    // A nullopt value unsets the variable. The old value is recorded only if one was set, so the
    // destructor restores it or unsets it again. The name pointer is kept, so it must outlive the
    // object.
    ScopedEnv(char const* name, std::optional<std::string> value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    char const* m_name;
    std::optional<std::string> m_old;
};

class FontMatchCacheTest : public testing::Test {
public:
    void SetUp() override
    {
        // The process id and test name keep parallel runs and separate tests apart. remove_all
        // clears anything a crashed run left behind.
        m_dir = fs::temp_directory_path() / ("font-match-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "fonts");
        m_face = (m_dir / "fonts" / "Face-Bold.ttf").string();
        // The face only needs to exist as a regular file; no test here reads its contents as a
        // font.
        std::ofstream(m_face) << "not really a face";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // SetUp never creates the cache subfolder, so these tests expect the cache to create it when
    // it first writes.
    std::string file() const { return (m_dir / "cache" / "font-matches").string(); }
    // Replaces line index and keeps every other line. Afterwards each line, including the last,
    // ends in a newline.
    void rewrite_line(int index, std::string const& text)
    {
        std::ifstream in(file());
        std::string all, line;
        for (int i = 0; std::getline(in, line); ++i)
            all += (i == index ? text : line) + "\n";
        in.close();
        std::ofstream(file()) << all;
    }

    fs::path m_dir;
    std::string m_face;
    // The user's folders fontconfig reads point into the test's own folder.
    ScopedEnv m_config { "XDG_CONFIG_HOME", (fs::temp_directory_path() / ("font-match-config-" + std::to_string(::getpid()))).string() };
};

TEST_F(FontMatchCacheTest, AnswersKeptByOneStartAreFoundByTheNext)
{
    {
        FontMatchCache first(file());
        // Before anything is written there is no file to load, so warm reports false.
        EXPECT_FALSE(first.warm());
        EXPECT_FALSE(first.find("Liberation Sans", true, false));
        first.remember("Liberation Sans", true, false, m_face);
        EXPECT_EQ(first.find("Liberation Sans", true, false), m_face);
    }
    FontMatchCache next(file());
    EXPECT_TRUE(next.warm());
    EXPECT_EQ(next.find("Liberation Sans", true, false), m_face);
    // Weight and slant are part of the question.
    EXPECT_FALSE(next.find("Liberation Sans", false, false));
    EXPECT_FALSE(next.find("Liberation Sans", true, true));
    EXPECT_FALSE(next.find("DejaVu Sans", true, false));
}

TEST_F(FontMatchCacheTest, AFileThatNoLongerHoldsIsNotAnswered)
{
    struct Case {
        char const* what;
        std::function<void(FontMatchCacheTest&)> change;
    };
    Case const cases[] = {
        { "another configuration's stamp", [](FontMatchCacheTest& t) { t.rewrite_line(1, "-;-;"); } },
        { "another format", [](FontMatchCacheTest& t) { t.rewrite_line(0, "font matches 0"); } },
        { "cut short", [](FontMatchCacheTest& t) { std::ofstream(t.file()) << "font matches 1\n"; } },
        { "not text", [](FontMatchCacheTest& t) { std::ofstream(t.file()) << std::string("\0\xff\n\t\t\n", 6); } },
        { "the kept font file gone", [](FontMatchCacheTest& t) { fs::remove(t.m_face); } },
        { "the user's font configuration written",
            [](FontMatchCacheTest&) {
                fs::path const folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "fontconfig";
                fs::create_directories(folder);
                std::ofstream(folder / "fonts.conf") << "<fontconfig/>\n";
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh cache and configuration. The face is rewritten because
        // one case deletes it.
        fs::remove_all(m_dir / "cache");
        fs::remove_all(std::getenv("XDG_CONFIG_HOME"));
        std::ofstream(m_face) << "face";
        FontMatchCache(file()).remember("Liberation Sans", false, false, m_face);
        ASSERT_EQ(FontMatchCache(file()).find("Liberation Sans", false, false), m_face);
        c.change(*this);
        FontMatchCache after(file());
        EXPECT_FALSE(after.find("Liberation Sans", false, false));
        // A new answer is kept again over whatever the file held.
        std::ofstream(m_face) << "face";
        after.remember("Liberation Sans", false, false, m_face);
        EXPECT_EQ(FontMatchCache(file()).find("Liberation Sans", false, false), m_face);
    }
    // The configuration folder lies outside m_dir, so TearDown would not remove it.
    fs::remove_all(std::getenv("XDG_CONFIG_HOME"));
}

// A kept path is answered only while it names a regular file: a FIFO, a link to one or a
// folder in the font's place is not answered, and looking at it never blocks.
TEST_F(FontMatchCacheTest, AKeptPathThatIsNoRegularFileIsNotAnswered)
{
    std::string const fifo = (m_dir / "fonts" / "fifo.ttf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, m_dir / "fonts" / "link.ttf");
    fs::create_directory(m_dir / "fonts" / "folder.ttf");
    fs::create_symlink(m_face, m_dir / "fonts" / "regular-link.ttf");
    struct Case {
        char const* family;
        std::string path;
        bool answered;
    };
    Case const cases[] = {
        { "Fifo", fifo, false },
        { "Link to a fifo", (m_dir / "fonts" / "link.ttf").string(), false },
        { "Folder", (m_dir / "fonts" / "folder.ttf").string(), false },
        { "Link to a font", (m_dir / "fonts" / "regular-link.ttf").string(), true },
        { "Font", m_face, true },
    };
    {
        FontMatchCache cache(file());
        for (auto const& c : cases)
            cache.remember(c.family, false, false, c.path);
    }
    FontMatchCache next(file());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.family);
        // Symbolic links are followed: a link to the face counts as a regular file, while a link
        // to the FIFO does not.
        EXPECT_EQ(platform::gdi::is_regular_font_file(c.path), c.answered);
        EXPECT_EQ(next.find(c.family, false, false).has_value(), c.answered);
    }
}

TEST_F(FontMatchCacheTest, NamesThatCannotBeOneLineAreNotKeptAndSpoilNothing)
{
    FontMatchCache cache(file());
    cache.remember("Liberation Sans", false, false, m_face);
    cache.remember("Evil\nLiberation Sans|b", false, false, m_face);
    cache.remember("Tab\tFace", false, false, m_face);
    // An empty path is not kept either.
    cache.remember("Liberation Mono", false, false, "");
    FontMatchCache next(file());
    EXPECT_EQ(next.find("Liberation Sans", false, false), m_face);
    EXPECT_FALSE(next.find("Liberation Sans", true, false));
    EXPECT_FALSE(next.find("Tab\tFace", false, false));
    EXPECT_FALSE(next.find("Liberation Mono", false, false));
}

TEST_F(FontMatchCacheTest, WithoutAFileNothingIsKept)
{
    // With an empty file name, remember writes nothing and warm finds nothing.
    FontMatchCache none("");
    none.remember("Liberation Sans", false, false, m_face);
    EXPECT_FALSE(none.warm());
    EXPECT_FALSE(none.find("Liberation Sans", false, false));
}

TEST_F(FontMatchCacheTest, TestsUseTheUsersCacheOnlyWhenGivenAFolder)
{
    // With the test variable set, default_file is empty unless ZORVEL_CACHE_DIR names a folder, in
    // which case the file lies directly inside it.
    ScopedEnv test("ZORVEL_TEST", "1");
    {
        ScopedEnv folder("ZORVEL_CACHE_DIR", std::nullopt);
        EXPECT_EQ(FontMatchCache::default_file(), "");
    }
    ScopedEnv folder("ZORVEL_CACHE_DIR", m_dir.string());
    EXPECT_EQ(FontMatchCache::default_file(), (m_dir / "font-matches").string());
}

}

TEST_F(FontMatchCacheTest, AnEntryThatWouldMakeTheFileTooLargeToReadIsNotKept)
{
    // Long paths fill the file long before the count of entries runs out; the reader takes no
    // file over 64 KiB, so one entry too many would lose every answer kept before it.
    std::string const long_path = m_face + std::string(1, '/') + std::string(1000, 'x');
    // Each value is over 1000 bytes, so 100 entries would reach roughly 100 KB. About the first
    // sixty fit under 64 KiB, which keeps Face 0 and refuses Face 99.
    FontMatchCache cache(file());
    for (int i = 0; i < 100; ++i)
        cache.remember_value("Face " + std::to_string(i), long_path);
    EXPECT_LE(fs::file_size(file()), 64u * 1024u);
    FontMatchCache next(file());
    EXPECT_EQ(next.find_value("Face 0"), long_path);
    EXPECT_FALSE(next.find_value("Face 99"));
}
