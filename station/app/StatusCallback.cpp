/*
 * Takes the WLAN library's status events, keeps the low byte of each as its code, traces its name
 * and acts on it. Status changes become texts in the authentication status ring. Identity
 * rejection, timeouts, media connection, ICV errors and diagnostic profiles are posted to the
 * hidden dialog. The password change and PAC load requests are answered by writing into the
 * library's `out` buffer. A PAC is saved under the authority identity and path kept from earlier
 * PAC-info and PAC-load events; ClearCallbackBuffers empties both.
 */
#include "station/app/StatusCallback.h"

#include "station/app/HideDlg.h"
#include "station/app/VxUI2008Dlg.h"
#include "station/app/WorkerThreads.h"
#include "station/controls/CInvalidIDPW.h"
#include "station/core/AuthStatusRing.h"
#include "station/core/HideDlgIds.h"
#include "station/core/Trace.h"
#include "station/core/VxWlLib.h"

#include <array>
#include <cstring>
#include <string>

using station::core::AuthStatusRing;

namespace {

// The EAP-FAST authority identity last reported, and the PAC file last chosen for loading.
// Only the library's thread touches them once the callback is registered.
std::array<char, 128> g_aid {};
std::array<char, 256> g_pac_path {};

// Pairs an event code with its printable name, for tracing only.
struct EventName {
    unsigned code;
    char const* name;
};

// Codes missing here are handled without a trace. Some listed codes, such as the password-change
// success or port-secured events, are only traced, because the handler's default branch ignores
// them.
constexpr EventName kNames[] = {
    { RS_CBS_FAST_SAVE_PAC, "RS_CBS_FAST_SAVE_PAC" },
    { RS_CBS_CHANGE_PASSWORD_SUCCESS, "RS_CBS_CHANGE_PASSWORD_SUCCESS" },
    { RS_CBS_AU_STATUS_LINK_DOWN, "RS_CBS_AU_STATUS_LINK_DOWN" },
    { RS_CBS_AU_STATUS_START, "RS_CBS_AU_STATUS_START" },
    { RS_CBS_AU_STATUS_LINK_UP, "RS_CBS_AU_STATUS_LINK_UP" },
    { RS_CBS_AU_STATUS_AUTHENTICATING, "RS_CBS_AU_STATUS_AUTHENTICATING" },
    { RS_CBS_AU_STATUS_AUTHENTICATED, "RS_CBS_AU_STATUS_AUTHENTICATED" },
    { RS_CBS_AU_STATUS_FAST_PROVISIONING_SUCCESS, "RS_CBS_AU_STATUS_FAST_PROVISIONING_SUCCESS" },
    { RS_CBS_AU_STATUS_CLIENT_IDENTITY_REJECTED, "RS_CBS_AU_STATUS_CLIENT_IDENTITY_REJECTED" },
    { RS_CBS_AU_STATUS_AUTH_TIMEOUT, "RS_CBS_AU_STATUS_AUTH_TIMEOUT" },
    { RS_CBS_CHANGE_PASSWORD_REQUEST, "RS_CBS_CHANGE_PASSWORD_REQUEST" },
    { RS_CBS_FAST_PAC_AID_INFO, "RS_CBS_FAST_PAC_AID_INFO" },
    { RS_CBS_FAST_INVALID_PAC_OPAQUE, "RS_CBS_FAST_INVALID_PAC_OPAQUE" },
    { RS_CBS_FAST_LOAD_PAC, "RS_CBS_FAST_LOAD_PAC" },
    { RS_CCX_DIAG_PROFILE, "RS_CCX_DIAG_PROFILE" },
    { RS_CCX_AIRONET_MSG_STR, "RS_CCX_AIRONET_MSG_STR" },
    { RS_CBS_AU_STATUS_MEDIA_CONNECT, "RS_CBS_AU_STATUS_MEDIA_CONNECT" },
    { RS_CBS_AU_STATUS_MEDIA_DISCONNECT, "RS_CBS_AU_STATUS_MEDIA_DISCONNECT" },
    { RS_CBS_ICV_ERROR, "RS_CBS_ICV_ERROR" },
    { RS_CBS_PORT_SECURED, "RS_CBS_PORT_SECURED" },
};

// Linear search; a code not in the table traces nothing.
void trace_name(unsigned code)
{
    for (EventName const& e : kNames) {
        if (e.code == code) {
            TraceMsg(TRACE_STEP, "[Kivra] >>%s<<\n", e.name);
            return;
        }
    }
}

void announce(char const* text) { AuthStatusRing::the().announce(text); }

// Posts only while the hidden dialog and its window exist; lParam is always 0. Posting does not
// wait for the dialog.
void post_to_hidden_dialog(UINT message, WPARAM wParam = 0)
{
    if (CHideDlg* hide = g_pHideDlg; hide && hide->m_hWnd)
        ::PostMessage(hide->m_hWnd, message, wParam, 0);
}

// The profile's authentication protocol indexes the texts: 0 gives PEAP and 3 gives EAP-FAST. A
// value of 6 or more, no hidden dialog, or a failed copy gives the generic text.
char const* authenticating_text()
{
    static constexpr char const* kTexts[] = { "PEAP Authenticating ...", "TLS Authenticating ...",
        "TTLS Authenticating ...", "EAP-FAST Authenticating ...", "MD5 Authenticating ...", "LEAP Authenticating ..." };
    WLANPROFILE current {};
    if (!g_pHideDlg || !g_pHideDlg->CopyProfile(current) || current.enumAuthenProtocol >= std::size(kTexts))
        return "Authenticating ...";
    return kTexts[current.enumAuthenProtocol];
}

// Bounded copy of a text the library handed over: at most `size` - 1 bytes, terminated.
template<std::size_t N>
void take_text(std::array<char, N>& to, void const* from)
{
    // Zeroing first keeps the result terminated. With N of 128, at most 127 bytes are copied.
    to.fill(0);
    if (from)
        std::memcpy(to.data(), from, ::strnlen(static_cast<char const*>(from), N - 1));
}

// Event 20: the library waits here for the user's new password. Cancel leaves `out` empty.
void change_password(char* out)
{
    // The password dialog runs on a worker thread. Only a result of 1 fills `out`; a failed start
    // or any other result leaves `out` untouched.
    auto& workers = station::app::WorkerThreads::the();
    auto thread = workers.start(ChangePasswordThread);
    if (!thread.valid() || workers.result(thread) != 1 || !out)
        return;
    WLANPROFILE current {};
    // `out` must hold RS_CALLBACK_OUT_SIZE bytes. It is cleared and then given the current
    // profile's password, which is kept terminated. This happens only while the configuration
    // window exists.
    if (g_pHideDlg && g_pHideDlg->config_window() && g_pHideDlg->CopyProfile(current)) {
        std::memset(out, 0, RS_CALLBACK_OUT_SIZE);
        std::memcpy(out, current.chPassword, ::strnlen(current.chPassword, sizeof current.chPassword - 1));
    }
}

// The identity re-prompt's profile copy gives the current profile its identity when the user
// typed one there; the typed text only says whether to take it.
void take_reprompt_identity()
{
    CHideDlg* const hide = g_pHideDlg;
    CVxUI2008Dlg* const window = hide && hide->config_window() ? hide->m_pVxUI : nullptr;
    CInvalidIDPW* const prompt = window ? window->m_pInvalidIDPW : nullptr;
    // Nothing changes unless the prompt exists, holds a profile, and the user typed some identity.
    if (!prompt || !prompt->m_pProfile || prompt->m_strIdentity.IsEmpty())
        return;
    char identity[sizeof WLANPROFILE::chID] {};
    // The identity is copied out before UpdateProfile, so the lambda writes from a local copy and
    // not through the prompt.
    std::memcpy(identity, prompt->m_pProfile->chID, sizeof identity);
    hide->UpdateProfile([&](WLANPROFILE& current) { std::memcpy(current.chID, identity, sizeof identity); });
}

void load_pac(char* out)
{
    // Taken first, so that the identity passed to the library below is the one just typed at the
    // re-prompt.
    take_reprompt_identity();
    char path[256] {};
    char identity[128] {};
    WLANPROFILE current {};
    // The identity is sent only when the profile's bBssid is 1; otherwise the library gets an
    // empty identity.
    if (g_pHideDlg && g_pHideDlg->CopyProfile(current) && current.bBssid == 1)
        std::memcpy(identity, current.chID, ::strnlen(current.chID, sizeof identity - 1));
    G_VxWlLib.VXWL_FastPacLoad(path, sizeof path, identity, 1);
    // The path stays terminated whatever the library wrote into it.
    path[sizeof path - 1] = '\0';
    // Kept so that a later PAC save writes to the same file.
    take_text(g_pac_path, path);
    if (out) {
        std::memset(out, 0, RS_CALLBACK_OUT_SIZE);
        std::memcpy(out, g_pac_path.data(), ::strnlen(g_pac_path.data(), g_pac_path.size()));
    }
}

// Saves the library's PAC block under the path and authority identity from earlier events; if
// those events never came, both are empty strings.
void save_pac(void* data)
{
    if (!data)
        return;
    PAC_BLOCK block {};
    std::memcpy(&block, data, sizeof block);
    G_VxWlLib.VXWL_FastPacSave(&block, g_pac_path.data(), g_aid.data());
}

// The library's message is capped at 255 characters before it is announced.
void aironet_message(void* data)
{
    std::array<char, 256> text {};
    take_text(text, data);
    announce(text.data());
}

void handle(unsigned code, void* data, char* out)
{
    switch (code) {
    case RS_CBS_FAST_SAVE_PAC: save_pac(data); break;
    case RS_CBS_AU_STATUS_LINK_DOWN: announce("Network Link is NOT connected."); break;
    case RS_CBS_AU_STATUS_START: announce("Starting network connection..."); break;
    case RS_CBS_AU_STATUS_LINK_UP: announce("Network is connecting..."); break;
    case RS_CBS_AU_STATUS_AUTHENTICATING: announce(authenticating_text()); break;
    // Successful authentication also starts the post-authentication worker thread.
    case RS_CBS_AU_STATUS_AUTHENTICATED:
        announce("Wireless client is authenticated.");
        station::app::WorkerThreads::the().start(PostAuthenticationThread);
        break;
    case RS_CBS_AU_STATUS_FAST_PROVISIONING_SUCCESS: announce("EAP-FAST Provisioning is successful."); break;
    case RS_CBS_AU_STATUS_CLIENT_IDENTITY_REJECTED:
        // wParam tells the dialog the cause: 1 for a rejected identity, 0 for a timeout.
        post_to_hidden_dialog(WM_HIDE_DLG_AUTH_FAILED, 1);
        announce("Authentication failed - Identity or password is invalid.");
        break;
    case RS_CBS_AU_STATUS_AUTH_TIMEOUT:
        post_to_hidden_dialog(WM_HIDE_DLG_AUTH_FAILED, 0);
        announce("Authenticating Timeout.");
        break;
    case RS_CBS_CHANGE_PASSWORD_REQUEST: change_password(out); break;
    case RS_CBS_FAST_PAC_AID_INFO: take_text(g_aid, data); break;
    case RS_CBS_FAST_LOAD_PAC: load_pac(out); break;
    case RS_CCX_DIAG_PROFILE: {
        // Only the first four bytes of the data are read as a flag; a null pointer or a zero flag
        // posts nothing.
        std::uint32_t flag = 0;
        if (data)
            std::memcpy(&flag, data, sizeof flag);
        if (flag)
            post_to_hidden_dialog(WM_HIDE_DLG_CCX_PROFILE);
        break;
    }
    case RS_CCX_AIRONET_MSG_STR: aironet_message(data); break;
    case RS_CBS_AU_STATUS_MEDIA_CONNECT: post_to_hidden_dialog(WM_NDIS_MEDIA_CONNECT); break;
    case RS_CBS_ICV_ERROR: post_to_hidden_dialog(WM_NDIS_PRIVATE); break;
    default: break;
    }
}

}

namespace station::core {

void rsCallBackFunc(unsigned int event, void* data, char* out)
{
    TraceMsg(TRACE_STEP, "[Kivra] --> rsCallBackFunc\n");
    // Only the low 8 bits select the event: event 0x1234 is handled as code 0x34.
    unsigned const code = event & 0xFFu;
    trace_name(code);
    handle(code, data, out);
    TraceMsg(TRACE_STEP, "[Kivra] <-- rsCallBackFunc\n");
}

// Empties the kept authority identity and PAC path, so a later save gets neither.
void ClearCallbackBuffers()
{
    g_aid.fill(0);
    g_pac_path.fill(0);
}

}
