#include "wlan/sim/ProfileStore.h"

#include "platform/system/ParseInteger.h"
#include "platform/system/ReadFile.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/StoredProfiles.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace wlan::sim {

using profile::name_of;
using profile::same_name;

namespace {

constexpr char kProfilesKey[] = "profiles";
constexpr char kActiveKey[] = "active_profile";
constexpr char kPacKey[] = "pac_lists";
constexpr char kDeleteFlagKey[] = "delete_flag";

void sanitise_pac(PAC_ENTRY& e)
{
    e.Name[sizeof e.Name - 1] = '\0';
    e.Path[sizeof e.Path - 1] = '\0';
}

// A PAC list from a profile file names files of another machine or user: only entries that
// name a PAC file (".pac" in any case) are kept, so that nothing else is ever offered for
// deletion as one.
bool names_pac_file(PAC_ENTRY const& e)
{
    std::size_t const length = strnlen(e.Path, sizeof e.Path);
    return length > 4 && strncasecmp(e.Path + length - 4, ".pac", 4) == 0;
}

auto by_name(std::string_view name)
{
    return [name](WLANPROFILE const& p) { return same_name(name_of(p), name); };
}

}

std::vector<WLANPROFILE> ProfileStore::profiles() const { return m_store.stored_profiles()->list(); }

std::optional<WLANPROFILE> ProfileStore::find(std::string_view name) const
{
    auto const stored = m_store.stored_profiles();
    WLANPROFILE const* found = stored->find(name);
    return found ? std::optional<WLANPROFILE>(*found) : std::nullopt;
}

std::string ProfileStore::active_name() const
{
    std::string name = m_store.read_text(kActiveKey).value_or("");
    return std::string(profile::cut_on_character(name, PROFILE_NAME_SIZE - 1));
}

bool ProfileStore::set_active_name(std::string_view name) { return m_store.write_text(kActiveKey, std::string(name)); }

ProfileStore::ProfileStore(Store& store)
    : m_store(store)
{
    // A writer killed in the middle of a change left its journal: the lock's first holder
    // finishes the change, so nothing read here is half of one.
    if (m_store.journal_pending())
        StoreLock lock(m_store);
}

int ProfileStore::write(std::string_view old_name, WLANPROFILE record)
{
    StoreLock lock(m_store);
    if (!lock.held())
        return kFailed;
    profile::sanitise(record);
    std::string const name = name_of(record);
    auto list = profiles();
    auto old = old_name.empty() ? list.end() : std::find_if(list.begin(), list.end(), by_name(old_name));
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it != old && same_name(name_of(*it), name))
            return kNameTaken;
    auto lists = pac_lists();
    std::string const previous = old == list.end() ? std::string() : name_of(*old);
    if (old == list.end()) {
        list.push_back(record);
    } else {
        *old = record;
    }
    if (!same_name(previous, name)) {
        // The new name starts with the old name's list, or none: never one left under it before.
        std::erase_if(lists, [&](PacList const& l) { return same_name(l.name, name); });
        for (auto& l : lists)
            if (!previous.empty() && same_name(l.name, previous))
                l.name = name;
    }
    return commit(list, lists) ? kOk : kFailed;
}

bool ProfileStore::remove(std::string_view name, std::uint32_t flag)
{
    StoreLock lock(m_store);
    if (!lock.held())
        return false;
    auto list = profiles();
    auto it = std::find_if(list.begin(), list.end(), by_name(name));
    if (it == list.end())
        return false;
    std::string const removed = name_of(*it);
    list.erase(it);
    auto const* f = reinterpret_cast<std::uint8_t const*>(&flag);
    std::vector<Store::Change> also { { kDeleteFlagKey, std::vector<std::uint8_t>(f, f + sizeof flag) } };
    if (same_name(active_name(), removed))
        also.push_back({ kActiveKey, std::vector<std::uint8_t>() });
    return commit(list, pac_lists(), std::move(also));
}

