/*
 * Starts Xvfb as a child process and learns its display number through the -displayfd pipe, giving
 * up after a bounded poll. The child gets the pipe's write end as descriptor 3, its stdout on
 * /dev/null and its stderr in a temporary log whose tail goes into the failure text when no number
 * arrives. The destructor sends SIGTERM and reaps the child, killing it if it outlasts the wait.
 */
#include "XvfbServer.h"
#include "platform/user/BoundedWaits.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous: under a loaded machine's many sanitized tests a server's start has taken over 15 s.
constexpr int start_timeout_ms = 60000;

// The last lines of the server's own messages, for a start that failed.
std::string tail_of(std::string const& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    constexpr std::size_t kKept = 1000;
    // Keeps the last 1000 bytes, where a start's error usually ends.
    return text.size() > kKept ? text.substr(text.size() - kKept) : text;
}

// Walks PATH entries split at ':' and returns the first executable Xvfb; an empty entry tests
// "/Xvfb", and with PATH unset /usr/bin and /bin are searched.
std::string find_xvfb()
{
    char const* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        std::string candidate = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

}

XvfbServer::XvfbServer(std::vector<std::string> const& extra)
{
    std::string xvfb = find_xvfb();
    if (xvfb.empty()) {
        m_installed = false;
        m_failure = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_failure = "pipe failed";
        return;
    }
    char log_name[] = "/tmp/xvfb-log-XXXXXX";
    // On failure log is -1 and the child's stderr falls back to /dev/null.
    int const log = ::mkostemp(log_name, O_CLOEXEC);
    m_pid = ::fork();
    // dup2 onto 3 gives a copy without close-on-exec, so only that end of the pipe survives exec,
    // matching "-displayfd 3".
    if (m_pid == 0) {
        ::dup2(fds[1], 3);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(log >= 0 ? log : devnull, 2);
        // No GLX: nothing under test draws with OpenGL, and loading its software renderer
        // doubles the server's start, which under a loaded machine's tests has run past the
        // bound below.
        std::vector<char const*> argv { xvfb.c_str(), "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
            "tcp", "-noreset", "-extension", "GLX" };
        for (auto const& option : extra)
            argv.push_back(option.c_str());
        argv.push_back(nullptr);
        ::execv(xvfb.c_str(), const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    // Xvfb writes the number then a newline: "42\n" gives ":42". A timeout, end of file from a
    // dead child or a read error leaves m_display empty; EINTR restarts the wait with the full
    // timeout.
    for (;;) {
        pollfd fd { fds[0], POLLIN, 0 };
        int ready = ::poll(&fd, 1, start_timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (ready <= 0 || ::read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n') {
            m_display = ":" + number;
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (m_display.empty())
        m_failure = "Xvfb did not report a display within the time limit; its messages:\n" + tail_of(log_name);
    if (log >= 0) {
        ::close(log);
        ::unlink(log_name);
    }
}

XvfbServer::~XvfbServer()
{
    // A fork that failed leaves -1, and no child exists to stop.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Waits a bounded time after SIGTERM, then kills and reaps so no zombie or stray server
    // remains.
    if (!platform::testing::wait_for_child(m_pid, platform::testing::kGenerousBound))
        platform::testing::kill_and_reap(m_pid);
}
