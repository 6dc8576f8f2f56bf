/*
 * Runs one FileChooser portal request over sd-bus as a chain of asynchronous callbacks: start
 * subscribes to the portal's owner changes and to Response signals, then asks the chooser's
 * version; on_version records the portal's unique name and sends OpenFile or SaveFile; on_handle
 * learns the request's real path; on_response matches answers by sender and path. OptionWriter
 * builds the call's options and read_results parses the answer. A null m_done means finished or
 * closed, and every callback checks it; finish clears it, so `done` is told at most once.
 * m_call_out is true while the portal may hold a request that close must end.
 */
#include "platform/system/PortalRequest.h"

#include "platform/user/Trace.h"

#include <cstdlib>
#include <utility>

namespace platform::system {

namespace {

// The portal's well-known bus name and object path; Response and Close belong to the request
// interface.
constexpr char portal_name[] = "org.freedesktop.portal.Desktop";
constexpr char portal_path[] = "/org/freedesktop/portal/desktop";
constexpr char chooser_interface[] = "org.freedesktop.portal.FileChooser";
constexpr char request_interface[] = "org.freedesktop.portal.Request";

// The options of one call are built in one message: the first failing step makes every later
// one fail, and the caller checks the last result.
class OptionWriter {
public:
    // Opens the outer a{sv} array that finish() must close, so every entry is written in between.
    explicit OptionWriter(sd_bus_message* m)
        : m_message(m)
    {
        step(sd_bus_message_open_container(m_message, 'a', "{sv}"));
    }

    void text(char const* key, std::string const& value) { entry(key, "s", [&] { step(sd_bus_message_append(m_message, "s", value.c_str())); }); }
    void flag(char const* key, bool value) { entry(key, "b", [&] { step(sd_bus_message_append(m_message, "b", value ? 1 : 0)); }); }
    // A path as the portal takes it: bytes with their closing NUL.
    void bytes(char const* key, std::string const& value)
    {
        // size() + 1 includes the NUL that c_str() guarantees: "/home/a" (7 characters) is sent as
        // 8 bytes.
        entry(key, "ay", [&] { step(sd_bus_message_append_array(m_message, 'y', value.c_str(), value.size() + 1)); });
    }
    void filter(char const* key, std::pair<std::string, std::vector<std::string>> const& f)
    {
        entry(key, "(sa(us))", [&] { write_filter(f); });
    }
    void filters(char const* key, std::vector<std::pair<std::string, std::vector<std::string>>> const& all)
    {
        entry(key, "a(sa(us))", [&] {
            step(sd_bus_message_open_container(m_message, 'a', "(sa(us))"));
            for (auto const& f : all)
                write_filter(f);
            step(sd_bus_message_close_container(m_message));
        });
    }
    // Answers 0, or the first negative result of any step since construction.
    int finish() { return step(sd_bus_message_close_container(m_message)); }

private:
    // Only the first failure is kept: if opening fails with -12 and a later append with -22, -12
    // is what finish() reports.
    int step(int r)
    {
        if (m_result >= 0 && r < 0)
            m_result = r;
        return m_result;
    }

    template<typename Write>
    void entry(char const* key, char const* signature, Write write)
    {
        // After a failure, later entries leave the message untouched.
        if (m_result < 0)
            return;
        step(sd_bus_message_open_container(m_message, 'e', "sv"));
        step(sd_bus_message_append(m_message, "s", key));
        step(sd_bus_message_open_container(m_message, 'v', signature));
        // The value is written only when every opening step succeeded; the closes are still
        // attempted, but their results cannot replace the first error.
        if (m_result >= 0)
            write();
        step(sd_bus_message_close_container(m_message));
        step(sd_bus_message_close_container(m_message));
    }

