// Injected input: routing by hit-testing and capture, disabled windows, double clicks,
// mouse-leave tracking, activation, the keyboard with TranslateMessage, the message filter,
// the key state and the clipboard.
#include "CoreFixture.h"

#include "platform/user/InputDriver.h"

using namespace platform::user;
namespace in = platform::user::input;

namespace {

// Checks injected mouse and keyboard input against a popup top-level window at screen
// (100,100)-(300,200) whose child, id 7, sits at client (10,10)-(60,40). Each test injects input
// through the in:: driver, runs the loop with pump_until_idle and reads the fixture's log. The log
// holds only the messages last given to watch, and `of` narrows it to a few of them in arrival
// order. Some tests set `handler` to act on chosen messages. FocusLeavingTest adds a panel and a
// field and turns the focus and destroy messages into one line of text, so a whole order of events
// can be compared as one string.
class InputTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        top = make_top("top", WS_POPUP | WS_VISIBLE, { 100, 100, 300, 200 });
        child = make_child(top, 7, { 10, 10, 60, 40 });
        // Runs the creation messages now, so they are handled before any test starts watching.
        platform::testing::pump_until_idle();
    }

    // Returns the logged records whose message is in the list, in log order; an empty list gives
    // an empty result.
    static std::vector<Received> of(std::vector<UINT> const& messages)
    {
        std::vector<Received> result;
        for (auto const& r : log) {
            if (std::find(messages.begin(), messages.end(), r.message) != messages.end())
                result.push_back(r);
        }
        return result;
    }

    HWND top {};
    HWND child {};
};

TEST_F(InputTest, ClickGoesToTheChildUnderThePointerInClientCoordinates)
{
    watch({ WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP });
    // Screen (115,112) is client (15,12) of the top window at (100,100), and (5,2) of the child at
    // (10,10); the child's coordinates are what the press carries.
    in::click({ 115, 112 });
    platform::testing::pump_until_idle();
    auto got = of({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, child);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[0].wparam, MK_LBUTTON);
    EXPECT_EQ(GET_X_LPARAM(got[0].lparam), 5);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lparam), 2);
    // By the time the button comes up no button is held, so no MK_ flag is set.
    EXPECT_EQ(got[1].wparam, 0u);
    // The click is a move and then a press, and each one sets the cursor.
    EXPECT_EQ(count_of(child, WM_SETCURSOR), 2); // the move and the press
}

