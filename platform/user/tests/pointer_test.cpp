// The pointer's path through the window core: the capture ends when its window can no longer
// be reached (disabled, hidden, destroyed with an ancestor, a modal dialog taking over), the
// wheel goes to the window under the pointer and on to its parent, and tests learn where a
// press went, also when its window dies on the way.
#include "CoreFixture.h"

#include "platform/user/InputDriver.h"

#include <functional>
#include <string>

using namespace platform::user;
namespace in = platform::user::input;

namespace {

// Fixture with one fixed window tree, built before each test and rebuilt between table cases; the
// four handles are public so case lambdas taking PointerTest& and member pointers can reach them.
class PointerTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        make_windows();
    }

    // A top-level window with a frame child (`middle`) holding `left` and `right`.
    void make_windows()
    {
        // With these rectangles, screen point (300,150) lies in right (250..350 by 110..200) and
        // (120,130) in left (110..200 by 110..200), while (700,500) lies outside top; the tests
        // below rely on this layout.
        top = make_top("top", WS_POPUP | WS_VISIBLE, { 100, 100, 400, 300 });
        middle = make_child(top, 5, { 0, 0, 300, 200 });
        left = make_child(middle, 7, { 10, 10, 100, 100 });
        right = make_child(middle, 8, { 150, 10, 250, 100 });
        // Handles creation messages before any test starts watching.
        platform::testing::pump_until_idle();
    }

public:
    HWND top {};
    HWND middle {};
    HWND left {};
    HWND right {};
};

TEST_F(PointerTest, CaptureEndsWhenItsWindowCanNoLongerBeReached)
{
    struct Case {
        std::string name;
        std::function<void(PointerTest&)> act;
        bool capture_stays;
    };
    // Each case starts with fresh windows and the capture on left; only the last case keeps it,
    // since hiding and disabling a sibling leaves left reachable.
    Case const cases[] = {
        { "the capturing window is disabled", [](PointerTest& t) { EnableWindow(t.left, FALSE); }, false },
        { "its top-level window is disabled", [](PointerTest& t) { EnableWindow(t.top, FALSE); }, false },
        { "the capturing window is hidden", [](PointerTest& t) { ShowWindow(t.left, SW_HIDE); }, false },
        { "an ancestor is hidden", [](PointerTest& t) { ShowWindow(t.middle, SW_HIDE); }, false },
        { "the capturing window is destroyed", [](PointerTest& t) { DestroyWindow(t.left); }, false },
        { "its parent is destroyed", [](PointerTest& t) { DestroyWindow(t.middle); }, false },
        { "a modal dialog starts",
            [](PointerTest&) {
                // An ownerless dialog run modally; the hook ends it at once, so it is starting the
                // modal run that must release the capture.
                HWND dialog = CreateWindowEx(0, "#32770", "box", WS_POPUP | WS_CAPTION, 150, 150, 100, 60, nullptr, nullptr, nullptr, nullptr);
                set_modal_hook([](HWND d) { EndDialog(d, IDOK); });
                run_dialog_modal(dialog, nullptr);
                // Clears the hook so later cases and tests do not end their dialogs through it.
                set_modal_hook(nullptr);
            },
            false },
        { "a sibling is disabled and hidden",
            [](PointerTest& t) {
                EnableWindow(t.right, FALSE);
                ShowWindow(t.right, SW_HIDE);
            },
            true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        watch({ WM_CANCELMODE, WM_CAPTURECHANGED });
        SetCapture(left);
        c.act(*this);
        if (c.capture_stays) {
            EXPECT_EQ(GetCapture(), left);
        } else {
            EXPECT_EQ(GetCapture(), nullptr);
            // In the destroy cases left no longer exists, so no notification count is checked.
            if (IsWindow(left)) {
                EXPECT_EQ(count_of(left, WM_CAPTURECHANGED), 1) << "the window hears that its press or drag ended";
            }
        }
        // Tears the tree down and rebuilds it, so each case starts with enabled, visible windows
        // and no capture.
        platform::testing::reset_windows();
        make_windows();
    }
}

TEST_F(PointerTest, DisablingSendsCancelModeFirst)
{
    bool enabled_at_cancel = false;
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == left && message == WM_CANCELMODE)
            enabled_at_cancel = IsWindowEnabled(hwnd) != FALSE;
        return std::nullopt;
    };
    watch({ WM_CANCELMODE, WM_ENABLE });
    EnableWindow(left, FALSE);
    // WM_CANCELMODE comes before WM_ENABLE, while the window is still enabled.
    EXPECT_EQ(messages_of(left), (std::vector<UINT> { WM_CANCELMODE, WM_ENABLE }));
    EXPECT_TRUE(enabled_at_cancel);
    watch({ WM_CANCELMODE });
    EnableWindow(left, TRUE);
    EXPECT_EQ(count_of(left, WM_CANCELMODE), 0) << "enabling cancels nothing";
}