// The profiles and their PAC lists change in one step; a list whose profile is gone (left by an
// older writer killed between the two) goes with it, so no later profile of that name inherits
// it. The list of the connection without profile (name "") has no profile to lose.
bool ProfileStore::commit(std::vector<WLANPROFILE> const& list, std::vector<PacList> lists, std::vector<Store::Change> also)
{
    std::erase_if(lists, [&](PacList const& l) { return !l.name.empty() && std::none_of(list.begin(), list.end(), by_name(l.name)); });
    auto const* p = reinterpret_cast<std::uint8_t const*>(list.data());
    also.push_back({ kProfilesKey, std::vector<std::uint8_t>(p, p + list.size() * sizeof(WLANPROFILE)) });
    // No lists and no key yet are the same: the key is not made for nothing.
    auto pacs = pac_bytes(lists);
    if (!pacs.empty() || m_store.read(kPacKey))
        also.push_back({ kPacKey, std::move(pacs) });
    return m_store.write_together(also);
}

std::optional<std::uint32_t> ProfileStore::last_delete_flag() const { return m_store.read_u32(kDeleteFlagKey); }

std::optional<std::uint32_t> ProfileStore::lowest_free_id(std::vector<WLANPROFILE> const& list) const
{
    std::vector<bool> taken(kLastId + 1, false);
    for (auto const& p : list)
        if (p.nProfileID <= kLastId)
            taken[p.nProfileID] = true;
    for (std::uint32_t id = kFirstId; id <= kLastId; ++id)
        if (!taken[id])
            return id;
    return std::nullopt;
}

std::string ProfileStore::next_id() const
{
    auto const id = lowest_free_id(profiles());
    return std::to_string(id.value_or(0));
}

// No free ID comes first: the editor then closes instead of asking for another number.
int ProfileStore::check_id(std::string_view id_text) const
{
    auto const list = profiles();
    if (!lowest_free_id(list))
        return kNoIdLeft;
    auto const id = platform::system::parse_integer<std::uint32_t>(id_text);
    if (!id || *id < kFirstId || *id > kLastId)
        return kIdTaken;
    bool const taken = std::any_of(list.begin(), list.end(), [&](WLANPROFILE const& p) { return p.nProfileID == *id; });
    return taken ? kIdTaken : kIdFree;
}

bool ProfileStore::name_taken(std::string_view name) const { return find(name).has_value(); }

// [SECTION] PAC lists: one store key holding, per list, its 128-byte name, its count and its
// entries. A damaged tail is dropped; the lists before it stay.
std::vector<ProfileStore::PacList> ProfileStore::pac_lists() const
{
    std::vector<PacList> out;
    auto const bytes = m_store.read(kPacKey).value_or(std::vector<std::uint8_t>());
    std::size_t at = 0;
    while (bytes.size() - at >= PROFILE_NAME_SIZE + 4) {
        PacList list;
        list.name = profile::read_text(reinterpret_cast<char const*>(bytes.data() + at), PROFILE_NAME_SIZE);
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + at + PROFILE_NAME_SIZE, 4);
        at += PROFILE_NAME_SIZE + 4;
        if (count > kMaxPacEntries || std::size_t(count) * sizeof(PAC_ENTRY) > bytes.size() - at)
            break;
        list.entries.resize(count);
        if (count)
            std::memcpy(list.entries.data(), bytes.data() + at, count * sizeof(PAC_ENTRY));
        at += count * sizeof(PAC_ENTRY);
        for (auto& e : list.entries)
            sanitise_pac(e);
        out.push_back(std::move(list));
    }
    return out;
}

std::vector<std::uint8_t> ProfileStore::pac_bytes(std::vector<PacList> const& lists)
{
    std::vector<std::uint8_t> bytes;
    for (auto const& l : lists) {
        char name[PROFILE_NAME_SIZE] {};
        profile::write_text(name, l.name);
        std::uint32_t const count = std::uint32_t(l.entries.size());
        bytes.insert(bytes.end(), name, name + sizeof name);
        auto const* c = reinterpret_cast<std::uint8_t const*>(&count);
        bytes.insert(bytes.end(), c, c + 4);
        auto const* e = reinterpret_cast<std::uint8_t const*>(l.entries.data());
        bytes.insert(bytes.end(), e, e + l.entries.size() * sizeof(PAC_ENTRY));
    }
    return bytes;
}

