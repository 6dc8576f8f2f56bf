/*
 * Runs modal dialogs and modal loops through run_dialog_modal, run_modal_loop and end_modal_loop:
 * the result kept from EndDialog, ending during WM_INITDIALOG, the paint that comes before
 * observers hear of a shown dialog, nested loops under timers, loops on existing windows and from
 * other threads, the owner's destruction, and WM_QUIT. set_modal_hook installs a callback that
 * gets the dialog when its loop is about to run, and the tests use it to post a start message, end
 * the dialog, move the manual clock or post a quit. The shared events vector records an ordered
 * trace that each test clears and compares at the end.
 */
#include "CoreFixture.h"
#include "platform/user/BoundedWaits.h"

#include <atomic>
#include <thread>

using platform::testing::advance;
using platform::testing::pump_until_idle;
using platform::user::run_dialog_modal;
using platform::user::run_modal_loop;
using platform::user::end_modal_loop;

namespace {

constexpr UINT WM_START = WM_APP + 1;

HWND make_dialog(HWND owner, DLGPROC proc)
{
    // "#32770" is the dialog window class; the dialog procedure is attached afterwards through
    // DWLP_DLGPROC.
    HWND dialog = CreateWindowEx(0, "#32770", "dialog", WS_POPUP | WS_CAPTION, 50, 50, 200, 100, owner, nullptr, nullptr, nullptr);
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    return dialog;
}

// Creates a dialog, sends WM_INITDIALOG and runs it, as the dialog manager does.
INT_PTR do_modal(HWND owner, DLGPROC proc)
{
    HWND dialog = make_dialog(owner, proc);
    // WM_INITDIALOG is sent before the run starts, so an EndDialog made from it is already in
    // effect when run_dialog_modal is entered.
    SendMessage(dialog, WM_INITDIALOG, 0, 0);
    return run_dialog_modal(dialog, owner);
}

// A namespace-scope variable, so captureless lambdas, as DLGPROC and the hook require, can still
// reach it; each test clears it first.
std::vector<std::string> events;

}

TEST_F(CoreTest, ModalDialogReturnsTheFirstEndDialogValueAndCodeAfterItRuns)
{
    HWND owner = make_top();
    events.clear();
    platform::user::set_modal_hook([](HWND dialog) {
        events.push_back("opened");
        // Posting WM_START lets the dialog procedure act from inside the running loop instead of
        // from the hook.
        PostMessage(dialog, WM_START, 0, 0);
    });
    INT_PTR result = do_modal(owner, [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_START) {
            // The owner is disabled while the modal loop runs and enabled again once it returns.
            EXPECT_FALSE(IsWindowEnabled(GetWindow(h, GW_OWNER)));
            // The first EndDialog fixes the result at 17; the procedure keeps running ("after end"
            // comes before "destroyed"), and the second call with 99 does not change it.
            EndDialog(h, 17);
            events.push_back("after end");
            EndDialog(h, 99);
            return TRUE;
        }
        if (m == WM_DESTROY)
            events.push_back("destroyed");
        return FALSE;
    });
    EXPECT_EQ(result, 17);
    EXPECT_EQ(events, (std::vector<std::string> { "opened", "after end", "destroyed" }));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(CoreTest, EndDialogDuringInitDialogEndsAtOnceWithoutShowing)
{
    HWND owner = make_top();
    static bool shown;
    shown = false;
    // Any call of the hook fails the test: ending during WM_INITDIALOG must return before the loop
    // starts.
    platform::user::set_modal_hook([](HWND) { ADD_FAILURE() << "the loop must not start"; });
    INT_PTR result = do_modal(owner, [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG)
            EndDialog(h, 5);
        if (m == WM_SHOWWINDOW && w)
            shown = true;
        return FALSE;
    });
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(shown);
}

// The run paints the dialog as it shows it, before the modal loop runs; observers hear of the
// showing only after that paint, and never of a dialog that hides itself when it first paints
// (a program's hidden main window).
TEST_F(CoreTest, ModalRunPaintsTheDialogBeforeObserversSeeItShown)
{
    // Logs each visibility notice together with the window's actual visibility at the moment it is
    // reported.
    struct Recorder final : platform::user::WindowObserver {
        void window_shown(HWND hwnd, bool visible) override
        {
            events.push_back(std::string(visible ? "shown " : "hidden ") + (IsWindowVisible(hwnd) ? "visible" : "invisible"));
        }
    } recorder;
    // Static because proc is captureless; each pass of the loop below sets it.
    static bool hide_on_paint = false;
    auto const proc = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_PAINT)
            return FALSE;
        events.push_back("paint");
        // Validating the whole client area stops further WM_PAINT for the dialog.
        ValidateRect(hwnd, nullptr);
        if (hide_on_paint)
            ShowWindow(hwnd, SW_HIDE);
        return TRUE;
    };
    HWND owner = make_top();
    platform::user::set_modal_hook([](HWND dialog) {
        events.push_back("opened");
        // Ending in the hook means each run returns 1 as soon as its loop would start.
        EndDialog(dialog, 1);
    });
    platform::user::add_window_observer(&recorder);
    for (bool hides : { false, true }) {
        SCOPED_TRACE(hides ? "hides on its first paint" : "stays");
        events.clear();
        hide_on_paint = hides;
        EXPECT_EQ(do_modal(owner, proc), 1);
        // Staying: the paint, then the observer hears it shown while visible, then the hook, then
        // the hide from EndDialog. Hiding on first paint: the observer hears neither the show nor
        // the later hide.
        std::vector<std::string> const expected = hides ? std::vector<std::string> { "paint", "opened" }
                                                        : std::vector<std::string> { "paint", "shown visible", "opened", "hidden invisible" };
        EXPECT_EQ(events, expected);
    }
    // Removed before recorder, a local, goes out of scope.
    platform::user::remove_window_observer(&recorder);
}

