#include "wlan/sim/LiveSequence.h"

#include "wlan/sim/Store.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wlan::sim {

namespace {

// Other processes change the number through their own mappings: only an atomic that needs no
// lock of this process's own is safe there.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);

constexpr off_t kSize = sizeof(std::uint64_t);

// The counter's file is made whole before anyone maps it: its 8 bytes written (so the disk
// holds their block; a mapped hole on a full disk ends the process on its first touch) and
// flushed in a temporary that is then linked under the counter's name, which never replaces a
// counter another process made meanwhile.
bool make_counter(std::string const& path)
{
    std::string tmp;
    int const fd = make_temporary(path, tmp);
    if (fd < 0)
        return false;
    std::uint64_t const zero = 0;
    bool const written = ::write(fd, &zero, sizeof zero) == kSize && ::fsync(fd) == 0;
    ::close(fd);
    bool const linked = written && (::link(tmp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(tmp.c_str());
    return linked;
}

// A counter file shorter than the number (left by an older writer) gets its bytes written the
// same way, never by growing it into a hole.
bool whole(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_size >= kSize)
        return true;
    std::uint64_t const zero = 0;
    return ::pwrite(fd, &zero, sizeof zero, 0) == kSize && ::fsync(fd) == 0;
}

}

LiveSequence::LiveSequence(Store const& store)
{
    std::string const path = store.path_of(kLiveSequenceKey);
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        m_unwritable = !make_counter(path);
        if (!m_unwritable)
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0)
        return;
    void* const map = whole(fd) ? ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map != MAP_FAILED)
        m_value = static_cast<std::uint64_t*>(map);
}

LiveSequence::~LiveSequence()
{
    if (m_value)
        ::munmap(m_value, kSize);
}

// Acquire: a reader that sees a writer's raise sees the log as that writer left it.
std::uint64_t LiveSequence::load() const
{
    return m_value ? std::atomic_ref<std::uint64_t>(*m_value).load(std::memory_order_acquire) : 0;
}

void LiveSequence::raise()
{
    if (m_value)
        std::atomic_ref<std::uint64_t>(*m_value).fetch_add(1, std::memory_order_acq_rel);
}

void raise_live_sequence(Store const& store) { LiveSequence(store).raise(); }

}
