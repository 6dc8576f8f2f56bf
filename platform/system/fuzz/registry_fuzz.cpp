// Any bytes as the registry stand-in's file: reading it never fails, a key created and a value
// set in it read back as set (the file's other keys and values kept whatever they are), and
// the file written then is stable: taking the value away and setting it again writes the same
// text.
#include "platform/system/Paths.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/fuzz/ScratchFolder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kKey[] = "HKEY_CURRENT_USER\\Software\\Fuzz\\Kept";

std::string file_text(std::string const& path)
{
    std::string text;
    if (!platform::system::read_whole_file(path, text))
        __builtin_trap();
    return text;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("ZORVEL_DATA_DIR", fuzzing::scratch_folder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string const name = input.ConsumeRandomLengthString(64);
    platform::system::RegistryValue value;
    value.type = input.ConsumeIntegral<std::uint32_t>();
    std::string const bytes = input.ConsumeRandomLengthString(64);
    value.data.assign(bytes.begin(), bytes.end());
    std::string const text = input.ConsumeRemainingBytesAsString();

    auto& store = platform::system::RegistryStore::the();
    std::string const path = store.file_path();
    if (!platform::system::write_file_atomically(path, text, 0600))
        __builtin_trap();
    store.key_exists(kKey);
    store.value(kKey, name);
    store.create_key(kKey);
    if (!store.key_exists(kKey) || !store.set_value(kKey, name, value))
        __builtin_trap();
    auto const back = store.value(kKey, name);
    if (!back || back->type != value.type || back->data != value.data)
        __builtin_trap();
    std::string const written = file_text(path);
    if (!store.delete_value(kKey, name) || store.value(kKey, name) || !store.set_value(kKey, name, value))
        __builtin_trap();
    if (file_text(path) != written)
        __builtin_trap();
    return 0;
}
