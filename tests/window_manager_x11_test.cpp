// The station utility under a window manager, end to end: the real program on a private X
// server, the test's own reparenting manager (TestWindowManager) running in the test's process
// and served by every wait. The user minimises the configuration window with the manager; the
// program follows (its window minimised, as its trace says); a double click on the tray icon,
// the tray menu's "Open configuration" or a second start of the program brings the window
// back, at the place it had. The program is another process: every wait is bounded, and
// nothing sleeps.
#include "ProgramOnX11.h"

#include "platform/display/x11/tests/TestWindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;
constexpr char kHiddenDialogTitle[] = "Vexlor Utility";
// The configuration window's caption (template 102 of the station's resources).
constexpr char kConfigurationCaption[] = "Vexlor Wireless Utility";
// The manager's frame: a one-pixel border and a title bar of twenty.
constexpr TestWindowManager::Extents kFrame { 1, 1, 20, 1 };
// A pop-up menu's first item: below the menu's one-pixel border, eighteen pixels high.
constexpr int kFirstMenuItemMiddle = 10;
// The configuration window's WMM page button.
constexpr char kWmmButton[] = "WMM";

// The station utility on the test's server, its window tree asked for by the test.
class ZorvelOnX11 : public ProgramOnX11 {
protected:
    void start_in_tray()
    {
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        environment.emplace_back("ZORVEL_TRACE_WINDOW_STATES", "1");
        start("Zorvel", { "-s" });
    }

    // The program learns that its adapter is there on its first polling tick; until then the
    // tray menu's "Open configuration" and a second start open nothing (a double click on the
    // icon asks the library itself). A tick with the configuration window open turns the WMM
    // button off in this world, which has no link: the button shown disabled says a tick has
    // run.
    bool wait_for_a_polling_tick()
    {
        return wait_for_tree_where(
            [](std::vector<std::string> const& lines) {
                return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                    auto const f = platform::display::testing::split_fields(line);
                    return f.size() > 7 && f[0] == "window" && f[3] == "Button" && drawn_text(f[7]) == kWmmButton && f[6].size() > 1
                        && f[6][1] == 'e';
                });
            },
            kWindowTimeoutMs);
    }
};

enum class Way { TrayDoubleClick, TrayOpenConfiguration, SecondStart };

struct Journey {
    char const* name;
    Way way;
};

void PrintTo(Journey const& journey, std::ostream* out)
{
    *out << journey.name;
}

class ZorvelUnderAManager : public ZorvelOnX11, public ::testing::WithParamInterface<Journey> {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<TestWindowManager>(server->display(), kFrame);
        ASSERT_TRUE(manager->running()) << "another window manager runs on the test's server";
        desktop->serve_while_waiting(manager->connection_number(), [this] { manager->take_events(); });
    }

    void TearDown() override
    {
        ProgramOnX11::TearDown();
        manager.reset();
    }


    // The tray menu's "Open configuration", its first item, picked with the pointer.
    void open_configuration_from_the_tray_menu()
    {
        auto const before = desktop->top_level_windows();
        ASSERT_TRUE(desktop->click_icon(0, 3, 1));
        unsigned long const menu = new_window_besides(before, kHiddenDialogTitle);
        ASSERT_NE(menu, 0ul) << "no tray menu\n" << trace();
        int r[4] {};
        ASSERT_TRUE(desktop->window_rect(menu, r));
        ASSERT_TRUE(desktop->move_pointer((r[0] + r[2]) / 2, r[1] + kFirstMenuItemMiddle, 3));
        ASSERT_TRUE(desktop->click_at((r[0] + r[2]) / 2, r[1] + kFirstMenuItemMiddle));
    }

    // Starts the program again, without arguments, as a user does: the second start hands
    // over to the running one and ends.
    void start_again()
    {
        pid_t const first = pid;
        start("Zorvel", {});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << "the second start did not end by itself";
        pid = first;
    }

    std::unique_ptr<TestWindowManager> manager;
};

}

