// The persistent store of everything the programs keep through the outside libraries:
// profiles, the active profile, WPS and advanced settings, registry-like values, the radio
// state and operating mode. One file per key in a per-user folder; every write goes to a
// temporary file that is flushed and then renamed over the old one, so a reader (another
// process included) sees either the old or the new value, never a part of one.
//
// Writers take the store's lock (StoreLock) around a read-modify-write, so two writers, in one
// process or in two, never lose each other's change; keys that must change together are written
// through a journal (Store::write_together), so a writer killed between them leaves either
// all the old values or, once the journal is replayed, all the new ones.
#pragma once

#include "wlan/api/Profile.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wlan::sim {

class StoredProfiles;
class StoredProfilesCache;

// Writes `bytes` to a temporary file beside `target`, flushes it and renames it over the target,
// so the target is either its old or its new content. The temporary ("<target>.tmp.<pid>.<random>")
// is made new (never an existing file, never through a link), readable by its owner only, and
// removed when anything fails; `before_rename` runs once it is complete. Temporaries that writers
// since killed left in the folder are removed first.
bool replace_file(std::string const& target, std::vector<std::uint8_t> const& bytes,
    std::function<void()> const& before_rename = {});

// Makes the temporary replace_file writes (its path in `path`): a new file, 0600, open for
// writing; -1 when it cannot be made.
int make_temporary(std::string const& target, std::string& path);

class Store {
public:
    // VXSIM_STORE when set, else $XDG_STATE_HOME/vxsim, else ~/.local/state/vxsim, else (no
    // HOME) /tmp/vxsim-<uid> when it is this user's alone (PrivateFolder.h).
    static std::string default_folder();

    // Opens (and makes) the folder, removing the temporaries that killed writers left behind.
    explicit Store(std::string folder);
    std::string const& folder() const { return m_folder; }
    std::string path_of(std::string const& key) const;

    // The largest value read; a larger file is absent.
    static constexpr std::size_t kMaxValueBytes = 16u << 20;
    std::optional<std::vector<std::uint8_t>> read(std::string const& key) const;
    // Each write and removal holds the store's lock; false when it cannot be had in time or
    // the value cannot be written (a full disk, a folder not writable).
    bool write(std::string const& key, std::vector<std::uint8_t> const& bytes);
    bool remove(std::string const& key);

    // Writes every value as one change: the values go first to the journal key, then to their
    // keys, and the journal is removed. A writer killed on the way leaves the journal, which the
    // next holder of the lock replays (or the old values when it was killed before the journal
    // was whole). A value of nullopt removes its key. The caller holds the lock.
    using Change = std::pair<std::string, std::optional<std::vector<std::uint8_t>>>;
    bool write_together(std::vector<Change> const& changes);
    // Whether a journal waits to be replayed (a reader then takes the lock, which replays it).
    bool journal_pending() const;

    // How long the calling thread waits for the store's lock: nullopt for as long as it takes
    // (the tools, the library's own threads). A program sets a limit for its user-interface
    // thread, which must not hang on another process; past it the write fails.
    using WaitLimit = std::function<std::optional<std::chrono::milliseconds>()>;
    void set_wait_limit(WaitLimit limit) { m_wait_limit = std::move(limit); }
    std::optional<std::chrono::milliseconds> wait_limit() const { return m_wait_limit ? m_wait_limit() : std::nullopt; }

    std::optional<std::uint32_t> read_u32(std::string const& key) const;
    bool write_u32(std::string const& key, std::uint32_t value);
    std::optional<std::string> read_text(std::string const& key) const;
    bool write_text(std::string const& key, std::string const& text);

    // A fixed-size record; absent or of another size gives nullopt.
    template<typename T>
    std::optional<T> read_record(std::string const& key) const
    {
        auto bytes = read(key);
        if (!bytes || bytes->size() != sizeof(T))
            return std::nullopt;
        T out;
        std::memcpy(&out, bytes->data(), sizeof(T));
        return out;
    }
    template<typename T>
    bool write_record(std::string const& key, T const& value)
    {
        auto const* p = reinterpret_cast<std::uint8_t const*>(&value);
        return write(key, std::vector<std::uint8_t>(p, p + sizeof(T)));
    }

    // Profiles in their stored order; a file whose size is not a multiple of the record is
    // ignored as a whole.
    std::vector<WLANPROFILE> profiles() const;
    // The same, sanitised and indexed by name; parsed again only when the file changed.
    std::shared_ptr<StoredProfiles const> stored_profiles() const;
    // How often stored_profiles() parsed the file; tests count them.
    std::uint64_t profile_parses() const;
    bool save_profiles(std::vector<WLANPROFILE> const& profiles);

    // Called after the temporary file is complete and before it replaces the old one; tests
    // stop the process here to show that the old value survives.
    void set_before_rename_hook(std::function<void()> hook) { m_before_rename = std::move(hook); }

    // Called after a journal is whole and before its values are written; tests stop the process
    // here to show that the next holder of the lock finishes the change.
    void set_journal_hook(std::function<void()> hook) { m_after_journal = std::move(hook); }

private:
    friend class StoreLock;
    bool replay_journal();

    std::string m_folder;
    std::function<void()> m_before_rename;
    std::function<void()> m_after_journal;
    WaitLimit m_wait_limit;
    std::shared_ptr<StoredProfilesCache> m_profiles_cache;
};

// The store's write lock, held while alive: an flock on "store.lock" in the folder, taken
// around the read as well as the write of every read-modify-write. A thread that holds the
// lock of a folder already takes it again at no cost (a writer calls other writers). The
// first holder replays a journal a killed writer left. Without a limit it waits as long as it
// takes; with one (the store's wait limit for the calling thread by default), held() says
// whether it was had in time.
class StoreLock {
public:
    explicit StoreLock(Store& store);
    StoreLock(Store& store, std::optional<std::chrono::milliseconds> limit);
    ~StoreLock();
    StoreLock(StoreLock const&) = delete;
    StoreLock& operator=(StoreLock const&) = delete;

    bool held() const { return m_held; }

private:
    std::string m_folder;
    int m_fd { -1 };
    bool m_held { false };
};

}
