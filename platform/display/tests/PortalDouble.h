// A double of the desktop portal's file chooser (org.freedesktop.portal.FileChooser) on a
// private bus, on a thread and connection of its own: it records each OpenFile and SaveFile
// call with its options, and answers from the request path as a portal does (Response on the
// handle it returns), or fails in the ways a desktop can (an error reply, no FileChooser, the
// portal leaving mid-wait), or keeps the request open until it is told to answer or closed.
// Every wait on it is bounded.
#pragma once

#include "platform/system/tests/PrivateBus.h"
#include "platform/user/BoundedWaits.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace portal_test {

using platform::system::testing::PrivateBus;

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

// Where a portal puts the request of `token` from the caller `unique_name`: the caller's
// unique name without its ':' and with '_' for '.', then the token.
inline std::string portal_request_path(std::string const& unique_name, std::string const& token)
{
    std::string sender = unique_name.starts_with(":") ? unique_name.substr(1) : unique_name;
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

inline int read_filter(sd_bus_message* m, Filter& filter)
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

inline int read_option(sd_bus_message* m, std::string const& key, Call& call)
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
            sd_bus_add_object_vtable(m_bus, nullptr, kPortalPath, "org.freedesktop.portal.FileChooser", chooser_vtable(), this);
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
    // The calls, once `count` have come or the bound passed.
    std::vector<Call> calls(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, platform::testing::kGenerousBound, [&] { return m_calls.size() >= count; });
        return m_calls;
    }
    // Answers the last request now with the code, URIs and filter of `answer` (a request the
    // script left waiting, as a user takes their time in the chooser).
    void answer(Script const& answer)
    {
        {
            std::lock_guard lock(m_mutex);
            m_late = answer;
        }
        m_answer_now = true;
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
            if (m_answer_now.exchange(false)) {
                std::string path;
                {
                    std::lock_guard lock(m_mutex);
                    m_script.code = m_late.code;
                    m_script.uris = m_late.uris;
                    m_script.filter = m_late.filter;
                    path = m_path;
                }
                respond(path);
            }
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
        std::string path = portal_request_path(sd_bus_message_get_sender(m), call.token);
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
        sd_bus_add_object_vtable(m_bus, nullptr, path.c_str(), "org.freedesktop.portal.Request", request_vtable(), this);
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

    static sd_bus_vtable const* chooser_vtable()
    {
        static sd_bus_vtable const table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_PROPERTY("version", "u", &PortalDouble::get_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
            SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &PortalDouble::on_open, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", &PortalDouble::on_save, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        return table;
    }
    static sd_bus_vtable const* request_vtable()
    {
        static sd_bus_vtable const table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Close", "", "", &PortalDouble::on_close, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        return table;
    }

    std::function<void()> m_after_call;
    sd_bus* m_bus;
    Script m_script;
    std::thread m_thread;
    std::atomic<bool> m_quit { false };
    std::atomic<bool> m_leave { false };
    std::atomic<bool> m_answer_now { false };
    Script m_late;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    std::vector<std::string> m_closed;
    std::string m_path;
};

}
