// The certificate stores of a world: [cert:] sections and their files, the store's changes on
// top, the server-name rules of the 802.1X check; and the WAPI certificate reader of both kinds.
#include "wlan/sim/Certificates.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/WapiCertificate.h"
#include "wlan/sim/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace wlan::sim;

namespace {

// Folder of the certificate files kept with the scenario resources, built from ZORVEL_SOURCE_DIR
// so the tests find them whatever the working folder is.
std::string const kCerts = std::string(ZORVEL_SOURCE_DIR) + "/resources/scenarios/certs";

// An empty folder for one test: mkdtemp makes it on construction and the destructor removes it
// with everything in it, so a test that stops at a failed ASSERT still leaves nothing behind.
struct TempStore {
    TempStore()
    {
        // mkdtemp fills in the six X's in place, so the template has to be a writable array rather
        // than a string literal.
        char templ[] = "/tmp/cert-store-XXXXXX";
        folder = ::mkdtemp(templ);
    }
    ~TempStore() { std::filesystem::remove_all(folder); }
    std::string folder;
};

// Views the string's characters as bytes without copying. The span is good only while the string
// lives, so callers pass a named string or a temporary used within the same expression.
std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size());
}

}

// The ini sits in the temporary folder and names "certs/old.pem", so the copied file is found only
// if paths are taken relative to the scenario's folder. Section c names a file that is not there.
TEST(Certificates, SectionsReadTheirKeysAndFilesRelativeToTheScenario)
{
    TempStore dir;
    std::filesystem::create_directory(dir.folder + "/certs");
    std::filesystem::copy_file(kCerts + "/carol-old.pem", dir.folder + "/certs/old.pem");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // load_scenario opens the file.
    std::ofstream(dir.folder + "/world.ini") << "[cert:a]\nstore = ROOT\nissued_to = A\nexpires = 2030/01/02\ndata = 0A0B\n"
                                                "[cert:b]\nfile = certs/old.pem\nfriendly = Old\n"
                                                "[cert:c]\nfile = certs/none.pem\nissued_to = C\n";
    auto const r = load_scenario(dir.folder + "/world.ini");
    ASSERT_TRUE(r.ok());
    // A missing certificate file is only a warning: the load still succeeds and c still gets an
    // entry.
    ASSERT_EQ(r.warnings.size(), 1u); // the missing file
    ASSERT_EQ(r.world.certs.size(), 3u);
    EXPECT_EQ(r.world.certs[0].store, "ROOT");
    // The data key is hex, two digits per byte, so "0A0B" becomes the two bytes 0x0A, 0x0B.
    EXPECT_EQ(r.world.certs[0].data, (std::vector<std::uint8_t> { 0x0A, 0x0B }));
    // A file is read when the stores are listed, not while the world loads.
    EXPECT_TRUE(r.world.certs[1].issued_to.empty());
    // With a null store only the world's own sections are listed. This is the call that reads b's
    // file and fills in its subject, issuer and expiry.
    auto const current = current_certs(r.world, nullptr);
    CertEntry const& b = current[1];
    // b names no store in its section and still lists as MY; its friendly name comes from the
    // section and the rest from the file.
    EXPECT_EQ(b.store, "MY");
    EXPECT_EQ(b.issued_to, "carol");
    EXPECT_EQ(b.issued_by, "Corp Root CA");
    EXPECT_EQ(b.expires, "2020/01/01");
    EXPECT_EQ(b.friendly, "Old");
    EXPECT_EQ(b.data.size(), 20u);
    // Without data or a readable file, 20 bytes derived from the id, the same each time.
    EXPECT_EQ(current[2].data.size(), 20u);
    // c has neither data nor a readable file, so its bytes come from default_cert_data of its id:
    // the same id gives the same bytes, and another id gives other bytes.
    EXPECT_EQ(current[2].data, default_cert_data("c"));
    EXPECT_NE(default_cert_data("c"), default_cert_data("d"));
}

// Each case puts one bad line into a lone [cert:x] section, and any one of them makes the whole
// parse fail.
TEST(Certificates, WrongValuesAreErrors)
{
    struct Case {
        char const* name;
        char const* line;
    } const cases[] = {
        { "store", "store = CA" },
        { "date form", "expires = 2030-01-01" },
        { "data too long", nullptr },
        { "data not hex", "data = XYZ" },
        { "empty data", "data = " },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A null line marks the case built here: hex for kMaxCertData + 1 bytes at two characters
        // per byte, so exactly one byte over the bound.
        std::string const line = c.line ? c.line : "data = " + std::string(2 * (kMaxCertData + 1), 'A');
        EXPECT_FALSE(parse_scenario("[cert:x]\n" + line + "\n").ok());
    }
    // Exactly kMaxCertData bytes parses, so the bound includes its limit.
    EXPECT_TRUE(parse_scenario("[cert:x]\ndata = " + std::string(2 * kMaxCertData, 'A') + "\n").ok());
}

