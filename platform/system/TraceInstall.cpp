// Points the window core's own diagnostics at the debugger-output sink when the library is
// loaded, so that platform traces and the programs' trace lines share one destination and
// one line discipline. Platform traces are written only for someone who asked for them: the
// file named by ZORVEL_TRACE_FILE, or standard error when ZORVEL_PLATFORM_TRACE is set. A
// plain start says nothing of them (a desktop without a session bus is an ordinary one);
// tests' captures receive them always.
#include "platform/system/DebugSink.h"
#include "platform/user/Trace.h"

#include <cstdlib>

namespace {

bool platform_traces_wanted()
{
    if (std::getenv("ZORVEL_PLATFORM_TRACE"))
        return true;
    char const* file = std::getenv("ZORVEL_TRACE_FILE");
    return file && *file;
}

struct TraceInstaller {
    TraceInstaller()
    {
        platform::set_trace_sink([](std::string_view line) {
            auto& sink = platform::system::DebugSink::the();
            if (platform_traces_wanted())
                sink.write(line);
            else
                sink.write_to_captures(line);
        });
    }
};

TraceInstaller const installer;

}
