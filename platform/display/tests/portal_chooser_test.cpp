// GetSaveFileName and GetOpenFileName with the desktop's file chooser, against a private bus
// where a double plays the desktop portal on a thread of its own: it records each call,
// answers from the request path as a portal does, or fails in the ways a desktop can. When the
// chooser cannot ask, the platform's window opens (read from the window-tree dump, then
// cancelled), as it does without a desktop.
#include "DisplayFixture.h"

#include "platform/controls/ControlClasses.h"
#include "platform/controls/common/Registration.h"
#include "platform/display/WindowTreeDump.h"
#include "platform/system/FileDialog.h"
#include "platform/system/FileDialogModel.h"
#include "platform/system/PortalFileChooser.h"
#include "platform/system/PortalRequest.h"
#include "platform/system/tests/PrivateBus.h"
#include "platform/system/tests/TempFolder.h"
#include "platform/user/BoundedWaits.h"
#include "platform/user/WindowCore.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::system::testing::PrivateBus;
using platform::system::testing::TempFolder;

namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// What the double does with OpenFile or SaveFile.
enum class Reply {
    answer, // the handle, then Response on it
    error,  // an error reply
    leave,  // the handle, then the portal's name leaves the bus
    wait,   // the handle, and nothing more until Close
};

struct Script {
    bool chooser { true }; // publishes the FileChooser interface
    Reply reply { Reply::answer };
    bool other_handle { false }; // answers on a path of its own, as older portals do
    std::uint32_t code { 0 };
    std::vector<std::string> uris {};
    std::string filter {}; // the label of current_filter in the answer; empty: none
};

struct Filter {
    std::string label;
    std::vector<std::pair<std::uint32_t, std::string>> patterns;
};

struct Call {
    std::string method, parent_window, title, token, current_name, current_folder;
    bool modal { false };
    std::vector<Filter> filters;
    Filter current_filter;
};

int read_filter(sd_bus_message* m, Filter& filter)
{
    char const* label = nullptr;
    int r = sd_bus_message_enter_container(m, 'r', "sa(us)");
    r = r < 0 ? r : sd_bus_message_read(m, "s", &label);
    r = r < 0 ? r : sd_bus_message_enter_container(m, 'a', "(us)");
    std::uint32_t type = 0;
    char const* pattern = nullptr;
    while (r >= 0 && (r = sd_bus_message_read(m, "(us)", &type, &pattern)) > 0)
        filter.patterns.emplace_back(type, pattern);
    r = r < 0 ? r : sd_bus_message_exit_container(m);
    r = r < 0 ? r : sd_bus_message_exit_container(m);
    filter.label = label ? label : "";
    return r;
}

int read_option(sd_bus_message* m, std::string const& key, Call& call)
{
    char const* text = nullptr;
    if (key == "handle_token" || key == "current_name") {
        int r = sd_bus_message_read(m, "v", "s", &text);
        (key == "handle_token" ? call.token : call.current_name) = text ? text : "";
        return r;
    }
    if (key == "modal") {
        int modal = 0;
        int r = sd_bus_message_read(m, "v", "b", &modal);
        call.modal = modal != 0;
        return r;
    }
    if (key == "current_folder") {
        void const* bytes = nullptr;
        size_t size = 0;
        int r = sd_bus_message_enter_container(m, 'v', "ay");
        r = r < 0 ? r : sd_bus_message_read_array(m, 'y', &bytes, &size);
        if (r >= 0)
            call.current_folder.assign(static_cast<char const*>(bytes), size);
        return r < 0 ? r : sd_bus_message_exit_container(m);
    }
    if (key == "current_filter") {
        int r = sd_bus_message_enter_container(m, 'v', "(sa(us))");
        r = r < 0 ? r : read_filter(m, call.current_filter);
        return r < 0 ? r : sd_bus_message_exit_container(m);
    }
    if (key == "filters") {
        int r = sd_bus_message_enter_container(m, 'v', "a(sa(us))");
        r = r < 0 ? r : sd_bus_message_enter_container(m, 'a', "(sa(us))");
        while (r >= 0 && !sd_bus_message_at_end(m, false)) {
            call.filters.emplace_back();
            r = read_filter(m, call.filters.back());
        }
        r = r < 0 ? r : sd_bus_message_exit_container(m);
        return r < 0 ? r : sd_bus_message_exit_container(m);
    }
    return sd_bus_message_skip(m, "v");
}