TEST_F(InputTest, TransparentHitPassesToTheWindowBelow)
{
    // The child's hit test answers HTTRANSPARENT, so the press falls through to the top window
    // under it; every other message is left alone.
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == child && message == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    };
    watch({ WM_LBUTTONDOWN });
    in::click({ 115, 112 });
    platform::testing::pump_until_idle();
    EXPECT_EQ(count_of(child, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(count_of(top, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, CaptureTakesMovesOutsideAndReleaseEndsIt)
{
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == child && message == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        if (hwnd == child && message == WM_LBUTTONUP)
            ReleaseCapture();
        return std::nullopt;
    };
    // Three moves: one into the child, one outside while captured, and one after the release.
    watch({ WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED });
    in::move_mouse({ 115, 112 });
    in::press_mouse(in::MouseButton::Left);
    in::move_mouse({ 250, 180 });
    in::release_mouse(in::MouseButton::Left);
    in::move_mouse({ 251, 180 });
    platform::testing::pump_until_idle();
    auto moves = of({ WM_MOUSEMOVE });
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1].hwnd, child);
    // The second move, at screen 250, is outside the child, but the capture sends it there: 250 -
    // 100 - 10 = 140 in the child's client space, and the held button is still flagged.
    EXPECT_EQ(GET_X_LPARAM(moves[1].lparam), 140);
    EXPECT_EQ(moves[1].wparam, MK_LBUTTON);
    // With the capture gone, the move at 251 goes by hit test, and the point lies in the top
    // window, outside the child.
    EXPECT_EQ(moves[2].hwnd, top);
    EXPECT_EQ(count_of(child, WM_LBUTTONUP), 1);
    EXPECT_EQ(count_of(child, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DisabledWindowDropsTheClickAndBeeps)
{
    EnableWindow(child, FALSE);
    reset_beep_count();
    watch({ WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR });
    in::click({ 115, 112 });
    platform::testing::pump_until_idle();
    // The whole log is empty, not only the child's messages: no cursor setting and no button
    // messages reach either window.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(beep_count(), 1);
}

TEST_F(InputTest, DoubleClickNeedsTheClassStyleTheTimeAndThePlace)
{
    struct Case {
        char const* name;
        std::uint64_t gap_ms;
        int dx;
        UINT second;
    };
    // 500 ms between the clicks still counts as a double click and 501 ms does not; a shift of 2
    // pixels still counts and 3 does not.
    constexpr Case cases[] = {
        { "quick, same place", 100, 0, WM_LBUTTONDBLCLK },
        { "at the time limit", 500, 2, WM_LBUTTONDBLCLK },
        { "too slow", 501, 0, WM_LBUTTONDOWN },
        { "too far", 100, 3, WM_LBUTTONDOWN },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the driver reset and the 1000 ms step at the end of each case keep one case's
        // clicks from pairing with the next case's clicks.
        in::reset();
        watch({ WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
        in::click({ 115, 112 });
        platform::testing::advance(c.gap_ms);
        in::click({ 115 + c.dx, 112 });
        platform::testing::pump_until_idle();
        auto got = of({ WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
        EXPECT_EQ(got[1].message, c.second);
        platform::testing::advance(1000);
    }
    // A third quick click starts a new pair.
    watch({ WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
    for (int i = 0; i < 3; ++i)
        in::click({ 115, 112 });
    platform::testing::pump_until_idle();
    // After a double click, a third quick click counts as a plain press again.
    EXPECT_EQ(messages_of(child), (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN }));
}

// Presses the source stamped are timed by their stamps: a slow loop does not split a quick
// double click, and presses taken together but made apart are two clicks. The stamps wrap.
TEST_F(InputTest, StampedPressesAreTimedByWhenTheUserPressed)
{
    struct Case {
        char const* name;
        std::uint32_t first_stamp;
        std::uint32_t second_stamp;
        std::uint64_t loop_gap_ms;
        UINT second;
    };
    // Stamps are compared, not loop time: 150 ms apart is a pair even when taken 2000 ms apart,
    // and 600 ms apart is not a pair even when taken together. Across the wrap, 0x40 - 0xFFFFFFC0
    // in 32-bit unsigned arithmetic is 0x80, that is 128 ms.
    constexpr Case cases[] = {
        { "made quickly, taken late", 1000, 1150, 2000, WM_LBUTTONDBLCLK },
        { "made apart, taken together", 1000, 1600, 0, WM_LBUTTONDOWN },
        { "quick across the wrap", 0xFFFFFFC0u, 0x40u, 0, WM_LBUTTONDBLCLK },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        in::reset();
        watch({ WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
        in::move_mouse({ 115, 112 });
        in::press_mouse(in::MouseButton::Left, c.first_stamp);
        in::release_mouse(in::MouseButton::Left);
        platform::testing::pump_until_idle();
        // Moves the clock between the two presses by the loop gap, which the stamps must override.
        platform::testing::advance(c.loop_gap_ms);
        in::press_mouse(in::MouseButton::Left, c.second_stamp);
        in::release_mouse(in::MouseButton::Left);
        platform::testing::pump_until_idle();
        auto got = of({ WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
        EXPECT_EQ(got[1].message, c.second);
        platform::testing::advance(1000);
    }
}

TEST_F(InputTest, MouseLeaveComesOnceAndMustBeAskedAgain)
{
    watch({ WM_MOUSELEAVE });
    in::move_mouse({ 115, 112 });
    platform::testing::pump_until_idle();
    // Asks for one WM_MOUSELEAVE from the child while the pointer is inside it.
    TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_LEAVE, child, HOVER_DEFAULT };
    ASSERT_TRUE(TrackMouseEvent(&track));
    in::move_mouse({ 116, 112 });
    // (200,180) is client (100,80) of top, outside the child's 10 to 60 range of x, so this move
    // leaves the child. Coming back and leaving again sends nothing, because the request was used
    // up.
    in::move_mouse({ 200, 180 });
    in::move_mouse({ 115, 112 });
    in::move_mouse({ 200, 180 });
    platform::testing::pump_until_idle();
    EXPECT_EQ(count_of(child, WM_MOUSELEAVE), 1);
    // Asked while the pointer is outside: at once.
    ASSERT_TRUE(TrackMouseEvent(&track));
    platform::testing::pump_until_idle();
    EXPECT_EQ(count_of(child, WM_MOUSELEAVE), 2);
}

TEST_F(InputTest, PressInAnInactiveWindowActivatesOrIsEaten)
{
    HWND other = make_top("other", WS_POPUP | WS_VISIBLE, { 400, 100, 500, 200 });
    platform::testing::pump_until_idle();
    ASSERT_EQ(GetActiveWindow(), other);
    watch({ WM_LBUTTONDOWN, WM_MOUSEACTIVATE });
    in::click({ 150, 150 });
    platform::testing::pump_until_idle();
    // The click at client (50,50) of top misses the child, whose y runs from 10 to 40. It makes
    // top active and still delivers the press.
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(count_of(top, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(count_of(top, WM_MOUSEACTIVATE), 1);

    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == other && message == WM_MOUSEACTIVATE)
            return MA_NOACTIVATEANDEAT;
        return std::nullopt;
    };
    in::click({ 450, 150 });
    platform::testing::pump_until_idle();
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(count_of(other, WM_LBUTTONDOWN), 0);
}

TEST_F(InputTest, KeysGoToTheFocusWithCharactersBetweenDownAndUp)
{
    SetFocus(child);
    watch({ WM_KEYDOWN, WM_CHAR, WM_KEYUP });
    ASSERT_TRUE(in::type_text("aB!"));
    platform::testing::pump_until_idle();
    std::vector<WPARAM> chars;
    for (auto const& r : of({ WM_CHAR }))
        chars.push_back(r.wparam);
    EXPECT_EQ(chars, (std::vector<WPARAM> { 'a', 'B', '!' }));
    auto first = of({ WM_KEYDOWN, WM_CHAR, WM_KEYUP });
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].message, WM_KEYDOWN);
    // The key-down carries the virtual key 'A', while the character is the lower-case 'a' because
    // Shift was not held.
    EXPECT_EQ(first[0].wparam, static_cast<WPARAM>('A'));
    EXPECT_EQ(first[1].message, WM_CHAR);
    EXPECT_EQ(first[2].message, WM_KEYUP);
    // Text the driver cannot type makes type_text return false.
    EXPECT_FALSE(in::type_text("\x80"));
}

TEST_F(InputTest, TranslationFollowsTheModifierKeys)
{
    struct Case {
        char const* name;
        int modifier;
        int key;
        // Case table: modifier 0 means the key is tapped alone, and expected -1 means no WM_CHAR
        // at all.
        int expected; // -1: no character
    };
    constexpr Case cases[] = {
        { "Ctrl+V", VK_CONTROL, 'V', 0x16 },
        { "Shift+digit", VK_SHIFT, '2', '@' },
        { "OEM key", 0, VK_OEM_1, ';' },
        { "Shift+OEM key", VK_SHIFT, VK_OEM_7, '"' },
        { "Backspace", 0, VK_BACK, 8 },
        { "arrow", 0, VK_LEFT, -1 },
    };
    SetFocus(child);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh watch on each pass, so the log holds only this case's characters.
        watch({ WM_CHAR });
        if (c.modifier)
            in::press_key(c.modifier);
        in::tap_key(c.key);
        if (c.modifier)
            in::release_key(c.modifier);
        platform::testing::pump_until_idle();
        if (c.expected < 0) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].wparam, static_cast<WPARAM>(c.expected));
        }
    }
}

// Entered text waits in the input queue with the key strokes: each byte reaches the window
// that has the focus when the loop gets to it, after what was typed before.
TEST_F(InputTest, EnteredTextKeepsItsPlaceAmongKeyStrokes)
{
    HWND other = make_child(top, 8, { 70, 10, 120, 40 });
    handler = [&](HWND hwnd, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == child && message == WM_KEYDOWN && wparam == VK_F2)
            SetFocus(other);
        return std::nullopt;
    };
    SetFocus(child);
    watch({ WM_CHAR });
    // The handler below moves the focus on F2; text entered after that must follow it to the other
    // child.
    in::tap_key('A');
    in::enter_text("\xC3\xA9");
    in::tap_key('B');
    in::tap_key(VK_F2);
    in::enter_text("x");
    platform::testing::pump_until_idle();
    std::vector<std::pair<HWND, WPARAM>> chars;
    for (auto const& r : log)
        chars.emplace_back(r.hwnd, r.wparam);
    // Entered bytes come as separate WM_CHARs in their queue place: the two bytes fall between 'a'
    // and 'b', and the 'x' after F2 goes to the other child.
    std::vector<std::pair<HWND, WPARAM>> const expected { { child, 'a' }, { child, 0xC3 }, { child, 0xA9 },
        { child, 'b' }, { other, 'x' } };
    EXPECT_EQ(chars, expected);

    watch({ WM_CHAR });
    EnableWindow(top, FALSE);
    in::enter_text("y");
    EnableWindow(top, TRUE);
    SetFocus(nullptr);
    in::enter_text("z");
    platform::testing::pump_until_idle();
    // Neither 'y', entered while top is disabled, nor 'z', entered with no focus, reaches any
    // window.
    EXPECT_TRUE(log.empty()) << "text for a disabled window or no focus is dropped";
}

// A key press that brings its layout's characters makes those instead of the US layout's;
// the same key message made up by a program still translates with the US layout.
TEST_F(InputTest, KeyPressWithLayoutCharactersTranslatesToThem)
{
    SetFocus(child);
    watch({ WM_KEYDOWN, WM_CHAR });
    in::press_key(VK_SHIFT);
    // The layout says Shift+7 makes '/', so that is the character sent, not the US '&'.
    in::press_key('7', "/");
    in::release_key('7');
    in::release_key(VK_SHIFT);
    in::press_key(VK_OEM_3, "\xC3\xB6");
    in::release_key(VK_OEM_3);
    // An empty layout string makes no character, while the key-down is still sent.
    in::press_key('Q', "");
    in::release_key('Q');
    in::tap_key('W');
    platform::testing::pump_until_idle();
    std::vector<WPARAM> chars;
    for (auto const& r : of({ WM_CHAR }))
        chars.push_back(r.wparam);
    EXPECT_EQ(chars, (std::vector<WPARAM> { '/', 0xC3, 0xB6, 'w' }));
    auto downs = of({ WM_KEYDOWN });
    ASSERT_FALSE(downs.empty());
    // A plain tap, with no layout text, falls back to the US layout: 'W' makes 'w'.
    EXPECT_EQ(downs.back().wparam, static_cast<WPARAM>('W'));

    watch({ WM_CHAR });
    // A key-down built by hand, with repeat count 1 in lParam, translates with the US layout even
    // for the key that just brought its own characters.
    MSG made_up { child, WM_KEYDOWN, static_cast<WPARAM>(VK_OEM_3), 1, 0, { 0, 0 } };
    TranslateMessage(&made_up);
    platform::testing::pump_until_idle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wparam, static_cast<WPARAM>('`'));
}

TEST_F(InputTest, KeyStateFollowsTheMessageBeingHandled)
{
    SetFocus(child);
    std::vector<bool> shift_seen;
    handler = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wparam == 'X')
            shift_seen.push_back(GetKeyState(VK_SHIFT) < 0);
        return std::nullopt;
    };
    in::press_key(VK_SHIFT);
    in::tap_key('X');
    in::release_key(VK_SHIFT);
    in::tap_key('X');
    // The hardware state changes at once; the thread's only as messages are taken.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    platform::testing::pump_until_idle();
    // Each handler reads the Shift state stored with the message it is handling: down for the
    // first X, up for the second.
    EXPECT_EQ(shift_seen, (std::vector<bool> { true, false }));
}

