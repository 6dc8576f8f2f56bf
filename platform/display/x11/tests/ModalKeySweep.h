// The keys a user has in a modal dialog, checked while it runs: Tab and Shift+Tab go round its
// tab stops (TabSweep.h); in an open drop-down list Escape closes the list with the earlier
// choice and Return takes the highlighted item, the dialog staying open either way; Escape
// ends the dialog as Cancel; Return sends the dialog its default command. Each access key is
// one control's (AccessKeySweep.h); its underline shows only once Alt is pressed, and
// Alt+letter reaches its control.
//
// The keys are the caller's: `press` plays chords ("Tab", "F4", "Return") through the real
// input path and returns once the program has taken them. Runs on the user-interface thread
// of the program, inside the dialog's modal loop (from the modal hook). Answers what went
// wrong, one line each; empty when all held.
#pragma once

#include "AccessKeySweep.h"
#include "ControlPicture.h"
#include "TabSweep.h"

#include "platform/display/WindowTreeDump.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace modal_key_sweep {

using Press = std::function<void(std::vector<std::string> const&)>;

inline bool drop_down_list(HWND hwnd)
{
    char cls[32] {};
    GetClassName(hwnd, cls, sizeof cls);
    return std::string(cls) == "ComboBox" && (tab_sweep::style_of(hwnd) & 3) == CBS_DROPDOWNLIST;
}

inline int selection(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
inline bool dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// What a combo box shows, read from its window-tree dump: its text, whether it has the
// focus, and the rows of its list.
struct ShownCombo {
    std::string text;
    bool focused {};
    std::vector<std::string> rows;
};

inline ShownCombo shown(HWND combo)
{
    ShownCombo combo_shown;
    std::string const dump = platform::display::dump_window(combo);
    size_t start = 0;
    while (start < dump.size()) {
        size_t const end = std::min(dump.find('\n', start), dump.size());
        std::vector<std::string> fields;
        for (size_t at = start; at <= end;) {
            size_t const tab = std::min(dump.find('\t', at), end);
            fields.push_back(dump.substr(at, tab - at));
            at = tab + 1;
        }
        if (fields[0] == "window" && fields.size() > 7 && fields[1] == "0") {
            combo_shown.text = fields[7];
            combo_shown.focused = fields[6].size() == 3 && fields[6][2] == 'F';
        } else if (fields[0] == "item" && fields.size() > 4) {
            combo_shown.rows.push_back(fields[4]);
        }
        start = end + 1;
    }
    return combo_shown;
}

// The commands a dialog's window procedure receives, read by subclassing it: what Return
// and Escape made of the key. One dialog at a time.
class CommandLog {
public:
    explicit CommandLog(HWND dialog)
        : m_dialog(dialog)
    {
        the() = this;
        m_old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(dialog, GWLP_WNDPROC));
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandLog::proc));
    }
    ~CommandLog()
    {
        if (IsWindow(m_dialog))
            SetWindowLongPtr(m_dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        the() = nullptr;
    }
    CommandLog(CommandLog const&) = delete;
    CommandLog& operator=(CommandLog const&) = delete;

    // The ids of the WM_COMMAND messages that were no control's notification but a click or
    // a dialog command (IDOK, IDCANCEL, a default button's id).
    std::vector<int> const& commands() const { return m_commands; }
    // The notification codes control `id` sent the dialog, in order.
    std::vector<int> notifications(int id) const
    {
        std::vector<int> codes;
        for (auto [from, code] : m_notifications)
            if (from == id)
                codes.push_back(code);
        return codes;
    }
    void clear()
    {
        m_commands.clear();
        m_notifications.clear();
    }

private:
    static CommandLog*& the()
    {
        static CommandLog* log = nullptr;
        return log;
    }
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        CommandLog* log = the();
        WNDPROC const next = log ? log->m_old : nullptr;
        if (log && message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED)
            log->m_commands.push_back(LOWORD(wparam));
        if (log && message == WM_COMMAND && lparam != 0)
            log->m_notifications.emplace_back(LOWORD(wparam), HIWORD(wparam));
        return next ? CallWindowProc(next, hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
    }

    HWND m_dialog;
    WNDPROC m_old {};
    std::vector<int> m_commands;
    std::vector<std::pair<int, int>> m_notifications;
};

