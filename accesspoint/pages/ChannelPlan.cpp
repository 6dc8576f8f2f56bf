/*
 * Builds the texts and choices for the region and channel lists. Fixed tables hold the 2.4 GHz
 * region texts and several 5 GHz sets, chosen by model and by the 802.11h flag. RegionEntries
 * turns a text list into entries paired with their region index, cut at the highest index and
 * optionally ending with region 30. ChannelEntries picks which channel list a band offers.
 * ExtensionChannelsFor and Refuses40MHz answer the 40 MHz questions. The only state is constant
 * tables.
 */
#include "accesspoint/pages/ChannelPlan.h"

#include "station/core/RegionTexts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace hotvane {

namespace {

using Texts = std::vector<std::string>;

// The array is copied into a vector so that RegionTexts24 can return the same reference type as
// RegionTexts5.
Texts const kRegions24(std::begin(kRegion24Texts), std::end(kRegion24Texts));

// Each text begins with its region index, and that index is also its position in the vector, which
// RegionEntries relies on.
Texts const kModel01 {
    "0: CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1: CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2: CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3: CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4: CH 149, 153, 157, 161, 165",
    "5: CH 149, 153, 157, 161",
    "6: CH   36,   40,   44,   48",
    "7: CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8: CH   52,   56,   60,   64",
};

// The H tables are the ones chosen when ieee80211h is set, and they list the same indices as their
// plain counterparts.
Texts const kModel01H {
    "0: CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1: CH   36,   40,   44,   48",
    "2: CH   36,   40,   44,   48",
    "3: CH 149, 153, 157, 161",
    "4: CH 149, 153, 157, 161, 165",
    "5: CH 149, 153, 157, 161",
    "6: CH   36,   40,   44,   48",
    "7: CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
};

Texts const kModel23 {
    "0:   CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2:   CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3:   CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8:   CH   52,   56,   60,   64",
    "9:   CH   34,   38,   42,   46",
    "10:  CH   34,   36,   38,   40,   42,   44,   46,   48,   52,   56,   60,   64",
};

Texts const kModel23H {
    "0:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48",
    "2:   CH   36,   40,   44,   48",
    "3:   CH 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "8:   No Channel Support",
    "9:   CH   34,   38,   42,   46",
    "10:  CH   34,   36,   38,   40,   42,   44,   46,   48",
};

Texts const kModel48 {
    "0:   CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2:   CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3:   CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8:   CH   52,   56,   60,   64",
    "9:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 132, 136, 140, 149, 153, 157, 161, 165",
    "10:  CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "11:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 149, 153, 157, 161",
    "12:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "13:  CH   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161",
    "14:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104 108, 112, 116, 136, 140, 149, 153, 157, 161, 165",
    "15:  CH   149, 153, 157, 161, 165, 169, 173",
    "16:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165, 169, 173",
};

Texts const kModel48H {
    "0:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48",
    "2:   CH   36,   40,   44,   48",
    "3:   CH 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165",
    "8:   No Channel Support ",
    "9:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "10:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "11:   CH   36,   40,   44,   48, 149, 153, 157, 161",
    "12:   CH   36,   40,   44,   48",
    "13:   CH   149, 153, 157, 161",
    "14:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "15:   CH   149, 153, 157, 161, 165, 169, 173",
    "16:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165",
};

// Returned for unknown models, this makes the region list empty.
Texts const kNone {};

// The 5 GHz pairs that 40 MHz joins.
constexpr std::array<std::pair<int, int>, 11> kPairs5 { { { 36, 40 }, { 44, 48 }, { 52, 56 }, { 60, 64 }, { 100, 104 },
    { 108, 112 }, { 116, 120 }, { 124, 128 }, { 132, 136 }, { 149, 153 }, { 157, 161 } } };

// Any channel of 36 or above is looked up in kPairs5; anything lower is treated as 2.4 GHz.
constexpr int kFirst5GHzChannel = 36;
constexpr int kChannel14 = 14;
// Both the 2.4 GHz extension distance and the minimum spread that Spans40MHz requires.
constexpr int kExtOffset = 4;

// Separators go only between numbers, and an empty list returns the prefix unchanged. For example,
// "30:   CH   " with {36, 40} gives "30:   CH   36, 40".
std::string joined(std::string text, std::vector<int> const& channels)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        text += std::to_string(channels[i]) + (i + 1 < channels.size() ? ", " : "");
    return text;
}

