// A small disk of the test's own, to fill up: a tmpfs of a few pages mounted in a private mount
// namespace that a child process holds for the test's life. Every other process (the test, the
// tools, the programs) reaches it through that child's view of the tree, /proc/<pid>/root, so
// nothing is mounted where the rest of the machine would see it. Root takes the mount namespace
// alone; another user takes a user namespace with it, where the kernel allows that. When neither
// works, ready() is false and error() says why: the test fails, it is not skipped.
#pragma once

#include "platform/user/BoundedWaits.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace disk_testing {

class SmallDisk {
public:
    // A tmpfs of `kilobytes` (whole pages) over a new folder under /tmp.
    explicit SmallDisk(unsigned kilobytes)
    {
        char pattern[] = "/tmp/small-disk-XXXXXX";
        if (!::mkdtemp(pattern)) {
            m_error = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        m_mountpoint = pattern;
        // Everything the child needs is made before the fork: it only makes system calls.
        std::string const options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
        std::string const uid_map = "0 " + std::to_string(::getuid()) + " 1\n";
        std::string const gid_map = "0 " + std::to_string(::getgid()) + " 1\n";
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        m_holder = ::fork();
        if (m_holder == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            if (::unshare(CLONE_NEWNS) != 0) {
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                    ::_exit(10);
                if (!write_file("/proc/self/setgroups", "deny") || !write_file("/proc/self/uid_map", uid_map.c_str())
                    || !write_file("/proc/self/gid_map", gid_map.c_str()))
                    ::_exit(11);
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(12);
            if (::mount("tmpfs", m_mountpoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
                ::_exit(13);
            char const byte = 'm';
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(14);
            // Held until the test closes its end (or ends): then the mount goes with the namespace.
            char c;
            while (::read(hold[0], &c, 1) < 0 && errno == EINTR) { }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (m_holder < 0) {
            m_error = std::string("fork: ") + std::strerror(errno);
            ::close(ready[0]);
            return;
        }
        bool const mounted = platform::testing::bounded_waits_detail::readable_before(ready[0], std::chrono::steady_clock::now() + platform::testing::kGenerousBound);
        char byte = 0;
        if (mounted && ::read(ready[0], &byte, 1) == 1) {
            m_path = "/proc/" + std::to_string(m_holder) + "/root" + m_mountpoint;
        } else {
            auto const status = platform::testing::child_status_within(m_holder, platform::testing::kGenerousBound, "the disk's holder");
            m_holder = -1;
            static char const* const kSteps[] = { "unshare (no mount or user namespace allowed)", "the user namespace's id maps",
                "making the mounts private", "mounting the tmpfs", "reporting the mount" };
            int const code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
            m_error = code >= 10 && code <= 14 ? std::string("the small disk failed at ") + kSteps[code - 10]
                                               : std::string("the small disk's holder ended early");
        }
        ::close(ready[0]);
    }

    ~SmallDisk()
    {
        if (m_hold >= 0)
            ::close(m_hold);
        if (m_holder > 0 && !platform::testing::child_status_within(m_holder, platform::testing::kGenerousBound, "the disk's holder"))
            platform::testing::kill_and_reap(m_holder);
        if (!m_mountpoint.empty())
            ::rmdir(m_mountpoint.c_str());
    }
    SmallDisk(SmallDisk const&) = delete;
    SmallDisk& operator=(SmallDisk const&) = delete;

    bool ready() const { return !m_path.empty(); }
    std::string const& error() const { return m_error; }
    // The disk's root as every process of the test reaches it.
    std::string const& path() const { return m_path; }

    // Takes every free block with one file; true when the disk then refuses a byte more.
    bool fill()
    {
        std::string const filler = m_path + "/filler";
        int const fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        char block[4096];
        std::memset(block, 'f', sizeof block);
        std::size_t chunk = sizeof block;
        for (;;) {
            ssize_t const n = ::write(fd, block, chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == ENOSPC) {
                if (chunk == 1)
                    break;
                chunk = 1; // the last partial page, to the byte
                continue;
            }
            if (n <= 0)
                break;
        }
        ::close(fd);
        return full();
    }

    // Whether a new byte can be written anywhere on the disk.
    bool full() const
    {
        std::string const probe = m_path + "/probe";
        int const fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == ENOSPC;
        bool const refused = ::write(fd, "p", 1) < 0 && errno == ENOSPC;
        ::close(fd);
        ::unlink(probe.c_str());
        return refused;
    }

    // Gives the space back.
    void free_space() { ::unlink((m_path + "/filler").c_str()); }

private:
    static bool write_file(char const* path, char const* text)
    {
        int const fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool const whole = ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
        ::close(fd);
        return whole;
    }

    std::string m_mountpoint;
    std::string m_path;
    std::string m_error;
    pid_t m_holder { -1 };
    int m_hold { -1 };
};

}