// The desktop portal, on its own connection and thread. Everything it records is read under
// its mutex.
class PortalDouble {
public:
    // `after_call` runs on the double's thread once a call has its reply.
    PortalDouble(PrivateBus const& bus, Script script, std::function<void()> after_call = {})
        : m_after_call(std::move(after_call))
        , m_bus(bus.client())
        , m_script(std::move(script))
    {
        if (!m_bus)
            return;
        if (m_script.chooser)
            sd_bus_add_object_vtable(m_bus, nullptr, kPortalPath, "org.freedesktop.portal.FileChooser", chooser_vtable, this);
        sd_bus_request_name(m_bus, kPortalName, 0);
        m_thread = std::thread([this] { run(); });
    }
    ~PortalDouble()
    {
        m_quit = true;
        if (m_thread.joinable())
            platform::testing::join_within(m_thread, "the portal double");
        sd_bus_flush_close_unref(m_bus);
    }

    std::vector<Call> calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::string request_path()
    {
        std::lock_guard lock(m_mutex);
        return m_path;
    }
    // The request paths closed, once `count` closes came or the bound passed.
    std::vector<std::string> closed(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, platform::testing::kGenerousBound, [&] { return m_closed.size() >= count; });
        return m_closed;
    }

private:
    void run()
    {
        while (!m_quit) {
            while (sd_bus_process(m_bus, nullptr) > 0) { }
            if (m_leave.exchange(false))
                sd_bus_release_name(m_bus, kPortalName);
            sd_bus_wait(m_bus, 20'000);
        }
    }

    static int get_version(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "u", 3u);
    }

    static int on_open(sd_bus_message* m, void* self, sd_bus_error* error)
    {
        return static_cast<PortalDouble*>(self)->on_call(m, "OpenFile", error);
    }
    static int on_save(sd_bus_message* m, void* self, sd_bus_error* error)
    {
        return static_cast<PortalDouble*>(self)->on_call(m, "SaveFile", error);
    }

    static int on_close(sd_bus_message* m, void* self, sd_bus_error*)
    {
        auto* double_ = static_cast<PortalDouble*>(self);
        {
            std::lock_guard lock(double_->m_mutex);
            double_->m_closed.emplace_back(sd_bus_message_get_path(m));
        }
        double_->m_changed.notify_all();
        return sd_bus_reply_method_return(m, "");
    }

    int on_call(sd_bus_message* m, char const* method, sd_bus_error* error)
    {
        Call call;
        call.method = method;
        char const* parent = nullptr;
        char const* title = nullptr;
        int r = sd_bus_message_read(m, "ss", &parent, &title);
        r = r < 0 ? r : sd_bus_message_enter_container(m, 'a', "{sv}");
        while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
            char const* key = nullptr;
            r = sd_bus_message_read(m, "s", &key);
            r = r < 0 ? r : read_option(m, key, call);
            r = r < 0 ? r : sd_bus_message_exit_container(m);
        }
        if (r < 0)
            return sd_bus_error_set(error, "org.freedesktop.DBus.Error.InvalidArgs", "malformed options");
        call.parent_window = parent;
        call.title = title;
        std::string path = platform::system::portal_request_path(sd_bus_message_get_sender(m), call.token);
        if (m_script.other_handle)
            path = path.substr(0, path.rfind('/') + 1) + "other_" + call.token;
        {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(call);
            m_path = path;
        }
        m_changed.notify_all();
        if (m_script.reply == Reply::error)
            return sd_bus_error_set(error, "org.freedesktop.DBus.Error.AccessDenied", "refused");
        sd_bus_add_object_vtable(m_bus, nullptr, path.c_str(), "org.freedesktop.portal.Request", request_vtable, this);
        r = sd_bus_reply_method_return(m, "o", path.c_str());
        if (m_script.reply == Reply::answer)
            respond(path);
        if (m_script.reply == Reply::leave)
            m_leave = true;
        if (m_after_call)
            m_after_call();
        return r;
    }

    void respond(std::string const& path)
    {
        sd_bus_message* signal = nullptr;
        sd_bus_message_new_signal(m_bus, &signal, path.c_str(), "org.freedesktop.portal.Request", "Response");
        sd_bus_message_append(signal, "u", m_script.code);
        sd_bus_message_open_container(signal, 'a', "{sv}");
        if (!m_script.uris.empty()) {
            std::vector<char*> uris;
            for (auto& uri : m_script.uris)
                uris.push_back(uri.data());
            uris.push_back(nullptr);
            sd_bus_message_open_container(signal, 'e', "sv");
            sd_bus_message_append(signal, "s", "uris");
            sd_bus_message_open_container(signal, 'v', "as");
            sd_bus_message_append_strv(signal, uris.data());
            sd_bus_message_close_container(signal);
            sd_bus_message_close_container(signal);
        }
        if (!m_script.filter.empty())
            sd_bus_message_append(signal, "{sv}", "current_filter", "(sa(us))", m_script.filter.c_str(), 1, 0u, "*");
        sd_bus_message_close_container(signal);
        sd_bus_send(m_bus, signal, nullptr);
        sd_bus_message_unref(signal);
    }

    static sd_bus_vtable const chooser_vtable[];
    static sd_bus_vtable const request_vtable[];

    std::function<void()> m_after_call;
    sd_bus* m_bus;
    Script m_script;
    std::thread m_thread;
    std::atomic<bool> m_quit { false };
    std::atomic<bool> m_leave { false };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    std::vector<std::string> m_closed;
    std::string m_path;
};