TEST_F(InputTest, TheMessageFilterSeesInputBeforeDispatch)
{
    SetFocus(child);
    std::vector<UINT> filtered;
    set_message_filter([&](MSG& msg) {
        filtered.push_back(msg.message);
        // Returning true consumes the message; here only Enter's key-down is consumed.
        return msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN;
    });
    watch({ WM_KEYDOWN, WM_CHAR });
    in::tap_key(VK_RETURN);
    in::tap_key(VK_TAB);
    platform::testing::pump_until_idle();
    // The filter is removed before the checks, so no later loop run calls back into this test's
    // lambda.
    set_message_filter(nullptr);
    // Enter was consumed by the filter, so it was neither dispatched nor translated.
    EXPECT_EQ(messages_of(child), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR }));
    EXPECT_EQ(filtered.front(), WM_KEYDOWN);
}

TEST_F(InputTest, FocusActivatesItsTopLevelWindow)
{
    HWND other = make_top("other", WS_POPUP | WS_VISIBLE, { 400, 100, 500, 200 });
    platform::testing::pump_until_idle();
    // The window made last was made active, and the focus came with it.
    EXPECT_EQ(GetFocus(), other);
    SetFocus(child);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), child);
}

namespace {

// A window, a panel in it and a field in the panel holding the focus.
class FocusLeavingTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The panel sits inside top at client (70,10)-(190,90), with the field inside the panel;
        // the focus starts on the field.
        panel = make_child(top, 8, { 70, 10, 190, 90 });
        field = make_child(panel, 9, { 5, 5, 60, 25 });
        SetFocus(field);
        watch({ WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY });
    }

    HWND named(std::string const& name) const
    {
        // Any other name gives a null window.
        return name == "top" ? top : name == "panel" ? panel : name == "field" ? field : nullptr;
    }

    std::string name_of(HWND hwnd) const
    {
        // "child" is the fixture's id 7 window; any other non-null window is "other", and null is
        // "none".
        return hwnd == top ? "top" : hwnd == panel ? "panel" : hwnd == field ? "field" : hwnd == child ? "child" : hwnd ? "other" : "none";
    }

    // The focus messages and destructions, in order: "field kill>panel" is WM_KILLFOCUS to
    // the field naming the panel as the next focus.
    std::string story() const
    {
        std::string text;
        for (auto const& r : log) {
            text += text.empty() ? "" : ", ";
            text += name_of(r.hwnd);
            switch (r.message) {
            case WM_SETFOCUS: text += " set"; break;
            case WM_KILLFOCUS: text += " kill>" + name_of(reinterpret_cast<HWND>(r.wparam)); break;
            case WM_DESTROY: text += " destroy"; break;
            // The default branch stands for WM_NCDESTROY, the only other message watched.
            default: text += " ncdestroy"; break;
            }
        }
        return text;
    }

    HWND panel {};
    HWND field {};
};

}

