// The configuration window paints only what a user can see, on a private X server under the
// test's own window manager, with real input: collapsed, the link status bars below its
// bottom edge paint nothing while the survey list keeps updating; expanded by a click on the
// expand button, the bars move on the screen; minimised by the manager, nothing of the window
// paints; closed by the manager (Alt+F4), nothing of it paints while the tray tip follows the
// signal wlansim sets. Brought back from the tray, the bars show the quality as it is now.
// After the manager's Alt+F4 or Alt+Tab, the keys the user types next reach the window and the
// box after it as typed. The program runs in the test's process on the manual clock
// (AppHarness).
#include "PageRunHarness.h"
#include "Wlansim.h"

#include "platform/display/SystemTraySource.h"
#include "platform/display/x11/tests/HarnessOnX11.h"
#include "platform/user/Region.h"
#include "station/core/CtrlHelpers.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/survey/LinkStatusDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the program's headers.
#include "platform/display/x11/tests/TestWindowManager.h"

using namespace station::testing;

namespace {

using CLS = CLinkStatusDlg;

constexpr char kConfigurationCaption[] = "Vexlor Wireless Utility";
// The link status bars: quality and the antennas' signal.
constexpr int kBars[] = { CLS::IDC_QUALITY, CLS::IDC_SIGNAL0, CLS::IDC_SIGNAL0 + 1, CLS::IDC_SIGNAL0 + 2 };
// Rounds of serving the X server and the program before a wait gives up.
constexpr int kServeRounds = 60;
// The tray icon docks from the presenter's own thread.
constexpr int kDockTimeoutMs = 20000;

// Every WM_PAINT the program begins: the window and the area it may paint, in its top-level
// window's coordinates (0, 0 is the frame's top-left corner), which is what can reach the
// presenter.
class PaintRecorder {
public:
    struct Paint {
        HWND hwnd;
        HWND top;
        RECT area;
    };

    PaintRecorder()
        : m_saved(platform::user::paint_hooks())
    {
        auto hooks = m_saved;
        hooks.begin_paint = [this, inner = m_saved.begin_paint](HWND hwnd, platform::Region const& clip) {
            RECT area = clip.bounds();
            POINT const origin = platform::user::client_origin_in_top_level(hwnd);
            OffsetRect(&area, origin.x, origin.y);
            paints.push_back({ hwnd, platform::user::top_level_of(hwnd), area });
            return inner(hwnd, clip);
        };
        platform::user::set_paint_hooks(std::move(hooks));
    }
    ~PaintRecorder() { platform::user::set_paint_hooks(m_saved); }
    PaintRecorder(PaintRecorder const&) = delete;
    PaintRecorder& operator=(PaintRecorder const&) = delete;

    int count(std::function<bool(Paint const&)> const& which) const
    {
        int n = 0;
        for (Paint const& p : paints)
            n += which(p);
        return n;
    }

    std::vector<Paint> paints;

private:
    platform::user::PaintHooks m_saved;
};

bool within(HWND ancestor, HWND hwnd) { return hwnd == ancestor || IsChild(ancestor, hwnd); }

class QuietWindowOnX11 : public x11_testing::HarnessOnX11<PageRunTest> {
protected:
    // A server without key repeat: a key held a moment too long on a loaded machine types
    // only itself.
    static void SetUpTestSuite() { server = new XvfbServer({ "-r" }); }

    void SetUp() override
    {
        HarnessOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<TestWindowManager>(server->display(), TestWindowManager::Extents { 1, 1, 20, 1 });
        ASSERT_TRUE(manager->running()) << "another window manager runs on the test's server";
        manager->bind_alt_f4();
        desktop->serve_while_waiting(manager->connection_number(), [this] { manager->take_events(); });
        ASSERT_TRUE(desktop->start_tray());
        // The program's tray icons reach the presenter as a desktop session hands them over.
        tray = std::make_shared<platform::display::SystemTraySource>();
        platform::display::set_tray_source(tray);
        world(shipped_world("default.ini"));
        wlansim("profile-add Home 'ssid=HomeNet 5G' auth=wpa2-psk cipher=aes 'key=correct horse battery'");
        wlansim("profile-activate Home");
    }

    void TearDown() override
    {
        HarnessOnX11::TearDown();
        if (tray && platform::display::tray_source() == tray)
            platform::display::set_tray_source(nullptr);
        manager.reset();
    }

    // The server, the manager and the program each take what the others sent.
    void serve()
    {
        for (int round = 0; round < 2; ++round) {
            desktop->sync();
            manager->take_events();
            screen.sync();
            settle();
        }
    }

    bool serve_until(std::function<bool()> const& done)
    {
        for (int round = 0; round < kServeRounds && !done(); ++round)
            serve();
        return done();
    }

    // The clock moved `ms` in steps of 100 ms, the server and the manager served at each.
    void run_served(int ms)
    {
        for (int waited = 0; waited < ms; waited += 100) {
            platform::testing::advance(100);
            settle();
            serve();
        }
    }