sd_bus_vtable const PortalDouble::chooser_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("version", "u", &PortalDouble::get_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &PortalDouble::on_open, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", &PortalDouble::on_save, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

sd_bus_vtable const PortalDouble::request_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", &PortalDouble::on_close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

class PortalChooserTest : public display_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon";
        platform::controls::register_control_classes();
        platform::commctrl::register_classes();
        ::setenv("VX_SESSION_BUS", m_bus.address().c_str(), 1);
        platform::system::forget_last_file_dialog_folder();
        owner = make_top("Profiles", { 10, 10, 200, 200 });
        std::ofstream(m_folder.file("home.prof")) << "x";
        std::ofstream(m_folder.file("my home.prof")) << "x";
        std::ofstream(m_folder.file("caf\xc3\xa9.prof")) << "x";
        platform::user::set_modal_hook([this](HWND window) { on_modal(window); });
    }
    void TearDown() override
    {
        platform::user::set_modal_hook(nullptr);
        ::unsetenv("VX_SESSION_BUS");
        DisplayTest::TearDown();
    }

    // The platform's window, when it opens, is dumped and cancelled.
    void on_modal(HWND window)
    {
        char name[64] {};
        GetClassName(window, name, sizeof name);
        if (std::string(name) != "#32770")
            return;
        window_dump = platform::display::dump_window(window);
        platform::user::end_modal_loop(window, IDCANCEL);
    }

    struct Result {
        BOOL chosen;
        DWORD error;
        std::string path;
        DWORD filter;
    };

    // The export dialog's question: a save of "profile" under the PROF and PAC filters.
    Result ask(bool open, std::size_t path_bytes = 260, char const* initial_dir = nullptr)
    {
        std::vector<char> path(path_bytes, '\0');
        std::snprintf(path.data(), path.size(), "%s", "profile");
        OPENFILENAME ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = "PROF (*.prof)\0*.prof\0PAC (*.pac)\0*.pac\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path.data();
        ofn.nMaxFile = static_cast<DWORD>(path.size());
        ofn.lpstrDefExt = "prof";
        ofn.lpstrInitialDir = initial_dir;
        ofn.Flags = open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
        platform::testing::Watchdog watchdog(platform::testing::kGenerousBound, "the file dialog");
        BOOL chosen = open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
        return { chosen, CommDlgExtendedError(), chosen ? std::string(path.data()) : std::string(), ofn.nFilterIndex };
    }

    std::string uri(std::string const& encoded_name) { return "file://" + m_folder.path() + "/" + encoded_name; }

    PrivateBus m_bus;
    TempFolder m_folder;
    HWND owner {};
    std::string window_dump;
};