// A child hidden or destroyed with the focus on it or inside it hands the focus to its parent,
// before anything of it is destroyed; a top-level window takes the focus with it.
TEST_F(FocusLeavingTest, AHiddenOrDestroyedChildHandsTheFocusToItsParent)
{
    struct Case {
        char const* name;
        bool destroy;
        char const* window;
        char const* focus_after;
        char const* story;
    };
    // WM_KILLFOCUS and the parent's WM_SETFOCUS come before any destroy message. WM_DESTROY goes
    // parent first, WM_NCDESTROY children first, and a destroyed top-level window logs no focus
    // messages at all.
    Case const cases[] = {
        { "the field hidden", false, "field", "panel", "field kill>panel, panel set" },
        { "the panel hidden", false, "panel", "top", "field kill>top, top set" },
        { "the field destroyed", true, "field", "panel",
            "field kill>panel, panel set, field destroy, field ncdestroy" },
        { "the panel destroyed", true, "panel", "top",
            "field kill>top, top set, panel destroy, field destroy, field ncdestroy, panel ncdestroy" },
        { "the window destroyed", true, "top", "none",
            "top destroy, child destroy, panel destroy, field destroy, child ncdestroy, field ncdestroy, panel ncdestroy, top ncdestroy" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds every window for each case, since the case before hid or destroyed some of
        // them; the first pass also replaces the windows SetUp already made.
        TearDown();
        SetUp();
        if (c.destroy)
            DestroyWindow(named(c.window));
        else
            ShowWindow(named(c.window), SW_HIDE);
        EXPECT_EQ(name_of(GetFocus()), c.focus_after);
        EXPECT_EQ(story(), c.story);
    }
}

// Handlers run while the focus leaves may destroy windows or move the focus: the focus never
// goes to a window that is going or inside one, and every window is destroyed once.
TEST_F(FocusLeavingTest, HandlersRunAsTheFocusLeavesCannotKeepItOnAGoingWindow)
{
    struct Case {
        char const* name;
        bool destroy;
        char const* window;
        UINT message;
        char const* receiver;
        // What the handler does: destroy this window, or give it the focus.
        char const* destroyed;
        char const* focused;
        char const* focus_after;
        char const* story;
    };
    // In the first case the field's WM_KILLFOCUS destroys the panel it names as next, so the panel
    // passes the focus on to top. The field is still destroyed only once.
    Case const cases[] = {
        { "the field's WM_KILLFOCUS destroys the panel it would go to", true, "field", WM_KILLFOCUS, "field",
            "panel", nullptr, "top", "field kill>panel, panel kill>top, top set, panel destroy, field destroy, field ncdestroy, panel ncdestroy" },
        { "the field's WM_KILLFOCUS destroys the field again", true, "field", WM_KILLFOCUS, "field", "field",
            nullptr, "panel", "field kill>panel, panel set, field destroy, field ncdestroy" },
        { "the hidden field's WM_KILLFOCUS destroys the panel", false, "field", WM_KILLFOCUS, "field", "panel",
            nullptr, "top", "field kill>panel, panel kill>top, top set, panel destroy, field destroy, field ncdestroy, panel ncdestroy" },
        { "the panel's WM_SETFOCUS gives the focus back to the dying field", true, "field", WM_SETFOCUS, "panel",
            nullptr, "field", "panel", "field kill>panel, panel set, field destroy, field ncdestroy" },
        { "the panel's WM_DESTROY gives the focus back to the field", true, "panel", WM_DESTROY, "panel", nullptr,
            "field", "top", "field kill>top, top set, panel destroy, field destroy, field ncdestroy, panel ncdestroy" },
        { "the window's WM_DESTROY destroys the focused field", true, "top", WM_DESTROY, "top", "field", nullptr,
            "none",
            "top destroy, field destroy, field ncdestroy, child destroy, panel destroy, child ncdestroy, panel ncdestroy, top ncdestroy" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bool done = false;
        handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // `done` makes the handler act only on the first matching message, even if its own
            // action sends that message again.
            if (done || hwnd != named(c.receiver) || message != c.message)
                return std::nullopt;
            done = true;
            if (c.destroyed)
                DestroyWindow(named(c.destroyed));
            else
                SetFocus(named(c.focused));
            return std::nullopt;
        };
        if (c.destroy)
            DestroyWindow(named(c.window));
        else
            ShowWindow(named(c.window), SW_HIDE);
        // The handler refers to this pass's `c` and `done`, so it is cleared before they go out of
        // scope and before the next TearDown sends messages.
        handler = nullptr;
        EXPECT_TRUE(done);
        EXPECT_EQ(name_of(GetFocus()), c.focus_after);
        // In every case, hidden ones included, the field ends up destroyed.
        EXPECT_FALSE(IsWindow(field));
        EXPECT_EQ(story(), c.story);
    }
}

TEST_F(InputTest, CancelModeReleasesTheCapture)
{
    SetCapture(child);
    SendMessage(child, WM_CANCELMODE, 0, 0);
    // WM_CANCELMODE releases the capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, ClipboardKeepsText)
{
    set_clipboard_text("copy me");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboard_text(), "copy me");
    // Data is only handed out while the clipboard is open, though the text can still be read
    // through clipboard_text.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // A second open fails while the clipboard is already open.
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    CloseClipboard();
    // Emptying the clipboard while it is open clears the text, which stays gone after it is
    // closed.
    EXPECT_EQ(clipboard_text(), "");
}

TEST_F(InputTest, CharacterClasses)
{
    // Letters are alphabetic; digits count only as alphanumeric, and '-' counts as neither.
    EXPECT_TRUE(IsCharAlpha('x'));
    EXPECT_FALSE(IsCharAlpha('5'));
    EXPECT_TRUE(IsCharAlphaNumeric('5'));
    EXPECT_FALSE(IsCharAlphaNumeric('-'));
}

}