    // Glob patterns (type 0), as the filter's label lists them.
    void write_filter(std::pair<std::string, std::vector<std::string>> const& f)
    {
        step(sd_bus_message_open_container(m_message, 'r', "sa(us)"));
        step(sd_bus_message_append(m_message, "s", f.first.c_str()));
        step(sd_bus_message_open_container(m_message, 'a', "(us)"));
        for (auto const& pattern : f.second)
            step(sd_bus_message_append(m_message, "(us)", 0u, pattern.c_str()));
        step(sd_bus_message_close_container(m_message));
        step(sd_bus_message_close_container(m_message));
    }

    sd_bus_message* m_message;
    int m_result { 0 };
};

// Gives the trace text a name even when the reply carries no error name.
std::string error_name(sd_bus_message* reply)
{
    sd_bus_error const* error = sd_bus_message_get_error(reply);
    return error && error->name ? error->name : "an error";
}

// The first of a list of strings (the chosen URIs).
int read_uris(sd_bus_message* m, std::vector<std::string>& uris)
{
    char** list = nullptr;
    // The strings and the list are allocated for the caller; each string is copied into `uris` and
    // then freed. On failure the list stays null and nothing is added.
    int r = sd_bus_message_read_strv(m, &list);
    for (char** at = list; at && *at; ++at) {
        uris.emplace_back(*at);
        std::free(*at);
    }
    std::free(list);
    return r;
}

int read_filter_label(sd_bus_message* m, std::optional<std::string>& label)
{
    char const* text = nullptr;
    // The label is kept only when the whole structure was read; the pattern array is skipped.
    int r = sd_bus_message_enter_container(m, 'r', "sa(us)");
    if (r >= 0)
        r = sd_bus_message_read(m, "s", &text);
    if (r >= 0)
        r = sd_bus_message_skip(m, "a(us)");
    if (r >= 0)
        r = sd_bus_message_exit_container(m);
    if (r >= 0 && text)
        label = text;
    return r;
}

// The results of a Response: "uris" and "current_filter"; other keys are skipped.
int read_results(sd_bus_message* m, PortalAnswer& answer)
{
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    // Entering the next dict entry returns 0 at the array's end, which ends the loop.
    while (r > 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        char const* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0)
            return r;
        std::string const name = key ? key : "";
        // If "uris" holds a variant of another type, entering fails and control reaches the else
        // branch, which skips the value and overwrites r.
        if (name == "uris" && (r = sd_bus_message_enter_container(m, 'v', "as")) >= 0) {
            r = read_uris(m, answer.uris);
            if (r >= 0)
                r = sd_bus_message_exit_container(m);
        } else if (name == "current_filter" && (r = sd_bus_message_enter_container(m, 'v', "(sa(us))")) >= 0) {
            r = read_filter_label(m, answer.filter_label);
            if (r >= 0)
                r = sd_bus_message_exit_container(m);
        } else {
            r = sd_bus_message_skip(m, "v");
        }
        // Closes the dict entry; r is then set to 1 so that the loop's first test passes for the
        // next entry.
        if (r < 0 || (r = sd_bus_message_exit_container(m)) < 0)
            return r;
        r = 1;
    }
    return r < 0 ? r : sd_bus_message_exit_container(m);
}

}

// Example: ":1.42" with token "t1" gives "/org/freedesktop/portal/desktop/request/1_42/t1".
std::string portal_request_path(std::string const& unique_name, std::string const& token)
{
    std::string sender = unique_name.starts_with(":") ? unique_name.substr(1) : unique_name;
    for (char& c : sender) {
        if (c == '.')
            c = '_';
    }
    return std::string(portal_path) + "/request/" + sender + "/" + token;
}

PortalRequest::PortalRequest(PortalQuestion question, Done done)
    : m_question(std::move(question))
    , m_done(std::move(done))
{
}

PortalRequest::~PortalRequest()
{
    release();
}

void PortalRequest::release()
{
    // sd_bus_slot_unref returns null, so each field is cleared and a second release does nothing.
    m_pending = sd_bus_slot_unref(m_pending);
    m_response = sd_bus_slot_unref(m_response);
    m_owner = sd_bus_slot_unref(m_owner);
}

