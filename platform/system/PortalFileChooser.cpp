// The user-interface side of the desktop's chooser: the question is asked on a connection of
// its own (PortalRequest, on that connection's thread) while a hidden window owned by the
// owner runs the modal loop; the answer comes back as a call posted to this thread, which
// ends the loop. The hidden window goes with its owner, which ends the loop too.
#include "platform/system/PortalFileChooser.h"

#include "platform/system/BusConnection.h"
#include "platform/system/FileDialogModel.h"
#include "platform/system/PortalRequest.h"
#include "platform/user/Trace.h"
#include "platform/user/User.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace platform::system {

namespace {

constexpr char wait_class[] = "PortalChooserWait";

std::mutex g_namer_mutex;
WindowHandleNamer g_namer;

std::string handle_name(HWND top)
{
    WindowHandleNamer namer;
    {
        std::lock_guard lock(g_namer_mutex);
        namer = g_namer;
    }
    return namer && top ? namer(top) : std::string();
}

bool under_test()
{
    char const* value = std::getenv("ZORVEL_TEST");
    return value && std::string_view(value) == "1";
}

// A token unique in this process and readable in a bus path.
std::string next_token()
{
    static std::atomic<unsigned> counter { 0 };
    return "zorvel" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

PortalQuestion question_of(FileDialogModel const& model, FileDialogRequest const& request, HWND top)
{
    PortalQuestion question;
    question.open = request.open;
    question.parent_window = handle_name(top);
    question.title = request.title;
    question.token = next_token();
    for (std::size_t i = 0; i < request.filter_labels.size() && i < request.filter_patterns.size(); ++i)
        question.filters.emplace_back(request.filter_labels[i], request.filter_patterns[i]);
    question.current_filter = std::min(model.filter(), question.filters.empty() ? 0 : question.filters.size() - 1);
    if (!request.open)
        question.current_name = request.name;
    question.current_folder = request.folder;
    return question;
}

// The window the modal loop runs on: never shown, owned by the owner so that it goes with it.
HWND make_wait_window(HWND owner)
{
    static bool const registered = [] {
        WNDCLASS window_class {};
        window_class.lpfnWndProc = DefWindowProc;
        window_class.lpszClassName = wait_class;
        return RegisterClass(&window_class) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowEx(0, wait_class, "", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
}

// What the loop waits for: set once on this thread, by the posted answer.
struct Waiting {
    HWND window {};
    std::optional<PortalAnswer> answer;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

FileDialogAnswer take_chosen(FileDialogModel& model, FileDialogRequest const& request, PortalAnswer const& answer)
{
    auto path = answer.uris.empty() ? std::nullopt : path_of_file_uri(answer.uris.front());
    if (!path) {
        platform::trace("file dialog: the desktop's chooser answered no local file (%s)",
            answer.uris.empty() ? "no URI" : answer.uris.front().c_str());
        return FileDialogAnswer::cancelled;
    }
    if (answer.filter_label) {
        auto it = std::find(request.filter_labels.begin(), request.filter_labels.end(), *answer.filter_label);
        if (it != request.filter_labels.end())
            model.set_filter(static_cast<std::size_t>(it - request.filter_labels.begin()));
    }
    auto outcome = model.submit(*path);
    // The chooser has asked before replacing a file: the model's own question is answered yes.
    if (outcome == FileDialogModel::Outcome::confirm_overwrite) {
        model.confirm();
        outcome = model.submit(*path);
    }
    switch (outcome) {
    case FileDialogModel::Outcome::accepted:
        return FileDialogAnswer::accepted;
    case FileDialogModel::Outcome::must_exist:
        platform::trace("file dialog: the chosen file does not exist: %s", model.result().c_str());
        return FileDialogAnswer::cancelled;
    case FileDialogModel::Outcome::entered_folder:
    case FileDialogModel::Outcome::empty:
    case FileDialogModel::Outcome::confirm_overwrite:
        break;
    }
    platform::trace("file dialog: the desktop's chooser answered no file: %s", path->c_str());
    return FileDialogAnswer::cancelled;
}

FileDialogAnswer take_answer(FileDialogModel& model, FileDialogRequest const& request, PortalAnswer const& answer)
{
    if (!answer.asked) {
        platform::trace("file dialog: the desktop's chooser cannot ask (%s); the platform's dialog opens", answer.why.c_str());
        return FileDialogAnswer::failed;
    }
    if (answer.code == 0)
        return take_chosen(model, request, answer);
    platform::trace("file dialog: the desktop's chooser was cancelled (%u)", answer.code);
    return FileDialogAnswer::cancelled;
}

// Runs the modal loop until the answer comes or the owner goes; false when it went.
bool wait_for_answer(std::shared_ptr<Waiting> const& waiting, HWND top)
{
    bool const owner_enabled = top && IsWindowEnabled(top);
    if (owner_enabled)
        EnableWindow(top, FALSE);
    // Disabling the owner sends it messages, and the answer may come in meanwhile: the loop
    // would then wait for an end it has already missed.
    if (!waiting->answer)
        user::run_modal_loop(waiting->window, user::MLF_NOIDLEMSG | user::MLF_NOKICKIDLE);
    if (owner_enabled && IsWindow(top))
        EnableWindow(top, TRUE);
    return waiting->answer.has_value();
}

}

void set_window_handle_namer(WindowHandleNamer namer)
{
    std::lock_guard lock(g_namer_mutex);
    g_namer = std::move(namer);
}

std::optional<std::string> path_of_file_uri(std::string_view uri)
{
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), uri.begin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    if (uri.starts_with("localhost/"))
        uri.remove_prefix(9);
    if (!uri.starts_with("/"))
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        int high = i + 2 < uri.size() ? hex_digit(uri[i + 1]) : -1;
        int low = i + 2 < uri.size() ? hex_digit(uri[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

FileDialogAnswer run_portal_file_chooser(FileDialogModel& model, FileDialogRequest const& request)
{
    auto address = desktop_bus_address(BusKind::Session, under_test());
    if (!address)
        return FileDialogAnswer::failed;
    std::string error;
    auto bus = BusConnection::open(BusKind::Session, *address, error);
    if (!bus) {
        platform::trace("file dialog: %s; the platform's dialog opens", error.c_str());
        return FileDialogAnswer::failed;
    }
    HWND const top = request.owner && IsWindow(request.owner) ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    auto waiting = std::make_shared<Waiting>();
    waiting->window = make_wait_window(top);
    if (!waiting->window)
        return FileDialogAnswer::failed;
    auto exchange = std::make_shared<PortalRequest>(question_of(model, request, top), [waiting](PortalAnswer answer) {
        user::post_to_ui_thread([waiting, answer = std::move(answer)] {
            if (waiting->answer)
                return;
            waiting->answer = answer;
            if (!IsWindow(waiting->window))
                return;
            user::end_modal_loop(waiting->window, IDOK);
            // This call runs while the loop looks for messages, which may then go to sleep
            // before it looks at its end again: a message makes it look.
            PostMessage(waiting->window, WM_NULL, 0, 0);
        });
    });
    bus->on_lost([exchange] { exchange->lost(); });
    bus->post([exchange](sd_bus* connection) { exchange->start(connection); });
    bool const answered = wait_for_answer(waiting, top);
    bus->post([exchange, answered](sd_bus* connection) {
        if (!answered)
            exchange->close(connection);
        exchange->release();
    });
    bus->on_lost(nullptr);
    bus.reset();
    if (IsWindow(waiting->window))
        DestroyWindow(waiting->window);
    if (!answered) {
        platform::trace("file dialog: the wait ended (the owner went, or the program ends) before the desktop's chooser answered; it is closed");
        return FileDialogAnswer::cancelled;
    }
    return take_answer(model, request, *waiting->answer);
}

}

namespace {

struct PortalChooserInstaller {
    PortalChooserInstaller() { platform::system::set_desktop_file_dialog_ui(platform::system::run_portal_file_chooser); }
};

PortalChooserInstaller const portal_chooser_installer;

}
