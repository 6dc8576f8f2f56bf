// The program's entry: the application object, the presenter session, and a clean exit 0 on
// SIGTERM and SIGINT from whatever loop runs, a modal dialog's included (the hidden dialog then
// takes the sheet, the tray icon and the library down as its window goes); the same orderly end,
// with status 1, when the display goes away.
#include "accesspoint/app/Hotvane2008App.h"
#include "platform/display/DisplaySession.h"
#include "platform/framework/Resources.h"
#include "platform/user/StopSignals.h"

#include <cstdio>

hotvane::CHotvane2008App theApp;

int main(int argc, char** argv)
{
    platform::user::end_loops_on_stop_signals();
    // Without its dialog templates the program could show nothing, not even an error box.
    if (!platform::framework::report_resources(platform::framework::resources(), "Hotvane", stderr))
        return 1;
    platform::display::DisplaySession session;
    int const status = AfxWinMain(argc, argv);
    // A lost display ended the loops as SIGTERM does; a program that could not serve its user
    // says so in its status.
    return platform::display::display_lost() ? 1 : status;
}