// A list whose profile is gone is no one's: it is never handed to a later profile of that name.
std::vector<PAC_ENTRY> ProfileStore::pac_list(std::string_view name) const
{
    if (!name.empty() && !name_taken(name))
        return {};
    for (auto& l : pac_lists())
        if (same_name(l.name, name))
            return std::move(l.entries);
    return {};
}

bool ProfileStore::set_pac_list(std::string_view name, std::vector<PAC_ENTRY> entries)
{
    if (entries.size() > kMaxPacEntries)
        return false;
    for (auto& e : entries)
        sanitise_pac(e);
    StoreLock lock(m_store);
    if (!lock.held() || (!name.empty() && !name_taken(name)))
        return false;
    auto lists = pac_lists();
    std::erase_if(lists, [&](PacList const& l) { return same_name(l.name, name); });
    if (!entries.empty())
        lists.push_back({ std::string(name), std::move(entries) });
    return commit(profiles(), std::move(lists));
}

int ProfileStore::copy_pac_list(std::string_view name, PAC_ENTRY* entries, std::uint32_t& count) const
{
    auto const list = pac_list(name);
    std::uint32_t const needed = std::uint32_t(list.size());
    if (!entries) {
        count = needed;
        return kOk;
    }
    if (count < needed) {
        count = needed;
        return kBufferTooSmall;
    }
    std::copy(list.begin(), list.end(), entries);
    count = needed;
    return kOk;
}

// [SECTION] ".prof" files

int ProfileStore::export_profile(std::string_view name, std::string const& path) const
{
    auto const record = find(name);
    if (!record || path.empty())
        return kFailed;
    ProfileFileEntry entry { *record, pac_list(name) };
    return replace_file(path, format_profile_file({ entry })) ? kOk : kFailed;
}

int ProfileStore::import_profile(std::string const& path)
{
    std::string text;
    if (platform::system::read_regular_file(path, text, kMaxFileBytes) != platform::system::ReadFileError::None)
        return kUnreadable;
    ProfileFileEntry entry;
    auto const* data = reinterpret_cast<std::uint8_t const*>(text.data());
    switch (parse_profile_file({ data, text.size() }, entry)) {
    case ProfileFileError::None: break;
    case ProfileFileError::NoProfile: return kNoProfile;
    case ProfileFileError::MoreThanOne: return kMoreThanOne;
    case ProfileFileError::Malformed: return kUnreadable;
    }
    profile::sanitise(entry.record);
    std::string const name = name_of(entry.record);
    if (name.empty())
        return kNoName;
    StoreLock lock(m_store);
    if (!lock.held())
        return kCannotWrite;
    auto list = profiles();
    if (std::any_of(list.begin(), list.end(), by_name(name)))
        return kNameTaken;
    bool const id_taken = std::any_of(list.begin(), list.end(), [&](WLANPROFILE const& p) { return p.nProfileID == entry.record.nProfileID; });
    if (id_taken || entry.record.nProfileID < kFirstId || entry.record.nProfileID > kLastId) {
        auto const id = lowest_free_id(list);
        if (!id)
            return kUnreadable;
        entry.record.nProfileID = *id;
    }
    std::erase_if(entry.pacs, [](PAC_ENTRY const& e) { return !names_pac_file(e); });
    if (entry.pacs.size() > kMaxPacEntries)
        return kUnreadable;
    for (auto& e : entry.pacs)
        sanitise_pac(e);
    // The record and its PAC list arrive together or not at all.
    list.push_back(entry.record);
    auto lists = pac_lists();
    std::erase_if(lists, [&](PacList const& l) { return same_name(l.name, name); });
    if (!entry.pacs.empty())
        lists.push_back({ name, std::move(entry.pacs) });
    return commit(list, std::move(lists)) ? kImported : kCannotWrite;
}

}
