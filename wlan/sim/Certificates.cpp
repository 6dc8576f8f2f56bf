/*
 * Builds the certificate list from the world's certificates, then applies the add and remove
 * sections kept in the store's "certs.ini" in their order. Texts, dates and data a section leaves
 * empty are then filled from the certificate's file, read through a cache keyed by path and write
 * time. Data still missing becomes a digest of the id. Writers only append sections, under the
 * store lock. Values are escaped so that each stays on one line and reads back the same after
 * trimming.
 */
#include "wlan/sim/Certificates.h"

#include "wlan/sim/KeyMaterial.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/X509File.h"
#include "platform/system/ReadFile.h"
#include "platform/system/TextSplit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace wlan::sim {

namespace {

constexpr char kStoredKey[] = "certs.ini";

// What a certificate file holds, read once for each path and version of the file: every
// listing of the stores and every 802.1X check reads the same few files.
std::optional<X509Facts> cached_x509_file(std::string const& path)
{
    // When the write time cannot be read, the stamp is 0, so a file that is missing on every call
    // is read only once.
    std::error_code error;
    auto const changed = std::filesystem::last_write_time(path, error);
    auto const stamp = error ? 0 : changed.time_since_epoch().count();
    // The cache is static and shared by every caller, so the mutex guards each lookup and insert;
    // entries here are replaced but never removed.
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::int64_t, std::optional<X509Facts>>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    // A failed read (nullopt) is cached as well, so it is retried only once the file's write time
    // changes.
    if (it == cache.end() || it->second.first != stamp)
        it = cache.insert_or_assign(path, std::pair(std::int64_t(stamp), read_x509_file(path))).first;
    return it->second.second;
}

// Fills the texts and data the section left out from the certificate's file; false when the
// file cannot be read as a certificate.
bool fill_from_file(CertEntry& cert)
{
    // Without a file there is nothing to fill, which counts as success.
    if (cert.file.empty())
        return true;
    auto const facts = cached_x509_file(cert.file);
    if (!facts)
        return false;
    // Only empty fields are filled, so keys given in the section win; the subject and issuer are
    // cut to the 255 characters set_cert_key accepts.
    if (cert.issued_to.empty())
        cert.issued_to = facts->subject.substr(0, 255);
    if (cert.issued_by.empty())
        cert.issued_by = facts->issuer.substr(0, 255);
    if (cert.expires.empty())
        cert.expires = facts->expiry_date;
    // The data defaults to the file's thumbprint bytes.
    if (cert.data.empty())
        cert.data.assign(facts->thumbprint.begin(), facts->thumbprint.end());
    return true;
}

// Checks only the shape YYYY/MM/DD; "9999/99/99" passes.
bool is_date(std::string const& text)
{
    if (text.size() != 10 || text[4] != '/' || text[7] != '/')
        return false;
    for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 })
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Two uppercase digits per byte, so {0x0A, 0xFF} gives "0AFF"; no bytes give "", which
// format_cert_section then leaves out.
std::string hex_of(std::vector<std::uint8_t> const& bytes)
{
    std::string out;
    char two[3];
    for (auto b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

std::string trim(std::string const& s)
{
    // Only spaces, tabs and carriage returns are trimmed; an all-blank line gives "".
    auto const b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool is_control(char c)
{
    auto const u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A text of certs.ini on one line, whatever the certificate it came from holds: a backslash as
// "\\", a line feed as "\n", other control characters and a space at either end as "\xNN".
std::string escape_value(std::string const& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        // Spaces at either end are escaped because the reader trims values; " a" is written as
        // "\x20a", and a lone " " is escaped too.
        bool const edge_space = c == ' ' && (i == 0 || i + 1 == text.size());
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (is_control(c) || edge_space) {
            // Five bytes hold the four characters of "\xNN" and the terminator.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
            out += code;
        } else
            out += c;
    }
    return out;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The reverse of escape_value; a backslash that starts no escape stays as it is, as in files
// written before texts were escaped.
std::string unescape_value(std::string const& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the end of the text, next is '\0', so a trailing backslash is copied unchanged.
        char const next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '\\' || next == 'n')) {
            out += next == 'n' ? '\n' : '\\';
            ++i;
        } else if (text[i] == '\\' && next == 'x' && i + 3 < text.size() && hex_digit(text[i + 2]) >= 0 && hex_digit(text[i + 3]) >= 0) {
            // "\x41" becomes 'A'.
            out += char(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
            i += 3;
        } else
            out += text[i];
    }
    return out;
}

struct StoredChange {
    CertEntry cert;
    bool removed { false };
};

// The changes kept in the store, in their order; a section that does not read is skipped.
std::vector<StoredChange> stored_changes(Store const& store)
{
    std::vector<StoredChange> out;
    auto const text = store.read_text(kStoredKey);
    if (!text)
        return out;
    platform::system::LineReader lines(*text);
    bool valid = false;
    for (std::string_view raw; lines.next(raw);) {
        std::string const line = trim(std::string(raw));
        // The length check requires a non-empty id between "[cert:" and "]"; "[cert:]" is not
        // taken as a header.
        if (line.size() > 7 && line.rfind("[cert:", 0) == 0 && line.back() == ']') {
            out.push_back({});
            out.back().cert.id = line.substr(6, line.size() - 7);
            // A section starts with no data, so that current_certs can fill it from the file or
            // the default.
            out.back().cert.data.clear();
            valid = true;
            continue;
        }
        auto const eq = line.find('=');
        // Lines before the first header, or after a rejected section, are ignored until the next
        // header.
        if (out.empty() || !valid || eq == std::string::npos)
            continue;
        std::string const key = trim(line.substr(0, eq));
        std::string const value = unescape_value(trim(line.substr(eq + 1)));
        if (key == "removed") {
            // Only the value "1" marks a removal; any other value cancels an earlier "removed"
            // line of the same section.
            out.back().removed = value == "1";
            continue;
        }
        bool known = true;
        // A bad value or an unknown key drops the whole section, and its remaining lines are
        // ignored, so earlier changes to that id stand.
        if (!set_cert_key(out.back().cert, key, value, known).empty() || !known) {
            out.pop_back();
            valid = false;
        }
    }
    return out;
}

// Drops every entry with the change's id and then appends it unless it is a removal, so a re-added
// certificate moves to the end; removing an unknown id does nothing.
void apply(std::vector<CertEntry>& certs, StoredChange const& change)
{
    auto const same = [&](CertEntry const& c) { return c.id == change.cert.id; };
    certs.erase(std::remove_if(certs.begin(), certs.end(), same), certs.end());
    if (!change.removed)
        certs.push_back(change.cert);
}

}

std::vector<std::uint8_t> default_cert_data(std::string const& id)
{
    // Each id gets the same 20 bytes on every run.
    auto const digest = sha1_of(std::span(reinterpret_cast<std::uint8_t const*>(id.data()), id.size()));
    return std::vector<std::uint8_t>(digest.begin(), digest.end());
}

std::string set_cert_key(CertEntry& cert, std::string const& key, std::string const& value, bool& known)
{
    // Returns an error text, or "" on success; a rejected value or an unknown key (known false)
    // leaves the entry unchanged.
    known = true;
    auto text = [&](std::string& field) {
        // The 255-character limit also holds for the file path.
        if (value.size() > 255)
            return std::string("at most 255 characters");
        field = value;
        return std::string();
    };
    if (key == "store") {
        if (value != "MY" && value != "ROOT")
            return "expected MY or ROOT";
        cert.store = value;
        return {};
    }
    if (key == "issued_to") return text(cert.issued_to);
    if (key == "issued_by") return text(cert.issued_by);
    if (key == "friendly") return text(cert.friendly);
    if (key == "file") return text(cert.file);
    if (key == "expires") {
        if (!is_date(value))
            return "expected YYYY/MM/DD";
        cert.expires = value;
        return {};
    }
    if (key == "data") {
        auto const bytes = decode_hex(value);
        // Rejects text that decode_hex refuses, as well as zero bytes or more than kMaxCertData
        // bytes.
        if (!bytes || bytes->empty() || bytes->size() > kMaxCertData)
            return "expected 1 to " + std::to_string(kMaxCertData) + " bytes as hexadecimal digits";
        cert.data.assign(bytes->begin(), bytes->end());
        return {};
    }
    known = false;
    return {};
}

std::string locate_cert_file(CertEntry& cert, std::string const& folder)
{
    if (cert.file.empty())
        return {};
    // A relative path is joined to the folder, and cert.file keeps the joined path even when the
    // read below fails.
    if (cert.file.front() != '/' && !folder.empty())
        cert.file = folder + "/" + cert.file;
    std::string text;
    // The file is read only to check that it is a readable regular file within kMaxX509Bytes;
    // parsing waits for fill_from_file.
    if (platform::system::read_regular_file(cert.file, text, kMaxX509Bytes) != platform::system::ReadFileError::None)
        return "cannot read a certificate from " + cert.file;
    return {};
}

std::string resolve_cert_file(CertEntry& cert, std::string const& folder)
{
    if (auto error = locate_cert_file(cert, folder); !error.empty())
        return error;
    if (!fill_from_file(cert))
        return "cannot read a certificate from " + cert.file;
    return {};
}


// The file key is not written: the values already filled from it are written in its place.
std::string format_cert_section(CertEntry const& cert, bool removed)
{
    std::string out = "[cert:" + cert.id + "]\n";
    // A removal section carries only its marker.
    if (removed)
        return out + "removed = 1\n";
    out += "store = " + cert.store + "\n";
    auto put = [&](char const* key, std::string const& value) {
        if (!value.empty())
            out += std::string(key) + " = " + escape_value(value) + "\n";
    };
    put("issued_to", cert.issued_to);
    put("issued_by", cert.issued_by);
    put("expires", cert.expires);
    put("friendly", cert.friendly);
    put("data", hex_of(cert.data));
    return out;
}

std::vector<CertEntry> current_certs(WorldSpec const& world, Store const* store)
{
    std::vector<CertEntry> certs = world.certs;
    if (store)
        for (auto const& change : stored_changes(*store))
            apply(certs, change);
    // Filling after all changes are applied also covers files named by stored sections.
    for (auto& c : certs) {
        // A file that cannot be read as a certificate leaves the keys given beside it.
        fill_from_file(c);
        if (c.data.empty())
            c.data = default_cert_data(c.id);
    }
    return certs;
}

std::optional<CertEntry> find_cert(WorldSpec const& world, Store const* store, std::string const& id)
{
    // Rebuilds the whole list on each call and returns the first entry with the id.
    for (auto& c : current_certs(world, store))
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::string store_cert_added(Store& store, CertEntry const& cert)
{
    // Brackets would end the "[cert:" header early, and a control character such as a line feed
    // would split it across lines.
    if (cert.id.empty() || cert.id.find_first_of("[]") != std::string::npos || std::any_of(cert.id.begin(), cert.id.end(), is_control))
        return "a certificate id without brackets or control characters";
    // Under the store's lock from the read to the write: a change appended by another writer in
    // between would be lost with the old text.
    StoreLock lock(store);
    if (!lock.held())
        return "cannot write the store";
    // Sections are only appended; for the same id, a later section overrides an earlier one when
    // the file is read.
    std::string text = store.read_text(kStoredKey).value_or("");
    text += format_cert_section(cert);
    return store.write_text(kStoredKey, text) ? "" : "cannot write the store";
}

std::string store_cert_removed(Store& store, WorldSpec const& world, std::string const& id)
{
    // The lock is taken before the existence check, so the check and the append see the same text.
    StoreLock lock(store);
    if (!lock.held())
        return "cannot write the store";
    // World certificates count too, so one defined by the scenario can be removed; an unknown id
    // is refused.
    if (!find_cert(world, &store, id))
        return "no certificate '" + id + "'";
    CertEntry gone;
    gone.id = id;
    std::string text = store.read_text(kStoredKey).value_or("");
    text += format_cert_section(gone, true);
    return store.write_text(kStoredKey, text) ? "" : "cannot write the store";
}

}