TEST_F(CoreTest, ModalLoopsNestInsideATimerHandlerAndTheOuterLoopResumes)
{
    HWND owner = make_top();
    events.clear();
    // Each dialog moves time in small steps until it is ended (EndDialog hides it).
    platform::user::set_modal_hook([](HWND dialog) {
        while (IsWindowVisible(dialog))
            advance(10);
    });
    // The outer dialog's timer opens an inner dialog; the inner one ends on its own timer,
    // while the outer timer keeps ticking inside the nested loop.
    INT_PTR outer = do_modal(owner, [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            // Outer timer 1 fires every 100 ms while the hook moves time in 10 ms steps.
            SetTimer(h, 1, 100, nullptr);
            return TRUE;
        }
        if (m == WM_TIMER && w == 1) {
            events.push_back("outer tick");
            // Only the first tick opens the inner dialog. Trace: ticks at 100, 200 and 300 ms, the
            // inner timer set at 100 ms ends it at 350 ms, then "inner returned 2"; the tick at
            // 400 ms makes the trace six long and ends the outer dialog.
            if (events.size() == 1) {
                INT_PTR inner = do_modal(h, [](HWND d, UINT im, WPARAM iw, LPARAM) -> INT_PTR {
                    if (im == WM_INITDIALOG)
                        SetTimer(d, 2, 250, nullptr);
                    if (im == WM_TIMER && iw == 2) {
                        events.push_back("inner ends");
                        EndDialog(d, 2);
                    }
                    return FALSE;
                });
                events.push_back("inner returned " + std::to_string(inner));
            } else if (events.size() > 4) {
                EndDialog(h, 1);
            }
        }
        return FALSE;
    });
    EXPECT_EQ(outer, 1);
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], "outer tick");
    EXPECT_EQ(events[1], "outer tick");
    EXPECT_EQ(events[2], "outer tick");
    EXPECT_EQ(events[3], "inner ends");
    EXPECT_EQ(events[4], "inner returned 2");
}

TEST_F(CoreTest, ModalLoopOnAnExistingWindowShowsOnIdleAndKicksIdle)
{
    HWND owner = make_top();
    HWND popup = make_top("popup", WS_POPUP);
    SetWindowLongPtr(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    watch({ WM_KICKIDLE, WM_ENTERIDLE, WM_SHOWWINDOW });
    handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KICKIDLE && h == popup) {
            // Two ends in a row: run_modal_loop returns the first value, 1.
            end_modal_loop(popup, 1);
            end_modal_loop(popup, 2);
        }
        return std::nullopt;
    };
    // MLF_SHOWONIDLE shows the hidden popup once the queue is idle; on idle the owner gets
    // WM_ENTERIDLE and the popup WM_KICKIDLE, whose handler ends the loop, so each is counted
    // once.
    EXPECT_EQ(run_modal_loop(popup, platform::user::MLF_SHOWONIDLE), 1);
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(count_of(popup, WM_SHOWWINDOW), 1);
    EXPECT_EQ(count_of(owner, WM_ENTERIDLE), 1);
    EXPECT_EQ(count_of(popup, WM_KICKIDLE), 1);
}

TEST_F(CoreTest, AnotherThreadWaitsForAModalLoopWithoutALoopOfItsOwn)
{
    HWND owner = make_top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = make_child(owner, 7, { 0, 0, 50, 50 }, WS_CHILD);
    std::atomic<int> result { 0 };
    std::thread worker([&] { result = run_modal_loop(child, platform::user::MLF_SHOWONIDLE); });
    // The worker's show request arrives as a cross-thread call; then end the loop from here.
    ASSERT_TRUE(platform::testing::poll_within(
        [&] {
            pump_until_idle();
            return IsWindowVisible(child) != FALSE;
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1)));
    // Ended from the test thread; the worker returns 1 without pumping any loop itself.
    end_modal_loop(child, 1);
    platform::testing::join_within(worker, "a modal loop on another thread");
    EXPECT_EQ(result.load(), 1);
}

TEST_F(CoreTest, DestroyingTheOwnerEndsAWaitWithCancel)
{
    HWND owner = make_top();
    HWND child = make_child(owner, 7, { 0, 0, 50, 50 }, WS_CHILD);
    std::atomic<int> result { 0 };
    std::atomic<bool> started { false };
    std::thread worker([&] {
        started = true;
        result = run_modal_loop(child, 0);
    });
    ASSERT_TRUE(platform::testing::poll_within(
        [&] {
            pump_until_idle();
            // Waits until the worker is really inside the loop on child, so the destroy below ends
            // a running wait instead of one not yet begun.
            return started && platform::user::in_modal_loop(child);
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1)));
    pump_until_idle();
    // Destroying the owner destroys child with it, which ends the worker's wait with IDCANCEL.
    DestroyWindow(owner);
    platform::testing::join_within(worker, "a modal loop whose owner was destroyed");
    EXPECT_EQ(result.load(), IDCANCEL);
}

TEST_F(CoreTest, QuitDuringAModalLoopEndsItAndReachesTheOuterLoop)
{
    HWND owner = make_top();
    // The quit is posted as the dialog's loop starts.
    platform::user::set_modal_hook([](HWND) { PostQuitMessage(4); });
    INT_PTR result = do_modal(owner, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
    // The quit ends the dialog with IDCANCEL and stays queued for the outer loop: the next
    // GetMessage returns FALSE with exit code 4.
    EXPECT_EQ(result, IDCANCEL);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}