// The portal's name is followed before it is asked anything, so that its leaving at any later
// point is heard.
void PortalRequest::start(sd_bus* bus)
{
    char const* unique = nullptr;
    // No subscription exists yet, so `done` is told at once.
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique)
        return finish_unavailable("no name on the session bus");
    m_path = portal_request_path(unique, m_question.token);
    // A failure here is only traced: the request goes on but will not hear the portal leave.
    std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                   "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='")
        + portal_name + "'";
    if (sd_bus_add_match(bus, &m_owner, rule.c_str(), &PortalRequest::on_owner_changed, this) < 0)
        platform::trace("file dialog: cannot follow the desktop portal's name");
    // Every request of this connection, so that the answer is heard also on a handle other
    // than the one announced, however early it comes.
    std::string requests = m_path.substr(0, m_path.rfind('/'));
    rule = std::string("type='signal',interface='") + request_interface + "',member='Response',path_namespace='" + requests + "'";
    if (sd_bus_add_match(bus, &m_response, rule.c_str(), &PortalRequest::on_response, this) < 0)
        return finish_unavailable("cannot wait for the file chooser's answer");
    // The version is asked before the question; an error reply means the portal has no
    // FileChooser.
    int r = sd_bus_call_method_async(bus, &m_pending, portal_name, portal_path, "org.freedesktop.DBus.Properties", "Get",
        &PortalRequest::on_version, this, "ss", chooser_interface, "version");
    if (r < 0)
        finish_unavailable("cannot ask the desktop portal");
}

int PortalRequest::on_version(sd_bus_message* reply, void* self, sd_bus_error*)
{
    auto* request = static_cast<PortalRequest*>(self);
    // The call has completed, so its slot is dropped and the field cleared for the next call.
    request->m_pending = sd_bus_slot_unref(request->m_pending);
    std::uint32_t version = 0;
    if (sd_bus_message_is_method_error(reply, nullptr))
        request->finish_unavailable("no file chooser on the desktop portal (" + error_name(reply) + ")");
    else if (sd_bus_message_read(reply, "v", "u", &version) < 0)
        request->finish_unavailable("the desktop portal's file chooser gave no version");
    else if (char const* sender = sd_bus_message_get_sender(reply))
        request->m_portal = sender;
    else
        request->finish_unavailable("the desktop portal's answer names no sender");
    // m_done is still set only when none of the failure branches ran and close has not been
    // called.
    if (request->m_done)
        request->send_question(sd_bus_message_get_bus(reply));
    return 0;
}

void PortalRequest::send_question(sd_bus* bus)
{
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(bus, &call, portal_name, portal_path, chooser_interface,
        m_question.open ? "OpenFile" : "SaveFile");
    if (r >= 0)
        r = sd_bus_message_append(call, "ss", m_question.parent_window.c_str(), m_question.title.c_str());
    if (r >= 0) {
        OptionWriter options(call);
        options.text("handle_token", m_question.token);
        options.flag("modal", true);
        if (!m_question.filters.empty()) {
            options.filters("filters", m_question.filters);
            // at() throws std::out_of_range when current_filter is not below the number of
            // filters.
            options.filter("current_filter", m_question.filters.at(m_question.current_filter));
        }
        if (!m_question.open && !m_question.current_name.empty())
            options.text("current_name", m_question.current_name);
        if (!m_question.current_folder.empty())
            options.bytes("current_folder", m_question.current_folder);
        // r becomes the first error of the options or of closing them, or 0.
        r = options.finish();
    }
    if (r >= 0)
        r = sd_bus_call_async(bus, &m_pending, call, &PortalRequest::on_handle, this, 0);
    sd_bus_message_unref(call);
    if (r < 0)
        return finish_unavailable("cannot call the file chooser");
    // From here on, close has a request to end with Close.
    m_call_out = true;
}

