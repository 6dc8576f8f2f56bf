// wlansim run as a user runs it, from a test: one run with what it printed and its exit status,
// or a crowd started at once. Every wait for the tool is bounded.
#pragma once

#include "platform/user/BoundedWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace wlansim_testing {

struct ToolRun {
    int status { -1 };
    std::string out;
    std::string err;
};

// Everything written to `fd` up to its end, which comes as the tool ends; false in `ended` when
// the deadline came first (a tool that hangs), and its test then fails on that.
inline std::string drain(int fd, std::chrono::steady_clock::time_point deadline, bool& ended)
{
    std::string text;
    char buffer[4096];
    ended = false;
    while (platform::testing::bounded_waits_detail::readable_before(fd, deadline)) {
        ssize_t const n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

// The outputs are small, so reading one pipe after the other cannot block the tool. The status
// is -1 when the tool did not exit by itself (a signal, or past the bound) or its output did not
// end within the bound: a run is judged on all it said or not at all. The bound is generous,
// for a machine running many tests beside it.
inline ToolRun run_wlansim(std::vector<std::string> args)
{
    args.insert(args.begin(), WLANSIM_PATH);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    ToolRun r;
    EXPECT_EQ(::posix_spawn(&pid, WLANSIM_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    auto const deadline = std::chrono::steady_clock::now() + 2 * platform::testing::kGenerousBound;
    bool out_ended = false, err_ended = false;
    r.out = drain(out[0], deadline, out_ended);
    r.err = drain(err[0], deadline, err_ended);
    auto const left = std::max(std::chrono::milliseconds(1),
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    auto const status = platform::testing::child_status_within(pid, left, "wlansim");
    r.status = status && WIFEXITED(*status) && out_ended && err_ended ? WEXITSTATUS(*status) : -1;
    return r;
}

// Tools started at once, their output left to the test's own. The crowd skips the leak check
// at exit (single runs make it), which costs each tool about as much as its work.
inline std::vector<pid_t> start_all(std::vector<std::vector<std::string>> runs)
{
    char const* asan = std::getenv("ASAN_OPTIONS");
    std::string const kept = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (kept.empty() ? std::string("detect_leaks=0") : kept + ":detect_leaks=0").c_str(), 1);
    std::vector<pid_t> pids;
    for (auto& args : runs) {
        args.insert(args.begin(), WLANSIM_PATH);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, WLANSIM_PATH, nullptr, nullptr, argv.data(), environ), 0);
        pids.push_back(pid);
    }
    if (asan)
        ::setenv("ASAN_OPTIONS", kept.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    return pids;
}

// How many of the tools said done (exit 0), all waited for within one bound. A crowd of tools
// shares the machine's cores with whatever else runs, so its bound is that of a few single runs.
inline int count_done(std::vector<pid_t> const& pids)
{
    auto const deadline = std::chrono::steady_clock::now() + 4 * platform::testing::kGenerousBound;
    int done = 0;
    for (pid_t pid : pids) {
        auto const left = std::max(std::chrono::milliseconds(1),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
        auto const status = platform::testing::child_status_within(pid, left, "wlansim");
        done += status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }
    return done;
}

inline int all_done(std::vector<std::vector<std::string>> runs) { return count_done(start_all(std::move(runs))); }

}
