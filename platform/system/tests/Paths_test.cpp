/*
 * Checks how per-user folders are found and made. The runtime, data and window-record folders come
 * from environment variables, are made owner-only each time they are asked for, and are remade
 * when they have been removed; a file in their way is left alone. make_dirs reports whether a
 * folder exists afterwards. private_fallback_folder uses a folder in a shared place only when it
 * is this user's alone; otherwise it makes a substitute beside it, reports this once, and keeps
 * the choice. When asked without making, it creates nothing for a missing folder and never hands
 * back a refused one.
 */
#include "platform/system/Paths.h"
#include "platform/system/PrivateFolder.h"

#include "platform/system/WindowRecords.h"

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The per-user folders are asked for at each use; a folder removed while a program runs, or
// the folders above it, is there again when next asked.
TEST(Paths, AFolderRemovedWhileRunningIsMadeAgainWhenNextAsked)
{
    // Each case names the variable a folder derives from, its getter, and the suffix the getter
    // adds below the variable's path.
    struct Case {
        char const* name;
        char const* variable;
        std::string (*folder)();
        char const* below; // the asked folder below the variable's
    } const cases[] = {
        { "runtime", "ZORVEL_RUNTIME_DIR", platform::system::runtime_dir, "" },
        { "data", "ZORVEL_DATA_DIR", platform::system::data_dir, "" },
        { "window records", "ZORVEL_RUNTIME_DIR", platform::system::window_folder, "/windows" },
    };
    platform::system::testing::TempFolder temp;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        char const* before = std::getenv(c.variable);
        std::string const saved = before ? before : "";
        std::string const top = temp.file(c.name);
        // For example, a top of ".../window records" gives ".../window records/a/b/windows".
        std::string const expected = top + "/a/b" + c.below;
        ::setenv(c.variable, (top + "/a/b").c_str(), 1);
        EXPECT_EQ(c.folder(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // The folder is made owner-only, whatever the umask.
        EXPECT_EQ(fs::status(expected).permissions(), fs::perms::owner_all);
        // Only the folder is removed here; the next ask must make it again.
        fs::remove_all(expected);
        EXPECT_EQ(c.folder(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // With the whole chain gone, every level is made again.
        fs::remove_all(top);
        EXPECT_EQ(c.folder(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // A file in the folder's place is left alone: the path is answered, and is no folder.
        fs::remove_all(top + "/a");
        // A plain file at "a" blocks the chain; the getter still answers the path without
        // replacing the file.
        std::ofstream(top + "/a") << "in the way";
        EXPECT_EQ(c.folder(), expected);
        EXPECT_FALSE(fs::is_directory(expected));
        // An empty saved value is treated as unset when the variable is restored.
        if (saved.empty())
            ::unsetenv(c.variable);
        else
            ::setenv(c.variable, saved.c_str(), 1);
    }
}

TEST(Paths, MakeDirsSaysWhetherTheFolderIsThere)
{
    platform::system::testing::TempFolder temp;
    // A folder that already exists, or a path with a trailing slash, counts as made; an empty
    // path, a file, or a path below a file does not.
    struct Case {
        char const* name;
        std::string path;
        bool made;
    } const cases[] = {
        { "existing", temp.path(), true },
        { "new chain", temp.file("x/y/z"), true },
        { "trailing slash", temp.file("t/u/"), true },
        { "below a file", temp.file("file/sub"), false },
        { "a file", temp.file("file"), false },
        { "empty", "", false },
    };
    // The file is created after the table, which only computes paths.
    std::ofstream(temp.file("file")) << "";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value must agree with whether a directory is there afterwards.
        EXPECT_EQ(platform::system::make_dirs(c.path, 0700), c.made);
        EXPECT_EQ(fs::is_directory(c.path), c.made);
    }
}

}

namespace {

// A fallback folder in a folder everybody can write to is used only when it is this user's
// alone; anything else there may be another account's trap, and a folder of our own beside it
// takes its place.
TEST(Paths, AFallbackFolderIsUsedOnlyWhenItIsOursAlone)
{
    enum class Before { Missing, Private, OpenToAll, Link, File, OtherOwner };
    struct Case {
        char const* name;
        Before before;
        bool used;
    } const cases[] = {
        { "missing: made 0700", Before::Missing, true },
        { "ours, 0700", Before::Private, true },
        { "ours, 0777", Before::OpenToAll, false },
        { "a link to a folder of ours", Before::Link, false },
        { "a file", Before::File, false },
        { "another user's, 0700", Before::OtherOwner, false },
    };
    platform::system::testing::TempFolder temp;
    // The link target is a private folder of ours, so the link case is refused for being a link,
    // not for its target.
    fs::create_directory(temp.file("elsewhere"));
    ::chmod(temp.file("elsewhere").c_str(), 0700);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name from its index in the table.
        std::string const path = temp.file("zorvel-" + std::to_string(&c - cases));
        if (c.before == Before::Private || c.before == Before::OpenToAll || c.before == Before::OtherOwner)
            fs::create_directory(path);
        if (c.before == Before::Private || c.before == Before::OtherOwner)
            ::chmod(path.c_str(), 0700);
        if (c.before == Before::OpenToAll)
            ::chmod(path.c_str(), 0777);
        if (c.before == Before::Link)
            fs::create_directory_symlink(temp.file("elsewhere"), path);
        if (c.before == Before::File)
            std::ofstream(path) << "";
        // Giving the folder to the next user id works only for a privileged user; otherwise the
        // case is skipped.
        if (c.before == Before::OtherOwner && ::chown(path.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
            fs::remove(path);
            continue; // only a privileged user can give a folder away
        }

        // The notice about a refused folder goes to standard error, so it is captured.
        testing::internal::CaptureStderr();
        std::string const chosen = platform::system::private_fallback_folder(path);
        std::string const said = testing::internal::GetCapturedStderr();
        // Used or substituted, the answer is always private and 0700.
        EXPECT_TRUE(platform::system::is_private_folder(chosen));
        EXPECT_EQ(fs::status(chosen).permissions(), fs::perms::owner_all);
        if (c.used) {
            EXPECT_EQ(chosen, path);
            EXPECT_EQ(said, "");
            continue;
        }
        // The substitute is the path, a dash and six more characters: "zorvel-2" becomes
        // "zorvel-2-" plus six characters, seven longer in all.
        EXPECT_EQ(chosen.rfind(path + "-", 0), 0u) << chosen;
        EXPECT_EQ(chosen.size(), path.size() + 7) << chosen;
        EXPECT_NE(said.find(path + " is not a folder of this user alone"), std::string::npos) << said;
        EXPECT_NE(said.find("using " + chosen + "\n"), std::string::npos) << said;
        // The choice holds, said once; a substitute removed meanwhile is replaced.
        testing::internal::CaptureStderr();
        // Repeated asks, with or without making, return the same substitute and print nothing
        // more.
        EXPECT_EQ(platform::system::private_fallback_folder(path), chosen);
        EXPECT_EQ(platform::system::private_fallback_folder(path, false), chosen);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Once the substitute is removed, the next ask makes a new private folder rather than
        // falling back to the refused path.
        fs::remove(chosen);
        testing::internal::CaptureStderr();
        std::string const again = platform::system::private_fallback_folder(path);
        testing::internal::GetCapturedStderr();
        EXPECT_NE(again, path);
        EXPECT_TRUE(platform::system::is_private_folder(again));
    }
}

// Readers ask without making: a missing fallback stays missing, a refused one is never read.
TEST(Paths, ReadersOfAFallbackMakeNothingAndNeverReadARefusedOne)
{
    platform::system::testing::TempFolder temp;
    std::string const missing = temp.file("zorvel-missing");
    // Asked without making, a missing folder is answered as its own path and is not created.
    EXPECT_EQ(platform::system::private_fallback_folder(missing, false), missing);
    EXPECT_FALSE(fs::exists(missing));

    std::string const open = temp.file("zorvel-open");
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    // The planted file stands for a record left by another account in the 0777 folder.
    std::ofstream(open + "/planted") << "window record";
    testing::internal::CaptureStderr();
    std::string const read = platform::system::private_fallback_folder(open, false);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(read, open);
    EXPECT_TRUE(platform::system::is_private_folder(read));
    // The substitute does not hold the planted file, so a reader never looks into the refused
    // folder.
    EXPECT_FALSE(fs::exists(read + "/planted"));
}

}
