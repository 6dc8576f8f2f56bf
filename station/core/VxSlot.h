// One bound function of an outside library. A slot whose export was missing stays empty, and a
// call through an empty slot does not crash: it acts as a failed call (0, which also reads as
// "no" for the yes/no queries) and writes one trace line naming the function, in the words of
// the program that binds it (the `Missing` policy; the station's by default).
//
// The program's worker threads call through slots while the user-interface thread may bind
// them again (a library loaded anew, a test wrapping the exports), so the function is held
// atomically.
#pragma once

#include <atomic>

namespace station::core {

// Writes "[Kivra] <name> is missing from the WLAN library: call failed".
void report_missing_export(const char* name);

struct StationMissingExport {
    static void report(const char* name) { report_missing_export(name); }
};

template<typename Fn, typename Missing = StationMissingExport>
class VxSlot;

template<typename R, typename... Args, typename Missing>
class VxSlot<R (*)(Args...), Missing> {
public:
    using Function = R (*)(Args...);

    R operator()(Args... args) const
    {
        Function const function = get();
        if (!function) {
            Missing::report(m_name);
            return R {};
        }
        return function(args...);
    }

    explicit operator bool() const { return get() != nullptr; }
    Function get() const { return m_function.load(std::memory_order_acquire); }
    const char* name() const { return m_name; }

    void bind(Function function) { m_function.store(function, std::memory_order_release); }
    void set_name(const char* name) { m_name = name; }

private:
    std::atomic<Function> m_function { nullptr };
    const char* m_name { "" };
};

}
