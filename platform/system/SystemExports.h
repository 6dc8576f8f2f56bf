// The exports of the platform's own system libraries, as GetProcAddress finds them on the
// handles of "kernel32.dll", "psapi.dll" and "wtsapi32.dll": the calls the programs look up by
// name at run time. A name with the narrow-text suffix "A" finds the same function.
#pragma once

#include <string>
#include <string_view>

namespace platform::system {

// `library` in lower case with its ".dll".
bool is_system_library(std::string_view library);
void* system_export(std::string_view library, std::string_view name);

// A test's seam: while it lives, `name` of `library` answers `function` (before the built-in
// table), so a test can stand in for a call the platform leaves out. Made and dropped on the
// test's thread before the code under test looks the name up.
class ScopedSystemExport {
public:
    ScopedSystemExport(std::string_view library, std::string_view name, void* function);
    ~ScopedSystemExport();
    ScopedSystemExport(ScopedSystemExport const&) = delete;
    ScopedSystemExport& operator=(ScopedSystemExport const&) = delete;

private:
    std::string m_library;
    std::string m_name;
};

}
