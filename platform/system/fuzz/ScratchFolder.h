// The folder a fuzz target writes its files in: made once per run in shared memory when the
// machine has it (the readers under test flush what they write, which on a disk costs more
// than the whole input), else in /tmp, and removed when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzing {

inline std::string const& scratch_folder()
{
    static std::string const path = [] {
        std::string templ = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/zorvel-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        return templ;
    }();
    // Registered once the name is made, so it runs before the name is destroyed.
    [[maybe_unused]] static bool const removed_at_exit = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(scratch_folder(), error);
    }) == 0;
    return path;
}

}
