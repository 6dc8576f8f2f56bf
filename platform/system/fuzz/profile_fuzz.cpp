// Any bytes as an INI file, read the ways the profile functions read it: names and entries of
// its sections copied into buffers of every size the input picks, each buffer exactly that
// large so that a byte written or read past it shows. Each section read is walked once: its
// values are those of its entries, in the order of its key names. Finding a section by name
// passes over the file up to it, so only the first sections of distinct names are read: an
// input of thousands of sections costs a few passes over it, not one per section.
#include "platform/system/IniDocument.h"
#include "platform/system/ProfileStore.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <memory>
#include <set>

namespace {

void copy_into(std::vector<std::string> const& items, unsigned size)
{
    auto buffer = std::make_unique<char[]>(size ? size : 1);
    unsigned const used = platform::system::copy_list(items, size ? buffer.get() : nullptr, size);
    if (size && used >= size)
        __builtin_trap();
}

constexpr std::size_t kSectionsRead = 32;

std::string lower(std::string text)
{
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    unsigned const list_size = input.ConsumeIntegralInRange<unsigned>(0, 64);
    unsigned const text_size = input.ConsumeIntegralInRange<unsigned>(0, 64);
    std::string const text = input.ConsumeRemainingBytesAsString();
    auto const document = platform::system::IniDocument::parse(text);
    auto const sections = document.section_names();
    copy_into(sections, list_size);
    // A name that comes again names the first section of that name: it is read once.
    std::set<std::string> seen;
    auto buffer = std::make_unique<char[]>(text_size ? text_size : 1);
    for (auto const& section : sections) {
        if (seen.size() == kSectionsRead)
            break;
        if (!seen.insert(lower(section)).second)
            continue;
        auto const keys = document.key_names(section);
        auto const entries = document.section_entries(section);
        copy_into(keys, list_size);
        copy_into(entries, list_size);
        if (keys.size() != entries.size())
            __builtin_trap();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // "key=value", the key as listed.
            if (entries[i].compare(0, keys[i].size(), keys[i]) != 0 || entries[i].size() <= keys[i].size() || entries[i][keys[i].size()] != '=')
                __builtin_trap();
            platform::system::copy_cut(entries[i].substr(keys[i].size() + 1), text_size ? buffer.get() : nullptr, text_size);
        }
        // A listed key has a value: the first one's is looked up by name.
        if (!keys.empty() && document.value(section, keys.front()) != entries.front().substr(keys.front().size() + 1))
            __builtin_trap();
    }
    platform::system::IniDocument::parse(document.serialize());
    return 0;
}
