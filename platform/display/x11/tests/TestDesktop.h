// The desktop as an end-to-end test of a whole program sees it on the test's X server: a
// tray manager that docks the program's icons, top-level windows found by title, and real
// input played through XTest (libXtst, loaded at run time). The program runs in another
// process, so every wait here is bounded: it polls the server's connections, and takes the
// events that arrive, until the condition holds or the time is up. The header names no X11
// type, so tests outside the X11 presenter's folder can use it.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib's connection type, declared as Xlib does.
struct _XDisplay;
class TestTrayManager;

class TestDesktop {
public:
    explicit TestDesktop(std::string const& display);
    ~TestDesktop();
    TestDesktop(TestDesktop const&) = delete;
    TestDesktop& operator=(TestDesktop const&) = delete;

    bool connected() const;
    // False when libXtst or its functions are missing.
    bool can_fake_input() const;

    // The tray manager takes the selection, its window a panel at the bottom-right corner;
    // false when another client owns the selection.
    bool start_tray();
    // Icons docked and still there.
    int docked_icons();
    // Waits until at least `count` icons are docked (docking those that ask meanwhile), or
    // until none is left when `count` is 0.
    bool wait_for_docked_icons(int count, int timeout_ms);

    // Presses of button `button` (1 left, 3 right) on the middle of docked icon `index`, the
    // pointer moved there first; two clicks in a row make a double click.
    bool click_icon(int index, int button, int clicks);
    // Docked icon `index` resized to `width` x `height`, as another client of the server may
    // resize any window.
    bool resize_icon(int index, int width, int height);
    // Moves the pointer to `x`,`y` on the root window in `steps` moves from where it is, as a
    // hand moves it (one motion event per step).
    bool move_pointer(int x, int y, int steps);
    // Presses and releases the key of the keysym named `name` ("Up", "Return") in window
    // `window` (from new_windows_since), which takes the input focus.
    bool press_key(unsigned long window, char const* name);

    // Real input at a point of the root window, as a hand gives it: the pointer moves there
    // first (one motion event), then button `button` (1 left, 2 middle, 3 right) goes down or
    // up. `release_button` releases where the pointer is now.
    bool press_button(int x, int y, int button);
    bool release_button(int button);
    bool click_at(int x, int y, int button = 1, int clicks = 1);
    // `notches` turns of the wheel at `x`,`y`: positive away from the user (button 4), negative
    // towards (button 5).
    bool turn_wheel(int x, int y, int notches);
    // A key chord to whichever window has the input focus: "Alt+F4", "Shift+Tab", "ctrl+a",
    // "Escape"; modifiers (Shift, Ctrl/Control, Alt, Super) go down in order, the key is
    // pressed and released, the modifiers go up in reverse order.
    bool key_chord(std::string const& chord);
    // Holds or lets go of the key of the keysym named `name`, without a release or press.
    bool key_down(char const* name);
    bool key_up(char const* name);
    // Types `text` (printable ASCII) to the focused window, Shift held for the characters that
    // need it on the server's keyboard map.
    bool type_text(std::string const& text);
    // Every fake event sent so far has reached the server and the server has sent what it made
    // of them to every client that was waiting.
    void sync();

    // The colour the screen shows at `x`,`y` of the root window, as 0xRRGGBB; -1 when it
    // cannot be read.
    long screen_pixel(int x, int y);
    bool wait_for_pixel(int x, int y, long rgb, int timeout_ms);
    // The colours of `width` pixels of the root window from `x`,`y` rightwards, read at once;
    // empty when they cannot be read.
    std::vector<long> screen_row(int x, int y, int width);

    // The viewable top-level windows, in the server's stacking order (under a window manager,
    // its frames).
    std::vector<unsigned long> top_level_windows();
    // A window's title; a manager's frame, which has none, shows its client's.
    std::string title_of(unsigned long window);
    // The program's window of that title, viewable or not: a child of the root or of a
    // manager's frame; 0 when there is none.
    unsigned long window_titled(std::string const& title);
    // The window's rectangle in root coordinates (left, top, right, bottom), and whether it is
    // viewable; false when the window is gone.
    bool window_rect(unsigned long window, int rect[4], bool* viewable = nullptr);
    // Waits until a window manager owns the screen's WM_S0 selection and has announced itself
    // (_NET_SUPPORTING_WM_CHECK).
    bool wait_for_window_manager(int timeout_ms);
    // What a task bar asks of the manager for client window `window`: to minimise it
    // (ICCCM WM_CHANGE_STATE), or to maximise it (EWMH _NET_WM_STATE, both directions).
    bool ask_iconify(unsigned long window);
    bool ask_maximise(unsigned long window);
    // The window the manager says is active (the root's _NET_ACTIVE_WINDOW); 0 when none.
    unsigned long active_window();
    // Whether client window `window` is framed by a manager (its parent is not the root).
    bool framed(unsigned long window);
    // Another client the waits keep serving: `take` runs whenever the waits take their own
    // events, and events on `connection` wake them. A window manager of the test runs so.
    void serve_while_waiting(int connection, std::function<void()> take);
    bool window_shown(std::string const& title);
    bool wait_for_window(std::string const& title, int timeout_ms);
    bool wait_until_no_window(std::string const& title, int timeout_ms);
    // Waits until top-level window `window` is no longer viewable.
    bool wait_until_gone(unsigned long window, int timeout_ms);
    // Waits for viewable top-level windows that are not in `before`.
    std::vector<unsigned long> wait_for_new_windows(std::vector<unsigned long> const& before, int timeout_ms);
    // The programs' windows on the screen: the viewable top-level windows but the test tray's,
    // and the icons docked in it.
    std::vector<unsigned long> program_windows();
    // A window's 32-bit property values (a CARDINAL, the Motif hints), empty when it has none.
    std::vector<long> numbers_of(unsigned long window, char const* property);
    // A window's 8-bit property text (WM_CLIENT_MACHINE), "" when it has none.
    std::string text_of(unsigned long window, char const* property);
    // The smallest and largest sizes a window's WM_NORMAL_HINTS allow (width, height);
    // false when the hints give neither.
    bool size_limits(unsigned long window, int min[2], int max[2]);

private:
    struct XTestCalls;
    std::vector<unsigned long> docked_windows();
    bool fake_key(char const* name, bool down);
    // Takes what both connections have, docks icons that ask; waits at most `slice_ms` for
    // something to arrive first.
    void take_events(int slice_ms);
public:
    // Waits until `condition` holds, taking events (and serving the tray and any other
    // client) meanwhile; false when the time is up.
    template<typename Condition>
    bool wait_until(Condition condition, int timeout_ms);

private:

    _XDisplay* m_user {};
    std::unique_ptr<TestTrayManager> m_tray;
    std::unique_ptr<XTestCalls> m_xtest;
    int m_served_connection { -1 };
    std::function<void()> m_serve;
};

template<typename Condition>
bool TestDesktop::wait_until(Condition condition, int timeout_ms)
{
    // Conditions that no event announces (a title set late) are looked at again this often.
    constexpr int slice_ms = 50;
    if (!connected())
        return false;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        take_events(0);
        if (condition())
            return true;
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        take_events(static_cast<int>(std::min<long long>(left.count(), slice_ms)));
    }
}
