// Waits for another thread or process with a bound in real time, for tests: a thread or a child
// that does not end fails the run with a message naming what was waited for, instead of hanging
// it until the test runner's time-out. Bounds are generous (tens of seconds): a loaded machine is
// slow, not stuck. Header-only, with no test-framework dependency, so that helpers and test
// programs of any module can use it.
#pragma once

#include "platform/user/User.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::testing {

// What tests wait for another thread or process by default.
inline constexpr std::chrono::milliseconds kGenerousBound { 30000 };

// Ends the process at once, naming `what`, unless it is dismissed (destroyed) within `bound`: the
// guard of a wait that the platform cannot bound itself, such as a join or an endless wait on a
// kernel object. A thread stuck in such a wait can be neither woken nor abandoned safely, and a
// test that went on would fail somewhere else or hang.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds bound, char const* what)
        : m_thread([this, bound, what] { watch(bound, what); })
    {
    }
    Watchdog(Watchdog const&) = delete;
    Watchdog& operator=(Watchdog const&) = delete;
    // The watch ends as soon as it is dismissed, so this join cannot block.
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_dismissed = true;
        }
        m_dismiss.notify_one();
        m_thread.join();
    }

private:
    void watch(std::chrono::milliseconds bound, char const* what)
    {
        std::unique_lock lock(m_mutex);
        if (m_dismiss.wait_for(lock, bound, [this] { return m_dismissed; }))
            return;
        std::fprintf(stderr, "%s did not end within %lld ms\n", what, static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::mutex m_mutex;
    std::condition_variable m_dismiss;
    bool m_dismissed { false };
    std::thread m_thread;
};

// Joins `thread`; when it has not ended within `bound`, prints "<what> did not end within N ms"
// and ends the process. `what` names what the thread was doing.
inline void join_within(std::thread& thread, std::chrono::milliseconds bound, char const* what)
{
    Watchdog watchdog(bound, what);
    thread.join();
}

inline void join_within(std::thread& thread, char const* what) { join_within(thread, kGenerousBound, what); }

// Waits for the kernel object `handle` (a thread, a process, an event) in real time: a timed wait
// of the platform counts on the platform's clock, which a test's manual clock holds still. Ends
// the process as join_within does when the object is not signalled within `bound`.
inline DWORD wait_object_within(HANDLE handle, std::chrono::milliseconds bound, char const* what)
{
    Watchdog watchdog(bound, what);
    return WaitForSingleObject(handle, INFINITE);
}

inline DWORD wait_any_within(DWORD count, HANDLE const* handles, std::chrono::milliseconds bound, char const* what)
{
    Watchdog watchdog(bound, what);
    return WaitForMultipleObjects(count, handles, FALSE, INFINITE);
}

namespace bounded_waits_detail {

inline std::chrono::milliseconds left_until(std::chrono::steady_clock::time_point deadline)
{
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// Waits on `fd` for POLLIN until the deadline, through interruptions by signals.
inline bool readable_before(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        pollfd p { fd, POLLIN, 0 };
        int const ready = ::poll(&p, 1, static_cast<int>(left_until(deadline).count()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

}

// The wait status (as waitpid reports it) of the child `pid` once it has ended, reaping it; none
// when it has not ended within `bound` (it is then still there, to be killed or waited for again)
// or is not a child of this process.
inline std::optional<int> wait_for_child(pid_t pid, std::chrono::milliseconds bound)
{
    using namespace bounded_waits_detail;
    auto const deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    int const pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        // A process's descriptor becomes readable when it ends.
        readable_before(pidfd, deadline);
        ::close(pidfd);
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        return std::nullopt;
    }
    // Without process descriptors (an old kernel, a filter forbidding the call), ask at a short
    // period until the deadline.
    for (;;) {
        pid_t const reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid)
            return status;
        if (reaped < 0 && errno != EINTR)
            return std::nullopt;
        if (left_until(deadline).count() == 0)
            return std::nullopt;
        ::poll(nullptr, 0, 10);
    }
}

// Whether the child `pid` has ended within `bound`, leaving it unreaped (a zombie until it is
// waited for), for tests of what an ended process still answers.
inline bool process_ends_within(pid_t pid, std::chrono::milliseconds bound)
{
    using namespace bounded_waits_detail;
    auto const deadline = std::chrono::steady_clock::now() + bound;
    auto const ended = [pid] {
        siginfo_t info {};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0 && info.si_pid == pid;
    };
    int const pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        readable_before(pidfd, deadline);
        ::close(pidfd);
        return ended();
    }
    for (;;) {
        if (ended())
            return true;
        if (left_until(deadline).count() == 0)
            return false;
        ::poll(nullptr, 0, 10);
    }
}

// Kills the child `pid` and reaps it: for a test's tear-down. A killed process ends, but a loaded
// machine may take a while to let it; one that does not end in the bound is reported and left.
inline void kill_and_reap(pid_t pid, std::chrono::milliseconds bound = kGenerousBound)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    if (!wait_for_child(pid, bound))
        std::fprintf(stderr, "process %d did not end within %lld ms of SIGKILL\n", static_cast<int>(pid),
            static_cast<long long>(bound.count()));
}

// The wait status of the child `pid` once it has ended within `bound`, reaped. A child that has
// not is reported as "<what> did not end within N ms", killed and reaped, and none is returned:
// a test goes on to fail instead of leaving the child behind.
inline std::optional<int> child_status_within(pid_t pid, std::chrono::milliseconds bound, char const* what)
{
    if (auto status = wait_for_child(pid, bound))
        return status;
    std::fprintf(stderr, "%s did not end within %lld ms\n", what, static_cast<long long>(bound.count()));
    kill_and_reap(pid);
    return std::nullopt;
}

// What a shell command run by `run_command_within` answered: its wait status (none when it did
// not end in time and was killed) and what it wrote.
struct CommandRun {
    std::optional<int> status;
    std::string output;
    bool succeeded() const { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0; }
};

// Runs `command` through /bin/sh in a process group of its own, reading its output (and its error
// output, unless `capture_errors` is false: it then goes where the test's own goes) until it ends
// or `bound` passes; a command still running then (or a child of it holding the output open) is
// killed with its whole group and reported. For tests that run a tool by its command line: a
// pipe read without a bound hangs the run when the tool does.
inline CommandRun run_command_within(std::string const& command, bool capture_errors = true,
    std::chrono::milliseconds bound = kGenerousBound)
{
    using namespace bounded_waits_detail;
    CommandRun run;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    if (capture_errors)
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char const* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
    pid_t child = -1;
    int const spawned = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        ::close(pipe_fds[0]);
        run.output = std::string("cannot run /bin/sh: ") + std::strerror(spawned);
        return run;
    }
    auto const deadline = std::chrono::steady_clock::now() + bound;
    char buffer[4096];
    bool ended = false;
    while (readable_before(pipe_fds[0], deadline)) {
        ssize_t const n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ended = true;
            break;
        }
    }
    ::close(pipe_fds[0]);
    if (ended)
        run.status = wait_for_child(child, left_until(deadline));
    if (!run.status) {
        std::fprintf(stderr, "\"%s\" did not end within %lld ms\n", command.c_str(), static_cast<long long>(bound.count()));
        ::kill(-child, SIGKILL);
        kill_and_reap(child);
    }
    return run;
}

// Asks `condition` every `period` until it holds or `bound` has passed; whether it held. For
// what gives no notice when it changes (another process's files or state): a wait for another
// thread of this process waits on what that thread signals instead.
template<typename Condition>
bool poll_within(Condition condition, std::chrono::milliseconds bound,
    std::chrono::milliseconds period = std::chrono::milliseconds(10))
{
    auto const deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (condition())
            return true;
        auto const left = bounded_waits_detail::left_until(deadline);
        if (left.count() == 0)
            return condition();
        ::poll(nullptr, 0, static_cast<int>(std::min(left, period).count()));
    }
}

}