// Escape and Return in each drop-down list the dialog's Tab reaches: F4 opens the list;
// Escape closes it with the choice it had; Return takes the item Down (or Up, on the last
// item) highlighted. The dialog stays open and gets neither key as a command. The choice is
// put back by the same keys after.
inline void check_drop_downs(HWND dialog, Press const& press, std::vector<std::string>& failures)
{
    CommandLog log(dialog);
    for (HWND combo : tab_sweep::expected_stops(dialog)) {
        if (!drop_down_list(combo) || !IsWindow(dialog))
            continue;
        std::string const name = tab_sweep::describe(combo);
        SetFocus(combo);
        int const before = selection(combo);
        press({ "F4" });
        if (!dropped(combo))
            failures.push_back(name + ": F4 did not open the list");
        press({ "Escape" });
        if (!platform::user::in_modal_loop(dialog)) {
            failures.push_back(name + ": Escape in the open list ended the dialog");
            return;
        }
        if (dropped(combo) || selection(combo) != before)
            failures.push_back(name + ": Escape did not close the list with the earlier choice");
        int const count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        if (count > 1) {
            bool const last = before == count - 1;
            press({ "F4", last ? "Up" : "Down", "Return" });
            if (!platform::user::in_modal_loop(dialog)) {
                failures.push_back(name + ": Return in the open list ended the dialog");
                return;
            }
            int const expected = before < 0 ? 0 : before + (last ? -1 : 1);
            if (dropped(combo) || selection(combo) != expected)
                failures.push_back(name + ": Return did not close the list on the highlighted item");
            press({ "F4", last ? "Down" : "Up", "Return" });
        }
        if (!log.commands().empty())
            failures.push_back(name + ": the keys of its list reached the dialog as command "
                + std::to_string(log.commands().front()));
        log.clear();
    }
}

// The clicks (BN_CLICKED) control `control` sends its parent, counted and kept from the
// program, by subclassing the parent: an access key may be tried on any button without the
// button's work running. One at a time.
class ClickCatcher {
public:
    explicit ClickCatcher(HWND control)
        : m_control(control)
        , m_parent(GetParent(control))
    {
        the() = this;
        m_old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(m_parent, GWLP_WNDPROC));
        SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClickCatcher::proc));
    }
    ~ClickCatcher()
    {
        if (IsWindow(m_parent))
            SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        the() = nullptr;
    }
    ClickCatcher(ClickCatcher const&) = delete;
    ClickCatcher& operator=(ClickCatcher const&) = delete;

    int clicks() const { return m_clicks; }

private:
    static ClickCatcher*& the()
    {
        static ClickCatcher* catcher = nullptr;
        return catcher;
    }
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        ClickCatcher* c = the();
        if (c && message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED
            && reinterpret_cast<HWND>(lparam) == c->m_control) {
            ++c->m_clicks;
            return 0;
        }
        WNDPROC const next = c ? c->m_old : nullptr;
        return next ? CallWindowProc(next, hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
    }

    HWND m_control;
    HWND m_parent;
    WNDPROC m_old {};
    int m_clicks {};
};

// Every visible, enabled control of `parent`'s navigation, in the order Tab walks them.
inline void walk(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!tab_sweep::usable(child))
            continue;
        if (tab_sweep::container(child))
            walk(child, out);
        else
            out.push_back(child);
    }
}

// The first tab stop after `label` in Tab's order, wrapping.
inline HWND stop_after(HWND root, HWND label)
{
    std::vector<HWND> all;
    walk(root, all);
    auto const at = std::find(all.begin(), all.end(), label);
    if (at == all.end())
        return nullptr;
    size_t const from = static_cast<size_t>(at - all.begin());
    for (size_t step = 1; step < all.size(); ++step) {
        HWND const next = all[(from + step) % all.size()];
        if (tab_sweep::style_of(next) & WS_TABSTOP)
            return next;
    }
    return nullptr;
}

