// Any bytes as an INI file, read the ways the profile functions read it: names and entries of
// its sections copied into buffers of every size the input picks, each buffer exactly that
// large so that a byte written or read past it shows. Each section read is walked once: its
// values are those of its entries, in the order of its key names. Finding a section by name
// passes over the file up to it, so only the first sections of distinct names are read: an
// input of thousands of sections costs a few passes over it, not one per section.
#include "platform/system/IniDocument.h"
#include "platform/system/ProfileStore.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

void copy_into(std::vector<std::string> const& items, unsigned size)
{
    auto buffer = std::make_unique<char[]>(size ? size : 1);
    unsigned const used = platform::system::copy_list(items, size ? buffer.get() : nullptr, size);
    if (size && used >= size)
        __builtin_trap();
}

constexpr std::size_t kSectionsRead = 32;

// Whether a section of this name was read already (names compare without regard to case).
bool read_before(std::vector<std::string_view> const& read, std::string_view name)
{
    return std::any_of(read.begin(), read.end(), [name](std::string_view r) { return platform::system::equal_ignoring_case(r, name); });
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
    std::vector<std::string_view> read;
    read.reserve(kSectionsRead);
    auto buffer = std::make_unique<char[]>(text_size ? text_size : 1);
    for (auto const& section : sections) {
        if (read.size() == kSectionsRead)
            break;
        if (read_before(read, section))
            continue;
        read.push_back(section);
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
            platform::system::copy_cut(std::string_view(entries[i]).substr(keys[i].size() + 1), text_size ? buffer.get() : nullptr, text_size);
        }
        // A listed key has a value: the first one's is looked up by name.
        if (!keys.empty() && document.value(section, keys.front()) != std::string_view(entries.front()).substr(keys.front().size() + 1))
            __builtin_trap();
    }
    platform::system::IniDocument::parse(document.serialize());
    return 0;
}