TEST_P(ZorvelUnderAManager, AMinimisedConfigurationWindowComesBackAtItsPlace)
{
    ASSERT_TRUE(desktop->start_tray());
    start_in_tray();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    unsigned long const window = desktop->window_titled(kConfigurationCaption);
    ASSERT_NE(window, 0ul);
    ASSERT_NE(manager->frame_of(window), 0ul) << "the manager did not frame the configuration window";
    int placed[4] {};
    ASSERT_TRUE(desktop->window_rect(window, placed));
    // The opening ends with the program's activation request; a minimise before the manager
    // has handled it would be undone by it, as the manager handles its requests in order.
    ASSERT_TRUE(desktop->wait_until([&] { return manager->last_activation().window == window; }, kWindowTimeoutMs))
        << "the program asked for no activation\n" << trace();
    ASSERT_TRUE(wait_for_a_polling_tick()) << trace();

    // The user minimises it with the manager: the program's window follows.
    std::string const minimised = std::string("window minimised: \"") + kConfigurationCaption + "\"";
    std::string const restored = std::string("window restored: \"") + kConfigurationCaption + "\"";
    manager->iconify(window);
    ASSERT_TRUE(wait_for_trace(minimised, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->wait_until_no_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    std::size_t const since = trace().find(minimised);
    EXPECT_EQ(trace().find(restored, since), std::string::npos) << "the program restored the window by itself";
    EXPECT_TRUE(manager->iconic(window));
    int const activations = manager->activations();

    switch (GetParam().way) {
    case Way::TrayDoubleClick:
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        break;
    case Way::TrayOpenConfiguration:
        open_configuration_from_the_tray_menu();
        break;
    case Way::SecondStart:
        start_again();
        break;
    }
    if (HasFatalFailure())
        return;

    // Back on the screen, at its place, and the program's window no longer minimised; the
    // program asked the manager for activation, on the user's behalf.
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    EXPECT_TRUE(wait_for_trace(restored, kWindowTimeoutMs, since)) << trace().substr(since);
    EXPECT_FALSE(manager->iconic(window));
    int now[4] {};
    bool viewable = false;
    ASSERT_TRUE(desktop->window_rect(window, now, &viewable));
    EXPECT_TRUE(viewable);
    EXPECT_EQ(std::vector<int>(now, now + 4), std::vector<int>(placed, placed + 4));
    EXPECT_GT(manager->activations(), activations);
    EXPECT_EQ(manager->last_activation().window, window);
    EXPECT_EQ(manager->last_activation().source, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ZorvelUnderAManager,
    ::testing::Values(Journey { "TrayDoubleClick", Way::TrayDoubleClick },
        Journey { "TrayOpenConfiguration", Way::TrayOpenConfiguration }, Journey { "SecondStart", Way::SecondStart }),
    [](::testing::TestParamInfo<Journey> const& info) { return std::string(info.param.name); });

// The same journey under openbox, a real window manager, started on the test's server. The
// task bar's requests go to openbox as a task bar sends them; the program's requests
// (activation, mapping back) go as the program sends them. The test says, in its properties,
// which requests openbox honoured: minimising asked by a task bar, the program's activation
// or mapping back of a minimised window, and a maximise of a fixed-size window, which changes
// no size.
namespace {

// How long the journey looks for the activation to give the focus, before it says it did not.
constexpr int kFocusObservationMs = 5000;

class ZorvelUnderOpenbox : public ZorvelOnX11 {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string const openbox = find_openbox();
        if (openbox.empty())
            GTEST_SKIP() << "openbox is not installed";
        // Openbox's own settings folder, empty: its defaults, not a user's configuration.
        fs::create_directories(work + "/config");
        manager_pid = ::fork();
        if (manager_pid == 0) {
            ::setenv("DISPLAY", server->display().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
            ::setenv("HOME", work.c_str(), 1);
            int const fd = ::open((work + "/openbox.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
                ::_exit(126);
            ::execl(openbox.c_str(), openbox.c_str(), "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(manager_pid, 0);
        ASSERT_TRUE(desktop->wait_for_window_manager(kWindowTimeoutMs)) << "openbox did not take the screen\n" << log();
    }

    void TearDown() override
    {
        ProgramOnX11::TearDown();
        if (manager_pid > 0)
            platform::testing::kill_and_reap(manager_pid);
    }

    static std::string find_openbox()
    {
        for (char const* folder : { "/usr/bin", "/usr/local/bin" }) {
            std::string const path = std::string(folder) + "/openbox";
            if (::access(path.c_str(), X_OK) == 0)
                return path;
        }
        return {};
    }

    std::string log() const
    {
        std::ifstream in(work + "/openbox.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Waits until the window's rectangle and whether it is viewable are as asked.
    bool wait_for_place(unsigned long window, int const expected[4], bool shown)
    {
        return desktop->wait_until(
            [&] {
                int r[4] {};
                bool viewable = false;
                return desktop->window_rect(window, r, &viewable) && viewable == shown
                    && (!shown || std::equal(r, r + 4, expected));
            },
            kWindowTimeoutMs);
    }

    pid_t manager_pid { -1 };
};

}

TEST_F(ZorvelUnderOpenbox, AMinimisedConfigurationWindowComesBackAtItsPlace)
{
    ASSERT_TRUE(desktop->start_tray());
    start_in_tray();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    unsigned long const window = desktop->window_titled(kConfigurationCaption);
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(desktop->wait_until([&] { return desktop->framed(window); }, kWindowTimeoutMs)) << "openbox did not frame the window";
    int placed[4] {};
    ASSERT_TRUE(desktop->window_rect(window, placed));

    std::string const minimised = std::string("window minimised: \"") + kConfigurationCaption + "\"";
    std::string const restored = std::string("window restored: \"") + kConfigurationCaption + "\"";
    // Each opening ends with the program's activation request; the next request of the task
    // bar goes once it has reached the server, so that openbox handles it after the activation
    // (which would otherwise bring a minimised window back).
    std::string const activated = std::string("window activation asked: \"") + kConfigurationCaption + "\"";
    ASSERT_TRUE(wait_for_trace(activated, kWindowTimeoutMs)) << trace();
    std::vector<std::string> honoured;
    // Minimised by a task bar's request, the program following; then brought back, first by a
    // double click on the tray icon, then by a second start. Before the second minimise a task
    // bar asks to maximise the fixed-size window: openbox handles the requests in order, so
    // the window that comes back shows what the maximise did.
    for (char const* way : { "tray double click", "second start" }) {
        SCOPED_TRACE(way);
        bool const second = std::string(way) == "second start";
        if (second) {
            ASSERT_TRUE(desktop->ask_maximise(window));
        }
        std::size_t const from = trace().size();
        ASSERT_TRUE(desktop->ask_iconify(window));
        ASSERT_TRUE(wait_for_trace(minimised, kWindowTimeoutMs, from)) << "the program did not follow\n" << trace().substr(from);
        ASSERT_TRUE(wait_for_place(window, placed, false)) << "openbox did not minimise the window";
        if (!second)
            honoured.push_back("minimise asked by a task bar (WM_CHANGE_STATE)");
        std::size_t const since = trace().find(minimised, from);
        if (!second) {
            ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        } else {
            ASSERT_TRUE(wait_for_a_polling_tick()) << trace();
            pid_t const first = pid;
            start("Zorvel", {});
            ASSERT_GT(pid, 0);
            EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << "the second start did not end by itself";
            pid = first;
        }
        ASSERT_TRUE(wait_for_trace(restored, kWindowTimeoutMs, since)) << trace().substr(since);
        ASSERT_TRUE(wait_for_trace(activated, kWindowTimeoutMs, since)) << trace().substr(since);
        EXPECT_TRUE(wait_for_place(window, placed, true)) << "the window did not come back at its place and size";
        // Told, not required: a manager may keep the focus where it was.
        bool const focused = desktop->wait_until([&] { return desktop->active_window() == window; }, kFocusObservationMs);
        honoured.push_back(std::string("the program's activation after a ") + way + ": restored at its place"
            + (focused ? ", made active" : ", not made active"));
        if (second)
            honoured.push_back("maximise of a fixed-size window: no change of size or place");
    }

    std::string summary;
    for (auto const& request : honoured)
        summary += (summary.empty() ? "" : "; ") + request;
    RecordProperty("openbox_honoured", summary);
    std::printf("openbox honoured: %s\n", summary.c_str());
    EXPECT_EQ(wait_exit(0), -1) << "the program ended";
}
