// The station utility end to end against what another user or client of the machine can do to
// it: a runtime folder in the shared temporary folder that is open to others, another user's or
// a link, and its tray icon resized by another client of the X server. The program is the real
// one from the build's bin/ on a private X server; every wait for it is bounded.
#include "ProgramOnX11.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace x11_program_testing;

std::string file_text(std::string const& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A process's resident memory figure `field` ("VmRSS", "VmHWM") in KiB; -1 when unreadable.
long memory_kib(pid_t pid, char const* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string const key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

bool write_all(char const* path, std::string const& text)
{
    int const fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool const ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// In the program's process, before it starts: a shared temporary folder of its own (so that
// nothing the test plants there touches the machine's /tmp or other tests), holding the test's
// folder and the X server's sockets, and the fallback runtime folder made by `plant`.
void private_tmp_with(std::string const& work, void (*plant)(std::string const& fallback, std::string const& work))
{
    uid_t const uid = ::geteuid();
    gid_t const gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            ::_exit(125);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(125);
        std::string const uid_map = std::to_string(uid) + " " + std::to_string(uid) + " 1";
        std::string const gid_map = std::to_string(gid) + " " + std::to_string(gid) + " 1";
        if (!write_all("/proc/self/uid_map", uid_map) || !write_all("/proc/self/setgroups", "deny")
            || !write_all("/proc/self/gid_map", gid_map))
            ::_exit(125);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ::_exit(125);
    std::vector<std::pair<std::string, int>> kept;
    for (std::string const& path : { work, std::string("/tmp/.X11-unix") }) {
        int const fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && path.rfind("/tmp/", 0) == 0)
            kept.emplace_back(path, fd);
    }
    if (::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
        ::_exit(125);
    for (auto const& [path, fd] : kept) {
        for (std::size_t slash = path.find('/', 5); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        ::mkdir(path.c_str(), 0700);
        std::string const source = "/proc/self/fd/" + std::to_string(fd);
        if (::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(125);
    }
    plant("/tmp/zorvel-" + std::to_string(uid), work);
    ::unsetenv("ZORVEL_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
}

class ZorvelHostile : public ProgramOnX11 {
protected:
    // The program's view of `path` (its own /tmp).
    std::string seen(std::string const& path) const { return "/proc/" + std::to_string(pid) + "/root" + path; }
};

}

// The fallback runtime folder /tmp/zorvel-<uid> is used only when it is a real folder of this
// user alone. Open to everybody, owned by another user, or a link, it is refused: the program
// says which folder it uses instead (one of its own beside it), starts, docks its icon, keeps
// its named objects there and writes nothing into the refused one.
TEST_F(ZorvelHostile, ARuntimeFolderOthersCanReachIsRefusedAndTheProgramStarts)
{
    struct Case {
        char const* what;
        void (*plant)(std::string const& fallback, std::string const& work);
        // The folder the program must leave empty, seen from inside its /tmp.
        std::string (*left_alone)(std::string const& fallback, std::string const& work);
        bool needs_root;
    } const cases[] = {
        { "open to everybody",
            [](std::string const& fallback, std::string const&) {
                ::mkdir(fallback.c_str(), 0700);
                ::chmod(fallback.c_str(), 0777);
            },
            [](std::string const& fallback, std::string const&) { return fallback; }, false },
        { "owned by another user",
            [](std::string const& fallback, std::string const&) {
                ::mkdir(fallback.c_str(), 0700);
                if (::chown(fallback.c_str(), 4242, 4242) != 0)
                    ::_exit(125);
            },
            [](std::string const& fallback, std::string const&) { return fallback; }, true },
        { "a link to a folder of this user",
            [](std::string const& fallback, std::string const& work) {
                ::mkdir((work + "/elsewhere").c_str(), 0700);
                if (::symlink((work + "/elsewhere").c_str(), fallback.c_str()) != 0)
                    ::_exit(125);
            },
            [](std::string const&, std::string const& work) { return work + "/elsewhere"; }, false },
    };
    ASSERT_TRUE(desktop->start_tray());
    std::string const fallback = "/tmp/zorvel-" + std::to_string(::geteuid());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.what);
            continue;
        }
        stderr_file = work + "/stderr";
        in_child = [plant = c.plant, work = work] { private_tmp_with(work, plant); };
        start("Zorvel", { "-s" });
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs))
            << "exit " << wait_exit(0) << "\n" << file_text(stderr_file) << trace();

        std::string const said = file_text(stderr_file);
        std::size_t const using_at = said.find("using " + fallback + "-");
        ASSERT_NE(using_at, std::string::npos) << said;
        std::size_t const name_at = using_at + 6;
        std::string const substitute = said.substr(name_at, said.find_first_of("\n ", name_at) - name_at);
        struct stat info {};
        ASSERT_EQ(::lstat(seen(substitute).c_str(), &info), 0) << substitute;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_FALSE(fs::is_empty(seen(substitute))) << "the program's named objects";
        std::string const refused = c.left_alone(fallback, work);
        EXPECT_TRUE(fs::is_empty(refused.rfind("/tmp/", 0) == 0 ? seen(refused) : refused)) << refused;

        ::kill(pid, SIGTERM);
        EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << file_text(stderr_file);
        ASSERT_TRUE(desktop->wait_for_docked_icons(0, kWindowTimeoutMs));
        fs::remove_all(work + "/elsewhere");
    }
}

// Another client resizes the tray icon's window to 32000 x 32000: the program draws its icon
// into a small part of it and allocates nothing for the rest, so its memory stays where it was;
// it still answers a right click on the icon with its menu, and a stop signal still ends it.
TEST_F(ZorvelHostile, AnIconResizedHugeByAnotherClientCostsNoMemory)
{
    constexpr long kAllowedGrowthKib = 50 * 1024;
    ASSERT_TRUE(desktop->start_tray());
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    long const before = memory_kib(pid, "VmHWM");
    ASSERT_GT(before, 0);

    ASSERT_TRUE(desktop->resize_icon(0, 32000, 32000));
    // The program takes its X events in order: once the menu of a right click after the resize
    // shows, it has taken the resize and drawn the icon again.
    auto const known = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    auto const shown = desktop->wait_for_new_windows(known, kWindowTimeoutMs);
    ASSERT_FALSE(shown.empty()) << trace();
    ASSERT_TRUE(desktop->key_chord("Escape"));
    long const after = memory_kib(pid, "VmHWM");
    EXPECT_LT(after - before, kAllowedGrowthKib) << "peak resident memory " << before << " KiB before, " << after << " KiB after";
    std::printf("peak resident memory: %ld KiB at start, %ld KiB after the resize\n", before, after);

    auto const stop = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
    std::printf("ended %lld ms after SIGTERM\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stop).count()));
}