    // The bars' rectangle in the configuration window's coordinates, and on the screen.
    static RECT bars_rect(CVxUI2008Dlg& window, bool on_screen)
    {
        RECT all {};
        for (int id : kBars) {
            RECT r {};
            if (HWND bar = ::GetDlgItem(window.m_pLinkStatusDlg->m_hWnd, id); bar && ::GetWindowRect(bar, &r))
                UnionRect(&all, &all, &r);
        }
        if (!on_screen) {
            RECT frame {};
            ::GetWindowRect(window.m_hWnd, &frame);
            OffsetRect(&all, -frame.left, -frame.top);
        }
        return all;
    }

    // The pixels of the quality bar's middle row as the server shows them.
    std::vector<long> quality_row(CVxUI2008Dlg& window)
    {
        RECT r {};
        ::GetWindowRect(window.m_pLinkStatusDlg->Bar(CLS::IDC_QUALITY).m_hWnd, &r);
        return desktop->screen_row(r.left, (r.top + r.bottom) / 2, r.right - r.left);
    }

    // What the screen shows of the quality bar equals the bar painted afresh now (the clock
    // stands, so the animation does not move in between).
    void expect_bars_current(CVxUI2008Dlg& window, char const* when)
    {
        SCOPED_TRACE(when);
        std::vector<long> const shown = quality_row(window);
        HWND bar = window.m_pLinkStatusDlg->Bar(CLS::IDC_QUALITY).m_hWnd;
        ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        serve();
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, quality_row(window)) << "the screen showed an older frame of the bar";
    }

    void double_click_tray_icon()
    {
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        serve();
    }

    std::string tray_tip() const
    {
        auto icon = tray_icon();
        return icon ? icon->tip : std::string();
    }

    std::unique_ptr<TestWindowManager> manager;
    std::shared_ptr<platform::display::SystemTraySource> tray;
};

}

TEST_F(QuietWindowOnX11, NothingUnseenPaintsAndWhatComesBackIsCurrent)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        HWND const top = window.m_hWnd;
        ASSERT_TRUE(serve_until([&] { return desktop->window_shown(kConfigurationCaption); }));
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << "the tray icon did not dock";
        ASSERT_TRUE(run_until([&] { return tray_tip().starts_with("Connected to HomeNet 5G"); }, 20000)) << tray_tip();
        ASSERT_FALSE(window.expanded());
        RECT const bars = bars_rect(window, false);
        RECT frame {};
        ::GetWindowRect(top, &frame);
        ASSERT_GE(bars.top, frame.bottom - frame.top) << "the bars lie below the collapsed window's bottom edge";
        HWND const survey = window.site_survey_page()->m_hWnd;

        {
            SCOPED_TRACE("collapsed");
            PaintRecorder recorder;
            wlansim("ap-signal open-cafe -40");
            run_served(30000);
            EXPECT_GT(recorder.count([&](auto const& p) { return within(survey, p.hwnd); }), 0)
                << "the survey list kept updating";
            EXPECT_EQ(recorder.count([&](auto const& p) {
                RECT overlap {};
                return p.top == top && IntersectRect(&overlap, &p.area, &bars);
            }),
                0);
            EXPECT_EQ(recorder.count([&](auto const& p) { return within(window.m_pLinkStatusDlg->m_hWnd, p.hwnd); }), 0);
        }

        RECT expand {};
        ASSERT_TRUE(::GetWindowRect(window.expand_button().m_hWnd, &expand));
        ASSERT_TRUE(desktop->click_at((expand.left + expand.right) / 2, (expand.top + expand.bottom) / 2));
        ASSERT_TRUE(serve_until([&] { return window.expanded() == TRUE; })) << "the expand button did not expand";
        {
            SCOPED_TRACE("expanded");
            std::vector<long> const before = quality_row(window);
            run_served(300);
            EXPECT_NE(quality_row(window), before) << "the bars stood still on the screen";
        }

        unsigned long const client = desktop->window_titled(kConfigurationCaption);
        ASSERT_NE(client, 0ul);
        manager->iconify(client);
        ASSERT_TRUE(serve_until([&] { return ::IsIconic(top) != FALSE; })) << "the manager's minimise did not reach the program";
        int const quality_before = window.m_pLinkStatusDlg->Bar(CLS::IDC_QUALITY).GetPos();
        {
            SCOPED_TRACE("minimised");
            PaintRecorder recorder;
            wlansim("ap-signal wpa2-psk -75");
            run_served(5000);
            EXPECT_EQ(recorder.count([&](auto const& p) { return p.top == top; }), 0);
        }
        EXPECT_LT(window.m_pLinkStatusDlg->Bar(CLS::IDC_QUALITY).GetPos(), quality_before) << "the page followed the signal";
        double_click_tray_icon();
        ASSERT_TRUE(serve_until([&] { return !::IsIconic(top) && desktop->window_shown(kConfigurationCaption); }))
            << "the tray's double click did not restore the window";
        expect_bars_current(window, "restored");

        focus_on(top);
        ASSERT_TRUE(desktop->key_chord("Alt+F4"));
        ASSERT_TRUE(serve_until([&] { return !::IsWindowVisible(top); })) << "the manager's close did not hide the window";
        {
            SCOPED_TRACE("closed");
            PaintRecorder recorder;
            std::string const tip = tray_tip();
            wlansim("ap-signal wpa2-psk -52");
            run_served(5000);
            EXPECT_NE(tray_tip(), tip) << "the tray tip follows the signal";
            EXPECT_TRUE(tray_tip().starts_with("Connected to HomeNet 5G")) << tray_tip();
            EXPECT_EQ(recorder.count([&](auto const& p) { return p.top == top; }), 0);
        }
        double_click_tray_icon();
        ASSERT_TRUE(serve_until([&] { return desktop->window_shown(kConfigurationCaption); }))
            << "the tray's double click did not show the window again";
        expect_bars_current(window, "shown again");
    });
}

