/*
 * Backs the tray and open-file calls declared in Shell.h: Shell_NotifyIcon turns a NOTIFYICONDATA
 * into calls on the tray model, passing only the fields its uFlags name, and ShellExecute resolves
 * the target with shell_target and hands it to the replaced opener or to the desktop's opener
 * program. The opener, the program name and both report callbacks are process-wide settings behind
 * one mutex. Every reader copies them out under the lock and calls them after releasing it, so a
 * callback may itself change a setting without deadlocking.
 */
#include "platform/system/Shell.h"

#include "platform/system/IniDocument.h"
#include "platform/system/Spawner.h"
#include "platform/system/TrayModel.h"
#include "platform/user/Messages.h"
#include "platform/user/Trace.h"
#include "platform/user/User.h"
#include "platform/user/WindowCore.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace platform::system;

namespace {

std::mutex& opener_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Empty means no replacement: ShellExecute then starts the desktop's opener program.
ShellOpener& opener()
{
    static ShellOpener current;
    return current;
}

std::string& opener_program()
{
    static std::string program = "xdg-open";
    return program;
}

MissingOpenerReport& missing_opener_report()
{
    static MissingOpenerReport report;
    return report;
}

FailedOpenerReport& failed_opener_report()
{
    static FailedOpenerReport report;
    return report;
}

// The opener's statuses that say the file was not opened: 2 a file that does not exist, 3 no
// program that opens it (no browser, say), 4 the program failed. 1 is a wrong call, and any
// other status came from a program the opener ran in the foreground, which has already shown
// the file; those are only traced.
bool opener_failed(int status)
{
    return status == 2 || status == 3 || status == 4;
}

// Waits for the opener to end and tells the user-interface thread, where the box runs, when
// it could not open the file. The reaper itself never waits for that thread.
void reap_opener(pid_t pid, HWND owner, std::string program, std::string target)
{
    // waitpid is retried only when a signal interrupted it; any other failure leaves `ended` at -1
    // and is traced below.
    int raw = 0;
    pid_t ended = -1;
    do
        ended = ::waitpid(pid, &raw, 0);
    while (ended < 0 && errno == EINTR);
    if (ended != pid) {
        platform::trace("shell: %s for \"%s\" not waited for (%s)", program.c_str(), target.c_str(), std::strerror(errno));
        return;
    }
    if (!WIFEXITED(raw)) {
        platform::trace("shell: %s for \"%s\" ended by signal %d", program.c_str(), target.c_str(),
            WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        return;
    }
    // Only a normal exit gets here; the status is then sorted by opener_failed, so status 3 posts
    // a report while 0 or 1 is only traced.
    int const status = WEXITSTATUS(raw);
    if (opener_failed(status)) {
        // Copied under the lock so that a concurrent set_failed_opener_report cannot change the
        // function while it is being posted.
        FailedOpenerReport report;
        {
            std::lock_guard lock(opener_mutex());
            report = failed_opener_report();
        }
        if (report)
            platform::user::post_to_ui_thread([=] { report(owner, program, target, status); });
    }
    // Said last: once the line is there, the opener's end has been handled.
    platform::trace("shell: %s for \"%s\" ended with status %d", program.c_str(), target.c_str(), status);
}

// `missing` is set when the opener program is not installed.
bool desktop_open(HWND owner, std::string const& target, bool& missing)
{
    std::string program;
    {
        std::lock_guard lock(opener_mutex());
        program = opener_program();
    }
    // The arguments are just the program and the target, with no working folder, and -1 keeps the
    // opener's output on this process's streams. spawn_process answers 0 with errno set, and
    // ENOENT there means no runnable program was found.
    std::uint32_t pid = spawn_process(SpawnRequest { { program, target }, {}, -1 });
    missing = pid == 0 && errno == ENOENT;
    if (pid == 0)
        return false;
    // The thread receives its own copies of the pid, program and target and is detached, so
    // ShellExecute answers at once and the opener's exit status arrives only later.
    std::thread(reap_opener, static_cast<pid_t>(pid), owner, std::move(program), target).detach();
    return true;
}

bool is_address(std::string const& text)
{
    return text.find("://") != std::string::npos || text.starts_with("mailto:");
}

// Programs build their paths with "\\" between folders; this system's files use "/".
std::string with_slashes(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

bool file_exists(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string tip_of(NOTIFYICONDATA const& data)
{
    // strnlen is bounded to 127 bytes, so an unterminated szTip still yields at most 127
    // characters.
    return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
}

}

namespace platform::system {

void set_shell_opener(ShellOpener new_opener)
{
    std::lock_guard lock(opener_mutex());
    opener() = std::move(new_opener);
}

void set_desktop_opener_program(std::string program)
{
    std::lock_guard lock(opener_mutex());
    // An empty name restores the default program rather than leaving nothing to start.
    opener_program() = program.empty() ? "xdg-open" : std::move(program);
}

void set_missing_opener_report(MissingOpenerReport report)
{
    std::lock_guard lock(opener_mutex());
    missing_opener_report() = std::move(report);
}

void set_failed_opener_report(FailedOpenerReport report)
{
    std::lock_guard lock(opener_mutex());
    failed_opener_report() = std::move(report);
}

std::string shell_target(std::string const& file, std::string const& folder)
{
    if (is_address(file))
        return file;
    std::string path = with_slashes(file);
    std::string const base = with_slashes(folder);
    // A relative path is joined to the folder, adding "/" only when the folder lacks one: file
    // "doc\\App.CHM" in folder "/opt/app" becomes "/opt/app/doc/App.CHM".
    if (!path.empty() && path.front() != '/' && !base.empty())
        path = base + (base.back() == '/' ? "" : "/") + path;
    // The suffix test ignores case, so "App.CHM" tries "App.html". A name of exactly four
    // characters such as ".chm" is never treated as help.
    if (path.size() > 4 && equal_ignoring_case(std::string_view(path).substr(path.size() - 4), ".chm")) {
        std::string html = path.substr(0, path.size() - 4) + ".html";
        if (file_exists(html))
            return html;
    }
    // An empty answer makes ShellExecute return SE_ERR_FNF.
    return file_exists(path) ? path : std::string();
}

}

extern "C" {

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data)
{
    if (!data)
        return FALSE;
    auto& model = TrayModel::the();
    bool ok = false;
    switch (message) {
    case NIM_ADD:
        // Fields whose flag is clear are stored as 0, null or an empty tip.
        ok = model.add(TrayIcon { data->hWnd, data->uID, (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0u,
            (data->uFlags & NIF_ICON) ? data->hIcon : nullptr, (data->uFlags & NIF_TIP) ? tip_of(*data) : "" });
        break;
    case NIM_MODIFY:
        // Each field whose flag is clear is passed as nullopt rather than as a value.
        ok = model.modify(data->hWnd, data->uID,
            (data->uFlags & NIF_MESSAGE) ? std::optional(data->uCallbackMessage) : std::nullopt,
            (data->uFlags & NIF_ICON) ? std::optional(data->hIcon) : std::nullopt,
            (data->uFlags & NIF_TIP) ? std::optional(tip_of(*data)) : std::nullopt);
        break;
    case NIM_DELETE:
        ok = model.remove(data->hWnd, data->uID);
        break;
    default:
        break;
    }
    return ok ? TRUE : FALSE;
}

HINSTANCE ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR folder, INT)
{
    auto result = [](INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); };
    // A null verb counts as "open", and any other verb is refused as having no association.
    if (!file || (verb && !equal_ignoring_case(verb, "open")))
        return result(SE_ERR_NOASSOC);
    std::string target = shell_target(file, folder ? folder : "");
    if (target.empty())
        return result(SE_ERR_FNF);
    ShellOpener current;
    MissingOpenerReport report;
    std::string program;
    {
        std::lock_guard lock(opener_mutex());
        current = opener();
        report = missing_opener_report();
        program = opener_program();
    }
    bool missing = false;
    // A replacement opener never sets `missing`, so the missing-opener report can follow only the
    // desktop opener.
    bool opened = current ? current(target) : desktop_open(hwnd, target, missing);
    // The report runs synchronously on the caller's thread, before ShellExecute returns.
    if (missing && report)
        report(hwnd, program, target);
    // Any value above 32 reads as success to callers.
    return result(opened ? 42 : SE_ERR_NOASSOC);
}

}