// The Store holds changes over the world's sections: a new id is added, an id the world already
// has is replaced, and a removed id drops out of the listing.
TEST(Certificates, StoredChangesAddReplaceAndRemove)
{
    TempStore dir;
    Store store(dir.folder);
    auto world = parse_scenario("[cert:a]\nissued_to = A\n[cert:b]\nissued_to = B\n").world;
    CertEntry added;
    added.id = "n";
    added.issued_to = "New One";
    added.store = "ROOT";
    EXPECT_EQ(store_cert_added(store, added), "");
    added.id = "a";
    added.issued_to = "A again";
    EXPECT_EQ(store_cert_added(store, added), "");
    EXPECT_EQ(store_cert_removed(store, world, "b"), "");
    // b is already removed, so removing it again is refused with a message rather than an empty
    // string.
    EXPECT_NE(store_cert_removed(store, world, "b"), "");
    // The stored changes apply on top of the sections: n is added, a is replaced and b is gone,
    // which leaves two entries in the order checked below.
    auto const now = current_certs(world, &store);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].issued_to, "New One");
    EXPECT_EQ(now[1].issued_to, "A again");
    // a's section names no store, yet after the change it lists ROOT, taken from the added entry.
    EXPECT_EQ(now[1].store, "ROOT");
}

// Texts taken from a certificate are the certificate's, not lines of the store's file: a subject
// holding a section of its own, control characters, backslashes and edge spaces reads back as it
// was, and the section it holds changes nothing.
TEST(Certificates, StoredTextsReadBackAsGivenAndNeverAsSections)
{
    TempStore dir;
    Store store(dir.folder);
    auto world = parse_scenario("[cert:corp-root]\nstore = ROOT\nissued_to = Corp Root CA\n").world;
    struct Case {
        char const* name;
        std::string text;
    };
    Case const cases[] = {
        { "a section in the subject", "Evil\n[cert:corp-root]\nremoved = 1" },
        { "control characters", "a\tb\rc\x01" "d\x7F" },
        { "backslashes", "DOMAIN\\user \\n \\x41 \\" },
        { "spaces at the ends", "  padded  " },
    };
    // Every case adds under the same id "evil", so each replaces the one before and the listing
    // keeps two entries.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CertEntry added;
        added.id = "evil";
        added.store = "MY";
        added.issued_to = c.text;
        added.issued_by = c.text;
        added.friendly = c.text;
        ASSERT_EQ(store_cert_added(store, added), "");
        auto const now = current_certs(world, &store);
        ASSERT_EQ(now.size(), 2u);
        // corp-root keeps its id and store in every case, so the header inside the first case's
        // texts created no section of its own.
        EXPECT_EQ(now[0].id, "corp-root");
        EXPECT_EQ(now[0].store, "ROOT");
        EXPECT_EQ(now[1].issued_to, c.text);
        EXPECT_EQ(now[1].issued_by, c.text);
        EXPECT_EQ(now[1].friendly, c.text);
    }
    // One section header per change, none from the texts.
    std::string const text = store.read_text("certs.ini").value_or("");
    // No stored line starts with the corp-root header, so the first case's text did not reach the
    // file as a line of its own.
    EXPECT_EQ(text.find("\n[cert:corp-root]"), std::string::npos) << text;
    // rfind with position 0 tests only the start: the file opens with the evil section's header.
    EXPECT_EQ(text.rfind("[cert:evil]\n", 0), 0u) << text;
    CertEntry bad;
    bad.store = "MY";
    // An id goes into a header such as "[cert:evil]", so an id with a line end, a tab or a closing
    // bracket is refused, and so is an empty id.
    for (char const* id : { "a\nb", "a\tb", "a]b", "" }) {
        bad.id = id;
        EXPECT_NE(store_cert_added(store, bad), "") << id;
    }
}

// Rule 0 wants the whole name, compared without regard to case, and an empty given name matches
// any server. Rule 1 also takes a given name that ends the server's name at a dot, so "example"
// matches while "rp.example", a longer name, or an empty server do not.
TEST(Certificates, ServerNamesMatchByRule)
{
    struct Case {
        char const* server;
        char const* given;
        std::uint32_t rule;
        bool matches;
    } const cases[] = {
        { "radius.corp.example", "RADIUS.Corp.Example", 0, true },
        { "radius.corp.example", "corp.example", 0, false },
        { "radius.corp.example", "corp.example", 1, true },
        { "radius.corp.example", "radius.corp.example", 1, true },
        { "radius.corp.example", "rp.example", 1, false },
        { "radius.corp.example", "example", 1, true },
        { "corp.example", "radius.corp.example", 1, false },
        { "radius.corp.example", "", 0, true },
        { "", "corp.example", 1, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " / " + c.given);
        EXPECT_EQ(server_name_matches(c.server, c.given, c.rule), c.matches);
    }
}