// The manager takes the releases of Alt+F4's and Alt+Tab's keys, so the program never sees
// Alt go up. Closed by Alt+F4 and opened again from the tray, or left by Alt+Tab for another
// client's window and come back to by Alt+Tab (the focus where it was), the window takes
// "abc" typed into the profile editor's name as text, and the box shown next ends on Return.
TEST_F(QuietWindowOnX11, TypingAndABoxsReturnReachTheProgramAfterAltF4AndAltTab)
{
    manager->bind_alt_tab();
    Display* other_client = XOpenDisplay(server->display().c_str());
    ASSERT_NE(other_client, nullptr);
    Window const other = XCreateSimpleWindow(other_client, DefaultRootWindow(other_client), 600, 400, 100, 100, 0, 0, 0xFFFFFF);
    XStoreName(other_client, other, "Another program");
    XMapWindow(other_client, other);
    XFlush(other_client);
    auto x_focus = [&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(other_client, &focus, &revert);
        return focus;
    };
    bool box_ended = false;
    on_dialog("Pelka", [&](HWND box) {
        // The manager maps the box before the keyboard can go to it.
        EXPECT_TRUE(serve_until([&] { return desktop->window_shown("Pelka"); })) << "the box did not show";
        focus_on(box);
        keys({ "Return" });
        box_ended = !platform::user::in_modal_loop(box);
        if (!box_ended)
            ::PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    });
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        HWND const top = window.m_hWnd;
        ASSERT_TRUE(serve_until([&] { return desktop->window_shown(kConfigurationCaption); }));
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << "the tray icon did not dock";
        ASSERT_TRUE(serve_until([&] { return manager->frame_of(other) != None; })) << "the other window is not managed";
        for (std::string const chord : { "Alt+F4", "Alt+Tab" }) {
            SCOPED_TRACE(chord);
            focus_on(top);
            HWND const focus_before = ::GetFocus();
            ASSERT_TRUE(desktop->key_chord(chord));
            if (chord == "Alt+F4") {
                ASSERT_TRUE(serve_until([&] { return !::IsWindowVisible(top); })) << "the manager's close did not hide the window";
                double_click_tray_icon();
                ASSERT_TRUE(serve_until([&] { return ::IsWindowVisible(top) && desktop->window_shown(kConfigurationCaption); }))
                    << "the tray's double click did not show the window again";
                focus_on(top);
            } else {
                ASSERT_TRUE(serve_until([&] { return x_focus() == other; })) << "Alt+Tab did not reach the other window";
                ASSERT_TRUE(desktop->key_chord(chord));
                ASSERT_TRUE(serve_until([&] { return x_focus() == desktop->window_titled(kConfigurationCaption); }))
                    << "Alt+Tab did not come back to the window";
                EXPECT_EQ(::GetFocus(), focus_before) << "the focus moved while the window was left";
            }
            PageRunTest::click(window.kind_button(BTN_PROFILE));
            PageRunTest::click(window.m_pPageProfileDlg->GetDlgItem(CPageProfileDlg::IDC_ADD));
            CProfileEditorDlg* const editor = window.m_pProfileEditorDlg;
            ASSERT_TRUE(editor && editor->IsWindowVisible());
            HWND const name = editor->m_pPageSystemConfigDlg->GetDlgItem(CPageSystemConfigDlg::IDC_NAME)->m_hWnd;
            ::SetWindowText(name, "");
            ::SetFocus(name);
            serve();
            ASSERT_TRUE(desktop->type_text("abc"));
            serve();
            char text[64] {};
            ::GetWindowText(name, text, sizeof text);
            EXPECT_EQ(std::string(text), "abc");
            PageRunTest::click(editor->GetDlgItem(CProfileEditorDlg::IDC_CANCEL));

            box_ended = false;
            ShowMessageBox("The keys reach this box.");
            EXPECT_TRUE(box_ended) << "Return did not end the box";
        }
    });
    XDestroyWindow(other_client, other);
    XCloseDisplay(other_client);
}