// Older portals answer another path than the one announced: the answer comes on theirs.
int PortalRequest::on_handle(sd_bus_message* reply, void* self, sd_bus_error*)
{
    auto* request = static_cast<PortalRequest*>(self);
    request->m_pending = sd_bus_slot_unref(request->m_pending);
    char const* handle = nullptr;
    // An error reply means the portal opened no request, so there is nothing to Close.
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        request->m_call_out = false;
        request->finish_unavailable("the file chooser refused (" + error_name(reply) + ")");
    } else if (sd_bus_message_read(reply, "o", &handle) >= 0 && handle && request->m_path != handle) {
        request->m_path = handle;
        request->m_handle_known = true;
        for (auto& [path, answer] : request->m_early) {
            if (path == request->m_path) {
                request->m_call_out = false;
                request->finish(std::move(answer));
                break;
            }
        }
        request->m_early.clear();
    } else {
        request->m_handle_known = true;
    }
    return 0;
}

int PortalRequest::on_response(sd_bus_message* signal, void* self, sd_bus_error*)
{
    auto* request = static_cast<PortalRequest*>(self);
    char const* sender = sd_bus_message_get_sender(signal);
    // Signals are ignored once the request is finished or closed, and those from any sender other
    // than the portal recorded in on_version.
    if (!request->m_done || !sender || request->m_portal != sender)
        return 0;
    PortalAnswer answer;
    answer.asked = true;
    // A malformed answer counts as ending another way (code 2) with no URIs; `asked` stays true.
    if (sd_bus_message_read(signal, "u", &answer.code) < 0 || read_results(signal, answer) < 0) {
        platform::trace("file dialog: the file chooser's answer is malformed");
        answer.code = 2;
        answer.uris.clear();
    }
    std::string const path = sd_bus_message_get_path(signal) ? sd_bus_message_get_path(signal) : "";
    // Answers on other paths are kept only while the handle is unknown. After that they belong to
    // other requests of this connection and are dropped.
    if (path != request->m_path) {
        if (!request->m_handle_known)
            request->m_early.emplace_back(path, std::move(answer));
        return 0;
    }
    request->m_call_out = false;
    request->finish(std::move(answer));
    return 0;
}

int PortalRequest::on_owner_changed(sd_bus_message* signal, void* self, sd_bus_error*)
{
    auto* request = static_cast<PortalRequest*>(self);
    char const* name = nullptr;
    char const* before = nullptr;
    char const* after = nullptr;
    // NameOwnerChanged carries the name, the old owner and the new owner; the old owner is
    // compared with the portal's unique name.
    if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0 || !before)
        return 0;
    // m_portal is empty until the version answer, so an owner change before then does not end the
    // request.
    if (!request->m_portal.empty() && request->m_portal == before) {
        request->m_call_out = false;
        request->finish_unavailable("the desktop portal left");
    }
    return 0;
}

void PortalRequest::close(sd_bus* bus)
{
    // Clearing m_done first makes every later callback leave `done` untold.
    m_done = nullptr;
    if (!m_call_out)
        return;
    m_call_out = false;
    // Nobody waits for its reply: the connection sends it as it closes.
    if (sd_bus_call_method_async(bus, nullptr, portal_name, m_path.c_str(), request_interface, "Close", nullptr, nullptr, "") < 0)
        platform::trace("file dialog: cannot close the file chooser");
}

void PortalRequest::finish(PortalAnswer answer)
{
    // m_done is cleared before `done` runs, so any callback during or after it sees the request
    // finished.
    Done done = std::exchange(m_done, nullptr);
    if (done)
        done(std::move(answer));
}

void PortalRequest::finish_unavailable(std::string why)
{
    // Defaults to asked false and code 2, with only `why` set.
    PortalAnswer answer;
    answer.why = std::move(why);
    finish(std::move(answer));
}

}
