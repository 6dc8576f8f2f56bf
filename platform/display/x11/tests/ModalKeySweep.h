// The keys a user has in a modal dialog, checked while it runs: Tab and Shift+Tab go round its
// tab stops (TabSweep.h); in an open drop-down list Escape closes the list with the earlier
// choice and Return takes the highlighted item, the dialog staying open either way; Escape
// ends the dialog as Cancel; Return sends the dialog its default command. Each access key is
// one control's (AccessKeySweep.h).
//
// The keys are the caller's: `press` plays chords ("Tab", "F4", "Return") through the real
// input path and returns once the program has taken them. Runs on the user-interface thread
// of the program, inside the dialog's modal loop (from the modal hook). Answers what went
// wrong, one line each; empty when all held.
#pragma once

#include "AccessKeySweep.h"
#include "TabSweep.h"

#include "platform/user/WindowCore.h"

#include <functional>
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
    void clear() { m_commands.clear(); }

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
        return next ? CallWindowProc(next, hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
    }

    HWND m_dialog;
    WNDPROC m_old {};
    std::vector<int> m_commands;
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

// Tab and Shift+Tab round the dialog, the keys of its drop-down lists and its access keys.
// The dialog is left open.
inline std::vector<std::string> sweep(HWND dialog, Press const& press)
{
    std::vector<std::string> failures
        = tab_sweep::run(dialog, [&](char const* key) { press({ key }); });
    check_drop_downs(dialog, press, failures);
    for (std::string const& shared : access_key_sweep::shared_keys(dialog))
        failures.push_back(shared);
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