bool listed_has(std::vector<int> const& listed, int channel)
{
    return std::find(listed.begin(), listed.end(), channel) != listed.end();
}

}

std::vector<std::string> const& RegionTexts24() { return kRegions24; }

// Models 0-1, 2-3 and 4-8 each share a table pair, and any other model gets kNone.
std::vector<std::string> const& RegionTexts5(int model, bool ieee80211h)
{
    if (model == 0 || model == 1)
        return ieee80211h ? kModel01H : kModel01;
    if (model == 2 || model == 3)
        return ieee80211h ? kModel23H : kModel23;
    if (model >= 4 && model <= 8)
        return ieee80211h ? kModel48H : kModel48;
    return kNone;
}

std::string Region30Text24(std::vector<int> const& channels) { return joined("30: CH", channels); }
std::string Region30Text5(std::vector<int> const& channels) { return joined("30:   CH   ", channels); }

// A highest_index of 0, or one past the end of texts, keeps every text. For example, 9 texts with
// highest_index 4 give entries 0 to 4, and the optional region 30 is then appended with index 30.
std::vector<RegionEntry> RegionEntries(std::vector<std::string> const& texts, unsigned highest_index,
    std::optional<std::string> const& region30)
{
    std::size_t shown = texts.size();
    if (highest_index != 0 && highest_index + 1 <= texts.size())
        shown = highest_index + 1;
    std::vector<RegionEntry> entries;
    for (std::size_t i = 0; i < shown; ++i)
        entries.push_back({ texts[i], static_cast<int>(i) });
    if (region30)
        entries.push_back({ *region30, 30 });
    return entries;
}

bool Spans40MHz(std::vector<int> const& channels24)
{
    // Only the first and last channels are compared; for example, {1, 2, 3, 4, 5} gives 5 - 1 = 4,
    // which is true.
    return !channels24.empty() && channels24.back() - channels24.front() >= kExtOffset;
}

std::vector<int> ChannelEntries(std::uint32_t band, std::vector<int> const& channels24, std::vector<int> const& channels5,
    bool drop_edges)
{
    // Bands 2 and 8 offer the 5 GHz list regardless of drop_edges.
    if (band == 2 || band == 8)
        return channels5;
    // With drop_edges, band 9 loses its first and last 2.4 GHz channels; {1 to 11} becomes {2 to
    // 10}. With fewer than two channels, the next check returns an empty list.
    if (band == 9 && drop_edges && channels24.size() >= 2)
        return std::vector<int>(channels24.begin() + 1, channels24.end() - 1);
    if (band == 9 && drop_edges)
        return {};
    return channels24;
}

ExtensionEntries ExtensionChannelsFor(int channel, std::vector<int> const& listed)
{
    ExtensionEntries out;
    // A 5 GHz channel's partner comes only from kPairs5, and the listed channels are ignored. A
    // channel in no pair, such as 140 or 165, ends up as "none".
    if (channel > kFirst5GHzChannel - 1) {
        for (auto const& [low, high] : kPairs5) {
            if (channel == low || channel == high) {
                out.entries.push_back(std::to_string(channel == low ? high : low));
                out.available = true;
                return out;
            }
        }
    } else if (channel != kChannel14) {
        // Both neighbours four channels away are offered if listed; channel 6 with 1 to 11 listed
        // gives "2" and "10". Channel 14 skips this and gets "none".
        for (int candidate : { channel - kExtOffset, channel + kExtOffset })
            if (listed_has(listed, candidate))
                out.entries.push_back(std::to_string(candidate));
        out.available = !out.entries.empty();
    }
    // The "none" entry keeps the list non-empty whenever no extension is available.
    if (!out.available)
        out.entries = { "none" };
    return out;
}

// None of these channels appears in kPairs5.
bool Refuses40MHz(int channel) { return channel == 140 || channel == 165 || channel == 169 || channel == 173; }

}
