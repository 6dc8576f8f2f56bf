// A tiny reparenting window manager for tests, on its own connection to the test's server: it
// takes substructure redirection of the root window, puts each top-level window that asks to
// be mapped into a frame with fixed extents (border and title bar), and places the frame as a
// reparenting manager does, by the window's gravity: north-west (the default) puts the
// frame's corner at the asked position, static keeps the window itself there. It answers
// configure requests the same way, within the window's size hints, sends the synthetic
// ConfigureNotify in root coordinates that ICCCM asks for, and sets _NET_FRAME_EXTENTS. It
// keeps WM_STATE: a window asking to map minimised (WM_HINTS) or asking to be minimised
// (WM_CHANGE_STATE) is unmapped with its frame and marked iconic; mapping it again, or
// activation asked through _NET_ACTIVE_WINDOW, brings it back where it was. Its maximise honours the size hints: a window whose minimum
// and maximum size are equal keeps its size. Nothing here blocks: take_events() handles what
// is pending, and the test calls it between its own steps.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

class TestWindowManager {
public:
    struct Extents {
        int left, right, top, bottom;
    };
    TestWindowManager(std::string const& display, Extents extents);
    ~TestWindowManager();
    TestWindowManager(TestWindowManager const&) = delete;
    TestWindowManager& operator=(TestWindowManager const&) = delete;

    // False when another client manages the screen already.
    bool running() const { return m_running; }
    // The manager's connection, for a loop that waits for its events.
    int connection_number() const { return m_display ? ConnectionNumber(m_display) : -1; }
    // Handles every event the server has sent so far.
    void take_events();
    // The frame around `client`, or None.
    Window frame_of(Window client) const;
    // Alt+F4 closes the window holding the input focus (WM_DELETE_WINDOW), as a manager's key
    // binding does: a passive grab on the chord, made an active keyboard grab that lasts until
    // Alt goes up, so the releases of F4 and Alt reach the manager, not the program. The
    // keyboard stays frozen from the press until take_events() handles it, so the outcome does
    // not depend on when the manager runs.
    void bind_alt_f4();
    // Alt+Tab gives the input focus to the next shown window it manages, raised, as a
    // manager's window switcher does: the keyboard is the manager's from the press until Alt
    // goes up, so the program sees neither Tab nor the release of Alt.
    void bind_alt_tab();
    // Whether the manager keeps `client` minimised.
    bool iconic(Window client) const;
    // Minimises `client` as the frame's button would.
    void iconify(Window client);
    // Maximises `client` to the screen as the frame's button would, within its size hints.
    void maximise(Window client);

    // The last _NET_ACTIVE_WINDOW request, as asked.
    struct Activation {
        Window window {};
        long source {};
        unsigned long time {};
    };
    Activation last_activation() const { return m_activation; }
    int activations() const { return m_activations; }

private:
    void manage(Window client);
    void configure(XConfigureRequestEvent const& request);
    void forget(Window client);
    void handle_client_message(XClientMessageEvent const& event);
    void set_state(Window client, long state);
    void restore(Window client);
    bool maps_iconic(Window client);
    void clamp_to_hints(Window client, int& width, int& height);
    void notify_client(Window client, int x, int y, int width, int height);
    int gravity_of(Window client);
    void handle_key(XKeyEvent const& event, bool press);
    void close_focused();
    void bind_alt_chord(unsigned long keysym);
    void grab_keyboard_until_alt_up(XKeyEvent const& event);
    Window focused_client();
    void focus_next();

    Display* m_display {};
    bool m_running { false };
    Extents m_extents;
    std::map<Window, Window> m_frames; // client -> frame
    bool m_keyboard_grabbed { false };
    std::map<Window, bool> m_iconic;   // client -> minimised
    std::map<Window, int> m_own_unmaps; // client -> unmaps the manager made, not yet seen
    Activation m_activation;
    int m_activations {};
};
