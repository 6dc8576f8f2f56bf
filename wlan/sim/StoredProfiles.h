// The stored profiles as the library's calls read them, parsed once per version of the store's
// "profiles" file: a program that asks about each of a thousand profiles in turn does not read
// and sanitise the whole file a thousand times. Every read still looks at the file (a stat), so
// a change another process renamed in, or a file truncated in place, shows at once.
#pragma once

#include "wlan/api/Profile.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wlan::sim {

class Store;

// One version of the file: the records in stored order, each sanitised, and where the first
// profile of each name (without regard to case) stands.
class StoredProfiles {
public:
    explicit StoredProfiles(std::vector<WLANPROFILE> records);
    std::vector<WLANPROFILE> const& list() const { return m_list; }
    WLANPROFILE const* find(std::string_view name) const;

private:
    std::vector<WLANPROFILE> m_list;
    std::unordered_map<std::string, std::size_t> m_index;
};

// The last version read, and what identified the file then. Safe to use from several threads.
class StoredProfilesCache {
public:
    std::shared_ptr<StoredProfiles const> get(Store const& store);
    // How often the file was read and parsed; tests count them.
    std::uint64_t parses() const;

private:
    // The file as a stat saw it: another version has another inode (a rename), size or times.
    struct FileKey {
        bool present { false };
        dev_t device {};
        ino_t inode {};
        off_t size {};
        timespec modified {};
        timespec changed {};
        bool operator==(FileKey const& other) const;
    };
    // `settled` says whether a later change must give another key (see the .cpp).
    static FileKey key_of(std::string const& path, bool& settled);

    mutable std::mutex m_mutex;
    std::optional<FileKey> m_key;
    std::shared_ptr<StoredProfiles const> m_profiles;
    std::uint64_t m_parses { 0 };
};

}
