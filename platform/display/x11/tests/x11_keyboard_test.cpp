// The key state across changes of the X input focus: what the keyboard did while another
// client held the focus (a window manager's grab, another program) is not seen as key events,
// so when a window of ours gets the focus back, the key state follows what the server reports.
// The test plays the program, the user (XTest through TestDesktop) and the window manager.
#include "TestDesktop.h"
#include "TestWindowManager.h"
#include "XvfbServer.h"

#include "platform/display/tests/DisplayFixture.h"
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/user/InputDriver.h"

#include <X11/Xlib.h>

#include <string>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

constexpr int edit_id = 100;

// A top-level window holding one edit, which takes the focus whenever the window gets it.
LRESULT holder_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_SETFOCUS) {
        SetFocus(GetDlgItem(hwnd, edit_id));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class X11KeyboardTest : public XvfbSuite<DisplayTest> {
protected:
    void SetUp() override
    {
        XVFB_SKIP_WITHOUT_SERVER();
        DisplayTest::SetUp();
        static bool registered = [] {
            WNDCLASS wc {};
            wc.lpszClassName = "X11KeyHolder";
            wc.lpfnWndProc = holder_proc;
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        platform::user::input::reset();
        std::string error;
        auto made = make_x11_presenter(server->display(), error);
        ASSERT_TRUE(made) << error;
        presenter = static_cast<x11::X11Display*>(made.get());
        install_presenter(std::move(made));
        user = XOpenDisplay(server->display().c_str());
        ASSERT_NE(user, nullptr);
        desktop = std::make_unique<TestDesktop>(server->display());
        if (!desktop->can_fake_input())
            GTEST_SKIP() << "libXtst is not installed";
    }

    void TearDown() override
    {
        desktop.reset();
        if (user)
            XCloseDisplay(user);
        user = nullptr;
        if (server->available())
            DisplayTest::TearDown();
    }

    // Everything the server did and sent so far is handled by the manager, the presenter's
    // thread and the window core.
    void settle(TestWindowManager* manager = nullptr)
    {
        for (int round = 0; round < 4; ++round) {
            desktop->sync();
            XSync(user, False);
            if (manager)
                manager->take_events();
            platform::testing::pump_until_idle();
            presenter->sync_with_server();
        }
        platform::testing::pump_until_idle();
    }

    HWND make_holder(char const* title, int x)
    {
        HWND top = CreateWindowEx(0, "X11KeyHolder", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 100, 240, 120,
            nullptr, nullptr, nullptr, nullptr);
        CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(edit_id)), nullptr, nullptr);
        return top;
    }

    // The X focus moves to `top`, as a manager gives it (the test's manager gives none).
    void focus(HWND top)
    {
        XSetInputFocus(user, presenter->x_window_of(top), RevertToNone, CurrentTime);
    }

    static std::string text_of(HWND hwnd)
    {
        char buffer[64] {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    x11::X11Display* presenter = nullptr;
    Display* user = nullptr;
    std::unique_ptr<TestDesktop> desktop;
};

}

// The manager's grab takes the releases of F4 and Alt: the program saw Alt go down and never
// up. Once another of its windows has the focus, typing reaches its edit as characters, not
// as system keys.
TEST_F(X11KeyboardTest, TypingReachesAnotherWindowAfterAltF4ClosedOne)
{
    TestWindowManager manager(server->display(), { 1, 1, 20, 1 });
    ASSERT_TRUE(manager.running());
    manager.bind_alt_f4();
    HWND first = make_holder("First", 60);
    HWND second = make_holder("Second", 400);
    settle(&manager);
    focus(first);
    settle(&manager);
    ASSERT_EQ(GetFocus(), GetDlgItem(first, edit_id));

    ASSERT_TRUE(desktop->key_chord("Alt+F4"));
    settle(&manager);
    EXPECT_FALSE(IsWindow(first)) << "the manager closed the focused window";
    focus(second);
    settle(&manager);
    ASSERT_TRUE(desktop->type_text("abc"));
    settle(&manager);

    HWND edit = GetDlgItem(second, edit_id);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(text_of(edit), "abc");
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "Alt is up";
    DestroyWindow(second);
}

// Caps Lock switched on while no window of ours had the focus: its toggle shows once one has.
// Keys still held as the focus comes back show as down; no key message is made of either.
TEST_F(X11KeyboardTest, LocksAndHeldKeysFollowTheServerWhenTheFocusComesBack)
{
    HWND top = make_holder("Locks", 60);
    settle();
    XSetInputFocus(user, None, RevertToNone, CurrentTime);
    settle();
    ASSERT_TRUE(desktop->key_chord("Caps_Lock"));
    ASSERT_TRUE(desktop->key_down("Shift_L"));
    settle();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    focus(top);
    settle();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock is on";
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "Shift is held";

    ASSERT_TRUE(desktop->key_up("Shift_L"));
    ASSERT_TRUE(desktop->key_chord("Caps_Lock"));
    settle();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(text_of(GetDlgItem(top, edit_id)), "") << "no character was made";
    DestroyWindow(top);
}
