/*
 * Answers by-name lookups of the platform's system-library calls from two sources: a fixed table
 * of library, name and function address, and a list that ScopedSystemExport adds to and removes
 * from under a mutex. system_export looks in the added list first, newest entry first, then in the
 * table. If a name ending in 'A' finds nothing, it is tried once more without that last letter.
 * Library and name compare exactly, so case counts.
 */
#include "platform/system/SystemExports.h"

#include "platform/system/Process.h"
#include "platform/system/Session.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace platform::system {

namespace {

// One row of the built-in table; both views point at string literals, so they stay valid for the
// whole run.
struct Export {
    std::string_view library;
    std::string_view name;
    void* function;
};

// Turns a function pointer of any signature into void*, so that calls of different types fit in
// one array.
template<typename F>
void* address(F* function)
{
    return reinterpret_cast<void*>(function);
}

// Wow64EnableWow64FsRedirection is left out: without it the programs skip the switch, which
// is all it could do here.
std::array<Export, 15> const exports { {
    { "kernel32.dll", "CreateToolhelp32Snapshot", address(&CreateToolhelp32Snapshot) },
    { "kernel32.dll", "Process32First", address(&Process32First) },
    { "kernel32.dll", "Process32Next", address(&Process32Next) },
    { "kernel32.dll", "Module32First", address(&Module32First) },
    { "kernel32.dll", "Module32Next", address(&Module32Next) },
    { "kernel32.dll", "WTSGetActiveConsoleSessionId", address(&WTSGetActiveConsoleSessionId) },
    { "kernel32.dll", "IsWow64Process", address(&IsWow64Process) },
    { "kernel32.dll", "GetVersion", address(&GetVersion) },
    { "kernel32.dll", "ProcessIdToSessionId", address(&ProcessIdToSessionId) },
    { "psapi.dll", "EnumProcesses", address(&EnumProcesses) },
    { "psapi.dll", "EnumProcessModules", address(&EnumProcessModules) },
    { "psapi.dll", "GetModuleBaseName", address(&GetModuleBaseName) },
    { "psapi.dll", "GetModuleFileNameEx", address(&GetModuleFileNameEx) },
    { "wtsapi32.dll", "WTSRegisterSessionNotification", address(&WTSRegisterSessionNotification) },
    { "wtsapi32.dll", "WTSUnRegisterSessionNotification", address(&WTSUnRegisterSessionNotification) },
} };

// Unlike Export, owns its strings, because the scope that adds it is given views that may not
// outlive the call.
struct AddedExport {
    std::string library;
    std::string name;
    void* function;
};

// Guards g_added; the lookup, the constructor and the destructor each take it.
std::mutex g_added_mutex;
std::vector<AddedExport> g_added;

void* find_added(std::string_view library, std::string_view name)
{
    std::lock_guard lock(g_added_mutex);
    // Walking from the back lets the newest entry for a name win while an older one for the same
    // name is still alive.
    for (auto it = g_added.rbegin(); it != g_added.rend(); ++it)
        if (it->library == library && it->name == name)
            return it->function;
    return nullptr;
}

void* find(std::string_view library, std::string_view name)
{
    // An added entry shadows the built-in table, which is how a test replaces a call the table
    // already has.
    if (void* function = find_added(library, name))
        return function;
    for (auto const& entry : exports) {
        if (entry.library == library && entry.name == name)
            return entry.function;
    }
    return nullptr;
}

}

bool is_system_library(std::string_view library)
{
    // Exact match only: "KERNEL32.DLL" or "kernel32" returns false.
    return library == "kernel32.dll" || library == "psapi.dll" || library == "wtsapi32.dll";
}

void* system_export(std::string_view library, std::string_view name)
{
    if (void* function = find(library, name))
        return function;
    // E.g. "GetModuleBaseNameA" misses, then is found as "GetModuleBaseName"; only one trailing
    // 'A' is ever removed.
    if (name.ends_with('A'))
        return find(library, name.substr(0, name.size() - 1));
    return nullptr;
}

ScopedSystemExport::ScopedSystemExport(std::string_view library, std::string_view name, void* function)
    : m_library(library)
    , m_name(name)
{
    std::lock_guard lock(g_added_mutex);
    g_added.push_back({ m_library, m_name, function });
}

ScopedSystemExport::~ScopedSystemExport()
{
    std::lock_guard lock(g_added_mutex);
    // Removes the newest entry with this library and name, the same one find_added would return,
    // so nested scopes for one name unwind in order.
    auto const it = std::find_if(g_added.rbegin(), g_added.rend(),
        [&](AddedExport const& e) { return e.library == m_library && e.name == m_name; });
    if (it != g_added.rend())
        g_added.erase(std::next(it).base());
}

}