TEST_F(PortalChooserTest, SaveAsksTheDesktopWithTheDialogsQuestion)
{
    PortalDouble portal(m_bus, Script { .uris = { uri("home.prof") } });
    ask(false, 260, m_folder.path().c_str());
    auto calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    Call const& call = calls[0];
    EXPECT_EQ(call.method, "SaveFile");
    EXPECT_EQ(call.title, "Save As");
    EXPECT_EQ(call.parent_window, ""); // headless: no window of the desktop's
    EXPECT_TRUE(call.modal);
    EXPECT_FALSE(call.token.empty());
    EXPECT_EQ(call.current_name, "profile");
    EXPECT_EQ(call.current_folder, m_folder.path() + std::string(1, '\0'));
    ASSERT_EQ(call.filters.size(), 2u);
    EXPECT_EQ(call.filters[0].label, "PROF (*.prof)");
    EXPECT_EQ(call.filters[0].patterns, (std::vector<std::pair<std::uint32_t, std::string>> { { 0u, "*.prof" } }));
    EXPECT_EQ(call.filters[1].label, "PAC (*.pac)");
    EXPECT_EQ(call.current_filter.label, "PROF (*.prof)");
    EXPECT_EQ(window_dump, "") << "the platform's window stays closed";
}

TEST_F(PortalChooserTest, OpenSendsNoNameAndNoFolderWhenNoneIsGiven)
{
    PortalDouble portal(m_bus, Script { .uris = { uri("home.prof") } });
    ask(true);
    auto calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "OpenFile");
    EXPECT_EQ(calls[0].title, "Open");
    EXPECT_EQ(calls[0].current_name, "");
    EXPECT_EQ(calls[0].current_folder, "");
}

