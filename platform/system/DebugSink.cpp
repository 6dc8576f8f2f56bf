#include "platform/system/DebugSink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

namespace {

// Traces at the higher levels hold keys and passwords, so the file is its owner's alone: made
// 0600 whatever the umask, never reached through a link, and an existing file that another
// user could read (or that is not a file or pipe of ours) is left alone, with one line on
// standard error saying why, and the traces go to standard error. A pipe is opened without
// waiting for its reader: with none, the traces go to standard error too.
int open_trace_file(char const* path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        return fd;
    }
    if (errno == EEXIST)
        fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        bool link = errno == ELOOP;
        std::fprintf(stderr, "ZORVEL_TRACE_FILE %s: not written: %s; traces go to standard error\n", path,
            link ? "it is a symbolic link" : std::strerror(errno));
        return -1;
    }
    struct stat info {};
    char const* refused = nullptr;
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)))
        refused = "it is neither a regular file nor a pipe";
    else if (info.st_uid != ::geteuid())
        refused = "it belongs to another user";
    else if (info.st_mode & (S_IRWXG | S_IRWXO))
        refused = "other users have access to it (mode 0600 is needed: traces hold keys and passwords)";
    if (refused) {
        std::fprintf(stderr, "ZORVEL_TRACE_FILE %s: not written: %s; traces go to standard error\n", path, refused);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

}

DebugSink& DebugSink::the()
{
    static DebugSink sink;
    return sink;
}

DebugSink::DebugSink() = default;

int DebugSink::destination()
{
    if (m_opened)
        return m_fd;
    m_opened = true;
    m_fd = STDERR_FILENO;
    if (char const* path = std::getenv("ZORVEL_TRACE_FILE"); path && *path) {
        if (int fd = open_trace_file(path); fd >= 0)
            m_fd = fd;
    }
    return m_fd;
}

void DebugSink::write(std::string_view text)
{
    std::string line(text);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::lock_guard lock(m_mutex);
    if (!m_captures.empty()) {
        std::string_view shown(line.data(), line.size() - 1);
        for (auto const& [id, capture] : m_captures)
            capture(shown);
        return;
    }
    int fd = destination();
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void DebugSink::write_to_captures(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    std::lock_guard lock(m_mutex);
    for (auto const& [id, capture] : m_captures)
        capture(text);
}

int DebugSink::add_capture(Capture capture)
{
    std::lock_guard lock(m_mutex);
    int id = m_next_capture++;
    m_captures.emplace_back(id, std::move(capture));
    return id;
}

void DebugSink::remove_capture(int id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_captures, [id](auto const& entry) { return entry.first == id; });
}

bool DebugSink::has_captures() const
{
    std::lock_guard lock(m_mutex);
    return !m_captures.empty();
}

}
