#include "wlan/sim/Store.h"

#include "platform/system/ParseInteger.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/ReadFile.h"
#include "platform/system/TextSplit.h"
#include "wlan/sim/LiveSequence.h"
#include "wlan/sim/StoredProfiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace wlan::sim {

namespace {

// Every write asks; the folder nearly always exists, and one stat says so.
bool make_folders(std::string const& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    std::string partial;
    if (!path.empty() && path[0] == '/')
        partial = "/";
    for (std::string const& part : platform::system::split_text(path, '/')) {
        if (part.empty())
            continue;
        partial += part + "/";
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool write_all(int fd, std::uint8_t const* data, std::size_t size)
{
    while (size > 0) {
        ssize_t const n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// "<key>.tmp.<pid>.<random>": the temporary of a write, left behind when its process was killed
// between creating and renaming it. Answers the writer's process id.
std::optional<pid_t> temporary_writer(std::string_view name)
{
    auto const tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos)
        return std::nullopt;
    std::string_view rest = name.substr(tmp + 5);
    auto const dot = rest.find('.');
    if (dot == std::string_view::npos || dot + 1 == rest.size()
        || rest.substr(dot + 1).find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    auto pid = platform::system::parse_integer<pid_t>(rest.substr(0, dot));
    return pid && *pid > 0 ? pid : std::nullopt;
}

// Removes this user's temporaries of writers that are gone; a live writer's file is still in
// use, and another user's file is not ours to touch (nor ever opened: see make_temporary).
void remove_stale_temporaries(std::string const& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent const* entry = ::readdir(dir)) {
        auto const writer = temporary_writer(entry->d_name);
        if (!writer || *writer == ::getpid() || ::kill(*writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string random_hex()
{
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != ssize_t(sizeof value))
        value = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (std::uint64_t(::getpid()) << 32);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string folder_of(std::string const& path)
{
    auto const slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Readers of the live log skip it while its counter stands still (LiveSequence.h): a change
// of the log through the store (a compaction replacing it) raises the counter too.
void changed(Store const& store, std::string const& key)
{
    if (key == kLiveLogKey)
        raise_live_sequence(store);
}

}

// A new file under a name nobody could have guessed: an existing file or link of that name (one
// another user planted in a shared folder) is never opened, a clash only costs another name.
int make_temporary(std::string const& target, std::string& path)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        path = target + ".tmp." + std::to_string(::getpid()) + "." + random_hex();
        int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string Store::default_folder()
{
    if (char const* env = std::getenv("VXSIM_STORE"); env && *env)
        return env;
    if (char const* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::string(state) + "/vxsim";
    if (char const* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/vxsim";
    return platform::system::private_fallback_folder("/tmp/vxsim-" + std::to_string(::geteuid()));
}

Store::Store(std::string folder)
    : m_folder(std::move(folder))
    , m_profiles_cache(std::make_shared<StoredProfilesCache>())
{
    make_folders(m_folder);
    remove_stale_temporaries(m_folder);
}

// Keys become file names: letters, digits, '.', '-' and '_' stay, anything else is escaped as
// %XX, so a profile name cannot leave the folder.
std::string Store::path_of(std::string const& key) const
{
    std::string name;
    for (unsigned char c : key) {
        bool const plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || (c == '.' && !name.empty());
        if (plain) {
            name += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    return m_folder + "/" + name;
}

std::optional<std::vector<std::uint8_t>> Store::read(std::string const& key) const
{
    // A key that is not a readable regular file (a folder, a device, a broken disk) is absent,
    // said once on stderr: the programs carry on with their defaults.
    std::string text;
    auto const error = platform::system::read_regular_file(path_of(key), text, kMaxValueBytes);
    if (error == platform::system::ReadFileError::Missing)
        return std::nullopt;
    if (error != platform::system::ReadFileError::None) {
        std::fprintf(stderr, "vxsim: store key %s ignored: %s\n", path_of(key).c_str(), platform::system::to_string(error));
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool replace_file(std::string const& target, std::vector<std::uint8_t> const& bytes, std::function<void()> const& before_rename)
{
    std::string const folder = folder_of(target);
    remove_stale_temporaries(folder);
    std::string tmp;
    int const fd = make_temporary(target, tmp);
    if (fd < 0)
        return false;
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && before_rename)
        before_rename();
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (int const dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Store::write(std::string const& key, std::vector<std::uint8_t> const& bytes)
{
    // A value stored already is left as it is: writing it again changes nothing a reader
    // sees and costs two disk flushes (a program's start stores several unchanged values).
    std::string stored;
    if (platform::system::read_regular_file(path_of(key), stored, kMaxValueBytes) == platform::system::ReadFileError::None
        && std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end(),
            [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        return true;
    make_folders(m_folder);
    StoreLock lock(*this);
    if (!lock.held() || !replace_file(path_of(key), bytes, m_before_rename))
        return false;
    changed(*this, key);
    return true;
}

bool Store::remove(std::string const& key)
{
    StoreLock lock(*this);
    if (!lock.held() || ::unlink(path_of(key).c_str()) != 0)
        return false;
    changed(*this, key);
    return true;
}

std::optional<std::uint32_t> Store::read_u32(std::string const& key) const { return read_record<std::uint32_t>(key); }

bool Store::write_u32(std::string const& key, std::uint32_t value) { return write_record(key, value); }

std::optional<std::string> Store::read_text(std::string const& key) const
{
    auto bytes = read(key);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Store::write_text(std::string const& key, std::string const& text)
{
    return write(key, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<WLANPROFILE> Store::profiles() const
{
    std::vector<WLANPROFILE> out;
    auto bytes = read("profiles");
    // An empty file is no profiles (and an empty vector has no memory to copy into).
    if (!bytes || bytes->empty() || bytes->size() % sizeof(WLANPROFILE) != 0)
        return out;
    out.resize(bytes->size() / sizeof(WLANPROFILE));
    std::memcpy(out.data(), bytes->data(), bytes->size());
    return out;
}

std::shared_ptr<StoredProfiles const> Store::stored_profiles() const { return m_profiles_cache->get(*this); }

std::uint64_t Store::profile_parses() const { return m_profiles_cache->parses(); }

bool Store::save_profiles(std::vector<WLANPROFILE> const& profiles)
{
    auto const* p = reinterpret_cast<std::uint8_t const*>(profiles.data());
    return write("profiles", std::vector<std::uint8_t>(p, p + profiles.size() * sizeof(WLANPROFILE)));
}

// [SECTION] the store's lock and journal

namespace {

constexpr char kLockKey[] = "store.lock";
constexpr char kJournalKey[] = "store.journal";
constexpr char kJournalMagic[4] = { 'V', 'X', 'J', '1' };

// The folders whose lock this thread holds, with how often it took each.
thread_local std::vector<std::pair<std::string, int>> t_held;

std::pair<std::string, int>* held_here(std::string const& folder)
{
    auto it = std::find_if(t_held.begin(), t_held.end(), [&](auto const& h) { return h.first == folder; });
    return it == t_held.end() ? nullptr : &*it;
}

bool lock_within(int fd, std::optional<std::chrono::milliseconds> limit)
{
    if (!limit) {
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    // flock has no time-out: a holder is another process, so look again at growing intervals.
    auto const deadline = std::chrono::steady_clock::now() + *limit;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        auto const now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void put_bytes(std::vector<std::uint8_t>& out, void const* data, std::size_t size)
{
    auto const* p = static_cast<std::uint8_t const*>(data);
    out.insert(out.end(), p, p + size);
}

template<typename T>
bool take(std::vector<std::uint8_t> const& in, std::size_t& at, T& value)
{
    if (in.size() - at < sizeof value)
        return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// "VXJ1", then per change: 1 (a value) or 0 (a removal), the key's length (32 bits) and bytes,
// and for a value its length (64 bits) and bytes.
std::vector<std::uint8_t> format_journal(std::vector<Store::Change> const& changes)
{
    std::vector<std::uint8_t> out(std::begin(kJournalMagic), std::end(kJournalMagic));
    for (auto const& [key, value] : changes) {
        std::uint8_t const present = value ? 1 : 0;
        std::uint32_t const key_size = std::uint32_t(key.size());
        put_bytes(out, &present, 1);
        put_bytes(out, &key_size, 4);
        put_bytes(out, key.data(), key.size());
        if (value) {
            std::uint64_t const size = value->size();
            put_bytes(out, &size, 8);
            put_bytes(out, value->data(), value->size());
        }
    }
    return out;
}

std::optional<std::vector<Store::Change>> parse_journal(std::vector<std::uint8_t> const& in)
{
    if (in.size() < 4 || !std::equal(std::begin(kJournalMagic), std::end(kJournalMagic), in.begin()))
        return std::nullopt;
    std::vector<Store::Change> changes;
    std::size_t at = 4;
    while (at < in.size()) {
        std::uint8_t present = 0;
        std::uint32_t key_size = 0;
        if (!take(in, at, present) || present > 1 || !take(in, at, key_size) || key_size == 0 || in.size() - at < key_size)
            return std::nullopt;
        Store::Change change { std::string(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + key_size)), std::nullopt };
        at += key_size;
        if (present) {
            std::uint64_t size = 0;
            if (!take(in, at, size) || in.size() - at < size)
                return std::nullopt;
            change.second.emplace(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + size));
            at += std::size_t(size);
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

}

StoreLock::StoreLock(Store& store)
    : StoreLock(store, store.wait_limit())
{
}

StoreLock::StoreLock(Store& store, std::optional<std::chrono::milliseconds> limit)
    : m_folder(store.folder())
{
    if (auto* held = held_here(m_folder)) {
        ++held->second;
        m_held = true;
        return;
    }
    make_folders(m_folder);
    m_fd = ::open(store.path_of(kLockKey).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0 || !lock_within(m_fd, limit))
        return;
    m_held = true;
    t_held.emplace_back(m_folder, 1);
    store.replay_journal();
}

StoreLock::~StoreLock()
{
    if (m_held) {
        auto* held = held_here(m_folder);
        if (held && --held->second == 0)
            std::erase_if(t_held, [&](auto const& h) { return h.first == m_folder; });
    }
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor of the lock file releases the lock
}

bool Store::journal_pending() const
{
    return ::access(path_of(kJournalKey).c_str(), F_OK) == 0;
}

// Finishes the change a writer killed after its journal was whole had begun. A journal that
// cannot be read as one is not ours and is dropped; one whose values cannot be written yet
// (a full disk) stays for the next holder.
bool Store::replay_journal()
{
    auto const bytes = read(kJournalKey);
    if (!bytes)
        return true;
    auto const changes = parse_journal(*bytes);
    if (changes) {
        for (auto const& [key, value] : *changes) {
            bool const done = value ? write(key, *value) : (remove(key) || errno == ENOENT);
            if (!done)
                return false;
        }
    }
    return ::unlink(path_of(kJournalKey).c_str()) == 0;
}

bool Store::write_together(std::vector<Change> const& changes)
{
    StoreLock lock(*this);
    if (!lock.held())
        return false;
    // Only what differs is written; one value alone needs no journal (its own write is whole).
    std::vector<Change> before;
    std::vector<Change> differ;
    for (auto const& change : changes) {
        auto value = read(change.first);
        if (value == change.second)
            continue;
        before.emplace_back(change.first, std::move(value));
        differ.push_back(change);
    }
    if (differ.size() <= 1) {
        auto const& [key, value] = differ.empty() ? Change() : differ[0];
        return differ.empty() || (value ? write(key, *value) : (remove(key) || errno == ENOENT));
    }
    if (!write(kJournalKey, format_journal(differ)))
        return false;
    if (m_after_journal)
        m_after_journal();
    auto apply = [&](std::vector<Change> const& values) {
        for (auto const& [key, value] : values)
            if (value ? !write(key, *value) : (!remove(key) && errno != ENOENT))
                return false;
        return true;
    };
    if (apply(differ)) {
        // The change is whole; a journal that could not be removed is replayed once more, harmlessly.
        ::unlink(path_of(kJournalKey).c_str());
        return true;
    }
    // Part of it could not be written: put back what was there, so a failure leaves the old
    // values; when even that fails the journal stays and the next holder finishes the change.
    if (apply(before))
        ::unlink(path_of(kJournalKey).c_str());
    return false;
}

}
