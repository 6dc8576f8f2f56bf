// One question to the desktop's FileChooser portal, on the bus thread of a BusConnection: it
// asks the portal's version, subscribes to the answers (Response) on this connection's request
// paths, which hold the one the portal will use, sends OpenFile or SaveFile, follows the
// handle the portal returns (an answer on it may come before the handle does), and
// tells `done` exactly once: the answer, or why the portal cannot ask (no portal, no
// FileChooser, an error reply, the portal or the bus leaving). Every member runs on the bus
// thread; the object is released there too, after release().
#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::system {

struct PortalQuestion {
    bool open { true }; // OpenFile, else SaveFile
    std::string parent_window; // "x11:<hex id>", or empty
    std::string title;
    std::string token; // handle_token: letters, digits and '_'
    std::vector<std::pair<std::string, std::vector<std::string>>> filters; // label, glob patterns
    std::size_t current_filter { 0 };
    std::string current_name;   // a save's suggested name; empty: not sent
    std::string current_folder; // empty: not sent
};

struct PortalAnswer {
    bool asked { false };     // false: the portal could not ask (`why`)
    std::uint32_t code { 2 }; // 0 chosen, 1 cancelled by the user, 2 ended another way
    std::vector<std::string> uris;
    std::optional<std::string> filter_label; // the filter in use when it answered
    std::string why;
};

class PortalRequest {
public:
    using Done = std::function<void(PortalAnswer)>;
    PortalRequest(PortalQuestion question, Done done);
    ~PortalRequest();
    PortalRequest(PortalRequest const&) = delete;
    PortalRequest& operator=(PortalRequest const&) = delete;

    void start(sd_bus* bus);
    // The asker no longer waits: a request still open gets Close; `done` is not told.
    void close(sd_bus* bus);
    // The connection ended.
    void lost() { finish_unavailable("the session bus went away"); }
    // Drops every subscription and pending call (before the connection goes).
    void release();

private:
    static int on_version(sd_bus_message* reply, void* self, sd_bus_error*);
    static int on_handle(sd_bus_message* reply, void* self, sd_bus_error*);
    static int on_response(sd_bus_message* signal, void* self, sd_bus_error*);
    static int on_owner_changed(sd_bus_message* signal, void* self, sd_bus_error*);
    void send_question(sd_bus* bus);
    void finish(PortalAnswer answer);
    void finish_unavailable(std::string why);

    PortalQuestion m_question;
    Done m_done;
    std::string m_portal; // the portal's unique name, from its version answer
    std::string m_path;   // the request's object path
    bool m_call_out { false };
    bool m_handle_known { false }; // the portal has returned the request's handle
    std::vector<std::pair<std::string, PortalAnswer>> m_early; // answers on other paths before it did
    sd_bus_slot* m_pending {};
    sd_bus_slot* m_response {};
    sd_bus_slot* m_owner {};
};

// The object path the portal gives a request of `token` from the connection `unique_name`.
std::string portal_request_path(std::string const& unique_name, std::string const& token);

}
