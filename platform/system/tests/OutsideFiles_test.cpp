// Files a user or another account can put in a program's way: the trace file named by
// ZORVEL_TRACE_FILE, and programs lying in the current folder.
#include "platform/system/Spawner.h"

#include "TempFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read_text(std::string const& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

unsigned mode_of(std::string const& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs the helper as a separate process (the trace sink opens its file once per process),
// under `mask`, with ZORVEL_TRACE_FILE naming `trace`; what it wrote on standard error.
std::string trace_from_helper(std::string const& trace, mode_t mask, char const* line)
{
    ::setenv("ZORVEL_HELPER_MODE", "trace", 1);
    ::setenv("ZORVEL_TRACE_FILE", trace.c_str(), 1);
    mode_t const saved = ::umask(mask);
    auto result = platform::system::run_and_capture({ ZORVEL_TEST_BIN_DIR "/SysHelper", line }, 20000);
    ::umask(saved);
    ::unsetenv("ZORVEL_TRACE_FILE");
    ::unsetenv("ZORVEL_HELPER_MODE");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 0);
    return result.output;
}

// Traces at the higher levels hold keys: the file is made for its owner alone whatever the
// umask, and a file others could read, or a link, is not written.
TEST(TraceFile, IsTheOwnersAloneOrNotWritten)
{
    enum class Before { Missing, Private, OpenToOthers, LinkToPrivate, PrivatePipe };
    struct Case {
        char const* name;
        Before before;
        mode_t umask;
        bool written;
        char const* says; // on standard error, when not written
    } const cases[] = {
        { "new file, umask 0", Before::Missing, 0, true, nullptr },
        { "new file, umask 022", Before::Missing, 022, true, nullptr },
        { "existing 0600 file", Before::Private, 022, true, nullptr },
        { "0600 pipe a reader holds", Before::PrivatePipe, 022, true, nullptr },
        { "existing 0644 file", Before::OpenToOthers, 0, false, "other users have access" },
        { "link to a 0600 file", Before::LinkToPrivate, 0, false, "symbolic link" },
    };
    platform::system::testing::TempFolder temp;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const trace = temp.file(std::string("trace-") + std::to_string(&c - cases));
        std::string const target = trace + ".target";
        std::string const old_text = "earlier line\n";
        if (c.before == Before::Private || c.before == Before::OpenToOthers) {
            std::ofstream(trace) << old_text;
            ::chmod(trace.c_str(), c.before == Before::Private ? 0600 : 0644);
        }
        if (c.before == Before::LinkToPrivate) {
            std::ofstream(target) << old_text;
            ::chmod(target.c_str(), 0600);
            fs::create_symlink(target, trace);
        }
        int reader = -1;
        if (c.before == Before::PrivatePipe) {
            ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
            reader = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
        }
        std::string const err = trace_from_helper(trace, c.umask, "psk=correct horse battery");
        if (reader >= 0) {
            char got[64] {};
            EXPECT_EQ(::read(reader, got, sizeof got - 1), 26);
            EXPECT_STREQ(got, "psk=correct horse battery\n");
            ::close(reader);
            EXPECT_EQ(err.find("ZORVEL_TRACE_FILE"), std::string::npos) << err;
        } else if (c.written) {
            EXPECT_EQ(mode_of(trace), 0600u);
            std::string const before = c.before == Before::Private ? old_text : "";
            EXPECT_EQ(read_text(trace), before + "psk=correct horse battery\n");
            EXPECT_EQ(err.find("ZORVEL_TRACE_FILE"), std::string::npos) << err;
        } else {
            std::string const kept = c.before == Before::LinkToPrivate ? target : trace;
            EXPECT_EQ(read_text(kept), old_text);
            EXPECT_NE(err.find("ZORVEL_TRACE_FILE " + trace + ": not written: "), std::string::npos) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line says why, then the trace: " << err;
            EXPECT_NE(err.find("psk=correct horse battery\n"), std::string::npos) << err;
        }
    }
}

// A program named without a folder is looked for in this program's folder and then PATH: one
// lying in the current folder (a download folder, say) is never the one run.
TEST(ProgramSearch, NeverRunsAProgramOfTheCurrentFolder)
{
    platform::system::testing::TempFolder temp;
    fs::create_directory(temp.file("here"));
    fs::create_directory(temp.file("bin"));
    std::string const planted = temp.file("here/xdg-open");
    std::ofstream(planted) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n";
    ::chmod(planted.c_str(), 0755);
    fs::path const saved_folder = fs::current_path();
    char const* saved_path = std::getenv("PATH");
    std::string const old_path = saved_path ? saved_path : "";
    fs::current_path(temp.file("here"));

    struct Case {
        char const* name;
        std::string path;
    } const cases[] = {
        { "PATH without the program", temp.file("bin") },
        { "PATH with an empty entry", temp.file("bin") + "::" },
        { "PATH with \".\"", ".:" + temp.file("bin") },
        { "PATH with a relative entry", "../here" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(platform::system::resolve_program("xdg-open"), std::nullopt);
        EXPECT_EQ(platform::system::spawn_process({ { "xdg-open", "help.html" }, {}, -1 }), 0u);
    }
    std::string const installed = temp.file("bin/xdg-open");
    fs::copy_file(planted, installed);
    ::setenv("PATH", temp.file("bin").c_str(), 1);
    EXPECT_EQ(platform::system::resolve_program("xdg-open"), installed);

    ::setenv("PATH", old_path.c_str(), 1);
    fs::current_path(saved_folder);
    EXPECT_FALSE(fs::exists(temp.file("here/ran")));
}

}