// What the desktop answers, and what the caller gets back.
TEST_F(PortalChooserTest, AnswersAreTakenAsTheDialogWouldTakeThem)
{
    std::string const long_name = std::string(110, 'n') + ".prof";
    struct Case {
        char const* name;
        bool open;
        Script script;
        std::size_t path_bytes;
        BOOL chosen;
        DWORD error;
        std::string path; // below the test's folder; empty: none
        DWORD filter;
    };
    Case const cases[] = {
        { "a chosen file", true, { .uris = { uri("home.prof") } }, 260, TRUE, 0, "home.prof", 1 },
        { "%20 is a space", true, { .uris = { uri("my%20home.prof") } }, 260, TRUE, 0, "my home.prof", 1 },
        { "UTF-8 bytes are decoded", true, { .uris = { uri("caf%C3%A9.prof") } }, 260, TRUE, 0, "caf\xc3\xa9.prof", 1 },
        { "a name without extension gets the filter's", false, { .uris = { uri("home") }, .filter = "PROF (*.prof)" }, 260,
            TRUE, 0, "home.prof", 1 },
        { "the answered filter is written back", false, { .uris = { uri("x.pac") }, .filter = "PAC (*.pac)" }, 260, TRUE, 0,
            "x.pac", 2 },
        { "a followed handle", true, { .other_handle = true, .uris = { uri("home.prof") } }, 260, TRUE, 0, "home.prof", 1 },
        { "code 1 is the user's cancel", true, { .code = 1 }, 260, FALSE, 0, "", 0 },
        { "code 2 ends it as cancelled", true, { .code = 2 }, 260, FALSE, 0, "", 0 },
        { "a remote URI is refused", true, { .uris = { "sftp://host/home.prof" } }, 260, FALSE, 0, "", 0 },
        { "a file of another host is refused", true, { .uris = { "file://host" + m_folder.path() + "/home.prof" } }, 260,
            FALSE, 0, "", 0 },
        { "an encoded NUL is refused", true, { .uris = { uri("home%00.prof") } }, 260, FALSE, 0, "", 0 },
        { "an opened file must exist", true, { .uris = { uri("gone.prof") } }, 260, FALSE, 0, "", 0 },
        { "a path longer than the buffer", false, { .uris = { uri(long_name) } }, 128, FALSE, FNERR_BUFFERTOOSMALL, "", 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PortalDouble portal(m_bus, c.script);
        Result result = ask(c.open, c.path_bytes);
        EXPECT_EQ(result.chosen, c.chosen);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.path, c.path.empty() ? "" : m_folder.path() + "/" + c.path);
        if (c.chosen) {
            EXPECT_EQ(result.filter, c.filter);
        }
        EXPECT_EQ(window_dump, "");
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// A desktop that cannot ask leaves the question to the platform's window.
TEST_F(PortalChooserTest, ThePlatformWindowOpensWhenTheDesktopCannotAsk)
{
    struct Case {
        char const* name;
        bool portal;
        Script script;
    };
    Case const cases[] = {
        { "no portal", false, {} },
        { "no FileChooser", true, { .chooser = false } },
        { "an error reply", true, { .reply = Reply::error } },
        { "the portal leaves mid-wait", true, { .reply = Reply::leave } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        window_dump.clear();
        std::unique_ptr<PortalDouble> portal;
        if (c.portal)
            portal = std::make_unique<PortalDouble>(m_bus, c.script);
        Result result = ask(false);
        EXPECT_EQ(result.chosen, FALSE);
        EXPECT_EQ(result.error, 0u) << "cancelled in the platform's window";
        EXPECT_NE(window_dump.find("\t#32770\t0\t"), std::string::npos) << window_dump;
        EXPECT_NE(window_dump.find("\tSave As\t0\n"), std::string::npos) << window_dump;
        EXPECT_NE(window_dump.find("\tPROF (*.prof)\n"), std::string::npos) << window_dump;
    }
}

TEST_F(PortalChooserTest, AnOwnerDestroyedWhileWaitingClosesTheRequest)
{
    HWND const gone = owner;
    PortalDouble portal(m_bus, Script { .reply = Reply::wait }, [gone] { PostMessage(gone, WM_CLOSE, 0, 0); });
    Result result = ask(false);
    EXPECT_EQ(result.chosen, FALSE);
    EXPECT_EQ(result.error, 0u);
    EXPECT_EQ(portal.closed(1), std::vector<std::string> { portal.request_path() });
    EXPECT_EQ(window_dump, "");
}

TEST_F(PortalChooserTest, TheOwnerIsDisabledWhileTheChooserIsUpAndTimersRun)
{
    bool disabled = true;
    int ticks = 0;
    static int* counter = nullptr;
    counter = &ticks;
    UINT_PTR const timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++*counter; });
    HWND const window = owner;
    PortalDouble portal(m_bus, Script { .reply = Reply::wait }, [&disabled, window] {
        platform::user::post_to_ui_thread([&disabled, window] {
            disabled = !IsWindowEnabled(window);
            platform::testing::advance(250);
            PostMessage(window, WM_CLOSE, 0, 0);
        });
    });
    ask(true);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(ticks, 2);
}

}