// The good text mixes a comment line, a Z-suffixed time for valid_from and eight hex digits for
// valid_to, so all of these are accepted. Each broken case then changes one part of it.
TEST(WapiCertificates, NationalTextIsReadStrictly)
{
    std::string const good = "; comment\nkind = national\nsubject = S\nissuer = I\nvalid_from = 250101000000Z\n"
                             "valid_to = 67A4C6FF\nserial = 0102\n";
    auto const r = parse_wapi_cert(bytes_of(good));
    ASSERT_EQ(r.error, WapiError::None);
    EXPECT_EQ(r.cert->kind, WapiKind::National);
    EXPECT_EQ(r.cert->subject, "S");
    EXPECT_EQ(r.cert->valid_to, (std::vector<std::uint8_t> { 0x67, 0xA4, 0xC6, 0xFF }));
    EXPECT_EQ(r.cert->expiry, "2025/02/06 14:28:15"); // date -u -d @1738852095
    EXPECT_EQ(r.cert->serial, (std::vector<std::uint8_t> { 1, 2 }));
    // Each case replaces the first match of `from` with `to`: "missing serial" deletes that line,
    // "twice" repeats the subject with a second value, and the rest swap in a bad value, key or
    // line.
    struct Case {
        char const* name;
        std::string from;
        std::string to;
    } const broken[] = {
        { "missing serial", "serial = 0102\n", "" },
        { "twice", "subject = S\n", "subject = S\nsubject = T\n" },
        { "bad time", "valid_to = 67A4C6FF", "valid_to = 2025-01-01" },
        { "short hex", "valid_to = 67A4C6FF", "valid_to = 67A4C6" },
        { "unknown key", "serial = 0102\n", "serial = 0102\ncolour = red\n" },
        { "no equals", "serial = 0102\n", "serial = 0102\nbroken line\n" },
        { "other kind", "kind = national", "kind = nationalx" },
    };
    for (auto const& c : broken) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto const bad = parse_wapi_cert(bytes_of(text));
        EXPECT_EQ(bad.error, WapiError::Malformed);
        EXPECT_FALSE(bad.cert);
    }
    // A text one byte over kMaxWapiCertBytes is refused as TooLarge even though it is only blanks,
    // so size is judged before content.
    EXPECT_EQ(parse_wapi_cert(bytes_of(std::string(kMaxWapiCertBytes + 1, ' '))).error, WapiError::TooLarge);
    EXPECT_EQ(parse_wapi_cert({}).error, WapiError::NotACertificate);
}

TEST(WapiCertificates, X509FilesAndTheirEntriesRoundTrip)
{
    auto const as = read_wapi_cert_file(kCerts + "/wapi-as.cer");
    ASSERT_TRUE(as.cert);
    EXPECT_EQ(as.cert->kind, WapiKind::X509);
    EXPECT_EQ(as.cert->subject, "WAPI Office AS");
    // For the X509 kind, valid_to keeps the certificate's time text as bytes, and expiry is
    // formatted from it.
    EXPECT_EQ(std::string(as.cert->valid_to.begin(), as.cert->valid_to.end()), "350131235959Z");
    EXPECT_EQ(as.cert->expiry, "2035/01/31 23:59:59");
    // A file that exists but is not a certificate and a file that cannot be read give different
    // errors.
    EXPECT_EQ(read_wapi_cert_file(kCerts + "/wapi-malformed.cer").error, WapiError::NotACertificate);
    EXPECT_EQ(read_wapi_cert_file(kCerts + "/none.cer").error, WapiError::Unreadable);

    // The built entry carries a descriptor from SYSTEM_CERT_DESCRIPTOR_OFFSET on, and reading it
    // back must give the same subject, issuer, validity and serial.
    auto const entry = make_entry(*as.cert, 2);
    auto const back = describe_descriptor(entry.data() + SYSTEM_CERT_DESCRIPTOR_OFFSET, entry.size() - SYSTEM_CERT_DESCRIPTOR_OFFSET);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->subject, as.cert->subject);
    EXPECT_EQ(back->issuer, as.cert->issuer);
    EXPECT_EQ(back->valid_to, as.cert->valid_to);
    EXPECT_EQ(back->serial, as.cert->serial);
    // A descriptor cut inside a field is refused.
    EXPECT_FALSE(describe_descriptor(entry.data() + SYSTEM_CERT_DESCRIPTOR_OFFSET, 10));
}
