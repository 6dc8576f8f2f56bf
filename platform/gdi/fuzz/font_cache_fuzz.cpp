// Any bytes as the font-match cache file, under this configuration's stamp or not, and any
// text as a face's kept metrics: a kept value reads as metrics that write and read back to
// themselves or as nothing, and an answer remembered in the cache is the answer a program
// reading the file next finds.
#include "platform/gdi/FontCache.h"
#include "platform/gdi/FontMatchCache.h"
#include "platform/system/fuzz/ScratchFolder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

void check_metrics(std::string_view text)
{
    auto const metrics = platform::gdi::decode_face_metrics(text);
    if (!metrics)
        return;
    std::string const written = platform::gdi::encode_face_metrics(*metrics);
    auto const again = platform::gdi::decode_face_metrics(written);
    if (!again || platform::gdi::encode_face_metrics(*again) != written || again->family != metrics->family)
        __builtin_trap();
}

std::uint64_t file_size(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? std::uint64_t(info.st_size) : 0;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static std::string const file = fuzzing::scratch_folder() + "/font-matches";
    static std::string const header = "font matches 1\n" + platform::gdi::FontMatchCache::configuration_stamp() + "\n";
    FuzzedDataProvider input(data, size);
    bool const stamped = input.ConsumeBool();
    std::string const key = input.ConsumeRandomLengthString(64);
    std::string const value = input.ConsumeRandomLengthString(1024);
    std::string const text = input.ConsumeRemainingBytesAsString();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << (stamped ? header : std::string()) << text;

    platform::gdi::FontMatchCache cache(file);
    cache.warm();
    cache.find("Sans", false, false);
    // Every value the file keeps, read as a face's metrics.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const end = std::min(text.find('\n', at), text.size());
        std::string_view const line = std::string_view(text).substr(at, end - at);
        if (auto const tab = line.find('\t'); tab != std::string_view::npos)
            if (auto const kept = cache.find_value(std::string(line.substr(0, tab))))
                check_metrics(*kept);
        at = end + 1;
    }
    check_metrics(value);

    std::string const stamp = platform::gdi::FontMatchCache::configuration_stamp();
    cache.remember_value(key, value);
    auto const known = cache.find_value(key);
    auto const read_again = platform::gdi::FontMatchCache(file).find_value(key);
    // A value too large to read back (the file past its limit) or empty is not kept across,
    // nor is anything when the fonts changed meanwhile (another program ran fontconfig).
    if (value.empty() || file_size(file) > 64 * 1024 || platform::gdi::FontMatchCache::configuration_stamp() != stamp)
        return 0;
    if (read_again != known)
        __builtin_trap();
    return 0;
}
