// One run of a program (its harness, on a private X server) that opens each of its modal
// dialogs in turn and ends each by a real key: after the sweep of ModalKeySweep.h when asked,
// Escape must end the dialog as Cancel, and Return, from the dialog's first field, must send
// it IDOK, which ends it or shows a refusal box (answered by Return), unless the field keeps
// Return for itself; Escape then ends a dialog Return left open. After a refusal box the focus
// is back on the field Return was pressed in; after a dialog a control opened
// (press_opener), on that control. The harness gives `on_dialog(title, script)`,
// `on_running(script)` and `run(args)`.
#pragma once

#include "HarnessOnX11.h"
#include "ModalKeySweep.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace x11_testing {

template<typename Harness, typename Hidden>
class ModalKeysRun : public HarnessOnX11<Harness> {
public:
    // What Return from a dialog's first field does.
    enum class Return {
        Ends,    // IDOK, and the dialog ends
        Refused, // IDOK, refused with a box; the dialog stays
        Kept,    // the field takes the key itself; the dialog gets no command
    };

    // A modal dialog, how the running program is made to open it (none: it opens at start,
    // before the program runs), and what Return from its first field does.
    struct Modal {
        int template_id;
        std::string title;
        std::function<void(Hidden&)> open;
        Return on_return;
    };

protected:
    // A server without key repeat: a key held a moment too long on a loaded machine would
    // press itself again, and the second Escape would close the window under the dialog the
    // first one ended.
    static void SetUpTestSuite() { XvfbSuite<Harness>::server = new XvfbServer({ "-r" }); }

    // Run on each dialog of the table as it opens, before any key: a program's own check of
    // what the dialog shows.
    std::function<void(HWND dialog)> on_opened;

    // Runs the program once with `arguments`; each dialog of `modals` opens once and ends by
    // `key`, after the sweep when `sweep` is set. A box titled `box_title` that one of them
    // shows is a refusal.
    void run_all(std::vector<Modal> const& modals, std::string const& box_title, char const* key, bool sweep,
        std::vector<std::string> arguments)
    {
        m_modals = &modals;
        m_box_title = box_title;
        for (Modal const& m : modals)
            this->on_dialog(m.title, [this, key, sweep](HWND dialog) { on_modal(dialog, key, sweep); });
        if (!this->box_scripted(box_title))
            this->on_dialog(box_title, [this, key, sweep](HWND dialog) { on_modal(dialog, key, sweep); });
        this->on_running([this, &modals](Hidden& hidden) {
            for (Modal const& m : modals) {
                if (!m.open)
                    continue;
                m_current = &m;
                m_opener = nullptr;
                m.open(hidden);
                this->settle_input();
                m_current = nullptr;
                if (m_opener && ::IsWindowVisible(m_opener)) {
                    EXPECT_EQ(::GetFocus(), m_opener) << m.title << ": the focus is not back on the control that opened it, but on "
                                                      << tab_sweep::describe(::GetFocus());
                }
            }
        });
        m_current = modals.front().open ? nullptr : &modals.front();
        this->run(std::move(arguments));
        for (Modal const& m : modals)
            EXPECT_TRUE(m_seen.count(m.template_id)) << m.title << " did not open";
        if (sweep) {
            EXPECT_GT(m_access_keys, 0u) << "no modal dialog had an access key to try";
        }
    }

    // The control whose press opens the dialog: it takes the focus first, as a press by the
    // user's keys or pointer gives it, and has it again once the dialog has ended.
    void press_opener(HWND button)
    {
        ::SetFocus(button);
        m_opener = button;
        ::SendMessage(button, BM_CLICK, 0, 0);
    }

    // Whether the table already has a row for the box title (the program's own box).
    bool box_scripted(std::string const& title) const
    {
        for (Modal const& m : *m_modals)
            if (m.title == title)
                return true;
        return false;
    }

private:
    void on_modal(HWND dialog, char const* key, bool sweep)
    {
        if (!m_current || m_current->title != title_of(dialog)) {
            answer_box(dialog);
            return;
        }
        Modal const& m = *m_current;
        m_current = nullptr;
        SCOPED_TRACE(m.title);
        m_seen.insert(m.template_id);
        if (on_opened)
            on_opened(dialog);
        this->focus_on(dialog);
        auto press = [this](std::vector<std::string> const& chords) { this->keys(chords); };
        if (sweep) {
            m_access_keys += modal_key_sweep::own_keys(dialog).size();
            for (std::string const& failure : modal_key_sweep::sweep(dialog, press))
                ADD_FAILURE() << failure;
        }
        bool const escape = std::string(key) == "Escape";
        int const boxes = m_boxes;
        auto const ending = modal_key_sweep::end_with(dialog, modal_key_sweep::field_of(dialog), key, press);
        Return const outcome = escape ? Return::Ends : m.on_return;
        std::vector<int> const command { escape ? IDCANCEL : IDOK };
        EXPECT_EQ(ending.commands, outcome == Return::Kept ? std::vector<int> {} : command);
        EXPECT_EQ(ending.ended, outcome == Return::Ends);
        EXPECT_EQ(m_boxes - boxes, outcome == Return::Refused ? 1 : 0) << "the refusal box";
        if (outcome == Return::Refused) {
            EXPECT_EQ(::GetFocus(), modal_key_sweep::field_of(dialog))
                << "after the refusal box the focus is on " << tab_sweep::describe(::GetFocus());
        }
        if (!ending.ended) {
            this->keys({ "Escape" });
            EXPECT_FALSE(platform::user::in_modal_loop(dialog)) << "Escape after Return";
        }
        if (platform::user::in_modal_loop(dialog))
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    // A box no row opened (a refusal) is answered by Return.
    void answer_box(HWND box)
    {
        ++m_boxes;
        if (title_of(box) != m_box_title)
            ADD_FAILURE() << "unexpected dialog \"" << title_of(box) << "\"";
        this->focus_on(box);
        this->keys({ "Return" });
        if (platform::user::in_modal_loop(box)) {
            ADD_FAILURE() << "Return did not answer the box";
            ::PostMessage(box, WM_COMMAND, IDOK, 0);
        }
    }

    static std::string title_of(HWND hwnd)
    {
        char text[256] {};
        ::GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    std::vector<Modal> const* m_modals {};
    std::string m_box_title;
    Modal const* m_current {};
    HWND m_opener {};
    std::set<int> m_seen;
    int m_boxes {};
    size_t m_access_keys {};
};

}
