/*
 * Text helpers for the pages: MAC and rate display, filling one value into a format string, and
 * checking that a decimal text lies within a range.
 */
#include "accesspoint/pages/PageTexts.h"

#include "station/core/MacText.h"
#include "station/rates/TransmitRate.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace hotvane {

std::string MacText(std::uint8_t const* mac) { return DashedMacText(mac); }

std::string StationRateText(std::uint16_t word, CHTTable const& table)
{
    TransmitSetting const setting(word);
    double const rate = RateFromTransmitSetting(word, table).mbps;
    // Both formats fit in 96 characters, and snprintf truncates anything longer.
    char text[96] {};
    if (setting.is_ht())
        std::snprintf(text, sizeof text, "N: MCS = %d, BW = %s, GI = %s, Rate = %.2f", setting.mcs, setting.bw40 ? "40" : "20",
            setting.shortGI ? "400" : "800", rate);
    else
        std::snprintf(text, sizeof text, "%sRate = %.2f", setting.phyMode == TransmitSetting::PHY_CCK ? "B: " : "", rate);
    return text;
}

// Flags and a width between "%" and the letter are dropped with the conversion they belong to.
std::string FillOneValue(std::string const& text, std::string const& value)
{
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' that ends the text is copied as-is.
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && std::strchr("-+ #0123456789", text[j]))
            ++j;
        // Only the first %s or %d is replaced; "Key %2d of %s" with "3" gives "Key 3 of %s". Later
        // conversions and other letters, such as %x, stay as written.
        if (!filled && j < text.size() && (text[j] == 's' || text[j] == 'd')) {
            out += value;
            filled = true;
            i = j;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool DecimalInRange(std::string const& text, std::uint32_t minimum, std::uint32_t maximum)
{
    // Signs, spaces and empty text are rejected before parsing, and from_chars then reports
    // overflow; "4294967296" fails.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::uint32_t value = 0;
    auto const [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && value >= minimum && value <= maximum;
}

}
