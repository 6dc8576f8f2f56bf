// A program of the build's bin/ on a private X server: started with the X11 presenter on the
// default simulated world, with named objects, store and trace in a folder of the test's own.
// The program is another process: every wait for it is bounded.
#pragma once

#include "platform/display/x11/tests/TestDesktop.h"
#include "platform/user/BoundedWaits.h"
#include "platform/display/tests/SnapshotReader.h"
#include "platform/display/x11/tests/XvfbServer.h"
#include "tests/DumpFit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <utility>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace x11_program_testing {

namespace fs = std::filesystem;

using dump_fit::drawn_text;

// Bounds of waits for the program, generous: the program is a sanitized build on a machine that
// may be running many tests at once, and a bound measures the machine as much as the program.
constexpr int kDockTimeoutMs = 60000;
constexpr int kWindowTimeoutMs = 60000;
constexpr int kExitTimeoutMs = 60000;

class ProgramOnX11 : public XvfbSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        XVFB_SKIP_WITHOUT_SERVER();
        desktop = std::make_unique<TestDesktop>(server->display());
        ASSERT_TRUE(desktop->connected());
        if (!desktop->can_fake_input())
            GTEST_SKIP() << "libXtst is not installed";
        std::string pattern = (fs::temp_directory_path() / "program-x11-XXXXXX").string();
        work = ::mkdtemp(pattern.data());
        fs::create_directories(work + "/run");
        fs::create_directories(work + "/store");
    }

    void TearDown() override
    {
        if (pid > 0)
            platform::testing::kill_and_reap(pid);
        desktop.reset();
        if (!work.empty()) {
            std::error_code ignored;
            fs::remove_all(work, ignored);
        }
    }

    // The first top-level window shown that is not in `known` nor titled `passing` (a program's
    // hidden dialog, which shows for a moment when its modal run starts, until its first
    // paint); 0 when none comes.
    unsigned long new_window_besides(std::vector<unsigned long> known, std::string const& passing)
    {
        for (;;) {
            auto const shown = desktop->wait_for_new_windows(known, kWindowTimeoutMs);
            if (shown.empty())
                return 0;
            for (unsigned long w : shown) {
                if (desktop->title_of(w) != passing)
                    return w;
                known.push_back(w);
            }
        }
    }

    // Starts bin/<name> with these arguments on the test's server; named objects, the
    // simulated world's store and the trace stay in the test's folder.
    void start(std::string const& name, std::vector<std::string> arguments)
    {
        std::string const program = program_dir + "/" + name;
        pid = ::fork();
        if (pid == 0) {
            ::setenv("DISPLAY", server->display().c_str(), 1);
            ::setenv("VX_PRESENTER", "x11", 1);
            ::setenv("ZORVEL_RUNTIME_DIR", (work + "/run").c_str(), 1);
            ::setenv("VXSIM_STORE", (work + "/store").c_str(), 1);
            ::setenv("ZORVEL_TRACE_FILE", (work + "/trace").c_str(), 1);
            // The program runs as a user starts it: not as a unit test, on the default world.
            ::unsetenv("ZORVEL_TEST");
            ::unsetenv("VXSIM_SCENARIO");
            for (auto const& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            if (!stderr_file.empty()) {
                int const fd = ::open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (fd < 0 || ::dup2(fd, 2) < 0)
                    ::_exit(126);
            }
            if (in_child)
                in_child();
            std::vector<char*> argv { const_cast<char*>(program.c_str()) };
            for (auto& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }

    // The program's exit status, or -1 when it has not ended within the time.
    int wait_exit(int timeout_ms)
    {
        auto const status = platform::testing::wait_for_child(pid, std::chrono::milliseconds(timeout_ms));
        if (!status)
            return -1;
        pid = -1;
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
    }

    std::string trace() const
    {
        std::ifstream in(work + "/trace");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The screen rectangle of the visible control `id` in the program's window tree, asked for
    // with SIGUSR1 (the program started with `snapshots` as its VX_SNAPSHOT_DIR) until a tree
    // shows it; false when none does in time. The program renames each tree into place, and
    // inotify reports that, so the wait is for the other process's write, not a period.
    bool control_rect(int id, int rect[4], int timeout_ms)
    {
        fs::create_directories(snapshots());
        int const watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, snapshots().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ADD_FAILURE() << "inotify: " << std::strerror(errno);
            if (watch >= 0)
                ::close(watch);
            return false;
        }
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        std::string const tree = snapshots() + "/windows.txt";
        bool found = false;
        while (!found) {
            fs::remove(tree);
            ::kill(pid, SIGUSR1);
            if (!wait_for_tree(watch, deadline))
                break;
            std::ifstream in(tree);
            for (std::string line; !found && std::getline(in, line);) {
                auto const f = platform::display::testing::split_fields(line);
                found = f.size() > 6 && f[0] == "window" && std::atoi(f[4].c_str()) == id && f[6][0] == 'V'
                    && std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &rect[0], &rect[1], &rect[2], &rect[3]) == 4;
            }
        }
        ::close(watch);
        return found;
    }

    // The lines of one fresh window-tree dump, asked for with SIGUSR1 (the program started
    // with `snapshots` as its VX_SNAPSHOT_DIR); empty when none comes in time.
    std::vector<std::string> tree_lines(int timeout_ms)
    {
        std::vector<std::string> lines;
        fs::create_directories(snapshots());
        int const watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, snapshots().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ADD_FAILURE() << "inotify: " << std::strerror(errno);
            if (watch >= 0)
                ::close(watch);
            return lines;
        }
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        std::string const tree = snapshots() + "/windows.txt";
        fs::remove(tree);
        ::kill(pid, SIGUSR1);
        if (wait_for_tree(watch, deadline)) {
            std::ifstream in(tree);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        ::close(watch);
        return lines;
    }

    // The rows (first column) of the visible list control `id` in a fresh dump.
    std::vector<std::string> list_rows(int id, int timeout_ms) { return rows_in(tree_lines(timeout_ms), id); }

    // The rows (first column) of the visible list control `id` in a dump's lines.
    static std::vector<std::string> rows_in(std::vector<std::string> const& lines, int id)
    {
        std::vector<std::string> rows;
        std::string handle;
        for (auto const& line : lines) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = std::atoi(f[4].c_str()) == id && f[6][0] == 'V' ? f[2] : std::string();
            else if (f.size() > 4 && f[0] == "item" && !handle.empty() && f[1] == handle)
                rows.push_back(f[4]);
        }
        return rows;
    }

    // Waits, a fresh dump at a time, until `done` holds for a dump's lines.
    template<typename Condition>
    bool wait_for_tree_where(Condition done, int timeout_ms)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            auto const lines = tree_lines(static_cast<int>(left.count()));
            if (!lines.empty() && done(lines))
                return true;
        }
    }

    // Runs wlansim on the test's store and the default world, with the arguments written as a
    // shell would split them ('…' and "…" quote, \ escapes), and answers what it printed, its
    // error output after; a failing command fails the test.
    std::string wlansim(std::string const& command)
    {
        ToolRun const run = run_wlansim(shell_words(command));
        EXPECT_EQ(run.status, 0) << "wlansim " << command << "\n" << run.out << run.err;
        return run.out + run.err;
    }

    static std::vector<std::string> shell_words(std::string const& line)
    {
        std::vector<std::string> words;
        std::string word;
        bool in_word = false;
        char quote = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char const c = line[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if (c == '\\' && quote == '"' && i + 1 < line.size())
                    word += line[++i];
                else
                    word += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
                in_word = true;
            } else if (c == '\\' && i + 1 < line.size()) {
                word += line[++i];
                in_word = true;
            } else if (c == ' ') {
                if (in_word)
                    words.push_back(word);
                word.clear();
                in_word = false;
            } else {
                word += c;
                in_word = true;
            }
        }
        if (in_word)
            words.push_back(word);
        return words;
    }

    // Waits until the program's trace holds `text` at or after offset `from`.
    bool wait_for_trace(std::string const& text, int timeout_ms, std::size_t from = 0)
    {
        return wait_for_file(work, [&] { return trace().find(text, from) != std::string::npos; }, timeout_ms);
    }

    // Waits until `done` holds: each file written, created or renamed into `folder` wakes the
    // wait to look again.
    template<typename Condition>
    static bool wait_for_file(std::string const& folder, Condition done, int timeout_ms)
    {
        int const watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            if (watch >= 0)
                ::close(watch);
            return false;
        }
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        bool found = false;
        while (!(found = done())) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd fd { watch, POLLIN, 0 };
            if (::poll(&fd, 1, static_cast<int>(left.count())) > 0) {
                alignas(inotify_event) char buffer[4096];
                [[maybe_unused]] ssize_t const n = ::read(watch, buffer, sizeof buffer);
            }
        }
        ::close(watch);
        return found;
    }

    // Blocks until "windows.txt" arrives in the watched folder or the deadline passes.
    static bool wait_for_tree(int watch, std::chrono::steady_clock::time_point deadline)
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd { watch, POLLIN, 0 };
            int const ready = ::poll(&fd, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            ssize_t const n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                auto const* event = reinterpret_cast<inotify_event const*>(buffer + at);
                if (event->len && std::strcmp(event->name, "windows.txt") == 0)
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    // What a run of wlansim answered: its exit status (-1 when it died or did not end in
    // time), its output and its error output.
    struct ToolRun {
        int status { -1 };
        std::string out;
        std::string err;
    };

    // bin/wlansim with these arguments on the default world and the store `store` (the
    // program's own when empty), its runtime folder the program's.
    ToolRun run_wlansim(std::vector<std::string> arguments, std::string const& store = {})
    {
        std::string const program = std::string(ZORVEL_BIN_DIR) + "/wlansim";
        std::string const out = work + "/wlansim.out";
        std::string const err = work + "/wlansim.err";
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings { "VXSIM_STORE=" + (store.empty() ? work + "/store" : store),
            "ZORVEL_RUNTIME_DIR=" + work + "/run" };
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VXSIM_", 6) != 0 && std::strncmp(*e, "ZORVEL_RUNTIME_DIR=", 19) != 0)
                env.push_back(*e);
        for (auto& s : settings)
            env.push_back(s.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        int const spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        ToolRun run;
        if (spawned != 0) {
            run.err = std::string("cannot run wlansim: ") + std::strerror(spawned);
            return run;
        }
        auto const status = platform::testing::child_status_within(child, platform::testing::kGenerousBound, "wlansim");
        if (status && WIFEXITED(*status))
            run.status = WEXITSTATUS(*status);
        auto const whole = [](std::string const& path) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        run.out = whole(out);
        run.err = whole(err);
        return run;
    }

    std::string snapshots() const { return work + "/snapshots"; }

    // Each of the program's windows on the screen not checked before (recorded in `named`)
    // names the program's process and this machine, so that a desktop can tell whose it is.
    void expect_windows_name_the_program(std::set<unsigned long>& named)
    {
        char host[256] {};
        ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
        for (unsigned long w : desktop->program_windows()) {
            if (!named.insert(w).second)
                continue;
            SCOPED_TRACE("window \"" + desktop->title_of(w) + "\"");
            auto const process = desktop->numbers_of(w, "_NET_WM_PID");
            ASSERT_EQ(process.size(), 1u);
            EXPECT_EQ(process[0], static_cast<long>(pid));
            EXPECT_EQ(desktop->text_of(w, "WM_CLIENT_MACHINE"), host);
        }
    }

    // Whether the size hints of window `window` allow only the size it has.
    bool size_hints_hold_its_size(unsigned long window)
    {
        int r[4] {};
        int min[2] {};
        int max[2] {};
        return desktop->window_rect(window, r) && desktop->size_limits(window, min, max) && min[0] == r[2] - r[0]
            && max[0] == r[2] - r[0] && min[1] == r[3] - r[1] && max[1] == r[3] - r[1];
    }

    // The functions window `window` offers its manager (the Motif hints' second number), of
    // `kResizing | kMinimising | kMaximising`; -1 without the hints.
    static constexpr long kResizing = 2, kMinimising = 8, kMaximising = 16;
    long offered_functions(unsigned long window)
    {
        auto const motif = desktop->numbers_of(window, "_MOTIF_WM_HINTS");
        return motif.size() == 5 ? motif[1] & (kResizing | kMinimising | kMaximising) : -1;
    }

    std::unique_ptr<TestDesktop> desktop;
    // Set in the program's environment besides the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Where the program's stderr goes when set (else the test's own).
    std::string stderr_file;
    // Run in the program's process just before it starts the program (after the environment
    // and stderr are set): only calls that are safe after fork, and _exit on failure.
    std::function<void()> in_child;
    // The folder the programs start from: the build's bin/ unless a test made one of its own.
    std::string program_dir { ZORVEL_BIN_DIR };
    std::string work;
    pid_t pid { -1 };
};

}
