// Any bytes as the store's "certs.ini", the certificates wlansim added and removed: the
// stores read from it hold only what a section may give (texts of at most 255 characters, a
// date, MY or ROOT, 1 to 152 bytes of data), and writing those certificates back as sections
// reads again to the same certificates.
#include "platform/system/fuzz/ScratchFolder.h"
#include "wlan/sim/Certificates.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

bool is_date(std::string const& text)
{
    if (text.size() != 10 || text[4] != '/' || text[7] != '/')
        return false;
    for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 })
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool sound(wlan::sim::CertEntry const& cert)
{
    return !cert.id.empty() && (cert.store == "MY" || cert.store == "ROOT") && cert.issued_to.size() <= 255
        && cert.issued_by.size() <= 255 && cert.friendly.size() <= 255 && (cert.expires.empty() || is_date(cert.expires))
        && !cert.data.empty() && cert.data.size() <= wlan::sim::kMaxCertData;
}

// What a section written from the certificate carries (its file is read into the rest).
bool same_written(wlan::sim::CertEntry a, wlan::sim::CertEntry b)
{
    a.file.clear();
    b.file.clear();
    return a == b;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    wlan::sim::Store store(fuzzing::scratch_folder());
    wlan::sim::WorldSpec const world;
    if (!store.write_text("certs.ini", std::string(reinterpret_cast<char const*>(data), size)))
        __builtin_trap();
    auto const certs = wlan::sim::current_certs(world, &store);
    std::string written;
    for (auto const& cert : certs) {
        if (!sound(cert))
            __builtin_trap();
        written += wlan::sim::format_cert_section(cert);
    }
    if (!store.write_text("certs.ini", written))
        __builtin_trap();
    auto const again = wlan::sim::current_certs(world, &store);
    if (again.size() != certs.size())
        __builtin_trap();
    for (std::size_t i = 0; i < certs.size(); ++i)
        if (!same_written(certs[i], again[i]))
            __builtin_trap();
    return 0;
}
