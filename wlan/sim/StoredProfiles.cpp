#include "wlan/sim/StoredProfiles.h"

#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/Store.h"

#include <sys/stat.h>

namespace wlan::sim {

namespace {

std::string lowered(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool same_time(timespec const& a, timespec const& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::int64_t nanoseconds(timespec const& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The kernel stamps files from a clock that advances a tick (at most 10 ms) at a time, and a
// replaced file may get the inode just freed: two versions of equal size written within one
// tick could look alike. A file last written this long before the stat that saw it cannot:
// any later write is stamped later than that. (A writer that sets an old time on purpose
// still changes the inode's change time, which is part of the key.)
constexpr std::int64_t kSettledNs = 50'000'000;

}

StoredProfiles::StoredProfiles(std::vector<WLANPROFILE> records)
    : m_list(std::move(records))
{
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        profile::sanitise(m_list[i]);
        m_index.emplace(lowered(profile::name_of(m_list[i])), i);
    }
}

WLANPROFILE const* StoredProfiles::find(std::string_view name) const
{
    auto const it = m_index.find(lowered(name));
    return it == m_index.end() ? nullptr : &m_list[it->second];
}

bool StoredProfilesCache::FileKey::operator==(FileKey const& other) const
{
    return present == other.present && device == other.device && inode == other.inode && size == other.size
        && same_time(modified, other.modified) && same_time(changed, other.changed);
}

StoredProfilesCache::FileKey StoredProfilesCache::key_of(std::string const& path, bool& settled)
{
    FileKey key;
    struct stat info {};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (::stat(path.c_str(), &info) != 0) {
        // Missing, or not to be looked at: read it as a fresh read would, every time.
        settled = false;
        return key;
    }
    key.present = true;
    key.device = info.st_dev;
    key.inode = info.st_ino;
    key.size = info.st_size;
    key.modified = info.st_mtim;
    key.changed = info.st_ctim;
    settled = nanoseconds(now) - nanoseconds(info.st_mtim) >= kSettledNs;
    return key;
}

// The stat comes before the read: a version written in between is read under the older key,
// which the next stat no longer matches, so it costs one more read and is never missed.
std::shared_ptr<StoredProfiles const> StoredProfilesCache::get(Store const& store)
{
    bool settled = false;
    FileKey const key = key_of(store.path_of("profiles"), settled);
    std::lock_guard lock(m_mutex);
    if (m_profiles && m_key && *m_key == key)
        return m_profiles;
    m_profiles = std::make_shared<StoredProfiles const>(store.profiles());
    ++m_parses;
    if (settled)
        m_key = key;
    else
        m_key.reset();
    return m_profiles;
}

std::uint64_t StoredProfilesCache::parses() const
{
    std::lock_guard lock(m_mutex);
    return m_parses;
}

}