TEST_F(PointerTest, WheelGoesToTheWindowUnderThePointerAndUpToItsParent)
{
    struct Case {
        std::string name;
        std::function<void(PointerTest&)> arrange;
        POINT pointer;
        bool right_handles;
        // Who hears the turn, in order.
        std::vector<HWND PointerTest::*> heard;
    };
    // Unhandled turns climb right, middle, top; right answering 0 stops the climb there; with
    // capture on left the wheel goes to left though the pointer is over right; a disabled target
    // or empty screen drops it.
    Case const cases[] = {
        { "over the unfocused window, unhandled", [](PointerTest& t) { SetFocus(t.left); }, { 300, 150 }, false,
            { &PointerTest::right, &PointerTest::middle, &PointerTest::top } },
        { "over the unfocused window, handled", [](PointerTest& t) { SetFocus(t.left); }, { 300, 150 }, true, { &PointerTest::right } },
        { "to the capture window wherever the pointer is", [](PointerTest& t) { SetCapture(t.left); }, { 300, 150 }, true,
            { &PointerTest::left, &PointerTest::middle, &PointerTest::top } },
        { "over a disabled window: dropped", [](PointerTest& t) { EnableWindow(t.right, FALSE); }, { 300, 150 }, true, {} },
        { "over no window: dropped", [](PointerTest& t) { SetFocus(t.left); }, { 700, 500 }, true, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        HWND focus = GetFocus();
        // Answers 0 only for right and only in cases marked right_handles.
        handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd == right && message == WM_MOUSEWHEEL && c.right_handles)
                return 0;
            return std::nullopt;
        };
        watch({ WM_MOUSEWHEEL });
        in::move_mouse(c.pointer);
        in::turn_wheel(-WHEEL_DELTA);
        platform::testing::pump_until_idle();
        std::vector<HWND> expected;
        // Member pointers are resolved against the current fixture, whose handles change on every
        // rebuild.
        for (auto member : c.heard)
            expected.push_back(this->*member);
        std::vector<HWND> got;
        for (auto const& r : log) {
            got.push_back(r.hwnd);
            // Every delivery, forwarded ones included, keeps the delta −WHEEL_DELTA in wParam's
            // high word and the screen x in lParam.
            EXPECT_EQ(static_cast<short>(HIWORD(r.wparam)), -WHEEL_DELTA);
            EXPECT_EQ(GET_X_LPARAM(r.lparam), c.pointer.x) << "the point is on the screen";
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(GetFocus(), focus) << "the wheel moves no focus";
        // Cleared before teardown so the handler is not called while windows are destroyed; input
        // state is reset as well.
        handler = nullptr;
        platform::testing::reset_windows();
        in::reset();
        make_windows();
    }
}

