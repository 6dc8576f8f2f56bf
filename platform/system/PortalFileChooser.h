// The desktop's own file chooser (the FileChooser portal on the session bus), which
// GetOpenFileName and GetSaveFileName ask before the platform's window. The session bus is the
// tray's (desktop_bus_address). While the chooser is up, the owner's top-level window is
// disabled and a modal loop runs, so timers and the program's polling go on; there is no time
// limit. The chosen file goes through the dialog's model as a typed name would (default
// extension, an opened file must exist). When the desktop cannot ask (no bus, no portal or no
// FileChooser, an error reply, the portal leaving mid-wait) the answer is `failed`, traced,
// and the platform's window opens instead. When the owner goes while the chooser is up, the
// request is closed and the call answers cancelled. The loop runs on a hidden window of class
// "PortalChooserWait", which a modal hook sees first.
#pragma once

#include "platform/system/FileDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

FileDialogAnswer run_portal_file_chooser(FileDialogModel& model, FileDialogRequest const& request);

// How a top-level window is named to the desktop's other programs ("x11:<hex id>"), set by the
// presenter that shows the windows. Without one (headless), or for a window shown nowhere,
// the name is empty. User-interface thread.
using WindowHandleNamer = std::function<std::string(HWND top)>;
void set_window_handle_namer(WindowHandleNamer namer);

// The local path of a "file://" URI, percent-decoded; none for another scheme, another host
// than "localhost", a relative path, a malformed escape or an encoded NUL.
std::optional<std::string> path_of_file_uri(std::string_view uri);

}
