// Any bytes as a certificate file, PEM or DER: the reader stays inside them, and a certificate
// it accepts reads again from its own DER bytes to the same facts, with a thumbprint that is
// the SHA-1 of those bytes and an end of validity written as a date.
#include "wlan/sim/X509File.h"

#include <cctype>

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

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const facts = wlan::sim::read_x509(std::span(data, size));
    if (!facts)
        return 0;
    if (facts->der.empty() || facts->thumbprint != wlan::sim::sha1_of(facts->der) || !is_date(facts->expiry_date)
        || facts->expiry_time.size() != 19 || facts->expiry_time.compare(0, 10, facts->expiry_date) != 0)
        __builtin_trap();
    auto const again = wlan::sim::read_x509(facts->der);
    if (!again || again->der != facts->der || again->subject != facts->subject || again->issuer != facts->issuer
        || again->serial != facts->serial || again->not_after != facts->not_after || again->expiry_time != facts->expiry_time)
        __builtin_trap();
    return 0;
}