// The check marks of `control`'s sibling buttons, to be put back after a try.
inline std::map<HWND, LRESULT> checks_beside(HWND control)
{
    std::map<HWND, LRESULT> checks;
    for (HWND s = GetWindow(GetParent(control), GW_CHILD); s; s = GetWindow(s, GW_HWNDNEXT)) {
        if (SendMessage(s, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            checks[s] = SendMessage(s, BM_GETCHECK, 0, 0);
    }
    return checks;
}

// Alt+letter of `control`, the one usable control of `root` with that key, does what the
// dialog manager documents: a push button is clicked; a check box or radio button takes the
// focus and is clicked; a label or group box gives the focus to the next tab stop after it;
// any other control takes the focus. The focus starts on a stop other than the one expected.
inline void check_access_key(HWND root, HWND control, char key, Press const& press, std::vector<std::string>& failures)
{
    std::string const name = std::string("Alt+") + key + " (" + tab_sweep::describe(control) + ")";
    auto const code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    bool const push = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    bool const label = code & DLGC_STATIC;
    bool const button = (code & DLGC_BUTTON) && !push && !label;
    HWND const expected = label ? stop_after(root, control) : push ? nullptr : control;
    for (HWND stop : tab_sweep::expected_stops(root)) {
        if (stop != expected && stop != control) {
            SetFocus(stop);
            break;
        }
    }
    auto const checks = checks_beside(control);
    int clicks = 0;
    {
        ClickCatcher catcher(control);
        press({ std::string("Alt+") + key });
        clicks = catcher.clicks();
    }
    if (expected && GetFocus() != expected)
        failures.push_back(name + ": the focus is on " + tab_sweep::describe(GetFocus()) + ", expected "
            + tab_sweep::describe(expected));
    if (clicks != ((push || button) ? 1 : 0))
        failures.push_back(name + ": " + std::to_string(clicks) + " clicks");
    if ((code & DLGC_RADIOBUTTON) && SendMessage(control, BM_GETCHECK, 0, 0) != BST_CHECKED)
        failures.push_back(name + ": the radio button is not checked");
    for (auto const& [sibling, check] : checks) {
        if (IsWindow(sibling))
            SendMessage(sibling, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    }
}

// Every access key of the dialog's usable controls that is one control's.
inline std::vector<std::pair<char, HWND>> own_keys(HWND dialog)
{
    std::vector<std::pair<char, HWND>> out;
    for (auto const& [key, controls] : access_key_sweep::keys_in(dialog)) {
        std::vector<HWND> usable;
        std::copy_if(controls.begin(), controls.end(), std::back_inserter(usable), tab_sweep::usable);
        if (usable.size() == 1)
            out.emplace_back(key, usable.front());
    }
    return out;
}

inline void check_access_keys(HWND dialog, Press const& press, std::vector<std::string>& failures)
{
    for (auto const& [key, control] : own_keys(dialog)) {
        if (!IsWindow(control))
            continue;
        check_access_key(dialog, control, key, press, failures);
        if (!platform::user::in_modal_loop(dialog)) {
            failures.push_back(std::string("Alt+") + key + " ended the dialog");
            return;
        }
    }
}

// As a dialog opened by the mouse, the dialog shows no underline; Alt alone draws, on each
// control with an access key, one line under its letter and nothing else, and moves no focus.
inline void check_underlines(HWND dialog, Press const& press, std::vector<std::string>& failures)
{
    SendMessage(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    press({});
    std::vector<std::pair<char, HWND>> const keys = own_keys(dialog);
    std::vector<control_picture::Picture> before;
    for (auto const& key : keys)
        before.push_back(control_picture::of(key.second));
    HWND const focus = GetFocus();
    press({ "Alt" });
    if (GetFocus() != focus)
        failures.push_back("Alt alone moved the focus to " + tab_sweep::describe(GetFocus()));
    for (size_t i = 0; i < keys.size(); ++i) {
        std::vector<int> const rows = control_picture::rows_changed(before[i], control_picture::of(keys[i].second));
        if (rows.empty() || rows.back() - rows.front() > 1)
            failures.push_back(tab_sweep::describe(keys[i].second) + ": Alt changed " + std::to_string(rows.size())
                + " rows, not one underline");
    }
}

// Tab and Shift+Tab round the dialog, the keys of its drop-down lists and its access keys.
// The dialog is left open.
inline std::vector<std::string> sweep(HWND dialog, Press const& press)
{
    std::vector<std::string> failures
        = tab_sweep::run(dialog, [&](char const* key) { press({ key }); });
    check_drop_downs(dialog, press, failures);
    for (std::string const& shared : access_key_sweep::shared_keys(dialog))
        failures.push_back(shared);
    check_underlines(dialog, press, failures);
    check_access_keys(dialog, press, failures);
    return failures;
}

// What one key did to the dialog: the commands it got and whether its modal run ended.
struct Ending {
    std::vector<int> commands;
    bool ended {};
};

// Presses `key` with the focus on `from` (a control of the dialog).
inline Ending end_with(HWND dialog, HWND from, char const* key, Press const& press)
{
    Ending ending;
    CommandLog log(dialog);
    SetFocus(from);
    press({ key });
    ending.commands = log.commands();
    ending.ended = !platform::user::in_modal_loop(dialog);
    return ending;
}

// The control Return is pressed from: the dialog's first tab stop that is no push button (a
// focused push button takes Return as its own click), else its default button.
inline HWND field_of(HWND dialog)
{
    for (HWND stop : tab_sweep::expected_stops(dialog)) {
        auto const code = SendMessage(stop, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            return stop;
    }
    auto const id = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return GetDlgItem(dialog, HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK);
}

}