TEST_F(PointerTest, TheLastPressTargetTellsWhereAPressWent)
{
    in::click({ 300, 150 });
    platform::testing::pump_until_idle();
    // (300,150) lies over right, so the press lands there.
    EXPECT_EQ(last_press_target(), right);

    EnableWindow(right, FALSE);
    in::click({ 300, 150 });
    platform::testing::pump_until_idle();
    EXPECT_EQ(last_press_target(), nullptr) << "a press on a disabled window goes nowhere";

    in::click({ 120, 130 });
    platform::testing::pump_until_idle();
    EXPECT_EQ(last_press_target(), left);
    DestroyWindow(left);
    // Destroying left makes the answer null without a new press, so a dead handle is never
    // returned.
    EXPECT_EQ(last_press_target(), nullptr) << "a dead window is no answer";
}

TEST_F(PointerTest, PressOnAWindowDestroyedMeanwhileGoesNowhereOrToWhatIsThereNow)
{
    // Destroyed between the press and its routing: the press finds the window below.
    watch({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    in::move_mouse({ 120, 130 });
    in::press_mouse(in::MouseButton::Left);
    // left dies after the press is queued but before it is routed, so the press lands on middle,
    // the window now under (120,130).
    DestroyWindow(left);
    in::release_mouse(in::MouseButton::Left);
    platform::testing::pump_until_idle();
    EXPECT_EQ(last_press_target(), middle);
    EXPECT_EQ(count_of(middle, WM_LBUTTONDOWN), 1);

    // Destroyed by its own WM_SETCURSOR handler while the press is routed: dropped.
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A negative GetKeyState means the left button is down, so right destroys itself only
        // while the press is routed, not on the earlier move.
        if (hwnd == right && message == WM_SETCURSOR && GetKeyState(VK_LBUTTON) < 0)
            DestroyWindow(hwnd);
        return std::nullopt;
    };
    watch({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    in::move_mouse({ 300, 150 });
    // Delivers the move first, so its WM_SETCURSOR passes with the button still up.
    platform::testing::pump_until_idle();
    in::press_mouse(in::MouseButton::Left);
    in::release_mouse(in::MouseButton::Left);
    platform::testing::pump_until_idle();
    EXPECT_FALSE(IsWindow(right));
    EXPECT_EQ(last_press_target(), nullptr);
    EXPECT_EQ(count_of(middle, WM_LBUTTONDOWN), 0) << "the press does not slip to the parent";
}

TEST_F(PointerTest, AFilteredPeekRoutesNoEventAheadOfTheOneBeforeIt)
{
    // The press sets the capture; the release, queued behind it, must find it there even when
    // a peek for other messages (a modal loop looking for WM_QUIT) runs in between.
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == left && message == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        if (hwnd == left && message == WM_LBUTTONUP)
            ReleaseCapture();
        return std::nullopt;
    };
    watch({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    in::move_mouse({ 120, 130 });
    in::press_mouse(in::MouseButton::Left);
    // The release happens over right; only the capture that left takes while handling the press
    // sends it to left.
    in::move_mouse({ 300, 150 });
    in::release_mouse(in::MouseButton::Left);
    MSG quit {};
    // A filtered peek that finds nothing, made before the pump; it must not route the release
    // ahead of the queued press.
    EXPECT_FALSE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    platform::testing::pump_until_idle();
    EXPECT_EQ(messages_of(left), (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP }));
    EXPECT_EQ(count_of(right, WM_LBUTTONUP), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PointerTest, AWindowThatDestroysItselfWhenItsCaptureEndsMayBeHiddenOrDisabled)
{
    for (bool hide : { true, false }) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Destroys left while hiding or disabling is ending its capture; afterwards the window
            // must be gone and no capture left.
            if (hwnd == left && message == WM_CAPTURECHANGED)
                DestroyWindow(hwnd);
            return std::nullopt;
        };
        SetCapture(left);
        if (hide)
            ShowWindow(left, SW_HIDE);
        else
            EnableWindow(left, FALSE);
        EXPECT_FALSE(IsWindow(left));
        EXPECT_EQ(GetCapture(), nullptr);
        handler = nullptr;
        platform::testing::reset_windows();
        make_windows();
    }
}

}
